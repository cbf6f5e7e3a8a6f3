/*
 * Gestures and host calls change value_, writeChannel puts it into the channel model together with
 * an owner, and the view and the host are then told. Holding the fader runs as a loop:
 * faderMouseDown picks a direction and starts the timer, each tick makes one moveLines step, and
 * faderMouseUp stops it. The gestures that write a level ask allowed() first, while updateValue
 * and releaseValue check only that the channel lies in the show.
 */
#include "programmer/attributeWheel.h"

#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/tickTimer.h"
#include "programmer/rangeLabels.h"
#include "shell/channelModel.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/shell.h"

#include <cmath>
#include <limits>

AttributeWheel::AttributeWheel(AttributeWheelHost* host, int index)
    : host_(host), index_(index), timer_(shell().timers().create()) {
    timer_->setInterval(1);
    timer_->setEnabled(false);
    timer_->onTick = [this] { tmrScroll_Timer(); };
}

// The callback captures this wheel, so it is stopped and cleared before the members go; a tick
// must not reach a destroyed wheel.
AttributeWheel::~AttributeWheel() {
    timer_->setEnabled(false);
    timer_->onTick = nullptr;
}

void AttributeWheel::raise(void (AttributeWheelHost::*event)(int)) {
    if (host_) (host_->*event)(index_);
}

void AttributeWheel::changed() {
    if (view_) view_->wheelChanged();
}

bool AttributeWheel::allowed() const {
    // A wheel whose channel lies outside the show never writes.
    if (myChannelNumber < 1 || myChannelNumber > shell().state.totalChannels) return false;
    return channelModel::checkPriorities(myChannelNumber);
}

// Indexes the model without a bounds check, so callers must first make sure that myChannelNumber
// lies within 1..totalChannels. Owner 0 is what the release paths pass.
void AttributeWheel::writeChannel(int32_t level, int32_t owner) {
    ChannelModel& m = shell().state;
    m.channelOutput[size_t(myChannelNumber)] = level;
    channelModel::takeChannelLive(myChannelNumber, owner);
}

void AttributeWheel::setMyValue(int32_t v) {
    value_ = v;
    showValue();
}

// Percent is rounded from the 0..255 scale: 128 / 255 * 100 = 50.2 shows as 50%. An unchanged
// value is announced too, so a host that calls setMyValue from its valueChanged handler needs a
// guard of its own against endless recursion.
void AttributeWheel::showValue() {
    display.valueText = QString::number(value_);
    const int32_t percent = value_ == 0 ? 0 : int32_t(std::nearbyint(double(value_) / 255.0 * 100.0));
    display.percentText = QString::number(percent) + QLatin1Char('%');
    changed();
    raise(&AttributeWheelHost::valueChanged);
}

// Wraps a jump to a new value in the same start and end events as a held fader. The callers run
// showValue first, so the host gets valueChanged twice for one jump and must bear the repeat.
void AttributeWheel::changeSequence() {
    raise(&AttributeWheelHost::changeStarted);
    raise(&AttributeWheelHost::valueChanged);
    raise(&AttributeWheelHost::changeEnded);
}

// Only the sign of upOrDown matters to the value, which moves by one; the size is how far the
// ridge lines travel. A line at 1212 moved by 5 would reach 1217, past lineBottom, and so starts
// again at 120.
void AttributeWheel::moveLines(int32_t upOrDown) {
    for (int32_t& y : display.lines) {
        if (y < lineBottom && upOrDown > 0) {
            y += upOrDown;
            if (y >= lineBottom) y = lineTop;
        } else if (y > lineTop && upOrDown < 0) {
            y += upOrDown;
            if (y <= lineTop) y = lineBottom;
        }
    }
    const int32_t v = value_;
    bool moved = true;
    if (v != minValue && upOrDown > 0 && v > 0)
        value_ = v - 1;
    else if (v < maxValue && upOrDown < 0)
        value_ = v + 1;
    else
        moved = false;
    if (moved && allowed()) {
        Shell& s = shell();
        ChannelModel& m = s.state;
        writeChannel(value_, m.currentPlayback);
        if (!s.presetsPaletteWindow().paletteLiveMode() && s.playbackQueries().getChaserFlag(m.currentPlayback))
            m.channelTouched[size_t(myChannelNumber)] = 1;
        // The owner is read back from the model, so the label shows what takeChannelLive left
        // there.
        updatePlayback(m.channelOwner[size_t(myChannelNumber)]);
        raise(&AttributeWheelHost::valueChanged);
    }
    showValue();
}

// Set myChannelNumber before calling this, or the label keeps its old text. The colour prefixes
// are lower case and matched exactly: "red fine" marks a colour mixing channel, "Red" does not.
void AttributeWheel::changeChannelName(const QString& theString) {
    channelName = theString;
    display.buttonCaption = channelName;
    if (myChannelNumber > 0) display.label = channelName;
    for (const char* prefix : {"red", "green", "blue", "cya", "magen", "yell"})
        if (theString.startsWith(QLatin1String(prefix), Qt::CaseSensitive)) colorMixChannel = true;
    changed();
}

// A range reaching outside 0..255 is refused whole, leaving the old limits. The current value is
// not pulled into the new range; the limits act on later moveLines steps. The yellow label marks a
// limited wheel until Full or Off restores 0..255 and white.
void AttributeWheel::updateMinMax(int32_t min, int32_t max) {
    if (min < 0 || max > 255) return;
    minValue = min;
    maxValue = max;
    display.labelTextColour = yellow;
    changed();
}

void AttributeWheel::changeActiveColor(int32_t theColor) {
    display.frameColour = theColor;
    changed();
}

void AttributeWheel::resetColor() {
    display.buttonColour = darkGrey;
    changed();
}

void AttributeWheel::updatePlayback(int32_t thePlayback) {
    display.playbackNumber = thePlayback;
    changed();
}

void AttributeWheel::updateProperty(const QString& theUpdateInfo) {
    display.label = theUpdateInfo;
    // Swatch and picture exclude each other, so setting one clears the other. An empty label text
    // leaves both as they were.
    switch (rangeLabels::rangeLabelKind(theUpdateInfo)) {
    case rangeLabels::empty: break;
    case rangeLabels::colour:
        display.swatch = rangeLabels::swatchColour(theUpdateInfo);
        display.picture.clear();
        break;
    case rangeLabels::picture:
        // A missing picture leaves the text showing.
        if (const QString path = rangeLabels::picturePath(theUpdateInfo); !path.isEmpty()) {
            display.picture = path;
            display.swatch = -1;
        }
        break;
    case rangeLabels::text:
        display.swatch = -1;
        display.picture.clear();
        break;
    }
    changed();
}

void AttributeWheel::refreshMe() { changed(); }

void AttributeWheel::updateValue(int32_t theNewValue) {
    value_ = theNewValue;
    const int32_t current = shell().state.currentPlayback;
    // The channel number is tested because it indexes the model. Neither checkPriorities nor the
    // minimum and maximum are consulted on this path.
    if (myChannelNumber >= 1 && myChannelNumber <= shell().state.totalChannels) writeChannel(value_, current);
    updatePlayback(current);
    showValue();
    changeSequence();
}

void AttributeWheel::releaseValue() {
    value_ = 0;
    if (myChannelNumber >= 1 && myChannelNumber <= shell().state.totalChannels) writeChannel(0, 0);
    updatePlayback(shell().state.currentPlayback);
    showValue();
    changeSequence();
}

// At 255 this returns without any event. Below that the host gets a start and an end even when
// maxValue keeps moveLines from raising the value.
void AttributeWheel::increaseValue() {
    if (value_ + 1 > 255) return;
    raise(&AttributeWheelHost::changeStarted);
    moveLines(-5);
    raise(&AttributeWheelHost::valueChanged);
    raise(&AttributeWheelHost::changeEnded);
}

void AttributeWheel::decreaseValue() {
    if (value_ - 1 < 0) return;
    raise(&AttributeWheelHost::changeStarted);
    moveLines(5);
    raise(&AttributeWheelHost::valueChanged);
    raise(&AttributeWheelHost::changeEnded);
}

// ---- Gestures ---------------------------------------------------------------------------------------

void AttributeWheel::faderMouseDown(double y, double faderHeight) {
    // With a height of 100, y = 49 gives -5 and raises, while y = 50 gives 5 and lowers. The press
    // itself makes no step; the first comes with the first tick.
    scrollStep_ = y < faderHeight / 2 ? -5 : 5;
    timer_->setEnabled(true);
    mouseDownFlag = true;
    // The hold is timed on the monotonic clock, so it never jumps at
    // midnight or with a change of the time of day.
    pressMs_ = shell().clock().monotonicMs();
    raise(&AttributeWheelHost::changeStarted);
}

void AttributeWheel::faderMouseMove(bool leftHeld, double y, double faderHeight) {
    // Moving with the button held counts as a new press: crossing the middle reverses the
    // direction, the speed-up starts over, and changeStarted is raised again before the single
    // changeEnded.
    if (leftHeld) faderMouseDown(y, faderHeight);
    raise(&AttributeWheelHost::faderMouseMove);
}

void AttributeWheel::faderMouseUp() {
    scrollStep_ = 0;
    timer_->setEnabled(false);
    mouseDownFlag = false;
    pressMs_ = 0;
    raise(&AttributeWheelHost::changeEnded);
}

void AttributeWheel::tmrScroll_Timer() {
    const int64_t elapsed = shell().clock().monotonicMs() - pressMs_;
    // From 500 to 1000 ms no branch applies and the interval stays as it was. The test for 2000
    // must stand before the one for 1000, which would otherwise catch long holds too.
    if (elapsed < 500)
        timer_->setInterval(100);
    else if (elapsed > 2000)
        timer_->setInterval(1);
    else if (elapsed > 1000)
        timer_->setInterval(50);
    if (scrollStep_ != 0) moveLines(scrollStep_);
}

void AttributeWheel::lblValue_Click() {
    Shell& s = shell();
    const QString answer =
        s.prompts().inputBox(QStringLiteral("Please Enter Value:"), QStringLiteral("Direct DMX Value"), QString());
    bool ok = false;
    const double number = answer.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) return; // not a number, empty or cancelled: nothing
    // Halves round to the even number: 255.4 becomes 255 and is accepted, 255.5 becomes 256 and is
    // dropped. The int32 limits are tested while the number is still a double, because converting
    // one that does not fit is undefined.
    const double rounded = std::nearbyint(number);
    if (rounded < double(std::numeric_limits<int32_t>::min()) || rounded > double(std::numeric_limits<int32_t>::max())) {
        s.prompts().messageBox(QStringLiteral("Please Enter a Value from 0 to 255 ") + QString::number(6));
        return;
    }
    const int32_t v = int32_t(rounded);
    if (v < 0 || v > 255) return;
    value_ = v;
    if (allowed()) {
        const int32_t current = s.state.currentPlayback;
        writeChannel(value_, current);
        updatePlayback(current);
        showValue();
        changeSequence();
    } else {
        changed();
    }
}

// Lifts any limit set by updateMinMax, so the wheel can again be stepped through the whole range
// from here.
void AttributeWheel::LBL255_Click() {
    if (!allowed()) return;
    value_ = 255;
    minValue = 0;
    maxValue = 255;
    display.labelTextColour = white;
    const int32_t current = shell().state.currentPlayback;
    writeChannel(255, current);
    updatePlayback(current);
    showValue();
    changeSequence();
}

void AttributeWheel::LBL0_MouseDown(bool rightButton) {
    if (!allowed()) return;
    ChannelModel& m = shell().state;
    value_ = 0;
    minValue = 0;
    maxValue = 255;
    display.labelTextColour = white;
    m.channelOutput[size_t(myChannelNumber)] = 0;
    // A left press only sets the level to 0 and leaves the channel with its owner; a right press
    // also hands it to owner 0.
    if (rightButton) channelModel::takeChannelLive(myChannelNumber, 0);
    updatePlayback(m.currentPlayback);
    showValue();
    changeSequence();
}

void AttributeWheel::propertyButtonMouseDown() {
    // The host is called before the button turns white, so a handler that resets the button
    // colours does not undo the mark on this wheel.
    if (host_) host_->propertyButtonClick(index_);
    display.buttonColour = white;
    changed();
}

void AttributeWheel::propertyButtonClicked() {
    if (host_) host_->propertyButtonClick(index_);
}

void AttributeWheel::labelClicked() { raise(&AttributeWheelHost::labelClick); }
