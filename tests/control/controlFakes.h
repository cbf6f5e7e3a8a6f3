/*
 * Stands in for the services that external control talks to and turns their calls into short text
 * entries that tests compare word for word. Tests set plain fields beforehand, such as buttons,
 * playing, loaded and handles, to steer what the fakes answer, and read the logs afterwards.
 * Pages, masters and console log through CallLog and can share a journal; playback and palette
 * keep a list of their own, so their calls never show up in that journal. Plain queries, such as
 * button names, are not logged.
 */
#pragma once
// Recording fakes of the pages, the playbacks, the masters, the console and
// the palette window for external control: what the receivers press, set
// and light. Shared by the control tests and the MIDI dispatch fuzz target.

#include "control/controlEngine.h"
#include "shell/services/consoleService.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"

#include <QMap>
#include <QStringList>
#include <vector>

// The calls a fake records, in order; with `journal` set, also into one
// list several fakes share, so a test sees their order across receivers.
struct CallLog {
    QStringList calls;
    // Not owned: the list must outlive the fake's last recorded call. Null means that only the
    // fake's own list is filled.
    QStringList* journal = nullptr;
    void record(const QString& call) {
        calls << call;
        if (journal) *journal << call;
    }
};

// Pages of named buttons with state words; presses recorded as
// "press <index> y<y>" and flip a sequence button between on and off.
class FakePages final : public ShortcutsService, public CallLog {
public:
    // The end of the tag, on or off, is the part a press changes.
    struct Button {
        QString name, tag;
    };
    QString currentPage() override { return page; }
    int32_t currentPageButtonCount() override { return int32_t(buttons.size()); }
    // Button numbers start at 1 and the vector at 0, hence the minus one. Numbers out of range
    // give an empty string.
    QString buttonName(int32_t i) override { return valid(i) ? buttons[size_t(i - 1)].name : QString(); }
    QString buttonState(int32_t i) override { return valid(i) ? buttons[size_t(i - 1)].tag : QString(); }
    void cmdSequence_MouseUp(int32_t i, int32_t, int32_t, float, float y) override {
        // Recorded before the range check, so a press on a button that does not exist still shows
        // in the log.
        record(QStringLiteral("press %1 y%2").arg(i).arg(double(y)));
        if (!valid(i)) return;
        QString& tag = buttons[size_t(i - 1)].tag;
        // Replaces just the ending and keeps what stands before it: "seq off" becomes "seq on",
        // and the next press turns it back. A tag with neither ending stays as it is.
        if (tag.endsWith(QLatin1String("off"))) tag.replace(tag.size() - 3, 3, QStringLiteral("on"));
        else if (tag.endsWith(QLatin1String("on"))) tag.replace(tag.size() - 2, 2, QStringLiteral("off"));
    }
    QStringList pageNames() override { return pages; }
    void showPage(int32_t tab) override {
        record(QStringLiteral("page %1").arg(tab));
        // Tabs count from 1, so tab 2 shows Page 2. A tab out of range is logged but leaves the
        // current page alone.
        if (tab >= 1 && tab <= pages.size()) page = pages[tab - 1];
    }
    // Gives 0 for a button that has no entry in playing.
    int32_t findPlaybackOfButton(const QString& name) override { return playing.value(name, 0); }
    void releaseAllOnPage(int32_t i) override { record(QStringLiteral("releaseAll %1").arg(i)); }
    // The flag prints as 1 or 0, as in "releaseMultis 2 1".
    void releaseAllMultiOnPage(int32_t i, bool all) override { record(QStringLiteral("releaseMultis %1 %2").arg(i).arg(all)); }
    void switchAutoPilotOff() override { record(QStringLiteral("autoPilotOff")); }
    void releaseTimelineButtons() override { record(QStringLiteral("releaseTimelines")); }
    void refreshPageOnly() override { record(QStringLiteral("refresh")); }
    void loadPageButtons() override { record(QStringLiteral("tabs")); }
    void autoAssignPosition(const QString& name) override { record(QStringLiteral("place ") + name); }
    // The log turns the arguments round: button 5 on page 2 reads "web 2 5". The page argument
    // hides the member of the same name, so the current page does not change.
    void pressWebButton(int16_t button, int16_t page) override { record(QStringLiteral("web %1 %2").arg(page).arg(button)); }

    // With no buttons nothing is valid, and 0 never is.
    bool valid(int32_t i) const { return i >= 1 && i <= int32_t(buttons.size()); }
    QString page = QStringLiteral("Page 1");
    QStringList pages{QStringLiteral("Page 1"), QStringLiteral("Page 2"), QStringLiteral("Page 3")};
    std::vector<Button> buttons;
    QMap<QString, int32_t> playing;
};

// Logs the playback before the value, so setDimmerValue(40, 2) reads "dimmer 2 40". The flags of
// setPause and playLoadedSequence are left out, so a test cannot tell from the log how they were
// set.
class FakePlayback final : public PlaybackService {
public:
    void setDimmerValue(int32_t v, int32_t p) override { calls << QStringLiteral("dimmer %1 %2").arg(p).arg(v); }
    void increaseFadeTimeSliderValue(int32_t p) override { calls << QStringLiteral("fade+ %1").arg(p); }
    void decreaseFadeTimeSliderValue(int32_t p) override { calls << QStringLiteral("fade- %1").arg(p); }
    void setPause(int32_t p, bool) override { calls << QStringLiteral("pause %1").arg(p); }
    void playLoadedSequence(int32_t p, bool, bool, bool) override { calls << QStringLiteral("play %1").arg(p); }
    bool returnIfFilenameIsLoaded(const QString& file, int32_t& p) const override {
        // Written on a miss too: p becomes 0, overwriting whatever the caller had in it, and the
        // result is false.
        p = loaded.value(file, 0);
        return p > 0;
    }
    QMap<QString, int32_t> loaded;
    QStringList calls;
};

// The masters' receivers answer from `handles`; every call is recorded.
class FakeMasters final : public MastersService, public CallLog {
public:
    bool pageSubmastersRecieveMidiNote(int32_t n, int32_t c, int32_t v) override {
        record(QStringLiteral("submasters %1 %2 %3").arg(n).arg(c).arg(v));
        // True only when a test has put "submasters" into handles. The two receivers below return
        // false whatever the list holds.
        return handles.contains(QStringLiteral("submasters"));
    }
    bool recieveMidiGO(int32_t n, int32_t c, int32_t v) override {
        record(QStringLiteral("go-key %1 %2 %3").arg(n).arg(c).arg(v));
        return false;
    }
    // Takes c before n, unlike the two receivers above, and logs them in that order, so expected
    // entries must swap the first two numbers.
    bool topBarRecieveMidiNote(int32_t c, int32_t n, int32_t v) override {
        record(QStringLiteral("topbar %1 %2 %3").arg(c).arg(n).arg(v));
        return false;
    }
    void setGroupSubmaster(int32_t g, int32_t v) override { record(QStringLiteral("sub %1 %2").arg(g).arg(v)); }
    void setGrandMaster(int32_t v) override { record(QStringLiteral("grand %1").arg(v)); }
    void submastersBlackOut_Click() override { record(QStringLiteral("blackout")); }
    void pressStripGo(int32_t g) override { record(QStringLiteral("GO %1").arg(g)); }
    void stepStrip(int32_t g, bool forward) override { record(QStringLiteral("%1 %2").arg(forward ? "fwd" : "bwd").arg(g)); }
    bool programingMode() override { return programming; }
    // Clears the flag and never sets it; a test that wants programming mode sets the field itself.
    void cmdPlaybackMode_Click() override {
        programming = false;
        record(QStringLiteral("playbackMode"));
    }
    bool programming = false;
    QStringList handles;
};

class FakeConsole final : public ConsoleService, public CallLog {
public:
    void Keyshortcuts(int32_t k, int32_t s) override { record(QStringLiteral("console down %1 %2").arg(k).arg(s)); }
    void keyshortcutsup(int32_t k, int32_t s) override { record(QStringLiteral("console up %1 %2").arg(k).arg(s)); }
    bool recieveMidiNote(const QString& n, const QString& c, const QString& v) override {
        // Passing the three strings in one arg call fills the places in a single pass, so a
        // percent sign inside a value is not taken for another place.
        record(QStringLiteral("main %1 %2 %3").arg(n, c, v));
        return false;
    }
};

class FakePalette final : public PresetsService {
public:
    bool recieveMidiNote(const QString& c, const QString& n, const QString& v) override {
        calls << QStringLiteral("palette %1 %2 %3").arg(c, n, v);
        return handles;
    }
    // A single switch for the palette's one receiver, whereas the masters' handles is a list of
    // names.
    bool handles = false;
    QStringList calls;
};

// The assignment dialog's window as the engine sees it: shown until it asks
// to be closed.
class FakeControlWindows final : public ControlWindows {
public:
    void showAssignDialog() override { shown = true; }
    bool assignDialogVisible() override { return shown; }
    void assignDialogChanged(bool close) override {
        // A change that does not ask to close leaves the window as it was, so shown stays true
        // while the dialog is learning.
        if (close) shown = false;
    }
    bool shown = false;
};
