// Animated GIF files for the matrix: split into frames at every separator
// and decoded; declared sizes and the frames kept stay within their limits.
#include "fuzzSupport.h"

#include "matrix/animatedGif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    for (const QByteArray& piece : animatedGif::pieces(input))
        fuzz::check(piece.size() <= input.size(), "a piece is never longer than the file");
    const animatedGif::Split split = animatedGif::splitBytes(input);
    int64_t pixels = 0;
    for (const QImage& frame : split.frames) {
        fuzz::check(!frame.isNull(), "only decoded frames are kept");
        fuzz::check(int64_t(frame.width()) * frame.height() <= animatedGif::maxPicturePixels, "a frame within the size limit");
        pixels += int64_t(frame.width()) * frame.height();
    }
    fuzz::check(pixels <= animatedGif::maxStoredPixels, "the frames within the store's limit");
    fuzz::check(!split.frames.empty() || !split.error.isEmpty(), "no frame means a reason");
    return 0;
}
