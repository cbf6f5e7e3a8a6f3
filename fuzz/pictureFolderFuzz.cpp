// The matrix window's GIF folder with any bytes as one of its files: the
// file is listed with a 50 x 50 icon or refused with one message, and stays
// where it is. A file is listed only when its own header allows decoding it,
// and no file costs the decoder more than that allows: this target runs with
// a per-input time limit of its own (fuzz/CMakeLists.txt), which a file
// declaring a screen the decoder takes seconds to fill would exceed.
#include "fuzzSupport.h"

#include "matrix/animatedGif.h"
#include "matrix/pictureLists.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const QString folder = fuzz::shell().folder() + QStringLiteral("/MatrixGIFs/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("input.gif");
    {
        QFile f(path);
        fuzz::check(f.open(QIODevice::WriteOnly) && f.write(input) == input.size(), "the input is written");
    }
    const pictureLists::Loaded loaded = pictureLists::load(folder, pictureLists::Kind::gifs);
    fuzz::check(loaded.items.size() + size_t(loaded.messages.size()) == 1, "one file gives one item or one message");
    for (const pictureLists::Item& item : loaded.items) {
        fuzz::check(item.key == QStringLiteral("input.gif"), "the item is named after its file");
        fuzz::check(item.picture.size() == QSize(pictureLists::iconSize, pictureLists::iconSize), "a 50 x 50 icon");
        const animatedGif::Header header = animatedGif::readHeader(input);
        fuzz::check(animatedGif::refusal(header, header.frames).isEmpty(),
                    "only a file its blocks allow, all frames counted, is decoded");
    }
    for (const QString& message : loaded.messages)
        fuzz::check(message.startsWith(QStringLiteral(" FILE: ") + path), "a message names its file");
    fuzz::check(QFile::exists(path), "the operator's file stays");
    return 0;
}
