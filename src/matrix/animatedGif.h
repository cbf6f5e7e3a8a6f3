#pragma once
// Animated GIF pictures for the matrix: the file's blocks are followed as
// the decoder reads them (extensions skipped whole, images with their colour
// tables and data), each frame's blocks decoded on their own behind the
// file's header and screen, and the frames sampled at the matrix's size.
// Frame timing, offsets between frames and the loop count are not used: the
// playback's step times apply.

#include "matrix/matrixAnimation.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace animatedGif {

// Every frame is drawn on the whole logical screen (grown to hold frames
// that reach past it), so the decoder's work is the screen's pixels for
// each frame, whatever the file's length: a file of a few dozen bytes can
// declare a screen that costs a second to fill. The bounds below hold that
// work; they are checked on the file's own header and blocks before
// anything is decoded.
//
// The screen (as grown by the frames) may hold at most this many pixels.
constexpr int64_t maxPicturePixels = 1024 * 1024;
// The frames of one file together may hold at most this many pixels (the
// screen times the frames), and there may be at most this many frames.
constexpr int64_t maxStoredPixels = int64_t(8) * 1024 * 1024;
constexpr int maxFrames = 5000;
// A GIF file above this many bytes is not read.
constexpr qint64 maxFileBytes = qint64(8) * 1024 * 1024;
// A last guard should decoding still be slow: reading stops once this much
// time has gone into one file, keeping the frames read so far.
constexpr int maxDecodeMilliseconds = 2000;

// What the file's own fields say, read without decoding any picture: the
// signature, the logical screen, and the blocks up to the trailer.
struct Header {
    QSize screen; // as declared
    QSize canvas; // the screen grown to hold every frame: what each frame is drawn on
    int frames = 0; // images whose data begin within the file
    bool cutShort = false; // the file ends inside the last frame's image data
    QString error; // empty when the file is a GIF whose blocks could be followed
};
Header readHeader(const QByteArray& bytes);
// Why decoding `frames` frames of the file would be refused (not a GIF, a
// screen or a total over the bounds), or empty.
QString refusal(const Header& header, int frames);

struct Split {
    std::vector<QImage> frames;
    // Empty when every frame was read; else why the split stopped (the
    // frames read before stay in `frames`).
    QString error;
};

// The pieces of the file's bytes, each the header and screen (with its
// colour table) followed by one frame's blocks: the extensions since the
// frame before and the image.
std::vector<QByteArray> pieces(const QByteArray& bytes);
// The bytes of a GIF file, at most maxFileBytes of them whatever size the
// file reports; none, with `error` telling why, when it cannot be read or
// is larger.
std::optional<QByteArray> readFile(const QString& fileName, QString* error);
// Reads the file and decodes its pieces in order. A piece that cannot be
// decoded ends the split with its reason, the frames before staying; but a
// last frame the file cuts short too soon for the decoder is left out, as
// the decoder leaves it, and the frames before are the whole GIF.
Split splitFile(const QString& fileName);
// The same over a file's bytes; decoding stops at the deadline.
Split splitBytes(const QByteArray& bytes, QDeadlineTimer deadline = QDeadlineTimer(maxDecodeMilliseconds));
// The first frame as the split reads it, after the same checks on the whole
// file (a file the split refuses gives none, `error` telling why).
QImage firstFrame(const QByteArray& bytes, QString* error);
// Decodes one picture from bytes, refusing oversized ones; `error` tells why it failed.
QImage decode(const QByteArray& bytes, QString* error);

// One frame per picture: the picture stretched over W x H on the background
// colour, each pixel at x + y * W, every frame named `name`.
std::vector<FrameRef> sample(const std::vector<QImage>& pictures, int32_t W, int32_t H, int32_t background,
                             const QString& name);

} // namespace animatedGif
