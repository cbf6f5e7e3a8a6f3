// Writes seed inputs for the fuzz targets with the console's own writers,
// so the seeds follow the formats as they change: fuzzSeeds <corpus root>
// fills <root>/<target>/. (Profile seeds are the shipped generic profiles,
// which our own writer makes.)
#include "fuzzSupport.h"

#include "control/dmxInput.h"
#include "effects/rgbChaseFile.h"
#include "playback/sequenceFile.h"
#include "platform/privateProfile.h"
#include "presets/presetEventFile.h"
#include "presets/presetFile.h"
#include "scheduler/scheduleFile.h"
#include "shortcuts/multiButtons.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <limits>

namespace {

// Set once by main before the first put, which builds each path from it; a put before that would
// write under "/".
QString root;

// A literal with its inner NUL bytes.
template <size_t N> QByteArray lit(const char (&text)[N]) { return QByteArray(text, N - 1); }

// Makes the target's folder, parents included, and replaces a seed of the same name, so two seeds
// of one target need different names. A file that cannot be opened or is written short ends the
// run with status 1, so callers check nothing.
void put(const char* target, const char* name, const QByteArray& bytes) {
    const QString folder = root + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + QLatin1String(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
}

// Lets the console's own profile writer build the file in the shell's temporary folder, then
// returns its raw bytes. The first call also creates the shell, whose cleanup runs at exit.
QByteArray settingsFile() {
    const QString path = QDir(fuzz::shell().folder()).filePath(QStringLiteral("seed.ini"));
    // writeString changes one key at a time, so an older file here would leave its other keys in
    // the seed.
    QFile::remove(path);
    privateProfile::writeString(path, QStringLiteral("Main"), QStringLiteral("DMX Refresh Rate"), QStringLiteral("25"));
    privateProfile::writeString(path, QStringLiteral("Main"), QStringLiteral("Show"), QStringLiteral("C:\\Shows\\Club.YLC"));
    privateProfile::writeString(path, QStringLiteral("PlayBack 1"), QStringLiteral("Name"), QStringLiteral("Intro"));
    privateProfile::writeString(path, QStringLiteral("ArtNet"), QStringLiteral("Target"), QStringLiteral("127.0.0.1"));
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Zero steps is allowed: the first loop is skipped and only the masks and the playback text are
// filled in.
QByteArray sequence(int32_t universes, int32_t steps) {
    sequenceFile::SequenceFileData d = sequenceFile::SequenceFileData::sized(universes, steps);
    for (int32_t j = 0; j < steps; ++j) {
        // Gives each step its own level, 10 for the first and 20 for the second. From the 26th
        // step on, 260 no longer fits in a byte and wraps to 4.
        d.levels[size_t(j)][0] = char(10 * (j + 1));
        d.levels[size_t(j)][1] = char(255);
        d.steps[size_t(j)].name = QStringLiteral("Look %1").arg(j + 1);
        d.steps[size_t(j)].fadeUp = 1.5f;
        d.steps[size_t(j)].command = QStringLiteral("1,Intro");
    }
    for (auto& mask : d.masks) {
        // Marks the same two channels that received levels in the steps above.
        mask.bytes[0] = mask.bytes[1] = char(255);
        mask.triggerText = QStringLiteral("1");
    }
    d.playbackText = QStringLiteral(" 2");
    return sequenceFile::encode(d);
}

// Capacity byte, universe record, then a timing answer and an input frame.
QByteArray dongleAnswers(const QByteArray& record, int slotCount) {
    // With the record "0003" and 24 slots the seed is 1 + 16 + 8 + 2 + 24 = 51 bytes. The dongle
    // target doubles this first byte, giving a capacity of 510.
    QByteArray b(1, char(255));
    // The target takes bytes 1 to 16 as the record and the answers from byte 17. Padding keeps
    // that boundary, but a record longer than 16 bytes is not cut and would shift everything after
    // it.
    b += record.leftJustified(16, '\0');
    b += lit("\x00\x00\x00\x05\x02\x03\x04\x05");
    // The slot count goes low byte first: 24 becomes 18 00 in hex, and 300 would become 2C 01.
    b += char(slotCount & 0xff);
    b += char(slotCount >> 8);
    // This zero is the first of the counted slots, so the loop starts at 1: a count of 3 gives the
    // bytes 0, 1, 2.
    b += char(0);
    for (int k = 1; k < slotCount; ++k) b += char(k);
    return b;
}

// Hidden members that name the show folder's own sequences, and names that
// would reach past it; one member of a page (not hidden).
QByteArray multiWithMembers() {
    std::vector<multiButtons::Member> members;
    // The outside names differ in form: a parent folder with either slash, a drive letter without
    // a slash, and a rooted path. The blanks around the first name are deliberate input too.
    for (const char* name : {" Member ", "../Outside", "..\\Outside", "Main/Member", "C:Outside", "/Outside"}) {
        multiButtons::Member m;
        m.theName = QString::fromLatin1(name);
        members.push_back(m);
    }
    QByteArray bytes = multiButtons::encode(members, true);
    multiButtons::Member onPage;
    onPage.theName = QStringLiteral("Visible");
    onPage.myPage = QStringLiteral("Main");
    // The two encodings are simply joined, six hidden members first and then the one on a page.
    return bytes + multiButtons::encode({onPage}, false);
}

// A preset of the live levels and one generated from ranges, for the
// desk of presetFileFuzz (fixtures 1..3; channel names of their profiles).
QByteArray preset(bool generated) {
    presetFile::PresetData d;
    // Takes the channel before the value, while the record stores the value first; swapping them
    // would still compile, as both are integers.
    const auto record = [&](int32_t fixture, int32_t channel, const char* name, int32_t value) {
        d.records.push_back({QStringLiteral("Fixture %1").arg(fixture), fixture, value, channel,
                             generated ? QStringLiteral("Red") : QString(), QLatin1String(name)});
    };
    record(1, 2, "color", 12);
    record(1, 4, "red", 200);
    record(2, 5, "red", 30);
    record(3, 9, "color", 15);
    record(3, 10, "pan", 99);
    d.trailer.presetName = generated ? QStringLiteral("Red") : QStringLiteral("Live");
    // Fixture 2 has a record above but is not listed here, so list and records disagree. Each
    // number is closed by a comma, the last one too.
    d.trailer.fixtureList = QStringLiteral("1,3,");
    d.trailer.visualDescription = QStringLiteral("red.bmp");
    return presetFile::encode(d);
}

// A record whose channel name is blank: no profile has such a channel.
QByteArray presetWithBlankChannel() {
    presetFile::PresetData d;
    // Written in the record's own field order: fixture 1, value 15, channel 5.
    d.records.push_back({QStringLiteral("Fixture 1"), 1, 15, 5, QStringLiteral("Red"), QString()});
    d.trailer.presetName = QStringLiteral("Blank");
    return presetFile::encode(d);
}

// A macro placed, sized and timed beyond what 32 bits hold.
QByteArray farMacro() {
    clsEvent e;
    e.eventType = QStringLiteral("m-fx");
    e.eventName = QStringLiteral("Ring");
    e.eventFixtureNumbers = QStringLiteral("1,");
    e.eventStepNumber = 1;
    // The lowest 32-bit integer has no positive counterpart, so negating it or taking its absolute
    // value overflows.
    e.shapeSpeed = std::numeric_limits<int32_t>::min();
    // Still below the 32-bit maximum of 2,147,483,647, but doubling it is not.
    e.theXSize = e.theYSize = 2'000'000'000;
    e.shortcutLeft = 1e20f;
    e.shortcutTop = -1;
    return presetEventFile::encode({e}, 4);
}

// Movement macros on the two heads of presetEventsFuzz, and a colour preset event.
QByteArray macroEvents() {
    EventCollection events;
    clsEvent ring;
    ring.eventType = QStringLiteral("m-fx");
    ring.eventName = QStringLiteral("Ring");
    ring.eventFixtureNumbers = QStringLiteral("1,2,");
    ring.eventStepNumber = 1;
    ring.shapeSpeed = 80;
    ring.theXSize = ring.theYSize = 100;
    ring.xCenter = ring.yCenter = 127;
    ring.shapeOffset = 1;
    ring.shortcutTop = -1;
    events.push_back(ring);
    // Copied after ring is complete, so dot keeps its step, speed, centre and height of 100, and
    // only the width grows to 300. Both macros run on fixture 2 in step 1.
    clsEvent dot = ring;
    dot.eventName = QStringLiteral("Dot");
    dot.eventFixtureNumbers = QStringLiteral("2,");
    dot.shortcutLeft = 3;
    dot.theXSize = 300;
    events.push_back(dot);
    // Starts from a fresh event, so nothing of the movement macros carries over.
    clsEvent colour;
    colour.eventType = QStringLiteral("Color");
    colour.eventName = QStringLiteral("Red");
    colour.eventFixtureNumbers = QStringLiteral("1,");
    colour.eventStepNumber = 2;
    events.push_back(colour);
    return presetEventFile::encode(events, 4);
}

std::vector<scheduleFile::Row> scheduleRows(bool plain) {
    const auto row = [](const char* type, const char* target, const char* trigger, const char* day, const char* start,
                        const char* playback) {
        return scheduleFile::Row{QLatin1String(type),  QLatin1String(target), QLatin1String(trigger), QLatin1String(day),
                                 QLatin1String(start), QString(),             QLatin1String(playback)};
    };
    if (plain)
        return {row("Stop Playback", "", "Relative Time", "", "00:00:05.50", "3"),
                row("Stop Playback", "", "Relative Time", "", "00:00:01.00", "1"),
                row("Stop Playback", "", "Relative Time", "", "00:00:01.02", "2")};
    return {row("Start Media File", "/media/song.wav", "Relative Time", "", "00:00:00.00", ""),
            row("Blackout Playback", "", "Media Time", "", "00:00:02.00", "All Playbacks"),
            row("Restore Blackout", "", "System Day/Time", "Friday", "10:00:03.00", "2"),
            row("Restart Relative Time", "", "Relative Time", "", "00:00:09.00", ""),
            row("Set Volume Level", "50", "Manual", "", "", ""),
            row("Sequence Button", "Club\\Main\\Intro.YSQ", "MIDI Time", "", "00:00:01.00", "1e20")};
}

QByteArray dmxInputTable() {
    const auto row = [](const char* type, const char* target, const char* a, const char* b, const char* c) {
        return dmxInputProfile::Row{{QLatin1String(type), QLatin1String(target), QLatin1String(a), QLatin1String(b),
                                     QLatin1String(c)}};
    };
    return dmxInputProfile::encode({row("Patch 1 To 1", "", "1", "24", "101"),
                                    row("Sequence Shortcut", "Main\\Intro", "128", "3", "2"),
                                    row("Start Media File", "/media/a.wav", "10", "4", ""),
                                    row("Submaster", "", "0", "5", "1"), row("Sub & Bump Go", "", "200", "6", "7")});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzzSeeds <corpus root>\n");
        return 2;
    }
    root = QString::fromLocal8Bit(argv[1]);
    const QByteArray ini = settingsFile();
    // One leading byte (0, 1 or 2 in these three seeds), three NUL-ended texts, then the settings
    // file. Text right after \0 must not begin with an octal digit, nor after \x01 with a hex
    // digit, or the escape swallows it. Main/Show exists in the file, so this seed names a key
    // that already has a value.
    put("privateProfile", "write", lit("\0Main\0Show\0C:\\Shows\\Other.YLC\0") + ini);
    // Name is the only key that settingsFile puts in this section.
    put("privateProfile", "removeKey", lit("\x01PlayBack 1\0Name\0\0") + ini);
    put("privateProfile", "removeSection", lit("\x02Main\0\0\0") + ini);
    put("sequenceFile", "oneUniverse.YSQ", sequence(1, 2));
    put("sequenceFile", "twoUniverses.YSQ", sequence(2, 1));
    put("sequenceFile", "empty.YSQ", sequence(1, 0));
    put("sequenceSave", "oneUniverse.YSQ", sequence(1, 2));
    put("sequenceSave", "twoUniverses.YSQ", sequence(2, 1));
    put("multiDelete", "members.MUL", multiWithMembers());
    put("dongleInput", "frame", dongleAnswers("0003", 24));
    put("dongleInput", "short", dongleAnswers("12", 3));
    put("presetFile", "live.USF", preset(false));
    put("presetFile", "generated.USF", preset(true));
    put("presetFile", "blankChannel.USF", presetWithBlankChannel());
    put("presetEvents", "macros.UQF", macroEvents());
    put("presetEvents", "far.UQF", farMacro());
    // 1 << 30 is 1,073,741,824, still a valid int, but twice that overflows 32 bits.
    put("rgbChase", "hugeSteps.YCP", rgbChaseFile::encode({{0x0000FF}, 1 << 30, 0, 0}));
    put("rgbChase", "backwards.YCP", rgbChaseFile::encode({{0x0000FF, 0xFF0000}, 8, -3, 0}));
    put("rgbChase", "three.YCP", rgbChaseFile::encode({{0x0000FF, 0x00FF00, 0xFF0000}, 8, 2, 1}));
    put("rgbChase", "cells.YCP", rgbChaseFile::encode({{0x123456, 0xFFFFFF}, 2, 0, 0}));
    put("schedule", "relative.YSC", scheduleFile::encode(scheduleRows(true)));
    put("schedule", "mixed.YSC", scheduleFile::encode(scheduleRows(false)));
    put("dmxInput", "table.YDI", dmxInputTable());
    return 0;
}
