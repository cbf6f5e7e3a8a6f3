#!/usr/bin/env bash
# Runs test cases with their temporary folders on a small file system of
# their own (an ext4 image mounted in a private mount namespace), which a
# test may fill to see what the console does on a full disk.
# Mounting needs root: skipped, with the reason, only for a user who is not
# root (root refused the mount fails: tests never skip as root).
# Usage: onSmallDisk.sh <test executable> <gtest filter>
set -uo pipefail
binary=$1
filter=$2
. "$(dirname "$0")/../support/scriptTest.sh"

command -v mkfs.ext4 >/dev/null || fail "mkfs.ext4 is not installed (Debian package e2fsprogs)"
[ "$(id -u)" -eq 0 ] || refused "mounting a file system image needs root"
truncate -s 8M "$work/image" || fail "no room for the image in $work"
mkfs.ext4 -q -F "$work/image" >"$work/mkfs.log" 2>&1 || fail "mkfs.ext4: $(cat "$work/mkfs.log")"
mkdir "$work/mnt"
unshare -m --propagation private sh -c '
  mount -o loop "$1" "$2" || exit 90
  cd "$2" && TMPDIR=$2 "$3" --gtest_filter="$4"
' sh "$work/image" "$work/mnt" "$binary" "$filter" >"$work/run.log" 2>&1
rc=$?
cat "$work/run.log"
[ $rc -ne 90 ] || fail "the image could not be mounted (mount -o loop refused)"
[ $rc -eq 0 ] || fail "the tests failed on a small disk (exit $rc)"
grep -q "^\[  PASSED  \] [1-9]" "$work/run.log" || fail "no test matched $filter"
echo "on a small disk: ok"
