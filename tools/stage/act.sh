#!/usr/bin/env bash
# One operator action on the desk that tools/stage/desk.sh keeps up, marked
# with its wall-clock time in STATE/marks.log (read beside the wire by
# tools/stage/read-wire.py):
#   act.sh STATE click X Y [what]     left click at screen X,Y
#   act.sh STATE rclick X Y [what]    right click
#   act.sh STATE note N [what]        MIDI key N struck through JACK (on at velocity 100, off 0.1 s later)
#   act.sh STATE keydown N [what]     MIDI key N held down (note on, velocity 127)
#   act.sh STATE keyup N [what]       MIDI key N let go (note off)
#   act.sh STATE web PATH [what]      HTTP GET of the web remote on 127.0.0.1
#   act.sh STATE key KEYS [what]      xdotool key
#   act.sh STATE type TEXT [what]     xdotool type
#   act.sh STATE shot NAME            screenshot STATE/NAME.png
#   act.sh STATE mark TEXT            a mark alone
set -euo pipefail
state=$(realpath "$1"); shift
# shellcheck disable=SC1091
source "$state/env"
what=$1; shift
mark() { printf '%.3f %s\n' "$(date +%s.%N)" "$*" >>"$state/marks.log"; }
case $what in
  click) mark "${3:-click $1,$2}"; xdotool mousemove "$1" "$2" click 1 ;;
  rclick) mark "${3:-right click $1,$2}"; xdotool mousemove "$1" "$2" click 3 ;;
  note) mark "${2:-MIDI note $1}"; echo "$1" >"$state/keys" ;;
  keydown) mark "${2:-MIDI key $1 down}"; echo "on $1" >"$state/keys" ;;
  keyup) mark "${2:-MIDI key $1 up}"; echo "off $1" >"$state/keys" ;;
  web) mark "${2:-web $1}"; curl -s -o /dev/null --max-time 5 "http://127.0.0.1:${WEB_PORT:-8080}$1" ;;
  key) mark "${2:-key $1}"; xdotool key "$1" ;;
  type) mark "${2:-type $1}"; xdotool type "$1" ;;
  shot) import -window root "$state/$1.png" ;;
  mark) mark "$*" ;;
  *) echo "unknown action $what" >&2; exit 2 ;;
esac
