#!/usr/bin/env bash
# Plays many random operator roads on the running console (the test
# OperatorRoads of build-test/tests/app/appRoadsTests, built by ./test or
# `ninja -C build-test appRoadsTests`), in batches of ROADS_BATCH roads (50)
# on ROADS_JOBS desks at once (4), from seed ROADS_FIRST (1000) until
# ROADS_TOTAL roads (10000) were played. A batch plays every one of its
# roads: a road that breaks a rule is reported and the batch goes on with the
# next. The log of a batch with such a road is kept in
# build-test/roads/<first seed>.log, each failing road there with its report,
# the wire of its last ticks and the seeds that play it again (alone, and
# after the roads before it); the logs of clean batches are removed. Prints
# the roads run clean and the batches that held a failing road at the end;
# fails when any did. ROADS_SHORTEN=1 also reports the shortest road left of
# each failing one that breaks the same rule (slower).
set -uo pipefail
cd "$(dirname "$0")/.."
binary=${ROADS_BINARY:-build-test/tests/app/appRoadsTests}
batch=${ROADS_BATCH:-50}
jobs=${ROADS_JOBS:-4}
first=${ROADS_FIRST:-1000}
total=${ROADS_TOTAL:-10000}
logs=build-test/roads
[ -x "$binary" ] || { echo "$binary is not built" >&2; exit 1; }
mkdir -p "$logs"
# A long run reports each failing road as it was found; a short run (the
# test alone) also looks for the shortest road left of it.
export VARNEL_ROADS_SHORTEN=${ROADS_SHORTEN:-0}
export QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/app/screens/1366x768.json" VARNELDMX_LOOPBACK_ONLY=1

runBatch() {
  local seed=$1 log=$logs/$1.log
  VARNEL_ROADS_SEED=$seed VARNEL_ROADS_COUNT=$batch "$binary" --gtest_filter='OperatorRoads.DISABLED_everyRoad*' --gtest_also_run_disabled_tests >"$log" 2>&1
  local rc=$?
  if [ $rc -eq 0 ]; then rm -f "$log"; fi
}
export -f runBatch
export binary batch logs

seq "$first" "$batch" $((first + total - 1)) | xargs -P "$jobs" -I{} bash -c 'runBatch {}'

clean=0
failed=()
for seed in $(seq "$first" "$batch" $((first + total - 1))); do
  log=$logs/$seed.log
  if [ -f "$log" ]; then
    failed+=("$seed")
    n=$(sed -n 's/^roads run clean: \([0-9]*\) of.*/\1/p' "$log")
    clean=$((clean + ${n:-0}))
  else
    clean=$((clean + batch))
  fi
done
echo "roads run clean: $clean of $total (seeds $first..$((first + total - 1)))"
if [ ${#failed[@]} -gt 0 ]; then
  echo "batches that broke a rule (logs in $logs): ${failed[*]}"
  exit 1
fi
