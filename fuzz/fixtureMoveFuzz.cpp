// Moving a patched fixture to another start channel, as the patch window's
// drag and drop does: the channel settings and the levels every sequence of
// the show records for the fixture follow it. Compared with a model: the
// move is refused (and nothing changes, in the patch or in any file) exactly
// when no fixture starts there, the target runs past the last channel, is
// taken (the fixture's own channels count), or either block runs across two
// universes; otherwise, in the fixture's universe of every sequence file,
// each step record and the ownership mask carry the old block's levels at
// the new place, 0 on the old channels left, and every other byte as it was.
//
// Input: a byte for the number of fixtures (1 to 4), then per fixture a
// start (two bytes) and a channel count (one byte); then which fixture
// moves (a byte; past the last: a channel no fixture starts at), the target
// (two bytes) and a byte for the sequences' step counts.
#include "fuzzSupport.h"

#include "patch/fixtureMove.h"
#include "patch/patchCommit.h"
#include "platform/prompts.h"
#include "profiles/ClsFixture.h"
#include "shell/channelModel.h"
#include "shell/services/shortcutsService.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/shortcutsTestSupport.h"

#include <QFile>
#include <tuple>
#include <vector>

namespace {

constexpr int32_t channels = 1024, perUniverse = 512, record = 608;

// The button pages' own move of the sequence data, as the running console wires it.
struct PagesMove final : ShortcutsService {
    void moveSequenceData(int32_t oldStart, int32_t newStart, int32_t oldEnd, int32_t newEnd, int32_t universe) override {
        shell().engine<ShortcutPages>().moveSequenceData(oldStart, newStart, oldEnd, newEnd, universe);
    }
};

int32_t universeOf(int32_t channel) { return (channel - 1) / perUniverse + 1; }

struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    int32_t byte() { return at < size ? data[at++] : 0; }
    int32_t word() { return byte() | byte() << 8; }
};

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::shell(); // the run's application
    Reader in{data, size};
    PagesShell t; // a show of its own for every input
    Shell& s = t.get();
    ChannelModel& m = s.state;
    channelModel::redimForMoreUniverses(channels);
    s.provide<ShortcutsService>(std::make_unique<PagesMove>());

    // The patch, through the patch window's commit; fixtures that would not
    // fit where they are asked for are left out.
    struct Fixture {
        int32_t start, count;
    };
    std::vector<Fixture> fixtures;
    ClsFixture edited;
    const int32_t wanted = in.byte() % 4 + 1;
    for (int32_t k = 0; k < wanted; ++k) {
        const int32_t start = in.word() % channels + 1, count = in.byte() % 24 + 1;
        if (universeOf(start) != universeOf(start + count - 1)) continue;
        bool free = true;
        for (int32_t c = start; c < start + count; ++c) free = free && m.channelType[c] == QLatin1String("none");
        if (!free) continue;
        patchCommit::Request r;
        r.editor.profileName = QStringLiteral("P%1").arg(k);
        r.editor.channelsText = QString::number(count);
        static const char* const types[] = {"dimmer", "pan", "tilt", "red", "green", "blue", "gobo", "shutter"};
        for (int32_t c = 1; c <= count; ++c)
            r.editor.rows.emplace_back(QStringLiteral("Channel %1:").arg(c), QLatin1String(types[(c - 1) % 8]));
        r.editor.edited = &edited;
        r.startText = QString::number((start - 1) % perUniverse + 1);
        r.universeIndex = universeOf(start) - 1;
        patchCommit::commit(r);
        if (m.channelType[start] != QLatin1String("none")) fixtures.push_back({start, count});
    }
    if (fixtures.empty()) return 0;
    const int32_t which = in.byte() % int32_t(fixtures.size() + 1);
    const int32_t from = which < int32_t(fixtures.size()) ? fixtures[size_t(which)].start : in.word() % channels + 1;
    const int32_t to = in.word() % (channels + 40) - 20;
    const int32_t stepsByte = in.byte();

    // Sequences of one and of two universes, with levels that tell every
    // channel and record apart.
    const QString one = t.put(QStringLiteral("Main"), QStringLiteral("One.YSQ"), PagesShell::sequenceBytes(1, stepsByte % 3));
    const QString two = t.put(QStringLiteral("Other"), QStringLiteral("Two.YSQ"), PagesShell::sequenceBytes(2, stepsByte / 3 % 3));
    const QByteArray oneBefore = read(one), twoBefore = read(two);
    // What a channel is: its type and the fixture's label.
    const auto channel = [&m](int32_t c) { return m.channelType[c] + QLatin1Char('|') + m.channelFixtureLabel[c]; };
    std::vector<QString> before(size_t(channels) + 1);
    for (int32_t c = 1; c <= channels; ++c) before[size_t(c)] = channel(c);

    // The model.
    int32_t count = 0;
    for (const Fixture& f : fixtures)
        if (f.start == from) count = f.count;
    const int32_t end = from + count - 1, toEnd = to + count - 1;
    fixtureMove::Result expected = fixtureMove::Result::Moved;
    if (count == 0) {
        expected = fixtureMove::Result::NoFixture;
    } else if (to < 1 || toEnd > channels) {
        expected = fixtureMove::Result::OutOfRange;
    } else {
        for (int32_t c = to; c <= toEnd; ++c)
            if (m.channelType[c] != QLatin1String("none")) expected = fixtureMove::Result::Occupied;
        if (expected == fixtureMove::Result::Moved &&
            (universeOf(from) != universeOf(end) || universeOf(to) != universeOf(toEnd) || universeOf(from) != universeOf(to)))
            expected = fixtureMove::Result::CrossesUniverse;
    }

    t.prompts().messages.clear();
    const fixtureMove::Result result = fixtureMove::moveFixture(from, to);
    fuzz::check(result == expected, "the move is refused exactly as the model says");
    if (result != fixtureMove::Result::Moved) {
        for (int32_t c = 1; c <= channels; ++c)
            fuzz::check(channel(c) == before[size_t(c)], "a refused move changes no channel");
        fuzz::check(read(one) == oneBefore && read(two) == twoBefore, "a refused move changes no sequence");
        return 0;
    }
    for (int32_t c = 1; c <= channels; ++c) {
        if (c >= to && c <= toEnd)
            fuzz::check(channel(c) == before[size_t(from + c - to)], "the channels arrive in their order");
        else if (c >= from && c <= end)
            fuzz::check(m.channelType[c] == QLatin1String("none"), "the channels left are free");
        else
            fuzz::check(channel(c) == before[size_t(c)], "other channels stay");
    }
    // The levels, record by record: in the fixture's universe every level
    // byte follows the model; everything else stays.
    const int32_t universe = universeOf(from), base = perUniverse * (universe - 1);
    for (const auto& [path, bytes, universes, steps] :
         {std::tuple{one, oneBefore, 1, stepsByte % 3}, std::tuple{two, twoBefore, 2, stepsByte / 3 % 3}}) {
        const QByteArray after = read(path);
        fuzz::check(after.size() == bytes.size(), "a sequence keeps its length");
        for (qsizetype at = 0; at < after.size(); ++at) {
            const int32_t r = int32_t(at / record), c = int32_t(at % record) + 1 + base;
            const bool moved = universe <= universes && r >= (universe - 1) * (steps + 1) &&
                               r <= (universe - 1) * (steps + 1) + steps && at % record < perUniverse;
            char want = bytes[at];
            if (moved && c >= to && c <= toEnd)
                want = bytes[at + from - to];
            else if (moved && c >= from && c <= end)
                want = 0;
            fuzz::check(after[at] == want, "every level where the model puts it");
        }
    }
    fuzz::check(t.prompts().messages.isEmpty(), "a move of readable sequences tells nothing");
    return 0;
}
