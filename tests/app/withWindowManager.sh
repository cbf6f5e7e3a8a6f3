#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb) of 1366x768 (or the size that
# VARNEL_SCREEN_SIZE names, such as 1024x768) with a real window
# manager (openbox), as an operator's desktop has one: title bars, borders,
# stacking and focus are the window manager's. Both are started here and
# stopped by their process ids; the command finds them through DISPLAY. A
# missing server or window manager fails the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xServer.sh"
requireTools Xvfb openbox xprop xwininfo
dir=$(mktemp -d)
xpid=
wmpid=
cleanup() {
  for p in $wmpid $xpid; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT
startXServer "${VARNEL_SCREEN_SIZE:-1366x768}" "$dir"
# openbox with its own settings only, not those of whoever runs the tests.
export HOME="$dir" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache"
# The window manager is up once it names itself on the root window. On a
# loaded machine it can fail to take the display the first time: it is
# started again, a few times, before the run fails.
for attempt in 1 2 3; do
  openbox --sm-disable >"$dir/openbox.log" 2>&1 &
  wmpid=$!
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break 2
    kill -0 "$wmpid" 2>/dev/null || break
    sleep 0.05
  done
  kill "$wmpid" 2>/dev/null || true
  wait "$wmpid" 2>/dev/null || true
  echo "openbox did not start (attempt $attempt):" >&2
  cat "$dir/openbox.log" >&2
  wmpid=
done
[ -n "$wmpid" ] || exit 1
"$@"
