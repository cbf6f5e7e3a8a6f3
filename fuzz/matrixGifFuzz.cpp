// Animated GIF files for the matrix: the blocks followed as the decoder
// reads them, split into one piece per frame and decoded; declared sizes and
// the frames kept stay within their limits.
#include "fuzzSupport.h"

#include "matrix/animatedGif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const animatedGif::Header header = animatedGif::readHeader(input);
    fuzz::check(header.frames >= 0, "a count of frames");
    const std::vector<QByteArray> parts = animatedGif::pieces(input);
    if (header.frames <= animatedGif::maxFrames)
        fuzz::check(parts.size() == size_t(header.frames), "one piece per frame the blocks hold");
    for (const QByteArray& piece : parts) {
        fuzz::check(piece.size() <= input.size(), "a piece is never longer than the file");
        fuzz::check(piece.left(13) == input.left(13), "a piece begins with the file's header and screen");
        fuzz::check(animatedGif::readHeader(piece).frames == 1, "a piece reads as one frame");
    }
    const animatedGif::Split split = animatedGif::splitBytes(input);
    int64_t pixels = 0;
    for (const QImage& frame : split.frames) {
        fuzz::check(!frame.isNull(), "only decoded frames are kept");
        fuzz::check(int64_t(frame.width()) * frame.height() <= animatedGif::maxPicturePixels, "a frame within the size limit");
        pixels += int64_t(frame.width()) * frame.height();
    }
    fuzz::check(pixels <= animatedGif::maxStoredPixels, "the frames within the store's limit");
    fuzz::check(!split.frames.empty() || !split.error.isEmpty(), "no frame means a reason");
    if (split.error.isEmpty())
        fuzz::check(split.frames.size() == size_t(header.frames) ||
                        (header.cutShort && split.frames.size() + 1 == size_t(header.frames)),
                    "every frame is kept, but a last one cut short the decoder cannot draw");
    // What the picture list shows: the first frame, only of a file the split
    // does not refuse outright.
    QString why;
    const QImage first = animatedGif::firstFrame(input, &why);
    fuzz::check(first.isNull() || !split.frames.empty() || split.error.contains(QStringLiteral("too long")),
                "a file listed is played");
    fuzz::check(!first.isNull() || !why.isEmpty(), "a file left out has a reason");
    return 0;
}
