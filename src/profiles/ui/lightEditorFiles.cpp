// The profile editor's commands on whole profiles: new, open, save,
// update, close, the DDL import and the fixture library.
#include "profiles/ui/Light_Editor.h"

#include "profiles/ClsFixture.h"
#include "profiles/channelRanges.h"
#include "profiles/ddlImport.h"
#include "profiles/profileEditorSession.h"
#include "profiles/profileFile.h"
#include "profiles/ui/lightEditorParts.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/numberText.h"
#include "shell/services/patchService.h"
#include "shell/shell.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowRegistry.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

using namespace lightEditorParts;
using miscGlobalFunctions::FileExists;
using numberText::trimBlanks;

namespace {

// Shared by the open and save dialogs. Both spellings are listed for platforms whose file name
// patterns are case-sensitive.
const QString fixtureFilter = QStringLiteral("Fixture profiles (*.FIX *.fix)");

} // namespace

// ---------------------------------------------------------------------------
// Opening, saving and updating profiles.

void Light_Editor::New_fixture_Click() {
    // Resets fields, grid and session to an empty profile. The file load and the DDL import both
    // start here, so anything they set must come after this call.
    txtFields[0]->setText(QString());
    txtFields[1]->setText(QString());
    txtFields[0]->setReadOnly(false);
    txtFields[1]->setReadOnly(false);
    // 32 rows match the largest whole count that txtFields_Change accepts.
    LoadLightGrid->setRowCount(32);
    for (int r = 0; r < 32; ++r) {
        // Existing cells are blanked in place; a row without a type cell stays without one, so
        // later code has to test for null.
        if (auto* item = LoadLightGrid->item(r, 1)) item->setText(QString());
    }
    editingActive = true;
    // Drops the profile being edited. References to it must be fetched after this point, as
    // fillFromFile and importDDLClick_Click do.
    profileEditorSession().discardEditedProfile();
    txtFields[0]->setFocus();
    // Called directly because setFocus sends no focus event when the field already has the focus,
    // and the picker and range editor must be hidden in that case too.
    txtFields_GotFocus(0);
}

void Light_Editor::clkCreateNewFixtureProfile_Click() {
    New_fixture_Click();
    hideLibrary();
}

void Light_Editor::Edit_Fixture_Click() {
    editingActive = true;
    New_fixture_Click();
}

bool Light_Editor::loadProfileFile(const QString& path, int maxChannels, const QString& failurePrefix,
                                   bool sizeGridToCount) {
    // The file is read into a separate record first. A file that cannot be read gives a message
    // and false, with the fields, grid and edited profile as they were.
    profileFile::ProfileData data;
    QString error;
    if (!profileFile::readFile(paths::realPath(path), maxChannels, data, &error)) {
        shell().prompts().messageBox(failurePrefix + error);
        return false;
    }
    fillFromFile(data, sizeGridToCount);
    return true;
}

void Light_Editor::fillFromFile(const profileFile::ProfileData& data, bool sizeGridToCount) {
    // Has to come first: it empties the grid and discards the session's profile, which would
    // otherwise wipe what is filled in below.
    New_fixture_Click();
    if (sizeGridToCount) {
        LoadLightGrid->setRowCount(data.channelCount);
        labelRows(data.channelCount, true);
    }
    // With editing active, txtFields_Change may resize the grid to this count, so the type names
    // are written afterwards.
    txtFields[0]->setText(QString::number(data.channelCount));
    txtFields[1]->setText(data.profileName);
    // txtFields_Change ignores counts of 33 and more. For a file with 40 channels the grid would
    // still have 32 rows, so it is extended here before the loop writes to row 39.
    if (LoadLightGrid->rowCount() < data.channelCount) LoadLightGrid->setRowCount(data.channelCount);
    for (int n = 1; n <= data.channelCount; ++n) {
        auto* item = LoadLightGrid->item(n - 1, 1);
        if (!item) LoadLightGrid->setItem(n - 1, 1, item = new QTableWidgetItem);
        // Channel n is at index n - 1 in both the grid and the file record.
        item->setText(data.channels[size_t(n - 1)].typeName);
    }
    ProfileEditorSession& session = profileEditorSession();
    profileFile::applyToProfile(data, session.editedProfile());
    session.typeIndexBase = 1; // a file load keeps channel n's type at n + 1
    txtBeamAngle->setText(data.beamAngle);
    txtPanRange->setText(data.panRange);
    txtTiltRange->setText(data.tiltRange);
    comboFixtureType->setText(data.fixtureType);
    Image1->setToolTip(data.version);
    // A profile that names no icon leaves the icon shown so far.
    if (!trimBlanks(data.iconFile).isEmpty())
        setIcon(paths::realPath(shell().programFolder() + QStringLiteral("\\images\\") + data.iconFile));
}

void Light_Editor::openPatchWindow(bool resetState) {
    shell().patchWindowCommands().showPatchWindow(resetState);
}

void Light_Editor::loadNewFixture_Click() {
    FileDialogRequest request;
    request.title = QStringLiteral("Select Fixture to Load");
    request.folder = paths::realPath(fixturesFolder());
    request.fileName = QStringLiteral("*.FIX");
    request.filter = fixtureFilter;
    const QString chosen = shell().prompts().openFileName(request);
    if (chosen.isEmpty()) {
        // A cancelled dialog closes the editor without a word.
        unloadEditor();
        return;
    }
    // Recorded before loading, so the name stays set even if the file turns out to be unreadable.
    // editfixture records it only after success.
    shell().state.currentFileName = chosen;
    if (loadProfileFile(chosen, profileFile::maxGridChannels, QStringLiteral("LoadNEwFixture:"), false))
        openPatchWindowAfterLoad(false);
}

void Light_Editor::loadFixtureSub(const QString& filenameToLoad) {
    // Differs from loadNewFixture_Click in taking its path from the caller and in asking the patch
    // window to reset its state.
    if (loadProfileFile(filenameToLoad, profileFile::maxGridChannels, QStringLiteral("Error Loading Fixture "), false))
        openPatchWindowAfterLoad(true);
}

void Light_Editor::openPatchWindowAfterLoad(bool resetState) {
    // A profile without channels is edited as a new one before patching.
    if (!(val(txtFields[0]->text()) > 0)) Edit_Fixture_Click();
    openPatchWindow(resetState);
}

void Light_Editor::editfixture(const QString& thePath) {
    // Allows up to profileFile::maxChannels and sizes the grid to the file's count, whereas the
    // load commands use the grid limit and keep spare rows.
    if (!loadProfileFile(thePath, profileFile::maxChannels, QStringLiteral("editfixture:"), true)) return;
    shell().state.currentFileName = thePath;
    txtFields[0]->setFocus();
}

void Light_Editor::loadClass25IntoMe(ClsFixture& theClass) {
    ProfileEditorSession& session = profileEditorSession();
    // Switches the session to the patched profile first, so that edits made from here on go to it
    // and not to the profile edited before.
    session.editPatchedProfile(theClass);
    try {
        txtFields[0]->setText(QString::number(theClass.ChannelsUsed));
        txtFields[1]->setText(theClass.Name);
        for (int i = 1; i <= theClass.ChannelsUsed; ++i) {
            // The grid is not extended here. A profile with more channels than rows stops the
            // fill, and the handler below reports it; the rows written so far remain.
            if (i - 1 >= LoadLightGrid->rowCount()) throw std::out_of_range("Subscript out of range");
            auto* item = LoadLightGrid->item(i - 1, 1);
            if (!item) LoadLightGrid->setItem(i - 1, 1, item = new QTableWidgetItem);
            item->setText(trimBlanks(theClass.Channel_prop(i)));
        }
        txtBeamAngle->setText(QString::number(theClass.beamAngle()));
        txtPanRange->setText(QString::number(theClass.panRange()));
        txtTiltRange->setText(QString::number(theClass.tiltRange()));
        comboFixtureType->setText(trimBlanks(theClass.fixtureType()));
        txtFields[0]->setFocus();
        if (!trimBlanks(theClass.iconpath).isEmpty())
            setIcon(paths::realPath(shell().programFolder() + QStringLiteral("\\images\\") + theClass.iconpath));
        hideLibrary();
        // Set as the last step, so a failed load does not turn on patched mode. Form_Unload relies
        // on it to decide whether to offer an update.
        setPatchedMode(true);
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral("Error Loading Fixture Profile from Class:") +
                                     QString::fromLatin1(e.what()));
    }
}

void Light_Editor::Save_Fixture_Click() {
    FileDialogRequest request;
    request.title = QStringLiteral("Save Fixture");
    request.folder = paths::realPath(saveFolder);
    request.fileName = txtFields[1]->text();
    request.filter = fixtureFilter;
    QString chosen = shell().prompts().saveFileName(request);
    if (chosen.isEmpty()) return; // cancelled: nothing is written
    // A name without an extension gets .FIX, so that the open dialog's filter finds the file
    // again.
    if (libParsePath::ParsePath(chosen, 5).isEmpty()) chosen += QStringLiteral(".FIX");
    shell().state.currentFileName = chosen;
    // The next save dialog starts in this folder, even if one of the checks below refuses the
    // save.
    saveFolder = libParsePath::ParsePath(chosen, 3);

    // Returns nothing, so "return fail(...)" shows the message and leaves the method in one
    // statement.
    auto fail = [](const QString& text) { shell().prompts().messageBox(text); };
    const auto countValue = strictNumber(txtFields[0]->text());
    if (!countValue) return fail(QStringLiteral("Type mismatch"));
    // The count has to fit 16 bits: 40000 is a valid number but exceeds 32767 and is reported as
    // an overflow.
    const auto count = numberText::toInt16(*countValue);
    if (!count) return fail(QStringLiteral("Overflow"));
    // Each channel takes its type from a grid row, so a count above the number of rows would name
    // channels with no row behind them.
    if (*count > LoadLightGrid->rowCount() || *count > profileFile::maxChannels)
        return fail(QStringLiteral("The profile names %1 channels but the channel grid has %2 rows; nothing was saved.")
                        .arg(*count)
                        .arg(LoadLightGrid->rowCount()));

    const ClsFixture& p = profile();
    // The whole profile is gathered here before the file is opened for writing, so a refused range
    // leaves an existing file untouched.
    profileFile::ProfileData data;
    data.profileName = txtFields[1]->text();
    data.channelCount = *count;
    data.iconFile = p.iconpath;
    for (int n = 1; n <= *count; ++n) {
        profileFile::ChannelRecord ch;
        const auto* item = LoadLightGrid->item(n - 1, 1);
        // A row whose type cell was never created is saved with an empty type name.
        ch.typeName = item ? item->text() : QString();
        for (int k = 1; k <= profileFile::rangeCount; ++k) {
            // Channel n keeps its ranges in slot n + 1, so channel 1 is read from slot 2, as set
            // up by LoadLightGrid_Click.
            const int f = p.from(k, n + 1), t = p.too(k, n + 1);
            // Checked before the narrowing to uint8_t below, where 256 would turn into 0 and -1
            // into 255 without notice.
            if (f < 0 || f > 255 || t < 0 || t > 255)
                return fail(QStringLiteral("Range %1 of channel %2 runs from %3 to %4; DMX values are 0 to 255. "
                                           "Nothing was saved.")
                                .arg(k)
                                .arg(n)
                                .arg(f)
                                .arg(t));
            ch.labels[size_t(k - 1)] = p.properties(k, n + 1);
            ch.from[size_t(k - 1)] = uint8_t(f);
            ch.to[size_t(k - 1)] = uint8_t(t);
        }
        data.channels.push_back(std::move(ch));
    }
    // Angles and fixture type come from the boxes, while the icon path and ranges come from the
    // profile.
    data.beamAngle = txtBeamAngle->text();
    data.panRange = txtPanRange->text();
    data.tiltRange = txtTiltRange->text();
    data.fixtureType = comboFixtureType->text();
    QString error;
    if (!profileFile::writeFile(paths::realPath(chosen), data, &error)) fail(error);
}

void Light_Editor::Close_Editor_Click() {
    editingActive = false;
    unloadEditor();
}

void Light_Editor::unloadEditor() {
    if (!hasShell()) return;
    // Form_Unload needs a live window for its question and clean-up, so it runs before the form is
    // released. The form is looked up again because the update may have closed it in the meantime.
    if (auto* editor = loadedForm<Light_Editor>()) editor->Form_Unload();
    unloadForm<Light_Editor>();
}

bool Light_Editor::Form_Unload() {
    if (unloaded) return false;
    // Set before anything else, because both closeEvent and unloadEditor come here and the update
    // can close the window from inside. A second call returns false without asking or cleaning up
    // again.
    unloaded = true;
    ProfileEditorSession& session = profileEditorSession();
    // No second update from inside the one that is closing the editor.
    if (patchedMode && !session.updateRunning &&
        shell().prompts().messageBox(QStringLiteral("Would you like to Update Current Profile?"), msgBox::YesNo) ==
            msgBox::Yes)
    {
        // Runs while the window still exists, since the method first reads the channel count
        // field.
        upadteprofileclick_Click();
        // The update may have closed this window already (its destructor
        // cleared the test output).
        if (!hasShell() || loadedForm<Light_Editor>() != this) return true;
    }
    // Needs the start channel box and the session's channel count, so it runs before the window
    // goes away.
    testOutput.clearTestOutput(startChannel(), session.editedProfile().ChannelsUsed);
    testOutput.testOutputOn = false;
    cleanedUp = true;
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("SET"));
    return true;
}

void Light_Editor::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
    // The shell owns the window; let it go once this event is done.
    QTimer::singleShot(0, [] {
        if (hasShell() && loadedForm<Light_Editor>()) unloadForm<Light_Editor>();
    });
}

void Light_Editor::Load_Fixture_Click() {
    if (!(val(txtFields[0]->text()) > 0)) Edit_Fixture_Click();
    shell().patchWindowCommands().showPatchWindow(false);
    // With editing off, txtFields_Change no longer resizes the grid. It is cleared last because
    // Edit_Fixture_Click turns it on.
    editingActive = false;
}

void Light_Editor::upadteprofileclick_Click() {
    if (txtFields[0]->text().isEmpty()) {
        shell().prompts().messageBox(QStringLiteral(
            "Please load fixture profile first, then click update profile. Only same name fixtures profiles will be "
            "updated."));
        return;
    }
    // The update may unload this window: only the session and the shell are
    // used from here on.
    ProfileEditorSession& session = profileEditorSession();
    // Tells Form_Unload not to offer another update if this one closes the editor.
    session.updateRunning = true;
    shell().patchWindowCommands().updatePatchedProfile();
    session.updateRunning = false;
    // Both calls go through the shell, so they work even when the editor window is gone.
    shell().state.showChanged = true;
    shell().patchLayout().refreshIcons();
}

// ---------------------------------------------------------------------------
// DDL import.

void Light_Editor::importDDLClick_Click() {
    editingActive = true;
    const QString ddlFolder = shell().programFolder() + QStringLiteral("\\Fixtures\\DDL's\\");
    FileDialogRequest request;
    request.title = QStringLiteral("Import DDL Fixture Profile");
    request.filter = QStringLiteral("(*.DDL *.ddl)");
    request.fileName = QStringLiteral("*.DDL");
    // The last used folder is offered again only if it lies below the DDL folder, compared without
    // regard to case; otherwise the dialog opens in the DDL folder itself.
    request.folder =
        paths::realPath(profileFolder.startsWith(ddlFolder, Qt::CaseInsensitive) ? profileFolder : ddlFolder);
    const QString chosen = shell().prompts().openFileName(request);
    // After a cancelled dialog the pattern stands in for the name. The editor is still reset to a
    // new profile, and the file test then ends the import.
    const QString fileName = chosen.isEmpty() ? QStringLiteral("*.DDL") : chosen;
    shell().state.currentFileName = fileName;
    profileFolder = libParsePath::ParsePath(fileName, 3);
    New_fixture_Click();
    if (!FileExists(fileName)) return;

    QStringList lines;
    if (!ddlImport::readFileLines(paths::realPath(fileName), lines)) {
        shell().prompts().messageBox(QStringLiteral("Cannot read the DDL file ") + fileName);
        return;
    }

    // Fetched after New_fixture_Click, which discards the earlier profile.
    ProfileEditorSession& session = profileEditorSession();
    ClsFixture& p = session.editedProfile();
    // Channel 1 has its type at index 1 here, against index 2 after a file load.
    // cmdTestProfile_Click passes this base on to the test output.
    session.typeIndexBase = 0; // the import keeps channel n's type at n
    const QString images = shell().programFolder() + QStringLiteral("\\images\\");
    const ddlImport::Result result =
        ddlImport::importLines(lines, p, [&](const QString& name) {
            // A gobo name from the file is only looked up inside the images folder.
            return channelRanges::isPlainFileName(name) && FileExists(images + name);
        });
    // Values the DDL file does not supply leave their boxes as they are.
    if (result.panRangeText) txtPanRange->setText(*result.panRangeText);
    if (result.tiltRangeText) txtTiltRange->setText(*result.tiltRangeText);
    if (result.beamAngleText) txtBeamAngle->setText(*result.beamAngleText);
    if (result.fixtureTypeCaption) comboFixtureType->setText(*result.fixtureTypeCaption);

    txtFields[0]->setText(QString::number(p.ChannelsUsed));
    txtFields[1]->setText(trimBlanks(p.Name));
    // The grid may have fewer rows than the profile has channels. With 40 channels it keeps the 32
    // rows from New_fixture_Click, and the first 32 types are listed.
    for (int i = 1; i <= p.ChannelsUsed && i <= LoadLightGrid->rowCount(); ++i) {
        auto* item = LoadLightGrid->item(i - 1, 1);
        if (!item) LoadLightGrid->setItem(i - 1, 1, item = new QTableWidgetItem);
        item->setText(trimBlanks(p.Channel_prop(i)));
    }
    // Messages come after the fields are filled, so the imported profile is already visible behind
    // them.
    if (result.rangeOverflow) shell().prompts().messageBox(ddlImport::overflowMessage(), msgBox::OKOnly);
    if (!result.ignoredLines.isEmpty())
        shell().prompts().messageBox(ddlImport::ignoredLinesMessage(result.ignoredLines), msgBox::OKOnly);
}

void Light_Editor::clkImportandLoadDDL_Click() {
    // After a cancelled import the count is blank, so Load_Fixture_Click starts a new profile
    // before it shows the patch window.
    importDDLClick_Click();
    Load_Fixture_Click();
}

// ---------------------------------------------------------------------------
// Fixture library.

void Light_Editor::cmdSelectManufacturer_ItemClick(const QString& m) {
    cmdSelectManufacturer->setText(m);
    const QString folder = fixturesFolder() + QStringLiteral("\\") + m + QStringLiteral("\\");
    const QString logo = folder + QStringLiteral("logo.jpg");
    // An empty icon replaces the previous manufacturer's logo when this one has none.
    cmdSelectManufacturer->setIcon(FileExists(logo) ? QIcon(paths::realPath(logo)) : QIcon());
    // Only a plain folder below Fixtures; a name that climbs out is refused.
    if (m.isEmpty() || m.contains(QLatin1String("..")) || m.contains(QLatin1Char('/')) || m.contains(QLatin1Char('\\')))
        return;
    const QFileInfo info(paths::realPath(folder));
    // Folders that are missing, hidden or not writable are skipped, and the file list stays as it
    // was.
    if (!info.isDir() || info.isHidden() || !info.isWritable()) return;
    listFixtureFiles(QDir(info.absoluteFilePath()).absolutePath());
    // The new list has no chosen file yet; fileFixture_Click enables the button again.
    setLoadButton(false);
}

void Light_Editor::fileFixture_Click(const QString& entry) {
    const QString path = fileListPath + QLatin1Char('/') + entry;
    // The file may have been removed since the folder was listed.
    if (!FileExists(path)) return;
    editfixture(path);
    setLoadButton(fileFixture->currentRow() >= 0 || !fileFixture->selectedItems().isEmpty());
}

void Light_Editor::cmdLoadIT_Click() {
    // The patch window is closed before the entry is checked, so it stays closed if nothing is
    // selected. After a successful load, loadFixtureSub opens it again with its state reset.
    shell().patchWindowCommands().closePatchWindow();
    const auto* item = fileFixture->currentItem();
    if (!item) return;
    const QString path = fileListPath + QLatin1Char('/') + item->text();
    if (FileExists(path)) loadFixtureSub(path);
}

