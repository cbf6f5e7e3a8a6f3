#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb) of 1024x768 (or the size that
# VARNEL_SCREEN_SIZE names) without a window manager, for tests that draw
# (Mesa's software OpenGL). The server is started here and stopped by its
# process id; the command finds it through DISPLAY. A missing server fails
# the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xServer.sh"
requireTools Xvfb xprop
dir=$(mktemp -d)
xpid=
cleanup() {
  if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
startXServer "${VARNEL_SCREEN_SIZE:-1024x768}" "$dir"
status=0
"$@" || status=$?
exit "$status"
