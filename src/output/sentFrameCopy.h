#pragma once
// The copy of the frame that the send stage keeps (channelLastSent).

#include <cstddef>
#include <cstdint>

namespace sentFrameCopy {
// Copies `count` levels from `from` to `to` (the two do not overlap). Built
// as a loop of this project's own, not as the C library's block copy: the
// compiler is told not to turn it into one (see CMakeLists.txt). Some C
// libraries copy a block of this size (32 KiB at 16 universes) with a string
// instruction that is slow on some processors and virtual machines, where it
// took most of the refresh tick; this loop moves a universe at a time in
// vector registers on any C library.
void copyLevels(int32_t* to, const int32_t* from, size_t count);
} // namespace sentFrameCopy
