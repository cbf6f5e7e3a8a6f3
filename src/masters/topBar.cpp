/*
 * Switches the top bar between playback and programming mode and keeps the row of layer buttons in
 * step with the view names in the shared state. Programming mode places the windows first and then
 * rebuilds the layer buttons; playback mode hides them. Mouse, wing keys, stepping and the layer
 * menu meet in one selection method, which sets the shown view, the highlight and the wing's key
 * notes. The engine is told of changes so that its views can follow.
 */
#include "masters/topBar.h"

#include "masters/mastersEngine.h"
#include "platform/clock.h"
#include "platform/monitors.h"
#include "platform/prompts.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/controlService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"

#include <QLocale>
#include <algorithm>

TopBar::TopBar(MastersEngine& m) : masters(m) {
    layers[0].caption = QStringLiteral("View 1");
    layers[0].left = 7748;
}

// ---- Modes ------------------------------------------------------------------------------

bool TopBar::getDualMode() {
    Monitors* mons = shell().monitors();
    // Without a monitor service the list is empty, and dualView::inForce decides on that.
    const std::vector<QRect> list = mons ? mons->list() : std::vector<QRect>{};
    return dualView::inForce(list, miscGlobalFunctions::readIniValue(shell().iniFile(), QStringLiteral("DualView"),
                                                                     QStringLiteral("Enabled"), QStringLiteral("False")));
}

void TopBar::cmdPlaybackMode_Click() {
    const bool dual = getDualMode();
    if (!dual) shell().shortcutsPages().showShortcutPages();
    for (LayerButton& b : layers) b.visible = false;
    pageButtonsVisible = true;
    // lastPlacement dates from the last switch to programming mode, so the dual arrangement needs
    // both the present setting and windows that were really placed that way.
    pageButtonsDual = dual && lastPlacement.dual;
    shell().shortcutsPages().refreshPageOnly();
    shell().presetsPaletteWindow().showPaletteWindow(false);
    shell().patchLayout().hideLayoutWindow();
    programingModeColour = grey;
    playbackModeColour = blue;
    // In dual view programming stays active beside playback. This has to be set before showTime,
    // which hides the clock while programingMode is true.
    programingMode = dual;
    showTime();
    masters.changed();
}

void TopBar::placeWindowsForDualView() {
    dualView::Inputs in;
    if (Monitors* mons = shell().monitors()) in.monitors = mons->list();
    in.enabled = getDualMode();
    in.topBarHeight = height;
    lastPlacement = dualView::place(in);
    // The placement may leave this open; the button then keeps its present state.
    if (lastPlacement.playbackModeEnabled) playbackModeEnabled = *lastPlacement.playbackModeEnabled;
    if (lastPlacement.reloadPage) shell().shortcutsPages().refreshCurrentPage();
    if (!lastPlacement.dual) shell().shortcutsPages().showShortcutPages();
    shell().presetsPaletteWindow().changeTODualView(lastPlacement.paletteHeight);
}

void TopBar::cmdProgramingMode_Click() {
    // Has to come first, because it renews the lastPlacement read on the next line.
    placeWindowsForDualView();
    const bool dual = lastPlacement.dual;
    // In single view the placement has just shown the shortcut pages, so they are hidden here
    // afterwards.
    if (!dual) shell().shortcutsPages().hideShortcutPages();
    shell().presetsPaletteWindow().showPaletteWindow(true);
    shell().patchLayout().showLayoutWindow();
    programingModeColour = blue;
    playbackModeColour = grey;
    const int32_t current = shell().state.currentPlayback;
    if (current > 0) shell().mainWindowDisplays().mainDimmerSlider(shell().playbackQueries().getDimmerValue(current));
    rebuildLayers();
    shell().mainWindowFrame().returnSequenceNameForCurrentChaser();
    if (!dual) pageButtonsVisible = false;
    pageButtonsDual = dual;
    // rebuildLayers starts at button 1, so the first button, hidden by playback mode, has to be
    // shown here.
    layers[0].visible = true;
    shell().patchLayout().hideFixtureList();
    programingMode = true;
    showTime();
    masters.changed();
}

void TopBar::showTime() {
    if (programingMode) {
        clockVisible = false;
        return;
    }
    clockVisible = true;
    const QString now = QLocale::c().toString(shell().clock().now().time(), QStringLiteral("hh:mm AP"));
    // Views are told only when the displayed minute changes, so this can be called often. Nine in
    // the evening reads "09:00 PM".
    if (now != clock) {
        clock = now;
        masters.changed();
    }
}

void TopBar::cmdBlackOut_Click() {
    // The face colour doubles as the toggle's state: white is the resting face, 0 the one with the
    // caption. Both branches make the same engine call, and the submasters' face is set along with
    // this one so the two agree.
    if (blackoutFace == 0xFFFFFF) {
        masters.lblBlackout_Click();
        blackoutFace = 0;
        blackoutCaption = QStringLiteral("BLACKOUT");
        masters.submastersBlackoutFace = 0;
    } else {
        masters.lblBlackout_Click();
        blackoutFace = 0xFFFFFF;
        blackoutCaption.clear();
        masters.submastersBlackoutFace = 0xFFFFFF;
    }
    masters.submastersBlackoutCaption = blackoutCaption;
    masters.changed();
}

// ---- Layers -----------------------------------------------------------------------------

void TopBar::changeButtonColors(const QString& setToLayer) {
    for (LayerButton& b : layers) b.colour = lightGrey;
    // An empty name just clears the highlight.
    if (setToLayer.isEmpty()) return;
    for (int i = 1; i < layerButtons; ++i) {
        if (layers[size_t(i)].caption == setToLayer) {
            layers[size_t(i)].colour = blue;
            break;
        }
    }
}

// Tests the view in shownLayer, so cmdLayers_MouseUp has to set that before asking. Fixtures count
// from 1, and the list's size is checked as well because it may be shorter than the fixture count.
bool TopBar::isMatrixLayer() const {
    const ChannelModel& m = shell().state;
    for (int32_t f = 1; f <= m.fixtureCount && f < m.fixtureMatrixName.size(); ++f)
        if (m.fixtureMatrixName[f] == shownLayer) return true;
    return false;
}

void TopBar::showLayerOnWing(int note) {
    ControlService& wing = shell().control();
    for (int n = 106; n <= 111; ++n)
        if (n != note) wing.sendWingNoteOff(0, n, 0);
    wing.sendWingNoteOn(0, note, 127);
}

// Selects a layer. Button 2 also opens the layer menu; the menu's actions call back in with button
// 0, which selects without opening it again. An index without a button is ignored, so callers may
// pass an unchecked one.
void TopBar::cmdLayers_MouseUp(int index, int button) {
    if (index < 0 || index >= layerButtons) return;
    changeButtonColors(QString());
    shownLayer = layers[size_t(index)].caption;
    shell().patchLayout().changeFixtureLayer(shownLayer);
    changeButtonColors(QString());
    layers[size_t(index)].colour = blue;
    if (button == 2) {
        // Rename and delete act on this index, so it has to be set before the menu runs.
        menuLayer = index;
        if (isMatrixLayer()) {
            shell().prompts().messageBox(QStringLiteral("Cannot Delete or Edit Matrix Layers"));
        } else if (MastersView* v = masters.firstView()) {
            switch (v->chooseLayerMenuItem()) {
            case 1: clkAddLayer_Click(); break;
            case 2: clkRenameLayer_Click(); break;
            case 3: clkDeleterLayer_Click(); break;
            default: break;
            }
        }
    }
    currentLayer = index;
    showLayerOnWing(106 + index);
    masters.changed();
}

void TopBar::refreshCurrentLayer() {
    for (int i = 0; i < layerButtons; ++i) {
        if (layers[size_t(i)].colour != lightGrey) {
            // Selecting the highlighted button again reapplies its view. Returning at once
            // matters, as the call recolours the buttons being searched.
            cmdLayers_MouseUp(i, 1);
            return;
        }
    }
}

bool TopBar::switchLayers(int note) {
    // Note 106 is layer 0 and note 111 layer 5.
    cmdLayers_MouseUp(note - 106, 1);
    return false;
}

void TopBar::stepLayer(bool forward) {
    // Counts the visible buttons up to the first hidden one; stepping wraps within these. With
    // three visible, forward from 2 goes to 0 and back from 0 goes to 2.
    int visible = layerButtons;
    for (int i = 0; i < layerButtons; ++i) {
        if (!layers[size_t(i)].visible) {
            visible = i;
            break;
        }
    }
    if (forward) cmdLayers_MouseUp(currentLayer + 1 >= visible ? 0 : currentLayer + 1, 1);
    else cmdLayers_MouseUp(currentLayer - 1 < 0 ? std::max(visible - 1, 0) : currentLayer - 1, 1);
}

void TopBar::rebuildLayers() {
    for (int i = 1; i < layerButtons; ++i) layers[size_t(i)].visible = false;
    const QStringList& names = shell().state.viewNames;
    for (int i = 1; i <= 10; ++i) {
        if (i >= names.size() || names[i].trimmed().isEmpty()) continue;
        LayerButton& b = layers[size_t(i)];
        b.top = layers[0].top;
        b.height = layers[0].height;
        // Each button starts where the one before it ends, as the widths are equal: from 7748 with
        // width 1000 the next stands at 8748.
        b.left = layers[size_t(i - 1)].left + b.width;
        b.caption = names[i];
        b.visible = true;
    }
    if (currentLayer >= 0 && currentLayer < layerButtons) cmdLayers_MouseUp(currentLayer, 1);
}

void TopBar::clkAddLayer_Click() {
    QStringList& names = shell().state.viewNames;
    int slot = 0;
    for (int i = 1; i < layerButtons && i < names.size(); ++i) {
        if (names[i].trimmed().isEmpty()) {
            slot = i;
            break;
        }
    }
    // Only slots 1..20 have a layer button.
    if (slot == 0) {
        shell().prompts().messageBox(QStringLiteral("All 21 views are in use. Delete a view before adding another."));
        return;
    }
    LayerButton& b = layers[size_t(slot)];
    b.top = layers[0].top;
    b.left = layers[size_t(slot - 1)].left + b.width;
    // Button 0 is "View 1", so slot 3 becomes "View 4".
    b.caption = QStringLiteral("View ") + QString::number(slot + 1);
    b.visible = true;
    names[slot] = b.caption;
    cmdLayers_MouseUp(slot, 0);
}

void TopBar::clkRenameLayer_Click() {
    if (menuLayer == 0) {
        shell().prompts().messageBox(QStringLiteral("Cannot Rename View 1"));
        return;
    }
    QStringList& names = shell().state.viewNames;
    const QString old = layers[size_t(menuLayer)].caption;
    const QString answer =
        shell().prompts().inputBox(QStringLiteral("Please Enter New Name"), QStringLiteral("Rename View"), old);
    if (!answer.isEmpty() && answer != old && menuLayer < names.size()) {
        names[menuLayer] = answer;
        layers[size_t(menuLayer)].caption = answer;
        // Fixtures refer to their view by name, so the new name has to be carried over to them or
        // they would belong to a view without a button.
        QStringList& views = shell().state.fixtureView;
        for (QString& v : views)
            if (v == old) v = answer;
    }
    cmdLayers_MouseUp(menuLayer, 0);
}

void TopBar::clkDeleterLayer_Click() {
    if (menuLayer > 0) {
        QStringList& names = shell().state.viewNames;
        if (menuLayer < names.size()) {
            // A copy, since the entry is cleared below while fixtures still have to be matched
            // against the old name. They move to "View 1", which cannot be deleted.
            const QString old = names[menuLayer];
            for (QString& v : shell().state.fixtureView)
                if (v == old) v = QStringLiteral("View 1");
            names[menuLayer].clear();
            // Closes the gap, since stepLayer stops counting at the first hidden button. Deleting
            // slot 2 moves the name in slot 3 down to 2.
            for (int j = menuLayer; j <= layerButtons - 1 && j + 1 < names.size(); ++j) names[j] = names[j + 1];
        }
        // The full mode switch rebuilds the buttons from the shifted names.
        masters.cmdProgramingMode_Click();
    }
    cmdLayers_MouseUp(0, 0);
}

bool TopBar::recieveMidiNote(int channel, int note, int velocity) {
    if (!shell().control().controlWingAttached() || channel != 1) return false;
    if (note < 105 || note > 112) return false;
    if (!programingMode) masters.cmdProgramingMode_Click();
    // A press only makes sure programming mode is on; the layer changes on release, when velocity
    // is 0. Only the two stepping keys, 105 and 112, report the note as handled.
    if (velocity != 0) return false;
    if (note == 105) {
        stepLayer(false);
        return true;
    }
    if (note == 112) {
        stepLayer(true);
        return true;
    }
    switchLayers(note);
    return false;
}
