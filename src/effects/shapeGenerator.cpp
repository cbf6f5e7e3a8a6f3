/*
 * Computes movement figures and level waves, writes them as steps into the shell's current
 * playback for the selected fixtures, and shifts, rotates or scales steps already stored there. A
 * menu command or entry point picks the multipliers and sine or cosine, dialog() holds sizes and
 * step count, and writeFigure() hands them to drawCircle() or createFX(). The step tools read
 * stored steps back and rewrite them, guided by the texts in fields and the range
 * stepStart..stepEnd. Multipliers, load mode and useSine are shared members, so they must be set
 * before the writing starts.
 */
#include "effects/shapeGenerator.h"

#include "effects/effectWrites.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "profiles/ClsFixture.h"
#include "shell/channelModel.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/numberText.h"
#include "shell/services/consoleService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

using namespace effectWrites;

namespace {

const QString bestResults = QStringLiteral(
    "For best results create sequence first(movement, rgb chase, etc...), then apply chase-fx last.");

// With the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The
// angle steps below depend on this, so std::round would change the figures.
int32_t roundEven(double v) { return int32_t(std::nearbyint(v)); }
int32_t clampLevel(int32_t v) { return std::clamp(v, 0, 255); }
QString describe(const std::exception& e) { return QString::fromUtf8(e.what()); }

ChannelModel& model() { return shell().state; }
int32_t current() { return model().currentPlayback; }

// A field read strictly: its whole text must be one number.
double strictNumber(const QString& text, const char* field) {
    // The exception is the callers' way out before anything is written: newShiftShape() and
    // shiftMovementSteps() turn it into a message, rotateMovement() ends silently.
    if (!numberText::isNumber(text)) throw std::invalid_argument(std::string("Type mismatch in ") + field);
    return numberText::leadingValue(text);
}

// The profile of a fixture (an empty one for an empty slot).
const ClsFixture& profileOf(int32_t fixture) {
    ChannelModel& m = model();
    if (fixture < 1 || size_t(fixture) >= m.fixtureLightClass.size()) throw std::out_of_range("fixture out of range");
    // A slot number of 0 or less is read as class 1, so an unset slot never indexes below the
    // first class.
    return m.lightClass(std::max<int>(m.fixtureLightClass[size_t(fixture)], 1));
}

// There is no range check here; callers pass fixtures from 1 to fixtureCount. Both channels must
// be present, since a figure needs the pair.
bool hasPanAndTilt(int32_t f) {
    const ChannelModel& m = model();
    return m.fixturePanChannel[size_t(f)] > 0 && m.fixtureTiltChannel[size_t(f)] > 0;
}

// The offset of the next group of fixtures in the step shifts.
int32_t nextOffset(int32_t o, double P, int32_t end) {
    // With end 20 and P 5 the offset runs 1, 6, 11, 16, 21, and the callers put anything above end
    // back to 1. A negative P wraps the other way: with P -5, 1 goes to -4, and -4 goes to -5 - 4
    // + 20 = 11.
    double next;
    if (o > 0 && o < end) next = P + o;
    else if (o >= end) next = P + o - end;
    else if (o >= -end) next = P + o + end;
    else next = P + o;
    return numberText::clampInt16(next);
}

// A buffer that repeats a channel's stored steps 1..M with period R from index 1.
void capture(std::vector<int32_t>& buffer, int32_t channel, int32_t M, int32_t R) {
    // Later copies overwrite the tail of earlier ones, which is what makes the period R. With M 20
    // and R 10 the copies start at 1, 11 and 21, so index 11 holds step 1 again. The highest index
    // is 2 * M, hence buffers of 2 * M + 1 entries. R must be at least 1 or the loop never
    // advances; callers check that first.
    for (int32_t k = 1; k <= M + 1; k += R)
        for (int32_t j = 1; j <= M; ++j) {
            const size_t at = size_t(k - 1 + j);
            if (at >= buffer.size()) throw std::out_of_range("Subscript out of range");
            buffer[at] = stored(channel, j);
        }
}

int32_t bufferAt(const std::vector<int32_t>& buffer, int32_t index) {
    // The shift formulas can point past the buffer when the step range is wider than the playback;
    // the throw ends the shift with a message instead of reading foreign memory.
    if (index < 0 || size_t(index) >= buffer.size()) throw std::out_of_range("Subscript out of range");
    return buffer[size_t(index)];
}

} // namespace

ShapeGenerator::ShapeGenerator() = default;

double ShapeGenerator::Sine(double degrees) { return std::sin(degrees * (std::atan(1.0) / 45.0)); }
double ShapeGenerator::Cosine(double degrees) { return std::cos(degrees * (std::atan(1.0) / 45.0)); }

// Asked of the playback on each call and not cached, so a call after setMaxStepsValue() can give
// another count than one before it. Methods that need a stable count copy it into a local first.
int32_t ShapeGenerator::steps() const { return shell().playbackFrameControl().getMaxSteps(current()); }
bool ShapeGenerator::running() const { return shell().playbackQueries().getChaserFlag(current()); }
void ShapeGenerator::changed() {
    if (view) view->fieldsChanged();
}
void ShapeGenerator::redraw() {
    if (view) view->refreshShape();
}

int32_t ShapeGenerator::shapeAngleStep(int32_t n) {
    if (n <= 0) return 0;
    // Rounded to two decimals first, then to whole degrees: 20 steps give 18, and 48 steps give
    // 7.5 and so 8. The double rounding matters near a half: for 719 steps 0.5007 becomes 0.50 and
    // then 0, where waveAngleStep() gives 1.
    return roundEven(std::nearbyint(360.0 / n * 100.0) / 100.0);
}
int32_t ShapeGenerator::waveAngleStep(int32_t n) { return n <= 0 ? 0 : roundEven(360.0 / n); }

// ---------------------------------------------------------------- shape maths

void ShapeGenerator::drawCircle(int16_t sizeX, int16_t sizeY, int16_t mult, int16_t mult1, int16_t changeCenter) {
    Shell& s = shell();
    try {
        ChannelModel& m = model();
        int32_t n = steps();
        // A playback without steps is drawn as if it had 20, which also keeps the angle step above
        // 0.
        if (n <= 0) n = 20;
        const int32_t count = m.fixtureCount;
        std::vector<std::vector<int32_t>> pan(size_t(count) + 1), tilt(size_t(count) + 1);
        int32_t j = 0;
        for (int32_t k = 1; k <= count; ++k) {
            if (!isSelected(k)) continue;
            // The centre lives in members shared by all fixtures. With changeCenter 0 each
            // selected fixture starts again from the middle, 127; writeFigure() passes 1, which
            // leaves the previous centre in place until the lines below replace it.
            if (changeCenter == 0) shapeCenterX = shapeCenterY = 127;
            if (hasPanAndTilt(k)) {
                // A running playback supplies the centre from its own data, unless movingCenter is
                // set and the centre already in the members is to be kept. A playback that is not
                // running takes the live pan and tilt outputs, so the figure grows around where
                // the head points now.
                if (running()) {
                    if (!movingCenter) shell().playbackQueries().returnXYCenter(current(), k, shapeCenterX, shapeCenterY);
                } else {
                    shapeCenterX = m.channelOutput[size_t(m.fixturePanChannel[size_t(k)])];
                    shapeCenterY = m.channelOutput[size_t(m.fixtureTiltChannel[size_t(k)])];
                }
            }
            // A centre of 0 on both axes is taken as no centre at all; 0 on one axis alone is a
            // valid position and stays.
            if (shapeCenterX == 0 && shapeCenterY == 0) shapeCenterX = shapeCenterY = 127;
            const int32_t a = shapeAngleStep(n);
            // Points count from 1 and the loop below can write point n + 1 before it breaks, so
            // index n + 1 must exist; n + 3 entries leave one spare.
            pan[size_t(k)].assign(size_t(n) + 3, 0);
            tilt[size_t(k)].assign(size_t(n) + 3, 0);
            j = 0;
            // Both 0 and 360 degrees are visited, so 20 steps at 18 degrees give 21 points, the
            // last equal to the first. The break at j > n also ends the loop when the angle step
            // is 0 and o would never grow.
            for (int32_t o = 0; o <= 360; o += a) {
                ++j;
                const double F = useSine ? Sine(double(mult) * o) : Cosine(double(mult) * o);
                // The absolute value folds a figure that passes below 0 back inwards: centre 20,
                // size 50 and F 1 give -30 and so level 30. At the top there is no fold, levels
                // above 255 are cut to 255. Tilt uses the sine whatever useSine says, so the
                // switch changes the phase between the axes.
                pan[size_t(k)][size_t(j)] = clampLevel(roundEven(std::abs(shapeCenterX - sizeX * F)));
                tilt[size_t(k)][size_t(j)] =
                    clampLevel(roundEven(std::abs(shapeCenterY - sizeY * Sine(double(mult1) * o))));
                if (j > n) break;
            }
        }
        bool cut = false;
        // Rounding the angle up can end the turn early. With 48 steps the angle is 8 and only 46
        // points fit, so the playback is shortened to 45 steps: the 46th point, at 360 degrees,
        // would repeat the first and make the movement pause.
        if (j != 0 && j < steps()) {
            shell().playbackRecording().setMaxStepsValue(current(), j - 1);
            cut = true;
        }
        const int32_t S = cut ? j - 1 : n;
        // Writing starts after the tables of all selected fixtures are complete, with S as the
        // common number of steps.
        for (int32_t l = 1; l <= count; ++l) {
            if (!isSelected(l)) continue;
            const auto [first, last] = channelsOf(l);
            for (int32_t d = 1; d <= S; ++d) {
                if (hasPanAndTilt(l) && channelModel::checkPriorities(m.fixturePanChannel[size_t(l)])) {
                    // The pan channel decides for the pair; each channel is still claimed
                    // on its own check, so a locked tilt stays its owner's.
                    writeClaimed(m.fixturePanChannel[size_t(l)], d, pan[size_t(l)][size_t(d)]);
                    writeClaimed(m.fixtureTiltChannel[size_t(l)], d, tilt[size_t(l)][size_t(d)]);
                }
                // The fixture's other channels must not drop to 0 while the head moves. A step
                // still at 0 takes the present output if this playback owns the channel and it is
                // above 0; steps with a level of their own are kept. The prefix test also leaves
                // out types that merely begin with pan or tilt.
                for (int32_t t = first; t <= last; ++t) {
                    const QString& type = m.channelType[t];
                    if (type.startsWith(QStringLiteral("pan")) || type.startsWith(QStringLiteral("tilt"))) continue;
                    const int32_t v = stored(t, d);
                    if (v == 0 && m.channelOwner[size_t(t)] == current() && m.channelOutput[size_t(t)] > 0)
                        writeClaimed(t, d, m.channelOutput[size_t(t)]);
                }
            }
        }
        // Runs for every fixture, selected or not, and after the figure's own writes.
        for (int32_t l = 1; l <= count; ++l) fillInOtherActiveFixturesOnCurrentPlayback(l);
    } catch (const std::exception& e) {
        s.prompts().messageBox(QStringLiteral("Error in DrawCircle: ") + describe(e));
    }
}

// Here sizeX is the high level and sizeY the low one, not widths. The same level table goes to
// each matching channel of each selected fixture, so all of them move together until a step shift
// spreads them out. The second multiplier has no part in a wave and is ignored.
void ShapeGenerator::createFX(int16_t sizeX, int16_t sizeY, int16_t mult, int16_t /*mult1*/, const QString& channelName) {
    Shell& s = shell();
    ChannelModel& m = model();
    const int32_t H = sizeX, L = sizeY;
    int32_t n = steps();
    if (n <= 0) n = 20;
    if (!running()) s.prompts().messageBox(bestResults, msgBox::OKOnly);
    const int32_t a = waveAngleStep(n);
    std::vector<int32_t> values(size_t(n) + 1, 0);
    int32_t i = 0;
    // The break at i >= n keeps i inside the table of n + 1 entries, and it also ends the loop if
    // the angle step is 0. Unlike in drawCircle(), no point past n is computed.
    for (int32_t o = 0; o <= 360; o += a) {
        ++i;
        const double F = useSine ? Sine(double(mult) * o) : Cosine(double(mult) * o);
        // A low value above the high one would reach 510: levels stay within 0..255.
        values[size_t(i)] = clampLevel(L + roundEven(std::abs(F * (H - L))));
        if (i >= n) break;
    }
    bool cut = false;
    // The playback is shortened when the rounded angle finishes the turn early, by the same rule
    // as in drawCircle(): 48 steps become 45.
    if (i != 0 && i < steps()) {
        shell().playbackRecording().setMaxStepsValue(current(), i - 1);
        cut = true;
    }
    const int32_t S = cut ? i - 1 : n;
    const QString wanted = numberText::trimBlanks(channelName);
    // Either word selects all six colour types below, so a mixed selection of RGB and CMY fixtures
    // gets the wave on both kinds. Any other name is matched against the channel type with outer
    // blanks removed.
    const bool colours = wanted == QStringLiteral("RGB") || wanted == QStringLiteral("CMY");
    static const QStringList colourTypes = {QStringLiteral("red"),  QStringLiteral("green"),   QStringLiteral("blue"),
                                            QStringLiteral("cyan"), QStringLiteral("magenta"), QStringLiteral("yellow")};
    for (int32_t f = 1; f <= m.fixtureCount; ++f) {
        if (!isSelected(f)) continue;
        const auto [first, last] = channelsOf(f);
        for (int32_t h = 1; h <= S; ++h)
            for (int32_t k = first; k <= last; ++k) {
                const QString& type = m.channelType[k];
                if (colours && colourTypes.contains(type)) writeClaimed(k, h, values[size_t(h)]);
                if (numberText::trimBlanks(type) == wanted) writeClaimed(k, h, values[size_t(h)]);
            }
    }
    for (int32_t f = 1; f <= m.fixtureCount; ++f) fillInOtherActiveFixturesOnCurrentPlayback(f);
    shell().playbackRecording().SendMefadeTimeFromMain(current(), true);
}

// ---------------------------------------------------------------- centres and look-ups

void ShapeGenerator::setCenter(int32_t x, int32_t y) {
    shapeCenterX = x;
    shapeCenterY = y;
}

void ShapeGenerator::setCenterForAllSelected() {
    Shell& s = shell();
    try {
        const int32_t count = model().fixtureCount;
        // Index 0 is unused so that fixture numbers index directly. Entries of fixtures that are
        // not selected stay 0, and each call discards the centres of the previous selection.
        localCenterX.assign(size_t(std::max(count, 0)) + 1, 0);
        localCenterY.assign(size_t(std::max(count, 0)) + 1, 0);
        for (int32_t i = 1; i <= count; ++i)
            if (isSelected(i)) shell().playbackQueries().returnXYCenter(current(), i, localCenterX[size_t(i)], localCenterY[size_t(i)]);
    } catch (const std::exception& e) {
        s.prompts().messageBox(QStringLiteral("Error in setCenterforSelectedFixtures:") + describe(e));
    }
}

// A fixture whose centre was never stored has none: 0.
int32_t ShapeGenerator::getLocalX(int32_t index) const {
    return index >= 1 && size_t(index) < localCenterX.size() ? localCenterX[size_t(index)] : 0;
}
int32_t ShapeGenerator::getLocalY(int32_t index) const {
    return index >= 1 && size_t(index) < localCenterY.size() ? localCenterY[size_t(index)] : 0;
}

// Besides returning the count it refreshes the member, which getCHannelsForSelectedFixtures() also
// recounts for itself.
int32_t ShapeGenerator::countSelectedListFixtures() {
    selectedFixtureCount = 0;
    for (int32_t f = 1; f <= model().fixtureCount; ++f)
        if (isSelected(f)) ++selectedFixtureCount;
    return selectedFixtureCount;
}

void ShapeGenerator::setFX(const QString& theChannel) {
    fields.Combo1Text = theChannel;
    // Must be set before fillValueLists(), which looks up the ranges of the channel named here.
    fields.cmbChannelListText = theChannel;
    fxChannelName = theChannel;
    fillValueLists();
    // Enabled boxes mean that the value texts are range labels to look up. The sliders disable
    // them, and createChannelChase() then reads the texts as plain levels.
    fields.cmbValue1Enabled = fields.cmbValue2Enabled = true;
    changed();
}

void ShapeGenerator::getCHannelsForSelectedFixtures() {
    // With no visible window nothing is refreshed, so the lists and the count keep their old
    // contents.
    if (!view || !view->visible()) return;
    Shell& s = shell();
    try {
        selectedFixtureCount = 0;
        QStringList all;
        for (int32_t f = 1; f <= model().fixtureCount; ++f) {
            if (!isSelected(f)) continue;
            ++selectedFixtureCount;
            const ClsFixture& p = profileOf(f);
            for (int c = 1; c <= 36; ++c)
                if (!p.Channel_prop(c).isEmpty()) all << p.Channel_prop(c);
        }
        fields.cmbChannelList.clear();
        // A name is offered when it occurs as often as there are selected fixtures: with three
        // fixtures, three occurrences across their profiles. The contains test keeps it from being
        // listed more than once.
        for (const QString& name : all)
            if (all.count(name) == selectedFixtureCount && !fields.cmbChannelList.contains(name))
                fields.cmbChannelList << name;
        fields.cmbChannelListText = fxChannelName;
        fillValueLists();
    } catch (const std::exception& e) {
        s.prompts().messageBox(QStringLiteral("Error in getChannelsForSelectedFixtures: ") + describe(e));
    }
    changed();
}

void ShapeGenerator::fillValueLists() {
    QStringList labels;
    int32_t n = 0;
    for (int32_t f = 1; f <= model().fixtureCount; ++f) {
        if (!isSelected(f)) continue;
        ++n;
        const ClsFixture& p = profileOf(f);
        for (int c = 1; c <= 35; ++c) {
            if (p.Channel_prop(c) != fields.cmbChannelListText) continue;
            for (int r = 1; r <= ClsFixture::maxRanges; ++r)
                if (!p.properties(r, c + 1).isEmpty()) labels << p.properties(r, c + 1).toLower();
        }
    }
    QStringList common;
    QStringList seen;
    for (const QString& label : labels) {
        if (seen.contains(label)) continue;
        seen << label;
        // Whole-number division gives how many times the label occurs per fixture. With three
        // fixtures, six occurrences list it twice and two occurrences list it not at all.
        for (int copies = n > 0 ? int(labels.count(label)) / n : 0; copies > 0; --copies) common << label;
    }
    fields.cmbValue1 = common;
    fields.cmbValue2 = common;
    // With no common label the first text stays as it was, while the second falls back to "0" when
    // fewer than two labels exist.
    if (!common.isEmpty()) fields.cmbValue1Text = common.first();
    fields.cmbValue2Text = common.size() < 2 ? QStringLiteral("0") : common.at(1);
}

// Returns the channel's place within the fixture, counted from 1, or 0 when the profile lacks it.
// The first match wins. Blanks are trimmed from the wanted name but not from the profile's, and a
// fixture number outside the slots throws from profileOf().
int32_t ShapeGenerator::findChannelNumber(const QString& channelName, int32_t fixture) {
    const ClsFixture& p = profileOf(fixture);
    const QString wanted = numberText::trimBlanks(channelName);
    for (int c = 1; c <= 36; ++c)
        if (p.Channel_prop(c) == wanted) return c;
    return 0;
}

// Turns a range label into the level where that range starts. A missing channel, an empty label
// and an unknown label all give 0, so the caller cannot tell these from a range that starts at 0.
int32_t ShapeGenerator::findRangeValue(int32_t fixture, const QString& label, const QString& channelName) {
    const int32_t c = findChannelNumber(channelName, fixture);
    const QString wanted = numberText::trimBlanks(label).toLower();
    if (c == 0 || wanted.isEmpty()) return 0;
    const ClsFixture& p = profileOf(fixture);
    for (int r = 1; r <= ClsFixture::maxRanges; ++r)
        if (p.properties(r, c + 1).toLower() == wanted) return p.from(r, c + 1);
    return 0;
}

QStringList ShapeGenerator::showChannelTypes(QString* firstName) {
    ChannelModel& m = model();
    QStringList names;
    bool colourMixing = false;
    for (int k = 1; k <= m.lightClassCount && size_t(k) < m.lightClasses.size(); ++k) {
        if (!m.lightClasses[size_t(k)]) continue;
        const ClsFixture& p = *m.lightClasses[size_t(k)];
        for (int c = 1; c <= 36; ++c) {
            const QString& name = p.Channel_prop(c);
            if (name.isEmpty()) continue;
            const QString trimmed = numberText::trimBlanks(name);
            if (trimmed == QStringLiteral("red") || trimmed == QStringLiteral("cyan")) colourMixing = true;
            if (!names.contains(name)) names << name;
        }
    }
    // A sorted list, as the drop-down keeps it: the colour-mixing entries
    // are sorted in with the rest, the selection stays on the first name.
    const auto before = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    std::stable_sort(names.begin(), names.end(), before);
    // Taken before RGB and CMY are inserted: for cyan and magenta the list will begin with CMY,
    // yet the name returned is cyan.
    if (firstName) *firstName = names.isEmpty() ? QString() : names.first();
    if (colourMixing)
        for (const QString& added : {QStringLiteral("RGB"), QStringLiteral("CMY")})
            names.insert(std::upper_bound(names.begin(), names.end(), added, before), added);
    return names;
}

// ---------------------------------------------------------------- two-value chase

void ShapeGenerator::createChannelChase() {
    Shell& s = shell();
    try {
        const int32_t N = countSelectedListFixtures();
        if (!running()) s.prompts().messageBox(bestResults, msgBox::OKOnly);
        // The chase needs at least one step per selected fixture. When the playback grows, stepEnd
        // has to follow, because newShiftShape() at the end works on stepStart..stepEnd.
        if (steps() < N) {
            shell().playbackRecording().setMaxStepsValue(current(), N);
            stepEnd = steps();
            updateMyStepRange();
            shell().playbackRecording().SendMefadeTimeFromMain(current(), true);
        }
        const QString name = fields.cmbChannelListText;
        // The channel's place is counted from 1, so a fixture starting at 101 with the channel in
        // third place gives 101 + 3 - 1 = 103. A result of 0 means that the fixture lacks the
        // channel and is skipped.
        auto target = [&](int32_t f) {
            const int32_t c = findChannelNumber(name, f);
            return c == 0 ? 0 : model().fixtureStartChannel[size_t(f)] + c - 1;
        };
        const int32_t M = steps();
        // Clears the ground first: FillInData() runs for each step of the fixture, then the chased
        // channel is set to 0 throughout, so that steps 3 to N stay dark between the two values.
        for (int32_t f = 1; f <= model().fixtureCount; ++f) {
            if (!isSelected(f)) continue;
            for (int32_t d = 1; d <= M; ++d) FillInData(f, d);
            if (const int32_t ch = target(f))
                for (int32_t d = 1; d <= M; ++d) writeClaimed(ch, d, 0);
        }
        auto valueOf = [&](int32_t f, bool enabled, const QString& text) {
            if (enabled) return findRangeValue(f, text, name);
            // The clamp to -1..256 comes before the conversion to a whole number, which would be
            // undefined for a huge typed value; clampLevel() then gives 0..255.
            return clampLevel(roundEven(std::clamp(numberText::leadingValue(text), -1.0, 256.0)));
        };
        for (int32_t f = 1; f <= model().fixtureCount; ++f) {
            if (!isSelected(f)) continue;
            const int32_t ch = target(f);
            if (ch == 0) continue;
            writeClaimed(ch, 1, valueOf(f, fields.cmbValue1Enabled, fields.cmbValue1Text));
            writeClaimed(ch, 2, valueOf(f, fields.cmbValue2Enabled, fields.cmbValue2Text));
            int32_t i = 1;
            // Repeats the first N steps to the end of the playback. With N 4 and M 12, steps 5 to
            // 8 read v - 4, then i becomes 2 and steps 9 to 12 read v - 8, so each block copies
            // steps 1 to 4. With no fixture selected this is never reached, so v % N cannot divide
            // by 0.
            for (int32_t v = N + 1; v <= M; ++v) {
                writeClaimed(ch, v, stored(ch, v - i * N));
                if (v % N == 0) ++i;
            }
        }
        // Until here all fixtures hold the same pattern; the shift makes it travel from fixture to
        // fixture and needs the pattern finished.
        newShiftShape(numberText::trimBlanks(name));
        shell().playbackTransport().playLoadedSequence(current(), true, true, false);
    } catch (const std::exception& e) {
        s.prompts().messageBox(QStringLiteral("An error has occured, Please report to") + describe(e));
    }
}

// ---------------------------------------------------------------- step tools

void ShapeGenerator::updateMyStepRange() {
    // Shows the members and does not ask the playback for its length; a caller that wants the
    // range to follow a new step count sets stepEnd first.
    fields.fromChText = QString::number(stepStart);
    fields.toChText = QString::number(stepEnd);
    changed();
}

void ShapeGenerator::newShiftShape(const QString& channelName) {
    Shell& s = shell();
    try {
        const double P = strictNumber(fields.ShiftTxt, "Step Offset");
        const double F = strictNumber(fields.Offsettxt, "Fixture Offset");
        // Also the repeat period for capture(), so an empty or reversed range has to be refused
        // before the buffer is filled.
        const int32_t R = stepEnd - stepStart + 1;
        if (R < 1) throw std::invalid_argument("the step range ends before it starts");
        const int32_t M = steps();
        // Room for twice the longest playback; the current one is among them.
        const int32_t largest = std::max(channelModel::checkForLargestChaser(), M + 1);
        std::vector<int32_t> buffer(size_t(2 * largest) + 1, 0);
        const int32_t count = model().fixtureCount;
        // One buffer serves all fixtures and each capture overwrites the one before, so every
        // fixture receives the rotated steps of the last selected fixture that has the channel.
        // shiftMovementSteps() differs: there each fixture keeps its own steps.
        for (int32_t f = 1; f <= count; ++f)
            if (isSelected(f))
                if (const int32_t c = firstChannelOfType(f, channelName)) capture(buffer, c, M, R);
        int32_t o = 1, g = 1;
        for (int32_t f = 1; f <= count; ++f) {
            if (!isSelected(f)) continue;
            if (o > stepEnd) o = 1;
            ++g;
            if (const int32_t c = firstChannelOfType(f, channelName))
                for (int32_t j = stepStart; j <= stepEnd; ++j) {
                    // Both branches keep the index inside the doubled pattern. With stepEnd 20 and
                    // offset 1, step 1 reads index 22, which is stored step 2, and step 20 reads
                    // index 1. So the first group is already rotated by one step; with a step
                    // offset of 5 the next group starts from stored step 7.
                    const int32_t index = std::abs(o + j) <= stepEnd ? std::abs(o + stepEnd + j) : std::abs(o - stepEnd + j);
                    writeClaimed(c, j, bufferAt(buffer, index));
                }
            // g is raised before the test, so a fixture offset of 1 moves on after each fixture
            // and 2 after every second one; 0 acts like 1. Selected fixtures without the channel
            // still count towards their group.
            if (F < g) {
                o = nextOffset(o, P, stepEnd);
                g = 1;
            }
        }
    } catch (const std::exception& e) {
        s.prompts().messageBox(QStringLiteral("General error") + describe(e));
    }
}

void ShapeGenerator::shiftMovementSteps(bool panOnly, bool tiltOnly, bool both) {
    Shell& s = shell();
    try {
        const int32_t M = steps();
        if (M < 1) return;
        const double P = strictNumber(fields.ShiftTxt, "Step Offset");
        const double F = strictNumber(fields.Offsettxt, "Fixture Offset");
        const int32_t R = stepEnd - stepStart + 1;
        if (R < 1) throw std::invalid_argument("the step range ends before it starts");
        ChannelModel& m = model();
        const int32_t count = m.fixtureCount;
        // Ordered by fixture number, so the groups below form in ascending order. All steps are
        // captured before the first write, and fixtures lacking pan or tilt are left out and do
        // not count towards a group.
        std::map<int32_t, std::pair<std::vector<int32_t>, std::vector<int32_t>>> buffers;
        for (int32_t f = 1; f <= count; ++f) {
            if (!isSelected(f) || !hasPanAndTilt(f)) continue;
            auto& [panBuffer, tiltBuffer] = buffers[f];
            panBuffer.assign(size_t(2 * M) + 1, 0);
            tiltBuffer.assign(size_t(2 * M) + 1, 0);
            capture(panBuffer, m.fixturePanChannel[size_t(f)], M, R);
            capture(tiltBuffer, m.fixtureTiltChannel[size_t(f)], M, R);
        }
        int32_t o = 1, g = 1;
        for (auto& [f, pair] : buffers) {
            if (o > stepEnd) o = 1;
            ++g;
            for (int32_t i = stepStart; i <= stepEnd; ++i) {
                // The same rotation as in newShiftShape(), applied with one index to both axes so
                // that pan and tilt of a step stay together.
                const int32_t index = std::abs(o + i) <= stepEnd ? std::abs(i + stepEnd + o) : std::abs(i + o - stepEnd);
                if (panOnly || both) writeClaimed(m.fixturePanChannel[size_t(f)], i, bufferAt(pair.first, index));
                if (tiltOnly || both) writeClaimed(m.fixtureTiltChannel[size_t(f)], i, bufferAt(pair.second, index));
            }
            if (F < g) {
                o = nextOffset(o, P, stepEnd);
                g = 1;
            }
        }
        shell().playbackRecording().SendMefadeTimeFromMain(current(), true);
    } catch (const std::exception& e) {
        s.prompts().messageBox(QStringLiteral("Not all fixtures have pan and tilt channels ") + describe(e));
    }
}

void ShapeGenerator::rotateMovement() {
    try {
        ChannelModel& m = model();
        const double F = strictNumber(fields.Offsettxt, "Fixture Offset");
        const float degreesPan = float(numberText::leadingValue(fields.RotateTXT));
        const float degreesTilt = float(numberText::leadingValue(fields.RotateYTxt));
        int32_t i = 0;
        float aP = 0, aT = 0;
        for (int32_t f = 1; f <= m.fixtureCount; ++f) {
            if (!isSelected(f)) continue;
            // The angle is the fixture's number times the typed degrees and holds until F more
            // selected fixtures have passed. With fixtures 1 to 5 selected, an offset of 2 and 10
            // degrees, the angles are 0, 0, 30, 30 and 50.
            if (F == i) {
                aP = float(f) * (degreesPan / 180.0f * 3.14159f);
                aT = float(f) * (degreesTilt / 180.0f * 3.14159f);
                i = 0;
            }
            ++i;
            if (!hasPanAndTilt(f)) continue;
            const int32_t M = steps();
            // One entry per step, however many steps the playback has.
            std::vector<int32_t> pan(size_t(std::max(M, 0)) + 1), tilt(size_t(std::max(M, 0)) + 1);
            const int32_t P = m.fixturePanChannel[size_t(f)], T = m.fixtureTiltChannel[size_t(f)];
            for (int32_t st = 1; st <= M; ++st) {
                // Each new pan and each new tilt depends on both old values, so the whole path is
                // computed into tables before anything is written back.
                const int16_t x = numberText::clampInt16(stored(P, st)), y = numberText::clampInt16(stored(T, st));
                pan[size_t(st)] = miscGlobalFunctions::rotatePointX(x, y, 128, aP);
                tilt[size_t(st)] = miscGlobalFunctions::rotatePointY(x, y, 128, aT);
            }
            for (int32_t st = 1; st <= M; ++st) {
                writeClaimed(P, st, clampLevel(pan[size_t(st)]));
                writeClaimed(T, st, clampLevel(tilt[size_t(st)]));
            }
        }
    } catch (const std::exception&) {
        // A fixture offset that is no number ends the rotation without a word;
        // the steps written so far stay.
    }
}

void ShapeGenerator::resizeMovement(bool panOn, bool tiltOn) {
    ChannelModel& m = model();
    const int32_t M = steps();
    const double S = fields.ShapeSize;
    for (int32_t st = 1; st <= M; ++st)
        for (int32_t f = 1; f <= m.fixtureCount; ++f) {
            if (!isSelected(f)) continue;
            const auto [first, last] = channelsOf(f);
            for (int32_t ch = first; ch <= last; ++ch) {
                const QString& type = m.channelType[ch];
                if (!((panOn && type == QStringLiteral("pan")) || (tiltOn && type == QStringLiteral("tilt")))) continue;
                const int32_t v = stored(ch, st);
                // Scales the distance from the middle, 127: at size 102 a level of 227 becomes
                // 229, at size 98 it becomes 225. Levels cut at 0 or 255 lose their distance, so
                // shrinking again does not restore the old path.
                writeClaimed(ch, st, clampLevel(numberText::clampInt16(S / 100.0 * (v - 127) + 127)));
            }
        }
}

// ---------------------------------------------------------------- window commands

void ShapeGenerator::load() {
    fields = Fields{};
    QString first;
    fields.Combo1 = showChannelTypes(&first);
    if (!first.isEmpty()) fields.Combo1Text = first;
    stepStart = 1;
    stepEnd = steps();
    useSine = false;
    isEditingField = false;
    movingCenter = sizingShape = false;
    updateMyStepRange();
    getCHannelsForSelectedFixtures();
    // Needed although the call above also fills these lists, since that one returns early while
    // the window is not visible.
    fillValueLists();
    shapeCenterX = shapeCenterY = 127;
    setCenterForAllSelected();
    changed();
}

void ShapeGenerator::activateForm() {
    stepStart = 1;
    stepEnd = steps();
    updateMyStepRange();
}

namespace {
// One row serves two routes: preCalculatedShape() finds it by caption and uses menuSine,
// makeShape() by entryPoint and uses entrySine. mult drives pan and mult1 tilt: 2 and 1 make pan
// swing twice per tilt cycle, and 0 with the sine holds that axis at its centre.
struct ShapeRow {
    const char* caption;
    const char* entryPoint;
    int16_t mult, mult1;
    int menuSine, entrySine; // 1 True, 0 False, -1 unchanged
};
// The multipliers -1 stand for the step count / 3 (ping-pong) and -2 for a random draw.
const ShapeRow shapeRows[] = {
    {"Circle", "makeCircle", 1, 1, 0, 0},
    {"Figure Eight", "makefigureEight", 2, 1, 1, 1},
    {"Vertical Line", "makeVerticalLine", 0, 1, 1, 1},
    {"Horizontal Line", "makeHorizontalLine", 1, 0, 1, -1},
    {"Atomic", "makeAtomic", 3, 2, 1, 1},
    {"Wiggle", "makeWiggle", 3, 1, 0, -1},
    {"Sine", "makeSine", 1, 2, 1, 1},
    {"PingPong", "makePingPong", -1, -1, 1, 1},
    {"Diagonal", "makeDiagonal", 4, 4, 1, 1},
    {"Random", "makeRandom", -2, -2, 0, 1},
};
} // namespace

void ShapeGenerator::reseedFromClock() {
    const QDateTime now = shell().clock().now();
    // Mixing in the date keeps the same time on two days from giving the same seed. Only the
    // menu's random shape reseeds; makeShape() continues the running sequence.
    random.seed(uint32_t(now.time().msecsSinceStartOfDay()) ^ uint32_t(now.date().toJulianDay()));
}

// Writes the figure at once through createShape(), whereas preCalculatedShape() just opens the
// dialog. makeNone counts as known and does nothing; false means an unknown name.
bool ShapeGenerator::makeShape(const QString& entryPoint) {
    if (entryPoint == QStringLiteral("makeNone")) return true;
    for (const ShapeRow& row : shapeRows) {
        if (entryPoint != QLatin1String(row.entryPoint)) continue;
        int16_t mult = row.mult, mult1 = row.mult1;
        // Uses the step count the playback has now, before the dialog's count is applied: 20 steps
        // give 6.67 and so 7.
        if (mult == -1) mult = mult1 = int16_t(roundEven(steps() / 3.0));
        if (mult == -2) {
            // The draw is at least 0 and below 1, so cutting off the decimals gives whole
            // multipliers from 1 to 24.
            mult = int16_t(std::generate_canonical<double, 32>(random) * 24 + 1);
            mult1 = int16_t(std::generate_canonical<double, 32>(random) * 24 + 1);
        }
        dlg.multiplyer = mult;
        dlg.multplyer1 = mult1;
        dlg.myLoadMode = 0;
        if (row.entrySine >= 0) useSine = row.entrySine == 1;
        createShape();
        return true;
    }
    return false;
}

bool ShapeGenerator::preCalculatedShape(const QString& caption) {
    for (const ShapeRow& row : shapeRows) {
        if (caption != QLatin1String(row.caption)) continue;
        int16_t mult = row.mult, mult1 = row.mult1;
        if (mult == -1) mult = mult1 = int16_t(roundEven(steps() / 3.0));
        if (mult == -2) {
            reseedFromClock();
            mult = int16_t(std::generate_canonical<double, 32>(random) * 24 + 1);
            mult1 = int16_t(std::generate_canonical<double, 32>(random) * 24 + 1);
        }
        dlg.multiplyer = mult;
        dlg.multplyer1 = mult1;
        dlg.myLoadMode = 0;
        useSine = row.menuSine == 1;
        static const QStringList clearing = {QStringLiteral("Circle"), QStringLiteral("Sine"),
                                             QStringLiteral("PingPong"), QStringLiteral("Diagonal")};
        if (clearing.contains(caption)) isEditingField = false;
        // The multipliers and load mode set above survive the opening, because dialog() carries
        // these three over. The figure itself is written later by okButton().
        dialog();
        return true;
    }
    return false;
}

bool ShapeGenerator::fxWave(const QString& caption) {
    const struct {
        const char* caption;
        int16_t mult;
        int sine;
    } waves[] = {{"CoSine Wave", 1, 0}, {"Sine Wave", 1, 1}, {"Wave 1", 2, -1}, {"Wave 2", 3, -1}};
    for (const auto& w : waves) {
        if (caption != QLatin1String(w.caption)) continue;
        dlg.myLoadMode = 1;
        dlg.multiplyer = w.mult;
        dlg.multplyer1 = 1;
        // The two waves marked -1 keep the sine or cosine chosen last.
        if (w.sine >= 0) useSine = w.sine == 1;
        dialog();
        return true;
    }
    return false;
}

void ShapeGenerator::channelStepShift() {
    const QString text = numberText::trimBlanks(fields.Combo1Text);
    if (text == QStringLiteral("RGB")) {
        // Each colour is shifted in its own pass, and each pass starts again at offset 1, so the
        // three channels of a fixture stay aligned and the mixed colour is kept.
        for (const char* c : {"red", "blue", "green"}) newShiftShape(QLatin1String(c));
    } else if (text == QStringLiteral("CMY")) {
        for (const char* c : {"cyan", "magenta", "yellow"}) newShiftShape(QLatin1String(c));
    } else {
        newShiftShape(text);
    }
    isEditingField = false;
}

void ShapeGenerator::movementStepShift() {
    switch (fields.movementOption) {
    case 0: shiftMovementSteps(true, false, false); break;
    case 1: shiftMovementSteps(false, true, false); break;
    case 2: shiftMovementSteps(false, false, true); break;
    default: break;
    }
    isEditingField = false;
}

void ShapeGenerator::applyRotation() {
    rotateMovement();
    redraw();
    // A running playback is played again so that it takes up the rewritten steps; one that is
    // stopped is not started.
    if (running()) shell().console().play(current(), true);
    isEditingField = false;
}

void ShapeGenerator::releaseShapeSize() {
    switch (fields.sizeOption) {
    case 0: resizeMovement(true, false); break;
    case 1: resizeMovement(false, true); break;
    case 2: resizeMovement(true, true); break;
    default: break;
    }
    redraw();
    if (running()) shell().console().play(current(), true);
}

void ShapeGenerator::sizeButton(bool larger) {
    // Each press scales the stored steps by 2 percent, so repeated presses add up.
    fields.ShapeSize = larger ? 102 : 98;
    releaseShapeSize();
    isEditingField = false;
    changed();
}

// ---------------------------------------------------------------- spinners

void ShapeGenerator::spin(Spinner which, bool up) {
    const int32_t n = steps();
    const int32_t F = model().fixtureCount;
    auto value = [](const QString& text) { return numberText::leadingValue(text); };
    switch (which) {
    case Spinner::UpdnStart:
    case Spinner::UpdnEnd: {
        QString& text = which == Spinner::UpdnStart ? fields.fromChText : fields.toChText;
        const double v = value(text);
        double next = v;
        // The bounds 1 and n are checked for each end on its own. Start may pass end here; the
        // step shifts then refuse the range with a message.
        if (up && v < n) next = v + 1;
        else if (!up && v > 1) next = v - 1;
        if (next == v) return;
        text = QString::number(roundEven(next));
        (which == Spinner::UpdnStart ? stepStart : stepEnd) = roundEven(next);
        break;
    }
    case Spinner::UpDown1:
    case Spinner::UpDown2: {
        if (up && !numberText::isNumber(fields.Offsettxt)) return;
        const double v = value(fields.Offsettxt);
        // Up wraps from the fixture count to 1. Down at the fixture count also jumps to 1, and
        // otherwise counts down as far as 0.
        if (up) fields.Offsettxt = v >= F ? QStringLiteral("1") : QString::number(roundEven(v + 1));
        else if (v == F) fields.Offsettxt = QStringLiteral("1");
        else if (v >= 1) fields.Offsettxt = QString::number(roundEven(v - 1));
        else return;
        fields.Offset2 = fields.Offsettxt;
        break;
    }
    case Spinner::UpDown5: {
        if (!numberText::isNumber(fields.ShiftTxt)) return;
        const double v = value(fields.ShiftTxt);
        // At the full step count either direction returns to 1; elsewhere the offset moves by one
        // within -n..n, negative values shifting the other way.
        if (v == n) fields.ShiftTxt = QStringLiteral("1");
        else if (up && v < n) fields.ShiftTxt = QString::number(roundEven(v + 1));
        else if (!up && v > -n) fields.ShiftTxt = QString::number(roundEven(v - 1));
        else return;
        break;
    }
    case Spinner::UpDown3:
    case Spinner::UpDown4: {
        QString& text = which == Spinner::UpDown3 ? fields.RotateTXT : fields.RotateYTxt;
        if (!numberText::isNumber(text)) return;
        const double v = value(text);
        QString next;
        // Up moves by 5 degrees and down by 1. From 358, up gives 363, and the next press in
        // either direction gives 1.
        if (v >= 360) next = QStringLiteral("1");
        else if (up) next = QString::number(roundEven(v + 5));
        else if (v >= 1) next = QString::number(roundEven(v - 1));
        else return;
        // The first spinner sets both angles through setRotateText(); the second changes the tilt
        // angle alone, which is how the two can differ.
        if (which == Spinner::UpDown3) setRotateText(next);
        else text = next;
        break;
    }
    }
    changed();
}

void ShapeGenerator::setRotateText(const QString& text) {
    fields.RotateTXT = text;
    fields.RotateYTxt = text;
    changed();
}

// ---------------------------------------------------------------- chase inputs and preview

void ShapeGenerator::lowValueSlider(int32_t value) {
    fields.cmbValue1Text = QString::number(value);
    if (fields.cmbValue2Text.isEmpty()) fields.cmbValue2Text = QStringLiteral("0");
    // Marks the text as a plain level, so that createChannelChase() does not look it up as a range
    // label.
    fields.cmbValue1Enabled = false;
    changed();
}

void ShapeGenerator::highValueSlider(int32_t value) {
    fields.cmbValue2Text = QString::number(value);
    fields.cmbValue2Enabled = false;
    changed();
}

std::vector<ShapeGenerator::PreviewPoint> ShapeGenerator::previewPoints() const {
    const ChannelModel& m = model();
    int32_t fixture = 0;
    // The first selected fixture stands for the whole selection. With none selected the result is
    // empty; with one lacking pan or tilt it still has one default point per step.
    for (int32_t f = 1; f <= m.fixtureCount && fixture == 0; ++f)
        if (isSelected(f)) fixture = f;
    if (fixture == 0) return {};
    const int32_t n = steps();
    std::vector<PreviewPoint> points(size_t(std::max(n, 0)));
    if (!hasPanAndTilt(fixture)) return points;
    for (int32_t j = 1; j <= n; ++j) {
        points[size_t(j - 1)].pan = stored(m.fixturePanChannel[size_t(fixture)], j);
        points[size_t(j - 1)].tilt = stored(m.fixtureTiltChannel[size_t(fixture)], j);
    }
    return points;
}

void ShapeGenerator::pickCenter(double x, double y) {
    // The axis is reversed: x 0 gives 275, and x 1000 gives 113.9 - 275 = -161.1, floored to -162
    // and so 162. Values above 255 are possible here; drawCircle() limits the finished points, not
    // the centre.
    shapeCenterX = -int32_t(std::floor(x / 8.78 - 275));
    shapeCenterY = -int32_t(std::floor(y / 8.78 - 275));
}

// ---------------------------------------------------------------- the properties dialog

FxDialogState& ShapeGenerator::dialog() {
    // An open dialog is returned untouched, which lets the setters below call this freely. A
    // closed one is rebuilt with defaults, keeping just the multipliers and the load mode its
    // caller has set.
    if (dlg.loaded) return dlg;
    const FxDialogState kept = dlg;
    dlg = FxDialogState{};
    dlg.multiplyer = kept.multiplyer;
    dlg.multplyer1 = kept.multplyer1;
    dlg.myLoadMode = kept.myLoadMode;
    // Set before the view is told, so a view that calls dialog() in response gets this state and
    // does not start a second opening.
    dlg.loaded = true;
    dlg.txtSteps = QStringLiteral("20");
    // Opening the dialog already changes the current playback: its length becomes 20 steps before
    // OK is pressed.
    shell().playbackRecording().setMaxStepsValue(current(), 20);
    if (dlg.myLoadMode != 0) {
        dlg.lblX = QStringLiteral("Max Value");
        dlg.lblY = QStringLiteral("Min Value");
        dlg.sldrY = 1;
        dlg.txtSize1 = QStringLiteral("1");
        dlg.caption = QStringLiteral("FX Properties");
    }
    if (view) view->dialogChanged();
    return dlg;
}

void ShapeGenerator::unloadDialog() {
    if (!dlg.loaded) return;
    dlg.loaded = false;
    if (view) view->dialogChanged();
}

void ShapeGenerator::setDialogSlider(bool x, int32_t value) {
    FxDialogState& d = dialog();
    (x ? d.sldrX : d.sldrY) = std::clamp(value, 0, 255);
    setDialogSizeText(x, QString::number(x ? d.sldrX : d.sldrY));
}

void ShapeGenerator::setDialogSizeText(bool x, const QString& text) {
    FxDialogState& d = dialog();
    QString& box = x ? d.TxtSize : d.txtSize1;
    box = text;
    const double v = numberText::leadingValue(text);
    // Values below 0 as well as those from 256 up become 255, while 255.5 stays as typed. The
    // slider is not moved to match.
    if (v < 0 || v >= 256) box = QStringLiteral("255");
    if (view) view->dialogChanged();
}

void ShapeGenerator::dialogUpDown(bool up) {
    FxDialogState& d = dialog();
    // Text that is not a number is left as it is.
    if (!numberText::isNumber(d.txtSteps)) return;
    const double v = numberText::leadingValue(d.txtSteps);
    if (up && v < 32000) d.txtSteps = QString::number(roundEven(v + 1));
    else if (!up && v > 0) d.txtSteps = QString::number(roundEven(v - 1));
    if (view) view->dialogChanged();
}

namespace {
// A size box that holds a number of 0 or more.
bool usableSize(const QString& text) { return numberText::isNumber(text) && numberText::leadingValue(text) >= 0; }
} // namespace

// Steps 1 to 3 of the dialog's writing; true when a writer ran. Text that is
// not a number is ignored: nothing is written.
static bool writeFigure(ShapeGenerator& g) {
    FxDialogState& d = g.dialog();
    if (!numberText::isNumber(d.txtSteps)) return false;
    const int32_t count = std::clamp(roundEven(numberText::leadingValue(d.txtSteps)), 0, 32000);
    PlaybackRecording& pb = shell().playbackRecording();
    // The new length is applied before the size boxes are checked, so it stays even when an
    // unusable size makes this return false.
    pb.setMaxStepsValue(current(), count);
    g.updateMyStepRange();
    if (!usableSize(d.TxtSize) || !usableSize(d.txtSize1)) return false;
    const double x = numberText::leadingValue(d.TxtSize), y = numberText::leadingValue(d.txtSize1);
    if (d.myLoadMode == 0) {
        pb.setMaxStepsValue(current(), count);
        g.updateMyStepRange();
        // The dialog holds full widths while drawCircle() swings to both sides of the centre,
        // hence the halves: size 100 around 127 runs from 77 to 177. The final 1 stops the centre
        // from being reset to 127.
        g.drawCircle(numberText::clampInt16(x / 2), numberText::clampInt16(y / 2), d.multiplyer, d.multplyer1, 1);
        return true;
    }
    if (d.myLoadMode == 1) {
        pb.setMaxStepsValue(current(), count);
        g.updateMyStepRange();
        // Passed without halving, since for a wave the two boxes are the high and low levels.
        g.createFX(numberText::clampInt16(x), numberText::clampInt16(y), d.multiplyer, d.multplyer1, g.fields.Combo1Text);
        return true;
    }
    return false;
}

void ShapeGenerator::createShape() {
    // A playback already running is left running; only a stopped one is started, and only when a
    // figure was written.
    if (writeFigure(*this) && !running()) shell().playbackTransport().playLoadedSequence(current(), true, true, false);
}

bool ShapeGenerator::okButton() {
    // On false the dialog stays open for another try. On success the playback is started again
    // even if it was already running, unlike in createShape().
    if (!writeFigure(*this)) return false;
    redraw();
    shell().playbackTransport().playLoadedSequence(current(), true, true, false);
    unloadDialog();
    return true;
}
