#pragma once
// "Has this file changed since I looked?", for a reader that keeps what it
// read (a settings file looked into at every MIDI message, the icons of a
// picture folder) and goes to the disk again only when the answer is yes.
//
// A stamp holds what tells a file apart from the one seen before: its
// identity (device and inode: a save that replaces a file by a rename makes
// it another file), its size and its times. Times move in clock ticks, and
// a change made in the same tick as the one before it, at the same size,
// leaves the stamp as it was. So a stamp tells a change only once its times
// lie a tick before the moment it was taken; until then the file counts as
// changed at every look. The tick is read from the time itself: a time
// with no fraction of a second may come from a file system that counts
// whole seconds (two on FAT), any other counts in hundredths or finer
// (exFAT's step); to either a margin is added for the kernel's clock, which
// may lag the system clock by a scheduler tick. A time in the future (a
// file copied from a machine whose clock runs ahead) cannot be given to a
// change made before the clock comes within a tick of it, so such a stamp
// tells until then.

#include <QString>
#include <cstdint>

struct FileStamp {
    bool exists = false;
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedNs = 0, changedNs = 0; // since the epoch
    int64_t takenNs = 0; // the system clock when the stamp was taken

    // The path (file or folder) as it is now. Taken before the file is read,
    // so that a change made while it is read shows at the next look.
    static FileStamp of(const QString& path);
    // Whether `now`, a later stamp of the same path, shows the same file as
    // this one, neither replaced nor written to: the same identity, size and
    // times. False when either finds no file. A reader that must know a
    // change even within a clock tick asks unchangedIn instead.
    bool sameFileIn(const FileStamp& now) const;
    // Whether `now`, a later stamp of the same path, shows the file this one
    // was taken of, unchanged: the same identity, size and times, and times
    // that a change made since would have moved (see above). Two stamps of no
    // file agree. A stamp compared with itself answers whether the file's
    // times already tell a change made from then on.
    bool unchangedIn(const FileStamp& now) const;
};
