#!/usr/bin/env bash
# Runs a command against a private JACK server on the dummy back end (no
# sound card), named for this run so it meets no other server. The server is
# started here and stopped by its process id; the command finds its name in
# JACK_DEFAULT_SERVER.
#
# Without real-time scheduling a client's cycle may start late on a busy
# machine. An asynchronous server does not wait for it and refills the
# senders' buffers for the next cycle meanwhile, so the late client loses or
# misreads what the sender put there; a synchronous one (-S) waits for every
# client (up to -t ms) before the next cycle, and a correct client loses
# nothing.
#
# JACK_TEST_PERIOD sets the period in frames (256 unless set): a test that
# makes cycles late on purpose runs on long periods, so that a busy machine
# seldom makes one late by itself.
set -euo pipefail
dir=$(mktemp -d)
name="varnel-test-$$"
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
export HOME="$dir" JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1 JACK_DEFAULT_SERVER="$name"
jackd --no-realtime -S -t 5000 -n "$name" -d dummy -r 48000 -p "${JACK_TEST_PERIOD:-256}" >"$dir/server.log" 2>&1 &
pid=$!
# The server is up once its socket is there.
for _ in $(seq 1 200); do
  ls /dev/shm/jack_"$name"_* >/dev/null 2>&1 && break
  kill -0 "$pid" 2>/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  sleep 0.05
done
ls /dev/shm/jack_"$name"_* >/dev/null 2>&1 || { echo "JACK did not start" >&2; cat "$dir/server.log" >&2; exit 1; }
"$@"
