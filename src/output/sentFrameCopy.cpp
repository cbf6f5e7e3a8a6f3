#include "output/sentFrameCopy.h"

namespace sentFrameCopy {
namespace {
// One universe's worth of levels: a trip count the compiler knows, so it
// copies it in vector registers without a run-time check of the count.
constexpr size_t block = 512;

void copyBlock(int32_t* __restrict to, const int32_t* __restrict from) {
    for (size_t k = 0; k < block; ++k) to[k] = from[k];
}
} // namespace

void copyLevels(int32_t* to, const int32_t* from, size_t count) {
    size_t k = 0;
    for (; k + block <= count; k += block) copyBlock(to + k, from + k);
    for (; k < count; ++k) to[k] = from[k];
}
} // namespace sentFrameCopy
