/*
 * Builds the named movement shapes as lists of pan and tilt levels. Curves are sampled from a path
 * function, straight-edged figures are listed point by point, and both work in offsets that become
 * levels only in at().
 */
#include "shippedShapes.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int middle = 127;
// Added to the middle, this keeps levels within 67 to 187, inside the 0 to 255 range.
constexpr int reach = 60; // levels either side of the middle

// Rounding the offset before adding the middle keeps opposite points symmetric: 42.43 gives 169,
// -42.43 gives 85.
shapeFile::Step at(double pan, double tilt) {
    return {int16_t(middle + std::lround(pan)), int16_t(middle + std::lround(tilt))};
}

// `count` points of a closed path, t running once round from 0 to 2 pi.
template <typename Path>
shapeFile::Shape loop(int count, Path path) {
    shapeFile::Shape s;
    for (int k = 0; k < count; ++k) {
        // k stops short of count, so the starting point is not repeated at the end.
        const double t = 2 * std::numbers::pi * k / count;
        const auto [pan, tilt] = path(t);
        s.steps.push_back(at(pan, tilt));
    }
    return s;
}

shapeFile::Shape points(std::initializer_list<std::pair<int, int>> offsets) {
    shapeFile::Shape s;
    for (const auto& [pan, tilt] : offsets) s.steps.push_back(at(pan, tilt));
    return s;
}

} // namespace

std::vector<ShippedShape> shippedShapes() {
    const double r = reach;
    return {
        {QStringLiteral("Circle"),
         loop(16, [r](double t) { return std::pair{r * std::cos(t), r * std::sin(t)}; })},
        {QStringLiteral("Figure Eight"),
         loop(16, [r](double t) { return std::pair{r * std::sin(t), r / 2 * std::sin(2 * t)}; })},
        {QStringLiteral("Square"), points({{-reach, -reach}, {0, -reach}, {reach, -reach}, {reach, 0},
                                           {reach, reach}, {0, reach}, {-reach, reach}, {-reach, 0}})},
        {QStringLiteral("Pan Sweep"), points({{-reach, 0}, {reach, 0}})},
        {QStringLiteral("Tilt Sweep"), points({{0, -reach}, {0, reach}})},
    };
}
