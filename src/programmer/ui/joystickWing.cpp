// The control wing on the Joystick page: the cursor keys step pan and tilt,
// the strip keys size the running shape, nudge the heads like the arrow
// buttons, step through the shape list and change the step shift and the
// fixture offset; the fan and step-size keys work their buttons. The keys go
// through the same entry points as the page's own controls, so the page
// shows what the wing did.

#include "platform/tickTimer.h"
#include "presets/ui/frmPalettes.h"
#include "programmer/ui/joystickPage.h"
#include "programmer/ui/paletteProgrammer.h"
#include "shell/channelModel.h"
#include "shell/numberText.h"
#include "shell/services/consoleService.h"
#include "shell/services/controlService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>

namespace {

using Key = PaletteLiveControls::JoystickKey;

// A box's figure, cut to a whole number. Whatever is typed, it is held well
// inside int, so neither the cast nor the bound checks' +1 / -1 can overflow.
int value(const QLineEdit* box) { return int(std::clamp(numberText::leadingValue(box->text()), -1e9, 1e9)); }

// Keys that would act on every message are held back by the wing's repeat
// filter: true when this one may act.
bool passesFilter(int note) { return !shell().control().midiValueChanged(QString::number(note)); }

} // namespace

Key PaletteProgrammer::wingJoystickKey(int note) {
    JoystickPage* page = joystick_;
    if (!page) return Key::notMine;
    switch (note) {
    case 91: wingMovePanTilt(0, -1); return Key::handled;
    case 92: wingMovePanTilt(0, 1); return Key::handled;
    case 95: wingMovePanTilt(-1, 0); return Key::handled;
    case 94: wingMovePanTilt(1, 0); return Key::handled;
    case 93:
    case 96: {
        // The green mark moves on: 32 -> 128 -> 255 -> 32.
        const std::array<QPushButton*, 3> steps = {page->c1, page->c128, page->c255};
        if (pad_->greenStep >= 0 && pad_->greenStep < 3) steps[size_t((pad_->greenStep + 1) % 3)]->click();
        return Key::handled;
    }
    case 50:
    case 51:
    case 55:
    case 56: {
        const bool x = note == 50 || note == 51;
        const int step = note == 51 || note == 56 ? 1 : -1;
        QSlider* slider = x ? page->sizeX : page->sizeY;
        const int size = std::clamp(slider->value() + step, slider->minimum(), slider->maximum());
        shapes_->changeSize(x ? ShapePanel::axisX : ShapePanel::axisY, size);
        // The slider shows the size; the change is already applied.
        const QSignalBlocker quiet(slider);
        slider->setValue(size);
        return Key::handled;
    }
    case 60: nudgePanTiltOnce(PanTiltPad::left); return Key::handled;
    case 61: nudgePanTiltOnce(PanTiltPad::right); return Key::handled;
    case 65: nudgePanTiltOnce(PanTiltPad::up); return Key::handled;
    case 66: nudgePanTiltOnce(PanTiltPad::down); return Key::handled;
    case 70:
    case 71:
    case 72: {
        // Keys 71 and 72 count as one for the filter.
        if (!passesFilter(note == 70 ? 70 : 71)) return Key::ignored;
        const auto& list = ShapePanel::shapeList();
        int32_t position = 0; // in the drop-down, 1..; 0 when the caption is none of them
        for (size_t i = 0; i < list.size(); ++i)
            if (shapes_->shapeCaption == QLatin1String(list[i])) position = int32_t(i) + 1;
        int32_t index = note == 70 ? position - 1 : position + 1;
        shapes_->lstPrecaluculatedShapes_MenuClick(ShapePanel::shapeNameForIndex(index));
        page->refresh();
        return Key::handled;
    }
    case 86:
    case 87: page->FanButton->click(); return Key::handled;
    default: break;
    }
    // The shape's step shift and fixture offset, within their bounds; a
    // bound reached leaves the key to the window's other keys.
    struct Box {
        int note;
        QLineEdit* box;
        int step;
        bool inBounds;
    };
    const int shift = value(page->txtStepShift), offset = value(page->txtFixtureOffset);
    const Box boxes[] = {
        {75, page->txtStepShift, -1, shift - 1 >= 0},
        {76, page->txtStepShift, 1, value(page->txtTotalSteps) >= shift + 1},
        {80, page->txtFixtureOffset, -1, offset - 1 >= -1},
        {81, page->txtFixtureOffset, 1, offset + 1 <= 512},
    };
    for (const Box& b : boxes) {
        if (b.note != note) continue;
        if (!b.inBounds) return Key::notMine;
        if (!passesFilter(note)) return Key::ignored;
        // The box's own change handler rebuilds the shape.
        b.box->setText(QString::number(value(b.box) + b.step));
        return Key::handled;
    }
    return Key::notMine;
}

void PaletteProgrammer::wingMovePanTilt(int vertical, int horizontal) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    const bool running = s.playbackQueries().getChaserFlag(m.currentPlayback);
    // The first selected head with both pan and tilt.
    HeadChannels h;
    for (int32_t f = 1; f <= m.fixtureCount && size_t(f) < m.fixtureStartChannel.size() && h.pan == 0; ++f) {
        const HeadChannels c = HeadChannels::of(f);
        if (s.patchSelection().isSelected(f) && c.pan > 0 && c.tilt > 0) h = c;
    }
    if (h.pan > 0) {
        const PanTiltPad::Arrow arrow = horizontal == 1    ? PanTiltPad::right
                                        : horizontal == -1 ? PanTiltPad::left
                                        : vertical == 1    ? PanTiltPad::down
                                                           : PanTiltPad::up;
        const int32_t channel = horizontal != 0 ? h.pan : h.tilt;
        if (running) m.channelTouched[size_t(channel)] = 1;
        pad_->held[size_t(arrow)] = true;
        pad_->initFan();
        pad_->applyFanSpread();
        pad_->held[size_t(arrow)] = false;
        if (running) s.playbackRecording().adjustPlayBackValuesInRealTime(m.currentPlayback, channel, m.channelOutput[size_t(channel)]);
        pad_->moveTimer().setEnabled(false);
    }
    s.console().autoRecord();
    if (joystick_) joystick_->refresh();
}

void PaletteProgrammer::nudgePanTiltOnce(PanTiltPad::Arrow arrow) {
    // The fan is worked out for the selection as it is now, as a press of
    // the arrow button does.
    pad_->initFan();
    pad_->arrowRed[size_t(arrow)] = true;
    pad_->held[size_t(arrow)] = true;
    pad_->moveTimer_Timer();
    pad_->arrowRed.fill(false);
    pad_->held.fill(false);
    if (joystick_) joystick_->refresh();
}
