/*
 * Keeps the grand master level, the blackout state and the playback fader strips, and passes work
 * on the page strips, the master fade-out and the top bar to its three parts. A typical call
 * stores the new state, tells the playback, page or wing services, and ends in changed(). That
 * hands one refresh of the attached views to AfterTick, or runs it directly when there is no
 * shell. Levels fed by the playback engine land in submasterMemory, indexed by channel from 1, and
 * go on to fadeOut. A playback strip has to be created with loadAnotherFader before moves to its
 * number have an effect.
 */
#include "masters/mastersEngine.h"

#include "shell/afterTick.h"
#include "shell/services/controlService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"

#include <algorithm>
#include <cmath>

// The parts receive a reference to an engine still under construction. Members declared after
// them, such as submasterMemory and playbackFaders, do not exist yet, so the parts' constructors
// must not use them.
MastersEngine::MastersEngine() : submasters(*this), fadeOut(*this), top(*this) {}

MastersEngine::~MastersEngine() {
    // AfterTick may still hold the refresh marked by changed(), whose callback captures this
    // engine. Forgetting it here keeps that callback from running on a destroyed object.
    if (hasShell())
        if (AfterTick* after = shell().loadedEngine<AfterTick>()) after->forget(this);
}

// ---- Grand master and blackout -------------------------------------------------

void MastersEngine::lblBlackout_Click() {
    // The playback engine blacks out (or restores) playback 1 and every
    // visible playback; hidden ones are left alone.
    blackoutOn = !blackoutOn;
    // The flag is already flipped here, so code that asks returnGrandBlackoutState() during these
    // calls gets the new state.
    labelTextColour = blackoutOn ? 0x80FF : 0xFFFFFF;
    shell().mainWindowDisplays().showGrandBlackout(blackoutOn);
    shell().playbackTransport().blackOutPlaybacks(1, blackoutOn, true, false, false);
    changed();
}

int32_t MastersEngine::faderGrey(int32_t value) {
    const int32_t g = int32_t(std::nearbyint(double(value) * 2.5));
    return g + 256 * g + 65536 * g;
}

void MastersEngine::setGrandMaster(int32_t value) {
    grandMasterValue = std::clamp(value, 0, 100);
    sldrGrandMaster_Scroll();
}

void MastersEngine::setGrandMasterValueOnly(int32_t value) {
    // Takes effect when each playback next computes its factor.
    grandMasterValue = std::clamp(value, 0, 100);
    // The pages hear of the new level at once, but adjustGranmaster() is not called, which is the
    // difference from setGrandMaster.
    shell().shortcutsPages().grandMasterMoved(grandMasterValue);
    changed();
}

// Takes no value, so the caller must have stored grandMasterValue first; setGrandMaster and the
// wing's controller 1 both do.
void MastersEngine::sldrGrandMaster_Scroll() {
    shell().playbackTransport().adjustGranmaster();
    shell().shortcutsPages().grandMasterMoved(grandMasterValue);
    changed();
}

// The face selects the branch: white goes to blackout, anything else goes back. Both branches flip
// the state through lblBlackout_Click, then set this face and the top bar's face alike so the two
// buttons agree, and send note 119 to the wing if one is attached.
void MastersEngine::submastersBlackOut_Click() {
    ControlService& wing = shell().control();
    if (submastersBlackoutFace == 0xFFFFFF) {
        lblBlackout_Click();
        submastersBlackoutFace = 0;
        top.blackoutFace = 0;
        if (wing.controlWingAttached()) wing.sendWingNoteOn(1, 119, 64);
    } else {
        lblBlackout_Click();
        submastersBlackoutFace = 0xFFFFFF;
        top.blackoutFace = 0xFFFFFF;
        if (wing.controlWingAttached()) wing.sendWingNoteOff(1, 119, 0);
    }
    // lblBlackout_Click has already called changed(), but before the faces were set; views
    // refreshed at once would otherwise keep showing the old faces.
    changed();
}

void MastersEngine::cmdMasterPause_Click() {
    shell().playbackTransport().setPause(shell().state.currentPlayback, true);
}

// ---- Memories -----------------------------------------------------------------------

void MastersEngine::submasterSetMyValuemem(int16_t value, int32_t channel) {
    // Channels count from 1 and slot 0 is spare, hence total + 1 slots. The max keeps a negative
    // total from turning into a huge size. Resizing keeps the levels already stored and fills new
    // slots with 0; a channel outside 1..total is ignored.
    const int32_t total = shell().state.totalChannels;
    submasterMemory.resize(size_t(std::max(total, 0) + 1), 0);
    if (channel >= 1 && channel <= total) submasterMemory[size_t(channel)] = value;
}

void MastersEngine::masterFaderSetMyValuemem(int16_t value, int32_t channel) { fadeOut.setMyValuemem(value, channel); }

void MastersEngine::setStepValueMemories(int32_t totalChannels, const std::vector<int32_t>& channels,
                                         const std::vector<int16_t>& levels) {
    // Whole arrays at once: a step change would otherwise make two calls for every channel of the show.
    const int32_t total = shell().state.totalChannels;
    submasterMemory.resize(size_t(std::max(total, 0) + 1), 0);
    // Limited by both counts so that the fill stays inside the vector. With 512 channels in the
    // shell and totalChannels 100, slots 1..100 are cleared and 101..512 keep their levels.
    const int32_t last = std::min(total, totalChannels);
    if (last >= 1) std::fill(submasterMemory.begin() + 1, submasterMemory.begin() + last + 1, 0);
    // Lists of unequal length are read up to the shorter one, and if a channel is listed twice the
    // later level wins.
    for (size_t i = 0; i < channels.size() && i < levels.size(); ++i)
        if (channels[i] >= 1 && channels[i] <= last) submasterMemory[size_t(channels[i])] = levels[i];
    fadeOut.setStepValueMemories(totalChannels, channels, levels);
}

// ---- Playback fader strips --------------------------------------------------------

void MastersEngine::loadAnotherFader(int32_t number, const QString& alias, const QString& numberText) {
    if (number < 1 || playbackFaders.count(number)) return; // an existing strip stays as it is
    PlaybackFaderStrip s;
    s.name = alias;
    s.numberText = numberText;
    const auto last = playbackFaders.find(lastLoadedFader);
    // Strip 1 created first stands at the first place; created after others
    // it takes the next place like any strip, rather than landing on the last.
    const bool first = last == playbackFaders.end();
    // Places are 750 apart, counted from the strip loaded last. Loading 1, 2, 3 gives 0, 750,
    // 1500; loading 5 first gives 750, and strip 1 after it gets 1500.
    s.left = (first ? 0 : last->second.left) + (number == 1 && first ? 0 : 750);
    playbackFaders[number] = s;
    lastLoadedFader = number;
    changed();
}

// The level goes to the playback on every call, but only a dragged move may stop or start its
// sequence. An unknown number does nothing.
void MastersEngine::playbackFaderMoved(int32_t number, int32_t value, bool dragged) {
    auto it = playbackFaders.find(number);
    if (it == playbackFaders.end()) return;
    PlaybackFaderStrip& s = it->second;
    s.fader = std::clamp(value, 0, 100);
    s.percentText = QString::number(s.fader) + QStringLiteral(" %");
    PlaybackQueries& queries = shell().playbackQueries();
    PlaybackTransport& transport = shell().playbackTransport();
    transport.setDimmerValue(s.fader, number);
    if (dragged) {
        // Dragging to 0 stops a running sequence and notes that the fader did it. A later drag
        // above 0 restarts only a sequence with that note, so one stopped in another way stays
        // stopped.
        if (s.fader == 0) {
            if (queries.getChaserFlag(number)) {
                transport.stopLoadedSequence(number);
                s.stoppedByFader = true;
                s.restartedByFader = false;
            }
        } else if (s.stoppedByFader && !queries.getChaserFlag(number)) {
            transport.playLoadedSequence(number, true, false, false);
            s.stoppedByFader = false;
            s.restartedByFader = true;
        }
    }
    changed();
}

void MastersEngine::playbackFaderGo(int32_t number) {
    shell().playbackTransport().playLoadedSequence(number, false, false, false);
    shell().playbackTransport().setChaseMode(number, 0, false);
}

void MastersEngine::applyPlaybackFader(int32_t number) {
    const auto it = playbackFaders.find(number);
    // Sends the stored level again as a move that is not a drag, so it cannot start or stop the
    // sequence.
    if (it != playbackFaders.end()) playbackFaderMoved(number, it->second.fader, false);
}

// Counts as a drag, so 0 can stop the sequence and a higher level can restart it. The percentage
// is limited to 0..100 and rounded, 49.5 becoming 50.
void MastersEngine::setPlaybackFader(int32_t number, double percent) {
    if (playbackFaders.count(number))
        playbackFaderMoved(number, int32_t(std::lround(std::clamp(percent, 0.0, 100.0))), true);
}

void MastersEngine::showActivePlayback(int32_t number) {
    activePlayback = number;
    changed();
}

void MastersEngine::unloadPlaybackFaders() {
    // This is the vector in the shell's state, not the engine's own submasterMemory of the same
    // name.
    std::fill(shell().state.submasterMemory.begin(), shell().state.submasterMemory.end(), 100);
}

// ---- Top bar -----------------------------------------------------------------------------

void MastersEngine::showTopBarText(const QString& text) {
    topBarText = text;
    changed();
}

void MastersEngine::setProgramingModeEnabled(bool enabled) {
    top.programingModeEnabled = enabled;
    changed();
}

void MastersEngine::setProgrammingControlsEnabled(bool enabled) {
    top.programmingControlsEnabled = enabled;
    changed();
}

void MastersEngine::setGroupButtonText(const QString& text) {
    top.groupButtonText = text;
    changed();
}

void MastersEngine::setButtonModeText(const QString& text) {
    top.buttonModeText = text;
    changed();
}

// ---- Page submasters ----------------------------------------------------------------------

void MastersEngine::loadNewSubmaster(int32_t index, int32_t colour, const QString& name) {
    // The strips' setters do not tell the views themselves, so these forwarding methods call
    // changed() after them. Calling submasters directly leaves the windows stale.
    submasters.loadNewSubmaster(index, colour, name);
    changed();
}
void MastersEngine::unloadNewSubmaster(int32_t index) {
    submasters.unloadNewSubmaster(index);
    changed();
}
void MastersEngine::showAllSubmasters() {
    submasters.showAllSubmasters();
    changed();
}
void MastersEngine::setPageSubmasterCount(int32_t count) {
    // The limit matters because loops in the strips' code index up to this count without checking
    // each strip.
    submasters.pageSubmasterCount = std::clamp(count, 0, int32_t(stripLayout::maxStrips));
    changed();
}
void MastersEngine::setGroupsCurrrentSequence(int32_t group, const QString& sequence) {
    submasters.setGroupsCurrrentSequence(group, sequence);
    changed();
}
void MastersEngine::updateNextSequence(int32_t group, const QString& sequence) {
    submasters.updateNextSequence(group, sequence);
    changed();
}
void MastersEngine::updateCrossFadeTime(int32_t group, float time) {
    submasters.updateCrossFadeTime(group, time);
    changed();
}
void MastersEngine::setGroupSubmaster(int32_t group, int32_t value) {
    submasters.setGroupFader(group, value);
    changed();
}
void MastersEngine::pressStripGo(int32_t group) {
    submasters.cmdGo_MouseDown(group);
    submasters.cmdGo_MouseUp(group);
    changed();
}
void MastersEngine::stepStrip(int32_t group, bool forward) {
    if (forward) submasters.cmdNextSequence_MouseDown(group);
    else submasters.CmdPreviousSequence_MouseDown(group);
    changed();
}
void MastersEngine::bumpStrip(int32_t group, bool down) {
    if (down) submasters.bumpDown(group);
    else submasters.bumpUp(group);
    changed();
}

bool MastersEngine::pageSubmastersRecieveMidiNote(int32_t note, int32_t channelCode, int32_t velocity) {
    const bool handled = submasters.recieveMidiNote(note, channelCode, velocity);
    // Called even when handled is false, since a note can switch to programming mode and still be
    // reported as not handled.
    changed();
    return handled;
}

// Takes the channel before the note, the reverse of pageSubmastersRecieveMidiNote; both are
// int32_t, so swapped arguments would compile.
bool MastersEngine::topBarRecieveMidiNote(int32_t channelCode, int32_t note, int32_t velocity) {
    const bool handled = channelCode == 1 && top.recieveMidiNote(1, note, velocity);
    changed();
    return handled;
}

bool MastersEngine::tessalyControlWing() { return shell().control().controlWingAttached(); }

bool MastersEngine::recieveMidiGO(int32_t note, int32_t channelCode, int32_t velocity) {
    const bool handled = submasters.recieveMidiGO(note, channelCode, velocity);
    if (handled) changed();
    return handled;
}

// ---- Views -------------------------------------------------------------------------------

void MastersEngine::attach(MastersView* v) {
    // Null and repeated views are ignored. The pointers are not owned, so a view must detach
    // before it is destroyed.
    if (v && std::find(views.begin(), views.end(), v) == views.end()) views.push_back(v);
}

void MastersEngine::detach(MastersView* v) { views.erase(std::remove(views.begin(), views.end(), v), views.end()); }

void MastersEngine::changed() {
    // Inside the tick or a batch of input the windows follow once it is
    // done, however many changes it made; otherwise at once.
    auto show = [this] {
        // Works on a copy because a view may attach or detach others while it refreshes. The
        // lookup skips a view detached meanwhile; one attached meanwhile waits for the next
        // change.
        const auto snapshot = views;
        for (MastersView* v : snapshot)
            if (std::find(views.begin(), views.end(), v) != views.end()) v->mastersChanged();
    };
    if (hasShell()) shell().engine<AfterTick>().mark(this, 0, show);
    else show();
}

MastersEngine& mastersEngine() {
    // Casting the pointer gives null, not an exception, when the service in place is another type;
    // then a new engine takes its place.
    if (auto* e = dynamic_cast<MastersEngine*>(&shell().masters())) return *e;
    return shell().provide<MastersService>(std::make_unique<MastersEngine>());
}
