/*
 * Gathers the settings for patching the profile held by the profile editor, shows one universe as
 * 512 coloured channel boxes and hands a request to the patch commit. displayChannelBoxes is the
 * centre: it takes the universe from the list, repaints the boxes from the channel model and, in
 * state 0, looks for a start channel that fits. Edits of the start or count run checkFit, which
 * alone decides whether the load button is enabled while patching. A press and release on the
 * boxes ends in channel_DragDrop, which either picks a start channel or moves a patched fixture.
 */
#include "patch/ui/NewWhat.h"

#include "patch/fixtureMove.h"
#include "platform/prompts.h"
#include "shell/channelModel.h"
#include "shell/numberText.h"
#include "shell/services/mastersService.h"
#include "shell/services/profilesService.h"
#include "shell/shell.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowRegistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Doubles as the mark for no view chosen: request() compares the button's text with it.
const QString viewPrompt = QStringLiteral("Select View To Patch Into");

// The patch window reads the profile editor through the profiles service.
std::optional<ProfileEditorContents> editor() { return shell().profiles().profileEditorContents(); }

QString editorName() {
    const auto e = editor();
    return e ? e->profileName : QString();
}

// A scroll area that asks for the room of its whole page: a screen with the
// room shows every box, a lower one scrolls them.
class WholePageScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // The bar's width is counted in even while no bar shows, so that one appearing does not cover
    // the last column, which cannot be scrolled to sideways.
    QSize sizeHint() const override {
        if (!widget()) return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        return widget()->sizeHint() + QSize(verticalScrollBar()->sizeHint().width() + frame, frame);
    }
};

// A channel box: a flat face of its look's colour in a grey frame, its
// number in 8-pixel type. Drawn here rather than by a style sheet per box:
// 512 sheets parsed and polished held the stage for a third of a second at
// the window's first opening, and every redraw set them all again.
class ChannelBox final : public QPushButton {
public:
    using QPushButton::QPushButton;
    // Unchanged colours ask for no repaint, which keeps a redraw of all 512 boxes cheap when few
    // of them differ.
    void setLook(const QColor& back, const QColor& fore) {
        if (back == backColour && fore == foreColour) return;
        backColour = back;
        foreColour = fore;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), backColour);
        painter.setPen(QColor(128, 128, 128)); // the web colour "gray"
        // drawRect puts its right and bottom lines one pixel outside the given rectangle, so it is
        // shrunk by one to keep the frame inside the box.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        QFont face = font();
        face.setPixelSize(8);
        painter.setFont(face);
        painter.setPen(foreColour);
        painter.drawText(rect().adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }

private:
    QColor backColour = Qt::white, foreColour = Qt::black;
};

// Colours here hold red in the lowest byte and blue in the third: 0xFF0000 is blue, 0x0000FF red
// and 0x00FFFF yellow.
QColor bgrColour(int colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

} // namespace

// Builds the widgets and connects them first, then loads the contents. The loading order matters:
// myState and the universe list must be set before displayChannelBoxes, which reads both.
NewWhat::NewWhat(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NewWhat"));
    setWindowTitle(QStringLiteral("Load Fixture"));
    auto* outer = new QHBoxLayout(this);

    auto* fields = new QVBoxLayout;
    outer->addLayout(fields);
    cmgUniverseComboListBox = new QComboBox(this);
    cmgUniverseComboListBox->setPlaceholderText(QStringLiteral("select current universe"));
    fields->addWidget(cmgUniverseComboListBox);
    auto* form = new QGridLayout;
    fields->addLayout(form);
    Label1[0] = new QLabel(QStringLiteral("Start at channel ?"), this);
    Label1[1] = new QLabel(QStringLiteral("How many fixtures do you want to add."), this);
    Label1[1]->setWordWrap(true);
    for (int i = 0; i < 2; ++i) {
        Text1[size_t(i)] = new QLineEdit(QStringLiteral("1"), this);
        form->addWidget(Label1[size_t(i)], i, 0);
        form->addWidget(Text1[size_t(i)], i, 1);
    }
    lblChangeStartChannel = new QLabel(QStringLiteral("Change Start Channel!"), this);
    lblChangeStartChannel->setObjectName(QStringLiteral("lblChangeStartChannel"));
    lblChangeStartChannel->setStyleSheet(QStringLiteral("QLabel#lblChangeStartChannel { color: red; }"));
    // The warning keeps its place while hidden: showing it moves nothing
    // the operator is about to click.
    QSizePolicy warningPlace = lblChangeStartChannel->sizePolicy();
    warningPlace.setRetainSizeWhenHidden(true);
    lblChangeStartChannel->setSizePolicy(warningPlace);
    lblChangeStartChannel->hide();
    fields->addWidget(lblChangeStartChannel);
    cmdSelectView = new QToolButton(this);
    cmdSelectView->setText(viewPrompt);
    cmdSelectView->setPopupMode(QToolButton::InstantPopup);
    viewMenu = new QMenu(cmdSelectView);
    cmdSelectView->setMenu(viewMenu);
    chkMatrix = new QCheckBox(QStringLiteral("MATRIX"), this);
    auto* view = new QHBoxLayout;
    view->addWidget(cmdSelectView);
    view->addWidget(chkMatrix);
    view->addStretch(1);
    fields->addLayout(view);
    auto* size = new QHBoxLayout;
    txtX = new QLineEdit(QStringLiteral("1"), this);
    txtY = new QLineEdit(QStringLiteral("1"), this);
    size->addWidget(new QLabel(QStringLiteral("Width"), this));
    size->addWidget(txtX);
    size->addWidget(new QLabel(QStringLiteral("X"), this));
    size->addWidget(new QLabel(QStringLiteral("Height"), this));
    size->addWidget(txtY);
    fields->addLayout(size);
    txtMatrixName = new QLineEdit(patchCommit::matrixNamePrompt, this);
    fields->addWidget(txtMatrixName);
    Inversepancheck = new QCheckBox(QStringLiteral("Inverse Pan"), this);
    InverseTiltcheck = new QCheckBox(QStringLiteral("Inverse Tilt"), this);
    Motionfadecheck = new QCheckBox(QStringLiteral("Fade  Pan and Tilt"), this);
    motionfadeColorCheck = new QCheckBox(QStringLiteral("Fade  CMY and RGB Channels"), this);
    motionFadeDimmerCheck = new QCheckBox(QStringLiteral("Fade  Dimmer Channels"), this);
    dmxpilotall = new QCheckBox(QStringLiteral("Apply DMX-pilot to all channels"), this);
    auto* options = new QGridLayout;
    options->addWidget(Inversepancheck, 0, 0);
    options->addWidget(InverseTiltcheck, 0, 1);
    int row = 1;
    for (QCheckBox* b : {Motionfadecheck, motionfadeColorCheck, motionFadeDimmerCheck, dmxpilotall})
        options->addWidget(b, row++, 0, 1, 2);
    fields->addLayout(options);
    newOKbutton = new QPushButton(QStringLiteral("Load / Patch Fixtures"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cmdAddUniverse = new QPushButton(QStringLiteral("Add Universe"), this);
    fields->addWidget(newOKbutton);
    auto* more = new QHBoxLayout;
    more->addWidget(CancelButton);
    more->addWidget(cmdAddUniverse);
    fields->addLayout(more);
    fields->addStretch();

    // Boxes stand in rows of 17, scrolled where the screen is too low for
    // all 30 rows; the help under them.
    auto* boxes = new QVBoxLayout;
    outer->addLayout(boxes, 1);
    auto* scroll = new WholePageScroll(this);
    scroll->setObjectName(QStringLiteral("channelBoxes"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    auto* help = new QLabel(
        QStringLiteral("Blue Boxes indicate the fixture start channel. The tooltip will tell you which fixture it is. "
                       "Fixtures can be moved to different start channels by draging and dropping. More universes "
                       "can be added by pressing the 'Add Universe' button."),
        this);
    help->setWordWrap(true);
    // One entry more than there are boxes, so that the index is the box number. Entry 0 stays null
    // and is skipped by the searches.
    channel.resize(513, nullptr);
    for (int i = 1; i <= 512; ++i) {
        auto* b = new ChannelBox(QString::number(i), page);
        b->setObjectName(QStringLiteral("channel%1").arg(i));
        b->setFlat(true);
        b->setFixedSize(28, 15);
        // The filter takes both the press and the release, so clicks and drags arrive in
        // eventFilter and not as button clicks.
        b->installEventFilter(this);
        channel[size_t(i)] = b;
        // Box 18 gives row 17 / 17 = 1 and column 0, the start of the second row.
        grid->addWidget(b, (i - 1) / 17, (i - 1) % 17);
    }
    scroll->setWidget(page);
    // As wide as the 17 boxes and the bar, as high as the screen lets it be.
    scroll->setMinimumWidth(page->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    // A quarter of the page is enough as a minimum, so the window can shrink on a low screen and
    // scroll the rest.
    scroll->setMinimumHeight(page->sizeHint().height() / 4);
    boxes->addWidget(scroll, 1);
    boxes->addWidget(help);

    connect(newOKbutton, &QPushButton::clicked, this, [this] { newOKbutton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    connect(cmdAddUniverse, &QPushButton::clicked, this, [this] { cmdAddUniverse_Click(); });
    // activated comes only from a choice by the user, so refilling the list or setting its index
    // in code does not redraw the boxes.
    connect(cmgUniverseComboListBox, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { cmgUniverseComboListBox_Click(index); });
    connect(chkMatrix, &QCheckBox::toggled, this, [this] { chkMatrix_Click(); });
    // textEdited fires for typing only, while textChanged below also fires for setText. That is
    // how a count written by matrixSize_Change still reaches checkFit.
    connect(txtX, &QLineEdit::textEdited, this, [this] { matrixSize_Change(); });
    connect(txtY, &QLineEdit::textEdited, this, [this] { matrixSize_Change(); });
    for (QLineEdit* box : Text1) connect(box, &QLineEdit::textChanged, this, [this] { checkFit(); });
    txtMatrixName->installEventFilter(this);

    // Loading.
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("GET"));
    shell().state.showChanged = true;
    myState = 0;
    Label1[1]->setText(QStringLiteral("How many ") + editorName().trimmed() + QStringLiteral("(s) would you like to add?"));
    fillUniverseList();
    displayChannelBoxes();
    populateView();
}

NewWhat::~NewWhat() = default;

// Goes back to universe 1 and leaves the boxes as they are, so displayChannelBoxes has to follow.
// 1024 channels give two entries.
void NewWhat::fillUniverseList() {
    cmgUniverseComboListBox->clear();
    const int32_t universes = shell().state.totalChannels / 512;
    for (int u = 1; u <= universes; ++u) cmgUniverseComboListBox->addItem(QStringLiteral("Universe %1").arg(u));
    cmgUniverseComboListBox->setCurrentIndex(0);
    currentUniverse = 1;
}

// Later tests override earlier ones: grey for a channel with a type but no fixture label, blue for
// a labelled one, and the marked range over both. Box 5 of universe 2 is absolute channel 517.
NewWhat::BoxLook NewWhat::boxLook(int box) const {
    const ChannelModel& m = shell().state;
    const int32_t a = (currentUniverse - 1) * 512 + box;
    BoxLook look{QString::number(box), QString(), 0xE0E0E0, 0};
    if (a < 1 || a > m.totalChannels) return look;
    const QString label = m.channelFixtureLabel[a].trimmed();
    if (m.channelType[a].trimmed() != QLatin1String("none") && label.isEmpty()) look.back = 0x808080;
    if (!label.isEmpty()) {
        look.back = 0xFF0000;
        look.fore = 0xFFFFFF;
        look.toolTip = (label + QLatin1Char(' ') + m.channelType[a]).trimmed();
    }
    // markEnd is exclusive: 10 and 14 mark boxes 10 to 13, and equal values mark nothing.
    if (box >= markStart && box < markEnd) {
        look.back = 0x0000FF;
        look.fore = 0x00FFFF;
    }
    return look;
}

void NewWhat::displayChannelBoxes() {
    // The universe shown is the universe the clicks and drops use.
    currentUniverse = std::max(cmgUniverseComboListBox->currentIndex(), 0) + 1;
    {
        const QSignalBlocker quiet(Text1[0]); // the fit is checked once below
        // The search in advanceToFit goes upwards from this box, so it has to begin at channel 1.
        Text1[0]->setText(QStringLiteral("1"));
    }
    for (int i = 1; i <= 512; ++i) {
        const BoxLook look = boxLook(i);
        // The cast relies on the constructor having filled these entries with ChannelBox objects.
        auto* b = static_cast<ChannelBox*>(channel[size_t(i)]);
        if (b->text() != look.text) b->setText(look.text);
        if (b->toolTip() != look.toolTip) b->setToolTip(look.toolTip);
        b->setLook(bgrColour(look.back), bgrColour(look.fore));
        b->setVisible(true);
    }
    // The marks last for one drawing. They are cleared only after the loop, because boxLook reads
    // them for each box.
    markStart = markEnd = 0;
    if (myState == 0) advanceToFit();
}

// Sets the marks without drawing them: displayChannelBoxes has to be called next, and it takes the
// universe from the list index set here.
void NewWhat::setStartEnd(int32_t theStart, int32_t theEnd, int32_t theUniverse) {
    cmgUniverseComboListBox->setCurrentIndex(theUniverse - 1);
    currentUniverse = theUniverse;
    markStart = theStart;
    markEnd = theEnd;
}

// Copies the fields as they stand; the texts are passed on unparsed. Without an editor the request
// keeps its default, empty editor part.
patchCommit::Request NewWhat::request() const {
    patchCommit::Request r;
    r.startText = Text1[0]->text();
    r.countText = Text1[1]->text();
    // The window counts universes from 1, the request from 0.
    r.universeIndex = currentUniverse - 1;
    r.view = cmdSelectView->text() == viewPrompt ? QString() : myView;
    r.fadeMotion = Motionfadecheck->isChecked();
    r.fadeColour = motionfadeColorCheck->isChecked();
    r.fadeDimmer = motionFadeDimmerCheck->isChecked();
    r.invertPan = Inversepancheck->isChecked();
    r.invertTilt = InverseTiltcheck->isChecked();
    r.dmxPilotAll = dmxpilotall->isChecked();
    r.matrix = chkMatrix->isChecked();
    r.matrixName = txtMatrixName->text();
    r.columnsText = txtX->text();
    if (auto e = editor()) {
        r.editor.channelsText = e->channelsText;
        r.editor.profileName = e->profileName;
        // e is a local copy, so its rows can be moved out. edited is handed on as a bare pointer
        // and must stay alive until the commit is done.
        r.editor.rows = std::move(e->rows);
        r.editor.edited = e->edited;
    }
    return r;
}

void NewWhat::newOKbutton_Click() {
    const patchCommit::Outcome out = patchCommit::commit(request());
    // A commit that did not run to its end leaves the window open with its entries, so they can be
    // corrected and tried again.
    if (!out.closed) return;
    // Kept in a local because no member of this window may be used after the unload below.
    const bool closeEditor = out.closeEditor;
    // This window goes first: the editor's close asks the patch window to go too.
    unloadForm<NewWhat>();
    if (closeEditor) shell().profiles().closeProfileEditor();
}

void NewWhat::Cancel_Click() {
    shell().profiles().closeProfileEditor();
    // Closing the editor may already have taken this window along, so it is looked up again before
    // being unloaded. No member is used after that.
    if (loadedForm<NewWhat>()) unloadForm<NewWhat>();
}

void NewWhat::closeEvent(QCloseEvent* event) {
    // Counterpart of the GET call at the end of the constructor.
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("SET"));
    event->accept();
}

// No editor, or one that is not shown, counts as not fitting. The test for it comes first, so
// fixturesFit, which can put up a message of its own, is asked only with a shown editor.
void NewWhat::checkFit() {
    const auto e = editor();
    const bool fits = e && e->shown &&
                      patchCommit::fixturesFit(currentUniverse - 1, Text1[0]->text(), Text1[1]->text(), e->channelsText);
    lblChangeStartChannel->setVisible(!fits);
    newOKbutton->setEnabled(fits);
}

// Raises the start channel one by one until the block fits, in at most 512 steps. With channels 1
// to 10 taken and the rest free, it stops at 11.
void NewWhat::advanceToFit() {
    const auto e = editor();
    // Boxes without a number never fit: no point asking 512 times.
    if (e && (!numberText::isNumber(Text1[1]->text()) || !numberText::isNumber(e->channelsText))) {
        checkFit();
        return;
    }
    {
        // Without the blocker each step would run checkFit through textChanged, repeating the fit
        // test and switching the warning and the button on the way.
        const QSignalBlocker quiet(Text1[0]);
        for (int i = 0; i < 512; ++i) {
            if (e && e->shown &&
                patchCommit::fixturesFit(currentUniverse - 1, Text1[0]->text(), Text1[1]->text(), e->channelsText))
                break;
            Text1[0]->setText(QString::number(int(numberText::leadingValue(Text1[0]->text())) + 1));
        }
    }
    // The signals were blocked, so the warning and the load button are brought in line here with
    // whatever start the loop left.
    checkFit();
}

void NewWhat::cmdAddUniverse_Click() {
    // The resize stops the tick itself, only after its question about steps
    // nobody saved has been answered.
    if (!channelModel::redimForMoreUniverses(shell().state.totalChannels + 512)) return; // cancelled
    fillUniverseList();
    // The first universe is selected: show it, so what is shown is what a drop uses.
    displayChannelBoxes();
}

void NewWhat::cmgUniverseComboListBox_Click(int index) {
    if (index < 0) return;
    displayChannelBoxes();
}

// Handles clicks and drags alike, a click being a drop on the box it began on. What happens
// depends on the channel dragged from: without a fixture the drop box may become the start, with
// one the fixture is moved. In universe 2, dragging box 5 to box 20 moves from channel 517 to 532.
void NewWhat::channel_DragDrop(int draggedBox, int dropBox) {
    const int32_t base = (currentUniverse - 1) * 512;
    const int32_t from = base + draggedBox;
    if (fixtureMove::fixtureAt(from) == 0) {
        // A plain click: the box's channel becomes the start.
        if (myState == 0 && boxLook(dropBox).back != 0x808080) Text1[0]->setText(QString::number(dropBox));
        return;
    }
    // Only a completed move changes the picture. In state 0 the redraw also searches for a fitting
    // start again, from channel 1.
    if (fixtureMove::moveFixture(from, base + dropBox) == fixtureMove::Result::Moved) displayChannelBoxes();
}

// Returns 0 for anything that is not a channel box. A null pointer gives 0 too, because the search
// begins at 1 and passes over the null entry 0.
int NewWhat::boxAt(QObject* o) const {
    for (int i = 1; i <= 512; ++i)
        if (channel[size_t(i)] == o) return i;
    return 0;
}

bool NewWhat::eventFilter(QObject* watched, QEvent* event) {
    // The prompt is removed by the first press only while it is still unchanged, so a typed name
    // survives later clicks. The event goes on to the field, which takes the focus as usual.
    if (watched == txtMatrixName && event->type() == QEvent::MouseButtonPress &&
        txtMatrixName->text() == patchCommit::matrixNamePrompt)
        txtMatrixName->clear();
    if (const int box = boxAt(watched)) {
        if (event->type() == QEvent::MouseButtonPress) {
            dragFrom = box;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && dragFrom) {
            const auto* me = static_cast<QMouseEvent*>(event);
            const int from = dragFrom;
            // Cleared before the drop is handled, so that a release arriving while a move is under
            // way finds no drag to finish.
            dragFrom = 0;
            // Qt delivers the release to the box that took the press, so the box under the pointer
            // has to be looked up from the global position. A release outside the boxes does
            // nothing.
            QWidget* under = childAt(mapFromGlobal(me->globalPosition().toPoint()));
            if (const int drop = boxAt(under)) channel_DragDrop(from, drop);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// With a matrix the number of fixtures follows from width times height, so the count box is locked
// against typing.
void NewWhat::chkMatrix_Click() {
    Text1[1]->setEnabled(!chkMatrix->isChecked() && myState == 0);
}

// Runs on each typed character in either box, so an emptied box is met here as well and must be
// turned away before the values are multiplied.
void NewWhat::matrixSize_Change() {
    if (!numberText::isNumber(txtX->text()) || !numberText::isNumber(txtY->text())) {
        shell().prompts().messageBox(QStringLiteral("Numbers Only"));
        return;
    }
    const double count = numberText::leadingValue(txtX->text()) * numberText::leadingValue(txtY->text());
    // Width 8 and height 4 write 32 into the count. The change runs checkFit, and ticking the
    // matrix box then locks the count through chkMatrix_Click.
    Text1[1]->setText(QString::number(qRound64(count)));
    chkMatrix->setChecked(true);
}

// View 1 is offered even when no view has a name. Named views are looked for in entries
// 1..fixtureCount, the same range that firstFreeViewSlot searches.
void NewWhat::populateView() {
    viewMenu->clear();
    const ChannelModel& m = shell().state;
    QStringList views{QStringLiteral("View 1")};
    for (int32_t i = 1; i <= m.fixtureCount && i < m.viewNames.size(); ++i)
        if (!m.viewNames[i].isEmpty()) views << m.viewNames[i];
    // Each action keeps its own copy of the name, since the list is gone by the time a view is
    // chosen.
    for (const QString& v : views) viewMenu->addAction(v, this, [this, v] { chooseView(v); });
}

// Both are needed: the button's text tells request() that a view was chosen, and myView is the
// name it passes on.
void NewWhat::chooseView(const QString& view) {
    cmdSelectView->setText(view);
    myView = view;
}

// myState has to be 1 before this call for the configuration mode, as the constructor leaves it at
// 0. Cancel, the universe list and the channel boxes stay usable there, so fixtures can still be
// dragged to other channels. The load button stays disabled because displayChannelBoxes skips
// advanceToFit in this state, and with it checkFit, which could enable the button again.
void NewWhat::activate() {
    if (myState == 1) {
        setWindowTitle(QStringLiteral("Dmx Configuration"));
        for (QWidget* w : std::initializer_list<QWidget*>{
                 Text1[0], Text1[1], cmdSelectView, chkMatrix, txtX, txtY, txtMatrixName, Inversepancheck,
                 InverseTiltcheck, Motionfadecheck, motionfadeColorCheck, motionFadeDimmerCheck, dmxpilotall,
                 newOKbutton, cmdAddUniverse})
            w->setEnabled(false);
    }
    show();
    raise();
}
