#include "matrix/animatedGif.h"

#include "matrix/modGradient.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

namespace {

bool sizeAllowed(const QSize& s) {
    return s.isValid() && int64_t(s.width()) * s.height() <= animatedGif::maxPicturePixels;
}

QString tooManyFrames() { return QStringLiteral("The GIF has too many frames to keep."); }
QString tooSlow() { return QStringLiteral("The GIF takes too long to read."); }

QString tooLarge(const QSize& s) {
    return QStringLiteral("The picture is too large (%1 x %2 pixels).").arg(s.width()).arg(s.height());
}

// A frame may reach past the logical screen the header declares, and the
// reader then draws it on a larger picture: the decoded size is checked too.
QImage readChecked(QImageReader& reader, QString* error) {
    QImage picture = reader.read();
    if (picture.isNull()) {
        if (error) *error = reader.errorString();
        return {};
    }
    if (!sizeAllowed(picture.size())) {
        if (error) *error = tooLarge(picture.size());
        return {};
    }
    return picture;
}

// The bytes of one frame as the decoder reads them: the blocks after the
// previous frame's image data (its graphic control and other extensions)
// up to the end of its own image data.
struct Span {
    qsizetype begin = 0, end = 0;
};

// Follows the file's blocks as the decoder does: the header, the logical
// screen descriptor and its colour table, then extensions (introducer,
// label, data sub-blocks) and images (descriptor, local colour table, code
// size, data sub-blocks) up to the trailer. Every length is checked against
// the file's end. Extensions are skipped whole, so bytes inside a comment or
// an application block are never taken for a frame. `spans`, when given,
// receives each frame's bytes (no more than one frame past the limit: a
// file with more is refused on the count).
animatedGif::Header walk(const QByteArray& bytes, qsizetype* screenEnd, std::vector<Span>* spans) {
    animatedGif::Header header;
    const qsizetype L = bytes.size();
    const auto byte = [&](qsizetype i) { return int(uint8_t(bytes[i])); };
    const auto word = [&](qsizetype i) { return byte(i) | byte(i + 1) << 8; };
    if (L < 13 || !(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))) {
        header.error = QStringLiteral("The file is not a GIF picture.");
        return header;
    }
    header.screen = QSize(word(6), word(8));
    int width = header.screen.width(), height = header.screen.height();
    qsizetype at = 13;
    // A colour table of 2^(n + 1) entries of three bytes. False when the
    // file ends inside it.
    const auto skipTable = [&](int flags) {
        if (flags & 0x80) at += qsizetype(3) << ((flags & 7) + 1);
        return at <= L;
    };
    // Data sub-blocks: a length byte and that many bytes, up to a length of
    // 0. False when the file ends first.
    const auto skipSubBlocks = [&] {
        while (at < L) {
            const int n = byte(at++);
            if (n == 0) return true;
            if (n > L - at) break;
            at += n;
        }
        at = L;
        return false;
    };
    // A file that ends inside the screen's colour table holds no picture.
    if (!skipTable(byte(10))) at = L;
    if (screenEnd) *screenEnd = at;
    qsizetype frameBegins = at;
    // Up to the trailer; a file that ends early, or goes on with what is no
    // block, keeps the frames before (as the decoder does).
    while (at < L && byte(at) != 0x3B) {
        if (byte(at) == 0x21) { // extension: introducer, label, sub-blocks
            at += 2;
            if (at > L || !skipSubBlocks()) break;
        } else if (byte(at) == 0x2C) { // image: descriptor, table, code size, sub-blocks
            if (at + 10 > L) break;
            const int flags = byte(at + 9);
            const int far[2] = {word(at + 1) + word(at + 5), word(at + 3) + word(at + 7)};
            at += 10;
            // A frame counts once its image data begin; the decoder draws one
            // whose data the file cuts short as far as they go.
            if (!skipTable(flags) || at >= L) break;
            ++header.frames;
            // The decoder draws a frame reaching past the screen on a larger
            // picture: the canvas is grown to every frame's far edges.
            width = std::max(width, far[0]);
            height = std::max(height, far[1]);
            ++at; // the code size
            const bool whole = skipSubBlocks();
            if (spans && spans->size() <= size_t(animatedGif::maxFrames)) spans->push_back({frameBegins, at});
            frameBegins = at;
            if (!whole) {
                header.cutShort = true;
                break;
            }
        } else {
            if (header.frames == 0)
                header.error = QStringLiteral("The GIF's blocks cannot be followed (byte %1).").arg(at);
            break;
        }
    }
    header.canvas = QSize(width, height);
    if (header.frames == 0 && header.error.isEmpty()) header.error = QStringLiteral("The GIF holds no picture.");
    return header;
}

} // namespace

animatedGif::Header animatedGif::readHeader(const QByteArray& bytes) { return walk(bytes, nullptr, nullptr); }

QString animatedGif::refusal(const Header& header, int frames) {
    if (!header.error.isEmpty()) return header.error;
    const int64_t canvas = int64_t(header.canvas.width()) * header.canvas.height();
    if (canvas > maxPicturePixels) return tooLarge(header.canvas);
    if (frames > maxFrames || canvas * std::max(frames, 1) > maxStoredPixels) return tooManyFrames();
    return {};
}

namespace {

// A file's blocks as walked: the header, where its screen's colour table
// ends, and each frame's bytes.
struct Walked {
    // Filled by the walk that gives the header, so declared before it.
    qsizetype screenEnd = 0;
    std::vector<Span> spans;
    animatedGif::Header header;
    explicit Walked(const QByteArray& bytes) : header(walk(bytes, &screenEnd, &spans)) {}
    // Frame k's blocks behind the file's header and screen: a picture the
    // decoder reads on its own.
    QByteArray piece(const QByteArray& bytes, size_t k) const {
        return bytes.left(screenEnd) + bytes.mid(spans[k].begin, spans[k].end - spans[k].begin);
    }
};

} // namespace

std::vector<QByteArray> animatedGif::pieces(const QByteArray& bytes) {
    const Walked walked(bytes);
    std::vector<QByteArray> out;
    for (size_t k = 0; k < walked.spans.size(); ++k) out.push_back(walked.piece(bytes, k));
    return out;
}

QImage animatedGif::decode(const QByteArray& bytes, QString* error) {
    if (const QString why = refusal(readHeader(bytes), 1); !why.isEmpty()) {
        if (error) *error = why;
        return {};
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    if (!sizeAllowed(reader.size())) {
        if (error) *error = reader.size().isValid() ? tooLarge(reader.size()) : reader.errorString();
        return {};
    }
    return readChecked(reader, error);
}

std::optional<QByteArray> animatedGif::readFile(const QString& fileName, QString* error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    if (file.size() > maxFileBytes) {
        *error = QStringLiteral("The file is too large (%1 bytes).").arg(file.size());
        return std::nullopt;
    }
    // The size a file reports is no bound on what it yields (a device or a
    // kernel file reports none): one byte past the limit tells.
    QByteArray bytes = file.read(maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return std::nullopt;
    }
    if (bytes.size() > maxFileBytes) {
        *error = QStringLiteral("The file is too large (more than %1 bytes).").arg(maxFileBytes);
        return std::nullopt;
    }
    return bytes;
}

animatedGif::Split animatedGif::splitFile(const QString& fileName) {
    Split result;
    const std::optional<QByteArray> bytes = readFile(fileName, &result.error);
    if (!bytes) return result;
    return splitBytes(*bytes);
}

animatedGif::Split animatedGif::splitBytes(const QByteArray& bytes, QDeadlineTimer deadline) {
    Split result;
    // The work of a file is its canvas times its frames, counted as the
    // decoder reads them: refused on the file's own blocks, before anything
    // is decoded.
    const Walked walked(bytes);
    if (const QString why = refusal(walked.header, walked.header.frames); !why.isEmpty()) {
        result.error = why;
        return result;
    }
    int64_t stored = 0;
    for (size_t k = 0; k < walked.spans.size(); ++k) {
        if (deadline.hasExpired() && !result.frames.empty()) {
            result.error = tooSlow();
            return result;
        }
        QString why;
        QImage frame = decode(walked.piece(bytes, k), &why);
        if (frame.isNull()) {
            // The frames before stay; a last frame cut off before the decoder
            // could draw anything of it is no frame of the GIF.
            if (!(walked.header.cutShort && k + 1 == walked.spans.size() && k > 0)) result.error = why;
            return result;
        }
        stored += int64_t(frame.width()) * frame.height();
        if (stored > maxStoredPixels) {
            result.error = tooManyFrames();
            return result;
        }
        result.frames.push_back(std::move(frame));
    }
    return result;
}

QImage animatedGif::firstFrame(const QByteArray& bytes, QString* error) {
    const Walked walked(bytes);
    if (const QString why = refusal(walked.header, walked.header.frames); !why.isEmpty()) {
        if (error) *error = why;
        return {};
    }
    return decode(walked.piece(bytes, 0), error);
}

std::vector<FrameRef> animatedGif::sample(const std::vector<QImage>& pictures, int32_t W, int32_t H,
                                          int32_t background, const QString& name) {
    std::vector<FrameRef> frames;
    if (W <= 0 || H <= 0) return frames;
    QImage picture(W, H, QImage::Format_RGB32);
    for (const QImage& source : pictures) {
        picture.fill(modGradient::toPixel(background));
        if (!source.isNull()) {
            QPainter p(&picture);
            p.drawImage(QRect(0, 0, W, H), source);
        }
        auto frame = std::make_shared<ClsColours>();
        frame->Name = name;
        for (int32_t x = 0; x < W; ++x)
            for (int32_t y = 0; y < H; ++y) {
                const QRgb c = picture.pixel(x, y);
                frame->SetColor(x + y * W, modGradient::joinRGB(qRed(c), qGreen(c), qBlue(c)));
            }
        frames.push_back(frame);
    }
    return frames;
}
