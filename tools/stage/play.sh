#!/usr/bin/env bash
# Plays a written road on the desk that tools/stage/desk.sh keeps up (the
# show of tools/stage/make-show.sh, a fresh console at 1024x768: the places
# below are its band, top bar, page buttons and Lower's/Over's window), then
# reads the wire beside its marks:
#   tools/stage/play.sh STATE ROAD
# ROAD: pause-blackout (band PAUSE mid-fade, B/O, B/O off, resume),
# go-in-release (GO 1.9 s into Over's release over Lower), blackout-in-release
# (band B/O 2.1 s into Over's release over Lower, B/O off 14 s on),
# stacked-releases (Top released, Over 0.9 s later), step-in-release (Scene
# List, scene 1, in Over's release), beat (Beat's right click on Lower paused
# mid-fade), grand-blackout-in-release, web-stack (web presses stacking),
# blackout-before-release (band B/O on Over, then Over released, B/O off
# 8 s after the release's time), top-after-empty-go (band GO on the empty
# playback, Lower paused in its window and blacked out on the band, Top),
# rec-under-blackout (Top blacked out on the band, REC, B/O off, PAUSE).
# Each starts from a top bar Clear All.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
S=$(realpath "$1"); road=$2
A() { "$here/act.sh" "$S" "$@"; }
# Band, top bar and page 1.
GO="49 253"; PAUSE="221 253"; BO="734 253"; SCENES="770 281"; SCENE1="783 302"; REC="47 281"
CLEAR="51 99"; GRAND="986 155"; OVER="657 495"; TOP="734 495"; LOWER="811 495"
WIN_PAUSE="311 492"; WIN_BO="440 520"; WIN_BEAT="483 492"
rm -f "$S/marks.log"
A click $CLEAR "top bar Clear All"; sleep 3
case $road in
  pause-blackout)
    A click $LOWER "press Lower"; sleep 5.9
    A click $PAUSE "band PAUSE (mid-fade)"; sleep 1.5
    A click $BO "band B/O"; sleep 4
    A click $BO "band B/O off"; sleep 3
    A click $PAUSE "band PAUSE (resume)"; sleep 10 ;;
  go-in-release)
    A click $LOWER "press Lower"; sleep 3
    A click $OVER "press Over"; sleep 5
    A click $OVER "press Over again (release)"; sleep 1.9
    A click $GO "band GO (in Over's release)"; sleep 10 ;;
  blackout-in-release)
    A click $LOWER "press Lower"; sleep 3
    A click $OVER "press Over"; sleep 5
    A click $OVER "press Over again (release)"; sleep 2.1
    A click $BO "band B/O (in Over's release)"; sleep 12
    A click $BO "band B/O off"; sleep 10 ;;
  stacked-releases)
    A click $LOWER "press Lower"; sleep 3
    A click $OVER "press Over"; sleep 5
    A click $TOP "press Top"; sleep 4
    A click $TOP "press Top again (release)"; sleep 0.9
    A click $OVER "press Over again (release)"; sleep 10 ;;
  step-in-release)
    A click $LOWER "press Lower"; sleep 3
    A click $OVER "press Over"; sleep 5
    A click $OVER "press Over again (release)"; sleep 0.5
    A click $SCENES "band Scene List"; sleep 0.3
    A click $SCENE1 "scene 1 (in Over's release)"; sleep 12 ;;
  beat)
    A click $LOWER "press Lower"; sleep 5.5
    A click $PAUSE "band PAUSE (mid-fade)"; sleep 1.5
    A rclick $WIN_BEAT "window Beat right click"; sleep 10 ;;
  grand-blackout-in-release)
    A click $LOWER "press Lower"; sleep 3
    A click $OVER "press Over"; sleep 5
    A click $OVER "press Over again (release)"; sleep 1.5
    A click $GRAND "grand BlackOut (in Over's release)"; sleep 6
    A click $GRAND "grand BlackOut off"; sleep 10 ;;
  web-stack)
    A web "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1" "web press Lower"; sleep 3
    A web "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=2" "web press Over"; sleep 6
    A web "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=2" "web press Over again (release)"; sleep 10 ;;
  blackout-before-release)
    A click $LOWER "press Lower"; sleep 3
    A click $OVER "press Over"; sleep 5
    A click $BO "band B/O (on Over)"; sleep 2
    A click $OVER "press Over again (release, blacked out)"; sleep 10
    A click $BO "band B/O off"; sleep 10 ;;
  top-after-empty-go)
    A click $GO "band GO (nothing loaded)"; sleep 0.1
    A click $LOWER "press Lower"; sleep 1.7
    A click $WIN_PAUSE "window Pause (Lower)"; sleep 0.9
    A click $BO "band B/O (Lower)"; sleep 2.4
    A click $TOP "press Top"; sleep 8 ;;
  rec-under-blackout)
    A click $TOP "press Top"; sleep 4
    A click $BO "band B/O (Top)"; sleep 2
    A click $REC "band REC (under the B/O)"; sleep 2
    A click $BO "band B/O off"; sleep 4
    A click $PAUSE "band PAUSE"; sleep 10 ;;
  *) echo "unknown road $road" >&2; exit 2 ;;
esac
A mark "end"
cp "$S/marks.log" "$S/marks-$road.log"
"$here/read-wire.py" "$S/wire.log" "$S/marks-$road.log" --after 0
