/*
 * Plays the part of the playback and patch services from plain maps and sets, which a test fills
 * directly before it acts and reads afterwards. Calls that change a playback mostly leave a line
 * of text in one shared list, so a test can check their order as well as their number. Reads leave
 * no line, and neither do writes of levels and priorities, which are checked in their maps. A
 * playback missing from a map reads as a default, so a test sets up just what it needs.
 */
#pragma once
// Fakes for the console's tests: a playback set that keeps its steps' levels
// and records the facade calls, and a layout whose selection a test sets.

#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"

#include <QStringList>
#include <map>
#include <set>
#include <tuple>

class FakePlaybacks : public PlaybackService {
public:
    // (playback, step, channel) -> level.
    std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> levels;
    // Read through count() and at(), which add no entry, so asking about an unknown playback gives
    // 0 and leaves the maps as they were.
    std::map<int32_t, int32_t> steps, currentStep;
    std::set<int32_t> runningSet;
    QStringList calls; // "name(playback)" in order

    int32_t getMaxSteps(int32_t p) const override { return steps.count(p) ? steps.at(p) : 0; }
    void setMaxStepsValue(int32_t p, int32_t n) override {
        steps[p] = n;
        calls << QStringLiteral("setMaxStepsValue(%1,%2)").arg(p).arg(n);
    }
    // Storing a level does not raise the playback's step count. The code under test has to call
    // setMaxStepsValue itself when it writes past the end.
    bool recieveChaserValueData(int32_t ch, int32_t s, int32_t v, int32_t p) override {
        levels[{p, s, ch}] = v;
        return true;
    }
    // Looks up with find() because operator[] would insert a 0, and a test comparing the whole map
    // before and after would then see a change made by reading.
    int32_t sendChaserValueFromPlayback(int32_t ch, int32_t s, int32_t p) override {
        auto it = levels.find({p, s, ch});
        return it == levels.end() ? 0 : it->second;
    }
    bool getChaserFlag(int32_t p) const override { return runningSet.count(p) > 0; }
    int32_t returnCurrentStep(int32_t p) const override { return currentStep.count(p) ? currentStep.at(p) : 0; }
    int32_t thecurrentStep(int32_t p) const override { return returnCurrentStep(p); }
    bool SendMefadeTimeFromMain(int32_t p, bool all) override {
        calls << QStringLiteral("SendMefadeTimeFromMain(%1,%2)").arg(p).arg(all);
        return true;
    }
    void updateDisplayData(int32_t p) override { calls << QStringLiteral("updateDisplayData(%1)").arg(p); }
    void StepFoward(int32_t p) override { calls << QStringLiteral("StepFoward(%1)").arg(p); }
    void stepBackWards(int32_t p) override { calls << QStringLiteral("stepBackWards(%1)").arg(p); }
    void copyscene(int32_t p) override { calls << QStringLiteral("copyscene(%1)").arg(p); }
    void pastescene(int32_t p) override { calls << QStringLiteral("pastescene(%1)").arg(p); }
    // Playbacks 1..documents; priority 5 unless set.
    int32_t documents = 0;
    std::map<int32_t, int32_t> priority;
    std::map<int32_t, QString> files;
    // Numbers below 1 are no playback and give 0. Otherwise a priority set by a test or by
    // setPlaybackPriority wins over the default of 5.
    int32_t reportPlayBackPriority(int32_t p) const override {
        return p < 1 ? 0 : priority.count(p) ? priority.at(p) : 5;
    }
    int32_t DocumentCount() const override { return documents; }
    // Gives the lowest numbered playback with a priority of 10 or more. With none, or with no
    // documents at all, the answer is 1.
    int32_t returnFirstPlayback() const override {
        for (int32_t p = 1; p <= documents; ++p)
            if (reportPlayBackPriority(p) >= 10) return p;
        return 1;
    }
    // Hands back the playback's own number through n, and an empty name when no file was set for
    // it.
    QString getCurrentSequence(int32_t p, int32_t& n) const override {
        n = p;
        return files.count(p) ? files.at(p) : QString();
    }
    // The three flags are dropped from the record. Starting also puts the playback among the
    // running ones, which getChaserFlag and playbackOnStage then report.
    void playLoadedSequence(int32_t p, bool, bool, bool) override {
        calls << QStringLiteral("play(%1)").arg(p);
        runningSet.insert(p);
    }
    // For a priority of 10 or more it returns before the record is written, so a refused stop
    // leaves no trace in the calls.
    void stopLoadedSequence(int32_t p) override {
        // A locked playback keeps running.
        if (reportPlayBackPriority(p) >= 10) return;
        calls << QStringLiteral("stop(%1)").arg(p);
        runningSet.erase(p);
    }
    void setPause(int32_t p, bool) override { calls << QStringLiteral("pause(%1)").arg(p); }
    void setChaseMode(int32_t p, int32_t mode, bool) override { calls << QStringLiteral("mode(%1,%2)").arg(p).arg(mode); }
    // Leaves nothing in the calls; tests read the priority map instead. The value takes effect at
    // once, so a 10 set here makes the next stop be refused.
    void setPlaybackPriority(int32_t p, int32_t prio, bool) override { priority[p] = prio; }
    // Playbacks holding steps nobody saved: a clear that keeps them keeps them.
    std::set<int32_t> unsavedSet;
    // A kept playback stops running but holds on to its file, and false tells the caller that it
    // was not cleared. Being in unsavedSet is not enough: with any other value of how it is
    // cleared like the rest.
    bool letGoOfPlaybacks(int32_t p, UnsavedSteps how) override {
        if (how == UnsavedSteps::keep && unsavedSet.count(p)) {
            calls << QStringLiteral("keep(%1)").arg(p);
            runningSet.erase(p);
            return false;
        }
        calls << QStringLiteral("clear(%1)").arg(p);
        files.erase(p);
        runningSet.erase(p);
        return true;
    }
    void hidePlayback(int32_t p) override { calls << QStringLiteral("hide(%1)").arg(p); }
    void fadeOutSequence(int32_t p) override { calls << QStringLiteral("fadeOut(%1)").arg(p); }
    // The new playback takes the next number and becomes current straight away: with 3 documents
    // it is number 4, and calls made for the current playback after that go to 4.
    void clkAddPlaybackControl(int32_t, bool, bool, bool) override {
        calls << QStringLiteral("new");
        shell().state.currentPlayback = ++documents;
    }
    // The record leaves out the fade time, so a test can check the playback and the step but not
    // how long the fade was to take.
    void fadeFromCurrentOverride(int32_t p, int32_t step, float) override {
        calls << QStringLiteral("fadeTo(%1,%2)").arg(p).arg(step);
    }
    void goToStep(int32_t p, int32_t step) override { calls << QStringLiteral("goToStep(%1,%2)").arg(p).arg(step); }
    // The spaces around the name are deliberate: they make a caller that forgets to trim show up
    // in a comparison.
    QString getSceneName(int32_t, int32_t step) const override { return QStringLiteral("  Look %1 ").arg(step); }
    std::map<int32_t, int32_t> dimmer; // playback -> percent
    // A playback whose dimmer was never set stands at full, 100 percent.
    int32_t getDimmerValue(int32_t p) const override { return dimmer.count(p) ? dimmer.at(p) : 100; }
    // The value comes first in the arguments but second in the record: setDimmerValue(70, 3) is
    // noted as setDimmer(3,70).
    void setDimmerValue(int32_t v, int32_t p) override {
        dimmer[p] = v;
        calls << QStringLiteral("setDimmer(%1,%2)").arg(p).arg(v);
    }
    void setWaitForGO(int32_t p, bool wait) override { calls << QStringLiteral("waitForGO(%1,%2)").arg(p).arg(wait); }
    // Each playback's own blackout.
    std::set<int32_t> blackedOut;
    bool playbackBlackedOut(int32_t p) const override { return blackedOut.count(p) > 0; }
    // Put together afresh from the running set, the blackout set and the files, so it agrees with
    // what the other methods report. The stage is either playing or stopped here.
    PlaybackOnStage playbackOnStage(int32_t p) const override {
        PlaybackOnStage s;
        s.stage = runningSet.count(p) ? PlaybackStage::playing : PlaybackStage::stopped;
        s.blackedOut = playbackBlackedOut(p);
        s.file = files.count(p) ? files.at(p) : QString();
        return s;
    }
    // A call for all playbacks is noted and then returns, leaving the set as it was; a call for
    // one playback adds or removes that playback. The last two flags are ignored.
    void blackOutPlaybacks(int32_t p, bool on, bool all, bool, bool) override {
        calls << QStringLiteral("blackOut(%1,%2)").arg(p).arg(on);
        if (all) return;
        if (on) blackedOut.insert(p);
        else blackedOut.erase(p);
    }
};

// Keeps the selected fixtures and the current one apart: changing the selection, or clearing it,
// does not move the current fixture.
class FakeSelection : public PatchService {
public:
    std::set<int32_t> selected;
    int32_t current = 0;
    bool isSelected(int32_t f) override { return selected.count(f) > 0; }
    int32_t returnSelectCount() override { return int32_t(selected.size()); }
    int32_t currentFixtureNumber() override { return current; }
    void setSelected(int32_t f, bool on) override {
        if (on) selected.insert(f);
        else selected.erase(f);
    }
    // The click on an empty point of the layout clears the selection.
    void clearSelection() override { selected.clear(); }
    QString layer = QStringLiteral("View 1");
    QString currentFixtureLayer() override { return layer; }
    void changeFixtureLayer(const QString& l) override { layer = l; }
};
