/*
 * Wraps the application's style and swaps the palette of push button faces before the drawing goes
 * on to the base style. Both draw methods copy the option, which is const, and put into the copy
 * the palette steady() returns. That method searches a short list ordered by latest use, shared by
 * every button drawn through this style; other elements pass through untouched.
 */
#include "shell/ui/steadyPaletteStyle.h"

#include <QApplication>
#include <QStyleOptionButton>
#include <algorithm>

SteadyPaletteStyle::SteadyPaletteStyle() = default;

void SteadyPaletteStyle::install() {
    if (!dynamic_cast<SteadyPaletteStyle*>(QApplication::style())) QApplication::setStyle(new SteadyPaletteStyle);
}

QPalette SteadyPaletteStyle::steady(const QPalette& p) const {
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        // The key settles the match cheaply when the same palette returns; only a differing key
        // costs the comparison of the colours.
        if (it->cacheKey() != p.cacheKey() && !(*it == p)) continue;
        QPalette found = *it;
        // The latest first: a face painted again finds its palette at once.
        if (it != recent.begin()) std::rotate(recent.begin(), it, it + 1);
        // Comparing palettes ignores their current group, so the one found may stand at active
        // while `p` is disabled; the copy takes the group of `p` to be drawn in the right state.
        found.setCurrentColorGroup(p.currentColorGroup());
        return found;
    }
    // With 64 palettes held, the last one, unused for longest, makes room for the new one.
    if (recent.size() == kept) recent.pop_back();
    recent.insert(recent.begin(), p);
    return p;
}

void SteadyPaletteStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const {
    if (element == PE_PanelButtonCommand || element == PE_PanelButtonBevel) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QStyleOptionButton steadied(*button);
            steadied.palette = steady(button->palette);
            return QProxyStyle::drawPrimitive(element, &steadied, painter, widget);
        }
        if (option) {
            QStyleOption steadied(*option);
            steadied.palette = steady(option->palette);
            return QProxyStyle::drawPrimitive(element, &steadied, painter, widget);
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SteadyPaletteStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
    if (element == CE_PushButtonBevel || element == CE_PushButton)
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QStyleOptionButton steadied(*button);
            steadied.palette = steady(button->palette);
            return QProxyStyle::drawControl(element, &steadied, painter, widget);
        }
    QProxyStyle::drawControl(element, option, painter, widget);
}
