/*
 * Edits a list of colours and turns it into a chase on the current playback. The colours, number
 * of steps and two offsets live in the RgbChase engine; the window shows them and writes each
 * change back. After the colour list changes, refreshColorList has to run, because it rebuilds the
 * colour buttons, the strip and the steps slider from the engine. The colour of the "Create Chase"
 * button tells whether the settings changed since the chase was last created. Profiles are read
 * and written by the engine, with a small picture of the strip saved alongside.
 */
#include "effects/ui/frmRGBEditor.h"

#include "effects/effectsEngine.h"
#include "effects/effectWrites.h"
#include "effects/rgbChase.h"
#include "effects/ui/namedSlider.h"
#include "platform/prompts.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowRegistry.h"
#include "shell/ui/twips.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <cmath>

namespace {
// Kept in twips because listScroll adds up positions in twips and divides only at the end, so
// rounding does not build up from label to label.
constexpr int labelWidthTwips = 945, labelHeightTwips = 390;

// Red sits in the lowest byte and blue in the third: 0x0080FF gives red 255, green 128 and blue 0,
// which name() writes as #ff8000.
QColor fromBgr(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

void paintBack(QWidget* w, int32_t bgr) {
    w->setStyleSheet(QStringLiteral("background-color: %1;").arg(fromBgr(bgr).name()));
}

// A colour of the list: a face of that colour (a flat button draws no face of
// its own, so the style sheet draws it, with a thin frame between colours).
void paintColourLabel(QPushButton* label, int32_t bgr) {
    // The rule selects the button by object name, so the name has to be set before this is called.
    label->setStyleSheet(QStringLiteral("QPushButton#%1 { background-color: %2; border: 1px solid #808080; }")
                             .arg(label->objectName(), fromBgr(bgr).name()));
}

// Read anew at each use, so a chase goes to the playback that is current at the moment of the
// click.
int32_t current() { return shell().state.currentPlayback; }
} // namespace

// ---------------------------------------------------------------- strip

RgbStrip::RgbStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Picture1"));
    setFixedSize(975 / twips::perPixel, 600 / twips::perPixel);
}

// The strip keeps its own copy and does not follow the engine's list by itself; refreshColorList
// passes the list on after a change.
void RgbStrip::setColours(std::vector<int32_t> colours) {
    bands = std::move(colours);
    update();
}

// Shared by the screen and the thumbnail, so both show the same bands. With no colours only the
// black ground is drawn.
void RgbStrip::draw(QPainter& p) const {
    p.fillRect(QRect(0, 0, width(), height()), Qt::black);
    const int n = int(bands.size());
    // Band width b in pixels from the inner height; the bands lie 8 b twips apart.
    const double innerTwips = double(height() * twips::perPixel);
    // For an inner height of 600 twips, 6 colours give 600 * 0.12 / 6 = 12. With 200 colours 0.36
    // rounds to 0, and the lower limit of 1 keeps the bands from vanishing.
    const int b = n >= 1 ? std::max(1, int(std::nearbyint(innerTwips * 0.12 / n))) : 1;
    for (int i = 0; i < n; ++i) {
        const int topTwips = i * 8 * b;
        p.fillRect(QRect(0, topTwips / twips::perPixel, width(), b), fromBgr(bands[size_t(i)]));
    }
}

void RgbStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    draw(p);
}

QByteArray RgbStrip::thumbnailBmp() const {
    // The strip at its own pixel size from its top-left corner; what does not fit is cut off.
    QImage strip(size(), QImage::Format_RGB32);
    {
        // The inner scope ends the painter before the image is copied below.
        QPainter p(&strip);
        draw(p);
    }
    // The copy is 40 by 40 pixels whatever the strip's size; an area beyond the strip would come
    // out black.
    const QImage thumb = strip.copy(0, 0, 40, 40);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    thumb.save(&buffer, "BMP");
    return bytes;
}

// ---------------------------------------------------------------- window

frmRGBEditor::frmRGBEditor(QWidget* parent) : QWidget(parent), engine(shell().engine<RgbChase>()) {
    setObjectName(QStringLiteral("frmRGBEditor"));
    setWindowTitle(QStringLiteral("L.E.D. / RGB Editor"));

    auto* grid = new QGridLayout(this);
    menuBar = new QMenuBar(this);
    clkClearProfile = menuBar->addAction(QStringLiteral("Clear Profile"));
    clkLoadRGBProfile = menuBar->addAction(QStringLiteral("Load Profile "));
    clkSaveRGBProfile = menuBar->addAction(QStringLiteral("Save Profile To Palette"));
    grid->setMenuBar(menuBar);
    wholeCaptions::keepMenuBar(this, menuBar);

    lclColors = new QLabel(QStringLiteral("Color List"));
    colorFrame = new QFrame;
    colorFrame->setObjectName(QStringLiteral("colorFrame"));
    colorFrame->setFrameShape(QFrame::Box);
    colorFrame->setFixedSize(975 / twips::perPixel, 3945 / twips::perPixel);
    // Entry 0 of lblColor is a hidden template and no colour. It gives the other labels their size
    // and, in listScroll, their origin. Label i shows engine.colours[i - 1], so labels count from
    // 1.
    auto* tmpl = new QPushButton(colorFrame);
    tmpl->setObjectName(QStringLiteral("lblColor0"));
    tmpl->setFlat(true);
    tmpl->setFixedSize(labelWidthTwips / twips::perPixel, labelHeightTwips / twips::perPixel);
    tmpl->hide();
    lblColor.push_back(tmpl);
    VSlider1 = new QSlider(Qt::Vertical);
    VSlider1->setObjectName(QStringLiteral("VSlider1"));
    VSlider1->setRange(0, 0);
    // A vertical slider has its minimum at the bottom. Inverted, 0 lies at the top, where the list
    // begins, and pulling down moves on through the colours.
    VSlider1->setInvertedAppearance(true);

    Picture1 = new RgbStrip;
    Picture2 = new QLabel;
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFixedSize(600 / twips::perPixel, 600 / twips::perPixel);

    cmdAddColor = new QPushButton(QStringLiteral("+ COLOR"));
    cmdAddColor->setObjectName(QStringLiteral("cmdAddColor"));
    cmdCreateChase = new QPushButton(QStringLiteral("Create Chase"));
    cmdCreateChase->setObjectName(QStringLiteral("cmdCreateChase"));

    hsldrNumberOfSteps = namedSlider(Qt::Horizontal, "hsldrNumberOfSteps", 1, 250, 12);
    hsldrPhaseOffset = namedSlider(Qt::Horizontal, "hsldrPhaseOffset", 0, 100, 0);
    hsldrFixtureOffset = namedSlider(Qt::Horizontal, "hsldrFixtureOffset", 0, 100, 0);
    lblSteps = new QLabel;
    lblPahseOffsetNumber = new QLabel;
    lblFixtureOffset = new QLabel;

    grid->addWidget(lclColors, 0, 0, 1, 2);
    grid->addWidget(colorFrame, 1, 0, 6, 1);
    grid->addWidget(VSlider1, 1, 1, 6, 1);
    grid->addWidget(Picture1, 1, 2);
    grid->addWidget(Picture2, 1, 3);
    grid->addWidget(cmdAddColor, 2, 2);
    grid->addWidget(cmdCreateChase, 2, 3);
    int row = 3;
    for (auto [heading, s, value] : {std::tuple{"Number Of Steps", hsldrNumberOfSteps, lblSteps},
                                     std::tuple{"Phase Offset", hsldrPhaseOffset, lblPahseOffsetNumber},
                                     std::tuple{"Fixture Offset", hsldrFixtureOffset, lblFixtureOffset}}) {
        auto* box = new QGridLayout;
        box->addWidget(new QLabel(QLatin1String(heading)), 0, 0);
        box->addWidget(value, 0, 1, Qt::AlignRight);
        box->addWidget(s, 1, 0, 1, 2);
        grid->addLayout(box, row++, 2, 1, 2);
    }
    grid->setRowStretch(6, 1);

    connect(cmdAddColor, &QPushButton::clicked, this, [this] { cmdAddColor_Click(); });
    connect(cmdCreateChase, &QPushButton::clicked, this, [this] { cmdCreateChase_Click(); });
    connect(clkClearProfile, &QAction::triggered, this, [this] { clkClearProfile_Click(); });
    connect(clkLoadRGBProfile, &QAction::triggered, this, [this] { openRGBShortcut(QString()); });
    connect(clkSaveRGBProfile, &QAction::triggered, this, [this] { saveRGBShortcut(); });
    // Dragging the thumb is the scroll; any settled value change is the change.
    connect(hsldrNumberOfSteps, &QSlider::sliderMoved, this, [this] { stepsScroll(); });
    connect(hsldrNumberOfSteps, &QSlider::valueChanged, this, [this] { stepsChange(); });
    connect(hsldrPhaseOffset, &QSlider::valueChanged, this, [this] { phaseScroll(); });
    connect(hsldrFixtureOffset, &QSlider::valueChanged, this, [this] { fixtureOffsetScroll(); });
    connect(VSlider1, &QSlider::valueChanged, this, [this] { listScroll(); });

    // A new window starts from the design values with an empty list.
    engine.colours.clear();
    // The sliders got their values before their signals were connected, so the handlers are run by
    // hand. They fill the labels and replace the steps and offsets that the engine still holds
    // from earlier use.
    stepsScroll();
    phaseScroll();
    fixtureOffsetScroll();
    listScroll();
    setMark(outOfDate);
}

frmRGBEditor::~frmRGBEditor() = default;

bool frmRGBEditor::event(QEvent* e) {
    // Fixtures may have been selected in another window in the meantime, and the fixture offset's
    // range depends on how many there are.
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QWidget::event(e);
}

void frmRGBEditor::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    // Closing unloads the window; the palette window shows its RGB page again.
    shell().presetsPaletteWindow().cmdRGB_Click();
    QTimer::singleShot(0, [] {
        // Waits for the event loop, because the window must not be destroyed while its close event
        // is still running. Nothing is captured, so no pointer can go stale before this runs.
        if (hasShell() && loadedForm<frmRGBEditor>()) unloadForm<frmRGBEditor>();
    });
}

// Edits set outOfDate; only cmdCreateChase_Click sets upToDate.
void frmRGBEditor::setMark(int32_t colour) {
    mark = colour;
    paintBack(cmdCreateChase, colour);
}

void frmRGBEditor::Form_Activate() { setSliderRanges(); }

int32_t frmRGBEditor::countSelectedFixtures() const {
    int32_t n = 0;
    for (int32_t i = 1; i <= shell().state.fixtureCount; ++i)
        if (effectWrites::isSelected(i)) ++n;
    return n;
}

void frmRGBEditor::setSliderRanges() {
    const int32_t n = int32_t(engine.colours.size());
    // Taken before the maxima change, to notice whether the slider was moved. With 5 colours and
    // the slider at 12, the new maximum pulls it to 5. The blocked signal reports nothing, so
    // stepsScroll has to carry the 5 to the label and the engine.
    const int steps = hsldrNumberOfSteps->value();
    {
        const QSignalBlocker a(hsldrFixtureOffset), b(hsldrPhaseOffset), c(hsldrNumberOfSteps);
        hsldrFixtureOffset->setMaximum(2 * countSelectedFixtures());
        hsldrPhaseOffset->setMaximum(2 * n);
        hsldrNumberOfSteps->setMaximum(n > 0 ? n : 20);
    }
    // A lower maximum moved the slider: its label and the number of steps follow.
    if (hsldrNumberOfSteps->value() != steps) stepsScroll();
}

void frmRGBEditor::cmdAddColor_Click() {
    const int chosen = shell().prompts().chooseColour(lastColour);
    // A negative result means cancelled, so this test must come before the mask, which would turn
    // it into a colour.
    if (chosen < 0) return; // cancelled: nothing is added
    lastColour = chosen & 0xFFFFFF;
    engine.colours.push_back(lastColour);
    refreshColorList();
    setMark(outOfDate);
}

void frmRGBEditor::lblColor_Click(int i) {
    if (i < 1 || i > int(engine.colours.size())) return;
    // Removes by position and not by colour, so of two equal colours only the clicked one goes.
    // Label 2 erases index 1.
    engine.colours.erase(engine.colours.begin() + (i - 1));
    refreshColorList();
    setMark(outOfDate);
}

// Keeps label and engine equal to the slider. It leaves the mark alone, unlike stepsChange.
void frmRGBEditor::stepsScroll() {
    lblSteps->setText(QString::number(hsldrNumberOfSteps->value()));
    engine.steps = lblSteps->text().toInt();
}

void frmRGBEditor::stepsChange() {
    stepsScroll();
    const QSignalBlocker a(hsldrFixtureOffset), b(hsldrPhaseOffset);
    hsldrFixtureOffset->setMaximum(int(std::nearbyint(countSelectedFixtures() / 2.0)));
    hsldrPhaseOffset->setMaximum(2 * int(engine.colours.size()));
    setMark(outOfDate);
}

void frmRGBEditor::phaseScroll() {
    lblPahseOffsetNumber->setText(QString::number(hsldrPhaseOffset->value()));
    engine.phaseOffset = hsldrPhaseOffset->value();
    setMark(outOfDate);
}

void frmRGBEditor::fixtureOffsetScroll() {
    lblFixtureOffset->setText(QString::number(hsldrFixtureOffset->value()));
    engine.fixtureOffset = hsldrFixtureOffset->value();
    setMark(outOfDate);
}

void frmRGBEditor::listScroll() {
    const int h = labelHeightTwips;
    // One slider step is 100 twips and a label is 390 high. At slider 0 label 3 lies at 390 * 3 -
    // 1 - 390 = 779 twips; at slider 5 it lies 500 higher, at 279. The frame clips what falls
    // outside it.
    const int templateTop = -(VSlider1->value() * 100) - h;
    lblColor[0]->move(0, templateTop / twips::perPixel);
    for (size_t i = 1; i < lblColor.size(); ++i)
        lblColor[i]->move(0, (h * int(i) - 1 + templateTop) / twips::perPixel);
}

void frmRGBEditor::refreshColorList() {
    const std::vector<int32_t>& list = engine.colours;
    const int n = int(list.size());
    for (size_t i = 1; i < lblColor.size(); ++i) delete lblColor[i];
    lblColor.resize(1);
    for (int i = 1; i <= n; ++i) {
        auto* label = new QPushButton(colorFrame);
        label->setObjectName(QStringLiteral("lblColor%1").arg(i));
        label->setFlat(true);
        label->setAutoFillBackground(true);
        label->setFixedSize(lblColor[0]->size());
        paintColourLabel(label, list[size_t(i - 1)]);
        // The captured i is the label's place in the list. It stays right because every label is
        // made anew when the list changes.
        connect(label, &QPushButton::clicked, this, [this, i] { lblColor_Click(i); });
        lblColor.push_back(label);
        // A child added to a window that is already visible stays hidden until it is shown.
        label->show();
    }
    Picture1->setColours(list);
    {
        const QSignalBlocker b(VSlider1);
        // Five steps of 100 twips for each colour are more than a label's 390, so the last colour
        // can always be scrolled into reach.
        VSlider1->setRange(0, 5 * n);
    }
    listScroll();

    PlaybackFrameControl& frameControl = shell().playbackFrameControl();
    PlaybackQueries& queries = shell().playbackQueries();
    // Holds until the method ends. Without it, setting the slider would run stepsChange in the
    // middle of the rebuild, so each branch brings label and engine into line itself where needed.
    const QSignalBlocker b(hsldrNumberOfSteps);
    // A playback that is already a chaser sets the number of steps: one with 40 steps puts the
    // slider at 40, however many colours there are. On another playback 3 colours give 6 steps.
    if (queries.getChaserFlag(current())) {
        const int steps = frameControl.getMaxSteps(current());
        hsldrNumberOfSteps->setMaximum(std::max(steps, 1));
        hsldrNumberOfSteps->setValue(steps);
        engine.steps = steps;
        lblSteps->setText(QString::number(steps));
    } else if (n > 0) {
        // The slider offers twice the colours and stands at that; its label and
        // the number of steps follow it, so the label reads what "Create Chase" uses.
        hsldrNumberOfSteps->setMaximum(2 * n);
        hsldrNumberOfSteps->setValue(2 * n);
        stepsScroll();
    } else {
        // An empty list keeps the number of steps, and the slider shows it.
        hsldrNumberOfSteps->setMaximum(std::max(engine.steps, 1));
        hsldrNumberOfSteps->setValue(engine.steps);
    }
}

void frmRGBEditor::applyProfileToSliders() {
    {
        const QSignalBlocker a(hsldrFixtureOffset), b(hsldrPhaseOffset), c(hsldrNumberOfSteps);
        const int32_t steps = engine.steps, phase = engine.phaseOffset, offset = engine.fixtureOffset;
        // The maximum is raised first because setValue holds a value to the range. An offset of 30
        // on a slider that ends at 8 would become 8, and fixtureOffsetScroll below would write
        // that 8 back into the engine.
        if (hsldrFixtureOffset->maximum() < offset) hsldrFixtureOffset->setMaximum(offset);
        hsldrFixtureOffset->setValue(offset);
        if (hsldrNumberOfSteps->maximum() < steps) hsldrNumberOfSteps->setMaximum(steps);
        hsldrNumberOfSteps->setValue(steps);
        if (hsldrPhaseOffset->maximum() < phase) hsldrPhaseOffset->setMaximum(phase);
        hsldrPhaseOffset->setValue(phase);
    }
    fixtureOffsetScroll();
    stepsScroll();
    phaseScroll();
}

void frmRGBEditor::cmdCreateChase_Click() {
    stepsScroll();
    PlaybackFrameControl& frameControl = shell().playbackFrameControl();
    PlaybackQueries& queries = shell().playbackQueries();
    if (queries.getChaserFlag(current())) {
        const int32_t steps = frameControl.getMaxSteps(current());
        // An existing chase is not shortened: with 40 steps on the playback and 12 chosen, 40 are
        // used. A chase with fewer steps leaves the chosen number as it is.
        if (steps > engine.steps) {
            {
                const QSignalBlocker b(hsldrNumberOfSteps);
                hsldrNumberOfSteps->setMaximum(steps);
                hsldrNumberOfSteps->setValue(steps);
            }
            // Called by hand since the signal was blocked; it takes the raised number to the label
            // and the engine before the chase is created.
            stepsChange();
        }
    }
    engine.createRgbChase(current());
    // Has to come last, as stepsChange above sets the mark to outOfDate.
    setMark(upToDate);
}

void frmRGBEditor::clkClearProfile_Click() {
    engine.colours.clear();
    engine.phaseOffset = 0;
    engine.fixtureOffset = 0;
    // The number of steps is not cleared with the offsets. The sliders show the engine's number
    // here, and refreshColorList then keeps it unless the current playback is a chaser.
    applyProfileToSliders();
    refreshColorList();
    setMark(outOfDate);
}

namespace {
FileDialogRequest profileDialog(const QString& title) {
    return {title, RgbChase::profileFolder(), QStringLiteral("*.YCP"), QStringLiteral("(*.YCP)")};
}
} // namespace

void frmRGBEditor::openRGBShortcut(const QString& sentFilename) {
    QString path = sentFilename;
    // Only an empty name opens the dialog; edit() passes a path and goes straight to loading.
    if (path.isEmpty()) {
        path = shell().prompts().openFileName(profileDialog(QStringLiteral("Open RGB Profile")));
        // Getting the bare pattern back counts as no file chosen.
        if (path.isEmpty() || path == QLatin1String("*.YCP")) return;
    }
    // A profile that cannot be read leaves the editor as it was (the engine says why).
    if (!engine.openRGBShortcut(path)) return;
    applyProfileToSliders();
    refreshColorList();
    setMark(outOfDate);
}

void frmRGBEditor::saveRGBShortcut() {
    QString path = shell().prompts().saveFileName(profileDialog(QStringLiteral("Save RGB Profile")));
    if (path.isEmpty() || path == QLatin1String("*.YCP")) return;
    // "Sunset" becomes "Sunset.YCP", while "sunset.ycp" stays as it is because case is ignored.
    if (!path.endsWith(QLatin1String(".YCP"), Qt::CaseInsensitive)) path += QStringLiteral(".YCP");
    raise();
    const QByteArray bmp = Picture1->thumbnailBmp();
    // A failed save leaves the picture and the palette window as they were. After a good one,
    // Picture2 shows the very bytes that were handed to the engine.
    if (!engine.saveRGBShortcut(path, bmp)) return;
    QPixmap thumb;
    thumb.loadFromData(bmp, "BMP");
    Picture2->setPixmap(thumb);
    shell().presetsPaletteWindow().cmdRGB_Click();
}

// ---------------------------------------------------------------- wiring

namespace {
// Lets the effects engine open the editor through the RgbEditorWindow interface, without knowing
// the form.
class RgbEditorUi final : public RgbEditorWindow {
public:
    void show() override {
        frmRGBEditor& w = form<frmRGBEditor>();
        Formontop::setFormOnTop(&w, -1);
        w.show();
        w.raise();
        // Called directly because a window that is already active gets no new activation event,
        // and its slider ranges would stay as they were.
        w.Form_Activate();
    }
    void edit(const QString& profilePath) override {
        frmRGBEditor& w = form<frmRGBEditor>();
        // A path without a file is skipped, so the editor opens with what it already holds and no
        // file dialog appears.
        if (QFile::exists(profilePath)) w.openRGBShortcut(profilePath);
        show();
    }
};
} // namespace

// The effects engine takes ownership of the adapter; the adapter holds no window and asks for the
// form at each call.
void attachRgbEditor(Shell& s) { s.engine<EffectsEngine>().attachRgbEditor(std::make_unique<RgbEditorUi>()); }
