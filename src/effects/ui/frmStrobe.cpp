#include "effects/ui/frmStrobe.h"

#include "effects/effectsEngine.h"
#include "effects/ui/namedSlider.h"
#include "effects/ui/frmEditStrobeChannels.h"
#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/shortcutKeys.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowPlaces.h"
#include "shell/ui/windowRegistry.h"
#include "shell/ui/twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

namespace {
const QString red = QStringLiteral("#ff0000"), darkGrey = QStringLiteral("#404040"), green = QStringLiteral("#00ff00");

void paint(QPushButton* b, const QString& colour) {
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; }")
                         .arg(colour, colour == darkGrey ? QStringLiteral("white") : QStringLiteral("black")));
}

} // namespace

frmStrobe::frmStrobe(QWidget* parent) : QWidget(parent), engine(shell().engine<StrobeControl>()) {
    setObjectName(QStringLiteral("frmStrobe"));
    setWindowTitle(QStringLiteral("Strobe Controller"));
    // Bound keys work while this window has the focus.
    shortcutKeys::passKeysOf(*this);
    auto* grid = new QGridLayout(this);

    Label3 = new QLabel(QStringLiteral("Strobe Control"));
    Label6 = new QLabel(QStringLiteral(" Chase Speed"));
    StrobeButton[0] = new QPushButton(QStringLiteral("Chase"));
    StrobeButton[1] = new QPushButton(QStringLiteral("Strobe  ALL"));
    StrobeButton[1]->setToolTip(QStringLiteral("Strobe all ( Spacebar on your keyboard)"));
    btnChase[0] = new QPushButton(QStringLiteral("Intensity"));
    btnChase[0]->setToolTip(QStringLiteral("This will Chase the Intensity Channel Value"));
    btnChase[1] = new QPushButton(QStringLiteral(" Rate"));
    btnChase[1]->setToolTip(QStringLiteral("This will Chase the Rate Channel Value"));
    for (int i = 0; i < 2; ++i) {
        StrobeButton[i]->setObjectName(QStringLiteral("StrobeButton%1").arg(i));
        btnChase[i]->setObjectName(QStringLiteral("btnChase%1").arg(i));
        StrobeButton[i]->installEventFilter(this);
        connect(btnChase[i], &QPushButton::clicked, this, [this] { engine.chaseKindClick(); });
    }
    rate = namedSlider(Qt::Vertical, "rate", 1, 100, 1);
    intensity = namedSlider(Qt::Vertical, "intensity", 0, 255, 0);
    // Up shortens the step: 50 (0.5 s) at the bottom, 5 (0.05 s) at the top.
    VSlider1 = namedSlider(Qt::Vertical, "VSlider1", 5, 50, 50);
    VSlider1->setInvertedAppearance(true);
    VSlider1->setInvertedControls(true);
    for (QSlider* s : {rate, intensity, VSlider1}) s->installEventFilter(this);
    ratelabel = new QLabel(QStringLiteral("0%"));
    Intensitylabel = new QLabel(QStringLiteral("0%"));
    chasespeed = new QLabel(QStringLiteral("0.00"));
    blackOutLabel = new QLabel(QStringLiteral(" BlackOut "));
    blackOutLabel->setObjectName(QStringLiteral("blackOutLabel"));
    blackOutLabel->setToolTip(QStringLiteral("Click here to chose between blackout while strobing or not."));
    blackOutLabel->installEventFilter(this);

    grid->addWidget(Label3, 0, 0, 1, 2);
    grid->addWidget(blackOutLabel, 0, 2, 1, 2);
    grid->addWidget(StrobeButton[1], 1, 0, 1, 2);
    grid->addWidget(StrobeButton[0], 2, 0, 1, 2);
    grid->addWidget(btnChase[0], 3, 0);
    grid->addWidget(btnChase[1], 3, 1);
    grid->addWidget(rate, 1, 2, 3, 1);
    grid->addWidget(intensity, 1, 3, 3, 1);
    grid->addWidget(VSlider1, 1, 4, 3, 1);
    grid->addWidget(ratelabel, 4, 2);
    grid->addWidget(Intensitylabel, 4, 3);
    grid->addWidget(chasespeed, 4, 4);
    grid->addWidget(Label6, 0, 4);

    connect(rate, &QSlider::valueChanged, this, [this](int v) { engine.setRate(v); });
    connect(intensity, &QSlider::valueChanged, this, [this](int v) { engine.setIntensity(v); });
    connect(VSlider1, &QSlider::valueChanged, this, [this](int v) { engine.setChaseSpeed(v); });

    // Window load: the settings, then the size and place on the screen's
    // right, under the fixture list when there is one.
    engine.attachView(this);
    engine.setChaseSpeed(50);
    engine.loadWindowSettings();
    windowPlaces::placeByRule(this, [this] {
        const QRect area = windowPlaces::availableArea();
        // No smaller than its controls need: the size placed is the size shown.
        const QSize size = QSize(std::max(area.width() / 4 - 100 / twips::perPixel, 200),
                                 std::max(int(area.height() * 0.21), 180))
                               .expandedTo(minimumSizeHint());
        resize(size);
        // The frame is placed, not the client area: the window is not framed
        // yet at its load, and its frame would stand a title bar higher.
        const QSize frame = windowPlaces::frameOf(this).size();
        // Without a fixture list, under the top bar and the band.
        int top = windowPlaces::toolArea().top();
        if (const QWidget* list = miscGlobalFunctions::topLevelWindow(QStringLiteral("FixtureList"))) {
            top = windowPlaces::frameOf(list).bottom() + 1 + 100 / twips::perPixel;
            // A list reaching down to the screen's bottom would put the
            // window off the screen: it then stands as low as the screen
            // allows.
            top = std::max(area.y(), std::min(top, area.y() + area.height() - frame.height()));
        }
        windowPlaces::moveFrame(this, QPoint(area.x() + int(area.width() * 0.995) - frame.width(), top));
    });
    if (engine.anySelected()) setSelectionCaptions(true);
    strobeStateChanged();
}

frmStrobe::~frmStrobe() {
    if (!hasShell()) return;
    engine.attachView(nullptr);
    engine.saveWindowSettings(); // unload
}

void frmStrobe::setSelectionCaptions(bool anySelected) {
    StrobeButton[1]->setText(anySelected ? QStringLiteral("Strobe Selected") : QStringLiteral("Strobe All"));
    StrobeButton[0]->setText(anySelected ? QStringLiteral("Chase Selected") : QStringLiteral("Chase All"));
}

void frmStrobe::setStrobePressedLook(bool down) { StrobeButton[1]->setDown(down); }

void frmStrobe::strobeStateChanged() {
    for (int i = 0; i < 2; ++i) {
        paint(StrobeButton[i], engine.lit[i] ? red : darkGrey);
        paint(btnChase[i], engine.kindLatched[i] ? green : darkGrey);
    }
    {
        const QSignalBlocker a(rate), b(intensity), c(VSlider1);
        rate->setMinimum(engine.rateMinimum);
        intensity->setMinimum(engine.intensityMinimum);
        rate->setValue(engine.rate);
        intensity->setValue(engine.intensity);
        VSlider1->setValue(engine.chaseSpeed);
    }
    ratelabel->setText(QString::number(engine.rate) + QStringLiteral("%"));
    Intensitylabel->setText(QString::number(int(std::nearbyint(engine.intensity / 255.0 * 100))) + QStringLiteral("%"));
    chasespeed->setText(QString::number(engine.chaseSpeed * 10 / 1000.0));
    // The caption's colour is the switch's state: red on, silver off. The
    // label keeps a black ground of its own, on which both read: silver on
    // the window's light grey looked like a disabled caption and could hardly
    // be seen.
    miscGlobalFunctions::setStyleSheetIfChanged(
        blackOutLabel,
        QStringLiteral("QLabel#blackOutLabel { background-color: #000000; color: %1; }")
            .arg(engine.blackoutMode ? QStringLiteral("#ff0000") : QStringLiteral("#c0c0c0")));
}

bool frmStrobe::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!press && !release) return QWidget::eventFilter(watched, event);
    // A slider let go keeps its value in ylc.ini at once, not only when the window unloads.
    if (release && (watched == rate || watched == intensity || watched == VSlider1)) {
        engine.sliderReleased(watched == rate        ? StrobeControl::Slider::rate
                              : watched == intensity ? StrobeControl::Slider::intensity
                                                     : StrobeControl::Slider::chaseSpeed);
        return QWidget::eventFilter(watched, event);
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int button = mouse->button() == Qt::RightButton ? StrobeControl::right
                       : mouse->button() == Qt::LeftButton ? StrobeControl::left
                                                           : 4;
    for (int i = 0; i < 2; ++i)
        if (watched == StrobeButton[i]) {
            if (press) engine.buttonDown(i, button);
            else engine.buttonUp(i, button);
            return true; // the latch and look are the controller's, not the push button's
        }
    if (watched == blackOutLabel && press) {
        engine.toggleBlackoutMode();
        return true;
    }
    if ((watched == rate || watched == intensity) && press && button == StrobeControl::right) {
        engine.setSliderMinimum(watched == intensity);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool frmStrobe::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) engine.setChaseSpeed(VSlider1->value());
    return QWidget::event(event);
}

void frmStrobe::closeEvent(QCloseEvent* event) {
    engine.saveWindowSettings();
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------- wiring

namespace {
class StrobeWindowUi final : public StrobeWindow {
public:
    void show() override {
        frmStrobe& w = form<frmStrobe>();
        w.show();
        w.raise();
    }
    int frameTop() override { return windowPlaces::frameOf(&form<frmStrobe>()).top(); }
    void setSelectionCaptions(bool anySelected) override {
        if (frmStrobe* w = loadedForm<frmStrobe>()) w->setSelectionCaptions(anySelected);
    }
    void setStrobePressedLook(bool down) override {
        if (frmStrobe* w = loadedForm<frmStrobe>()) w->setStrobePressedLook(down);
    }
    void showSettings(int32_t top, int32_t left) override {
        frmEditStrobeChannels& w = form<frmEditStrobeChannels>();
        w.move(left / twips::perPixel, top / twips::perPixel);
        w.show();
        w.raise();
    }
};
} // namespace

void attachStrobeWindow(Shell& s) { s.engine<EffectsEngine>().attachStrobeWindow(std::make_unique<StrobeWindowUi>()); }
