/*
 * Shows the pan and tilt pad with its size sliders, movement buttons and shape panel, and hands
 * the gestures to two engines, PanTiltPad and ShapePanel. The engines keep the state, with
 * positions in twips; the widgets convert to pixels and copy that state back after a gesture. The
 * pad's sync brings its drawn markers and cross up to date, the page's refresh sets the readouts
 * and syncs the pad, and paintButtons sets button colours and captions. refresh and paintButtons
 * do not call each other, so a change touching both needs both calls. Child positions come from
 * layoutFor.
 */
#include "programmer/ui/joystickPage.h"

#include "programmer/shapePanel.h"
#include "programmer/panTiltPad.h"
#include "shell/ui/wholeCaptions.h"

#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Edge of a marker's square; half of it leads from the marker's corner to its centre.
constexpr int markerPixels = 20;

// Picture 1 is green, 2 is magenta, and other numbers are white.
QColor markerColour(int picture) {
    return picture == 1 ? QColor(0, 200, 0) : picture == 2 ? QColor(255, 0, 255) : QColor(255, 255, 255);
}

// A button's colour as stored (blue-green-red).
void paint(QPushButton* b, int32_t bgr) {
    // Red is in the low byte, so 0x0000FF paints a red button. The sheet selects by object name,
    // which the button must therefore already have; button() sets it on creation.
    const QColor c(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    b->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; color: %3; }")
                         .arg(b->objectName(), c.name(), wholeCaptions::readableOn(c).name()));
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// Buttons other than left and right become 0, the same value a move without a held button gives.
int buttonOf(Qt::MouseButton b) {
    return b == Qt::LeftButton ? PanTiltPad::leftButton : b == Qt::RightButton ? PanTiltPad::rightButton : 0;
}

} // namespace

// ---- The pad ---------------------------------------------------------------------------------------------

JoystickPad::JoystickPad(PanTiltPad& pad, QWidget* parent) : QFrame(parent), pad_(pad) {
    setObjectName(QStringLiteral("frmJoystick"));
    setToolTip(QStringLiteral("Right Click On Cross to Move the Movements Center"));
    setFrameShape(QFrame::Box);
    // The engine follows the pointer without a held button as well, so hover moves have to arrive.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // Without this the palette's window colour would not be painted behind the pad.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(32, 32, 32));
    setPalette(p);
}

// Markers are counted from 1 here. A number outside the drawn ones gives a null rectangle, as does
// a hidden marker.
QRect JoystickPad::markerRect(int k) const {
    return k >= 1 && size_t(k) <= drawn_.size() ? drawn_[size_t(k) - 1].rect : QRect();
}

QRect JoystickPad::crossRect() const { return cross_; }

// Compares the engine's state with what was last drawn and repaints just the places that differ,
// so calling it again without a change costs no painting.
void JoystickPad::sync() {
    // The pointer follows the engine, also when the watchdog ends a centre move.
    const Qt::CursorShape shape = pad_.pointer == PanTiltPad::hidden    ? Qt::BlankCursor
                                  : pad_.pointer == PanTiltPad::sizeAll ? Qt::SizeAllCursor
                                                                        : Qt::CrossCursor;
    if (cursor().shape() != shape) setCursor(shape);
    const auto& markers = pad_.markers;
    if (drawn_.size() > markers.size()) {
        // The places of vanished markers must be marked for repaint before the resize, which
        // discards their rectangles.
        for (size_t k = markers.size(); k < drawn_.size(); ++k) update(drawn_[k].rect);
        drawn_.resize(markers.size());
    }
    drawn_.resize(markers.size());
    for (size_t k = 0; k < markers.size(); ++k) {
        const PanTiltPad::Marker& m = markers[k];
        // A hidden marker gets a null rectangle, which paintEvent skips.
        const QRect rect = m.shown ? QRect(int(m.left) / twipsPerPixel, int(m.top) / twipsPerPixel, markerPixels,
                                           markerPixels)
                                   : QRect();
        Drawn& d = drawn_[k];
        if (d.rect == rect && d.picture == m.picture) continue; // unchanged: not repainted
        // Both places need repainting: the old one to erase the marker, the new one to draw it.
        // For a marker just hidden the new rectangle is null and that update does nothing.
        update(d.rect);
        update(rect);
        d.rect = rect;
        d.picture = m.picture;
    }
    const QRect cross(int(pad_.crossLeft) / twipsPerPixel, int(pad_.crossTop) / twipsPerPixel,
                      int(pad_.crossWidth) / twipsPerPixel, int(pad_.crossHeight) / twipsPerPixel);
    if (cross != cross_) {
        update(cross_);
        update(cross);
        cross_ = cross;
    }
}

void JoystickPad::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    // The frame's caption in its top left corner; the cross and the markers
    // are drawn over it.
    p.setPen(QColor(200, 200, 200));
    p.drawText(rect().adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Movement"));
    p.setRenderHint(QPainter::Antialiasing);
    // The cross first: the markers are drawn over it.
    p.setPen(QPen(QColor(255, 200, 0), 2));
    p.drawLine(cross_.center().x(), cross_.top(), cross_.center().x(), cross_.bottom());
    p.drawLine(cross_.left(), cross_.center().y(), cross_.right(), cross_.center().y());
    for (const Drawn& d : drawn_) {
        // Empty means hidden. The entry stays in the list so that positions keep matching the
        // engine's markers.
        if (d.rect.isEmpty()) continue;
        p.setPen(Qt::black);
        p.setBrush(markerColour(d.picture));
        // Two pixels in on each side makes the disc 16 pixels across and keeps its outline inside
        // the rectangle that sync marks for repaint.
        p.drawEllipse(d.rect.adjusted(2, 2, -2, -2));
    }
}

void JoystickPad::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    // Given in twips, the unit in which the engine's marker and cross positions come back.
    pad_.setPadSize(width() * twipsPerPixel, height() * twipsPerPixel);
}

void JoystickPad::mousePressEvent(QMouseEvent* e) {
    pad_.padMouseDown(buttonOf(e->button()), e->position().x() * twipsPerPixel, e->position().y() * twipsPerPixel);
    afterGesture();
}

void JoystickPad::mouseMoveEvent(QMouseEvent* e) {
    // During a move button() names no button, so the held ones are read from buttons(). With both
    // held, left wins.
    const int b = e->buttons() & Qt::LeftButton ? PanTiltPad::leftButton
                  : e->buttons() & Qt::RightButton ? PanTiltPad::rightButton
                                                   : 0;
    pad_.padMouseMove(b, e->position().x() * twipsPerPixel, e->position().y() * twipsPerPixel);
    afterGesture();
}

// The engine answers with the marker the pointer should return to, counted from 1; a number
// outside the markers leaves the pointer where it is.
void JoystickPad::mouseReleaseEvent(QMouseEvent* e) {
    const int back =
        pad_.padMouseUp(buttonOf(e->button()), e->position().x() * twipsPerPixel, e->position().y() * twipsPerPixel);
    // The pointer comes back on the aimed head's marker.
    if (back >= 1 && size_t(back) <= pad_.markers.size()) {
        const PanTiltPad::Marker& m = pad_.markers[size_t(back) - 1];
        // setPos takes screen coordinates, hence mapToGlobal. A marker with its corner at pixel
        // (100, 60) puts the pointer on its centre, (110, 70) in the pad.
        QCursor::setPos(mapToGlobal(QPoint(int(m.left) / twipsPerPixel + markerPixels / 2,
                                           int(m.top) / twipsPerPixel + markerPixels / 2)));
    }
    afterGesture();
}

void JoystickPad::afterGesture() {
    sync();
    // Under a parent of another type the cast gives null and the pad just updates itself. The
    // page's refresh calls sync once more, which then finds nothing changed.
    if (auto* page = dynamic_cast<JoystickPage*>(parentWidget())) page->refresh();
}

// ---- The page --------------------------------------------------------------------------------------------

JoystickPage::JoystickPage(PanTiltPad& pad, ShapePanel& shapes, QWidget* parent)
    : QWidget(parent), pad_(pad), shapes_(shapes) {
    setObjectName(QStringLiteral("joystickPage"));
    frmJoystick = new JoystickPad(pad, this);
    sizeX = new QSlider(Qt::Horizontal, this);
    sizeX->setObjectName(QStringLiteral("sizeX"));
    sizeY = new QSlider(Qt::Vertical, this);
    sizeY->setObjectName(QStringLiteral("sizeY"));
    for (QSlider* s : {sizeX, sizeY}) {
        s->setRange(0, 255);
        s->setMouseTracking(true); // the pointer over a size slider aims the mouse wheel at it
    }
    // Set before the sliders are connected further down, so taking over the engine's values does
    // not send them back as a scroll.
    sizeX->setValue(shapes.sizeX);
    sizeY->setValue(shapes.sizeY);
    lblPan = new QLabel(this);
    lblPan->setObjectName(QStringLiteral("lblPan"));
    lblTilt = new QLabel(this);
    lblTilt->setObjectName(QStringLiteral("lblTilt"));
    lblFixtureName = new QLabel(this);
    lblFixtureName->setObjectName(QStringLiteral("lblFixtureName"));
    cLockPan = button(QStringLiteral("cLockPan"), QStringLiteral("Unlocked"), this);
    cLockTilt = button(QStringLiteral("cLockTilt"), QStringLiteral("Unlocked"), this);

    frmMove = new QGroupBox(this);
    frmMove->setObjectName(QStringLiteral("frmMove"));
    cUp = button(QStringLiteral("cUp"), QStringLiteral("▲"), frmMove);
    cDown = button(QStringLiteral("cDown"), QStringLiteral("▼"), frmMove);
    cLeft = button(QStringLiteral("cLeft"), QStringLiteral("◀"), frmMove);
    cRight = button(QStringLiteral("cRight"), QStringLiteral("▶"), frmMove);
    c1 = button(QStringLiteral("c1"), QStringLiteral("32"), frmMove);
    c128 = button(QStringLiteral("c128"), QStringLiteral("128"), frmMove);
    c255 = button(QStringLiteral("c255"), QStringLiteral("255"), frmMove);
    FanButton = button(QStringLiteral("FanButton"), QStringLiteral("Fan Off"), frmMove);
    lstCenter = button(QStringLiteral("lstCenter"), QStringLiteral("+"), frmMove);
    auto* moves = new QGridLayout(frmMove);
    moves->addWidget(cUp, 0, 1);
    moves->addWidget(cLeft, 1, 0);
    moves->addWidget(lstCenter, 1, 1);
    moves->addWidget(cRight, 1, 2);
    moves->addWidget(cDown, 2, 1);
    moves->addWidget(c1, 3, 0);
    moves->addWidget(c128, 3, 1);
    moves->addWidget(c255, 3, 2);
    // Spans the three columns of the grid above it.
    moves->addWidget(FanButton, 4, 0, 1, 3);

    frmShapeGenrator = new QGroupBox(this);
    frmShapeGenrator->setObjectName(QStringLiteral("frmShapeGenrator"));
    lstPrecaluculatedShapes = new QToolButton(frmShapeGenrator);
    lstPrecaluculatedShapes->setObjectName(QStringLiteral("lstPrecaluculatedShapes"));
    lstPrecaluculatedShapes->setText(shapes.shapeCaption);
    // A click opens the menu at once; the button has no action of its own.
    lstPrecaluculatedShapes->setPopupMode(QToolButton::InstantPopup);
    loadShapeList();
    // Five picture shortcuts: the first five entries of the drop-down.
    static const char* const glyphs[] = {"○", "8", "∞", "│", "─"};
    auto* pictures = new QHBoxLayout;
    // The button number doubles as the position in shapeList, both for the tooltip and for
    // imgShape_Click. The list therefore needs at least five entries, and the glyphs have to
    // follow its order.
    for (int i = 0; i < 5; ++i) {
        imgShape[size_t(i)] = button(QStringLiteral("imgShape%1").arg(i), QString::fromUtf8(glyphs[i]), frmShapeGenrator);
        imgShape[size_t(i)]->setToolTip(QLatin1String(ShapePanel::shapeList()[size_t(i)]));
        // The comma runs the engine call first, so refresh shows the caption it leaves behind.
        connect(imgShape[size_t(i)], &QPushButton::clicked, this, [this, i] { shapes_.imgShape_Click(i), refresh(); });
        pictures->addWidget(imgShape[size_t(i)]);
    }
    lstApplyOffset = button(QStringLiteral("lstApplyOffset"), QStringLiteral("Apply Offset"), frmShapeGenrator);
    lstApplyRotation = button(QStringLiteral("lstApplyRotation"), QStringLiteral("Apply Rotation"), frmShapeGenrator);
    command360Flip = button(QStringLiteral("command360Flip"), QStringLiteral("360 Flip"), frmShapeGenrator);
    auto box = [this](const QString& name, const QString& text) {
        auto* e = new QLineEdit(text, frmShapeGenrator);
        e->setObjectName(name);
        return e;
    };
    // The texts go in through the constructor before textChanged is connected, so filling the
    // boxes does not report a change to the engine.
    txtTotalSteps = box(QStringLiteral("txtTotalSteps"), shapes.txtTotalSteps);
    txtStepShift = box(QStringLiteral("txtStepShift"), shapes.txtStepShift);
    txtFixtureOffset = box(QStringLiteral("txtFixtureOffset"), shapes.txtFixtureOffset);
    txtRotation = box(QStringLiteral("txtRotation"), shapes.txtRotation);
    auto* shapeLayout = new QVBoxLayout(frmShapeGenrator);
    shapeLayout->addWidget(lstPrecaluculatedShapes);
    shapeLayout->addLayout(pictures);
    auto* fields = new QGridLayout;
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Steps", txtTotalSteps}, {"Step Shift", txtStepShift}, {"Offset", txtFixtureOffset}, {"Rotation", txtRotation}};
    int row = 0;
    for (const auto& [caption, edit] : rows) {
        auto* l = new QLabel(QLatin1String(caption), frmShapeGenrator);
        fields->addWidget(l, row, 0);
        // The row advances here, after the caption has been placed, so a caption and its box share
        // one row.
        fields->addWidget(edit, row++, 1);
    }
    shapeLayout->addLayout(fields);
    shapeLayout->addWidget(lstApplyOffset);
    shapeLayout->addWidget(lstApplyRotation);
    shapeLayout->addWidget(command360Flip);
    shapeLayout->addStretch(1);

    // ---- Wiring ----
    connect(cLockPan, &QPushButton::clicked, this, [this] { pad_.cLockPan_Click(), paintButtons(); });
    connect(cLockTilt, &QPushButton::clicked, this, [this] { pad_.cLockTilt_Click(), paintButtons(); });
    const std::pair<QPushButton*, PanTiltPad::Arrow> arrows[] = {
        {cRight, PanTiltPad::right}, {cLeft, PanTiltPad::left}, {cUp, PanTiltPad::up}, {cDown, PanTiltPad::down}};
    for (const auto& [b, a] : arrows) {
        // Before C++20 a lambda cannot capture a structured binding, so a plain copy is made for
        // it.
        const PanTiltPad::Arrow arrow = a;
        // An arrow works for as long as it is held, so its press and its release are both
        // reported; clicked would give just one event at the end.
        connect(b, &QPushButton::pressed, this, [this, arrow] { pad_.pressArrow(arrow), paintButtons(); });
        connect(b, &QPushButton::released, this, [this, arrow] { pad_.releaseArrow(arrow), paintButtons(); });
        // The push button answers the left button only; the others come here.
        b->installEventFilter(this);
        // A right press is then delivered to the button as a mouse event, where the filter can
        // take it, and no context menu opens.
        b->setContextMenuPolicy(Qt::PreventContextMenu);
    }
    int step = 0;
    for (QPushButton* b : {c1, c128, c255}) {
        // Copied because step moves on: c1 reports 0, c128 reports 1 and c255 reports 2.
        // paintButtons counts in the same order.
        const int which = step++;
        connect(b, &QPushButton::clicked, this, [this, which] { pad_.stepButtonClick(which), paintButtons(); });
    }
    connect(FanButton, &QPushButton::clicked, this, [this] { pad_.FanButton_Click(), paintButtons(); });
    connect(lstCenter, &QPushButton::clicked, this, [this] { shapes_.lstCenter_Click(), refresh(); });
    connect(lstApplyOffset, &QPushButton::clicked, this, [this] { shapes_.lstApplyOffset_Click(); });
    connect(lstApplyRotation, &QPushButton::clicked, this, [this] { shapes_.lstApplyRotation_Click(); });
    connect(command360Flip, &QPushButton::clicked, this, [this] { pad_.command360Flip_Click(); });
    const std::pair<QSlider*, ShapePanel::Axis> sliders[] = {{sizeX, ShapePanel::axisX},
                                                                 {sizeY, ShapePanel::axisY}};
    for (const auto& [s, a] : sliders) {
        const ShapePanel::Axis axis = a;
        QSlider* slider = s;
        // valueChanged also comes from the keyboard or from setValue, so a scroll may reach the
        // engine without a sizeMouseDown before it.
        connect(slider, &QSlider::sliderPressed, this, [this, axis] { shapes_.sizeMouseDown(axis); });
        connect(slider, &QSlider::valueChanged, this, [this, axis](int v) { shapes_.sizeScroll(axis, v); });
        connect(slider, &QSlider::sliderReleased, this, [this, axis] { shapes_.sizeMouseUp(axis); });
    }
    // Sent at each change of the text, so the engine also sees half-typed numbers and an empty
    // box.
    connect(txtTotalSteps, &QLineEdit::textChanged, this, [this](const QString& t) { shapes_.txtTotalSteps_Change(t); });
    connect(txtStepShift, &QLineEdit::textChanged, this, [this](const QString& t) { shapes_.txtStepShift_Change(t); });
    connect(txtFixtureOffset, &QLineEdit::textChanged, this,
            [this](const QString& t) { shapes_.txtFixtureOffset_Change(t); });
    connect(txtRotation, &QLineEdit::textChanged, this, [this](const QString& t) { shapes_.txtRotation_Change(t); });
    // These two calls replace the placeholder captions and colours with the engines' present
    // state.
    paintButtons();
    refresh();
}

void JoystickPage::loadShapeList() {
    // setMenu does not take ownership, so the tool button is made the menu's parent and deletes
    // it.
    auto* menu = new QMenu(lstPrecaluculatedShapes);
    for (const char* name : ShapePanel::shapeList()) {
        // A menu entry is reported by its name, unlike the picture shortcuts, which report their
        // position. The lambda keeps its own copy of the name.
        const QString entry = QLatin1String(name);
        connect(menu->addAction(entry), &QAction::triggered, this,
                [this, entry] { shapes_.lstPrecaluculatedShapes_MenuClick(entry), refresh(); });
    }
    lstPrecaluculatedShapes->setMenu(menu);
}

// eventFilter casts the result straight to PanTiltPad::Arrow, so the position in the array is the
// value. Objects that are not arrow buttons give -1.
int JoystickPage::arrowOf(const QObject* button) const {
    const QPushButton* const arrows[] = {cRight, cLeft, cUp, cDown}; // in PanTiltPad::Arrow order
    for (int a = 0; a < 4; ++a)
        if (arrows[a] == button) return a;
    return -1;
}

// Gives the arrows press-and-hold for the buttons that QPushButton ignores. Left events pass
// through, because the pressed and released signals already report them and handling them here
// would count them twice.
bool JoystickPage::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The second press of a quick pair arrives as a double click. Left out, that press would be
    // lost while its release still came.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    const int a = arrowOf(watched);
    const auto* e = static_cast<QMouseEvent*>(event);
    if (a < 0 || e->button() == Qt::LeftButton) return QWidget::eventFilter(watched, event);
    auto* b = static_cast<QPushButton*>(watched);
    if (type == QEvent::MouseButtonRelease) {
        // The push button does not handle these mouse buttons, so its sunken look is set by hand.
        // setDown emits no pressed or released signal, so the engine is called directly.
        b->setDown(false);
        pad_.releaseArrow(PanTiltPad::Arrow(a));
    } else {
        b->setDown(true);
        pad_.pressArrow(PanTiltPad::Arrow(a));
    }
    paintButtons();
    return true;
}

void JoystickPage::paintButtons() {
    // Pairs a lock button with its flag, so that caption and colour come from the same value.
    for (const auto& [b, locked] : {std::pair{cLockPan, pad_.panLocked}, std::pair{cLockTilt, pad_.tiltLocked}}) {
        b->setText(locked ? QStringLiteral("Locked") : QStringLiteral("Unlocked"));
        paint(b, locked ? PanTiltPad::red : 0x808080);
    }
    const std::pair<QPushButton*, PanTiltPad::Arrow> arrows[] = {
        {cRight, PanTiltPad::right}, {cLeft, PanTiltPad::left}, {cUp, PanTiltPad::up}, {cDown, PanTiltPad::down}};
    // arrowRed is indexed by the Arrow value, so its order must match the enumeration.
    for (const auto& [b, a] : arrows) paint(b, pad_.arrowRed[size_t(a)] ? PanTiltPad::red : PanTiltPad::arrowIdle);
    int step = 0;
    // greenStep names one button by position: 1 makes c128 green and the other two red. A value
    // outside 0 to 2 leaves the three red.
    for (QPushButton* b : {c1, c128, c255}) paint(b, pad_.greenStep == step++ ? PanTiltPad::green : PanTiltPad::red);
    FanButton->setText(pad_.fanCaption);
    paint(FanButton, pad_.fanColour);
}

void JoystickPage::refresh() {
    lblPan->setText(pad_.lblPan);
    lblTilt->setText(pad_.lblTilt);
    lblFixtureName->setText(pad_.lblFixtureName);
    lstPrecaluculatedShapes->setText(shapes_.shapeCaption);
    // Brings the pad along when the engine changed without a gesture on it, for instance through
    // lstCenter.
    frmJoystick->sync();
}

// Places the children by hand from left to right: movement buttons, pad with its sliders, shape
// panel. The sizes of the two groups are settled first, because the other positions build on them.
void JoystickPage::layoutFor(QSize window) {
    constexpr int tw = JoystickPad::twipsPerPixel;
    // The pad is square: the window's width brought down to a multiple of
    // 256 twips, or its height less 2048 twips when that is smaller, less
    // the two sliders.
    const int W = window.width() * tw, H = window.height() * tw;
    const int slider = sizeX->sizeHint().height() * tw;
    // In twips, with W = 12000 and a slider of 300: 12000 - 224 = 11776, less 600 gives 11176.
    // With H = 9000 the height limit 6952 is smaller, so side becomes 6952 - 600 = 6352.
    int side = (W - W % 256) - 2 * slider;
    if (H - 2048 < side) side = (H - 2048) - 2 * slider;
    // A small window can make side tiny or negative. The pad then stays at 140 pixels, and the
    // page may become larger than the window.
    const int px = std::max(side / tw, 140);
    const int gap = 6;
    frmMove->adjustSize();
    frmShapeGenrator->adjustSize();
    const int left = frmMove->width() + gap;
    // Centred on the pad's height but kept below the top edge: a group 200 pixels high beside a
    // 140 pixel pad would start at -30 and is put at 0.
    frmMove->move(0, std::max(0, px / 2 - frmMove->height() / 2));
    // The new size reaches the engine through the pad's resizeEvent.
    frmJoystick->setGeometry(left, 0, px, px);
    const int sliderPx = sizeX->sizeHint().height();
    sizeX->setGeometry(left, px, px, sliderPx);
    sizeY->setGeometry(left + px, 0, sizeY->sizeHint().width(), px);
    // The readouts under the pad: pan and its lock at the lower left, tilt
    // and its lock at the lower right, the fixture name under them.
    for (QLabel* l : {lblPan, lblTilt, lblFixtureName}) l->adjustSize();
    const QFontMetrics fm = fontMetrics();
    const int below = px + sliderPx + gap;
    // Measured with the longer of the two captions, so the button keeps its width when it changes
    // to "Locked".
    const int lockWidth = std::max(cLockPan->sizeHint().width(), fm.horizontalAdvance(QStringLiteral("Unlocked")) + 24);
    // A sample of a long readout sets the column, so the layout does not depend on the values
    // shown.
    const int column = std::max(lockWidth, fm.horizontalAdvance(QStringLiteral("255 :TILT: 65535")) + 8);
    lblPan->setGeometry(left, below, column, lblPan->sizeHint().height());
    cLockPan->setGeometry(left, below + lblPan->height() + 2, lockWidth, cLockPan->sizeHint().height());
    // The tilt column ends at the pad's right edge unless that would run into the pan column. With
    // left 0, a pad of 140, a column of 100 and a gap of 6, max(40, 106) starts it at 106.
    const int tiltLeft = std::max(left + px - column, left + column + gap);
    lblTilt->setGeometry(tiltLeft, below, column, lblTilt->sizeHint().height());
    cLockTilt->setGeometry(tiltLeft, below + lblTilt->height() + 2, lockWidth, cLockTilt->sizeHint().height());
    // Wide enough for the prompt text even under a narrow pad, so the name can reach past the
    // pad's right edge.
    lblFixtureName->setGeometry(left, cLockPan->geometry().bottom() + gap,
                                std::max(px, fm.horizontalAdvance(QStringLiteral("Move over Fixture")) + 8),
                                lblFixtureName->sizeHint().height());
    // The shape panel right of the pad and clear of the readouts.
    const int right = std::max({left + px + sizeY->width(), lblTilt->geometry().right() + 1,
                                lblFixtureName->geometry().right() + 1}) + gap;
    // At least as high as the pad, and higher when its contents need it.
    frmShapeGenrator->setGeometry(right, 0, frmShapeGenrator->width(), std::max(px, frmShapeGenrator->height()));
    // The page takes the size of its contents, not of the window passed in. Either the shape panel
    // or the readouts may reach furthest, so both are compared before the margin is added.
    resize(std::max(frmShapeGenrator->geometry().right(), lblTilt->geometry().right()) + gap,
           std::max(frmShapeGenrator->geometry().bottom(), lblFixtureName->geometry().bottom()) + gap);
}
