// The profile editor's channel work: the grid and its type picker, the
// fixture type and angle fields, the range editor of the selected channel
// (beside the grid), and the profile test output.
#include "profiles/ui/Light_Editor.h"

#include "profiles/ClsFixture.h"
#include "profiles/channelRanges.h"
#include "profiles/channelTypes.h"
#include "profiles/profileEditorSession.h"
#include "profiles/ui/lightEditorParts.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/numberText.h"
#include "shell/shell.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>
#include <cmath>

using namespace lightEditorParts;
using miscGlobalFunctions::FileExists;
using numberText::trimBlanks;

// ---------------------------------------------------------------------------
// Grid, picker and fields.

void Light_Editor::labelRows(int count, bool accepted) {
    // The loop ends at count or at the last grid row, whichever comes first, so a count above the
    // row count creates no cells outside the grid.
    for (int r = 0; r < count && r < LoadLightGrid->rowCount(); ++r) {
        auto* item = LoadLightGrid->item(r, 0);
        if (!item) {
            item = new QTableWidgetItem;
            // Enabled without the selectable or editable flag, so the label column can be neither
            // picked nor typed into.
            item->setFlags(Qt::ItemIsEnabled);
            LoadLightGrid->setItem(r, 0, item);
        }
        item->setText(accepted ? QStringLiteral("Channel %1:").arg(r + 1) : QStringLiteral("Channel: %1:").arg(r + 1));
    }
}

// Reacts to the channel count in field 0 and not to the name field. Nothing happens until
// editingActive is set, so texts written before that leave the grid alone. Text that is no number,
// or a number outside the open range 0 to 33, keeps the present rows.
void Light_Editor::txtFields_Change(int index) {
    if (index != 0 || !editingActive) return;
    const auto v = strictNumber(txtFields[0]->text());
    if (!v || !(*v > 0 && *v < 33)) return;
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 rows and 3.5 gives
    // 4.
    const int rows = int(std::nearbyint(*v));
    // Shrinking the grid discards the cells of the removed rows, including the channel types
    // entered there.
    LoadLightGrid->setRowCount(rows);
    labelRows(rows, true);
}

void Light_Editor::txtFields_GotFocus(int) { hidePickerAndRanges(); }

void Light_Editor::LoadLightGrid_Scroll() { hidePickerAndRanges(); }

void Light_Editor::hidePickerAndRanges() {
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, from, too, values, List1, Prevprop, Nextprop,
                                                      Propindextext, delButton, insertButton, Image2, Shape2})
        w->hide();
    // The two labels are found by object name, tolabel0 and tolabel1, so renaming them would leave
    // them on screen.
    for (auto* l : findChildren<QLabel*>(QRegularExpression(QStringLiteral("^tolabel[01]$")))) l->hide();
}

// Writes into column 1 of the current grid row and creates the cell if the row has none yet. With
// no current row the text is dropped. The profile object is not touched here; Save_Fixture_Click
// reads the type names back from the grid.
void Light_Editor::setSelectedType(const QString& text) {
    const int row = LoadLightGrid->currentRow();
    if (row < 0) return;
    auto* item = LoadLightGrid->item(row, 1);
    if (!item) LoadLightGrid->setItem(row, 1, item = new QTableWidgetItem);
    item->setText(text);
}

void Light_Editor::LoadLightGrid_Click(int row) {
    if (row < 0 || row >= LoadLightGrid->rowCount()) return;
    // setSelectedType works on the grid's current row, so that row has to match the clicked one
    // before a type is picked.
    if (LoadLightGrid->currentRow() != row) LoadLightGrid->setCurrentCell(row, 1);
    // The range editor sits beside the grid, so it never covers a row.
    const auto tolabels = findChildren<QLabel*>(QRegularExpression(QStringLiteral("^tolabel[01]$")));
    const auto* typeItem = LoadLightGrid->item(row, 1);
    Combo1->setText(typeItem ? typeItem->text() : QString());
    for (QWidget* w : std::initializer_list<QWidget*>{from, too, values, List1, Combo1, Prevprop, Nextprop,
                                                      Propindextext, delButton, insertButton})
        w->show();
    for (QLabel* l : tolabels) l->show();
    txtEnterDmxValue->setVisible(testOutput.testOutputOn);
    Image2->hide();
    Shape2->hide();

    // Range and slot are set before the boxes are filled, because from_Change, too_Change and
    // values_Change store into whatever range these two name. With the old values still in place,
    // the new channel's numbers would land in the previous channel.
    currentRangeIndex = 1;
    // Row 0 is channel 1 and its ranges sit in slot 2, so the slot is row + 2. Save_Fixture_Click
    // uses the same layout when it reads slot n + 1 for channel n.
    shell().state.selectedChannelSlot = row + 2;
    if (channelSelected()) {
        const ClsFixture& p = profile();
        const int s = shell().state.selectedChannelSlot;
        from->setText(numberText::signed_(p.from(1, s)));
        too->setText(numberText::signed_(p.too(1, s)));
        values->setText(p.properties(1, s));
        setTextColours(values, 0, 16777215);
    }
    Propindextext->setText(QStringLiteral("1"));
    // Stepping forward and back again ends on range 1 while running the preview and test capture
    // of both steps. If range 1 has a negative bound, neither call moves.
    Nextprop_Click();
    Prevprop_Click();
}

void Light_Editor::Combo1_ItemClick(const QString& entry) {
    // The first picker entry stands for a custom name: it swaps the picker for the text box and
    // leaves the row's type as it was.
    if (entry == channelTypes::pickerEntries().constFirst()) {
        Combo1->hide();
        txtChannelProperty->show();
        return;
    }
    Combo1->setText(entry);
    setSelectedType(Combo1->text());
    Combo1->hide();
}

void Light_Editor::txtChannelProperty_Click() {
    // Clears the box only while it holds the exact prompt text, so a click into a half-typed name
    // does not lose it.
    if (txtChannelProperty->text() == QLatin1String("Enter Custom Channel Name")) txtChannelProperty->clear();
}

// Each key release copies the text to the selected row, so the grid follows the typing. Enter, key
// code 13, also puts the prompt text back for txtChannelProperty_Click to recognise and closes the
// box.
void Light_Editor::txtChannelProperty_KeyUp(int keyCode) {
    setSelectedType(txtChannelProperty->text());
    if (keyCode == 13) {
        setSelectedType(txtChannelProperty->text());
        txtChannelProperty->setText(QStringLiteral("Enter Custom Channel Name"));
        txtChannelProperty->hide();
    }
}

void Light_Editor::comboFixtureType_ItemClick(const QString& caption) {
    comboFixtureType->setText(caption);
    const QString icon = shell().programFolder() + QStringLiteral("\\images\\Fixture Icons\\") + caption +
                         QStringLiteral(".BMP");
    // Without an icon file for this type, the present icon and iconpath stay as they are.
    if (FileExists(icon)) {
        const QString real = paths::realPath(icon);
        setIcon(real);
        // The path is stored relative to the images folder. fillFromFile and loadClass25IntoMe put
        // that folder in front again when they load the icon.
        profile().iconpath = QStringLiteral("\\Fixture Icons\\") + libParsePath::ParsePath(icon, 6);
    }
    // A caption without defaults leaves the three angle boxes unchanged.
    if (const auto* d = channelTypes::fixtureTypeDefaults(caption)) {
        txtBeamAngle->setText(QString::number(d->beamAngle));
        txtPanRange->setText(QString::number(d->panRange));
        txtTiltRange->setText(QString::number(d->tiltRange));
    }
}

// Runs after the key has changed the text. Codes 48 to 57 are the top-row digits and 96 to 105 the
// keypad digits. Adding a 1 to 3200 makes 32001, which is over the limit and empties the box. Tab,
// code 9, leaves the text alone; any other key clears it.
void Light_Editor::filterNumericKey(QLineEdit* box, int keyCode) {
    if ((keyCode >= 48 && keyCode <= 57) || (keyCode >= 96 && keyCode <= 105)) {
        if (val(box->text()) > 32000) box->clear();
    } else if (keyCode != 9) {
        box->clear();
    }
}

void Light_Editor::angleBox_KeyUp(QLineEdit* box, int keyCode) {
    // The filter comes first so that the value stored below is what remains in the box, not the
    // text it has just rejected.
    filterNumericKey(box, keyCode);
    const int16_t v = numberText::clampInt16(val(box->text()));
    if (box == txtBeamAngle) profile().setBeamAngle(v);
    else if (box == txtPanRange) profile().setPanRange(v);
    else if (box == txtTiltRange) profile().setTiltRange(v);
}

void Light_Editor::changeicon_Click() {
    FileDialogRequest request;
    request.title = QStringLiteral("Select Fixture Icon");
    request.folder = paths::realPath(shell().programFolder() + QStringLiteral("\\images\\Fixture Icons\\"));
    request.filter = QStringLiteral("(*.bmp);;(*.ico)");
    const QString chosen = shell().prompts().openFileName(request);
    if (chosen.isEmpty()) return;
    shell().state.currentFileName = chosen;
    setIcon(chosen);
    profile().iconpath = QStringLiteral("\\Fixture Icons\\") + libParsePath::ParsePath(chosen, 6);
}

// ---------------------------------------------------------------------------
// Range editor.

bool Light_Editor::channelSelected() const {
    // Guards every use of the range and slot as profile indexes in the handlers below.
    // cmdTestProfile_Click sets the slot to 0, which makes this false until a grid row is clicked
    // again.
    const int s = shell().state.selectedChannelSlot;
    return s >= 1 && s <= ClsFixture::maxChannels && currentRangeIndex >= 1 && currentRangeIndex <= ClsFixture::maxRanges;
}

// Fills the range boxes from range n of the selected slot without checking either index. Callers
// test channelSelected first and set currentRangeIndex to n beforehand, so that the change
// handlers write back to the same range.
void Light_Editor::showRange(int n) {
    const int s = shell().state.selectedChannelSlot;
    const ClsFixture& p = profile();
    from->setText(numberText::signed_(p.from(n, s)));
    too->setText(numberText::signed_(p.too(n, s)));
    values->setText(p.properties(n, s));
    setTextColours(values, 0, 16777215);
    // Shown after values is filled, because values_Change hides the list.
    List1->show();
    Propindextext->setText(numberText::signed_(n));
    // Undoes the read-only state that List1_Click sets for a colour.
    values->setReadOnly(false);
    from->setFocus();
}

// Previews a label as a colour, picture or plain text beside the range. False means the preview
// failed or the picture could not be loaded, and the stepping methods then return before
// captureRange. A blank label counts as success.
bool Light_Editor::showLabel(const QString& key) {
    if (key.trimmed().isEmpty()) {
        Image2->hide();
        return true;
    }
    const channelRanges::LabelPreview preview = channelRanges::previewOf(key);
    switch (preview.kind) {
    case channelRanges::LabelPreview::Colour:
        // Both arguments are the label's own colour, so the box acts as a swatch instead of
        // showing its digits.
        setTextColours(values, preview.colourBgr, preview.colourBgr);
        Image2->hide();
        Shape2->hide();
        return true;
    case channelRanges::LabelPreview::Picture: {
        Image2->show();
        Shape2->show();
        const QPixmap pix(paths::realPath(shell().programFolder() + QStringLiteral("\\images\\") + preview.pictureName));
        if (pix.isNull()) return false;
        Image2->setPixmap(pix);
        return true;
    }
    case channelRanges::LabelPreview::Text:
        setTextColours(values, 0, 16777215);
        Image2->hide();
        Shape2->hide();
        return true;
    case channelRanges::LabelPreview::Failed:
        return false;
    case channelRanges::LabelPreview::Hidden:
        break;
    }
    return true;
}

void Light_Editor::captureRange() {
    if (!testOutput.testOutputOn) return;
    // Passes the bounds as they stand in the boxes, which may differ from the stored ones:
    // from_Change and too_Change do not store a value above 255.
    testOutput.captureRange(val(from->text()), val(too->text()), shell().state.selectedChannelSlot, startChannel());
}

void Light_Editor::Nextprop_Click() {
    const int s = shell().state.selectedChannelSlot;
    if (currentRangeIndex < ClsFixture::maxRanges && s > 0 && channelSelected()) {
        ClsFixture& p = profile();
        int n = currentRangeIndex;
        // A range with a negative bound is treated as not filled in, so the editor stays on it and
        // only redraws its label.
        if (p.from(n, s) >= 0 && p.too(n, s) >= 0) {
            currentRangeIndex = ++n;
            // Continues the new range where the last typed one ended: an upper bound of 127 makes
            // it start at 128. 255 is left out because no DMX value follows it. The value is
            // stored before showRange reads it.
            if (lastTypedTo >= 1 && lastTypedTo <= 254) p.setFrom(n, s, int16_t(lastTypedTo + 1));
            // Cleared after one step, so stepping on through existing ranges does not overwrite
            // their lower bounds.
            lastTypedTo = 0;
            showRange(n);
        }
        if (!showLabel(libParsePath::ParsePath(p.properties(n, s).toLower(), 6))) return;
    }
    captureRange();
}

void Light_Editor::Prevprop_Click() {
    const int s = shell().state.selectedChannelSlot;
    if (currentRangeIndex > 1 && s > 0 && channelSelected()) {
        // The index is lowered before showRange fills the boxes, for the same reason as in
        // Nextprop_Click. At range 1 this block is skipped and only the test capture runs.
        const int n = --currentRangeIndex;
        showRange(n);
        if (!showLabel(trimBlanks(profile().properties(n, s).toLower()))) return;
    }
    captureRange();
}

void Light_Editor::from_Change() {
    if (!channelSelected()) return;
    const double v = val(from->text().trimmed());
    // A value above 255 is not stored, so the profile keeps the last accepted one: after 25 and
    // then 256, it still holds 25. Negative values do pass, and Save_Fixture_Click refuses them.
    if (v <= 255) profile().setFrom(currentRangeIndex, shell().state.selectedChannelSlot, numberText::clampInt16(v));
}

void Light_Editor::too_Change() {
    if (!channelSelected()) return;
    const double v = val(too->text().trimmed());
    if (v <= 255) profile().setToo(currentRangeIndex, shell().state.selectedChannelSlot, numberText::clampInt16(v));
}

// Remembers the typed upper bound for Nextprop_Click, which derives the next range's lower bound
// from it. Filling the box from code does not go through here.
void Light_Editor::too_KeyUp() {
    const double v = val(too->text());
    if (v <= 255) lastTypedTo = numberText::clampInt16(v);
}

void Light_Editor::values_Change() {
    List1->hide();
    if (!channelSelected()) return;
    profile().setProperties(currentRangeIndex, shell().state.selectedChannelSlot, values->text());
}

void Light_Editor::values_Click() { List1->show(); }

void Light_Editor::List1_Click(const QString& item) {
    if (item == QLatin1String("color")) {
        const int c = shell().prompts().chooseColour(0);
        if (c < 0) return; // cancelled: the list stays shown
        setTextColours(values, c, c);
        // The colour is kept as its decimal number in the label text, and read-only stops stray
        // keys from altering that number.
        values->setText(numberText::signed_(c));
        values->setReadOnly(true);
    } else if (item == QLatin1String("bitmap")) {
        FileDialogRequest request;
        request.title = QStringLiteral("Set Bitmap");
        request.filter = QStringLiteral("Pictures (*.bmp *.ico);;All Files (*)");
        request.folder = paths::realPath(shell().programFolder() + QStringLiteral("\\Images"));
        const QString chosen = shell().prompts().openFileName(request);
        // Cancelled, the range keeps its label: an empty name would be stored
        // over it.
        if (chosen.isEmpty()) return; // the list stays shown, as after a cancelled colour
        values->setText(libParsePath::ParsePath(chosen, 6));
        Image2->setPixmap(QPixmap(chosen));
        Shape2->show();
        Image2->show();
        paint(Shape2, 16777215);
    } else if (item == QLatin1String("text")) {
        values->clear();
        setTextColours(values, 0, 16777215);
    }
    values->show();
    List1->hide();
}

void Light_Editor::insertButton_Click() {
    if (!channelSelected()) return;
    // Changes the profile alone; the two steps after it make the boxes read the shifted ranges
    // again.
    channelRanges::insertRange(profile(), shell().state.selectedChannelSlot, currentRangeIndex);
    Nextprop_Click();
    Prevprop_Click();
}

void Light_Editor::delButton_Click() {
    if (!channelSelected()) return;
    channelRanges::deleteRange(profile(), shell().state.selectedChannelSlot, currentRangeIndex);
    Nextprop_Click();
    Prevprop_Click();
}

void Light_Editor::clkCopyChannelProperties_Click() {
    if (!channelSelected()) return;
    // A row click does not touch copyBuffer, so ranges copied from one channel can be pasted after
    // selecting another.
    channelRanges::copyRanges(profile(), shell().state.selectedChannelSlot, copyBuffer);
}

void Light_Editor::clkPasteChannelProperties_Click() {
    if (!channelSelected()) return;
    channelRanges::pasteRanges(profile(), shell().state.selectedChannelSlot, copyBuffer);
}

// ---------------------------------------------------------------------------
// Test output.

int Light_Editor::startChannel() const { return int(numberText::clampInt16(val(txtStartChannel->text()))); }

void Light_Editor::cmdTestProfile_Click() {
    ProfileEditorSession& session = profileEditorSession();
    if (!testOutput.testOutputOn) {
        testOutput.testOutputOn = true;
        // Slot 0 means no channel, so the range handlers store nothing until a row is clicked.
        shell().state.selectedChannelSlot = 0;
        txtEnterDmxValue->show();
        // typeIndexBase tells where the channel types start: 1 after a file load, 0 after a DDL
        // import. Passing the wrong base would read each type from its neighbour's position.
        testOutput.applyTestDefaults(session.editedProfile(), session.typeIndexBase, startChannel());
        paint(cmdTestProfile, 65280);
    } else {
        testOutput.testOutputOn = false;
        testOutput.clearTestOutput(startChannel(), session.editedProfile().ChannelsUsed);
        paint(cmdTestProfile, 255);
        txtEnterDmxValue->hide();
    }
}

void Light_Editor::tmrOutput_Timer() {
    const int level = testOutput.tick(startChannel(), shell().state.selectedChannelSlot);
    // A negative level means there is nothing to show. Once a value has been typed,
    // directTestValue keeps the timer from overwriting it.
    if (level >= 0 && !testOutput.directTestValue) txtEnterDmxValue->setText(numberText::signed_(level));
}

void Light_Editor::txtStartChannel_KeyUp(int keyCode) {
    filterNumericKey(txtStartChannel, keyCode);
    const double v = val(txtStartChannel->text());
    // Anything outside 0 to 479 is replaced by 1, so typing 480 leaves 1 in the box.
    if (v < 0 || v > 479) txtStartChannel->setText(numberText::signed_(1));
}

void Light_Editor::txtEnterDmxValue_KeyUp(int keyCode) {
    // Set before the text is handled, so that tmrOutput_Timer leaves the box to the user from the
    // first key on.
    testOutput.directTestValue = true;
    filterNumericKey(txtEnterDmxValue, keyCode);
    testOutput.directValueTyped(val(txtEnterDmxValue->text()));
}

void Light_Editor::txtEnterDmxValue_Click() {
    if (!testOutput.directValueClicked(val(txtEnterDmxValue->text()))) txtEnterDmxValue->clear();
}

