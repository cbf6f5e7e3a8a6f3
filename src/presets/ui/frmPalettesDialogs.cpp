// The palette window's commands that open the Add Preset dialog and the
// preset data window.

#include "presets/ui/frmAddPreset.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/frmShowPresetData.h"

#include "shell/services/presetsService.h"
#include "shell/libParsePath.h"
#include "shell/shell.h"
#include "shell/ui/windowRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

void frmPalettes::clkAddPreset_Click() {
    PresetsRecall& presets = shell().presetsRecall();
    unloadForm<frmAddPreset>();
    frmAddPreset& d = form<frmAddPreset>();
    // Each opening starts from the page it is opened on.
    if (marked == 12 || marked == 7) {
        presets.setFilenameToLoadPresets(QStringLiteral("Position"));
        d.panAndTiltMode = true;
        openTab(7);
    } else {
        static const std::pair<int, const char*> modes[] = {{0, "color"}, {1, "gobo"},     {3, "beam"},
                                                            {5, "rotation"}, {2, "shutter"}, {4, "function"}};
        for (const auto& [tab, mode] : modes)
            if (marked == tab) {
                d.otherMode = QLatin1String(mode);
                break;
            }
    }
    d.pagePresetCount = int(presetButtons.size()) + 1;
    const QString type = presets.currentTypeName();
    d.myPalleteToSave = type;
    openTab(11); // the Faders page, on which the operator sets the look
    presets.setFilenameToLoadPresets(type);
    d.loadBoxes();
    d.move(x(), frameGeometry().bottom() + 1);
    d.show();
    d.raise();
}

void frmPalettes::clkChangePresetrepresetation_Click() {
    frmAddPreset& d = form<frmAddPreset>();
    if (d.chkPreset.empty()) d.loadBoxes();
    QString title = libParsePath::ParsePath(lastPresetPath, 4);
    d.show();
    d.txtPresetName->setText(title);
    d.txtDisplayRepresentation->setText(title);
    shell().presetsRecall().executePreset(title, -1, false);
    d.cmdCreatePreset->setText(QStringLiteral("Save Changes"));
    const QString type = shell().presetsRecall().currentTypeName().trimmed().toLower();
    for (QCheckBox* b : d.chkPreset)
        if (b->text().trimmed().toLower() == type) b->setChecked(true);
}

void frmPalettes::clkPresetCurrentLook_Click() {
    frmAddPreset& d = form<frmAddPreset>();
    if (d.chkPreset.empty()) d.loadBoxes();
    QString title = libParsePath::ParsePath(lastPresetPath, 4);
    d.show();
    d.txtPresetName->setText(title);
    d.txtDisplayRepresentation->setText(title);
    d.cmdCreatePreset->setText(QStringLiteral("Save Changes"));
    for (const QString& channel : shell().presetsRecall().presetChannelTypes(title)) d.checkPresetChkIfFound(channel);
}

void frmPalettes::clkShowPresetDataList_Click() {
    frmShowPresetData& w = form<frmShowPresetData>();
    // Put away, not closed: what it shows stays, and nothing is asked.
    if (w.isVisible()) {
        w.hide();
        showPresetDataAction->setChecked(false);
        return;
    }
    showPresetDataAction->setChecked(true);
    w.show();
    // Opened from here, its events count as edited: closing it asks about
    // saving a sequence's events it holds.
    w.dataChanged = true;
    w.updateGridData(false);
}
