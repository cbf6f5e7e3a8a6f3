#!/usr/bin/env bash
# Runs test cases with their temporary folders on a file system whose times
# count whole seconds: an ext4 image with 128-byte inodes, mounted in a
# private mount namespace. A reader that keeps what it read must see a
# change made in the same second as its look before, which a file system
# with finer times never shows.
# Mounting needs root: skipped, with the reason, only for a user who is not
# root (root refused the mount fails: tests never skip as root).
# Usage: onCoarseFileTimes.sh <test executable> <gtest filter>
set -uo pipefail
binary=$1
filter=$2
. "$(dirname "$0")/../support/scriptTest.sh"

command -v mkfs.ext4 >/dev/null || fail "mkfs.ext4 is not installed (Debian package e2fsprogs)"
[ "$(id -u)" -eq 0 ] || refused "mounting a file system image needs root"
truncate -s 32M "$work/image" || fail "no room for the image in $work"
mkfs.ext4 -q -F -I 128 "$work/image" >"$work/mkfs.log" 2>&1 || fail "mkfs.ext4: $(cat "$work/mkfs.log")"
mkdir "$work/mnt"
unshare -m --propagation private sh -c '
  mount -o loop "$1" "$2" || exit 90
  # The image must count whole seconds, or the run shows nothing.
  touch "$2/probe" && stat -c %y "$2/probe" | grep -q "\.000000000 " || { stat -c %y "$2/probe" >&2; exit 91; }
  rm -f "$2/probe"
  cd "$2" && TMPDIR=$2 "$3" --gtest_filter="$4"
' sh "$work/image" "$work/mnt" "$binary" "$filter" >"$work/run.log" 2>&1
rc=$?
cat "$work/run.log"
[ $rc -ne 90 ] || fail "the image could not be mounted (mount -o loop refused)"
[ $rc -ne 91 ] || fail "the image does not keep whole-second times"
[ $rc -eq 0 ] || fail "the tests failed on whole-second times (exit $rc)"
grep -q "^\[  PASSED  \] [1-9]" "$work/run.log" || fail "no test matched $filter"
echo "on whole-second times: ok"
