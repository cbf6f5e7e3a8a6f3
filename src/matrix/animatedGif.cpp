#include "matrix/animatedGif.h"

#include "matrix/modGradient.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

namespace {

const QByteArray separator("\x00\x21\xF9", 3);

bool sizeAllowed(const QSize& s) {
    return s.isValid() && int64_t(s.width()) * s.height() <= animatedGif::maxPicturePixels;
}

// Where the header every piece repeats ends: just after the first
// separator's 0x21, or after the first byte when there is none.
qsizetype headerEnd(const QByteArray& bytes) {
    const qsizetype first = bytes.indexOf(separator);
    return first < 0 ? 1 : first + 2;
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

// Every frame of the whole file, read by Qt's reader in turn.
animatedGif::Split wholeFile(const QByteArray& bytes, const QDeadlineTimer& deadline) {
    animatedGif::Split result;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    if (!sizeAllowed(reader.size())) {
        result.error = reader.size().isValid() ? tooLarge(reader.size()) : reader.errorString();
        return result;
    }
    int64_t stored = 0;
    while (true) {
        QString why;
        QImage frame = readChecked(reader, &why);
        if (frame.isNull()) {
            if (result.frames.empty()) result.error = why;
            break;
        }
        stored += int64_t(frame.width()) * frame.height();
        if (stored > animatedGif::maxStoredPixels) {
            result.error = tooManyFrames();
            break;
        }
        result.frames.push_back(std::move(frame));
        if (!reader.canRead()) break;
        if (deadline.hasExpired()) {
            result.error = tooSlow();
            break;
        }
    }
    return result;
}

} // namespace

animatedGif::Header animatedGif::readHeader(const QByteArray& bytes) {
    Header header;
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
    // A colour table of 2^(n + 1) entries of three bytes.
    const auto skipTable = [&](int flags) {
        if (flags & 0x80) at += qsizetype(3) << ((flags & 7) + 1);
    };
    // Data sub-blocks: a length byte and that many bytes, up to a length of
    // 0. False when the file ends first.
    const auto skipSubBlocks = [&] {
        while (at < L) {
            const int n = byte(at++);
            if (n == 0) return true;
            at += n;
        }
        return false;
    };
    skipTable(byte(10));
    // Up to the trailer; a file that ends early, or goes on with what is no
    // block, keeps the frames before (as the decoder does).
    while (at < L && byte(at) != 0x3B) {
        if (byte(at) == 0x21) { // extension: introducer, label, sub-blocks
            at += 2;
            if (!skipSubBlocks()) break;
        } else if (byte(at) == 0x2C) { // image: descriptor, table, code size, sub-blocks
            if (at + 10 > L) break;
            // The decoder draws a frame reaching past the screen on a larger
            // picture: the canvas is grown to every frame's far edges.
            width = std::max(width, word(at + 1) + word(at + 5));
            height = std::max(height, word(at + 3) + word(at + 7));
            ++header.frames;
            const int flags = byte(at + 9);
            at += 10;
            skipTable(flags);
            ++at; // the code size
            if (!skipSubBlocks()) break;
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

QString animatedGif::refusal(const Header& header, int frames) {
    if (!header.error.isEmpty()) return header.error;
    const int64_t canvas = int64_t(header.canvas.width()) * header.canvas.height();
    if (canvas > maxPicturePixels) return tooLarge(header.canvas);
    if (frames > maxFrames || canvas * std::max(frames, 1) > maxStoredPixels) return tooManyFrames();
    return {};
}

std::vector<QByteArray> animatedGif::pieces(const QByteArray& bytes) {
    std::vector<QByteArray> out;
    const qsizetype L = bytes.size();
    // Positions are 0-based here: the header is bytes [0, c), c the first separator's 0xF9.
    qsizetype c = headerEnd(bytes);
    const QByteArray header = bytes.left(c);
    while (true) {
        const qsizetype q = bytes.indexOf(separator, c + 1);
        if (q < 0) break;
        out.push_back(header + bytes.mid(c, q + 2 - c));
        c = q + 2;
    }
    // The last frame without the file's last two bytes (terminator and trailer).
    if (c + 2 < L) {
        const qsizetype end = L - 2;
        out.push_back(header + bytes.mid(c, std::max<qsizetype>(0, end - c)));
    }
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
    // The work of a file is its canvas times the pictures decoded (the
    // file's frames, or its pieces when the separator occurs more often):
    // refused on the file's own fields, before anything is decoded.
    const Header header = readHeader(bytes);
    const qsizetype separators = bytes.count(separator);
    const int decodes = int(std::min<int64_t>(std::max<int64_t>({int64_t(separators), int64_t(header.frames), 1}),
                                              int64_t(maxFrames) + 1));
    if (const QString why = refusal(header, decodes); !why.isEmpty()) {
        result.error = why;
        return result;
    }
    // Every piece repeats the header: a long one (comments, extensions) ahead
    // of many frames would copy the file over and over. Such a file is read
    // frame by frame instead.
    if (int64_t(headerEnd(bytes)) * separators > maxPieceBytes) return wholeFile(bytes, deadline);
    const std::vector<QByteArray> parts = pieces(bytes);
    // The split only holds where the file's frames each start at a separator
    // preceded by a block's end: a first frame without that byte, or the
    // separator's bytes inside image or comment data, give pieces that are not
    // the file's frames. Then the whole file is read frame by frame.
    if (size_t(header.frames) != parts.size()) return wholeFile(bytes, deadline);
    int64_t stored = 0;
    for (const QByteArray& piece : parts) {
        if (deadline.hasExpired() && !result.frames.empty()) {
            result.error = tooSlow();
            return result;
        }
        QString why;
        QImage frame = decode(piece, &why);
        if (frame.isNull()) {
            // A piece Qt cannot read on its own: the whole file, frame by frame.
            Split whole = wholeFile(bytes, deadline);
            if (!whole.frames.empty() || result.frames.empty()) return whole;
            result.error = why;
            return result;
        }
        stored += int64_t(frame.width()) * frame.height();
        if (stored > maxStoredPixels) {
            result.error = tooManyFrames();
            return result;
        }
        result.frames.push_back(std::move(frame));
    }
    if (result.frames.empty()) return wholeFile(bytes, deadline);
    return result;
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
