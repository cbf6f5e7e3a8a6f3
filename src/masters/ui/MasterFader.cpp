/*
 * Shows the master fade-out in a window and passes the operator's input to the engine's fadeOut,
 * which holds the values. Changes come back through mastersChanged, which copies them into the
 * controls under a flag that keeps them from being sent again. The fade-out is loaded on
 * construction, unloaded on a confirmed close and loaded again by open, so one window object can
 * be reused.
 */
#include "masters/ui/MasterFader.h"

#include "platform/prompts.h"
#include "shell/services/patchService.h"
#include "shell/shell.h"
#include "shell/ui/shortcutKeys.h"
#include "shell/ui/windowFunctions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

MasterFader::MasterFader() : engine(mastersEngine()) {
    setObjectName(QStringLiteral("MasterFader"));
    setWindowTitle(QStringLiteral("Grand Master"));
    // Its keys are the console's own (Space strobes, Delete blacks out ...).
    shortcutKeys::passKeysToConsoleOf(*this);
    auto* grid = new QGridLayout(this);
    sldrDimmer = new QSlider(Qt::Vertical, this);
    sldrDimmer->setObjectName(QStringLiteral("sldrDimmer"));
    sldrDimmer->setRange(0, 100);
    sldrDimmer->setMinimumHeight(160);
    cmdFadeOut = new QPushButton(QStringLiteral("Fade Out"), this);
    cmdFadeOut->setObjectName(QStringLiteral("cmdFadeOut"));
    seconds = new QSpinBox(this);
    seconds->setRange(0, 59);
    hundredths = new QSpinBox(this);
    hundredths->setRange(0, 99);
    Combo1 = new QComboBox(this);
    Combo1->addItems({QStringLiteral("intensity"), QStringLiteral("dimmer"), QStringLiteral("shutter"),
                      QStringLiteral("color"), QStringLiteral("gobo"), QStringLiteral("focus")});
    chkUseGroups = new QCheckBox(QStringLiteral("   Selected Fixtures Only"), this);
    grid->addWidget(sldrDimmer, 0, 0, 5, 1);
    grid->addWidget(cmdFadeOut, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("ss:ms"), this), 1, 1);
    auto* time = new QHBoxLayout;
    time->addWidget(seconds);
    time->addWidget(hundredths);
    grid->addLayout(time, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("channel function"), this), 2, 1);
    grid->addWidget(Combo1, 2, 2);
    grid->addWidget(chkUseGroups, 3, 1, 1, 2);

    MasterFadeOut& f = engine.fadeOut;
    f.load();
    // Set before the signals are connected, so showing the loaded function does not send it back
    // to the engine.
    Combo1->setCurrentText(f.channelFunction);
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("GET"));
    connect(sldrDimmer, &QSlider::valueChanged, this, [this](int v) {
        if (!mirroring) engine.fadeOut.setFader(v);
    });
    connect(sldrDimmer, &QSlider::sliderPressed, this, [this] { engine.fadeOut.pressFader(); });
    connect(sldrDimmer, &QSlider::sliderReleased, this, [this] { engine.fadeOut.releaseFader(); });
    connect(cmdFadeOut, &QPushButton::clicked, this, [this] { engine.fadeOut.cmdFadeOut_Click(); });
    auto timeChanged = [this] {
        // Both boxes share this handler because the engine takes seconds and hundredths together.
        if (!mirroring) engine.fadeOut.setFadeTime(seconds->value(), hundredths->value());
    };
    connect(seconds, &QSpinBox::valueChanged, this, timeChanged);
    connect(hundredths, &QSpinBox::valueChanged, this, timeChanged);
    connect(Combo1, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!mirroring) engine.fadeOut.setChannelFunction(t);
    });
    engine.attach(this);
    mastersChanged();
}

MasterFader::~MasterFader() {
    // Detached first, so that a change notice raised by unloading cannot reach a window being
    // destroyed. A confirmed close has already unloaded, hence the test.
    engine.detach(this);
    if (engine.fadeOut.loaded) engine.fadeOut.unload();
}

void MasterFader::mastersChanged() {
    // Setting a control to a different value emits its change signal. Without the flag, new
    // seconds would go back to the engine paired with the old hundredths, before the second box is
    // updated.
    mirroring = true;
    const MasterFadeOut& f = engine.fadeOut;
    sldrDimmer->setValue(f.fader);
    cmdFadeOut->setText(f.caption);
    seconds->setValue(f.seconds);
    hundredths->setValue(f.hundredths);
    mirroring = false;
}

void MasterFader::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) engine.fadeOut.activate();
    QWidget::changeEvent(e);
}

void MasterFader::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton && !(e->modifiers() & Qt::ShiftModifier))
        shell().patchGroups().popupGroupMenuAtPointer();
    QWidget::mousePressEvent(e);
}

void MasterFader::closeEvent(QCloseEvent* e) {
    const int answer = shell().prompts().messageBox(
        QStringLiteral("Are you sure you want Close The Grand Master and Set all Dimmer channels to there previous State"),
        msgBox::YesNo, QString());
    // Any answer but Yes keeps the window open and the fade-out loaded.
    if (answer != msgBox::Yes) {
        e->ignore();
        return;
    }
    // Pixels times 15 are compared in twips: a window at exactly 3000, 3000 pixels does not have
    // its place saved.
    if (!(x() * 15 == 45000 && y() * 15 == 45000)) miscGlobalFunctions::windowPlacement(this, QStringLiteral("SET"));
    engine.fadeOut.unload();
    e->accept();
}

void MasterFader::open() {
    // Needed after a close, which unloads the fade-out but leaves this object usable.
    if (!engine.fadeOut.loaded) engine.fadeOut.load();
    show();
    raise();
    engine.fadeOut.activate();
}
