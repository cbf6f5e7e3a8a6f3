/*
 * Turns a preset event into moving pan and tilt levels. loadShapeFromFile takes over the event's
 * settings, and ShiftShape rebuilds the points: read from the file, rotated to the fixture's start
 * point, then scaled and centred by sizeShape. Points are changed in place, so a rebuild has to
 * begin with the file again. While isActive is set, updateMovement adds the increments from
 * computeStepIncrements on each tick and calls advanceShapeStep when a step is used up.
 * refreshTicks must have set ticksPerSecond before a step length means anything.
 */
#include "effects/clsMovementMacro.h"

#include "platform/byteRecord.h"
#include "platform/prompts.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/numberText.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/shell.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {
ChannelModel& model() { return shell().state; }
int32_t level(int32_t v) { return std::clamp(v, 0, 255); }
// A scaled point as a level: sizes and centres come from event files and may be any 32-bit value.
int32_t level(double v) { return int32_t(std::clamp(std::trunc(v), 0.0, 255.0)); }
} // namespace

// Speed 100 is the fastest, and distance from it either way slows the shape, so 50 and 150 take
// the same time. Speed 50 with 20 points gives 0.5 + 0.02 = 0.52 seconds a point; speed 5 gives
// 0.95 + 0.02 = 0.97, tripled to 2.91 because it lies more than 90 away. The 64-bit difference
// cannot overflow.
float clsMovementMacro::speedFormula(int32_t speedValue, int32_t points) {
    const int64_t away = std::abs(int64_t(speedValue) - 100);
    float seconds = float(away) / 100.0f + float(points) * 0.01f * 0.1f;
    if (away > 90) seconds *= 3;
    return seconds;
}

QString clsMovementMacro::shapePath(const QString& title) const {
    return shell().programPath(QStringLiteral("Shapes\\") + title + QStringLiteral(".YSH"));
}

// Only the name changes here; the points stay those of the shape read last until something loads
// the new file.
void clsMovementMacro::setMyShapeName(const QString& name) {
    shapeName = name;
    updateEventToPlayback();
}

void clsMovementMacro::setShapeDirection(int32_t d) {
    direction = d;
    startShape();
    advanceShapeStep();
}

void clsMovementMacro::setCenter(int32_t x, int32_t y) {
    xCenter = x;
    yCenter = y;
    // The points in memory are already scaled around the old centre, so they are rebuilt from the
    // file; true makes the present stepOffset replace the 0.
    ShiftShape(0, 0, true);
}

void clsMovementMacro::refreshTicks() {
    const int32_t interval = std::max(shell().playbackFrameControl().refreshIntervalMs(), 1);
    ticksPerSecond = int32_t(std::nearbyint(1000.0 / interval));
}

void clsMovementMacro::adjustSpeed(int32_t theSpeed) {
    if (!isActive) return;
    speed = theSpeed;
    secondsPerStepValue = speedFormula(theSpeed, pointCount());
    const float old = ticksPerStep;
    ticksPerStep = secondsPerStepValue * float(ticksPerSecond);
    // The position within the present step stays where it was.
    if (old > 0) {
        // Keeps the share of the step already done: 10 of 20 ticks become 20 of 40. The result is
        // capped because converting a float beyond 32 bits to an integer is undefined.
        const float scaled = float(tickCounter) / old * std::floor(ticksPerStep);
        tickCounter = scaled < 2147483648.0f ? int32_t(scaled) : std::numeric_limits<int32_t>::max();
    }
    computeStepIncrements();
}

void clsMovementMacro::adjustFadeTime(float theFadetime) {
    const int32_t n = pointCount();
    // A fade of 10 seconds over 20 points gives 1 second a point, so a full round lasts twice the
    // fade. ticksPerStep is left alone; the new time applies from the next advanceShapeStep.
    if (n > 0) secondsPerStepValue = theFadetime / (float(n) / 2.0f);
}

int32_t clsMovementMacro::nextShapeStepIndex() const {
    const int32_t n = pointCount();
    if (direction == 0) return stepIndex >= n ? 1 : stepIndex + 1;
    return stepIndex <= 1 ? n : stepIndex - 1;
}

void clsMovementMacro::computeStepIncrements() {
    const int32_t n = pointCount();
    if (n < 1 || stepIndex < 1 || stepIndex > n || !(ticksPerStep > 0)) return; // left as they were
    const int32_t j = nextShapeStepIndex();
    // From 100 to 140 in 20 ticks is 2 a tick. A shape of one point is its own next point and gets
    // increments of 0.
    panIncrement = float(pan[size_t(j)] - pan[size_t(stepIndex)]) / ticksPerStep;
    tiltIncrement = float(tilt[size_t(j)] - tilt[size_t(stepIndex)]) / ticksPerStep;
}

void clsMovementMacro::advanceShapeStep() {
    if (!isActive) return;
    const int32_t n = pointCount();
    if (n < 1) return;
    stepIndex = nextShapeStepIndex();
    if (shapeName.isEmpty()) return;
    // Landing on the exact point drops the rounding error that the added increments have gathered.
    currentPan = float(pan[size_t(stepIndex)]);
    currentTilt = float(tilt[size_t(stepIndex)]);
    tickCounter = 0;
    ticksPerStep = secondsPerStepValue * float(ticksPerSecond);
    computeStepIncrements();
}

void clsMovementMacro::updateMovement() {
    if (!isActive) return;
    // Compared as numbers: a slow speed from an event file gives more ticks than 32 bits hold.
    if (double(tickCounter) >= std::trunc(double(ticksPerStep))) {
        // The last moving tick has already written roughly this position, so for steps of a tick
        // or more little is lost by returning without a write.
        advanceShapeStep();
        // A point shorter than one tick (a fast speed on few points) is still
        // written: every tick then shows the next point, instead of none.
        if (ticksPerStep >= 1.0f) return;
    } else {
        ++tickCounter;
        currentPan += panIncrement;
        currentTilt += tiltIncrement;
    }
    // The whole part goes to the coarse channel and the rest to the fine one: 100.5 writes 100 and
    // int(0.5 * 255) = 127.
    roundedPan = int32_t(std::trunc(currentPan));
    roundedTilt = int32_t(std::trunc(currentTilt));
    ChannelModel& m = model();
    if (myfixture < 1 || size_t(myfixture) >= m.fixturePanChannel.size()) return;
    auto write = [&](int32_t ch, int32_t value, bool touched) {
        if (ch < 1 || ch > m.totalChannels) return;
        m.channelOutput[size_t(ch)] = level(value);
        if (touched) m.channelTouched[size_t(ch)] = 1;
        m.channelOwner[size_t(ch)] = int16_t(myPlayback);
    };
    write(m.fixturePanChannel[size_t(myfixture)], roundedPan, true);
    write(m.fixtureTiltChannel[size_t(myfixture)], roundedTilt, true);
    write(m.fixturePanFineChannel[size_t(myfixture)], int32_t((currentPan - float(roundedPan)) * 255), false);
    write(m.fixtureTiltFineChannel[size_t(myfixture)], int32_t((currentTilt - float(roundedTilt)) * 255), false);
    // The palette's M FX page shows where the head is while it is open.
    shell().presetsPaletteWindow().positionFixtureMFX(roundedPan, roundedTilt, myfixture);
}

bool clsMovementMacro::loadshape(const QString& myFilename) {
    QFile f(myFilename);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    ByteReader r(bytes);
    // The layout is a 16-bit count, then a 16-bit pan and tilt for each point, so 20 points need
    // 82 bytes. They are read into fresh lists first, and the old shape is replaced only once the
    // size check has passed.
    const int32_t n = r.i16();
    // A count the file cannot hold changes nothing.
    if (!r.ok() || n < 1 || bytes.size() < 2 + 4 * qsizetype(n)) return false;
    std::vector<int32_t> p(size_t(n) + 1, 0), t(size_t(n) + 1, 0);
    for (int32_t i = 1; i <= n; ++i) {
        p[size_t(i)] = r.i16();
        t[size_t(i)] = r.i16();
    }
    shapeName = libParsePath::ParsePath(myFilename, 4);
    pan = std::move(p);
    tilt = std::move(t);
    // A running macro keeps its place in the new shape unless that shape has fewer points.
    if (stepIndex < 1 || stepIndex > n) stepIndex = 1;
    return true;
}

// Scaling overwrites the points, so with doLoad false the caller must have just put unscaled ones
// there, as ShiftShape does.
void clsMovementMacro::sizeShape(bool doLoad) {
    if (doLoad) loadshape(shapePath(shapeName));
    const int32_t n = pointCount();
    // At size 50 and centre 127 a stored 227 becomes 0.5 * 100 + 127 = 177; at size 100 and centre
    // 200 a stored 255 would be 328 and is held at 255.
    for (int32_t i = 1; i <= n; ++i) {
        // Scaled and centred points stay DMX levels.
        pan[size_t(i)] = level(myXSize / 100.0 * (pan[size_t(i)] - 127) + xCenter);
        tilt[size_t(i)] = level(myYSize / 100.0 * (tilt[size_t(i)] - 127) + yCenter);
    }
    if (n >= 1) {
        currentPan = float(pan[size_t(stepIndex)]);
        currentTilt = float(tilt[size_t(stepIndex)]);
    }
    computeStepIncrements();
    tickCounter = 0;
}

// A missing file returns quietly with everything as it was, while a damaged one brings up the
// message box. The listener hears only of a rebuild that went through.
void clsMovementMacro::ShiftShape(int32_t theStepOffset, int32_t /*theFixtureOffset*/, bool useInternal) {
    if (!QFileInfo::exists(shapePath(shapeName))) return;
    try {
        if (!loadshape(shapePath(shapeName))) throw std::runtime_error("damaged shape file");
        if (useInternal) theStepOffset = stepOffset;
        const int32_t n = pointCount();
        const std::vector<int32_t> p = pan, t = tilt;
        // The start point moves on by position x offset, wrapped into 1..N whatever its sign.
        const int64_t o = ((int64_t(fixturePosition) * theStepOffset) % n + n) % n;
        // With 20 points, position 3 and offset 5 the shift is 15: new point 1 is old point 16,
        // point 5 is old 20 and point 6 wraps to old 1. An offset of -5 gives -15, which becomes a
        // shift of 5.
        for (int32_t i = 1; i <= n; ++i) {
            int64_t u = i + o;
            if (u > n) u -= n;
            pan[size_t(i)] = p[size_t(u)];
            tilt[size_t(i)] = t[size_t(u)];
        }
        sizeShape(false);
        currentPan = float(pan[size_t(stepIndex)]);
        currentTilt = float(tilt[size_t(stepIndex)]);
        computeStepIncrements();
        tickCounter = 0;
        if (listener) listener->changedProperty();
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QString::fromUtf8(e.what()));
    }
}

void clsMovementMacro::startShape() {
    if (loaded) isActive = true;
}

void clsMovementMacro::pauseForCrossfade() {
    isActive = false;
    paused = true;
}

void clsMovementMacro::resumeAfterCrossfade() {
    // The pause did not touch the step index or the tick counter, so the movement goes on where it
    // halted.
    if (!paused) return;
    isActive = true;
    loaded = true;
    startShape();
    paused = false;
}

void clsMovementMacro::stopShape() {
    Shell& s = shell();
    PlaybackQueries& pb = s.playbackQueries();
    // At priority 10 the macro keeps running: nothing below happens, and isActive stays as it is.
    if (pb.reportPlayBackPriority(myPlayback) == 10) return;
    isActive = false;
    // The M FX page, while open, shows the stopped head at levels 0, 0.
    s.presetsPaletteWindow().positionFixtureMFX(0, 0, myfixture);
    ChannelModel& m = model();
    if (myfixture > 0 && size_t(myfixture) < m.fixturePanChannel.size()) {
        const int32_t step = pb.returnCurrentStep(myPlayback);
        // The playback takes its channels back at its present step.
        for (int32_t ch : {int32_t(m.fixturePanChannel[size_t(myfixture)]), int32_t(m.fixtureTiltChannel[size_t(myfixture)])}) {
            if (ch < 1 || ch > m.totalChannels) continue;
            m.channelTouched[size_t(ch)] = 0;
            m.channelOutput[size_t(ch)] = pb.sendChaserValueFromPlayback(ch, step, myPlayback);
        }
        for (int32_t ch : {int32_t(m.fixturePanFineChannel[size_t(myfixture)]),
                           int32_t(m.fixtureTiltFineChannel[size_t(myfixture)])})
            if (ch >= 1 && ch <= m.totalChannels) m.channelOutput[size_t(ch)] = pb.sendChaserValueFromPlayback(ch, step, myPlayback);
    }
    // The zeroed centre makes the next event taken up count as changed, since a centre of 0 is
    // read there as 127, and so the shape is rebuilt after a stop.
    xCenter = yCenter = myXSize = myYSize = speed = 0;
}

void clsMovementMacro::loadShapeFromFile(const clsEvent& theClass, int32_t theplayback, bool fromPresetForm) {
    Shell& s = shell();
    PlaybackQueries& pb = s.playbackQueries();
    ChannelModel& m = model();
    try {
        const bool mfx = theClass.eventType == QStringLiteral("m-fx");
        // The first fixture of the event's list; a number no fixture can have is none.
        const double listed = numberText::leadingValue(theClass.eventFixtureNumbers);
        const int32_t fixture = listed >= 1 && listed <= m.fixtureCount ? int32_t(listed) : 0;
        // A macro is not started for a playback that is not running; an
        // event marked off always stops it, or it would drive the head on.
        if (mfx && !fromPresetForm && theClass.shortcutTop != 0 && fixture >= 1 && fixture <= m.fixtureCount) {
            const int32_t panOwner = m.channelOwner[size_t(m.fixturePanChannel[size_t(fixture)])];
            const int32_t tiltOwner = m.channelOwner[size_t(m.fixtureTiltChannel[size_t(fixture)])];
            if (m.fixturePanChannel[size_t(fixture)] > 0 && m.fixtureTiltChannel[size_t(fixture)] > 0 && panOwner > 0 &&
                tiltOwner > 0 && pb.returnCurrentStep(panOwner) < 1)
                return;
        }
        events.clear();
        if (theClass.shortcutTop == 0) {
            stopShape();
            loaded = false;
            return;
        }
        // Loading only permits a start; isActive is left to startShape or a resume.
        loaded = true;
        QString title;
        if (mfx) {
            events.push_back(theClass);
            title = libParsePath::ParsePath(events.back().eventName, 4);
        }
        const clsEvent& ev = events.empty() ? theClass : events.back();
        eventStep = ev.eventStepNumber;
        bool isNew = false, rebuild = false;
        if (QFileInfo::exists(shapePath(title)) && title != shapeName) {
            shapeName = title;
            isNew = true;
        }
        if (ev.theXSize != myXSize || ev.theYSize != myYSize || ev.shapeOffset != stepOffset) {
            myXSize = ev.theXSize;
            myYSize = ev.theYSize;
            stepOffset = ev.shapeOffset;
            rebuild = true;
        }
        myfixture = fixture;
        direction = ev.shapeDirection;
        speed = ev.shapeSpeed;
        const int32_t x = ev.xCenter == 0 ? 127 : ev.xCenter, y = ev.yCenter == 0 ? 127 : ev.yCenter;
        if (x != xCenter || y != yCenter) {
            xCenter = x;
            yCenter = y;
            rebuild = true;
        }
        // The position is stored as a float: one beyond 32 bits reads as the first place.
        fixturePosition = numberText::toInt32(double(ev.shortcutLeft)).value_or(0);
        if (isNew) {
            myPlayback = theplayback;
            refreshTicks();
            // This length still comes from the former seconds per point; the speed set below is
            // taken up at the next advanceShapeStep. If that time is still 0, the first active
            // tick advances at once and works out the real length.
            ticksPerStep = secondsPerStepValue * float(ticksPerSecond);
            stepIndex = 1;
            loadshape(shapePath(shapeName));
            computeStepIncrements();
            advanceShapeStep();
            rebuild = true;
        }
        // For chase type 2 the event's speed does not set the step time, so a value from
        // adjustFadeTime survives the load.
        if (pb.returnChaseType(myPlayback) != 2) secondsPerStepValue = speedFormula(ev.shapeSpeed, pointCount());
        if (rebuild) ShiftShape(ev.shapeOffset, 0, false);
    } catch (const std::exception& e) {
        s.prompts().messageBox(QStringLiteral("Error Loading Macro:") + QString::fromUtf8(e.what()), msgBox::OKOnly);
    }
}

clsEvent clsMovementMacro::updateEventToPlayback() {
    Shell& s = shell();
    clsEvent ev;
    ev.eventChannelName = QStringLiteral("m-fx");
    ev.eventFixtureNumbers = QString::number(myfixture);
    ev.eventName = shapeName;
    ev.eventStepNumber = eventStep;
    ev.eventType = QStringLiteral("m-fx");
    ev.fixtureOffset = 0;
    ev.shapeDirection = direction;
    ev.shapeOffset = stepOffset;
    ev.shapeSpeed = speed;
    ev.shortcutLeft = float(fixturePosition);
    ev.theXSize = myXSize;
    ev.theYSize = myYSize;
    ev.xCenter = xCenter;
    ev.yCenter = yCenter;
    // loadShapeFromFile reads 0 here as an order to stop, so the event of a stopped macro does not
    // start it again.
    ev.shortcutTop = isActive ? -1.0f : 0.0f;
    ChannelModel& m = model();
    if (myfixture > 0 && size_t(myfixture) < m.fixturePanChannel.size() && pointCount() >= 1) {
        s.playbackRecording().recieveChaserValueData(m.fixturePanChannel[size_t(myfixture)], eventStep, pan[1], myPlayback);
        s.playbackRecording().recieveChaserValueData(m.fixtureTiltChannel[size_t(myfixture)], eventStep, tilt[1], myPlayback);
    }
    s.presetsEvents().sendEventToPlayback(myPlayback, ev);
    return ev;
}
