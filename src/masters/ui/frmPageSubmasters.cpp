/*
 * Builds and runs a tool window of faders and buttons that mirrors the masters engine. Input goes
 * one way: a widget's signal calls the engine or its submasters, and the new state comes back
 * through mastersChanged, which writes it into the widgets. A shared flag, mirroring, keeps those
 * writes from being sent back as operator moves. Resizing passes the new height to the engine,
 * which supplies the strip rectangles that placeStrips applies. Touching a fader or choosing a
 * control with the right button also sets the engine's learnKey, the target offered for MIDI
 * assignment.
 */
#include "masters/ui/frmPageSubmasters.h"

#include "masters/ui/mastersWidgets.h"
#include "shell/services/controlService.h"
#include "shell/services/effectsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"
#include "shell/ui/firstPaint.h"
#include "shell/ui/shortcutKeys.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowPlaces.h"

#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <cmath>

using mastersUi::px;

namespace {
// Strip rectangles arrive in twips, the unit the engine is given the window height in, and become
// widget pixels here.
QRect toPixels(const stripLayout::Rect& r) { return QRect(px(r.left), px(r.top), px(r.width), px(r.height)); }
} // namespace

// The order counts: the widgets get their design geometry, the window its size, the resizer its
// record of both, and the engine gets this view last. The window is still hidden, so Qt holds the
// resize event back until it is shown, when the record exists.
frmPageSubmasters::frmPageSubmasters() : engine(mastersEngine()) {
    setObjectName(QStringLiteral("frmPageSubmasters"));
    setWindowTitle(QStringLiteral("Group Submaster"));
    setWindowFlag(Qt::Tool);
    // Bound keys work while this window has the focus.
    shortcutKeys::passKeysOf(*this);
    setStyleSheet(QStringLiteral("frmPageSubmasters#frmPageSubmasters { background-color: #404040; }"));
    sldrGrandMaster = new QSlider(Qt::Vertical, this);
    sldrGrandMaster->setObjectName(QStringLiteral("sldrGrandMaster"));
    sldrGrandMaster->setRange(0, 100);
    sldrGrandMaster->setValue(engine.grandMaster());
    sldrGrandMaster->setToolTip(QStringLiteral("Grand Master"));
    sldrGrandMaster->setGeometry(px(120), px(660), px(945), px(2700));
    // Setting the value from code emits valueChanged too, so without the mirroring test each
    // refresh would write the level back into the engine.
    connect(sldrGrandMaster, &QSlider::valueChanged, this, [this](int v) {
        if (!mirroring) engine.setGrandMaster(v);
    });
    // The text must match what learnKeyOf returns for this slider, or touching it and
    // right-clicking it would name different MIDI targets.
    connect(sldrGrandMaster, &QSlider::sliderPressed, this,
            [this] { engine.submasters.learnKey = QStringLiteral("GrandMMAASSTTEERR,0"); });
    cmdBlackOut = new QPushButton(this);
    cmdBlackOut->setObjectName(QStringLiteral("cmdBlackOut"));
    cmdBlackOut->setToolTip(QStringLiteral("Blackout"));
    cmdBlackOut->setGeometry(px(120), px(60), px(915), px(540));
    connect(cmdBlackOut, &QPushButton::clicked, this, [this] {
        engine.submasters.learnKey = QStringLiteral("BlackOOUUTT,0");
        engine.submastersBlackOut_Click();
    });
    // Strips count from 1, as the engine's do; element 0 of the array stays unused with null
    // pointers, so loops must not start there.
    for (int k = 1; k <= stripLayout::maxStrips; ++k) makeStrip(k);
    // Only the grand master and the blackout button are recorded: the strips
    // are laid out from the window's height by their own rule.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // On a 1920 by 1080 screen this gives 1910 by 226 pixels, the fractions being dropped.
    resize(int(screen.width() * 0.995), int(screen.height() * 0.21));
    // This is the reference for later scaling, so it must follow both the setGeometry calls and
    // the resize. Sizes are in twips at 15 to the pixel: 226 pixels high is recorded as 3390.
    resizer.GetLocation(sizedControls(), width() * 15, height() * 15);
    // Where the operator left it; else at the screen's left edge, as high as
    // the strobe window stands.
    if (miscGlobalFunctions::hasStoredPlacement(objectName()))
        miscGlobalFunctions::windowPlacement(this, QStringLiteral("GET"));
    else
        windowPlaces::placeByRule(this, [this, screen] {
            windowPlaces::moveFrame(
                this, QPoint(screen.left(), shell().effectsStrobeAndFog().strobeRowTop(windowPlaces::toolArea().top())));
        });
    engine.attach(this);
    // The first fill writes to all strips, so it has to come after the makeStrip loop.
    mastersChanged();
}

frmPageSubmasters::~frmPageSubmasters() {
    // Detaching comes first, while the widgets still exist, so the engine no longer holds this
    // view when they are destroyed.
    engine.detach(this);
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("SET"));
}

// The order of the list is a contract: resizeEvent takes entry 0 as the grand master and entry 1
// as the blackout button. A control added here also needs its own setGeometry there.
std::vector<SizedControl> frmPageSubmasters::sizedControls() const {
    std::vector<SizedControl> out;
    int tab = 0;
    for (QWidget* w : {static_cast<QWidget*>(sldrGrandMaster), static_cast<QWidget*>(cmdBlackOut)}) {
        const QRect g = w->geometry();
        out.push_back({tab++, w->objectName(), QStringLiteral("Size"), SizedControl::Other, g.x() * 15, g.y() * 15,
                       g.width() * 15, g.height() * 15, 0});
    }
    return out;
}

// Creates and wires the widgets of strip k without placing them or setting their visibility;
// placeStrips and mastersChanged do that. The number at the end of the object names is read back
// by learnKeyOf and used in style sheet selectors, so a renamed widget must be changed there too.
void frmPageSubmasters::makeStrip(int k) {
    Strip& s = strips[size_t(k)];
    const QString n = QString::number(k);
    s.fader = new QSlider(Qt::Vertical, this);
    s.fader->setObjectName(QStringLiteral("sldrGroupSubMaster") + n);
    s.fader->setRange(0, 100);
    s.go = new QPushButton(QStringLiteral("GO"), this);
    s.go->setObjectName(QStringLiteral("cmdGo") + n);
    s.go->setToolTip(QStringLiteral("Go button"));
    s.previous = new QPushButton(QStringLiteral("<"), this);
    s.previous->setObjectName(QStringLiteral("CmdPreviousSequence") + n);
    s.previous->setToolTip(QStringLiteral("Previous Button in group"));
    s.next = new QPushButton(QStringLiteral(">"), this);
    s.next->setObjectName(QStringLiteral("cmdNextSequence") + n);
    s.next->setToolTip(QStringLiteral("Next Button in group"));
    s.name = new GroupCaption(this);
    s.name->setToolTip(QStringLiteral("Click here to Change crossfade Time"));
    s.name->index = k;
    s.name->clicked = [this](int i) { enterCrossFadeTime(i); };
    s.sequence = new QLineEdit(this);
    s.sequence->setObjectName(QStringLiteral("txtSequence") + n);
    s.sequence->setReadOnly(true);
    s.sequence->setToolTip(QStringLiteral("Next Sequence Name"));
    s.crossFader = new QSlider(Qt::Vertical, this);
    s.crossFader->setObjectName(QStringLiteral("crossFader") + n);
    s.crossFader->setRange(0, 100);
    s.crossFader->setToolTip(QStringLiteral("Manual Crossfader"));
    s.current = new QLabel(this);
    s.current->setObjectName(QStringLiteral("txtCurrentSequence") + n);
    s.current->setStyleSheet(QStringLiteral("QLabel#txtCurrentSequence%1 { background-color: black; color: white; }").arg(k));
    s.current->setToolTip(QStringLiteral("Current Sequence Name, Also Used as a Bump Button"));
    // A QLabel has no pressed or released signal, so its mouse events are caught in eventFilter to
    // make it work as a bump button.
    s.current->installEventFilter(this);

    connect(s.fader, &QSlider::valueChanged, this, [this, k](int v) {
        if (!mirroring) engine.setGroupSubmaster(k, v);
    });
    connect(s.fader, &QSlider::sliderPressed, this,
            [this, k] { engine.submasters.learnKey = QStringLiteral("Sub,") + QString::number(k); });
    // GO, previous and next are white while held and take the group's
    // colour back when let go (a window update during the press leaves a
    // held button white).
    for (QPushButton* b : {s.go, s.previous, s.next}) {
        connect(b, &QPushButton::pressed, this, [b] { mastersUi::paintFace(b, 0xFFFFFF); });
        // The colour is looked up at release instead of being captured at the start, so a group
        // recoloured meanwhile gets its present colour.
        connect(b, &QPushButton::released, this,
                [this, b, k] { mastersUi::paintFace(b, engine.submasters.strip(k).colour); });
    }
    // GO acts on the press, not on the click. Qt runs slots in the order they were connected, so
    // the button is already white when this one runs.
    connect(s.go, &QPushButton::pressed, this, [this, k] {
        engine.submasters.cmdGo_MouseDown(k);
        engine.changed();
    });
    connect(s.next, &QPushButton::pressed, this, [this, k] { engine.stepStrip(k, true); });
    connect(s.previous, &QPushButton::pressed, this, [this, k] { engine.stepStrip(k, false); });
    connect(s.crossFader, &QSlider::sliderPressed, this, [this, k] {
        engine.submasters.crossFader_MouseDown(k);
    });
    // In a drag this falls between the MouseDown and MouseUp calls, but the mouse wheel can move
    // the slider with neither. The move itself does not call engine.changed(); the release does.
    connect(s.crossFader, &QSlider::valueChanged, this, [this, k](int v) {
        if (!mirroring) engine.submasters.crossFader_Scroll(k, v);
    });
    connect(s.crossFader, &QSlider::sliderReleased, this, [this, k] {
        engine.submasters.crossFader_MouseUp(k);
        engine.changed();
    });
}

// The bump lasts as long as the label is held: press switches it on, release off. The event still
// goes on to the base class, so the label handles it as usual.
bool frmPageSubmasters::eventFilter(QObject* o, QEvent* e) {
    for (int k = 1; k <= stripLayout::maxStrips; ++k) {
        if (o != strips[size_t(k)].current) continue;
        if (e->type() == QEvent::MouseButtonPress) engine.bumpStrip(k, true);
        else if (e->type() == QEvent::MouseButtonRelease) engine.bumpStrip(k, false);
    }
    return QWidget::eventFilter(o, e);
}

// The "Enter Time" keypad at the strip: at its group picture's left, at the
// window's top (on whichever monitor the window stands); its Enter writes
// the strip's crossfade time.
void frmPageSubmasters::enterCrossFadeTime(int k) {
    const int left = strips[size_t(k)].name->mapToGlobal(QPoint(0, 0)).x();
    shell().shortcutsWizards().showTimeKeypadAt(QStringLiteral("crossFade"), k, left, frameGeometry().top());
}

// Two layout rules meet here. The resizer rewrites the list in place for the grand master and
// blackout, while the strips follow the height alone. The engine must have the new height before
// placeStrips reads its geometry, or the strips would keep the previous layout.
void frmPageSubmasters::resizeEvent(QResizeEvent*) {
    std::vector<SizedControl> c = sizedControls();
    resizer.ResizeControls(c, width() * 15, height() * 15);
    sldrGrandMaster->setGeometry(px(c[0].left), px(c[0].top), px(c[0].width), px(c[0].height));
    cmdBlackOut->setGeometry(px(c[1].left), px(c[1].top), px(c[1].width), px(c[1].height));
    engine.submasters.setWindowHeight(height() * 15);
    placeStrips();
}

// Hidden strips are placed as well, so one that becomes visible already stands in its position.
void frmPageSubmasters::placeStrips() {
    for (int k = 1; k <= stripLayout::maxStrips; ++k) {
        const stripLayout::StripGeometry& g = engine.submasters.geometry[size_t(k)];
        Strip& s = strips[size_t(k)];
        s.fader->setGeometry(toPixels(g.fader));
        s.go->setGeometry(toPixels(g.go));
        s.previous->setGeometry(toPixels(g.previous));
        s.next->setGeometry(toPixels(g.next));
        s.name->setGeometry(toPixels(g.groupName));
        s.sequence->setGeometry(toPixels(g.sequence));
        s.crossFader->setGeometry(toPixels(g.crossFader));
        s.current->setGeometry(toPixels(g.current));
    }
}

// Copies the engine's state into the widgets. The flag stays set for the whole pass because each
// setValue may emit valueChanged; an early return added here would leave it set and make the
// faders deaf to the operator.
void frmPageSubmasters::mastersChanged() {
    mirroring = true;
    sldrGrandMaster->setValue(engine.grandMaster());
    miscGlobalFunctions::setStyleSheetIfChanged(
        sldrGrandMaster, QStringLiteral("QSlider#sldrGrandMaster { background-color: %1; }")
                             .arg(mastersUi::bgr(MastersEngine::faderGrey(engine.grandMaster())).name()));
    mastersUi::paintFace(cmdBlackOut, engine.submastersBlackoutFace);
    cmdBlackOut->setText(engine.submastersBlackoutCaption);
    // Repeated here as well as on resize, so that strip geometry changed in the engine at an
    // unchanged window size is also taken up.
    placeStrips();
    for (int k = 1; k <= stripLayout::maxStrips; ++k) {
        const SubmasterStrip& d = engine.submasters.strip(k);
        Strip& s = strips[size_t(k)];
        for (QWidget* w : {static_cast<QWidget*>(s.fader), static_cast<QWidget*>(s.go),
                           static_cast<QWidget*>(s.previous), static_cast<QWidget*>(s.next),
                           static_cast<QWidget*>(s.name), static_cast<QWidget*>(s.sequence),
                           static_cast<QWidget*>(s.crossFader), static_cast<QWidget*>(s.current)})
            w->setVisible(d.visible);
        s.fader->setValue(d.groupFader);
        // Grey by the group's level, as the grand master is.
        miscGlobalFunctions::setStyleSheetIfChanged(
            s.fader, QStringLiteral("QSlider#sldrGroupSubMaster%1 { background-color: %2; }")
                         .arg(k)
                         .arg(mastersUi::bgr(MastersEngine::faderGrey(d.groupFader)).name()));
        s.crossFader->setValue(d.crossFader);
        s.sequence->setText(d.next);
        miscGlobalFunctions::setStyleSheetIfChanged(
            s.sequence,
            QStringLiteral("QLineEdit#txtSequence%1 { background-color: %2; }").arg(k).arg(mastersUi::bgr(d.colour).name()));
        s.current->setText(d.current);
        for (QPushButton* b : {s.go, s.previous, s.next})
            if (!b->isDown()) mastersUi::paintFace(b, d.colour);
        s.name->set(d.groupName, d.secondCaption, d.colour);
    }
    mirroring = false;
}

void frmPageSubmasters::open() {
    firstPaint::show(this);
    raise();
}

// Works from the name alone: "cmdGo3" starts with "cmdGo", the rest reads as 3, and the result is
// "GO,3". Matching is case-sensitive, hence the capital in "CmdPreviousSequence". Names outside
// the table, such as "txtSequence2", give an empty string.
QString frmPageSubmasters::learnKeyOf(const QString& objectName) {
    if (objectName == QLatin1String("sldrGrandMaster")) return QStringLiteral("GrandMMAASSTTEERR,0");
    if (objectName == QLatin1String("cmdBlackOut")) return QStringLiteral("BlackOOUUTT,0");
    static const std::pair<const char*, const char*> strips[] = {{"sldrGroupSubMaster", "Sub,"},
                                                               {"cmdGo", "GO,"},
                                                               {"cmdNextSequence", "Fwd,"},
                                                               {"CmdPreviousSequence", "Bwd,"},
                                                               {"txtCurrentSequence", "BumpP,"}};
    for (const auto& [prefix, word] : strips) {
        const QString p = QString::fromLatin1(prefix);
        if (!objectName.startsWith(p)) continue;
        bool ok = false;
        const int k = objectName.mid(p.size()).toInt(&ok);
        // A prefix with no number after it, with other text, or with 0 is refused and ends as an
        // empty string.
        if (ok && k >= 1) return QString::fromLatin1(word) + QString::number(k);
    }
    return {};
}

void frmPageSubmasters::contextMenuEvent(QContextMenuEvent* e) {
    QWidget* under = childAt(e->pos());
    const QString key = under ? learnKeyOf(under->objectName()) : QString();
    // Over a widget with no target of its own, the key of the last control used stays, and the
    // menu applies to that one. If none has been used yet, no menu opens.
    if (!key.isEmpty()) engine.submasters.learnKey = key;
    if (engine.submasters.learnKey.isEmpty()) return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("clkMidiMenu"));
    // The action keeps its own copy, so the assignment goes to the control the menu was opened for
    // even if learnKey changes while the menu is up.
    const QString target = engine.submasters.learnKey;
    connect(menu.addAction(QStringLiteral("Assign/Delete Midi Note")), &QAction::triggered, this,
            [target] { shell().control().assignShortcut(target, QStringLiteral("midi")); });
    menu.exec(e->globalPos());
}
