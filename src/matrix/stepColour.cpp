/*
 * Fills up to P + 1 frames by stepping through the palette, carrying the position n and the run
 * count r over, so each frame goes on where the last one stopped.
 */
#include "matrix/stepColour.h"

#include <algorithm>
#include <cmath>

std::optional<AnimationRef> stepColour::buildFrames(const std::vector<int32_t>& palette, int32_t W, int32_t H,
                                                    int32_t runLength, double overwriteStep) {
    const int32_t P = W * H;
    if (W < 0 || H < 0 || P > 32767) return std::nullopt;
    const int32_t C = int32_t(palette.size());
    if (C > 2 * P) return std::nullopt;
    auto animation = std::make_shared<ClsMatrix>();
    const int32_t A = runLength;
    int32_t n = 0, r = 0;
    // Goes round entries 1 to C - 1, leaving the last out: with C 4, n runs 1, 2, 3, 1.
    auto advance = [&] { n = n < C - 1 ? n + 1 : 1; };
    // Entry 0 is no colour: the walk ends there with the frames made so far.
    auto colour = [&]() -> std::optional<int32_t> {
        if (n < 1 || n > C) return std::nullopt;
        return palette[size_t(n - 1)];
    };
    for (int32_t k = 0; k <= P; ++k) {
        if (A == 1) advance();
        // A typed step beyond the frame paints its first pixel only, as P + 1 does.
        const int32_t s = overwriteStep > 0 ? int32_t(std::nearbyint(std::min(overwriteStep, double(P) + 1))) : 1;
        auto frame = std::make_shared<ClsColours>();
        for (int32_t j = 0; j <= P; ++j) {
            if (A != 1) {
                if (r < A) {
                    ++r;
                    advance();
                } else {
                    // Holds the colour for one pixel: A 2 and C 4 give entries 1, 2, 2, 3, 3, 1.
                    r = 1;
                }
            }
            const auto c = colour();
            if (!c) return animation;
            frame->SetColor(j, *c);
        }
        // A step such as 0.4 rounds to 0, and s >= 1 keeps that from looping without end.
        if (overwriteStep > 0 && s >= 1)
            for (int32_t j = 0; j <= P; j += s) frame->SetColor(j, *colour());
        animation->SetFrame(k, frame);
    }
    return animation;
}
