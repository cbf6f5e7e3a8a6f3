/*
 * Turns a filled-in patch request into entries of the shared ChannelModel: a profile in
 * lightClasses, a type for each channel and a row for each fixture. commit wraps a Commit object,
 * whose run first parses and checks the request, then settles the view name and the profile entry
 * with the operator, and then writes channels, fixtures, matrix data and groups. A fixture count
 * of 0 takes the shorter path through updateOnly, which changes a patched profile and its channel
 * types. Simulation is off while run works, and closingSequence saves the show and turns it on
 * again. fixturesFit is a separate check of the same numbers that writes nothing to the model.
 */
#include "patch/patchCommit.h"

#include "patch/patchPlacement.h"
#include "platform/prompts.h"
#include "profiles/ClsFixture.h"
#include "shell/numberText.h"
#include "shell/patchModel.h"
#include "shell/services/mastersService.h"
#include "shell/services/matrixService.h"
#include "shell/services/patchService.h"
#include "shell/services/presetsService.h"
#include "shell/services/showService.h"
#include "shell/services/visualizerService.h"
#include "shell/shell.h"

#include <QSet>
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace patchCommit {

namespace {

// A number box read strictly: a box without a number, or one beyond 16 bits,
// is an error of the commit.
int16_t strictInt16(const QString& text) {
    if (!numberText::isNumber(text)) throw std::runtime_error("Type mismatch");
    const std::optional<int16_t> v = numberText::toInt16(numberText::leadingValue(text));
    // An empty optional means the text was a number but did not fit 16 bits, so it gets its own
    // error, apart from text that is no number.
    if (!v) throw std::overflow_error("Overflow");
    return *v;
}

// The exact text an editor row must carry for its channel, such as "Channel 3:"; run compares rows
// with it to prove they are in order.
QString rowLabel(int32_t channel) { return QStringLiteral("Channel ") + QString::number(channel) + QLatin1Char(':'); }

bool startsWith(const QString& t, const char* prefix) { return t.startsWith(QLatin1String(prefix)); }

// Ranges 1..50 of one slot of the edited profile: the first whose label is
// "strobe"/"strb" (exact) or, with prefix, begins with "strobe".
std::optional<std::pair<int16_t, int16_t>> strobeRange(const ClsFixture* p, int32_t slot, bool prefix) {
    // slot is a range column, which lies one above its channel: callers pass a + 1 for channel a.
    // The last possible channel therefore has no column and gets no range.
    if (!p || slot < 1 || slot > ClsFixture::maxChannels) return std::nullopt;
    for (int r = 1; r <= ClsFixture::maxRanges; ++r) {
        // Labels are compared trimmed and in lower case. An empty label does not end this search,
        // unlike rangesOf in the simulation, so a strobe range after a gap is still found.
        const QString label = p->properties(r, slot).trimmed().toLower();
        // "strb" must match exactly in both modes; prefix widens only "strobe", so "Strobe fast"
        // is a hit with prefix and a miss without it.
        const bool hit = label == QLatin1String("strb") ||
                         (prefix ? label.startsWith(QLatin1String("strobe")) : label == QLatin1String("strobe"));
        if (hit) return std::make_pair(p->from(r, slot), p->too(r, slot));
    }
    return std::nullopt;
}

// Copies ranges 1..50 of columns 1..35 and the scalar properties.
void copyProfileDetails(ClsFixture& to, const ClsFixture* from) {
    // Without an edited profile the target keeps what it has. Name, ChannelsUsed, taken and the
    // channel types are not copied here either; the callers set those they need.
    if (!from) return;
    for (int slot = 1; slot <= 35; ++slot)
        for (int r = 1; r <= ClsFixture::maxRanges; ++r) {
            to.setProperties(r, slot, from->properties(r, slot));
            to.setFrom(r, slot, from->from(r, slot));
            to.setToo(r, slot, from->too(r, slot));
        }
    to.iconpath = from->iconpath;
    to.setBeamAngle(from->beamAngle());
    to.setPanRange(from->panRange());
    to.setTiltRange(from->tiltRange());
    to.setFixtureType(from->fixtureType());
}

// State of one commit, alive for a single call of run. The request is held by value because run
// fills in the view and may replace the matrix name. s must stay declared before m, since members
// are initialised in declaration order and m refers into s.
struct Commit {
    explicit Commit(Request request) : r(std::move(request)) {}
    Request r;
    std::unique_ptr<ClsFixture> replacedProfile;
    Shell& s = shell();
    ChannelModel& m = s.state;
    Outcome out;

    void message(const QString& text) { s.prompts().messageBox(text); }

    void refreshAfterPatch() {
        // Steps are reset for the whole patch, not just the new fixtures: 1 for pan and tilt, 5
        // for every other type.
        for (int32_t c = 1; c <= m.totalChannels; ++c) {
            const QString t = m.channelType[c].trimmed();
            m.channelDmxPilotSteps[size_t(c)] = (t == QLatin1String("pan") || t == QLatin1String("tilt")) ? 1 : 5;
        }
        patchModel::refreshLoadedFixtureTypes();
        s.patchLayout().setFixturePosition();
        s.patchLayout().refreshIcons();
        s.mastersTopBar().refreshCurrentLayer();
        s.presetsPaletteWindow().refreshButtons();
        s.presetsPaletteWindow().cmdColor_Click();
        out.closeEditor = true;
    }

    // Shared ending for a finished patch, for an update and for several refusals, so the palettes
    // are regenerated and the show saved even when no fixture was added. Simulation comes back on
    // last, after the model has settled.
    void closingSequence() {
        s.presetsRecall().makePalleteDirectories();
        s.presetsRecall().regeneratePalettes();
        if (r.matrix) s.matrix().setMatrixName(r.matrixName);
        out.closed = true;
        // The show stays marked changed until it is written; a save that
        // fails has said why, and quitting offers to save again.
        m.showChanged = true;
        if (s.show().saveConfiguration(false, false, false)) m.showChanged = false;
        s.patchLayout().setSimulationEnabled(true);
    }

    // Changes a patched profile in place and carries its channel types to the fixtures that use
    // it. ChannelsUsed stays as it was, so no fixture grows or shrinks; if the editor has fewer
    // rows than that, the remaining channels keep their types.
    void updateOnly(int32_t slot) {
        ClsFixture& entry = m.lightClass(slot);
        copyProfileDetails(entry, r.editor.edited);
        const int32_t used = std::min<int32_t>(entry.ChannelsUsed, int32_t(r.editor.rows.size()));
        for (int32_t ch = 1; ch <= used; ++ch) entry.setChannel_prop(ch, r.editor.rows[size_t(ch - 1)].second);
        const QString name = entry.Name.trimmed();
        for (int32_t ch = 1; ch <= m.totalChannels; ++ch) {
            // A non-empty fixture label marks the first channel of a fixture, because run writes
            // the label there only. With a match at channel 10 and three channels used, the loop
            // below retypes 10, 11 and 12.
            if (m.channelProfileName[ch].trimmed() != name || m.channelFixtureLabel[ch].isEmpty()) continue;
            for (int32_t k = 1; k <= entry.ChannelsUsed && ch + k - 1 <= m.totalChannels; ++k)
                m.channelType[ch + k - 1] = entry.Channel_prop(k).trimmed();
        }
        m.showChanged = true;
        out.updated = true;
        message(r.editor.profileName.trimmed() + QStringLiteral(" Profile was updated "));
        refreshAfterPatch();
    }

    // The labels in use, trimmed: every fixture is known by its label.
    QSet<QString> labelsInUse() const {
        // Labels are gathered from both the channel table and the fixture table, so a name present
        // in just one of them still counts as taken.
        QSet<QString> used;
        for (int32_t c = 1; c <= m.totalChannels; ++c)
            if (!m.channelFixtureLabel[c].trimmed().isEmpty()) used.insert(m.channelFixtureLabel[c].trimmed());
        for (int32_t f = 1; f <= m.fixtureCount; ++f)
            if (!m.fixtureName[f].trimmed().isEmpty()) used.insert(m.fixtureName[f].trimmed());
        return used;
    }

    // Carries out the request from checks to saving. Errors after the first checks leave it as
    // exceptions, which commit reports.
    void run();
};

void Commit::run() {
    const QString typedName = r.editor.profileName;
    const QString name = typedName.trimmed();
    if (r.view.isEmpty()) r.view = QStringLiteral("View 1");
    // This refusal comes before simulation is switched off, so it has nothing to restore.
    if (name.isEmpty()) {
        message(QStringLiteral(" Fixture name cannot be blank, Please check Fixture profile, fixture cannot be patched"));
        return;
    }
    // Simulation_timer_Timer reads the tables written below. Every return after this line must
    // turn simulation on again, directly or through closingSequence; for exceptions commit does
    // it.
    s.patchLayout().setSimulationEnabled(false);
    s.visualizer().unloadVisualizer();

    int16_t start = 0, n = 0, c = 0, columns = 1;
    int32_t first = 0;
    try {
        start = strictInt16(r.startText);
        n = strictInt16(r.countText);
        c = strictInt16(r.editor.channelsText);
        if (r.matrix) {
            columns = strictInt16(r.columnsText);
            // columns is the width of the matrix grid, so zero or less is refused before anything
            // is placed by it.
            if (columns <= 0) throw std::domain_error("Division by zero");
        }
        // The chosen universe must exist in full: index 1 needs 512 * 2 = 1024 channels, and a
        // total of 1000 is refused.
        if (r.universeIndex < 0 || 512 * (r.universeIndex + 1) > m.totalChannels)
            throw std::out_of_range("Subscript out of range");
        // universeIndex counts from 0 and start from 1, so start 1 in universe index 1 becomes
        // channel 513.
        first = int32_t(start) + 512 * r.universeIndex;
        if (first > 32767) throw std::overflow_error("Overflow");
        if (n > 0) {
            // Every channel row must be there and in order before anything is
            // written, so that no channel is typed without its fixture.
            if (c < 1 || c > ClsFixture::maxChannels || int32_t(r.editor.rows.size()) < c)
                throw std::out_of_range("Subscript out of range");
            // Rows are later read by position alone, row a - 1 for channel a, so a row out of
            // place would give a channel the wrong type.
            for (int32_t a = 1; a <= c; ++a)
                if (r.editor.rows[size_t(a - 1)].first != rowLabel(a))
                    throw std::runtime_error("Channel " + std::to_string(a) + " of the profile is not in order");
        }
    } catch (const std::exception& e) {
        message(QStringLiteral("Error Loading Fixtures, Please enter Amount of fixtures to load.") +
                QString::fromLocal8Bit(e.what()));
        s.patchLayout().setSimulationEnabled(true);
        return;
    }

    // Last channel of the patch, inclusive: three fixtures of four channels from 513 end at 3 * 4
    // + 513 - 1 = 524. Both factors fit 16 bits, so the product fits 32. A count of 0 gives first
    // - 1, which skips the scan below.
    const int32_t last = int32_t(n) * c + first - 1;
    if (last > m.totalChannels) {
        message(QStringLiteral("Not all channles are available at this time, try loading fewer fixtures or increasing "
                               "number of universes"));
        s.patchLayout().setSimulationEnabled(true);
        return;
    }
    // An update without new fixtures needs no channels, so a count of 0 starts out as free.
    bool channelsFree = n == 0;
    if (last >= first) {
        channelsFree = true;
        // The scan starts at 1 at the lowest to keep the index valid; a first channel below 1 is
        // refused after it when fixtures are to be added.
        for (int32_t ch = std::max(first, 1); ch <= last; ++ch)
            if (m.channelType[ch] != QLatin1String("none")) {
                message(QStringLiteral("Not all channels are available, you will need to remove fixtures to load them "
                                       "with current starting channel."));
                channelsFree = false;
                break;
            }
    }
    if (first < 1 && n != 0) channelsFree = false;

    if (r.matrix) {
        if (r.matrixName == matrixNamePrompt) {
            message(QStringLiteral(" Please Enter Matrix Name and Try Again"));
            s.patchLayout().setSimulationEnabled(true);
            return;
        }
        // The slot is checked against viewNames before any name is written, so a full list ends
        // the commit here.
        const int32_t slot = patchPlacement::firstFreeViewSlot();
        if (slot < 1 || slot >= m.viewNames.size()) {
            message(QStringLiteral("Error Loading Fixtures, Please enter Amount of fixtures to load.") +
                    QStringLiteral("Subscript out of range"));
            s.patchLayout().setSimulationEnabled(true);
            return;
        }
        for (int32_t i = 1; i < slot; ++i)
            if (m.viewNames[i] == r.matrixName) {
                r.matrixName = s.prompts().inputBox(QStringLiteral("View Name Taken, Please enter another Name:"),
                                                    QStringLiteral("Name View:"));
                break;
            }
        m.viewNames[slot] = r.matrixName;
        r.view = r.matrixName;
        s.mastersTopBar().cmdProgramingMode_Click();
    }
    if (!channelsFree) {
        message(QStringLiteral("All channels needed are not available, please retry at different start channel."));
        closingSequence();
        return;
    }

    // The profile entry: the first free one, or a patched one of the same
    // name the operator chooses to update.
    int32_t freeSlot = 1;
    // Stops at an entry that is missing or not taken, or one past the end: with entries 1 and 2
    // taken in a table of size 3, freeSlot is 3 and the table has to grow before it is used.
    while (freeSlot < int32_t(m.lightClasses.size()) && m.lightClasses[size_t(freeSlot)] &&
           m.lightClasses[size_t(freeSlot)]->taken)
        ++freeSlot;
    int32_t slot = 0;
    // Several entries can share a name, since answering No while adding fixtures creates another
    // one. The question is therefore repeated for each match until one is accepted; if none is,
    // slot stays 0 and the free entry is used.
    for (int32_t i = 1; i < int32_t(m.lightClasses.size()); ++i) {
        if (!m.lightClasses[size_t(i)] || !m.lightClasses[size_t(i)]->taken) continue;
        if (m.lightClasses[size_t(i)]->Name.trimmed() != name) continue;
        if (n > 0) {
            if (s.prompts().messageBox(QStringLiteral("This Fixture type is already Patched. Do you want to UPDATE the "
                                                      "present profile? If you chose no your new Fixtures will have a "
                                                      "different profile."),
                                       msgBox::YesNo) == msgBox::Yes) {
                slot = i;
                break;
            }
        } else {
            if (s.prompts().messageBox(QStringLiteral("Do you want to only UPDATE the present profile?"),
                                       msgBox::YesNo) != msgBox::Yes) {
                // Declining the update ends the commit without closingSequence, so nothing is
                // saved and the outcome is not marked closed.
                s.patchLayout().setSimulationEnabled(true);
                return;
            }
            slot = i;
            break;
        }
    }
    if (n == 0) {
        if (slot > 0) updateOnly(slot);
        closingSequence();
        return;
    }
    // The new channels must number fewer than the whole patch: with 512 channels in total, 128
    // fixtures of 4 are refused and 127 are accepted.
    if (int32_t(c) * n >= m.totalChannels) {
        message(QStringLiteral("Please enter a number, or Lower the amount of fixtures you are adding"));
        closingSequence();
        return;
    }
    if (slot == 0) slot = freeSlot;

    // Fixtures of this profile already patched (names compared trimmed).
    int32_t j = 0;
    // Each channel of a fixture carries the profile name but only its first carries a label, so
    // testing both counts a fixture once. The count j shifts the numbers in the new labels.
    for (int32_t ch = 1; ch <= m.totalChannels; ++ch)
        if (m.channelProfileName[ch].trimmed() == name && !m.channelFixtureLabel[ch].isEmpty()) ++j;

    // Everything is known: write the patch.
    auto profile = std::make_unique<ClsFixture>();
    // The name is stored as typed, which is why comparisons with stored profile names trim them
    // first.
    profile->Name = typedName;
    profile->ChannelsUsed = c;
    profile->taken = true;
    copyProfileDetails(*profile, r.editor.edited);
    for (int32_t a = 1; a <= c; ++a) profile->setChannel_prop(a, r.editor.rows[size_t(a - 1)].second);
    // This call must precede the indexing below, because freeSlot can lie one past the end of the
    // vector.
    m.lightClass(slot); // grows the table to the slot
    // The edited profile may be this very entry (the editor opened on a
    // patched profile): it is still read below, so it outlives the commit.
    replacedProfile = std::move(m.lightClasses[size_t(slot)]);
    m.lightClasses[size_t(slot)] = std::move(profile);
    m.lightClassCount = std::max({freeSlot, slot, m.highestLightClassInUse()});

    // A dimmer is a strobe dimmer when the profile has a strobe-capable channel.
    bool strobeSeen = false;
    // Found in a pass of its own because a dimmer may come before the strobe channel that changes
    // how it is flagged. A shutter counts only when its range column has a strobe label.
    for (int32_t a = 1; a <= c; ++a) {
        const QString t = r.editor.rows[size_t(a - 1)].second.trimmed();
        if (t == QLatin1String("strobe intensity") || t == QLatin1String("strobe rate") ||
            (t == QLatin1String("shutter") && strobeRange(r.editor.edited, a + 1, true)))
            strobeSeen = true;
    }

    QSet<QString> used = labelsInUse();
    // fixtureCount keeps its old value until all rows are filled, so new fixtures are numbered
    // from before + 1 throughout.
    const int32_t before = m.fixtureCount;
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t f = before + k;
        // First channel of fixture k: with first 10 and four channels each, fixture 3 starts at 10
        // + 2 * 4 = 18.
        const int32_t base = first + (k - 1) * c;
        // Labels are the fixtures' identity: one already in use moves the
        // numbering on until it is free.
        QString label = fixtureLabel(name, k, j);
        // If "Par 1" is taken with j at 0, extra 1 gives "Par 2 1", then "Par 3 1". Each try has a
        // new number and the set is finite, so the loop ends.
        for (int32_t extra = 1; used.contains(label.trimmed()); ++extra) label = fixtureLabel(name, k, j + extra);
        // Adding the label at once keeps later fixtures of the same batch from taking it.
        used.insert(label.trimmed());
        for (int32_t a = 1; a <= c; ++a) {
            const int32_t ch = base + a - 1;
            const QString shown = r.editor.rows[size_t(a - 1)].second;
            const QString t = shown.trimmed();
            m.channelType[ch] = a == 1 ? shown : t;
            if (a == 1) {
                // The label goes on the first channel only. The count of patched fixtures and
                // updateOnly both rely on this to find where a fixture starts.
                m.channelFixtureLabel[ch] = label;
                m.fixtureName[f] = label;
                m.fixtureView[f] = r.view;
                patchPlacement::placeIcon(f, k, r.matrix, columns, r.layoutWidth);
            }
            // Only ever switches a flag on; an option that is off leaves the channel's present
            // value.
            auto set = [&](TruthArray& arr, bool on) {
                if (on) arr[size_t(ch)] = 1;
            };
            // Takes the limits from the profile's strobe range if it has one; otherwise limits set
            // before the call remain. A hit also sets the strobe rate flag, whatever the channel's
            // type.
            auto strobe = [&](bool prefix) {
                if (const auto range = strobeRange(r.editor.edited, a + 1, prefix)) {
                    m.channelStrobeRateFlags[size_t(ch)] = 1;
                    m.channelStrobeLow[size_t(ch)] = range->first;
                    m.channelStrobeHigh[size_t(ch)] = range->second;
                }
            };
            if (t == QLatin1String("pan")) {
                set(m.channelFades, r.fadeMotion);
                set(m.channelInvert, r.invertPan);
            } else if (t == QLatin1String("tilt")) {
                set(m.channelFades, r.fadeMotion);
                set(m.channelInvert, r.invertTilt);
            } else if (startsWith(t, "white") || startsWith(t, "amber") || startsWith(t, "uv")) {
                set(m.channelFades, r.fadeColour);
            } else if (startsWith(t, "red") || startsWith(t, "blue") || startsWith(t, "green") ||
                       t == QLatin1String("magenta") || t == QLatin1String("cyan") || t == QLatin1String("yellow")) {
                set(m.channelFades, r.fadeColour);
            }
            if (t == QLatin1String("intensity") || t == QLatin1String("dimmer")) set(m.channelFades, r.fadeDimmer);
            if (t == QLatin1String("strobe intensity")) {
                m.channelStrobeIntensityFlags[size_t(ch)] = 1;
                // Full range as the fallback, to be narrowed by the call below. It has to come
                // first, or it would overwrite the limits from the profile.
                m.channelStrobeLow[size_t(ch)] = 0;
                m.channelStrobeHigh[size_t(ch)] = 255;
                strobe(false);
            } else if (t == QLatin1String("strobe rate")) {
                m.channelStrobeRateFlags[size_t(ch)] = 1;
                m.channelStrobeLow[size_t(ch)] = 0;
                m.channelStrobeHigh[size_t(ch)] = 255;
                strobe(true);
            } else if (t == QLatin1String("shutter")) {
                // No fallback here: a shutter without a strobe range gets neither flag nor limits.
                strobe(true);
            } else if (t == QLatin1String("dimmer") && strobeSeen) {
                // The dimmer is flagged for strobing even if its own ranges name no strobe; its
                // limits are set only when they do.
                m.channelStrobeIntensityFlags[size_t(ch)] = 1;
                strobe(false);
            }
            if (r.dmxPilotAll) {
                m.channelDmxPilotFlags[size_t(ch)] = 1;
                m.channelHighLimits[size_t(ch)] = 255;
                m.channelLowLimits[size_t(ch)] = 0;
            }
            m.channelProfileName[ch] = name;
        }
    }

    const bool mirror = m.lightClasses[size_t(slot)]->fixtureType() == QLatin1String("Moving Mirror");
    QString matrixName = r.matrixName;
    // The request's own placeholder name was refused earlier, so it can be met here only as the
    // answer to the question about a taken view name.
    if (r.matrix && matrixName == matrixNamePrompt) {
        matrixName = s.prompts().inputBox(QStringLiteral("Please enter Matrix Name"), QStringLiteral("enter Matrix Name"));
        r.matrixName = matrixName;
    }
    for (int32_t p = 1; p <= n; ++p) {
        const int32_t f = before + p;
        m.fixtureRotationX[size_t(f)] = 0;
        m.fixtureRotationZ[size_t(f)] = 0;
        m.fixtureRotationY[size_t(f)] = mirror ? 27000 : 0;
        if (r.matrix) {
            patchPlacement::setMatrixPixel(f, p, columns, matrixName);
        } else {
            // Clearing removes matrix data left at this index. The simulation paints a fixture
            // marked "YesMatrix" as a pixel and skips its icon.
            m.fixtureMatrixRow[size_t(f)] = 0;
            m.fixtureMatrixColumn[size_t(f)] = 0;
            m.fixtureMatrixName[f].clear();
            m.fixtureMatrixMarker[f].clear();
        }
    }

    // Raised only now, with the new rows filled, and before the layout and group calls that work
    // on them.
    m.fixtureCount = before + n;
    patchModel::fixture_layout(before + 1, n);
    s.patchLayout().layoutFixtures(before + 1, n, false);
    s.patchLayout().reloadFixtureList();
    out.added = n;
    out.first = before + 1;
    // Groups only once the new fixtures are in the patch.
    patchPlacement::offerAutomaticGroups(before + 1, n, typedName);

    message(r.countText + QLatin1Char(' ') + name + QStringLiteral("(s) ") + QStringLiteral("loaded"));
    refreshAfterPatch();
    closingSequence();
}

} // namespace

// With j at 0 the label is the name and k, as in "Par 1". Otherwise the running number comes first
// and the place in this batch second: j = 2 and k = 1 give "Par 3 1".
QString fixtureLabel(const QString& name, int32_t k, int32_t j) {
    const QString n = name.trimmed();
    if (j <= 0) return n + QLatin1Char(' ') + QString::number(k);
    return n + QLatin1Char(' ') + QString::number(k + j) + QLatin1Char(' ') + QString::number(k);
}

// Runs one request and reports any standard exception as a message, returning the outcome as far
// as it was filled. A replaced profile is destroyed with c on return, so a pointer to it in the
// request's editor data must not be used afterwards.
Outcome commit(Request request) {
    Commit c(std::move(request));
    try {
        c.run();
    } catch (const std::exception& e) {
        c.message(QStringLiteral("Error Loading Fixtures, Please enter Amount of fixtures to load.") +
                  QString::fromLocal8Bit(e.what()));
        c.s.patchLayout().setSimulationEnabled(true);
    }
    return c.out;
}

bool fixturesFit(int32_t universeIndex, const QString& startText, const QString& countText,
                 const QString& channelsText) {
    ChannelModel& m = shell().state;
    const double startValue = numberText::leadingValue(startText);
    // A start of zero or less is answered without a message, ahead of the number checks.
    if (startValue <= 0) return false;
    const QString more = QStringLiteral("Please add More Universes to Patch This Amount Of Fixtures:");
    if (!numberText::isNumber(startText) || !numberText::isNumber(countText) || !numberText::isNumber(channelsText)) {
        shell().prompts().messageBox(more);
        return false;
    }
    // Counted wide: typed numbers may be any size, and beyond the last
    // channel the answer is the same however far they reach.
    const double reach = double(m.totalChannels) + 1;
    // The start is capped before the conversion, which keeps it within int64. Start 5 in universe
    // index 1 gives 512 + 5 = 517.
    const int64_t s = int64_t(universeIndex) * 512 + int64_t(std::min(startValue, reach));
    const double count = numberText::leadingValue(countText) * numberText::leadingValue(channelsText);
    // Clamped before rounding and converting. With 512 channels, 1000 fixtures of 10 become 513,
    // which from any start of 1 or more still runs past the last channel; a negative product
    // becomes at most 0 and is refused below.
    const int64_t n = int64_t(std::nearbyint(std::clamp(count, -1.0, reach)));
    if (n <= 0) return false;
    for (int64_t ch = s; ch <= s + n - 1; ++ch) {
        // A negative universe index or a start between 0 and 1 can put s below 1, which must not
        // reach the channelType index.
        if (ch < 1) return false;
        if (ch > m.totalChannels) {
            shell().prompts().messageBox(more);
            return true;
        }
        // The same exact test for a free channel as in run: any text other than "none" counts as
        // occupied.
        if (m.channelType[qsizetype(ch)] != QLatin1String("none")) return false;
    }
    return true;
}

} // namespace patchCommit
