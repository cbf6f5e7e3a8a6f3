// The palette window's pages of fixture groups, stored movement shapes,
// stored RGB colour chases and live playbacks: building them, a press on
// their buttons and their popup menus.

#include "presets/ui/frmPalettes.h"

#include "platform/prompts.h"
#include "platform/safeFile.h"
#include "shell/services/presetsService.h"
#include "presets/specialPages.h"
#include "presets/ui/paletteLiveControls.h"
#include "shell/libParsePath.h"
#include "shell/services/consoleService.h"
#include "shell/services/effectsService.h"
#include "shell/services/matrixService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"
#include "shell/ui/twips.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <algorithm>
#include <stdexcept>

namespace {

constexpr int32_t orange = 0x80FF, white = 0xFFFFFF, yellow = 0xFFFF;

QString what(const std::exception& e) { return QString::fromStdString(e.what()); }

} // namespace

void frmPalettes::makePageMenus() {
    clkGroups = new QMenu(QStringLiteral("Groups Menu"), this);
    deleteGroup = clkGroups->addAction(QStringLiteral("Delete Group"));
    connect(deleteGroup, &QAction::triggered, this, [this] { clkDeleteGroup_Click(); });
    connect(clkGroups->addAction(QStringLiteral("Rename Group")), &QAction::triggered, this,
            [this] { clkRenameGroup_Click(); });
    connect(clkGroups->addAction(QStringLiteral("Create Group From Selected Fixtures")), &QAction::triggered, this,
            [this] { clkCreateGroupFromSelectedFixtures_Click(); });
    clkShapes = new QMenu(QStringLiteral("Shapes Menu"), this);
    connect(clkShapes->addAction(QStringLiteral("Delete Shape Shortcut")), &QAction::triggered, this,
            [this] { clkDeleteShapeShortcut_Click(); });
    clkRGBMenu = new QMenu(QStringLiteral("RGB Menu"), this);
    connect(clkRGBMenu->addAction(QStringLiteral("Delete RGB Profile")), &QAction::triggered, this,
            [this] { clkDeleteRGBProfile_Click(); });
    connect(clkRGBMenu->addAction(QStringLiteral("Edit RGB Profile")), &QAction::triggered, this,
            [this] { clkEditRGBProfile_Click(); });
    connect(clkRGBMenu->addAction(QStringLiteral("Brumal Matrix")), &QAction::triggered, this,
            [] { shell().matrix().showBrumalMatrix(false); });
    connect(clkRGBMenu->addAction(QStringLiteral("View RGD Editor")), &QAction::triggered, this,
            [] { shell().effectsRgbChases().showRgbEditor(); });
}

// ---- Opening and building ---------------------------------------------------------------------------

void frmPalettes::openSpecialPage(int index) {
    PresetsRecall& e = shell().presetsRecall();
    switch (index) {
    case 8:
        e.setFilenameToLoadPresets(QStringLiteral("Groups"));
        buildGroupPage();
        break;
    case 9:
        setEnabled(false);
        e.setFilenameToLoadPresets(QStringLiteral("ShapeShortCuts"));
        buildShapePage();
        setEnabled(true);
        break;
    case 10:
        setEnabled(false);
        e.setFilenameToLoadPresets(QStringLiteral("RGBProfiles"));
        buildRgbEffectPage();
        setEnabled(true);
        break;
    case 15:
        e.setFilenameToLoadPresets(QStringLiteral("Live"));
        buildLivePage();
        break;
    default: break; // the Faders and Joystick pages are the attribute controls'
    }
    // The wing's pad keys recall the buttons of these pages as they do presets.
    if (index == 8 || index == 9 || index == 10) {
        paintPresetLabels();
        showActiveWheels(QStringLiteral("palettes"), false);
    }
}

void frmPalettes::showPageButtons(std::vector<palettePage::PageButton> buttons, bool pictures,
                                  const QString& createNewTip) {
    clearPalettePage();
    pageButtons = std::move(buttons);
    QRect extent = createNew->geometry();
    for (size_t i = 0; i < pageButtons.size(); ++i) {
        const palettePage::PageButton& m = pageButtons[i];
        auto* b = new PaletteButton(int(i) + 1, page);
        presetButtons.push_back(b);
        connect(b, &PaletteButton::pressed, this, &frmPalettes::facePressed);
        connect(b, &PaletteButton::released, this, &frmPalettes::imgProperty_MouseUp);
        b->placeAt(m.left, m.top);
        b->setBorder(orange, 3);
        b->setToolTip(m.toolTip);
        QPixmap thumbnail;
        if (pictures && thumbnail.load(shell().programPath(QStringLiteral("images") + m.caption))) {
            b->face->setPixmap(thumbnail.scaled(b->face->size(), Qt::KeepAspectRatio));
        } else {
            b->showCaption(pictures ? m.tag : m.caption);
            b->face->setStyleSheet(
                QStringLiteral("QLabel#%1 { color: white; background: black; }").arg(b->face->objectName()));
        }
        b->show();
        extent = extent.united(b->geometry());
    }
    page->resize(std::max(extent.right() + 20, scroll->viewport()->width()),
                 std::max(extent.bottom() + 60, scroll->viewport()->height()));
    createNew->face->setPixmap(QPixmap());
    createNew->showCaption(createNewTip);
    createNew->setToolTip(createNewTip);
    createNew->setBorder(orange, 3);
    createNew->show();
    // A page built anew is shown from its first row.
    scroll->verticalScrollBar()->setValue(0);
}

void frmPalettes::buildGroupPage() {
    try {
        // A group that cannot be shown is skipped; its name and members stay in the show.
        showPageButtons(palettePage::groupButtons(shell().state.tables.groupNames, pageWidthTwips()), false,
                        QStringLiteral("Create New  Fixture Group"));
        highlightSelectedGroups(false);
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral("Read In Groups:") + what(e));
    }
}

void frmPalettes::highlightSelectedGroups(bool shiftHeld) {
    if (marked != 8) return;
    const int32_t ticked = shell().patchGroups().tickedGroup();
    for (size_t i = 0; i < pageButtons.size() && i < presetButtons.size(); ++i) {
        PaletteButton* b = presetButtons[i];
        b->setBorder(palettePage::groupFrameColour(pageButtons[i].number, ticked, shiftHeld, b->borderColour()), 3);
    }
}

void frmPalettes::buildShapePage() {
    try {
        showPageButtons(palettePage::fileButtons(shell().programPath(QStringLiteral("Shapes")), QStringLiteral("YSH"),
                                                 QStringLiteral("\\Shapes\\"), pageWidthTwips()),
                        true, QStringLiteral("Create New Shape in current catagory"));
    } catch (const std::exception& e) {
        // Nothing is deleted: the listing reads no shape, so no file is suspect.
        shell().prompts().messageBox(QStringLiteral("Error Reading In Movement FX: ") + what(e));
    }
}

void frmPalettes::buildRgbEffectPage() {
    try {
        showPageButtons(palettePage::fileButtons(shell().programPath(QStringLiteral("RGB")), QStringLiteral("YCP"),
                                                 QStringLiteral("\\RGB\\"), pageWidthTwips()),
                        true, QStringLiteral("Create NEW RGB-EFX"));
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral(" Error showing RGB FX: ") + what(e));
    }
}

void frmPalettes::buildLivePage() {
    showPageButtons(palettePage::liveButtons(shell().playbackQueries().returnLivePlaybacks(), pageWidthTwips()), false,
                    QString());
    setLiveMode(liveMode);
}

void frmPalettes::setLiveMode(bool on) {
    liveMode = on;
    if (marked != 15) return;
    // The switch is a sign: green with LIVE ON, red with LIVE OFF.
    createNew->showCaption(on ? QStringLiteral("LIVE ON") : QStringLiteral("LIVE OFF"));
    createNew->face->setStyleSheet(QStringLiteral("QLabel#%1 { color: white; background: %2; font-weight: bold; }")
                                       .arg(createNew->face->objectName(),
                                            on ? QStringLiteral("#00a000") : QStringLiteral("#d00000")));
    createNew->setToolTip(
        QStringLiteral("Turns on live mode to keep track of live changes, and allows to go back to original look"));
    createNew->show();
}

void frmPalettes::loadShape(int index) {
    if (index < 1 || size_t(index) > pageButtons.size()) return;
    try {
        delete txtOffsetValue;
        txtOffsetValue = new QSpinBox(page);
        txtOffsetValue->setObjectName(QStringLiteral("txtOffsetValue"));
        txtOffsetValue->setRange(0, 255);
        txtOffsetValue->setValue(1);
        txtOffsetValue->setProperty("buttonIndex", index);
        const PaletteButton* b = presetButtons[size_t(index) - 1];
        txtOffsetValue->move(b->x() + 50 / twips::perPixel, b->y() + 650 / twips::perPixel);
        const QString path = shell().programPath(QStringLiteral("Shapes\\") + pageButtons[size_t(index) - 1].tag +
                                                 QStringLiteral(".YSH"));
        if (QFileInfo(path).isFile()) {
            QString error;
            const std::optional<int32_t> shift = palettePage::shapeStepShift(path, &error);
            if (!shift) throw std::runtime_error(error.toStdString());
            txtOffsetValue->setValue(*shift);
        }
        // Typed digits count once the box is left, the arrows at once.
        txtOffsetValue->setKeyboardTracking(false);
        // Queued: the click restarts the shape and may move the wizard on, which can
        // rebuild this page and its box while the box is still sending.
        connect(txtOffsetValue, &QSpinBox::valueChanged, this, &frmPalettes::udOffset_Click, Qt::QueuedConnection);
        txtOffsetValue->show();
        txtOffsetValue->raise();
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral("Error in LoadShape: ") + what(e));
    }
}

void frmPalettes::udOffset_Click() {
    if (!txtOffsetValue) return;
    Shell& s = shell();
    const int index = txtOffsetValue->property("buttonIndex").toInt();
    if (index < 1 || size_t(index) > pageButtons.size()) return;
    const palettePage::PageButton& m = pageButtons[size_t(index) - 1];
    const QString path = s.programPath(QStringLiteral("Shapes\\") + m.tag + QStringLiteral(".YSH"));
    QString error;
    if (!palettePage::setShapeStepShift(path, uint8_t(txtOffsetValue->value()), int16_t(s.console().dmxPilotGroupSize()),
                                        &error)) {
        s.prompts().messageBox(QStringLiteral("Error in LoadShape: ") + error);
        return;
    }
    // Named after the shape's picture, as the thumbnail's press names it.
    QString alias = m.caption;
    s.playbackRecording().setPlaybackAlias(alias, s.state.currentPlayback, QStringLiteral("shape"));
    activateShape(index, false);
    // A running sequence wizard moves on to its preview; a closed one is left closed.
    s.shortcutsWizards().sequenceWizardStateChange(8);
}

// ---- Presses ----------------------------------------------------------------------------------------

bool frmPalettes::pagePress(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool picture) {
    if (marked != 8 && marked != 9 && marked != 10 && marked != 15) return false;
    Shell& s = shell();
    const bool held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    lastPresetIndex = index;
    if (!picture) movingPresetIndex = 0; // a picture leaves a move going
    PaletteButton* b = buttonAt(index);
    const palettePage::PageButton* m =
        index >= 1 && size_t(index) <= pageButtons.size() ? &pageButtons[size_t(index) - 1] : nullptr;
    if (index == 0) {
        switch (marked) {
        case 8: clkCreateGroupFromSelectedFixtures_Click(); break;
        case 9: s.effectsFxTool().showShapeGenerator(); break;
        case 10: clkEditRGBProfile_Click(); break;
        default:
            if (!liveMode) {
                setLiveMode(true);
            } else {
                setLiveMode(false);
                clearLivePresets(0, true);
            }
        }
        return true;
    }
    if (!b || !m) return true;
    lastPresetPath = marked == 9 ? s.programPath(QStringLiteral("Shapes\\") + m->tag + QStringLiteral(".YSH"))
                     : marked == 10 ? s.programPath(QStringLiteral("RGB\\") + m->tag + QStringLiteral(".YCP"))
                                    : QString();
    if (marked == 15) {
        clearLivePresets(index, false);
        return true;
    }
    if (button != Qt::LeftButton) {
        // A label offers its page's menu for any other button; a shape's or
        // chase's thumbnail for the right one alone.
        if (!picture || button == Qt::RightButton) (marked == 8 ? clkGroups : marked == 9 ? clkShapes : clkRGBMenu)->popup(QCursor::pos());
        return true;
    }
    b->setBorder(white, b->borderWidth());
    // A shape or colour chase is what the sequence wizard's movement step
    // waits for: an open wizard moves on to its preview, a closed one is left
    // closed. The preview records the live look when the playback holds no
    // steps. A colour chase goes in after that: the playback is not running
    // yet, so the chase keeps its own steps and writes its colours over the
    // recorded one. A shape goes in first: a shape appended (a modifier held)
    // after a recorded look would leave that look behind as a still step.
    if (marked == 10) s.shortcutsWizards().sequenceWizardStateChange(8);
    int32_t current = s.state.currentPlayback;
    // The thumbnail names what it starts after its picture; the label (the
    // wing's keys) after the page.
    QString alias = picture ? m->caption : marked == 9 ? QStringLiteral("Shapes") : QStringLiteral("RGB");
    if (marked == 8) {
        s.patchGroups().selectGroup(m->number, held);
        b->setBorder(yellow, b->borderWidth());
    } else if (marked == 9) {
        loadShape(index);
        s.playbackRecording().setPlaybackAlias(alias, current, QStringLiteral("shape"));
        activateShape(index, held);
        s.shortcutsWizards().sequenceWizardStateChange(8);
    } else {
        s.playbackRecording().setPlaybackAlias(alias, current, QStringLiteral("rgb-fx"));
        activateRgbEffect(index);
    }
    return true;
}

void frmPalettes::clearLivePresets(int index, bool all) {
    Shell& s = shell();
    try {
        const size_t from = all ? 1 : size_t(index), to = all ? pageButtons.size() : size_t(index);
        for (size_t i = from; i >= 1 && i <= to && i <= pageButtons.size(); ++i) {
            const palettePage::PageButton& m = pageButtons[i - 1];
            if (s.playbackTransport().refreshAlteredPlayback(m.caption)) continue;
            // One holding steps nobody saved stays in view, stopped dark.
            if (s.playbackTransport().letGoOfPlaybacks(m.number, UnsavedSteps::keep)) s.playbackViews().hidePlayback(m.number);
        }
        s.playbackTransport().refreshVisiblePlaybacks();
        s.state.currentPlayback = 1;
        s.playbackViews().UpdateMainDisplay(1);
        cmdMisc4_Click();
    } catch (const std::exception& e) {
        s.prompts().messageBox(QStringLiteral("Error Clearing Live Presets:") + what(e));
    }
}

void frmPalettes::activateShape(int index, bool append) {
    if (index < 1 || size_t(index) > pageButtons.size()) return;
    Shell& s = shell();
    try {
        const QString name = pageButtons[size_t(index) - 1].tag;
        if (PaletteLiveControls* live = liveControls()) live->shapeStarting(s.console().dmxPilotShiftSteps());
        // The shape's points become the current playback's steps for the
        // selected heads, around where each head points now; with a modifier
        // held they follow the playback's last step instead.
        if (!s.console().ShapeGenerator(append, s.programPath(QStringLiteral("Shapes\\") + name + QStringLiteral(".YSH")),
                                        0, 0, 0, 0))
            return; // the console has said why
        const int32_t current = s.state.currentPlayback;
        s.playbackTransport().fadeFromCurrent(current, 1);
        clsEvent event;
        for (int32_t f = 1; f <= s.state.fixtureCount; ++f)
            if (s.patchSelection().isSelected(f)) event.eventFixtureNumbers += QString::number(f) + QLatin1Char(',');
        event.eventName = QLatin1Char('@') + name;
        event.eventStepNumber = 1;
        event.eventType = QStringLiteral("m-fx");
        s.presetsEvents().sendEventToPlayback(current, event);
        if (PaletteLiveControls* live = liveControls()) live->shapeStarted(event.eventName);
        // The steps are shifted from fixture to fixture by the shape's step
        // shift, over the whole playback.
        s.effectsFxTool().activateShapeTool();
        s.effectsFxTool().setStepShiftText(QString::number(s.console().dmxPilotShiftSteps()));
        s.effectsFxTool().shiftMovement();
        s.console().play(current, true);
    } catch (const std::exception& e) {
        s.prompts().messageBox(QStringLiteral("Error in Activate Shape: ") + what(e));
    }
}

void frmPalettes::activateRgbEffect(int index) {
    if (index < 1 || size_t(index) > pageButtons.size()) return;
    try {
        shell().effectsRgbChases().executeRGBProfile(
            shell().programPath(QStringLiteral("RGB\\") + pageButtons[size_t(index) - 1].tag + QStringLiteral(".YCP")));
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral("Error in Activate RGB:") + what(e));
    }
}

// ---- Menu commands ----------------------------------------------------------------------------------

void frmPalettes::clkDeleteGroup_Click() {
    if (lastPresetIndex < 1 || size_t(lastPresetIndex) > pageButtons.size()) return;
    shell().patchGroups().deleteAGroup(pageButtons[size_t(lastPresetIndex) - 1].number);
    buildGroupPage();
}

void frmPalettes::clkRenameGroup_Click() {
    if (lastPresetIndex < 1 || size_t(lastPresetIndex) > pageButtons.size()) return;
    shell().patchGroups().renameGroup(pageButtons[size_t(lastPresetIndex) - 1].number);
    buildGroupPage();
}

void frmPalettes::clkCreateGroupFromSelectedFixtures_Click() {
    shell().patchGroups().createGroup();
    cmdGroups_Click();
}

void frmPalettes::clkDeleteShapeShortcut_Click() {
    if (lastPresetIndex >= 1 && !lastPresetPath.isEmpty()) safeFile::moveToTrash(lastPresetPath);
    cmdMovements_Click();
}

void frmPalettes::clkDeleteRGBProfile_Click() {
    if (lastPresetIndex >= 1 && size_t(lastPresetIndex) <= pageButtons.size())
        safeFile::moveToTrash(shell().programPath(QStringLiteral("RGB\\") + pageButtons[size_t(lastPresetIndex) - 1].tag +
                                               QStringLiteral(".YCP")));
    cmdRGB_Click();
}

void frmPalettes::clkEditRGBProfile_Click() {
    QString path;
    if (lastPresetIndex >= 1 && size_t(lastPresetIndex) <= pageButtons.size())
        path = shell().programPath(QStringLiteral("RGB\\") + pageButtons[size_t(lastPresetIndex) - 1].tag +
                                   QStringLiteral(".YCP"));
    shell().effectsRgbChases().editRGBProfile(path);
}
