#pragma once
// The M FX page's movement-macro panel ("frmNewFX"): the display with a dot
// per selected head that a movement macro moves, and the panel's sliders
// (sizes, "Macro Speed", "Macro Offset" with its figure). Draws MacroPanel.

#include <QFrame>
#include <QGroupBox>
#include <map>

class MacroPanel;
class QLabel;
class QSlider;

// The display: the dots are drawn, not child controls.
class MacroDisplayFrame final : public QFrame {
public:
    MacroDisplayFrame(MacroPanel& panel, QWidget* parent);
    // Repaints when a dot moved, came or went.
    void sync();
    // The same for head f's dot alone: a running macro places one head at a
    // time, every tick, so the others are not looked at again for it.
    void sync(int fixture);
    // Head f's dot as drawn (pixels); empty when none is.
    QRect dotRect(int fixture) const;
    static constexpr int twipsPerPixel = 15, dotPixels = 10;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    static QRect dotAt(double left, double top);
    MacroPanel& panel_;
    std::map<int, QRect> drawn_;
};

class MacroPanelView final : public QGroupBox {
public:
    MacroPanelView(MacroPanel& panel, QWidget* parent);
    // The sliders and the figure brought in step with the panel.
    void refresh();

    MacroDisplayFrame* frmShapeDisplay = nullptr;
    QSlider *sldrOffset = nullptr, *sldrSizeX = nullptr, *sldrSizeY = nullptr, *sldrSpeed = nullptr;
    QLabel* lblOffset = nullptr;

private:
    MacroPanel& panel_;
};
