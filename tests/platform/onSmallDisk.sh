#!/usr/bin/env bash
# Runs test cases with their temporary folders on a small file system of
# their own (an 8 MB ext4 image), which a test may fill to see what the
# console does on a full disk.
# Mounting needs root (see onOwnImage in tests/support/scriptTest.sh).
# Usage: onSmallDisk.sh <test executable> <gtest filter>
set -uo pipefail
. "$(dirname "$0")/../support/scriptTest.sh"

onOwnImage 8M "" true "$1" "$2"
echo "on a small disk: ok"
