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
# seldom makes one late by itself. JACK_TEST_MODE chooses the server's kind:
# "sync" (the default, above), "async" (no real-time scheduling, does not
# wait for late clients) or "realtime" (real-time priority 70, does not wait
# for late clients, as a studio runs it); a benchmark measures the console
# against a plain client on the latter two.
#
# A test that takes the server away and brings it back runs the script named
# in JACK_TEST_SERVER: "kill" ends the server as a crash would (SIGKILL) and
# returns once it is gone, "start" starts it again and returns once a client
# can join it; each exits 0 when done. The server is a child of a keeper
# started here, which knows it by its process id and reaps it at once: a
# server killed but not reaped would still count as running, and a new one
# of the same name would refuse to start.
#
# JACK registers at most eight servers on a machine, and frees the place of
# a server that died without stopping (a run killed part way) only for a
# server of the same name. So the name comes from a few slots, each held by
# one run at a time through a lock that the server inherits: a killed run's
# place is taken back by the next run in its slot, and places never run out
# however many runs were killed. With every slot busy the run waits for one
# (at most a minute; then it takes a name of its own): a ninth server would
# be refused, and runs beside each other (two suites, a benchmark) would
# fail by turns. Places other servers hold (another user's, another
# checkout's) are waited for as the server starts.
set -euo pipefail
dir=$(mktemp -d)
name=
for _ in $(seq 1 300); do
  for slot in 1 2 3 4 5 6; do
    exec {slotLock}>"${TMPDIR:-/tmp}/varnel-jack-slot-$slot.lock"
    if flock -n "$slotLock"; then
      name="varnel-test-slot$slot"
      break 2
    fi
    exec {slotLock}>&-
  done
  sleep 0.2
done
[ -n "$name" ] || name="varnel-test-$$"
keeper=
export HOME="$dir" JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1 JACK_DEFAULT_SERVER="$name"
export JACK_TEST_SERVER="$dir/jackServer"
# What the running server said since it last started (a benchmark counts
# the cycles it found each client late in).
export JACK_TEST_SERVER_LOG="$dir/start.log"
mkfifo "$dir/ask" "$dir/answer"

keep() {
  local pid=
  start() {
    touch "$dir/starting"
    local kind
    case "${JACK_TEST_MODE:-sync}" in
      sync) kind=(--no-realtime -S -t 5000) ;;
      async) kind=(--no-realtime) ;;
      # Given no client timeout, a server that does not wait for late
      # clients takes two periods (about 11 ms here) as its timeout, and
      # gives a client's activation ten of them to be taken into the graph
      # at a cycle's start: on a loaded machine the real-time server often
      # takes longer, and refused the activation. A second lets a late
      # cycle come; a client that never ends its cycle still holds the
      # graph's changes back for only that long.
      realtime) kind=(-R -P 70 -t 1000) ;;
      *) echo "JACK_TEST_MODE must be sync, async or realtime" >&2; return 1 ;;
    esac
    # Where JACK's places for servers are all taken by others' servers, it
    # is tried again until one is free (at most a minute).
    local tries
    for tries in $(seq 1 120); do
      : >"$dir/start.log"
      jackd "${kind[@]}" -n "$name" -d dummy -r 48000 -p "${JACK_TEST_PERIOD:-256}" >>"$dir/start.log" 2>&1 &
      pid=$!
      # Up once its socket is there: made afresh, as a server killed leaves
      # its own behind. (Asked through a client of its own, a server starting
      # while the test's clients join it again could stall for good.)
      for _ in $(seq 1 200); do
        if [ -n "$(find /dev/shm -maxdepth 1 -name "jack_${name}_*" -newer "$dir/starting" 2>/dev/null)" ]; then
          cat "$dir/start.log" >>"$dir/server.log"
          wc -l <"$dir/start.log" >"$dir/startLines"
          return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
      done
      kill -0 "$pid" 2>/dev/null && break # running, but never made its socket
      wait "$pid" 2>/dev/null || true
      pid=
      grep -q "Too many servers already active" "$dir/start.log" || break
      sleep 0.5
    done
    cat "$dir/start.log" >>"$dir/server.log"
    echo "JACK did not start" >&2
    cat "$dir/server.log" >&2
    return 1
  }
  end() {
    [ -n "$pid" ] || return 0
    kill "-$1" "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
  }
  local what stopped=
  while [ -z "$stopped" ] && read -r what <"$dir/ask"; do
    case "$what" in
      start) if [ -z "$pid" ] && start; then echo ok; else echo failed; fi ;;
      kill) end KILL; echo ok ;;
      stop) end TERM; stopped=1; echo ok ;;
      *) echo failed ;;
    esac >"$dir/answer"
  done
}

cat >"$dir/jackServer" <<EOF
#!/usr/bin/env bash
echo "\$1" >"$dir/ask"
read -r answer <"$dir/answer"
[ "\$answer" = ok ]
EOF
chmod +x "$dir/jackServer"

cleanup() {
  if [ -n "$keeper" ] && kill -0 "$keeper" 2>/dev/null; then
    "$dir/jackServer" stop || true
    wait "$keeper" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
keep &
keeper=$!
"$dir/jackServer" start || exit 1
# Its socket may be there a moment before it takes clients; before any of
# the command's clients exists, a client of our own may ask safely.
ready=
for _ in $(seq 1 200); do
  if jack_wait -s "$name" -c 2>/dev/null | grep -qx running; then
    ready=1
    break
  fi
  sleep 0.05
done
if [ -z "$ready" ]; then
  echo "JACK server $name started but took no client" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
# What the server said goes with a failure: a client it refused is told
# only there.
status=0
"$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "--- the log of JACK server $name" >&2
  cat "$dir/server.log" >&2
  # And what the running server said after it started.
  [ -s "$dir/startLines" ] && tail -n +"$(($(cat "$dir/startLines") + 1))" "$dir/start.log" >&2
fi
exit "$status"
