#!/usr/bin/env bash
# The running console on a desktop of its own, left up for a road played by
# hand or by tools/stage/act.sh:
#   tools/stage/desk.sh STATE PROGRAM-FOLDER [console binary]
# starts Xvfb + openbox (tests/app/withWindowManager.sh, 1024x768 unless
# VARNEL_SCREEN_SIZE says), a private JACK server on the dummy back end
# with a MIDI keyboard (tools/stage/jack-keys.py, fed through STATE/keys),
# the Art-Net wire log (STATE/wire.log) and the console on PROGRAM-FOLDER.
# STATE/env holds DISPLAY and the JACK server's name, STATE/pids the
# processes started. Everything stops, by process id, once STATE/stop exists.
# The show names the writer's MIDI input ("Keys"): before a road with MIDI
# keys, choose "stage-keys:out" in Settings, MIDI Settings, as an operator
# chooses a keyboard.
set -euo pipefail
state=$(realpath -m "$1"); folder=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd); root=$(cd "$here/../.." && pwd)
bin=${3:-$root/build-test/src/app/varneldmx}
mkdir -p "$state"; rm -f "$state/stop" "$state/pids"
export VARNEL_SCREEN_SIZE=${VARNEL_SCREEN_SIZE:-1024x768} VARNELDMX_LOOPBACK_ONLY=1
inner() {
  local pids=()
  export JACK_DEFAULT_SERVER="stage-$$" JACK_NO_AUDIO_RESERVATION=1
  echo "export DISPLAY=$DISPLAY JACK_DEFAULT_SERVER=$JACK_DEFAULT_SERVER" >"$state/env"
  jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$state/jackd.log" 2>&1 & pids+=($!)
  jack_wait -w -t 10 >/dev/null
  rm -f "$state/keys"; mkfifo "$state/keys"
  "$stage_tools/jack-keys.py" "$state/keys" >"$state/keys.log" 2>&1 & pids+=($!)
  "$stage_tools/wire.py" >"$state/wire.log" 2>"$state/wire.err" & pids+=($!)
  "$bin" --program-folder "$folder" >"$state/console.log" 2>&1 & local console=$!
  pids+=("$console")
  echo "${pids[*]}" >"$state/pids"; echo "$console" >"$state/console.pid"
  while [ ! -e "$state/stop" ] && kill -0 "$console" 2>/dev/null; do sleep 0.5; done
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[i]}" 2>/dev/null || true; wait "${pids[i]}" 2>/dev/null || true; done
}
# The tools' folder under a name of its own: withWindowManager.sh sets its
# own "here", which an exported "here" would carry into inner.
stage_tools=$here
export -f inner; export state folder stage_tools bin
"$root/tests/app/withWindowManager.sh" bash -c inner
