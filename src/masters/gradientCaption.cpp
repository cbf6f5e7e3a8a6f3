/*
 * Splits a vertical gradient into solid bands, built from the bottom up.
 */
#include "masters/gradientCaption.h"

#include <cmath>

namespace gradientCaption {

std::vector<Band> bands(int32_t h, int32_t start, int32_t end) {
    std::vector<Band> out;
    if (h <= 0) return out;
    int32_t step = h / 255;
    // Heights below 255 divide to 0, and a step of 0 would never end the loop.
    if (step == 0) step = 1;
    const int32_t s[3] = {start & 0xFF, (start >> 8) & 0xFF, (start >> 16) & 0xFF};
    const int32_t e[3] = {end & 0xFF, (end >> 8) & 0xFF, (end >> 16) & 0xFF};
    int32_t c[3] = {s[0], s[1], s[2]};
    int32_t bottom = h;
    for (int32_t n = h; n >= 0; n -= step) {
        const int32_t top = bottom - step;
        out.push_back({top, bottom, c[0] + 256 * c[1] + 65536 * c[2]});
        bottom = top;
        // Sets the next band's colour: h = 100, n = 50, channel 0 to 200 gives 100.
        for (int i = 0; i < 3; ++i)
            c[i] = int32_t(std::nearbyint(double(h - n) * double(e[i] - s[i]) / double(h) + s[i]));
    }
    return out;
}

TextRows textRows(int32_t h) { return {h - 8, int32_t(std::lround(h / 6.0))}; }

} // namespace gradientCaption
