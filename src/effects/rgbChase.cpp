/*
 * Builds colour chases from a list of colours and loads and saves them as profiles. A run expands
 * the list into per-step tables, writes the same sequence to each selected colour fixture in the
 * current playback, then shifts it from fixture to fixture so the colours travel across them. The
 * steps, phaseOffset and fixtureOffset fields are shared by the loader, the builder and the shift,
 * so a profile has to be loaded before the chase is created. Failures end in a message box, not in
 * an exception to the caller.
 */
#include "effects/rgbChase.h"

#include "effects/effectWrites.h"
#include "effects/rgbChaseFile.h"
#include "platform/prompts.h"
#include "platform/safeFile.h"
#include "profiles/ClsFixture.h"
#include "shell/libParsePath.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

using namespace effectWrites;

namespace {
ChannelModel& model() { return shell().state; }
int32_t current() { return model().currentPlayback; }

// The fixture's channel of a type name (absolute); 0 when its profile has none.
int32_t channelNamed(int32_t fixture, const char* name) { return firstChannelOfType(fixture, QLatin1String(name)); }

void write(int32_t fixture, const char* name, int32_t step, int32_t value) {
    // A colour the profile lacks gives channel 0 and is skipped, so callers can name every
    // possible colour without checking the fixture.
    if (const int32_t ch = channelNamed(fixture, name)) writeClaimed(ch, step, value);
}

// The steps a chase can be built with: at least one, at most what a playback holds.
void checkSteps(int32_t steps) {
    if (steps < 1) throw std::invalid_argument("the chase needs at least one step");
    if (steps > rgbChaseFile::maxSteps) throw std::invalid_argument("the chase has more steps than a playback holds");
}
} // namespace

QString RgbChase::profileFolder() { return shell().programPath(QStringLiteral("RGB")); }

QString RgbChase::thumbnailPath(const QString& profilePath) {
    return shell().programPath(QStringLiteral("images\\RGB\\") + libParsePath::ParsePath(profilePath, 4) +
                               QStringLiteral(".bmp"));
}

// Entries count from 1 and repeat the list beyond its end. With 3 colours and 4 steps the size is
// max(3, 8) + 3 = 11, and entry 4 repeats entry 1. The 3 spare entries matter to multi-cell
// fixtures, whose third cell reads entry step + 3.
RgbChase::Tables RgbChase::colourTables(const std::vector<int32_t>& list, int32_t S) {
    const size_t n = list.size();
    const size_t size = std::max(n, 2 * size_t(std::max(S, 0))) + 3;
    Tables t;
    for (auto* v : {&t.red, &t.green, &t.blue, &t.white, &t.white1, &t.amber}) v->assign(size + 1, 0);
    for (size_t j = 1; j <= size; ++j) {
        if (j > n) {
            if (n == 0) break; // an empty list leaves every colour at 0
            for (auto* v : {&t.red, &t.green, &t.blue, &t.white, &t.white1, &t.amber}) (*v)[j] = (*v)[j - n];
            continue;
        }
        const int32_t c = list[j - 1];
        // Red is the lowest byte: 0x0080FF gives red 255, green 128 and blue 0. White is the
        // smallest of the three, here 0, and amber follows red, here 255.
        const int32_t R = c & 0xFF, G = (c >> 8) & 0xFF, B = (c >> 16) & 0xFF;
        t.red[j] = R;
        t.green[j] = G;
        t.blue[j] = B;
        t.white[j] = t.white1[j] = std::min({R, G, B});
        t.amber[j] = R;
    }
    return t;
}

// Steps are written into the current playback, while the argument names the playback that is
// started; executeRGBProfile passes the current one, so both agree.
void RgbChase::createRgbChase(int32_t playback) {
    Shell& s = shell();
    ChannelModel& m = model();
    PlaybackRecording& recording = s.playbackRecording();
    PlaybackTransport& transport = s.playbackTransport();
    const int32_t S = steps;
    try {
        // Checked before the first write, so a refused step count leaves the stored steps
        // untouched.
        checkSteps(S);
        const Tables t = colourTables(colours, S);
        bool plain = false, cells = false, subtractive = false;
        for (int32_t i = 1; i <= m.fixtureCount; ++i) {
            if (!isSelected(i)) continue;
            const int32_t cls = m.fixtureLightClass[size_t(i)];
            if (cls < 1) continue;
            const ClsFixture& p = m.lightClass(cls);
            // A selected fixture is passed over only when it neither mixes colours nor has white
            // or amber.
            if (!m.fixtureIsColourMixer[size_t(i)] && !p.hasWhiteOrAmber()) continue;
            if (p.rgbFixture()) {
                for (int32_t j = 1; j <= S; ++j) {
                    // Must come before the colour writes: it takes a stored 0 for an empty place,
                    // so run afterwards it would replace a colour's deliberate 0 with the present
                    // level.
                    FillInData(i, j);
                    write(i, "red", j, t.red[size_t(j)]);
                    write(i, "blue", j, t.blue[size_t(j)]);
                    write(i, "green", j, t.green[size_t(j)]);
                    write(i, "white", j, t.white[size_t(j)]);
                    write(i, "white1", j, t.white1[size_t(j)]);
                    write(i, "amber", j, t.amber[size_t(j)]);
                    if (p.rgbMulti()) {
                        for (int cell = 1; cell <= 3; ++cell) {
                            // Each cell runs one colour further on than the last: in step 1 the
                            // cells take entries 2, 3 and 4, while the plain channels take entry
                            // 1.
                            const size_t at = size_t(j + cell);
                            const QByteArray n = QByteArray::number(cell);
                            write(i, ("red" + n).constData(), j, t.red[at]);
                            write(i, ("blue" + n).constData(), j, t.blue[at]);
                            write(i, ("green" + n).constData(), j, t.green[at]);
                        }
                        cells = true;
                    }
                }
                plain = true;
            } else if (p.cmyFixture()) {
                for (int32_t j = 1; j <= S; ++j) {
                    FillInData(i, j);
                    // Subtractive mixing needs the complement: red 255 means cyan 0, and red 0
                    // means cyan 255.
                    write(i, "cyan", j, 255 - t.red[size_t(j)]);
                    write(i, "magenta", j, 255 - t.green[size_t(j)]);
                    write(i, "yellow", j, 255 - t.blue[size_t(j)]);
                }
                subtractive = true;
            }
        }
        for (int32_t k = 1; k <= m.fixtureCount; ++k) fillInOtherActiveFixturesOnCurrentPlayback(k);
        recording.SendMefadeTimeFromMain(current(), true);
        // The shift reads back what the loop above stored, so it can only follow it. Each channel
        // name is shifted once over all selected fixtures, however many of them have it.
        if (plain)
            for (const char* c : {"red", "green", "blue", "white", "white1", "amber"}) rgbShiftShape(QLatin1String(c));
        if (cells)
            for (const char* c : {"red1", "green1", "blue1", "red2", "green2", "blue2", "red3", "green3", "blue3"})
                rgbShiftShape(QLatin1String(c));
        if (subtractive)
            for (const char* c : {"cyan", "magenta", "yellow"}) rgbShiftShape(QLatin1String(c));
        recording.setMaxStepsValue(current(), S);
        transport.setCurrentStep(current(), 0);
        transport.playLoadedSequence(playback, false, true, false);
    } catch (const std::exception& e) {
        s.prompts().messageBox(QStringLiteral(" Error in RGB CHase Create: ") + QString::fromUtf8(e.what()));
    }
}

// Rewrites one channel type so that groups of fixtures start at different places in the same
// sequence. Here r is the group's start and c counts the fixtures in the group.
void RgbChase::rgbShiftShape(const QString& channelName) {
    Shell& s = shell();
    ChannelModel& m = model();
    const int32_t S = steps;
    try {
        checkSteps(S);
        // Positions are counted wide: the offsets are any 32-bit values.
        const int64_t n = S, P = phaseOffset;
        // The sequence is held twice in a row, entries 1 to n and n + 1 to 2n, so the positions
        // worked out below need no further wrapping.
        std::vector<int32_t> g(size_t(2 * n) + 1, 0);
        for (int32_t f = 1; f <= m.fixtureCount; ++f) {
            if (!isSelected(f)) continue;
            // Each fixture having the channel overwrites the table, so the last selected one
            // supplies the sequence for all of them.
            if (const int32_t ch = firstChannelOfType(f, channelName))
                for (int64_t j = 1; j <= n; ++j) g[size_t(j)] = g[size_t(j + n)] = stored(ch, int32_t(j));
        }
        int64_t r = 1;
        int32_t c = 1;
        for (int32_t f = 1; f <= m.fixtureCount; ++f) {
            if (!isSelected(f)) continue;
            // A start beyond the last step goes back to 1: with 4 steps and a phase offset of 2
            // the starts run 1, 3, then 5, which becomes 1.
            if (r > n) r = 1;
            // Counted before the channel is looked up, so a fixture without this channel still
            // takes its place and the groups match from one colour to the next.
            ++c;
            if (const int32_t ch = firstChannelOfType(f, channelName))
                for (int64_t j = 1; j <= n; ++j) {
                    // With 4 steps and r = 1, step 1 reads entry 6, the copy of step 2, and step 4
                    // reads entry 1: the first group already runs one step ahead.
                    const int64_t at = r + j <= n ? r + j + n : r + j - n;
                    // Only a negative phase offset (never the editor's) reaches outside the sequence.
                    if (at < 0 || at > 2 * n) throw std::out_of_range("the phase offset is outside the chase");
                    writeClaimed(ch, int32_t(j), g[size_t(at)]);
                }
            // Since c starts at 1, a fixtureOffset of 2 moves the start on after every second
            // selected fixture; 0 and 1 both move it after each one.
            if (fixtureOffset < c) {
                if (r > 0) r = r < n ? r + P : r + P - n;
                else r = r >= -n ? r + P + n : r + P;
                c = 1;
            }
        }
    } catch (const std::exception& e) {
        s.prompts().messageBox(QStringLiteral("rgbShiftShape:") + QString::fromUtf8(e.what()));
    }
}

bool RgbChase::openRGBShortcut(const QString& path) {
    Shell& s = shell();
    QDir().mkpath(profileFolder());
    QByteArray bytes;
    QString why;
    // Decoding goes into a copy that starts with the present settings; the fields change only once
    // reading and decoding have both succeeded.
    rgbChaseFile::Profile p{{}, steps, phaseOffset, fixtureOffset};
    if (!safeFile::readWhole(path, bytes, &why) || !rgbChaseFile::decode(bytes, p, &why)) {
        s.prompts().messageBox(QStringLiteral("openRGBShortcut:") + why);
        return false;
    }
    colours = p.colours;
    steps = p.steps;
    phaseOffset = p.phaseOffset;
    fixtureOffset = p.fixtureOffset;
    // A playback flagged as a chaser keeps its own length: the profile's step count gives way to
    // the playback's, provided the profile has colours.
    if (!colours.empty() && s.playbackQueries().getChaserFlag(current()))
        steps = s.playbackFrameControl().getMaxSteps(current());
    return true;
}

bool RgbChase::saveRGBShortcut(const QString& path, const QByteArray& thumbnailBmp) {
    Shell& s = shell();
    QString why;
    const rgbChaseFile::Profile p{colours, steps, phaseOffset, fixtureOffset};
    const QString thumbnail = thumbnailPath(path);
    // The whole file is replaced, so a shorter list leaves no old records behind.
    const bool ok = QDir().mkpath(profileFolder()) && safeFile::writeWhole(path, rgbChaseFile::encode(p), &why) &&
                    QDir().mkpath(QFileInfo(thumbnail).absolutePath()) &&
                    safeFile::writeWhole(thumbnail, thumbnailBmp, &why);
    if (!ok) s.prompts().messageBox(QStringLiteral("Error Saiving RGB Profile:") + why);
    return ok;
}

void RgbChase::executeRGBProfile(const QString& path) {
    if (!openRGBShortcut(path)) return;
    PlaybackFrameControl& frameControl = shell().playbackFrameControl();
    PlaybackQueries& queries = shell().playbackQueries();
    // Repeats the loader's rule without its condition on colours, so a profile with an empty list
    // also takes the chaser's length.
    if (queries.getChaserFlag(current())) steps = frameControl.getMaxSteps(current());
    createRgbChase(current());
}
