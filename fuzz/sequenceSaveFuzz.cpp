// A sequence file of any bytes loaded into a playback and saved from it: the
// saved file loads again into the playback with the same steps, and from the
// second save on, saving what was loaded gives the same bytes, the steps'
// timing records (times, next scenes, commands, stops) included whatever the
// file's per-step flag: a load that leaves them aside keeps them for the
// save. The first round may change the flag itself, as a save under the
// Audio trigger clears it. A file the load refuses saves nothing.
#include "fuzzSupport.h"

#include "playback/playbackEngine.h"
#include "playback/sequenceFile.h"
#include "playback/sequenceFileIo.h"
#include "shell/shell.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TestShell& t = fuzz::shell();
    const QString path = fuzz::file(QStringLiteral("fuzz.YSQ"), fuzz::bytes(data, size));
    const QString page = sequenceFileIo::pageFolder();
    const QString first = QDir(page).filePath(QStringLiteral("First.YSQ"));
    const QString second = QDir(page).filePath(QStringLiteral("Second.YSQ"));
    QFile::remove(first);
    QFile::remove(second);

    PlaybackEngine playback;
    playback.state.myPlaybackNumber = 1;
    if (!sequenceFileIo::loadSeqenceIntoMemory(playback, path, 0)) {
        fuzz::check(!QFile::exists(first), "a refused file saves nothing");
        return 0;
    }
    const int32_t steps = playback.state.stepCount;
    if (!sequenceFileIo::saveSequence(playback, true, 1, QStringLiteral("2"), 0, QStringLiteral("First"))) return 0;
    fuzz::check(QFile::exists(first), "a save reported as done wrote its file");

    auto reloadAndSave = [&](const QString& from, const QString& to) {
        t.prompts().messages.clear();
        fuzz::check(sequenceFileIo::loadSeqenceIntoMemory(playback, from, 0), "a saved sequence loads again");
        fuzz::check(playback.state.stepCount == steps, "a saved sequence keeps its steps");
        fuzz::check(sequenceFileIo::saveSequence(playback, true, 1, QStringLiteral("2"), 0,
                                                 QFileInfo(to).completeBaseName()),
                    "a reloaded sequence saves again");
    };
    reloadAndSave(first, second);
    const QString third = QDir(page).filePath(QStringLiteral("Third.YSQ"));
    QFile::remove(third);
    reloadAndSave(second, third);
    QFile a(second), b(third);
    fuzz::check(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly), "both saves can be read");
    const QByteArray x = a.readAll(), y = b.readAll();
    fuzz::check(x == y, "a save, a reload and a save give the same bytes");
    // The timing records stand before the trailer record; the first save's
    // are the ones every later save writes.
    QFile f(first);
    fuzz::check(f.open(QIODevice::ReadOnly), "the first save can be read");
    const QByteArray w = f.readAll();
    const qsizetype stepRecords = qsizetype(sequenceFile::recordSize) * steps;
    auto timings = [&](const QByteArray& bytes) { return bytes.mid(bytes.size() - sequenceFile::recordSize - stepRecords, stepRecords); };
    fuzz::check(w.size() == x.size() && timings(w) == timings(x), "the steps' timing records outlive a load and a save");
    return 0;
}
