#pragma once
// The application's style: the platform's own, with the buttons' faces
// handed to it in one palette per set of colours.
//
// The style keeps each button face it draws in Qt's pixmap cache under the
// palette's key. A button with a style sheet that gives it a background and
// no border is drawn by the style with a palette the sheet makes anew at
// every paint: a new key each time, so each paint kept one more picture
// (a face over a flashing area, or repainted at every window's opening,
// grew the heap by tens of kB a second until the cache's limit, and drove
// useful pictures out). Here a palette equal to one seen lately is
// replaced by that one, whose key stays.

#include <QPalette>
#include <QProxyStyle>
#include <vector>

class SteadyPaletteStyle final : public QProxyStyle {
public:
    SteadyPaletteStyle();

    // The application's style made this one, once: every window made after
    // it draws through it.
    static void install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

    // How many palettes are kept: the sets of button colours a console
    // shows at once stay far below it.
    static constexpr size_t kept = 64;

private:
    // The palette seen lately that equals `p` (with p's current group), or
    // p itself, kept, when none does.
    QPalette steady(const QPalette& p) const;
    mutable std::vector<QPalette> recent;
};
