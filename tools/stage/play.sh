#!/usr/bin/env bash
# Plays a written road on the desk that tools/stage/desk.sh keeps up (the
# show of tools/stage/make-show.sh, a fresh console at 1024x768: the places
# below are its band, top bar, page buttons and Lower's/Over's window), then
# reads the wire beside its marks:
#   tools/stage/play.sh STATE ROAD
# ROAD: pause-blackout (band PAUSE mid-fade, B/O, B/O off, resume),
# go-in-release (GO 1.9 s into Over's release over Lower),
# blackout-in-release (band B/O 2.1 s into Over's release over Lower, B/O
# off 14 s on), stacked-releases (Top released, Over 0.9 s later),
# step-in-release (Scene List, scene 1, in Over's release), beat (Beat's
# right click on Lower paused mid-fade), grand-blackout-in-release,
# web-stack (web presses stacking), blackout-before-release (band B/O on
# Over, then Over released, B/O off 8 s after the release's time),
# top-after-empty-go (band GO on the empty playback, Lower paused in its
# window and blacked out on the band, Top), rec-under-blackout (Top blacked
# out on the band, REC, B/O off, PAUSE), kept-paused-in-release (Lower
# recorded into and let go, so kept for its unsaved steps, run again and
# paused in its fade in by its window's Pause during Over's release, then
# resumed and let go again), kept-go-in-release (the same, run again by its
# window's GO), stepped-out-of-release (Over blacked out on the
# band, Release Page, its window's Forward in the dark release, B/O off),
# stepped-out-after-lower (the same with Lower pressed and let go before the
# Forward), stepped-out-by-beat (the same with the Beat's right click for
# the Forward), step-beneath-release (Top under Over, Over released, Top's
# window brought forward, Scene List step 1 on Top during the release),
# held-release-grand (the grand blackout, Lower blacked out on the band, Top
# pressed and released, PAUSE, B/O, PAUSE), held-release-grand-go (the same,
# GO at the end), closed-then-rec (Over's window closed while it plays,
# Lower and Top opened after it, REC on Top, Top let go, Over and Top
# pressed), dimmed-paused-step (Over paused in its window near the end of
# its fade in, the band's Playback Dimmer dragged to 75 %, then Scene List
# step 1 on Over), dimmed-paused-resume (the same, resumed by the band's
# PAUSE), dimmed-release-pressed (Over over Lower, its dimmer dragged to
# about 75 %, released, and pressed again during its release),
# held-late-release-page (Over pressed over Lower and let go, its release
# held by the band's PAUSE near its end and run again, then Release Page),
# three-releases-123, -132, -312 (Still, Over and Top stacked, let go one
# after another in that order, 0.6 s apart), go-fading-in (the band's GO
# 1.2 s into Top's fade in, then Clear All and Top pressed again: its fade
# starts at once), go-fading-in-window (the same with Top's window's GO),
# band-keeps-top (Lower, Over, Top; Over let go and Top blacked out on the
# band; the band's B/O again after Over's release), held-dark-clear-pb and
# held-dark-release-page (Over blacked out on the band, then let go by
# Clear Current PB or Release Page), released-dark and released-plain (Over
# over Lower released in its B/O, B/O off 2 s on; the same without the
# B/O), released-dark-paused and released-paused (the same, paused 1 s into
# the release, B/O off 2 s later, PAUSE again), released-dark-within and
# released-within (B/O 1 s into Over's release, PAUSE 1 s later, B/O off 2 s
# later, PAUSE again; the same without the B/O; each road without the B/O
# clicks an empty place of the band where the other presses B/O, so that the
# two play alike in time), reclaim-dark and
# reclaim-plain (Top paused in its fade in by its window, blacked out on the
# band, Over's release ending meanwhile, B/O off; the same without the B/O),
# paused-chase (Lower paused by the band mid-fade, Over released over it to
# its end, PAUSE again), stop-over-stack (Top, Over pressed over it, the
# band's STOP on Over, then GO, then Top pressed again), stop-over-stack-pause
# (the same STOP, then Top's window's Pause, Clear Current PB on Over from
# its window, and Release Page), over-dark and over-plain (Lower blacked out
# on the band, Over pressed over it in the dark, Lower's window to the front
# and the band's B/O off 1 s into Over's fade in; the same without the B/O),
# step-over-dark and step-over-plain (Over pressed over Lower and left to
# the end of its fade in, Lower's window to the front and the band's B/O on
# Lower, Over's window to the front and the Scene List's scene 2 on Over,
# Lower's window to the front again and the band's B/O off 0.2 s later; the
# same without the B/O), grand-new-playback (Lower pressed, the grand
# blackout, Over pressed for the first time under it, the grand blackout
# off 4 s later), takeback-dark and takeback-plain (Over pressed over Lower,
# Lower's window to the front and the band's B/O on Lower, Over let go and
# pressed again 1 s into its release, Lower's window to the front again and
# the band's B/O off 1 s later; the same without the B/O), go-from-dark
# (Over pressed and STOPped by the band 0.6 s into its fade in, run again
# from the dark by the band's PAUSE, the band's GO 1.6 s into that fade),
# kept-beat (Over pressed, the band's REC +, Over let go to its release's
# end, kept for that unsaved step; its window's Beat right click).
# Each starts from a top bar Clear All.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
S=$(realpath "$1"); road=$2
A() { "$here/act.sh" "$S" "$@"; }
# Band, top bar and page 1.
GO="49 253"; STOP="135 253"; PAUSE="221 253"; BO="734 253"; SCENES="770 281"; SCENE1="783 302"; SCENE2="783 324"; REC="47 281"; RECPLUS="130 281"
CLEAR="51 99"; GRAND="986 155"; OVER="657 495"; TOP="734 495"; LOWER="811 495"; STILL="880 495"
CLEAR_PB="497 281"
WIN_PAUSE="311 492"; WIN_BO="440 520"; WIN_BEAT="483 492"; WIN_FORWARD="225 492"; WIN_GO="139 492"
RELEASE_PAGE="141 99"
# An empty place of the band: the road without the B/O clicks here where the
# other presses B/O, so that both play their later presses at the same moments.
EMPTY="300 200"
# The band's Playback Dimmer: its handle at 100 %, and where 75 % lies.
DIMMER_FULL="350 335"; DIMMER_75="316 335"
# The front playback window's View menu: its list of loaded playbacks (the
# first entry is the lowest playback number) and its system menu's Close.
WIN_VIEW="29 462"; WIN_LOADED="110 483"; LOADED1="375 483"; LOADED2="375 505"; WIN_MENU="14 441"; WIN_CLOSE="49 598"
front() { # bring playback window $1 (an entry of the View menu's list) to the front, in one go
  A mark "$2"
  (source "$S/env"; xdotool mousemove $WIN_VIEW click 1 sleep 0.15 mousemove $WIN_LOADED sleep 0.25 click 1 sleep 0.15 \
    mousemove $1 click 1)
}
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
  kept-paused-in-release|kept-go-in-release)
    A click $LOWER "press Lower"; sleep 5
    A click $REC "band REC (Lower)"; sleep 1.5
    A click $LOWER "press Lower again (let go, kept for its unsaved steps)"; sleep 3
    A shot kept-1-kept
    A click $OVER "press Over"; sleep 5
    A click $OVER "press Over again (release)"
    front "$LOADED1" "Lower's window to the front"
    if [ "$road" = kept-go-in-release ]; then A click $WIN_GO "window GO (Lower runs again)"
    else A click $WIN_PAUSE "window Pause (Lower runs again)"; fi
    A click $WIN_PAUSE "window Pause (Lower paused in its fade in)"; sleep 1
    A shot kept-2-paused; sleep 9
    A shot kept-3-after
    A click $WIN_PAUSE "window Pause (Lower resumes)"; sleep 6
    A click $LOWER "press Lower (let go again)"; sleep 3 ;;
  stepped-out-of-release|stepped-out-after-lower|stepped-out-by-beat)
    A click $OVER "press Over"; sleep 5
    A click $BO "band B/O (Over)"; sleep 1.5
    A click $RELEASE_PAGE "Release Page (Over releases dark)"; sleep 0.5
    if [ "$road" != stepped-out-of-release ]; then
      A click $LOWER "press Lower"; sleep 0.5
      A click $LOWER "press Lower again"; sleep 0.3
      front "$LOADED1" "Over's window to the front"
    fi
    if [ "$road" = stepped-out-by-beat ]; then A rclick $WIN_BEAT "window Beat right click (Over, in its dark release)"
    else A click $WIN_FORWARD "window Forward (Over, in its dark release)"; fi
    sleep 2
    A shot "$road-1-stepped"
    A click $BO "band B/O off"; sleep 1
    A shot "$road-2-bo-off"; sleep 9 ;;
  step-beneath-release)
    A click $TOP "press Top"; sleep 4
    A click $OVER "press Over"; sleep 5
    A click $OVER "press Over again (release)"; sleep 0.2
    front "$LOADED1" "Top's window to the front"
    A click $SCENES "band Scene List"; sleep 0.3
    A click $SCENE1 "scene 1 on Top (in Over's release)"; sleep 1
    A shot step-1-stepped; sleep 11 ;;
  held-release-grand|held-release-grand-go)
    # The generator's shortest form, at its own pace.
    A click $GRAND "grand BlackOut"; sleep 0.05
    A web "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1" "web press Lower"; sleep 0.05
    A click $BO "band B/O (Lower)"; sleep 0.6
    A click $TOP "press Top (dark under the grand BlackOut)"; sleep 1.85
    A click $TOP "press Top again (release)"; sleep 3
    A click $PAUSE "band PAUSE"
    A click $BO "band B/O"; sleep 2.05
    A shot "$road-1-lit"
    if [ "$road" = held-release-grand ]; then A click $PAUSE "band PAUSE (runs again)"; else A click $GO "band GO"; fi
    sleep 0.5; A shot "$road-2-run"; sleep 10 ;;
  closed-then-rec)
    A click $OVER "press Over"; sleep 5
    A click $WIN_MENU "Over's window menu"; sleep 0.4
    A click $WIN_CLOSE "Close (Over's window, Over playing)"; sleep 2
    A shot closed-1-closed
    A click $LOWER "press Lower"; sleep 3
    A click $TOP "press Top"; sleep 4
    A click $REC "band REC (Top)"; sleep 1
    A click $TOP "press Top again (let go)"; sleep 4
    A click $OVER "press Over"; sleep 5
    A click $TOP "press Top (over Over)"; sleep 1
    A shot closed-2-top; sleep 9 ;;
  dimmed-paused-step|dimmed-paused-resume)
    A click $OVER "press Over"; sleep 3.4
    A click $WIN_PAUSE "Over's window Pause (near the end of its fade in)"; sleep 1.5
    A mark "band Playback Dimmer dragged to about 75 %"
    (source "$S/env"; xdotool mousemove $DIMMER_FULL mousedown 1 sleep 0.1 mousemove $DIMMER_75 sleep 0.1 mouseup 1)
    sleep 1.5; A shot dimmed-1-dimmed
    if [ "$road" = dimmed-paused-step ]; then
      A click $SCENES "band Scene List"; sleep 0.3
      A click $SCENE1 "scene 1 on Over (go to step, dimmer at about 75 %)"
    else
      A click $PAUSE "band PAUSE (resume, dimmer at about 75 %)"
    fi
    sleep 4; A shot dimmed-2-stepped; sleep 6 ;;
  dimmed-release-pressed)
    A click $LOWER "press Lower"; sleep 2
    A click $OVER "press Over"; sleep 5
    A mark "band Playback Dimmer (Over) dragged to about 75 %"
    (source "$S/env"; xdotool mousemove $DIMMER_FULL mousedown 1 sleep 0.1 mousemove $DIMMER_75 sleep 0.1 mouseup 1)
    sleep 1.5
    A click $OVER "press Over again (release)"; sleep 1.5
    A click $OVER "press Over (in its release over Lower)"; sleep 4
    A shot dimmed-release-1-pressed; sleep 6 ;;
  held-late-release-page)
    A click $LOWER "press Lower"; sleep 2
    A click $OVER "press Over"; sleep 0.2
    A click $OVER "press Over again (release)"; sleep 3.2
    A click $PAUSE "band PAUSE (Over's release held late)"; sleep 1
    A click $PAUSE "band PAUSE (run again)"; sleep 0.1
    A click $RELEASE_PAGE "Release Page (Lower goes at once)"; sleep 4
    A shot held-late-1-released; sleep 6 ;;
  three-releases-123|three-releases-132|three-releases-312)
    A click $STILL "press Still"; sleep 3
    A click $OVER "press Over"; sleep 5
    A click $TOP "press Top"; sleep 4
    order=${road#three-releases-}
    for ((k = 0; k < 3; k++)); do
      case ${order:k:1} in
        1) A click $STILL "press Still again (release)" ;;
        2) A click $OVER "press Over again (release)" ;;
        3) A click $TOP "press Top again (release)" ;;
      esac
      sleep 0.6
    done
    sleep 8 ;;
  go-fading-in|go-fading-in-window)
    A click $TOP "press Top"; sleep 1.2
    if [ "$road" = go-fading-in ]; then A click $GO "band GO (Top fading in)"
    else
      front "$LOADED1" "Top's window to the front"
      A click $WIN_GO "window GO (Top fading in)"
    fi
    sleep 5
    A click $CLEAR "top bar Clear All"; sleep 2
    A click $TOP "press Top again (after Clear All)"; sleep 0.5
    A shot "$road-1-top-again"; sleep 5 ;;
  band-keeps-top)
    A click $LOWER "press Lower"; sleep 2
    A click $OVER "press Over"; sleep 5
    A click $TOP "press Top"; sleep 4
    A click $OVER "press Over again (release)"; sleep 0.2
    A click $BO "band B/O (Top)"; sleep 6
    A shot band-keeps-1-after-release
    A click $BO "band B/O again (Top back)"; sleep 3
    A shot band-keeps-2-top-back ;;
  held-dark-clear-pb|held-dark-release-page)
    A click $OVER "press Over"; sleep 5
    A click $BO "band B/O (Over)"; sleep 1
    if [ "$road" = held-dark-clear-pb ]; then A click $CLEAR_PB "Clear Current PB (Over releases dark)"
    else A click $RELEASE_PAGE "Release Page (Over releases dark)"; fi
    sleep 1; A shot "$road-1-releasing"; sleep 6
    A shot "$road-2-held"
    A click $BO "band B/O off"; sleep 3 ;;
  released-dark|released-plain|released-dark-paused|released-paused|released-dark-within|released-within)
    A click $LOWER "press Lower"; sleep 3
    A click $OVER "press Over"; sleep 5
    case $road in
      *within) ;;
      released-dark*) A click $BO "band B/O (Over)" ;;
      *) A click $EMPTY "(no B/O: an empty place of the band)" ;;
    esac
    A click $OVER "press Over again (release)"
    case $road in
      *within)
        sleep 1
        case $road in released-dark*) A click $BO "band B/O (in Over's release)" ;; *) A click $EMPTY "(no B/O: an empty place of the band)" ;; esac
        sleep 1; A click $PAUSE "band PAUSE (Over's release held)"; sleep 2
        case $road in released-dark*) A click $BO "band B/O off" ;; *) A click $EMPTY "(no B/O off: an empty place of the band)" ;; esac
        sleep 2; A click $PAUSE "band PAUSE (run again)"; sleep 8 ;;
      *paused)
        sleep 1; A click $PAUSE "band PAUSE (Over's release held)"; sleep 2
        case $road in released-dark*) A click $BO "band B/O off" ;; *) A click $EMPTY "(no B/O off: an empty place of the band)" ;; esac
        sleep 2; A click $PAUSE "band PAUSE (run again)"; sleep 8 ;;
      *)
        sleep 2
        case $road in released-dark*) A click $BO "band B/O off" ;; *) A click $EMPTY "(no B/O off: an empty place of the band)" ;; esac
        sleep 8 ;;
    esac ;;
  reclaim-dark|reclaim-plain)
    A click $OVER "press Over"; sleep 5
    A click $TOP "press Top"; sleep 0.25
    front "$LOADED2" "Top's window to the front"
    A click $WIN_PAUSE "window Pause (Top in its fade in)"
    sleep 0.5
    if [ "$road" = reclaim-dark ]; then A click $BO "band B/O (Top)"; else A click $EMPTY "(no B/O: an empty place of the band)"; fi
    A click $OVER "press Over again (release)"; sleep 6
    if [ "$road" = reclaim-dark ]; then A click $BO "band B/O off (Top)"; else A click $EMPTY "(no B/O off: an empty place of the band)"; fi
    sleep 3; A click $WIN_PAUSE "window Pause (Top runs again)"; sleep 5 ;;
  paused-chase)
    A click $LOWER "press Lower"; sleep 5
    A click $PAUSE "band PAUSE (Lower mid-fade)"; sleep 0.5
    A click $OVER "press Over"; sleep 5
    A click $OVER "press Over again (release)"; sleep 6
    A mark "Over's release over"; sleep 4
    A click $PAUSE "band PAUSE (Lower runs again)"; sleep 6 ;;
  stop-over-stack|stop-over-stack-pause)
    A click $TOP "press Top"; sleep 4
    A click $OVER "press Over (over Top)"; sleep 5
    A click $STOP "band STOP (Over)"; sleep 1
    A shot "$road-1-stopped"; sleep 9
    if [ "$road" = stop-over-stack ]; then
      A click $GO "band GO (Over runs again)"; sleep 6
      A shot "$road-2-go"
      A click $TOP "press Top again"; sleep 5
      A shot "$road-3-top"
    else
      front "$LOADED1" "Top's window to the front"
      A click $WIN_PAUSE "window Pause (Top runs again)"; sleep 5
      A shot "$road-2-top-runs"
      front "$LOADED2" "Over's window to the front (the band names Over)"
      A click $CLEAR_PB "Clear Current PB (Over, stopped)"; sleep 6
      A click $RELEASE_PAGE "Release Page"; sleep 5
      A shot "$road-3-released"
    fi ;;
  over-dark|over-plain)
    A click $LOWER "press Lower"; sleep 5
    if [ "$road" = over-dark ]; then A click $BO "band B/O (Lower)"; else A click $EMPTY "(no B/O: an empty place of the band)"; fi
    sleep 1; A click $OVER "press Over (over Lower)"; sleep 1
    front "$LOADED1" "Lower's window to the front"
    if [ "$road" = over-dark ]; then A click $BO "band B/O off (Lower)"; else A click $EMPTY "(no B/O off: an empty place of the band)"; fi
    sleep 8 ;;
  step-over-dark|step-over-plain)
    A click $LOWER "press Lower"; sleep 3
    A click $OVER "press Over (over Lower)"; sleep 6
    front "$LOADED1" "Lower's window to the front"; sleep 0.5
    if [ "$road" = step-over-dark ]; then A click $BO "band B/O (Lower)"; else A click $EMPTY "(no B/O: an empty place of the band)"; fi
    sleep 0.5; front "$LOADED2" "Over's window to the front"; sleep 0.5
    A click $SCENES "band Scene List"; sleep 0.3
    A click $SCENE2 "scene 2 on Over"; sleep 0.2
    front "$LOADED1" "Lower's window to the front"; sleep 0.2
    if [ "$road" = step-over-dark ]; then A click $BO "band B/O off (Lower)"; else A click $EMPTY "(no B/O off: an empty place of the band)"; fi
    sleep 8 ;;
  takeback-dark|takeback-plain)
    A click $LOWER "press Lower"; sleep 3
    A click $OVER "press Over (over Lower)"; sleep 3
    front "$LOADED1" "Lower's window to the front"; sleep 0.3
    if [ "$road" = takeback-dark ]; then A click $BO "band B/O (Lower)"; else A click $EMPTY "(no B/O: an empty place of the band)"; fi
    sleep 0.3; A click $OVER "let go of Over (its release follows Lower)"; sleep 1
    A click $OVER "press Over again in its release"; sleep 0.5
    front "$LOADED1" "Lower's window to the front"; sleep 0.3
    if [ "$road" = takeback-dark ]; then A click $BO "band B/O off (Lower)"; else A click $EMPTY "(no B/O off: an empty place of the band)"; fi
    sleep 8 ;;
  kept-beat)
    A click $OVER "press Over"; sleep 3
    A click $RECPLUS "band REC + (a step nobody saved)"; sleep 0.5
    A click $OVER "let go of Over (kept for its unsaved step at its release's end)"; sleep 4
    A shot "$road-1-kept"
    A rclick $WIN_BEAT "Over's window Beat right click"; sleep 3
    A shot "$road-2-beat" ;;
  go-from-dark)
    A click $OVER "press Over"; sleep 0.6
    A click $STOP "band STOP (Over, in its fade in)"; sleep 3
    A click $PAUSE "band PAUSE (Over runs again from the dark)"; sleep 1.6
    A click $GO "band GO (in that fade, past the band's 1 s)"; sleep 4 ;;
  grand-new-playback)
    A click $LOWER "press Lower"; sleep 4
    A click $GRAND "grand BlackOut"; sleep 1
    A click $OVER "press Over (a new playback, under the grand blackout)"; sleep 4
    A shot "$road-1-dark"
    A click $GRAND "grand BlackOut off"; sleep 1
    A shot "$road-2-lit"; sleep 7 ;;
  *) echo "unknown road $road" >&2; exit 2 ;;
esac
A mark "end"
cp "$S/marks.log" "$S/marks-$road.log"
"$here/read-wire.py" "${WIRE_LOG:-$S/wire.log}" "$S/marks-$road.log" --after 0
