/*
 * Shows a macro panel's markers as dots on a dark square and lets sliders set the panel's sizes,
 * speed and offset. Markers travel one way: a sync turns their twip positions into pixel
 * rectangles, keeps these in drawn_, and asks for a repaint only if they differ from the last set;
 * painting reads drawn_ alone. Slider moves go straight into the panel, while refresh() brings the
 * speed and the markers back from it. Both widgets hold the panel by reference, so it must outlive
 * them.
 */
#include "programmer/ui/macroPanelView.h"

#include "programmer/macroPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>

// ---- The display ------------------------------------------------------------------------------------------

MacroDisplayFrame::MacroDisplayFrame(MacroPanel& panel, QWidget* parent) : QFrame(parent), panel_(panel) {
    setObjectName(QStringLiteral("frmShapeDisplay"));
    setFrameShape(QFrame::Box);
    // Without this the Window colour set below would not be painted behind the dots.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(32, 32, 32));
    setPalette(p);
    setFixedSize(180, 180);
}

QRect MacroDisplayFrame::dotRect(int fixture) const {
    const auto it = drawn_.find(fixture);
    return it == drawn_.end() ? QRect() : it->second;
}

// The fraction is dropped first, then the division truncates: a left of 1234.9 becomes 1234 / 15 =
// pixel 82.
QRect MacroDisplayFrame::dotAt(double left, double top) {
    return QRect(int(left) / twipsPerPixel, int(top) / twipsPerPixel, dotPixels, dotPixels);
}

// The map is built afresh, so heads that have lost their marker drop out. Rectangles are compared
// in whole pixels: a move from 1230 to 1244 twips stays at pixel 82 and costs no repaint.
void MacroDisplayFrame::sync() {
    std::map<int, QRect> now;
    for (const auto& [fixture, m] : panel_.markers) now[fixture] = dotAt(m.left, m.top);
    if (now == drawn_) return; // nothing moved: no repaint
    drawn_ = std::move(now);
    update();
}

void MacroDisplayFrame::sync(int fixture) {
    const auto marker = panel_.markers.find(fixture);
    const auto drawn = drawn_.find(fixture);
    if (marker == panel_.markers.end()) {
        if (drawn == drawn_.end()) return;
        drawn_.erase(drawn);
    } else {
        const QRect dot = dotAt(marker->second.left, marker->second.top);
        if (drawn != drawn_.end() && drawn->second == dot) return; // not moved: no repaint
        // Adds the dot if the head had none, otherwise moves it.
        drawn_[fixture] = dot;
    }
    update();
}

void MacroDisplayFrame::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 255, 255));
    // Drawn one pixel in on each side, so the outline stays inside the dot's 10-pixel rectangle.
    for (const auto& [fixture, rect] : drawn_) p.drawEllipse(rect.adjusted(1, 1, -1, -1));
}

void MacroDisplayFrame::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    // The panel works in twips: 180 pixels are reported as 2700.
    panel_.setDisplaySize(width() * twipsPerPixel, height() * twipsPerPixel);
}

// ---- The panel ------------------------------------------------------------------------------------------

namespace {

QSlider* slider(Qt::Orientation o, const QString& name, int max, int value, QWidget* parent) {
    auto* s = new QSlider(o, parent);
    s->setObjectName(name);
    // The range must come before the value: a new slider ends at 99 and would cut a larger value
    // down to that.
    s->setRange(0, max);
    s->setValue(value);
    s->setMouseTracking(true); // the pointer over it aims the mouse wheel
    return s;
}

} // namespace

MacroPanelView::MacroPanelView(MacroPanel& panel, QWidget* parent) : QGroupBox(parent), panel_(panel) {
    setObjectName(QStringLiteral("frmNewFX"));
    frmShapeDisplay = new MacroDisplayFrame(panel, this);
    // Given here as well, since Qt holds back a hidden widget's resize event until it is shown.
    panel.setDisplaySize(frmShapeDisplay->width() * MacroDisplayFrame::twipsPerPixel,
                         frmShapeDisplay->height() * MacroDisplayFrame::twipsPerPixel);
    sldrSizeX = slider(Qt::Horizontal, QStringLiteral("sldrSizeX"), MacroPanel::sliderMax, panel.sldrSizeX, this);
    sldrSizeY = slider(Qt::Vertical, QStringLiteral("sldrSizeY"), MacroPanel::sliderMax, panel.sldrSizeY, this);
    sldrSpeed = slider(Qt::Horizontal, QStringLiteral("sldrSpeed"), MacroPanel::sliderMax, panel.sldrSpeed, this);
    sldrOffset = slider(Qt::Horizontal, QStringLiteral("sldrOffset"), MacroPanel::offsetMax, panel.sldrOffset, this);
    lblOffset = new QLabel(panel.lblOffset, this);
    lblOffset->setObjectName(QStringLiteral("lblOffset"));
    lblOffset->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("25")) + 6);

    auto* grid = new QGridLayout(this);
    grid->addWidget(frmShapeDisplay, 0, 0, 1, 2);
    grid->addWidget(sldrSizeY, 0, 2);
    grid->addWidget(sldrSizeX, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Macro Speed"), this), 2, 0);
    grid->addWidget(sldrSpeed, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Macro Offset"), this), 3, 0);
    grid->addWidget(sldrOffset, 3, 1);
    grid->addWidget(lblOffset, 3, 2);

    // Connected after the starting values are set, so building the view writes nothing back to the
    // panel.
    connect(sldrOffset, &QSlider::valueChanged, this, [this](int v) {
        panel_.sldrOffset_Scroll(v);
        // Read after the scroll call, so the label shows the caption the panel holds by then.
        lblOffset->setText(panel_.lblOffset);
    });
    connect(sldrSizeX, &QSlider::valueChanged, this, [this](int v) { panel_.sldrSizeX = v; });
    connect(sldrSizeY, &QSlider::valueChanged, this, [this](int v) { panel_.sldrSizeY = v; });
    connect(sldrSpeed, &QSlider::valueChanged, this, [this](int v) { panel_.setSpeed(v); });
}

void MacroPanelView::refresh() {
    // Unblocked, setValue() would emit valueChanged and send the panel's own speed back through
    // setSpeed().
    const QSignalBlocker quiet(sldrSpeed);
    sldrSpeed->setValue(panel_.sldrSpeed);
    frmShapeDisplay->sync();
}
