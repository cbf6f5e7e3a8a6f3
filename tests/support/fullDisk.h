#pragma once
// A disk filled for a test that runs with its temporary folders on a small
// file system of its own (tests/platform/onSmallDisk.sh mounts one).

#include <QString>

namespace fullDisk {
// True when the temporary folder lies on a file system small enough to be
// filled; filling a disk that is no test's own would stop everything else
// on it.
bool temporaryFolderOnASmallDisk();
// Fills the file system of `path` with that file until the disk refuses
// more; false when the file could not be made.
bool fill(const QString& path);
} // namespace fullDisk
