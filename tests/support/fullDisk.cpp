/*
 * Measures the temporary folder's disk, and fills a disk through one growing file.
 */
#include "support/fullDisk.h"

#include <QDir>
#include <QFile>

#include <sys/statvfs.h>

namespace fullDisk {

bool temporaryFolderOnASmallDisk() {
    struct statvfs disk {};
    // A failed statvfs counts as not small; the limit is 64 MiB in total, not free space.
    return statvfs(QFile::encodeName(QDir::tempPath()).constData(), &disk) == 0 &&
           uint64_t(disk.f_blocks) * disk.f_frsize < (uint64_t(64) << 20);
}

bool fill(const QString& path) {
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly)) return false;
    const QByteArray block(64 * 1024, 'x');
    // Flushing each block brings the disk's refusal out of QFile's buffer.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    // The last few blocks, smaller than a chunk.
    while (filler.write("x", 1) == 1 && filler.flush()) {
    }
    return true;
}

} // namespace fullDisk
