#!/usr/bin/env bash
# Runs test cases with their temporary folders on a file system whose times
# count whole seconds: an ext4 image with 128-byte inodes. A reader that
# keeps what it read must see a change made in the same second as its look
# before, which a file system with finer times never shows.
# Mounting needs root (see onOwnImage in tests/support/scriptTest.sh).
# Usage: onCoarseFileTimes.sh <test executable> <gtest filter>
set -uo pipefail
. "$(dirname "$0")/../support/scriptTest.sh"

# The image must count whole seconds, or the run shows nothing.
wholeSeconds='touch probe && stat -c %y probe | grep -q "\.000000000 " && rm probe'
onOwnImage 32M "-I 128" "$wholeSeconds" "$1" "$2"
echo "on whole-second times: ok"
