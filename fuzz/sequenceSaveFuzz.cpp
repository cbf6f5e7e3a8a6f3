// A sequence file of any bytes loaded into a playback and saved from it: the
// saved file loads again into the playback with the same steps, and saving
// that gives the same bytes (nothing the playback took in is lost or changed
// by the way through the file). A file the load refuses saves nothing.
#include "fuzzSupport.h"

#include "playback/playbackEngine.h"
#include "playback/sequenceFile.h"
#include "playback/sequenceFileIo.h"
#include "shell/shell.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QFile>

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

    t.prompts().messages.clear();
    fuzz::check(sequenceFileIo::loadSeqenceIntoMemory(playback, first, 0), "a saved sequence loads again");
    fuzz::check(playback.state.stepCount == steps, "a saved sequence keeps its steps");
    fuzz::check(sequenceFileIo::saveSequence(playback, true, 1, QStringLiteral("2"), 0, QStringLiteral("Second")),
                "a reloaded sequence saves again");
    QFile a(first), b(second);
    fuzz::check(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly), "both saves can be read");
    fuzz::check(a.readAll() == b.readAll(), "a save, a reload and a save give the same bytes");
    return 0;
}
