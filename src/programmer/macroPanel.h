#pragma once
// The movement-macro panel of the palette window's M FX page: a small
// display with one dot per selected head that a running movement macro
// moves (placed from the pan and tilt levels the macro writes), and the
// panel's sliders, which show values: the macro offset with its figure, the
// macro speed (the sequence wizard's fade slider sets it), and two sizes.
// Lengths are twips in the display's own coordinates.

#include <QString>
#include <cstdint>
#include <map>

class MacroPanel {
public:
    struct Marker {
        double left = 0, top = 0;
    };
    // Slider ranges: offset 0..25, the others 0..100.
    static constexpr int32_t offsetMax = 25, sliderMax = 100;

    double displayWidth = 2700, displayHeight = 2700;
    void setDisplaySize(double width, double height) { displayWidth = width, displayHeight = height; }

    // The dots, by fixture number.
    std::map<int32_t, Marker> markers;
    // Shows head `index` at these levels while it is selected; a head not
    // selected loses its dot. Levels outside 0..255 are drawn at the nearer end.
    void positionFixtureMFX(int32_t pan, int32_t tilt, int32_t index);
    // Where a level's dot stands on a span: level 255 at the near edge, 0 at 255/265 of the span.
    static double placeOf(int32_t level, double span);
    // After a selection change: the dots of heads no longer selected go.
    void dropUnselected();

    int32_t sldrOffset = 1, sldrSizeX = 50, sldrSizeY = 50, sldrSpeed = 50;
    QString lblOffset = QStringLiteral("1");
    void sldrOffset_Scroll(int32_t value);
    // The speed slider set from outside (the sequence wizard), kept in range.
    void setSpeed(int32_t value);
};
