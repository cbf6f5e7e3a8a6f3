// The band's controls, their layout and the displays written into them.

#include "console/ui/ConsoleBand.h"

#include "console/console.h"
#include "console/ui/consoleMenus.h"
#include "shell/services/mainWindowService.h"
#include "shell/shell.h"
#include "shell/ui/Main.h"
#include "shell/ui/cutToRoom.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowRegistry.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

// Name of the dynamic property in which paint() leaves a widget's colour for faceColour() to read
// back.
const char* const faceProperty = "varnelFace";

// A button of the band's rows: as wide as the style makes a button where
// the band has the room, and no wider than its caption needs where it has
// not, so the rows fit a 1024-pixel screen with every caption whole. It
// follows its caption as the engine changes it (a kept button's "Save
// Changes as Button").
class CaptionButton : public QPushButton {
public:
    CaptionButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
        // A push button's own policy never lets a layout give it less than
        // its preferred width.
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    }
    QSize minimumSizeHint() const override {
        // The smaller of the two widths wins: if the style asks for 80 pixels and the caption
        // needs 52, the layout may shrink the button to 52. The height stays the style's.
        const QSize whole = QPushButton::minimumSizeHint();
        return {std::min(whole.width(), roomFor(text())), whole.height()};
    }

protected:
    // The width that shows a caption whole, without the style's wider least button.
    int roomFor(const QString& caption) const {
        // One side's margin and frame; the sum below counts it twice and adds 4 pixels to spare.
        const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) +
                           style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        return fontMetrics().horizontalAdvance(wholeCaptions::shownText(caption)) + 2 * margin + 4;
    }
};

// The playbacks button names the current playback's sequence, as long as
// the operator named it. Where the row has no room for a name longer than
// the console's own captions ("Programmer - 888"), the name is cut with "…"
// and heads the tooltip, so no name widens the band past the screen.
class NameButton final : public CutToRoom<CaptionButton> {
public:
    NameButton(const QString& caption, QWidget* parent) : CutToRoom(caption, parent) { takeWholeText(caption); }
    // The preferred width comes from the whole name, not from the text now on the button;
    // otherwise a cut button would ask only for its cut width and would not grow back when room
    // returns.
    QSize sizeHint() const override { return {wholeWidth(), QPushButton::sizeHint().height()}; }
    QSize minimumSizeHint() const override {
        // A short name may not be squeezed below its own width, while a long one may shrink to the
        // width of the sample caption and is then cut.
        return {std::min(leastWhole(), roomFor(QStringLiteral("Programmer - 888"))), sizeHint().height()};
    }

protected:
    // The name stays whole until the button is laid out and shown, and
    // where the row gives it the room; else it takes the width less the
    // button's frame.
    int textRoom() const override {
        const int least = leastWhole();
        // QWIDGETSIZE_MAX stands for no limit, so nothing is cut.
        if (!isVisible() || least <= width()) return QWIDGETSIZE_MAX;
        // The bracket is the part of the button that is not text. With a least width of 200, a
        // name 170 wide and a button of 120, the frame takes 30 and the text gets 90.
        return width() - (least - fontMetrics().horizontalAdvance(wholeText()));
    }
    // A cut name heads the tooltip; the tooltip is set only when it differs.
    void showText(const QString& shown, bool cut) override {
        // The plain tooltip is captured once, when it is first found set, because button() sets it
        // only after construction. A tooltip given to the button later is replaced by this one at
        // the next showText().
        if (plainTip.isNull()) plainTip = toolTip();
        CutToRoom::showText(shown, cut);
        const QString tip = cut ? wholeText() + QLatin1Char('\n') + plainTip : plainTip;
        if (toolTip() != tip) setToolTip(tip);
    }

private:
    // The width the style gives the button with the whole name on it.
    int wholeWidth() const {
        // The style is asked about a button carrying the whole name, so the text that
        // initStyleOption() takes from the button, which may be cut, has to be overwritten.
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text = wholeText();
        // TextShowMnemonic keeps the "&" of a shortcut letter out of the measured width.
        const QSize text = fontMetrics().size(Qt::TextShowMnemonic, wholeText());
        option.rect.setSize(text);
        return style()->sizeFromContents(QStyle::CT_PushButton, &option, text, this).width();
    }
    // The narrowest the button shows the whole name.
    int leastWhole() const { return std::min(wholeWidth(), roomFor(wholeText())); }
    QString plainTip;
};

// Makes a button owned by its parent. The object name matters beyond lookup: paint() builds its
// style sheet selector from it, so a button without one could not be coloured that way.
template <typename Button = CaptionButton>
Button* button(QWidget* parent, const char* name, const QString& caption, const QString& tip) {
    auto* b = new Button(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    // Keys typed on the console belong to the console's key table, not to a button.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QToolButton* dropDown(QWidget* parent, const char* name, const QString& caption, const QString& tip, QMenu* menu) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    // InstantPopup opens the menu on the press itself, with no separate click action on the
    // button.
    b->setPopupMode(QToolButton::InstantPopup);
    // setMenu() does not take ownership; the menu lives as long as the parent it was created with.
    b->setMenu(menu);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Colours are kept with red in the lowest byte, so the bytes are taken from low to high: 0xC000
// becomes "#00c000" and 255 becomes "#ff0000".
QString rgbText(int32_t bgr) {
    return QStringLiteral("#%1%2%3")
        .arg(bgr & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

} // namespace

// Null while there is no shell, or when the console service is not a Console; callers have to test
// the result.
Console* ConsoleBand::engine() {
    if (!hasShell()) return nullptr;
    return dynamic_cast<Console*>(&shell().console());
}

// Null until the main window is loaded. The search covers nested children, so the band need not
// sit directly in the window.
ConsoleBand* ConsoleBand::shown() {
    Main* main = loadedForm<Main>();
    return main ? main->findChild<ConsoleBand*>() : nullptr;
}

void ConsoleBand::paint(QWidget* w, int32_t colour) {
    if (!w) return;
    const int32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    // Weighted brightness on a scale of 0..255000; below 128000 the caption turns white. Full red
    // gives 76245 and gets white text, white gives 255000 and gets black.
    const bool dark = r * 299 + g * 587 + b * 114 < 128000;
    // Stored as a number, so faceColour() need not parse the style sheet.
    w->setProperty(faceProperty, colour);
    // The band is painted again at every step change, mostly in the colours
    // it already shows.
    miscGlobalFunctions::setStyleSheetIfChanged(
        w, QStringLiteral("%1#%2 { background-color: %3; color: %4; }")
               .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), rgbText(colour),
                    dark ? QStringLiteral("white") : QStringLiteral("black")));
}

// -1 means no widget or one that was never painted; it cannot be mistaken for black, which is 0.
int32_t ConsoleBand::faceColour(const QWidget* w) {
    const QVariant v = w ? w->property(faceProperty) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

ConsoleBand::ConsoleBand(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ConsoleBand"));
    auto* outer = new QVBoxLayout(this);

    // "LOCKED" stands in the free middle of the window above the controls.
    lblLocked = label(this, "lblLocked", QString());
    lblLocked->setAlignment(Qt::AlignCenter);
    QFont big = lblLocked->font();
    big.setPointSize(40);
    lblLocked->setFont(big);
    lblLocked->setStyleSheet(QStringLiteral("QLabel#lblLocked { color: black; }"));
    lblLocked->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Stretch 1 gives all spare height to this label and keeps the three rows below it at their
    // own height.
    outer->addWidget(lblLocked, 1);

    auto* run = new QHBoxLayout;
    buildRunRow(run);
    outer->addLayout(run);
    auto* programming = new QHBoxLayout;
    buildProgrammingRow(programming);
    outer->addLayout(programming);
    outer->addWidget(buildTimingRow());

    // From here on the order matters: editMenu was created by buildProgrammingRow(), the
    // connections need every control to exist, and refresh() writes into all three rows.
    consoleMenus::fillEditMenu(editMenu);
    connectRunControls();
    connectRecording();
    connectTiming();
    refresh();
}

void ConsoleBand::buildRunRow(QBoxLayout* row) {
    BTON = button(this, "BTON", QStringLiteral("GO"), QStringLiteral("Play Loaded Sequence On Current Playback"));
    BT_OFf = button(this, "BT_OFf", QStringLiteral("STOP"), QStringLiteral("Stop Current Playback"));
    cmdPause = button(this, "cmdPause", QStringLiteral("PAUSE"), QStringLiteral("Pause current Playback"));
    StepPrevious = button(this, "StepPrevious", QStringLiteral("<<"), QStringLiteral("goto Previous Scene "));
    StepFoward = button(this, "StepFoward", QStringLiteral(">>"), QStringLiteral("goto Next Scene "));
    lblScene = label(this, "lblScene", QStringLiteral("Scene"));
    stepNumber = label(this, "stepNumber", QStringLiteral("0"));
    // The menu has to exist before the drop-down that receives it. It is left empty here.
    playbackMenu = new QMenu(this);
    playbackMenu->setObjectName(QStringLiteral("playbackMenu"));
    cmdOveride = dropDown(this, "cmdOveride", QStringLiteral("Playback"), QStringLiteral("List of All Playbacks"),
                          playbackMenu);
    // Must stay a NameButton: refresh() casts this pointer with static_cast, which checks nothing
    // at run time.
    cmdAllPlaybacks = button<NameButton>(this, "cmdAllPlaybacks", QStringLiteral("1"), QStringLiteral("Place this playback in Lock Mode"));
    cmdBlackOut = button(this, "cmdBlackOut", QStringLiteral("B/O"), QStringLiteral("Blackout current playback"));
    cmdAutoFollow = button(this, "cmdAutoFollow", QStringLiteral("Auto GO"), QStringLiteral("Commands embeded into the scene"));
    cmdBPM = button(this, "cmdBPM", QStringLiteral("BPM"), QStringLiteral("BPM for Playback"));
    for (QWidget* w : std::initializer_list<QWidget*>{BTON, BT_OFf, cmdPause, StepPrevious, StepFoward, lblScene,
                                                      stepNumber, cmdOveride, cmdAllPlaybacks, cmdBlackOut,
                                                      cmdAutoFollow, cmdBPM})
        row->addWidget(w);
    // Takes the width left over, so the controls stay together at the left.
    row->addStretch(1);
}

void ConsoleBand::buildProgrammingRow(QBoxLayout* row) {
    bt_store = button(this, "bt_store", QStringLiteral("REC"), QStringLiteral("Record Over current scene"));
    cmdRecordAndAddScene =
        button(this, "cmdRecordAndAddScene", QStringLiteral("REC +"), QStringLiteral("Record scene and add new scene"));
    cmdSaveChanges = button(this, "cmdSaveChanges", QStringLiteral("Save Sequence As Button"),
                            QStringLiteral("Save the current look or sequence as a button to the playback screen."));
    // The array positions match the cases of RunControls::cmdCreateNew_Click: 0 new, 1 clear the
    // current playback, 2 clear all.
    cmdCreateNew[0] = button(this, "cmdCreateNew_0", QStringLiteral("NEW Playback"),
                             QStringLiteral("Load new playback to record a new sequence"));
    cmdCreateNew[1] = button(this, "cmdCreateNew_1", QStringLiteral("Clear Current PB"),
                             QStringLiteral("Clear /  Release current playback"));
    cmdCreateNew[2] =
        button(this, "cmdCreateNew_2", QStringLiteral("CLEAR ALL"),
               QStringLiteral("Clear and stop all playbacks running ( The SHIFT+Escape key on your Keyboard)"));
    cmdSaveMulti = button(this, "cmdSaveMulti", QStringLiteral("Save Multi"),
                          QStringLiteral("This will save all the playbacks running, automatically creating a multi button."));
    sceneMenu = new QMenu(this);
    sceneMenu->setObjectName(QStringLiteral("sceneMenu"));
    cmdSceneList = dropDown(this, "cmdSceneList", QStringLiteral("Scene List"), QStringLiteral("List of all scene on Playback"),
                            sceneMenu);
    editMenu = new QMenu(this);
    editMenu->setObjectName(QStringLiteral("editMenu"));
    cmdEdit = dropDown(this, "cmdEdit", QStringLiteral("Edit Scene"), QStringLiteral("Copy and Paste Scenes on Current Playback"),
                       editMenu);
    cmdShowProperties = button(this, "cmdShowProperties", QStringLiteral("CMD"), QStringLiteral("Commands embeded into the scene"));
    txtSequenceDetails = new QLineEdit(this);
    txtSequenceDetails->setObjectName(QStringLiteral("txtSequenceDetails"));
    // The band sees this field's events before the field does. Unlike the buttons, the field keeps
    // its focus policy, since it has to accept typing.
    txtSequenceDetails->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{bt_store, cmdRecordAndAddScene, cmdSaveChanges, cmdCreateNew[0],
                                                      cmdCreateNew[1], cmdCreateNew[2], cmdSaveMulti, cmdSceneList,
                                                      cmdEdit, cmdShowProperties})
        row->addWidget(w);
    // The only stretched item of this row, so the text field absorbs the spare width and the
    // buttons do not grow.
    row->addWidget(txtSequenceDetails, 1);
}

// Grid rows are captions, controls and progress bars; columns 0 to 2 hold the sliders and check
// boxes, and columns 3 to 8 the six time boxes. The caller puts the returned box into the layout.
QWidget* ConsoleBand::buildTimingRow() {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("timing"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);

    lblSpeed = label(box, "lblSpeed", QStringLiteral("Playback Fadetime / Fade Speed"));
    sldrFadetime = new QSlider(Qt::Horizontal, box);
    sldrFadetime->setObjectName(QStringLiteral("sldrFadetime"));
    sldrFadetime->setToolTip(QStringLiteral("Fadetime for current playback"));
    // Positions up to 5160 come from the page submasters' fade-time knob.
    sldrFadetime->setRange(0, 5160);
    sldrFadetime->setFocusPolicy(Qt::NoFocus);
    lblPlaybackDimmer = label(box, "lblPlaybackDimmer", QStringLiteral("Playback Dimmer"));
    sldrDimmer = new QSlider(Qt::Horizontal, box);
    sldrDimmer->setObjectName(QStringLiteral("sldrDimmer"));
    sldrDimmer->setToolTip(
        QStringLiteral("Playback dimmer controls intesity level of all fixtures controlled on this playback."));
    // The same range that TimeControls::dimmerChanged clamps to.
    sldrDimmer->setRange(0, 100);
    sldrDimmer->setFocusPolicy(Qt::NoFocus);
    chkUseFadetime = new QCheckBox(QStringLiteral("FADETIME Overide"), box);
    chkUseFadetime->setObjectName(QStringLiteral("chkUseFadetime"));
    chkUseFadetime->setToolTip(QStringLiteral("Override fadetime programmed into this sequence"));
    chkUseFadetime->setFocusPolicy(Qt::NoFocus);
    chkFade = new QCheckBox(QStringLiteral("  Fade Scenes"), box);
    chkFade->setObjectName(QStringLiteral("chkFade"));
    chkFade->setToolTip(QStringLiteral("Fade from scene to scene"));
    chkFade->setFocusPolicy(Qt::NoFocus);

    grid->addWidget(lblSpeed, 0, 0);
    grid->addWidget(sldrFadetime, 1, 0);
    grid->addWidget(lblPlaybackDimmer, 0, 1);
    grid->addWidget(sldrDimmer, 1, 1);
    grid->addWidget(chkUseFadetime, 0, 2);
    grid->addWidget(chkFade, 1, 2);

    // The order is the time box index used by TimeControls::keypadEntry, so 0 is fade up and 1 is
    // fade down; reordering the captions would label the wrong values.
    static const char* const captions[6] = {"Fade Up", "Fade Dwn", "Delay Up", "DelayDown", "Hold Time", "Next Scene"};
    for (int i = 0; i < 6; ++i) {
        lblFadeTime[size_t(i)] = new QLabel(QString::fromLatin1(captions[i]), box);
        lblFadeTime[size_t(i)]->setObjectName(QStringLiteral("lblFadeTime_%1").arg(i));
        txtfadeTime[size_t(i)] = new QLineEdit(QString::fromLatin1(freshFadeTimeTexts[i]), box);
        txtfadeTime[size_t(i)]->setObjectName(QStringLiteral("txtfadeTime_%1").arg(i));
        txtfadeTime[size_t(i)]->installEventFilter(this);
        grid->addWidget(lblFadeTime[size_t(i)], 0, 3 + i);
        grid->addWidget(txtfadeTime[size_t(i)], 1, 3 + i);
        // The sixth box, "Next Scene", has no bar, which is why the progress methods accept only 0
        // to 4.
        if (i < 5) {
            pBar[size_t(i)] = new QProgressBar(box);
            pBar[size_t(i)]->setObjectName(QStringLiteral("pBar_%1").arg(i));
            pBar[size_t(i)]->setTextVisible(false);
            // Starting maximum only: 100 for the hold time and 1 for the others, until
            // showProgressMaximum() sets another.
            pBar[size_t(i)]->setRange(0, i == 4 ? 100 : 1);
            pBar[size_t(i)]->setValue(0);
            pBar[size_t(i)]->setMaximumHeight(8);
            // A bar's own least width is its preferred one, wider than its
            // box gets on a small screen: it narrows with the box above it.
            pBar[size_t(i)]->setMinimumWidth(txtfadeTime[size_t(i)]->minimumSizeHint().width());
            grid->addWidget(pBar[size_t(i)], 2, 3 + i);
        }
    }
    // Only the two slider columns share the spare width, equally.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 2);
    return box;
}

// The buttons that setProgrammingLocked() switches off together. The playback list, the playbacks
// button, B/O, BPM, NEW Playback, CLEAR ALL and Save Multi are not among them and stay usable.
// BT_OFf has to remain in the list, because programmingEnabled() judges the lock by it.
std::array<QWidget*, 13> ConsoleBand::programmingButtons() const {
    return {BT_OFf,     cmdCreateNew[1], cmdPause, cmdAutoFollow, cmdSaveChanges,    StepFoward, StepPrevious,
            bt_store, cmdRecordAndAddScene, cmdSceneList, cmdEdit, cmdShowProperties, BTON};
}

// Copies the engine's state into the widgets. The dimmer slider gets only its colour and label
// here; its position is set by showDimmer(). Without an engine the widgets keep what they show.
void ConsoleBand::refresh() {
    Console* c = engine();
    if (!c) return;
    // setValue() and setChecked() emit their change signals when the value differs. The flag is up
    // across these calls so that code run by those signals can tell a repaint from a move by the
    // operator.
    mirroring = true;
    const RunControls& run = c->run;
    static_cast<NameButton*>(cmdAllPlaybacks)->setWholeText(run.allPlaybacksCaption);
    paint(cmdAllPlaybacks, run.lockColour);
    paint(cmdBlackOut, run.blackoutColour);
    paint(cmdAutoFollow, run.autoGoColour);
    miscGlobalFunctions::setStyleSheetIfChanged(
        stepNumber, QStringLiteral("QLabel#stepNumber { color: %1; }").arg(rgbText(run.stepNumberColour)));
    // An empty text means no stop or pause has set one yet, so the tooltip from buildRunRow()
    // stays.
    if (!run.releaseTooltip.isEmpty()) BT_OFf->setToolTip(run.releaseTooltip);
    cmdSaveChanges->setText(c->recording.saveChangesCaption);
    const TimeControls& times = c->times;
    lblPlaybackDimmer->setText(times.dimmerLabel);
    paint(sldrDimmer, times.dimmerColour);
    // The slider limits the value to its range of 0 to 5160; the stored fadeTimeValue is not
    // changed by that.
    sldrFadetime->setValue(times.fadeTimeValue);
    chkUseFadetime->setChecked(times.useFadetimeTicked);
    chkFade->setChecked(times.fadeScenesTicked);
    mirroring = false;
}

// The colour is also stored in the engine; otherwise the next refresh() would paint the number in
// the previous one.
void ConsoleBand::showStepNumber(const QString& text, int32_t colour) {
    stepNumber->setText(text);
    QFont f = stepNumber->font();
    // Four-digit step numbers take the smaller type.
    f.setPointSize(text.section(QLatin1Char(':'), 0, 0).toInt() > 999 ? 8 : 10);
    // Only the part before the first colon decides: "1000:2" gets 8 points, "999:2" gets 10, and
    // text that is no number counts as 0 and gets 10.
    if (f != stepNumber->font()) stepNumber->setFont(f);
    if (Console* c = engine()) c->run.stepNumberColour = colour;
    miscGlobalFunctions::setStyleSheetIfChanged(stepNumber,
                                                QStringLiteral("QLabel#stepNumber { color: %1; }").arg(rgbText(colour)));
}

void ConsoleBand::showProgressMaximum(int32_t bar, float maximum) {
    if (bar < 0 || bar > 4) return;
    // At least 1, because a QProgressBar whose minimum and maximum are both 0 shows a busy
    // animation. A maximum of 0.3 rounds to 0 and becomes 1.
    pBar[size_t(bar)]->setMaximum(std::max(1, int(std::lround(maximum))));
}

void ConsoleBand::showProgressValue(int32_t bar, float value) {
    if (bar < 0 || bar > 4) return;
    QProgressBar* p = pBar[size_t(bar)];
    // QProgressBar ignores values outside its range, so they are clamped first: with a maximum of
    // 5, 7.2 fills the bar instead of leaving it at its old value. The maximum therefore has to be
    // set before the value.
    p->setValue(std::clamp(int(std::lround(value)), 0, p->maximum()));
}

void ConsoleBand::showDimmer(int32_t value) {
    // Passing false updates the label and colour without sending the level back to the playback.
    if (Console* c = engine()) c->times.dimmerChanged(value, false);
    mirroring = true;
    sldrDimmer->setValue(std::clamp(value, 0, 100));
    // Lowered before refresh(), which raises and lowers the flag itself.
    mirroring = false;
    refresh();
}

void ConsoleBand::showFadeTime(int32_t value) {
    // Unlike showDimmer(), this does reach the playback: setFadeTimeSlider() sends the value on
    // and ticks the override.
    if (Console* c = engine()) c->times.setFadeTimeSlider(value);
    refresh();
}

void ConsoleBand::showFadeScenes(bool on) {
    // Written straight to the field. setFadeScenes() would also switch the playback's motion fade
    // and report to a recording schedule.
    if (Console* c = engine()) c->times.fadeScenesTicked = on;
    refresh();
}

void ConsoleBand::showSequenceDetails(const QString& text) { txtSequenceDetails->setText(text); }

void ConsoleBand::setProgrammingLocked(bool locked) {
    for (QWidget* w : programmingButtons()) w->setEnabled(!locked);
    lblLocked->setText(locked ? QStringLiteral("LOCKED") : QString());
}

// Also false when a parent widget is disabled, since isEnabled() takes the ancestors into account.
bool ConsoleBand::programmingEnabled() const { return BT_OFf->isEnabled(); }
