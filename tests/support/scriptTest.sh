# Sourced by the test scripts: a work folder ($work) removed at exit, and
# the two ways a check ends early.
skip=77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
# What only a user who is not root may be refused; as root it is a failure
# (CI runs as root: tests never skip there).
refused() {
  [ "$(id -u)" -ne 0 ] || fail "$* (as root)"
  echo "SKIPPED: $*"
  exit $skip
}

# Runs test cases with their temporary folders on an ext4 image of their
# own, mounted in a private mount namespace, and fails when they fail or
# none ran. Mounting needs root: skipped, with the reason, only for a user
# who is not root (root refused the mount fails: tests never skip as root).
# Usage: onOwnImage <size> <mkfs.ext4 options> <check> <test executable> <gtest filter>
# <check> runs in the mounted folder first and fails when the image is not
# what the tests need.
onOwnImage() {
  command -v mkfs.ext4 >/dev/null || fail "mkfs.ext4 is not installed (Debian package e2fsprogs)"
  [ "$(id -u)" -eq 0 ] || refused "mounting a file system image needs root"
  truncate -s "$1" "$work/image" || fail "no room for the image in $work"
  # shellcheck disable=SC2086 # the options are words
  mkfs.ext4 -q -F $2 "$work/image" >"$work/mkfs.log" 2>&1 || fail "mkfs.ext4: $(cat "$work/mkfs.log")"
  mkdir "$work/mnt"
  unshare -m --propagation private sh -c '
    mount -o loop "$1" "$2" || exit 90
    cd "$2" || exit 90
    eval "$3" || exit 91
    TMPDIR=$2 "$4" --gtest_filter="$5"
  ' sh "$work/image" "$work/mnt" "$3" "$4" "$5" >"$work/run.log" 2>&1
  local rc=$?
  cat "$work/run.log"
  [ $rc -ne 90 ] || fail "the image could not be mounted (mount -o loop refused)"
  [ $rc -ne 91 ] || fail "the image is not what the tests need ($3)"
  [ $rc -eq 0 ] || fail "the tests failed (exit $rc)"
  grep -q "^\[  PASSED  \] [1-9]" "$work/run.log" || fail "no test matched $5"
}
