// The control wing on the palette window: its page keys choose the tabs,
// its pad keys recall the shown presets, its step, select and preset keys
// move, recall and delete the highlighted preset, and its lamps show the
// tab and the presets there are.

#include "platform/safeFile.h"
#include "presets/presetHighlight.h"
#include "presets/presetsEngine.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/paletteLiveControls.h"
#include "shell/numberText.h"
#include "shell/services/consoleService.h"
#include "shell/services/controlService.h"
#include "shell/services/mastersService.h"
#include "shell/shell.h"
#include "shell/ui/wholeCaptions.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <algorithm>

namespace {

int number(const QString& text) { return int(numberText::leadingValue(text)); }

} // namespace

bool frmPalettes::wingAttached() const { return shell().control().controlWingAttached(); }

bool frmPalettes::presetShown(int index) const {
    const size_t i = size_t(index) - 1;
    if (index < 1 || i >= presetButtons.size()) return false;
    // Preset pages know which presets apply; the other pages show what they built.
    if (i < model.size()) return model[i].applies;
    return !presetButtons[i]->isHidden();
}

int frmPalettes::getHighlightedPreset() const {
    for (size_t i = 0; i < presetButtons.size(); ++i)
        if (presetButtons[i]->borderColour() == presetHighlight::highlightColour) return int(i) + 1;
    return 0;
}

namespace {

std::vector<presetHighlight::Frame> framesOf(const frmPalettes& w) {
    std::vector<presetHighlight::Frame> frames;
    frames.push_back({false, w.createNew->borderColour(), w.createNew->borderWidth()});
    for (size_t i = 0; i < w.presetButtons.size(); ++i)
        frames.push_back({w.presetShown(int(i) + 1), w.presetButtons[i]->borderColour(), w.presetButtons[i]->borderWidth()});
    return frames;
}

void applyFrames(frmPalettes& w, const std::vector<presetHighlight::Frame>& frames) {
    w.createNew->setBorder(frames[0].colour, frames[0].width);
    for (size_t i = 0; i < w.presetButtons.size(); ++i) w.presetButtons[i]->setBorder(frames[i + 1].colour, frames[i + 1].width);
}

} // namespace

void frmPalettes::moveNextHighLight() {
    std::vector<presetHighlight::Frame> frames = framesOf(*this);
    presetHighlight::moveNextHighLight(frames);
    applyFrames(*this, frames);
}

void frmPalettes::movePreviousHighLight() {
    std::vector<presetHighlight::Frame> frames = framesOf(*this);
    presetHighlight::movePreviousHighLight(frames);
    applyFrames(*this, frames);
}

void frmPalettes::pressHighlightedPreset() {
    const int i = getHighlightedPreset();
    if (vsldrAdjust->isVisible()) {
        // The select key first closes an open fine adjustment.
        vsldrAdjust->hide();
        lblPercentage->hide();
        lblPropertyName->hide();
        paintPresetLabels();
        return;
    }
    if (i < 1 || size_t(i) > presetButtons.size()) return;
    imgProperty_MouseDown(i, Qt::LeftButton, Qt::NoModifier);
    imgProperty_MouseUp(i, Qt::LeftButton);
}

void frmPalettes::deleteHighlightedPreset() {
    // Groups, colour chases and live playbacks have no file the key could
    // take: their press selects, runs or clears, and nothing is deleted.
    if (marked == 8 || marked == 10 || marked == 15) return;
    const int i = getHighlightedPreset();
    if (i < 1 || size_t(i) > presetButtons.size()) return;
    imgProperty_MouseDown(i, Qt::LeftButton, Qt::NoModifier);
    // To the trash, without a question, as the wing has no screen to ask on.
    if (!lastPresetPath.isEmpty()) safeFile::moveToTrash(lastPresetPath);
    if (marked == 9) buildShapePage(); // the movement page lists shapes
    else buildPresetPage(false);
}

void frmPalettes::refreshAfterPresetRelease() { paintPresetLabels(); }

void frmPalettes::clearPrintedTexts() {
    for (QLabel* l : padNumbers) delete l;
    padNumbers.clear();
    for (const QPointer<QLabel>& l : presetLabels) delete l.data();
    presetLabels.clear();
}

namespace {

// The look of a printed text in `colour`.
void colourPrint(QLabel* l, bool bold, const QColor& colour) {
    l->setStyleSheet(QStringLiteral("QLabel#%1 { color: %2; background: transparent; font-size: 9pt; %3 }")
                         .arg(l->objectName(), colour.name(), bold ? QStringLiteral("font-weight: bold;") : QString()));
}

// A text printed in white on the page or a preset's face, letting clicks
// through to the preset.
QLabel* printOn(QWidget* parent, const QString& text, const QString& name, bool bold) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    colourPrint(l, bold, Qt::white);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->ensurePolished(); // the style sheet's font, for measuring
    l->adjustSize();
    return l;
}

// The mean colour of a picture (black for none).
QColor averageColour(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    double r = 0, g = 0, b = 0;
    const double n = double(rgb.width()) * rgb.height();
    if (n <= 0) return Qt::black;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) r += qRed(line[x]), g += qGreen(line[x]), b += qBlue(line[x]);
    }
    return QColor(int(r / n), int(g / n), int(b / n));
}

} // namespace

void frmPalettes::paintPresetLabels() {
    clearPrintedTexts();
    // The attribute pages print each shown preset's label at the lower left
    // inside its picture, so presets that look alike can be told apart.
    if (palettePage::isAttributeTab(marked)) {
        for (size_t i = 0; i < presetButtons.size() && i < model.size(); ++i) {
            const QString text = model[i].firstChannelName.trimmed();
            PaletteButton* b = presetButtons[i];
            if (text.isEmpty() || !presetShown(int(i) + 1) || b->isHidden()) continue;
            QLabel* l = printOn(b->face, text, QStringLiteral("presetLabel%1").arg(i + 1), false);
            // A long name is cut short with an ellipsis rather than run into the next preset.
            const int room = std::max(b->face->width() - 4, 1);
            l->setText(l->fontMetrics().elidedText(text, Qt::ElideRight, room));
            l->adjustSize();
            l->move(2, b->face->height() - l->height() - 2);
            // A caption shown as text keeps above the label, not under it.
            if (b->face->pixmap().isNull() && !b->face->text().isEmpty()) b->keepCaptionAbove(l->height() + 2);
            // The text takes the colour that reads on the picture under it (white
            // and yellow pictures are common).
            l->hide(); // the picture alone
            colourPrint(l, false, wholeCaptions::readableOn(averageColour(b->face->grab(l->geometry()).toImage())));
            l->show();
            presetLabels.push_back(l);
        }
    }
    if (!wingAttached()) return;
    ControlService& wing = shell().control();
    int count = 0;
    for (size_t i = 0; i < presetButtons.size(); ++i) {
        if (!presetShown(int(i) + 1)) continue;
        ++count;
        PaletteButton* b = presetButtons[i];
        QLabel* l = printOn(page, QString::number(count), QStringLiteral("padNumber%1").arg(count), true);
        l->move(b->x() + b->width() / 2 - l->width() / 2, b->y() + b->height() + 2);
        l->show();
        padNumbers.push_back(l);
        if (count <= 16) wing.sendWingNoteOn(1, count - 1, 127);
    }
    for (int k = count; k <= 15; ++k) wing.sendWingNoteOff(1, k, 0);
}

void frmPalettes::turnMidiDisplay(int exceptFor) {
    if (!wingAttached()) return;
    ControlService& wing = shell().control();
    for (int n = 16; n <= 31; ++n)
        if (n != exceptFor) wing.sendWingNoteOff(0, n, 0);
    // The Color, Position and Faders tabs take the wing's cursor keys back
    // from the main window's wheel mode.
    if (exceptFor == 16 || exceptFor == 27 || exceptFor == 28) shell().console().setWingFadeTimeAdjust(false);
    for (int n : {114, 115, 116}) wing.sendWingNoteOff(1, n, 0);
    // Every visit of the Faders tab starts on the first bank.
    if (exceptFor == 27) faderBank = 1;
    wing.sendWingNoteOn(0, exceptFor, 127);
}

void frmPalettes::labelWingFaderBank() {
    PaletteLiveControls* live = liveControls();
    if (!live) return;
    live->labelWingFaderBank(wingAttached() && marked == fadersTab ? (faderBank - 1) * 8 + 1 : 0);
}

QString frmPalettes::showActiveWheels(QString turnOn, bool positionTabMarked) {
    Shell& s = shell();
    ControlService& wing = s.control();
    for (int n : {90, 93, 96}) wing.sendWingNoteOff(1, n, 0);
    if (turnOn.isEmpty() && positionTabMarked && s.console().wingFadeTimeAdjust()) turnOn = QStringLiteral("joystick");
    for (int i = 0; i < 8; ++i) wing.sendWingNoteOff(1, 52 + 5 * i, 0);
    if (turnOn == QLatin1String("palettes")) {
        wing.sendWingNoteOn(1, 90, 127);
    } else if (turnOn == QLatin1String("joystick")) {
        for (int n : {93, 96}) wing.sendWingNoteOn(1, n, 127);
        for (int i = 0; i < 8; ++i) wing.sendWingNoteOn(1, 52 + 5 * i, 127);
    }
    return turnOn;
}

bool frmPalettes::recieveMidiNote(const QString& theChannel, const QString& thenote, const QString& velocityText) {
    const int channel = number(theChannel), note = number(thenote), velocity = number(velocityText);
    if (!wingAttached() || channel != 1) return false;
    MastersTopBar& masters = shell().mastersTopBar();
    if (!masters.programingMode() && note >= 16 && note <= 45 && note != 39 && note != 40)
        masters.cmdProgramingMode_Click();
    if (note == 47) wingShift = velocity > 0;
    const bool programming = masters.programingMode();
    PaletteLiveControls* live = liveControls();
    // The Position pad's keys, unless the main window's wheel mode has the
    // wing; only presses (velocity 1 is no press).
    if (programming && live && marked == joystickTab && !shell().console().wingFadeTimeAdjust() && velocity > 1) {
        using Key = PaletteLiveControls::JoystickKey;
        const Key k = live->wingJoystickKey(note);
        if (k != Key::notMine) return k == Key::handled;
    }
    // The encoder bank of the attribute pages: strip k's previous and next
    // keys turn encoder k - 1; the cursor keys turn pan and tilt unless the
    // main window's wheel mode has them.
    if (programming && live && palettePage::isAttributeTab(marked)) {
        if (note >= 50 && note <= 87 && velocity > 1) {
            if ((note - 51) % 5 == 0) {
                live->wingEncoderStep((note - 51) / 5, 1, wingShift);
                return true;
            }
            if ((note - 50) % 5 == 0) {
                live->wingEncoderStep((note - 50) / 5, -1, wingShift);
                return true;
            }
        }
        if (!shell().console().wingFadeTimeAdjust() && velocity > 0 && note >= 91 && note <= 95 && note != 93) {
            const int encoder = note == 91 || note == 92 ? 9 : 10;
            live->wingEncoderStep(encoder, note == 92 || note == 95 ? 1 : -1, wingShift);
            return true;
        }
    }
    // The Faders page: each strip's previous, next and pause keys lower,
    // raise and step the wheel of that strip within the chosen bank of eight.
    if (programming && live && marked == fadersTab && note >= 50 && note <= 87 && velocity > 0) {
        // Previous (50 + 5k) lowers, next (51 + 5k) raises, pause (52 + 5k) steps.
        constexpr int directions[3] = {-1, 1, 0};
        const int offset = (faderBank - 1) * 8;
        for (int key = 0; key < 3; ++key) {
            if ((note - 50 - key) % 5 != 0) continue;
            live->wingWheelKey((note - 50 - key) / 5 + 1 + offset, directions[key]);
            return true;
        }
    }
    // The wing's general keys, on any tab.
    if (note == 33) {
        // With shift the selected fixtures go back to their release values,
        // on the press and again on the release.
        if (wingShift) {
            release->click();
            if (velocity <= 0) return false;
            release->click();
            return true;
        }
        if (velocity > 0) Init->click();
        // The button looks pressed while the key is held.
        Init->setDown(velocity > 0);
        return true;
    }
    if (note >= 16 && note <= 31) {
        if (velocity != 0) return true;
        if (wingShift) imgProperty_MouseDown(0, Qt::LeftButton, Qt::NoModifier);
        else tabButtons[size_t(note - 16)]->click();
        return true;
    }
    if (note == 46) {
        if (!programming || velocity <= 0) return false;
        release->click();
        return true;
    }
    // The step, select and preset keys work every page of buttons; the
    // Faders, pad and Matrix pages have none.
    const bool presetPage = marked != fadersTab && marked != joystickTab && marked != matrixTab;
    if (note == 88 || note == 89) {
        if (!presetPage) return false;
        if (velocity != 0) return false;
        if (vsldrAdjust->isVisible()) {
            vsldrAdjust->setValue(vsldrAdjust->value() + (note == 88 ? -1 : 1));
            vsldrAdjust_Scroll();
        } else if (!shell().control().midiValueChanged(thenote)) {
            if (note == 88) movePreviousHighLight();
            else moveNextHighLight();
        }
        return true;
    }
    if (note == 113 || note == 90) {
        if (!presetPage) return false;
        if (note == 113 && wingShift) {
            if (velocity > 0) deleteHighlightedPreset();
            return false;
        }
        if (velocity > 0) pressHighlightedPreset();
        else refreshAfterPresetRelease();
        return true;
    }
    // The bank keys choose the Faders page's bank of eight wheels.
    if (note >= 114 && note <= 116) {
        if (marked != fadersTab || velocity != 0) return false;
        turnMidiDisplay(27);
        faderBank = note - 113;
        labelWingFaderBank();
        shell().control().sendWingNoteOn(1, note, 127);
        return true;
    }
    // Pad keys recall the shown presets in order (with shift, the next sixteen).
    if (note < 0 || note > 15 || !programming) return false;
    const int n = wingShift ? note + 16 : note;
    int count = 0;
    for (size_t i = 0; i < presetButtons.size(); ++i) {
        if (!presetShown(int(i) + 1)) continue;
        if (++count != n + 1) continue;
        if (velocity > 0) {
            // A shape's or chase's pad key presses its thumbnail.
            if (marked == 9 || marked == 10)
                Image1_MouseDown(int(i) + 1, Qt::LeftButton, Qt::NoModifier);
            else
                imgProperty_MouseDown(int(i) + 1, Qt::LeftButton, Qt::NoModifier);
        } else {
            imgProperty_MouseUp(int(i) + 1, Qt::LeftButton);
            refreshAfterPresetRelease();
        }
        return true;
    }
    return false;
}
