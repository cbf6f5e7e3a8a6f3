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
