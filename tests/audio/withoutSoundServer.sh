#!/usr/bin/env bash
# Runs a command as on a machine without a sound server: a home and runtime
# folder of its own with nothing in them (so no user server is found or
# started) and a server address whose socket does not exist.
set -euo pipefail
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
chmod 700 "$dir"
export HOME="$dir" XDG_RUNTIME_DIR="$dir" PULSE_SERVER="unix:$dir/no-such-socket"
"$@"
