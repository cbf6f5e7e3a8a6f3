/*
 * Turns pad drags, arrow presses and the 360 flip into pan and tilt levels of the selected heads,
 * and turns levels back into marker positions. A left drag runs from padMouseDown through
 * padMouseMove to applyJoystickPanTilt; a right drag, or a press on the cross, moves the centre of
 * a movement shape instead. Arrows only set flags and start a timer, whose tick moves the heads
 * and applies the fan. grabbedFixture narrows a drag to one head until padMouseUp clears it, and
 * markers must be rebuilt whenever the selection changes, because ticks find them by counting.
 */
#include "programmer/panTiltPad.h"

#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/tickTimer.h"
#include "profiles/ClsFixture.h"
#include "programmer/shapePanel.h"
#include "shell/channelModel.h"
#include "shell/services/consoleService.h"
#include "shell/services/effectsService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/shell.h"

#include <cmath>
#include <stdexcept>

namespace {

bool inShow(int32_t ch) { return ch >= 1 && ch <= shell().state.totalChannels; }
// Channel 0 means none in this code. Reading it, or a channel beyond the show, gives 0, and
// setLevel ignores it, so callers may pass a missing fine channel.
int32_t level(int32_t ch) { return inShow(ch) ? shell().state.channelOutput[size_t(ch)] : 0; }
void setLevel(int32_t ch, int32_t v) {
    if (inShow(ch)) shell().state.channelOutput[size_t(ch)] = std::clamp(v, 0, 255);
}
// Rounds to the nearest whole number, halves to the even neighbour.
int32_t roundEven(double v) { return int32_t(std::nearbyint(v)); }

// Index 0 of the start channel table is no fixture, so its size less one is the highest number the
// loops may reach.
int32_t fixtureCount() {
    const ChannelModel& m = shell().state;
    return std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureStartChannel.size()) - 1);
}
bool selected(int32_t f) { return shell().patchSelection().isSelected(f); }

// A fixture outside the table and a channel outside the show both come back as 0, so callers need
// only one test for a missing channel.
int32_t channelOf(const std::vector<int16_t>& table, int32_t f) {
    const int32_t ch = f >= 1 && size_t(f) < table.size() ? table[size_t(f)] : 0;
    return inShow(ch) ? ch : 0;
}

} // namespace

HeadChannels HeadChannels::of(int32_t fixture) {
    const ChannelModel& m = shell().state;
    HeadChannels h;
    h.pan = channelOf(m.fixturePanChannel, fixture);
    h.tilt = channelOf(m.fixtureTiltChannel, fixture);
    h.panFine = channelOf(m.fixturePanFineChannel, fixture);
    h.tiltFine = channelOf(m.fixtureTiltFineChannel, fixture);
    return h;
}

int32_t lastSelectedFixture() {
    for (int32_t n = fixtureCount(); n >= 1; --n)
        if (selected(n)) return n;
    return 0;
}

// The scale runs backwards, from 256 at position 0 down to 0 at the full span. Position 300 on a
// span of 1000 gives value 179.2, coarse 179, sixteen 45875 and fine 45875 - 179 x 256 = 51.
PanTiltPad::Level PanTiltPad::levelAt(double position, double span) {
    Level l;
    l.value = std::fabs(position / (span / 65536.0) - 65536.0) / 256.0;
    l.coarse = roundEven(l.value - 0.5);
    l.sixteen = roundEven(l.value * 256.0);
    l.fine = l.sixteen % 256;
    return l;
}

// Goes the other way from levelAt, but from a coarse level alone: 128 stands at half the span and
// 0 at its far end.
double PanTiltPad::positionOf(double lvl, double span) { return std::fabs(lvl - 256.0) * span / 256.0; }

PanTiltPad::PanTiltPad() : moveTimer_(shell().timers().create()) {
    // The timer is set up idle; pressArrow starts it.
    moveTimer_->setInterval(50);
    moveTimer_->setEnabled(false);
    moveTimer_->onTick = [this] { moveTimer_Timer(); };
}

PanTiltPad::~PanTiltPad() {
    // The tick callback holds a plain pointer to this pad, so it is stopped and dropped before the
    // pad goes.
    moveTimer_->setEnabled(false);
    moveTimer_->onTick = nullptr;
}

// ---- Pad -----------------------------------------------------------------------------------------------

bool PanTiltPad::overCenterImage(double x, double y) const {
    // crossMargin widens the target on all four sides; a point exactly on the widened edge misses.
    return crossLeft - crossMargin < x && x < crossLeft + crossWidth + crossMargin && crossTop - crossMargin < y &&
           y < crossTop + crossHeight + crossMargin;
}

int PanTiltPad::markerAt(double x, double y) const {
    // A marker is hit when the pointer lies in the square of side grabSquare that starts at the
    // marker's left top corner. Where markers overlap, the lowest number wins. Numbers start at 1
    // so that 0 can mean no hit.
    for (size_t k = 0; k < markers.size(); ++k) {
        const Marker& mk = markers[k];
        if (x - grabSquare <= mk.left && mk.left <= x && y - grabSquare <= mk.top && mk.top <= y) return int(k) + 1;
    }
    return 0;
}

void PanTiltPad::padMouseDown(int button, double x, double y) {
    Shell& s = shell();
    if (button == leftButton && overCenterImage(x, y)) {
        // A press on the cross starts a centre move.
        button = rightButton;
        s.effectsFxTool().setMovingCenter(true);
    }
    if (button == leftButton) {
        int32_t current = s.state.currentPlayback;
        s.playbackRecording().setPlaybackAlias(QStringLiteral("JoyStick"), current, QStringLiteral("Joystick"));
        // The grab must be set before the move below: that call writes levels at once, and without
        // a grabbed head it would send the whole selection to the pointer.
        if (const int k = markerAt(x, y)) {
            grabbedFixture = markers[size_t(k) - 1].fixture;
            grabbedMarker = k;
            lblFixtureName = QStringLiteral("   ") + s.state.fixtureName.value(grabbedFixture);
        }
        padMouseMove(leftButton, x, y);
        pointer = hidden;
    }
    if (button == rightButton) {
        s.effectsFxTool().setMovingCenter(true);
        if (shapes_) shapes_->watchDrag();
    }
    // The step at the press is kept for the whole drag; a centre move hands it to the fade on
    // every pointer event.
    dragStartStep = s.playbackQueries().returnCurrentStep(s.state.currentPlayback);
}

void PanTiltPad::padMouseMove(int button, double x, double y) {
    Shell& s = shell();
    // The marker's own size is taken off, so positions refer to its left top corner and it stays
    // inside the pad at the far ends.
    const double spanX = padWidth - markerSize, spanY = padHeight - markerSize;
    if (button == leftButton) {
        // The left edge stops 20 twips in, so a full-left drag gives 253 on the design pad.
        const double ax = x > spanX ? spanX : x <= 0 ? 20 : x;
        // At 0 levelAt would give 256, which applyJoystickPanTilt does not write, so the top edge
        // is moved in as the left one is. The far end gives 0.
        const double ay = y > spanY ? spanY : y <= 0 ? 20 : y;
        applyJoystickPanTilt(ax, ay);
    } else if (button == rightButton && s.playbackQueries().getChaserFlag(s.state.currentPlayback)) {
        lastCenterMoveMs = s.clock().monotonicMs();
        pointer = sizeAll;
        // Half the cross is taken off so that its middle, not its corner, sits under the pointer;
        // the centre levels below use the same corner position.
        crossLeft = x - crossWidth / 2;
        crossTop = y - crossHeight / 2;
        padCenterX = roundEven(levelAt(x - crossWidth / 2, spanX).value);
        padCenterY = roundEven(levelAt(y - crossHeight / 2, spanY).value);
        s.effectsFxTool().setShapeCenter(padCenterX, padCenterY);
        // Without a shape panel the centre is still passed on and the fade still runs.
        if (shapes_) {
            shapes_->buildMovementShape();
            shapes_->lstApplyOffset_Click();
        }
        s.playbackTransport().fadeFromCurrentOverride(s.state.currentPlayback, dragStartStep, 0);
    }
    // Hover: name the head under the pointer and highlight its icon.
    if (s.effectsFxTool().movingCenter() || s.playbackQueries().getChaserFlag(s.state.currentPlayback)) return;
    // The name follows the pointer during a grab too, but the highlight changes only when no head
    // is grabbed.
    if (const int k = markerAt(x, y)) {
        const int32_t f = markers[size_t(k) - 1].fixture;
        lblFixtureName = QStringLiteral(" ") + s.state.fixtureName.value(f);
        if (grabbedFixture == 0) {
            s.presetsRecall().releaseAllHighlight(f);
            s.patchSelection().setHighlightMode(f, true);
        }
    } else if (button != leftButton) {
        // Over empty pad the highlight is released, though not during a left drag, where it stays
        // as it was.
        s.presetsRecall().releaseAllHighlight(0);
    }
}

int PanTiltPad::padMouseUp(int button, double x, double y) {
    Shell& s = shell();
    if (button == leftButton && overCenterImage(x, y)) button = rightButton;
    int back = 0;
    if (button == leftButton) {
        if (grabbedFixture < 1) {
            back = markers.empty() ? 0 : 1;
        } else {
            // The head is looked up by fixture number, not by grabbedMarker, since a rebuild
            // during the drag may have renumbered the markers. The result is 0 when its marker is
            // gone.
            for (size_t k = 0; k < markers.size() && back == 0; ++k)
                if (markers[k].fixture == grabbedFixture) back = int(k) + 1;
        }
        s.console().autoRecord();
    }
    if (button == rightButton) s.effectsFxTool().setMovingCenter(false);
    pointer = crosshair;
    // The grab is cleared only after the search above has used it. From here on ticks move the
    // markers of all selected heads again.
    grabbedFixture = 0;
    grabbedMarker = 0;
    return back;
}

void PanTiltPad::applyJoystickPanTilt(double x, double y) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    const bool running = s.playbackQueries().getChaserFlag(m.currentPlayback);
    const Level p = levelAt(x, padWidth - markerSize);
    const Level t = levelAt(y, padHeight - markerSize);
    // Writes a coarse channel and its fine partner when the priority check allows.
    auto write = [&](int32_t coarse, int32_t fine, const Level& l) {
        // The coarse channel's priority decides for the pair, so a refused head keeps both levels
        // and never gets a new fine level beside an old coarse one.
        if (!channelModel::checkPriorities(coarse)) return;
        for (const auto& [ch, v] : {std::pair{coarse, l.coarse}, std::pair{fine, l.fine}}) {
            if (ch < 1) continue;
            m.channelOutput[size_t(ch)] = std::clamp(v, 0, 255);
            m.channelOwner[size_t(ch)] = int16_t(m.currentPlayback);
            s.playbackRecording().adjustPlayBackValuesInRealTime(m.currentPlayback, ch, m.channelOutput[size_t(ch)]);
            // Channels are marked as touched only while the playback's chaser flag is set.
            if (running) m.channelTouched[size_t(ch)] = 1;
        }
    };
    const int32_t first = grabbedFixture > 0 ? grabbedFixture : 1;
    // If the grabbed number is now above the fixture count, last falls below first and the loop
    // does nothing.
    const int32_t last = grabbedFixture > 0 ? std::min(grabbedFixture, fixtureCount()) : fixtureCount();
    for (int32_t f = first; f <= last; ++f) {
        if (!selected(f)) continue;
        const HeadChannels h = HeadChannels::of(f);
        // Only heads with both axes follow the pad; a head with pan alone still gets a marker but
        // is not moved here.
        if (h.pan < 1 || h.tilt < 1) continue;
        // Position 0 would read as 256, one past the top level, and is left out. A locked axis
        // keeps its levels and its label, while the other still moves.
        if (p.value >= 0 && p.value < 256 && !panLocked) {
            write(h.pan, h.panFine, p);
            lblPan = QStringLiteral("%1 :PAN: %2").arg(p.coarse).arg(p.sixteen);
        }
        if (t.value >= 0 && t.value < 256 && !tiltLocked) {
            write(h.tilt, h.tiltFine, t);
            lblTilt = QStringLiteral("%1 :TILT: %2").arg(t.coarse).arg(t.sixteen);
        }
    }
}

void PanTiltPad::loadAllSelectedFixturePositions(bool loadTheIcons) {
    if (!pageShown) return;
    const ChannelModel& m = shell().state;
    // While a marker is dragged a tick moves only that one. A rebuild (the
    // selection changed under the drag) draws every selected head, and the
    // grab follows its head to its new number: built for the dragged head
    // alone, the other heads lost their markers and the pad stopped
    // following the levels after the release.
    const bool onlyGrabbed = grabbedFixture > 0 && !loadTheIcons;
    if (loadTheIcons) {
        markers.clear();
        // Set to none until the loop meets the dragged head again; if that head is no longer
        // selected it stays 0.
        if (grabbedFixture > 0) grabbedMarker = 0;
    }
    const int32_t first = onlyGrabbed ? grabbedFixture : 1;
    const int32_t last = onlyGrabbed ? std::min(grabbedFixture, fixtureCount()) : fixtureCount();
    size_t k = 0;
    for (int32_t a = first; a <= last; ++a) {
        if (!selected(a)) continue;
        const HeadChannels h = HeadChannels::of(a);
        if (h.pan < 1) continue;
        // Outside a grab the marker number is just a count of the selected heads with pan, in the
        // order in which a rebuild adds them. Heads 3, 5 and 8 own markers 1, 2 and 3; if 3 were
        // deselected without a rebuild, head 5 would be drawn with marker 1.
        k = onlyGrabbed && grabbedMarker > 0 ? size_t(grabbedMarker) : k + 1;
        if (loadTheIcons) {
            markers.push_back({});
            markers.back().fixture = a;
            k = markers.size();
            if (a == grabbedFixture) grabbedMarker = int32_t(k);
        }
        if (k < 1 || k > markers.size()) continue; // no such marker: the ones drawn so far stay
        Marker& mk = markers[k - 1];
        mk.left = positionOf(level(h.pan), padWidth - markerSize);
        // A head without a tilt channel stands on the pad's middle line.
        mk.top = positionOf(h.tilt > 0 ? level(h.tilt) : 128, padHeight - markerSize);
        // A held channel shows picture 1 even if it is also touched.
        mk.picture = m.channelHold[size_t(h.pan)] ? 1 : m.channelTouched[size_t(h.pan)] ? 2 : 0;
        mk.shown = true;
    }
}

void PanTiltPad::showFixtureCenter(int32_t fixture) {
    Shell& s = shell();
    const int32_t current = s.state.currentPlayback;
    // With no such fixture or no current playback the cross stays where it is.
    if (fixture < 1 || fixture > fixtureCount() || current < 1) return;
    int32_t cx = 0, cy = 0;
    s.playbackQueries().returnXYCenter(current, fixture, cx, cy);
    // The same backwards scale as positionOf: a centre of 128 on a travel of 2560 puts the cross
    // at 1280.
    crossLeft = roundEven(std::fabs((256.0 - cx) * (padWidth - markerSize) / 256.0));
    crossTop = roundEven(std::fabs((256.0 - cy) * (padHeight - markerSize) / 256.0));
}

void PanTiltPad::centreCross() {
    crossLeft = padWidth / 2 - crossWidth / 2;
    crossTop = padHeight / 2 - crossHeight / 2;
}

// ---- Arrows, step size, fan --------------------------------------------------------------------------------

void PanTiltPad::pressArrow(Arrow a) {
    arrowRed[size_t(a)] = true;
    // The fan figures are taken from the selection at the press and are not renewed by the ticks.
    // arrowRed steers movePanAndTilt in the tick, and held steers applyFanSpread.
    initFan();
    held[size_t(a)] = true;
    moveTimer_->setEnabled(true);
}

void PanTiltPad::releaseArrow(Arrow a) {
    arrowRed[size_t(a)] = false;
    Shell& s = shell();
    int32_t current = s.state.currentPlayback;
    s.playbackRecording().setPlaybackAlias(QStringLiteral("JoyStick"), current, QStringLiteral("Joystick"));
    held[size_t(a)] = false;
    moveTimer_->setEnabled(false);
}

void PanTiltPad::moveTimer_Timer() {
    Shell& s = shell();
    try {
        bool shown = false;
        for (int32_t f = 1; f <= fixtureCount(); ++f) {
            if (!selected(f)) continue;
            const HeadChannels h = HeadChannels::of(f);
            if (h.pan > 0 && h.tilt > 0) {
                // The first red arrow in the order right, left, up, down.
                for (const Arrow a : {right, left, up, down}) {
                    if (!arrowRed[size_t(a)]) continue;
                    const bool panMove = a == right || a == left;
                    // Levels fall towards the right and the bottom of the pad, so those two arrows
                    // step by -1.
                    const int32_t step = a == right || a == down ? -1 : 1;
                    s.playbackRecording().movePanAndTilt(step, panMove ? h.pan : h.tilt);
                    s.playbackRecording().movePanAndTilt(0, panMove ? h.tilt : h.pan);
                    break;
                }
            }
            // The cross follows the first selected fixture only.
            if (!shown) showFixtureCenter(f);
            shown = true;
        }
        applyFanSpread();
        s.console().autoRecord();
    } catch (const std::exception& e) {
        s.prompts().messageBox(QStringLiteral("Error In Move Function: ") + QString::fromUtf8(e.what()));
    }
}

void PanTiltPad::applyFanSpread() {
    ChannelModel& m = shell().state;
    const int32_t step = getFineStep();
    float n = 0;
    for (int32_t f = 1; f <= fixtureCount(); ++f) {
        if (!selected(f)) continue;
        const HeadChannels h = HeadChannels::of(f);
        n += 1; // every selected fixture counts, with or without pan and tilt
        if (h.pan > 0 && h.tilt > 0) {
            // A head already owned by a playback makes that playback current, and its pan and tilt
            // both go to it; an unowned head joins whichever is current by then.
            if (m.channelOwner[size_t(h.pan)] != 0) m.currentPlayback = m.channelOwner[size_t(h.pan)];
            m.channelOwner[size_t(h.pan)] = int16_t(m.currentPlayback);
            m.channelOwner[size_t(h.tilt)] = int16_t(m.currentPlayback);
        }
        float fanOffset = 0;
        // With fixtures 1 to 4 selected, Fan Start gives offsets 1, 2, 3, 4 and Fan End 2, 1, 0,
        // -1. On heads without a fine channel a tick upwards then adds 2, 3, 4, 5 or 3, 2, 1, 0.
        if (fanCaption == QLatin1String("Fan Center")) fanOffset = n - fanMiddle;
        else if (fanCaption == QLatin1String("Fan Start")) fanOffset = n;
        else if (fanCaption == QLatin1String("Fan End")) fanOffset = float(fanLastFixture - fanFirstFixture) - n;
        int32_t c = 0, fine = 0;
        bool goingDown = false;
        // One direction per tick, in the order right, left, down, up. c stays 0 when no arrow is
        // held or the head lacks that channel.
        if (held[right]) c = h.pan, fine = h.panFine, goingDown = true;
        else if (held[left]) c = h.pan, fine = h.panFine;
        else if (held[down]) c = h.tilt, fine = h.tiltFine, goingDown = true;
        else if (held[up]) c = h.tilt, fine = h.tiltFine;
        if (c == 0) continue;
        // A negative fan offset could carry a level past the far end: every level stays in 0..255.
        if (goingDown) {
            // The fine channel moves alone until it has no room for another step; only then does
            // the coarse one move, and only then does the fan offset count. With a step of 127,
            // fine goes 255, 128, 1, and the next tick lowers coarse and sets fine back to 255.
            if (fine > 0 && level(fine) - step >= 1) {
                setLevel(fine, level(fine) - step);
            } else {
                const float v = float(level(c)) - 1 - fanOffset;
                if (fine > 0) {
                    // With a fine partner, passing the bottom pins both channels to 0. Without
                    // one, a step that would pass 0 is left out and the level stays.
                    if (v < 0) setLevel(c, 0), setLevel(fine, 0);
                    else if (v < 256) setLevel(c, roundEven(v)), setLevel(fine, 255);
                } else if (v >= 0) {
                    setLevel(c, roundEven(v));
                }
            }
        } else {
            // Mirrors the way down: with a step of 127, fine goes 0, 127, 254, and the next tick
            // raises coarse and restarts fine at 0.
            if (fine > 0 && level(fine) + step <= 255) {
                setLevel(fine, level(fine) + step);
            } else {
                const float v = float(level(c)) + 1 + fanOffset;
                if (fine > 0) {
                    if (v > 255) setLevel(c, 255), setLevel(fine, 255);
                    else setLevel(c, roundEven(v)), setLevel(fine, 0);
                } else if (v <= 255) {
                    setLevel(c, roundEven(v));
                }
            }
        }
    }
}

int32_t PanTiltPad::getFineStep() const {
    // The button captioned "128" steps by 127.
    static constexpr int32_t steps[] = {32, 127, 255};
    // Heads without a fine channel do not use this step; their coarse level moves on each tick.
    return greenStep >= 0 && greenStep < 3 ? steps[greenStep] : 0;
}

void PanTiltPad::cycleStepSize() {
    if (greenStep >= 0 && greenStep < 3) greenStep = (greenStep + 1) % 3;
}

const std::array<const char*, 4>& PanTiltPad::fanModes() {
    // applyFanSpread compares the caption with these same words, so a changed word here must be
    // changed there too. The order is the order of the clicks.
    static const std::array<const char*, 4> modes = {"Fan Off", "Fan Center", "Fan Start", "Fan End"};
    return modes;
}

void PanTiltPad::FanButton_Click() {
    const auto& modes = fanModes();
    for (size_t i = 0; i < modes.size(); ++i) {
        // The caption itself is the stored state; one that is not in the list is left unchanged.
        if (fanCaption != QLatin1String(modes[i])) continue;
        fanCaption = QLatin1String(modes[(i + 1) % modes.size()]);
        fanColour = fanCaption == QLatin1String("Fan Off") ? 0 : arrowIdle;
        return;
    }
}

void PanTiltPad::initFan() {
    // With nothing selected the count becomes 0, but the first and last fixture keep their former
    // numbers.
    fanSelectedCount = 0;
    for (int32_t i = 1; i <= fixtureCount(); ++i)
        if (selected(i)) {
            fanFirstFixture = i;
            break;
        }
    for (int32_t i = fixtureCount(); i >= 1; --i)
        if (selected(i)) {
            fanLastFixture = i;
            break;
        }
    for (int32_t i = 1; i <= fixtureCount(); ++i)
        if (selected(i)) ++fanSelectedCount;
    // Four selected heads give 3.3, so Fan Center offsets them by -2.3, -1.3, -0.3 and 0.7.
    fanMiddle = float(fanSelectedCount) / 2 + 1.3f;
}

// ---- 360 flip ---------------------------------------------------------------------------------------------

void PanTiltPad::flipFixture() {
    Shell& s = shell();
    ChannelModel& m = s.state;
    try {
        for (int32_t i = 1; i <= fixtureCount(); ++i) {
            if (!selected(i)) continue;
            const int32_t slot = m.fixtureLightClass[size_t(i)];
            if (slot < 1 || size_t(slot) >= m.lightClasses.size() || !m.lightClasses[size_t(slot)]) continue;
            const int32_t range = m.lightClasses[size_t(slot)]->panRange();
            const HeadChannels h = HeadChannels::of(i);
            // A head that turns 360 degrees or less has no second position for the same direction.
            if (range <= 360 || h.pan < 1) continue;
            // Positions run 0..65025 (255 x 255).
            const int32_t p = 255 * level(h.pan) + (h.panFine > 0 ? level(h.panFine) : 0);
            const float f = float(range) / 65025.0f;
            // The angle in degrees. With a range of 540, coarse 200 and no fine level, p is 51000
            // and a about 423.5; one turn less, rounded, is 64 degrees, so q becomes 7707, written
            // as coarse 30 and fine 57. Angles from 180 to 360 stay as they are at this range.
            const float a = f * float(p);
            int32_t q = 0;
            if (a > 360) q = roundEven(float(roundEven(a - 360)) / f);
            else if (a < float(range - 360)) q = roundEven(float(roundEven(a + 360)) / f);
            else continue; // no room for a full turn either way
            // Split by 255, not 256, to match how p was put together above; another divisor would
            // turn the head away from its direction.
            const int32_t fine = std::abs(q % 255);
            setLevel(h.pan, std::abs(roundEven(double(q - fine) / 255)));
            if (h.panFine > 0) setLevel(h.panFine, fine);
        }
    } catch (const std::exception& e) {
        s.prompts().messageBox(QStringLiteral("Error in Flip Fixture:") + QString::fromUtf8(e.what()));
    }
}

void PanTiltPad::command360Flip_Click() {
    // flipFixture reports standard exceptions itself, so auto record runs even after a flip that
    // stopped part way.
    flipFixture();
    shell().console().autoRecord();
}
