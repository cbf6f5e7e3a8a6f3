/*
 * Answers the shell's ShortcutsService by passing most calls straight to the page engine, a few to
 * MasterShortcuts, and by opening, filling and hiding the shortcut windows itself. Calls that show
 * a window go through form, while calls that only concern an existing window go through loadedForm
 * and do nothing, or answer false, when there is none. A window that must begin without its old
 * contents is unloaded first and then made anew. Windows are filled before they are shown, raised
 * last, and the pages' state stays in the engine; the only thing held here is the maker of the
 * master grid.
 */
#include "shortcuts/ui/shortcutsServiceImpl.h"

#include "shell/services/shortcutsService.h"
#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/windowPlaces.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/masterShortcuts.h"
#include "shortcuts/shortcutFiles.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/ui/frmAutoPilotWizard.h"
#include "shortcuts/ui/frmCommandViewer.h"
#include "shortcuts/ui/frmKeyPad.h"
#include "shortcuts/ui/frmMultiWizard.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "shortcuts/ui/frmSequenceWizard.h"
#include "shortcuts/ui/masterShortcutWindows.h"
#include "shortcuts/ui/sequenceProperties.h"

#include <algorithm>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Centred across the screen with its frame's top at 0.45 of the screen's height, above the others (the
// band's foot, where the window manager's title bars make the top bar and the band taller than that: the
// wizard stands above it).
void placeBelowMiddle(QWidget& w) {
    // Made topmost first: changing the flag makes the window anew, which would lose the place.
    Formontop::setFormOnTop(&w, -1);
    // The size is settled before the frame is measured, because the centring below uses the
    // frame's width.
    w.adjustSize();
    // Without a primary screen the window still becomes topmost and sized, but is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The whole screen counts, taskbars included, and its origin is added below because a
        // primary screen need not start at 0,0.
        const QRect area = screen->geometry();
        // On a screen 1920 by 1080 at 0,0 the top is 486, and a frame 600 wide gets its left edge
        // at (1920 - 600) / 2 = 660.
        const int top = area.y() + int(area.height() * 0.45);
        windowPlaces::moveFrame(&w, QPoint(area.x() + (area.width() - windowPlaces::frameOf(&w).width()) / 2, top));
    }
}

// Constructing it touches no engine and no window, so it can be registered before either is
// needed.
class ShortcutsServiceImpl final : public ShortcutsService {
public:
    // The engine is asked for at each call and not kept, so no pointer to it is held here.
    ShortcutPages& pages() { return shell().engine<ShortcutPages>(); }
    QString currentPage() override { return pages().currentPage; }
    void saveNewButtonPosition(const QString& name, bool overRide) override {
        pages().saveNewButtonPosition(name, overRide);
    }
    void placeNewButtonInFreePlace(const QString& name) override { pages().placeNewButtonInFreePlace(name); }
    void moveSequenceData(int32_t oldStart, int32_t newStart, int32_t oldEnd, int32_t newEnd,
                          int32_t activeUniverse) override {
        pages().moveSequenceData(oldStart, newStart, oldEnd, newEnd, activeUniverse);
    }
    void refreshPageOnly() override { pages().refreshPageOnly(); }
    // This one goes to the master shortcuts' engine, not to the pages.
    void checkActivePlaybacks(const QString& sequence) override {
        shell().engine<MasterShortcuts>().checkActivePlaybacks(sequence);
    }
    void doneWithFade(bool byPass) override { pages().doneWithFade(byPass); }
    void checkDoneWithFadeDelay() override { pages().checkDoneWithFadeDelay(); }
    void checkTimers() override { pages().checkTimers(); }
    void refreshCurrentPage() override { pages().refreshCurrentPage(); }
    void pressActivePageButton() override { pages().pressActivePageButton(); }
    void startUpSequencesFromIniFile() override { pages().startUpSequencesFromIniFile(); }

    // ---- Presses ----
    void cmdSequence_MouseUp(int32_t index, int32_t button, int32_t shift, float x, float y) override {
        pages().cmdSequence_MouseUp(index, button, shift, x, y);
    }
    void cmdSequence_MouseDown(int32_t index, int32_t button, int32_t shift, float x, float y) override {
        pages().cmdSequence_MouseDown(index, button, shift, x, y);
    }
    void pressStruck(int32_t index, float y, int32_t dimmer) override { pages().pressStruck(index, y, dimmer); }
    void pressWebButton(int16_t button, int16_t page) override { pages().pressWebButton(button, page); }
    int32_t buttonIndex(const QString& name) override { return pages().buttonIndex(name); }
    // Buttons count from 1. On a page of 12, indexes 1 to 12 give a name, while 0 and 13 give an
    // empty string and never touch the array.
    QString buttonName(int32_t index) override {
        ShortcutPages& p = pages();
        return index >= 1 && index <= p.currentPageButtonCount ? p.buttons[size_t(index)].name : QString();
    }
    // The state is the button's tag, under the same range rule as buttonName, so an empty answer
    // can also mean that there is no such button.
    QString buttonState(int32_t index) override {
        ShortcutPages& p = pages();
        return index >= 1 && index <= p.currentPageButtonCount ? p.buttons[size_t(index)].tag : QString();
    }
    QStringList pageNames() override { return pages().pages; }
    void showPage(int32_t tab) override {
        // Tabs count from 1; zero and negative numbers are dropped here, and an upper limit is not
        // tested.
        if (tab >= 1) pages().cmdPages_Click(tab);
    }
    int32_t findPlaybackOfButton(const QString& name) override { return pages().findPlaybackOfButton(name); }
    void autoAssignPosition(const QString& name) override { pages().autoAssignPosition(name); }
    void releaseAllOnPage(int32_t index) override { pages().releaseAllOnPage(index); }
    void releaseAllMultiOnPage(int32_t index, bool all) override { pages().releaseAllMultiOnPage(index, all); }
    void switchAutoPilotOff() override { pages().switchAutoPilotOff(); }
    void releaseTimelineButtons() override { pages().releaseTimelineButtons(); }
    void releaseAllAndCreateNew(bool releaseOnly) override { pages().releaseAllAndCreateNew(releaseOnly); }
    void removeAllButtonCollections() override { pages().removeAllButtonCollections(); }
    // The names come in the collection's own order with outer spaces removed, and a name that
    // occurs twice is listed twice.
    QStringList returnMultiCollection(const QString& name) override {
        QStringList names;
        for (const SequenceRef& m : pages().returnMultiCollection(name)) names << m->theName.trimmed();
        return names;
    }
    void clearMultiCollection() override { pages().clearMultiCollection(); }
    void executeMultiFile(const QString& path) override {
        ShortcutPages& p = pages();
        // The file is loaded as button 0, a number no page button has since those count from 1,
        // and it runs only if the loading succeeded.
        if (p.loadMultiButton(0, path)) p.executeMulti(true);
    }
    QStringList runningMultis() override { return pages().runningMultiCollection; }
    void setFlashButton() override { pages().setFlashButton(); }
    void grandMasterMoved(int32_t value) override {
        // The window is not made just to show the value; if it is not loaded, the movement is
        // passed over.
        if (frmSequenceShortcuts* w = loadedForm<frmSequenceShortcuts>()) w->showGrandMaster(value);
    }
    QStringList pageFiles(const QString& pattern) override {
        QStringList names;
        // The pattern "*.abc" becomes the extension ".abc", and a title "Red" is then returned as
        // "Red.abc". A pattern without the star is used whole as the extension; no other wildcard
        // is understood here.
        const QString extension = pattern.startsWith(QLatin1Char('*')) ? pattern.mid(1) : pattern;
        for (const QString& title : shortcutFiles::listTitles(shortcutFiles::pageFolder(pages().currentPage), extension))
            names << title + extension;
        return names;
    }
    // Searches the master buttons from 1 up and presses the first whose entry equals the text, so
    // of two equal entries only the lower button reacts. False means that none matched and nothing
    // was changed.
    bool pressMasterShortcut(const QString& entry) override {
        MasterShortcuts& master = shell().engine<MasterShortcuts>();
        for (int32_t b = 1; b <= MasterShortcuts::buttonCount; ++b)
            if (master.entry(b) == entry) {
                // Set before the press, so that pressLeft starts with playback 1 as the current
                // one; the earlier number is not put back here.
                shell().state.currentPlayback = 1;
                master.pressLeft(b, false, true);
                return true;
            }
        return false;
    }
    int32_t selectedMasterShortcut() override { return shell().engine<MasterShortcuts>().selectedMasterShortcut; }
    void recieveBeat() override { pages().recieveBeat(); }
    bool saveMultiButtonClicked(const QString& name) override { return pages().saveMultiButtonClicked(name); }

    // ---- Page mode and groups ----
    void cmdLockorStack_Click() override { pages().cmdLockorStack_Click(); }
    void setGroupCreate(bool cancel) override { pages().setGroupCreate(cancel); }
    void cmdReset_Click() override { pages().cmdReset_Click(); }
    void checkForDrive() override { pages().checkForDrive(); }
    // The unnamed last argument is part of the service's interface but is not passed on to the
    // engine.
    void pressGoFromSubmaster(int32_t group, int32_t crossFade, float overrideTime, int32_t) override {
        pages().pressGoFromSubmaster(group, crossFade, overrideTime);
    }
    QString highlightNextButtonInGroup(int32_t group) override { return pages().highlightNextButtonInGroup(group); }
    QString highlightPreviousButtonInGroup(int32_t group) override {
        return pages().highlightPreviousButtonInGroup(group);
    }
    void adjustCurrentPageGroup(int32_t group, int32_t value) override { pages().adjustCurrentPageGroup(group, value); }
    int32_t returnButtonIndexForGroup(int32_t group) override { return pages().returnButtonIndexForGroup(group); }
    void updateFadeOutText(const QString& sequenceFile, int32_t percent) override {
        pages().updateFadeOutText(sequenceFile, percent);
    }
    void readFaceOf(const QString& sequenceFile) override { pages().readFaceOf(sequenceFile); }
    void deleteAllPages() override { pages().deleteAllPages(); }
    // A show was loaded: its pages are read anew.
    void loadPageButtons() override { pages().loadPageButtons(); }
    // A new show starts: the windows of the old one's pages go.
    void unloadShortcutWindows() override {
        unloadForm<Shortcuts>();
        unloadForm<frmSequenceShortcuts>();
        // Started again only after the old windows are unloaded, and only if
        // makeMasterShortcutsAhead has made it; otherwise there is nothing to restart.
        if (masterAhead) masterAhead->start();
    }
    // A second call keeps the existing object and only starts it again.
    void makeMasterShortcutsAhead() override {
        if (!masterAhead) masterAhead = std::make_unique<MasterGridAhead>();
        masterAhead->start();
    }
    void showShortcutPages() override { form<frmSequenceShortcuts>().open(); }
    void placeShortcutPages(const QRect& geometry) override {
        frmSequenceShortcuts& w = form<frmSequenceShortcuts>();
        // The place is given before opening, so the window does not first appear somewhere else.
        w.setGeometry(geometry);
        w.open();
    }
    void hideShortcutPages() override {
        // Hidden, not unloaded, so the window keeps its contents for the next opening; one that is
        // not loaded is not made merely to be hidden.
        if (frmSequenceShortcuts* w = loadedForm<frmSequenceShortcuts>()) w->hide();
    }
    void setProgrammingControlsEnabled(bool enabled) override { pages().setProgrammingControlsEnabled(enabled); }
    void showMasterShortcuts() override {
        Shortcuts& w = form<Shortcuts>();
        w.show();
        w.raise();
    }
    void showKeyList() override {
        ShortcutsDefined& w = form<ShortcutsDefined>();
        w.show();
        w.raise();
    }
    // Opened afresh for the playback, modeless and above the others.
    void showSequenceProperties(int32_t playbackNumber) override {
        // Without this, a window hidden by an earlier Save would come back with the fields of that
        // playback.
        unloadForm<sequenceProperties>();
        sequenceProperties& w = form<sequenceProperties>();
        w.setPlayback(playbackNumber);
        // Done while the window is still hidden, because changing the flag makes the window anew.
        Formontop::setFormOnTop(&w, -1);
        w.show();
        w.raise();
    }
    bool sequencePropertiesVisible() override {
        const sequenceProperties* w = loadedForm<sequenceProperties>();
        // Being loaded is not enough, since Save leaves the window loaded but hidden.
        return w && w->isVisible();
    }
    // Works on the loaded window whether it is visible or not, and does nothing when there is
    // none. An empty name leaves the name box as it stands, so a caller can save under the name
    // already shown.
    void saveSequenceProperties(const QString& buttonName) override {
        sequenceProperties* w = loadedForm<sequenceProperties>();
        if (!w) return;
        if (!buttonName.isEmpty()) w->setButtonName(buttonName);
        w->saveButton_Click();
    }
    int32_t currentPageButtonCount() override { return pages().currentPageButtonCount; }
    void setMultiCollectionToNothing() override { pages().setMultiCollectionToNothing(); }
    void addToMultiCollection(const QString& theName) override { pages().addToMultiCollection(theName); }
    // An empty mode means the start wizard: it forgets the multi being edited, gets its own
    // instruction and is placed below the middle. For any other mode the edited multi is kept, and
    // the text and place are left to the window.
    void showMultiWizard(const QString& mode) override {
        // Loaded afresh: it offers the name of the multi being edited, if any.
        if (mode.isEmpty()) pages().currentMultiEditing.clear();
        // The edited multi must be cleared before this point, because the new window takes its
        // offered name from it.
        unloadForm<frmMultiWizard>();
        frmMultiWizard& w = form<frmMultiWizard>();
        w.setWizardMode(mode);
        if (mode.isEmpty()) {
            // The start wizard's own instruction tells how to stack the buttons.
            w.lblInstuctions->setText(
                QStringLiteral("On the pages above press/stack all the Sequence buttons you would like to include into "
                               "the Multi Button(Hold the shift key down to stack buttons).Then Press the Save Button to "
                               "save the Multi Button."));
            // Comes after the instruction is set, because the long text changes the size from
            // which the centring is worked out.
            placeBelowMiddle(w);
        }
        w.show();
        w.raise();
    }
    // Read afresh at each opening, so it never writes an older step's command.
    void showCommandBuilder(int32_t left, int32_t top) override {
        frmCommandViewer& w = form<frmCommandViewer>();
        w.load();
        Formontop::setFormOnTop(&w, -1);
        w.show();
        // Moved after the flag change and the showing; a place given before setFormOnTop would be
        // lost with the old window.
        w.move(left, top);
        w.raise();
    }
    // A wizard window left hidden (saved, closed, or made for a palette call) starts afresh.
    void showSequenceWizard(bool afresh) override {
        // A wizard that is open is dropped only when afresh is asked for. Otherwise it stays at
        // the step it has reached and is merely raised.
        if (const frmSequenceWizard* old = loadedForm<frmSequenceWizard>(); old && (afresh || !old->isVisible()))
            unloadForm<frmSequenceWizard>();
        frmSequenceWizard& w = form<frmSequenceWizard>();
        // Only a fresh start is placed; an open wizard that is called up again stays where the
        // operator has moved it.
        if (afresh) placeBelowMiddle(w);
        // placeBelowMiddle has done this already for a fresh start, but the other path needs it
        // too.
        Formontop::setFormOnTop(&w, -1);
        w.show();
        w.raise();
    }
    void sequenceWizardStateChange(int32_t state) override {
        // Only a wizard the operator has open is moved on: making a hidden one would switch to programming
        // mode, stop the beat emulation and take a playback behind the operator's back.
        if (frmSequenceWizard* w = loadedForm<frmSequenceWizard>(); w && w->isVisible()) w->recieveStateChange(state);
    }
    // A wizard that is loaded but hidden counts as closed, the same test by which
    // sequenceWizardStateChange decides whether to pass a state on.
    bool sequenceWizardOpen() override {
        const frmSequenceWizard* w = loadedForm<frmSequenceWizard>();
        return w && w->isVisible();
    }
    // Called on the class itself, so no wizard window has to be loaded for it.
    void turnOnLights(bool forceCenter) override { SequenceWizard::turnOnLights(forceCenter); }
    void showAutoPilotWizard() override {
        // Always a new window, even when one is open, so nothing entered earlier carries over.
        unloadForm<frmAutoPilotWizard>();
        frmAutoPilotWizard& w = form<frmAutoPilotWizard>();
        placeBelowMiddle(w);
        w.show();
        w.raise();
    }
    // Opening it again while it is open retargets the same window; the typed text stays.
    void showTimeKeypad(const QString& target, int32_t index, int32_t right, int32_t bottom) override {
        frmKeyPad& w = form<frmKeyPad>();
        w.setTarget(target, index);
        w.show();
        // The frame is known once shown; move() places the frame's corner.
        const QRect frame = w.frameGeometry();
        // The caller gives the bottom right corner. With right 800, bottom 600 and a frame of 200
        // by 300, the window's corner goes to 600, 300.
        w.move(right - frame.width(), bottom - frame.height());
        w.raise();
    }
    // Like showTimeKeypad, but the caller gives the top left corner, so the frame need not be
    // measured.
    void showTimeKeypadAt(const QString& target, int32_t index, int32_t left, int32_t top) override {
        frmKeyPad& w = form<frmKeyPad>();
        w.setTarget(target, index);
        w.show();
        w.move(left, top);
        w.raise();
    }

private:
    std::unique_ptr<MasterGridAhead> masterAhead; // made by the console's start only
};

} // namespace

// The shell takes over the ownership of the service.
void registerShortcuts(Shell& s) { s.provide<ShortcutsService>(std::make_unique<ShortcutsServiceImpl>()); }
