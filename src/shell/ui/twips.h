#pragma once
// The places and sizes the console stores and lays out (window places, page
// layouts, button sizes) are in twips, 15 to a pixel.

#include <cstdint>

namespace twips {

constexpr int perPixel = 15;

// A length in twips in whole pixels, the part of a pixel left over dropped.
constexpr int px(int32_t length) { return length / perPixel; }

} // namespace twips
