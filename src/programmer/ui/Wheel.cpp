/*
 * Shows one attribute wheel from the display record its engine keeps, and turns mouse events into
 * engine calls. The wheel registers itself as the engine's view when built and takes itself off
 * when destroyed. Through wheelChanged it copies the record into the labels and the button and
 * schedules a fader repaint, which reads the same record when it runs. No gesture alters the
 * widgets directly: it goes to the engine, and the widgets follow from the display. The engine is
 * held by reference and must outlive both widgets.
 */
#include "programmer/ui/Wheel.h"

#include "shell/ui/windowFunctions.h"
#include "shell/ui/twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The fader's own scale: 570 x 1300 twips, ridge lines between 90 and 435.
constexpr double faderWidthTwips = 570, faderHeightTwips = 1300;

// Red sits in the low byte: 0x0000FF becomes (255, 0, 0) and 0xFF0000 becomes pure blue.
QColor fromBgr(int32_t bgr) { return QColor(bgr & 255, (bgr >> 8) & 255, (bgr >> 16) & 255); }
QString css(int32_t bgr) { return fromBgr(bgr).name(); }

} // namespace

// ---- The fader ---------------------------------------------------------------------------------------

WheelFader::WheelFader(AttributeWheel& e, QWidget* parent) : QWidget(parent), engine(e) {
    // With tracking on, moves arrive while no button is held too, so the engine also hears of the
    // pointer merely passing over.
    setMouseTracking(true);
    setToolTip(QStringLiteral("Use your Mouse Wheel to adjust"));
}

// The twip size is a lower bound. The width also has to hold "100%" plus 8 pixels, and the height
// four text lines, because paintEvent writes three lines of text into it: top, middle and bottom.
QSize WheelFader::sizeHint() const {
    const QFontMetrics fm(font());
    const int w = std::max(int(faderWidthTwips / twips::perPixel), fm.horizontalAdvance(QStringLiteral("100%")) + 8);
    const int h = std::max(int(faderHeightTwips / twips::perPixel), 4 * fm.height());
    return {w, h};
}

void WheelFader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const AttributeWheel::Display& d = engine.display;
    p.fillRect(rect(), fromBgr(d.frameColour));
    // The layout may stretch the fader, so twip positions are scaled to the present size. At a
    // height of 130 pixels sy is 0.1, and a ridge line at 650 lands on pixel 65.
    const double sx = width() / faderWidthTwips, sy = height() / faderHeightTwips;
    p.setPen(QColor(64, 64, 64));
    p.drawRect(QRectF(90 * sx, 90 * sy, 375 * sx, 1125 * sy));
    p.setPen(QColor(192, 192, 192));
    for (const int32_t y : d.lines) p.drawLine(QPointF(90 * sx, y * sy), QPointF(435 * sx, y * sy));
    p.setPen(Qt::black);
    const QString owner = QString::number(d.playbackNumber);
    const QFontMetrics fm(font());
    p.drawText(QRect(0, 0, width(), fm.height()), Qt::AlignCenter, owner);
    p.drawText(QRect(0, height() - fm.height(), width(), fm.height()), Qt::AlignCenter, owner);
    p.drawText(rect(), Qt::AlignCenter, d.percentText);
}

void WheelFader::mousePressEvent(QMouseEvent* e) { engine.faderMouseDown(e->position().y(), height()); }

void WheelFader::mouseMoveEvent(QMouseEvent* e) {
    // A move event reports no button of its own, so the held ones are read from buttons(). The
    // height goes along because y is in this widget's pixels.
    engine.faderMouseMove(e->buttons() & Qt::LeftButton, e->position().y(), height());
}

void WheelFader::mouseReleaseEvent(QMouseEvent*) { engine.faderMouseUp(); }

// ---- The wheel ---------------------------------------------------------------------------------------

Wheel::Wheel(AttributeWheel& engine, QWidget* parent) : QFrame(parent), engine_(engine) {
    setObjectName(QStringLiteral("Wheel1_%1").arg(engine.index()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    lblChannel = new QLabel(this);
    lblChannel->setObjectName(QStringLiteral("lblChannel"));
    lblChannel->setAlignment(Qt::AlignCenter);
    lblChannel->setWordWrap(true);
    lblChannel->setMinimumHeight(600 / twips::perPixel);
    lblValue = new QLabel(QStringLiteral("0"), this);
    lblValue->setObjectName(QStringLiteral("lblValue"));
    lblValue->setToolTip(QStringLiteral("Click here to enter a direct value "));
    LBL255 = new QLabel(QStringLiteral("Full"), this);
    LBL255->setObjectName(QStringLiteral("LBL255"));
    LBL255->setToolTip(QStringLiteral("Full DMX value on this channel"));
    frmFader = new WheelFader(engine, this);
    frmFader->setObjectName(QStringLiteral("frmFader"));
    LBL0 = new QLabel(QStringLiteral("Off"), this);
    LBL0->setObjectName(QStringLiteral("LBL0"));
    LBL0->setToolTip(QStringLiteral("Zero DMX value on this channel, right click to remove from playback."));
    ButtonPlus1 = new QPushButton(this);
    ButtonPlus1->setObjectName(QStringLiteral("ButtonPlus1"));
    for (QLabel* l : {lblValue, LBL255, LBL0}) l->setAlignment(Qt::AlignCenter);
    // Labels have no click signal, so the wheel watches their events itself. The property button
    // is watched as well, which lets eventFilter act on its press.
    for (QWidget* w : {static_cast<QWidget*>(lblChannel), static_cast<QWidget*>(lblValue),
                       static_cast<QWidget*>(LBL255), static_cast<QWidget*>(LBL0),
                       static_cast<QWidget*>(ButtonPlus1)}) {
        w->installEventFilter(this);
    }
    layout->addWidget(lblChannel);
    layout->addWidget(lblValue);
    layout->addWidget(LBL255);
    // The stretch factor gives the fader the spare height; the labels and the button keep theirs.
    layout->addWidget(frmFader, 1, Qt::AlignHCenter);
    layout->addWidget(LBL0);
    layout->addWidget(ButtonPlus1);
    // The rules select by object name, so the name has to be set before this line. A wheel's
    // colours then stay with that wheel and its labels.
    setStyleSheet(QStringLiteral("Wheel#%1 { background: #202020; } Wheel#%1 QLabel { color: white; }").arg(objectName()));
    // Registered only after the children exist, because wheelChanged writes to them. The direct
    // call that follows fills them from the engine's present state.
    engine_.setView(this);
    wheelChanged();
}

// Without this the engine would keep a pointer to a destroyed wheel.
Wheel::~Wheel() { engine_.setView(nullptr); }

int32_t Wheel::widthTwips() const { return std::max<int32_t>(705, sizeHint().width() * twips::perPixel); }
int32_t Wheel::heightTwips() const { return sizeHint().height() * twips::perPixel; }

// "Off" and the property button act on the press; the value, "Full" and the range label act on the
// release. Returning true ends the event there, so ButtonPlus1 does not process its own press.
bool Wheel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (watched == LBL0) {
            engine_.LBL0_MouseDown(e->button() == Qt::RightButton);
            return true;
        }
        if (watched == ButtonPlus1) {
            engine_.propertyButtonMouseDown();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lblValue) {
            engine_.lblValue_Click();
            return true;
        }
        if (watched == LBL255) {
            engine_.LBL255_Click();
            return true;
        }
        if (watched == lblChannel) {
            engine_.labelClicked();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

namespace {
// The wheels are redrawn on every refresh tick: only a changed sheet is set.
constexpr auto setSheet = miscGlobalFunctions::setStyleSheetIfChanged;
} // namespace

// The early return is right only while the label still shows that pixmap. For this reason
// wheelChanged clears shownPicture_ whenever it puts text there. A failed load leaves both the
// label and the remembered picture as they were.
bool Wheel::showPicture(const QString& path) {
    if (path == shownPicture_ && lblChannel->size() == shownPictureSize_) return true;
    QPixmap picture;
    if (!picture.load(path)) return false;
    lblChannel->setPixmap(picture.scaled(lblChannel->size(), Qt::KeepAspectRatio));
    shownPicture_ = path;
    shownPictureSize_ = lblChannel->size();
    return true;
}

void Wheel::wheelChanged() {
    const AttributeWheel::Display& d = engine_.display;
    lblValue->setText(d.valueText);
    ButtonPlus1->setText(d.buttonCaption);
    // Black text is used on exactly the white button colour, white text on other colours.
    setSheet(ButtonPlus1, QStringLiteral("QPushButton#ButtonPlus1 { background: %1; color: %2; }")
                              .arg(css(d.buttonColour), d.buttonColour == AttributeWheel::white ? QStringLiteral("black")
                                                                                               : QStringLiteral("white")));
    // An empty path and an unreadable picture both end in the text form. setText drops the pixmap,
    // so the remembered path must go too, or the same picture would later be taken as still shown.
    if (d.picture.isEmpty() || !showPicture(d.picture)) {
        shownPicture_.clear();
        lblChannel->setText(d.label);
        // A swatch: the text takes the background's colour.
        setSheet(lblChannel, d.swatch >= 0 ? QStringLiteral("QLabel#lblChannel { background: %1; color: %1; }").arg(css(d.swatch))
                                           : QStringLiteral("QLabel#lblChannel { color: %1; }").arg(css(d.labelTextColour)));
    }
    frmFader->update();
}
