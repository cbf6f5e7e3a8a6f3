#!/usr/bin/env bash
# Writes the stage show (tests/app/stageShowWriter.cpp) into a fresh program
# folder and puts the chase's button and Still's beside Over and Top on page
# 1, where a 1024x768 screen shows all four:
#   tools/stage/make-show.sh FOLDER [build folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd); root=$(cd "$here/../.." && pwd)
folder=$(realpath -m "$1"); build=${2:-$root/build-test}
rm -rf "$folder"; mkdir -p "$folder"
VARNEL_STAGE_FOLDER=$folder QT_QPA_PLATFORM="offscreen:configfile=$root/tests/app/screens/1366x768.json" \
  VARNELDMX_LOOPBACK_ONLY=1 "$build/tests/app/stageShowWriter" --gtest_also_run_disabled_tests >"$folder.writer.log" 2>&1 ||
  { tail -20 "$folder.writer.log" >&2; exit 1; }
page="$folder/Sequences/Stage/Page 1/pageSetting.ini"
python3 - "$page" <<'PY'
import sys
p = sys.argv[1]
lines = open(p).read().splitlines()
out, section = [], None
for l in lines:
    if l.startswith("["):
        section = l
    elif section == "[Lower]" and l.startswith("x="):
        l = "x=585"
    elif section == "[Lower]" and l.startswith("y="):
        l = "y=2340"
    elif section == "[Still]" and l.startswith("x="):
        l = "x=585"
    elif section == "[Still]" and l.startswith("y="):
        l = "y=3495"
    out.append(l)
open(p, "w").write("\n".join(out) + "\n")
PY
echo "stage show in $folder"
