#pragma once
// The engine of the shortcut page window (frmSequenceShortcuts): the page
// tabs of the show, the buttons of the shown page with their places and state
// words, the button groups, moving buttons, page management, button files and
// the sequence data move on re-patch. One per shell:
// shell().engine<ShortcutPages>(). The window mirrors it (onChanged) and
// hands it the operator's input; all sizes and positions are twips.

#include "platform/tickTimer.h"
#include "shortcuts/clsSequence.h"
#include "shortcuts/multiButtons.h"
#include "shortcuts/pageSettings.h"
#include "shortcuts/shortcutFiles.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// One button control: index 0 is the fixed button, the grid's anchor.
struct PageButton {
    QString name; // ToolTipText
    shortcutFiles::ButtonKind kind = shortcutFiles::ButtonKind::none;
    double top = 0, left = 0;
    QString tag; // state word: "on"/"off", "auto on"/..., "multi on"/..., "timeline on"/...
    bool visible = false;
    bool fading = false;     // released, its sequence fading out ("FADING OUT")
    int32_t fadePercent = 0; // progress of that fade: the bar along the top
    bool locked = false;     // the pressed button's playback is locked (priority 10)
    bool audio = false;      // ... and steps on beats
    bool timer = false;      // an ON time of the daily timers is set (the face's clock mark)
    QString shortcutLabel;   // the key, MIDI assignment or wing control that fires it; empty when none
};

namespace buttonFace {
// The name as a face prints it. One that fits on one line shows its base name
// (no text after a last backslash or from a last dot on); a wider one is
// printed whole on two lines, the first taking half of its characters,
// rounded to the nearest whole number with halves going to the even one.
QStringList nameLines(const QString& name, bool fitsOnOneLine);
// A single key is printed larger (10 points) than a longer label (7 points).
int shortcutPointSize(const QString& label);
} // namespace buttonFace

class ShortcutPages {
public:
    ShortcutPages();
    ~ShortcutPages();

    // ---- Window geometry (set by the window) ----------------------------------------
    double windowWidth = 12375, windowHeight = 9000;
    double buttonWidth = 1125, buttonHeight = 666;
    double fixedButtonTop = 585;

    // ---- State shared with the window ------------------------------------------------
    QStringList pages;          // page tabs 1..n (index 0 of the list is tab 1)
    int32_t selectedTab = 0;    // tab last selected by a click, 0 none
    QString currentPage;
    int32_t currentPageButtonCount = 0;
    std::vector<PageButton> buttons; // 0..maxButtons
    QString currentButtonName;
    int32_t currentButtonIndex = 0;
    std::vector<pageSettings::GroupRect> groups; // shown groups 1..groupCount
    SequenceCollection shortcutCollection; // pressed sequence buttons of every page
    QStringList runningMultiCollection;    // names of the multi buttons that are on
    QString runningAutoPilotName;
    bool flashButton = false;
    bool restoringButtonStates = false; // the start-up replay runs
    int32_t movingButtonIndex = 0;
    // The user modes lock the pages' deleting and editing controls: delete
    // group, page and button, group creation, reset and the press mode.
    bool programmingControlsEnabled = true;
    void setProgrammingControlsEnabled(bool enabled);

    // The window redraws from the engine's state after any change.
    std::function<void()> onChanged;
    // Sends a file to the desktop's trash; true when it went there.
    std::function<bool(const QString& path)> trash;

    // ---- Window start and page tabs --------------------------------------------------
    // The window's load: the hold timer for the replay of the saved states,
    // the show folder (made once when missing while the show file exists),
    // the tabs, page 1, the web remote. False when the show folder is
    // missing and could not be made.
    bool start();
    // Rebuilds the tabs from the page folders; a show without one gets "Page 1"
    // with the files of the show folder copied into it.
    void loadPageButtons();
    // Index below 1 asks for and creates a page; otherwise shows page index.
    void cmdPages_Click(int32_t index);
    // Tab captions: the page name and its own shortcut in parentheses.
    QString tabCaption(int32_t index) const;
    void pressActivePageButton();
    // Clicks the first tab whose caption begins with page (case-sensitive).
    void pressPageButton(const QString& page);
    void refreshCurrentPage();

    // ---- Page loading and states -----------------------------------------------------
    // The full load of a page's buttons; false (with a message) on failure.
    bool loadPageButtonsFromFolder(const QString& page);
    int32_t perRow() const;
    // Places the button: where the page keeps it, else in the next free
    // place of the rows, which joins `placed` to be written with the others.
    void placeButton(int32_t index, int32_t perRow, std::vector<pageSettings::Place>& placed);
    void refreshPageOnly();
    void updateCurrentPage();
    // The button's loaded playback, which every command on the button acts
    // on: the playback holding this page's <name>.YSQ that steps on GO,
    // waits for GO or runs, or is kept stopped dark for its unsaved steps,
    // and is not fading out to clear itself; 0 when none.
    int32_t findPlaybackOfButton(const QString& name) const;
    // The playback that lights the button: the loaded one while its look is
    // on stage (`PlaybackQueries::playsOnStage`: running, paused or standing
    // on a step); not one stopped dark, by STOP or by the programmer's
    // Release, nor one kept for its unsaved steps. The button is then off,
    // and its next press plays it again.
    int32_t runningPlaybackOfButton(const QString& name) const;
    // A sequence button's face read again from its playback, as the press
    // about to act on it finds it; a face fading out stays "on" until the
    // fade has ended (a second press releases it again).
    void readSequenceFace(int32_t index);
    // The playback the button menu's edit entries work on: the active one,
    // else the one that still holds the sequence (stopped at its end); 0 when none.
    int32_t playbackToEditOfButton(const QString& name) const;
    // 1 plus the number of shown buttons named exactly name.
    int32_t returnNameCount(const QString& name) const;
    // Index of the shown button named name (surrounding blanks ignored); 0 when none.
    int32_t buttonIndex(const QString& name) const;

    // ---- Presses (buttonPress.cpp) ---------------------------------------------------
    // Every press, from the mouse or any other source, ends here. button: 1
    // left, 2 right; shift: the cross-fade flag of the load; x, y: twips
    // inside the 1125-twip face. A height of 500 or less releases the
    // button's group first (400 on multi buttons), more stacks; the page
    // press mode overrides the height. (x, y) in 15..400 x 765..1095 switches
    // a playing button's audio stepping, 750..1080 x 750..1080 its lock.
    void cmdSequence_MouseUp(int32_t index, int32_t button, int32_t shift, float x, float y);
    void dispatch(int32_t index, int32_t button, int32_t shift, float x, float y);
    // A bump button goes on at mouse-down; a left mouse-down starts the hold timer.
    void cmdSequence_MouseDown(int32_t index, int32_t button, int32_t shift, float x, float y);
    void cmdSequence_DblClick(int32_t index);
    // A press from the web remote: shows page tab `page` when another is in
    // view, then clicks button `button` in the middle of its face, where an
    // operator's click lands: the page's press mode and the button's group
    // decide as they do for that click. Ids that name no tab or no button
    // press nothing (the remote's model may be stale).
    void pressWebButton(int32_t button, int32_t page);
    // A press by a struck key: a sequence it starts loads at the key's
    // dimmer (see struckDimmer).
    void pressStruck(int32_t index, float y, int32_t dimmer);
    // Left / Up / Right arrow on a focused button: step back, audio start, step on.
    void cmdSequence_KeyDown(int32_t index, int32_t keyCode);
    // The fixed button: release everything on the page (true) or open the start wizard.
    void releaseAllAndCreateNew(bool release);
    void releaseTimelineButtons();
    void toggleSequenceButton(int32_t index, bool stack, int32_t crossFade);
    // Loads the button's sequence into the first free playback at the dimmer
    // percentage; the playback used, 0 when nothing was loaded.
    int32_t executecmdSequence(int32_t index, int32_t crossFade, int32_t dimmer);
    // Fades out the pressed, active, unlocked buttons of the calling button's
    // group (0: of no group; -1: every group).
    void releaseAllOnPage(int32_t callingIndex);
    void releaseSequenceButton(const clsSequence& s);
    bool isButtonLocked(int32_t index) const;
    bool isButtonAudioMode(int32_t index) const;
    bool isPlaybackFadingOut(int32_t playback) const;
    // Everything released and the pressed, multi and auto-pilot lists emptied.
    void removeAllButtonCollections();
    // The hold timer (100 ms): a press held past its fourth tick starts a
    // move; its first tick after the window's start replays the saved states.
    void buttonTimer_Timer();
    void startButtonTimer();
    void stopButtonTimer();
    TickTimer& holdTimer() { return *buttonTimer; }

    QString mouseDownButtonName;
    int32_t mouseDownButtonIndex = 0;
    bool buttonHeld = false;
    int32_t buttonHeldTicks = 0;
    bool firstLoad = false;      // the start-up replay has run
    float theCurrentY = 0;       // height of the last press after the page mode
    int32_t lastLoadedPlayback = 0;
    QString currentMultiEditing; // the multi the Multi Button Wizard edits
    // The window's side of a press: the button menu at the pointer (with
    // the edit entry's caption and what is enabled), the start wizard.
    struct MenuRequest {
        int32_t index = 0;
        bool editEnabled = false, bumpEnabled = false, bumpChecked = false;
        QString editCaption, midiCaption;
    };
    std::function<void(const MenuRequest&)> showButtonMenu;
    std::function<void()> openStartWizard;

    // ---- Button menu (buttonPress.cpp) -------------------------------------------------
    void clkSaveChangesToButton_Click();
    void cmdEditButton_Click();
    // Starts an off button (or makes a playing one current) for the fade-time dialog.
    void clkAdjustFadeInFadeOut_Click();
    void clkRefreshButtonSequecne_Click();
    void clkBumpOption_Click();
    bool isBumpButton(const QString& name) const;

    // ---- States, faces and the replay (buttonStates.cpp) ---------------------------------
    // Sets the state word and stores it per page in the show's shortcutsStatus.ini.
    void setButtonState(int32_t index, const QString& tag);
    void saveButtonLocked(bool locked, int32_t index);
    // Presses again every button that was on, page by page, once.
    void startUpSequencesFromIniFile();
    void replayButtonStates();
    // The lock and audio marks of a pressed button.
    void setOnPicture(int32_t index);
    // The face of a button: "FADING OUT" while fading; the wing lamp follows the state.
    void paintButtonFace(int32_t index, bool fading);
    // A playback ended its fade-out: the page is derived again, at most once
    // in 0.8 s; a refresh owed is paid by checkDoneWithFadeDelay.
    void doneWithFade(bool byPass);
    void checkDoneWithFadeDelay();
    // The page tabs that hold a pressed button.
    void markPlayingPages();
    std::vector<bool> playingTabs; // by tab index 1..pages (0 unused)

    // ---- Page press mode and groups (buttonGroups.cpp) ---------------------------------------
    QString pageMode; // "Release", "Stack", "Default"; empty until a page stored one
    QString pageModeCaption() const;
    void cmdLockorStack_Click();
    void loadPageMode();
    void savePageMode();
    std::vector<int32_t> groupCursor;     // 1..pageGroupCount: index of the group's GO button
    // The frame around a group's cursor button is hidden (1..10) while a
    // moving button crosses the group with no button at its left; the cursor
    // stays, and the next placing of the cursor shows the frame again.
    std::vector<bool> groupHighlightHidden = std::vector<bool>(pageSettings::maxGroups + 1, false);
    std::vector<int32_t> lastChosenInGroup = std::vector<int32_t>(51, 0);
    std::vector<int32_t> groupDimmer = std::vector<int32_t>(pageSettings::maxGroups + 1, 100); // 0 hidden: 100
    int32_t pageGroupCount() const { return int32_t(groups.size()); }
    int32_t returnButtonIndexForGroup(int32_t group) const;
    QString highlightNextButtonInGroup(int32_t group);
    QString highlightPreviousButtonInGroup(int32_t group);
    void highlightFirstButtonOfGroups(int32_t group, int32_t index);
    void pressGoFromSubmaster(int32_t group, int32_t crossFade, float overRideTime);
    void goOfGroup(int32_t group, int32_t crossFade, float overRideTime);
    // The cursor's neighbour in its row, direction 1 right / -1 left, at least
    // one width and less than reach widths away; 0 when none.
    int32_t rowNeighbour(int32_t group, int32_t direction, double reach);
    void sldrDimmer_Scroll(int32_t group);
    void adjustCurrentPageGroup(int32_t group, int32_t value);
    int32_t getGroupSubMaster(int32_t group);
    void saveGroupSubMaster(int32_t group);
    // The stored group of a button name on the first page, in tab order, that groups it.
    int32_t findGroupOfButton(const QString& name) const;
    // The stored level of the reference's group on its page; 100 for none or on a bad value.
    int32_t readButtonGroupDimmer(const clsSequence& s) const;
    // The dimmer of the key whose press runs now (pressStruck); none for
    // any other press. The key sets its playback's dimmer anyway once it
    // has pressed: loaded at it, the look's fade in starts from the stage
    // at the factor it plays at, where at its group's dimmer the key's
    // dimmer then scaled the look it faded from in one frame.
    std::optional<int32_t> struckDimmer;

    // Every pressed sequence button's playback re-claims its channels; the
    // wing's group lamps light.
    void refreshCurrentlyPlaying();
    void updateFadeOutText(const QString& sequenceFile, int32_t percent);
    // The face of the button of a sequence whose playback came on stage:
    // "on", registered as pressed, as the page's refresh marks it.
    void readFaceOf(const QString& sequenceFile);
    // A sequence button marked playing on `playback`: its face, its pressed
    // entry and its picture.
    void markPlaying(int32_t index, int32_t playback);

    // ---- Positions and moving ----------------------------------------------------------
    // Saves a button's position and group; an empty name saves the current button.
    void savePosition(const QString& name, float x, float y);
    // Where a new, copied or moved button first stands: this many twips in
    // from the window's right and bottom edges.
    static constexpr double newButtonInset = 1200;
    // The control wing (wingPlacement.cpp): a newly saved button without a
    // shortcut is offered for a wing control (on a page without button
    // groups); a button bound to a wing fader and still where new buttons
    // appear moves into that fader's column above the bottom of the window.
    void assignTessalyWing(const QString& buttonName);
    void autoAssignPosition(const QString& buttonName);
    // A new button takes a free place of the shown page: the new-button area
    // when no other button stands there, else the first place of the page's
    // grid clear of every other button. A button already placed keeps its
    // place (unless overRide). The two differ only in that the first is
    // flashed afterwards by its caller, the second is not.
    void saveNewButtonPosition(const QString& name, bool overRide);
    void placeNewButtonInFreePlace(const QString& name);
    // A newly saved button waits in the new-button area, which the lapse
    // tick flashes until the button is placed.
    void setFlashButton();
    void endFlash();
    // The new-button area's back colour (blue-green-red): yellow and dark grey
    // in turn while a new button flashes, dark grey otherwise.
    static constexpr int32_t newButtonGrey = 4210752, newButtonYellow = 65535;
    int32_t newButtonColour = newButtonGrey;
    void saveButtonGroupsOfPage();
    void cmdReset_Click();
    bool hasLeftNeighbour(int32_t index) const;
    int32_t buttonAtSamePosition(int32_t index) const;
    void clkMoveButton_Click();
    // The pointer (twips) while a button moves; coarse is Shift alone. Over
    // a group, a button that lands just right of another (or right of one a
    // row above) becomes the group's cursor; elsewhere in the group it hides
    // the group's cursor frame.
    void followMove(float x, float y, bool coarse);
    void dropMove();
    // A button held long enough to move that was let go where it stood was
    // pressed, not moved: the move is called off (true) and the release is
    // the press. False (nothing changed) when no button moves or it moved.
    bool callOffUnmovedHold();

    // ---- Groups --------------------------------------------------------------------------
    void loadPageGroups();
    void hideAllGroups();
    int32_t groupAtPoint(float x, float y) const { return pageSettings::groupAtPoint(groups, x, y); }
    // Creation mode: the next left press on the page opens a group that the
    // drag sizes. Off again with cancel or on a second call.
    void setGroupCreate(bool cancel);
    bool groupCreateMode = false;
    bool drawingNewGroup = false;
    // The page background's mouse (twips; button 1 left, 2 right; shift 1
    // is Shift alone): drawing a new group, and widening, heightening or
    // moving a shown one by its right edge, bottom edge or top-left corner,
    // after the button move of the same handlers.
    void Form_MouseDown(int32_t button, int32_t shift, float x, float y);
    void Form_MouseMove(int32_t button, int32_t shift, float x, float y);
    void Form_MouseUp(int32_t button, int32_t shift, float x, float y);
    // The hover test: the pointer shape over a group's zones, and with the
    // left button held the group whose edge or corner the drag takes.
    enum class GroupPointer { normal, sizeAll, sizeWestEast, sizeNorthSouth };
    GroupPointer groupPointer = GroupPointer::normal;
    void canIResizeAGroup(float x, float y, int32_t button);
    int32_t currentGroup = 0;
    int32_t widthResizeGroup = 0, heightResizeGroup = 0, movingGroup = 0;
    // Group dimmers and names ignore the mouse while a left press drags on the page.
    bool groupControlsEnabled = true;
    // Writes a group's rectangle, asking for its colour and name as told.
    void saveButtonGroup(int32_t group, bool askColor, bool askName);
    // The size a rectangle that was never used starts with.
    static constexpr double designGroupWidth = 3000, designGroupHeight = 2000;
    void deleteGroup(int32_t group);
    void renameGroup(int32_t group);
    void recolourGroup(int32_t group);

    // ---- Drives ----------------------------------------------------------------------------
    // A device arrived: when the drives grew in number since the last look,
    // the restore window opens for a show backup on the new drive.
    void checkForDrive();
    int32_t knownDriveCount = -1; // -1 before the window's first load counted them

    // ---- Page management (the page menu) -------------------------------------------------
    void clkDuplicatePage_Click();
    void clkRenamePage_Click();
    void deleteCurrentPage();
    void deleteAllPages();

    // ---- Button files (the button menu and the copy / move dialog) -------------------------
    void clkDeleteShortcut_Click();
    void clkRenameShortcut_Click();
    // Copies the button name of sourcePage to targetPage and asks whether to
    // delete the source; true when a copy was made.
    bool copyMoveButton(const QString& sourcePage, const QString& name, const QString& targetPage);

    // ---- Multi buttons ----------------------------------------------------------------
    // The members of the multi being saved, run or loaded, in order.
    std::vector<SequenceRef> multiMembers;
    QString currentMultiName;
    // The steps of the auto pilot being built or loaded.
    std::vector<SequenceRef> autoPilotSteps;
    bool autoPilotBuilding = false;
    bool insertStepPending = false;
    int32_t selectedStepRow = -1; // the step list's selected row
    bool beatsMode = true;        // the auto-pilot panel's interval mode
    QString txtBeats = QStringLiteral("32"), txtTime = QStringLiteral("1");

    // ---- Auto pilot (autoPilot.cpp) -------------------------------------------------------
    // The Start tool: "Start", "Stop" (running) or "Save Changes".
    QString startCaption = QStringLiteral("Start");
    bool autoPilotRunning = false;
    int32_t currentStep = 0; // from 1; 0 before the first step
    int32_t beatCount = 0;
    // The Beats tool's caption: the count each beat leaves ("Beats:0" after
    // a beat that moved the auto pilot on), kept until the next beat.
    QString beatsCaption = QStringLiteral("Beats");
    // Reads the auto-pilot file of button index into the steps and starts stepping.
    bool loadAutoPilotButton(int32_t index);
    void switchAutoPilotOff();
    // Presses a step's button (0: the step after the current one).
    void pressNextAutoPilotStep(int32_t step);
    // A left click on the step list's row (from 0; -1 none selected): that
    // step is pressed at once (with none, the next one) and the Start tool
    // offers "Save Changes" for what the list changed.
    void autoPilotRowClicked(int32_t row);
    // One beat (tap tempo or the beat detector): in beats mode it can move the auto pilot on.
    void recieveBeat();
    void cmdStart_Click();
    // The lapse tick (250 ms, 1000 ms once a beat moved the auto pilot on).
    void tmrLapse_Timer();
    void setIntervalMode(bool isTime);
    void storeStepInterval(bool isTime);
    // The panel's up-down arrows (direction 1 up, -1 down): minutes by 1
    // within 0..10 or beats by 16 within 0..5000, that mode selected and the
    // current step given the new wait.
    void stepIntervalBox(bool isTime, int32_t direction);
    // A box's text stepped as those arrows step it.
    static QString steppedInterval(const QString& text, bool isTime, int32_t direction);
    void removeAutoPilotStep(int32_t step);
    // The step list's menu: "Insert Event" waits for the next press and says
    // so; "Delete Event" removes the selected row's step (selectedStepRow)
    // and goes back to step 1, or says that no row is selected.
    void clkInsertAutoEvent_Click();
    void clkDeleteAutoEvent_Click();
    TickTimer& lapseTimer() { return *tmrLapse; }
    // The trigger settings beside the panel: one tap of tap tempo (Tap Sync),
    // and the audio trigger window shown with its left edge at leftTwips or
    // hidden again (Trigger Settings). Its mark is 255 while the window is
    // shown and 16512 once hidden.
    void cmdTap_Click();
    void cmdSettings_Click(int32_t leftTwips);
    QString settingsCaption = QStringLiteral("Trigger Settings");
    int32_t settingsMark = 0;
    // The step list's lines: "<name>  Release: True".
    QStringList stepLines() const;
    // Loads a multi (or auto-pilot) file: button index of the shown page, or
    // the full path withName; false when it cannot be read.
    bool loadMultiButton(int32_t index, const QString& withName);
    // Switches the loaded multi's members on (at the group's level) or off.
    void executeMulti(bool turnOn);
    void switchMulti(bool turnOn);
    void releaseAllMultiOnPage(int32_t callingIndex, bool all);
    // The members of the shown page's multi of that name; empty when none.
    std::vector<SequenceRef> returnMultiCollection(const QString& name);
    void clearMultiCollection();
    // Files the pressed buttons as the multi name (no extension) of the shown page.
    bool saveMultiButtonClicked(const QString& name);
    // Writes the auto-pilot steps as name (no extension); overWrite saves a loaded one back.
    bool saveAutoDMXPilot(const QString& name, bool overWrite);
    void createNewAutoPilot(bool on);
    void recordPressForBuilder(int32_t index, int32_t stack);
    void setMultiCollectionToNothing();
    // Appends a member by its sequence name (no page: it lies in the show folder).
    void addToMultiCollection(const QString& theName);
    // Writes the members as the multi button name (no extension) of the shown
    // page; hidden marks members saved from all playbacks. The new button
    // gets a position and flashes. False, with a message, when the name cannot
    // be a button or the file cannot be written.
    bool saveMultiButton(const QString& name, bool isNewHiddenMultiType);

    // ---- Daily button timers (buttonTimers.cpp) -------------------------------------------
    // Looks the present minute up in the show's timers and carries out a due
    // action once (from the refresh tick, every 26th tick).
    void checkTimers();
    // Brings the button of the page (its tab clicked first) into the asked
    // state with a left press; nothing when it is there already.
    void switchTimedButton(const QString& page, const QString& button, bool on, const QDateTime& at);
    bool returnIfTimerIsActive(const QString& button, const QString& page) const;

    // ---- Re-patch ------------------------------------------------------------------------
    void moveSequenceData(int32_t oldStart, int32_t newStart, int32_t oldEnd, int32_t newEnd, int32_t activeUniverse);

private:
    void changed();
    void hideButtons();
    void placeNewButton(const QString& name, bool overRide);
    // (top, left) of the first free place for a new button (see placeNewButtonInFreePlace).
    std::pair<double, double> freeNewButtonPlace(const QString& name) const;
    void registerPressedButton(const SequenceRef& s, const QString& name);
    QString sequenceRelative(const QString& page, const QString& name) const;
    void paintRunning(int32_t index, bool running);
    void addBuilderStep(const QString& name, bool release, int32_t position);
    void pressMulti(int32_t index);
    void pressAutoPilot(int32_t index);
    void pressTimeline(int32_t index);
    void pressSequence(int32_t index, int32_t shift, float x, float y, int32_t playback);
    void stopLongPress();
    bool pressedFor(const QString& page, int32_t index) const;
    // Reads the button's shortcut into its face label; the shortcut as stored.
    QString readShortcutLabel(int32_t index);
    void wingLamp(int32_t index, const QString& shortcut);
    // Keeps a value of shortcutsStatus.ini (a state word under the page's
    // name, or "Locked") for the write after the batch.
    void keepButtonStatus(const QString& name, const QString& key, const QString& value);
    // Hands each states file changed since the last write to the file
    // writer, once, whole.
    void writeButtonStates();
    // The states files inside `folder` are about to be deleted: their values
    // not written yet, here and in the file writer, are dropped.
    void forgetStatesIn(const QString& folder);
    // Values not written yet, by file and (button, key): a burst of presses
    // (a MIDI batch) writes each file once, after the batch.
    std::map<QString, std::map<std::pair<QString, QString>, QString>> unwrittenStates;
    std::unique_ptr<TickTimer> buttonTimer;
    std::unique_ptr<TickTimer> tmrLapse;
    QString lastTimerAction; // action, page, button and minute of the last timed press
    QString lastTimerLookup; // file, minute, size and time of the timer file at the last look-up
    int64_t stepStartMs = 0; // monotonic: a wait never breaks however long the console runs
    int64_t lastFlashMs = 0;  // the new-button area's last change of colour
    int64_t lastFadeDoneMs = -1000000;
    bool fadeDoneDeferred = false;
    bool deleteButtonFiles(const QString& page, const QString& name, shortcutFiles::ButtonKind kind);
    QString freeCopyName(const QString& page, const QString& name) const;
    bool copyButtonFiles(const QString& sourcePage, const QString& sourceName, const QString& targetPage,
                         const QString& targetName, shortcutFiles::ButtonKind kind);
    float movingButtonTop = 0, movingButtonLeft = 0;
    // Top-left corner of the group under the last press, and the buttons it held then.
    float anchorX = 0, anchorY = 0;
    struct ButtonPlace {
        double left = 0, top = 0;
        int32_t index = 0;
    };
    std::vector<ButtonPlace> groupButtonPositions;
    // The size each rectangle (1..10) last had on the page: a new group opened
    // by a click without a drag keeps it.
    std::vector<std::pair<double, double>> groupShapeSizes =
        std::vector<std::pair<double, double>>(pageSettings::maxGroups + 1, {designGroupWidth, designGroupHeight});
    bool playbackOnlyMode() const;
    double currentRowTop = 0;
};
