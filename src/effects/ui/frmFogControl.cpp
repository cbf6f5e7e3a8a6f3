#include "effects/ui/frmFogControl.h"

#include "effects/effectsEngine.h"
#include "effects/ui/namedSlider.h"
#include "shell/miscGlobalFunctions.h"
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
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace {

QString colourName(int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF).name();
}

// Seconds as minutes with two decimals: 30 s reads 00.50.
QString minutes(int seconds) { return QString::asprintf("%05.2f", seconds / 60.0); }

} // namespace

frmFogControl::frmFogControl(QWidget* parent) : QWidget(parent), engine(shell().engine<FogControl>()) {
    setObjectName(QStringLiteral("frmFogControl"));
    setWindowTitle(QStringLiteral("Fog Control"));
    // Bound keys work while this window has the focus.
    shortcutKeys::passKeysOf(*this);
    auto* grid = new QGridLayout(this);
    Label3 = new QLabel(QStringLiteral("Fog/Haze Controller"));
    sldrFogIntensity = namedSlider(Qt::Vertical, "sldrFogIntensity", 0, 255, 0);
    sldrFanSpeed = namedSlider(Qt::Vertical, "sldrFanSpeed", 0, 255, 0);
    sldrFoggerDuration = namedSlider(Qt::Vertical, "sldrFoggerDuration", 0, 50, 0);
    sldrFreQuency = namedSlider(Qt::Vertical, "sldrFreQuency", 1, 2400, 1);
    lblFogOutput = new QLabel(QStringLiteral("00"));
    lblFanSpeedValue = new QLabel(QStringLiteral("00"));
    lblFogDuration = new QLabel(QStringLiteral("00"));
    lblFrequency = new QLabel(QStringLiteral("00"));
    cmdFogIt = new QPushButton(QStringLiteral("FOG/ HAZE"));
    cmdFogIt->setObjectName(QStringLiteral("cmdFogIt"));
    cmdFogIt->setToolTip(QStringLiteral("Fog (Insert key on your keyboard)"));
    cmdFogIt->installEventFilter(this);
    cmdEnableFogTimer = new QPushButton;
    cmdEnableFogTimer->setObjectName(QStringLiteral("cmdEnableFogTimer"));
    prgNextFogStatus = new QProgressBar;
    prgNextFogStatus->setOrientation(Qt::Vertical);
    prgNextFogStatus->setTextVisible(false);

    grid->addWidget(Label3, 0, 0, 1, 5);
    int column = 0;
    for (auto [caption, slider, value] : {std::tuple{"Fog / Haze Output", sldrFogIntensity, lblFogOutput},
                                          std::tuple{"FanSpeed", sldrFanSpeed, lblFanSpeedValue},
                                          std::tuple{"Fog/Haze Duration", sldrFoggerDuration, lblFogDuration},
                                          std::tuple{"Timer Frequency", sldrFreQuency, lblFrequency}}) {
        auto* heading = new QLabel(QLatin1String(caption));
        heading->setWordWrap(true);
        grid->addWidget(heading, 1, column);
        grid->addWidget(slider, 2, column, Qt::AlignHCenter);
        grid->addWidget(value, 3, column, Qt::AlignHCenter);
        ++column;
    }
    grid->addWidget(prgNextFogStatus, 2, column);
    grid->addWidget(cmdFogIt, 4, 0, 1, 2);
    grid->addWidget(cmdEnableFogTimer, 4, 2, 1, 3);

    connect(sldrFogIntensity, &QSlider::valueChanged, this, [this](int v) { engine.setIntensity(v); });
    connect(sldrFanSpeed, &QSlider::valueChanged, this, [this](int v) {
        fanMoved = true;
        engine.setFan(v);
    });
    connect(sldrFoggerDuration, &QSlider::valueChanged, this, [this](int v) { engine.setDuration(v); });
    connect(sldrFreQuency, &QSlider::valueChanged, this, [this](int v) { engine.setFrequency(v); });
    connect(cmdEnableFogTimer, &QPushButton::clicked, this, [this] { engine.toggleTimer(); });

    // Load: the stored settings onto the sliders, then the place beside the
    // strobe window: at the screen's left, as high as the strobe window.
    engine.attachView(this);
    engine.loadSettings();
    windowPlaces::placeByRule(this, [this] {
        const QRect area = windowPlaces::availableArea();
        resize(std::max(area.width() / 4 - 100 / twips::perPixel, 240), std::max(int(area.height() * 0.21), 200));
        // Its frame, as the strobe window's top is its frame's (the window
        // is not framed yet at its load).
        const int row = shell().effectsStrobeAndFog().strobeRowTop(windowPlaces::toolArea().top());
        windowPlaces::moveFrame(this, QPoint(area.x(), row));
    });
    mirror();
}

frmFogControl::~frmFogControl() {
    if (!hasShell()) return;
    engine.attachView(nullptr);
    // Unload: the three settings and the window's place.
    engine.saveSettings();
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("SET"), QString());
}

const std::vector<int32_t>& frmFogControl::foggers() const { return engine.foggers(); }

// Timed fog ticks on while the window is closed; a closed window shows
// nothing and follows the engine again when it is shown.
void frmFogControl::fogStateChanged() {
    if (isVisible()) mirror();
}

void frmFogControl::showEvent(QShowEvent* event) {
    mirror();
    QWidget::showEvent(event);
}

void frmFogControl::mirror() {
    {
        const QSignalBlocker a(sldrFogIntensity), b(sldrFanSpeed), c(sldrFoggerDuration), d(sldrFreQuency);
        sldrFogIntensity->setValue(engine.fogValue);
        sldrFanSpeed->setValue(engine.fanValue);
        sldrFoggerDuration->setValue(engine.myDuration);
        sldrFreQuency->setValue(engine.myFrequency);
    }
    lblFogOutput->setText(QString::number(engine.fogValue));
    if (fanMoved) lblFanSpeedValue->setText(QString::number(engine.fanValue));
    lblFogDuration->setText(minutes(engine.myDuration));
    lblFrequency->setText(minutes(engine.myFrequency));
    prgNextFogStatus->setRange(0, engine.progressMaximum);
    prgNextFogStatus->setValue(std::min(engine.progressValue, engine.progressMaximum));
    cmdEnableFogTimer->setText(engine.timerCaption);
    // The timed fog's tick mirrors the window: a face is set only when its
    // colour changed. A coloured face is flat, with a border of its own: the
    // fog button turns red and orange at every burst for hours, and a face
    // drawn with the style's bevel is kept in Qt's pixmap cache under the
    // palette of the moment, which each new sheet makes anew.
    auto paint = [](QPushButton* b, int32_t colour) {
        const QColor c(colourName(colour));
        miscGlobalFunctions::setStyleSheetIfChanged(
            b, colour ? QStringLiteral("QPushButton#%1 { background-color: %2; border: 1px solid %3; padding: 3px 6px; }")
                            .arg(b->objectName(), c.name(), c.darker(160).name())
                      : QString());
    };
    paint(cmdFogIt, engine.fogButtonColour);
    paint(cmdEnableFogTimer, engine.timerButtonColour);
}

bool frmFogControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmdFogIt) {
        // Any mouse button fogs while it is held.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            engine.pressFog();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            engine.releaseFog();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {
class FogWindowUi final : public FogWindow {
public:
    // Put on top before it is shown, then the settings record that it was opened.
    void show() override {
        frmFogControl& w = form<frmFogControl>();
        Formontop::setFormOnTop(&w, -1);
        w.show();
        w.raise();
        miscGlobalFunctions::writeIniValue(shell().iniFile(), QStringLiteral("Windows"), QStringLiteral("frmFogControl"),
                                           QStringLiteral("True"));
    }
};
} // namespace

void attachFogWindow(Shell& s) { s.engine<EffectsEngine>().attachFogWindow(std::make_unique<FogWindowUi>()); }
