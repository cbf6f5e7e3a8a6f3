#!/usr/bin/env bash
# Display tests started side by side each draw on an X server of their own
# (withXServer.sh): sixteen runs started at once each mark their server's root
# window with a word of their own, wait while the others do the same, and
# find their own word still there, each on a display none of the others has.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/scriptTest.sh"
runs=16
cat >"$work/mark.sh" <<'MARK'
run=$1 work=$2
xprop -root -f VARNEL_RUN 8s -set VARNEL_RUN "run$run"
sleep 2
found=$(xprop -root VARNEL_RUN)
[ "$found" = "VARNEL_RUN(STRING) = \"run$run\"" ] || { echo "run $run found $found on $DISPLAY" >&2; exit 1; }
echo "$DISPLAY" >"$work/display$run"
MARK
pids=()
for i in $(seq 1 $runs); do
  "$here/withXServer.sh" bash "$work/mark.sh" "$i" "$work" >"$work/run$i.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in $(seq 1 $runs); do
  wait "${pids[$((i - 1))]}" || { failed=1; echo "run $i failed:" >&2; cat "$work/run$i.log" >&2; }
done
[ "$failed" -eq 0 ] || fail "a run did not have a display of its own"
[ "$(cat "$work"/display* | sort -u | wc -l)" -eq "$runs" ] || fail "two runs shared a display: $(cat "$work"/display*)"
echo "$runs runs, $runs displays"
