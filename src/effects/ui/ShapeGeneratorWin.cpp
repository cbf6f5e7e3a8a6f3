/*
 * Builds the shape tool: a window of step, rotation, size and chase controls, a small pan/tilt
 * preview, a dialog for a figure's numbers, and the adapter through which the effects engine opens
 * them. The widgets hold no state that counts: what the user enters goes into the ShapeGenerator's
 * fields or dialog state, and the buttons call that engine. Its state comes back through
 * fieldsChanged and dialogChanged, which write the widgets with signals blocked so the values do
 * not echo. The window also filters its controls' events, to hand shortcut keys to the console
 * while no field is being edited.
 */
#include "effects/ui/ShapeGeneratorWin.h"

#include "effects/effectsEngine.h"
#include "effects/ui/consoleKeys.h"
#include "effects/ui/namedSlider.h"
#include "platform/prompts.h"
#include "shell/services/consoleService.h"
#include "shell/services/patchService.h"
#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/upDownArrows.h"
#include "shell/ui/windowRegistry.h"
#include "shell/ui/twips.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The preview's square: DMX 255 to 0 at 10 twips a step, mirrored.
constexpr int squareTwips = 2550;
// A step's numbered marker, drawn centred on its point, in pixels.
constexpr double labelWidth = 14, labelHeight = 9;
// The room around the square that keeps a marker at its edge whole.
constexpr int marginPixels = int(labelWidth / 2) + 2;

using Spinner = ShapeGenerator::Spinner;

QLabel* heading(const QString& text) {
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A field with its up-down arrows beside it.
QWidget* withArrows(QLineEdit* field, QToolButton* (&pair)[2]) {
    // The box has no parent here; the layout that takes it in gives it one. The pair is passed by
    // reference to the array, so the two buttons end up in the caller's own row of arrows, where
    // the constructor later connects them.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addWidget(field, 1);
    row->addWidget(upDownArrows::make(box, pair));
    return box;
}

// Equal text is left alone, because QLineEdit::setText moves the cursor to the end and would
// disturb someone typing in the middle of the field while the engine reports back.
void setText(QLineEdit* field, const QString& text) {
    if (field->text() == text) return;
    const QSignalBlocker block(field);
    field->setText(text);
}

// The blocker must come before clear(). The text passed in is a reference to the engine's own
// field, and an unblocked clear() would fire currentTextChanged, whose handler stores the now
// empty text in that same field before it could be shown. The items are rebuilt only if they
// differ.
void setList(QComboBox* box, const QStringList& items, const QString& text) {
    const QSignalBlocker block(box);
    QStringList present;
    for (int i = 0; i < box->count(); ++i) present << box->itemText(i);
    if (present != items) {
        box->clear();
        box->addItems(items);
    }
    // An editable box shows any text, listed or not. In a fixed list a text that is not among the
    // items gives index -1, so the box shows no choice rather than a wrong one.
    if (box->isEditable()) box->setEditText(text);
    else box->setCurrentIndex(box->findText(text));
}

} // namespace

// ---------------------------------------------------------------- the frame "JOYSTICK"

JoystickFrame::JoystickFrame(ShapeGenerator& e, QWidget* parent) : QWidget(parent), engine(e) {
    setObjectName(QStringLiteral("joystick"));
    // The margin is int(14 / 2) + 2 = 9 pixels a side, so the widget is 18 pixels larger than the
    // square. A marker centred on the very edge reaches 7 pixels outside it and still fits.
    const int side = squareTwips / twips::perPixel + 2 * marginPixels;
    setFixedSize(side, side);
    setToolTip(QStringLiteral("Move the cirle to indicate the center of where the movement shape will be created"));
}

// The new points replace the old ones as a whole; update() only schedules the repaint, so several
// calls in a row cost one drawing.
void JoystickFrame::setPoints(std::vector<ShapeGenerator::PreviewPoint> points) {
    steps = std::move(points);
    update();
}

// A step without pan or tilt stays at the template's place.
QPoint JoystickFrame::labelTwips(const ShapeGenerator::PreviewPoint& p) {
    // A negative pan or tilt means the step has no such value. With the 100 twips that paintEvent
    // adds, its marker is centred on 75, 1105.
    if (p.pan < 0 || p.tilt < 0) return {75, 1005};
    // Both axes are mirrored: DMX 0 lies at the right and bottom edge, 255 at the left and top.
    // Pan 127 and tilt 100 give x = 2550 - 1270 = 1280 and y = 2550 - 1000 - 100 = 1450, a corner
    // 100 twips above the point itself at 1550.
    return {squareTwips - 10 * p.pan, squareTwips - 10 * p.tilt - 100};
}
QLine JoystickFrame::lineTwips(const ShapeGenerator::PreviewPoint& from, const ShapeGenerator::PreviewPoint& to) {
    const auto missing = [](const ShapeGenerator::PreviewPoint& p) { return p.pan < 0 || p.tilt < 0; };
    // If either end lacks pan or tilt there is no true line to draw, so a fixed upright stroke
    // near the left edge stands for it.
    if (missing(from) || missing(to)) return {45, 30, 45, 945};
    // Unlike labelTwips this gives the points themselves, without the 100 twips; paintEvent adds
    // those back for the markers so that lines and markers meet.
    return {squareTwips - 10 * from.pan, squareTwips - 10 * from.tilt, squareTwips - 10 * to.pan,
            squareTwips - 10 * to.tilt};
}

void JoystickFrame::dragTo(QPoint twips) {
    // The marker is the top left corner of a circle 255 twips across, so taking off 125 puts the
    // circle's middle under the pointer. The engine gets the pointer's own place, not the corner.
    // Nothing is clamped here: a drag past the edge passes on numbers below 0 or above 2550.
    marker = twips - QPoint(125, 125);
    engine.pickCenter(twips.x(), twips.y());
    update();
}

namespace {
// Frame twips to the widget's pixels: the square lies inside the margin.
QPointF px(QPoint twips) { return QPointF(twips) / twips::perPixel + QPointF(marginPixels, marginPixels); }
} // namespace

void JoystickFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x40, 0x40, 0x40));
    // The cross through the square's middle (DMX 127.5 on both axes).
    constexpr int middle = squareTwips / 2;
    p.setPen(QPen(Qt::gray, 1));
    p.drawLine(px({0, middle}), px({squareTwips, middle}));
    p.drawLine(px({middle, 0}), px({middle, squareTwips}));
    p.setPen(QPen(Qt::white, 1));
    // Written as j + 1 < size because size() is unsigned: with no steps, size() - 1 would wrap to
    // a huge number. Three steps give two lines; the last step is not joined back to the first.
    for (size_t j = 0; j + 1 < steps.size(); ++j) {
        const QLine line = lineTwips(steps[j], steps[j + 1]);
        p.drawLine(px(line.p1()), px(line.p2()));
    }
    QFont small = font();
    small.setPointSize(6);
    p.setFont(small);
    // The markers come after all the lines so that no line crosses a number. Steps that share a
    // point cover each other, and the later one stays readable.
    for (size_t j = 0; j < steps.size(); ++j) {
        // A marker's place is its top-left corner, 100 twips above its point:
        // drawn centred on the point instead, the figure is as wide on each
        // side of its middle as the movement is, and stays in the frame.
        const QPointF at = px(labelTwips(steps[j]) + QPoint(0, 100));
        const QRectF box(at - QPointF(labelWidth / 2, labelHeight / 2), QSizeF(labelWidth, labelHeight));
        p.fillRect(box, QColor(0xFF, 0xFF, 0x80));
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter, QString::number(j + 1));
    }
    // Drawn last, so the chosen centre stays visible on top of the figure.
    p.setPen(QPen(Qt::yellow, 2));
    p.drawEllipse(QRectF(px(marker), QSizeF(255.0 / twips::perPixel, 255.0 / twips::perPixel)));
}

void JoystickFrame::mousePressEvent(QMouseEvent* event) { mouseMoveEvent(event); }
void JoystickFrame::mouseMoveEvent(QMouseEvent* event) {
    // The comparison is exact: with a second button held as well, the drag stops following. A
    // press arrives here too, and its buttons() already includes the button just pressed, so a
    // plain click places the centre.
    if (event->buttons() != Qt::LeftButton) return;
    // The inverse of px: the margin comes off before scaling. Pixel 9, 9 is therefore twip 0, 0,
    // the square's top left corner, where pan and tilt are both 255.
    const QPointF at = (event->position() - QPointF(marginPixels, marginPixels)) * twips::perPixel;
    dragTo(at.toPoint());
}

// ---------------------------------------------------------------- the tool window

ShapeGeneratorWin::ShapeGeneratorWin(QWidget* parent) : QWidget(parent), engine(shell().engine<ShapeGenerator>()) {
    setObjectName(QStringLiteral("ShapeGeneratorWin"));
    setWindowTitle(QStringLiteral("Advanced FX Tool"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    auto* outer = new QVBoxLayout(this);
    menuBar = new QMenuBar;
    outer->setMenuBar(menuBar);

    shapesClick = menuBar->addMenu(QStringLiteral("Shapes"));
    shapesClick->addAction(QStringLiteral("Apply Shape ( start at step 1 )"), this,
                           [] { shell().effectsFxTool().showShapeBrowser(false); });
    shapesClick->addAction(QStringLiteral("Apply Shape (append to last step )"), this,
                           [] { shell().effectsFxTool().showShapeBrowser(true); });
    shapesClick->addAction(QStringLiteral("Save Shape ( of selected fixture )"), this,
                           [] { shell().console().saveCurrentShapeFunction(QString()); });
    // The window cannot be destroyed here, as its own menu action is still running. It is hidden
    // now and unloaded on the next turn of the event loop, and only if nobody has shown it again
    // in between.
    shapesClick->addAction(QStringLiteral("Close Window"), this, [this] {
        hide();
        QTimer::singleShot(0, this, [this] {
            if (!isVisible()) unloadForm<ShapeGeneratorWin>();
        });
    });
    preCalShapes = menuBar->addMenu(QStringLiteral("Pre Calculated Shapes"));
    // The lambdas keep only the pointer to each caption; these are string literals, which last as
    // long as the program. The caption is also the key the engine is asked for, so changing a menu
    // text here changes what preCalculatedShape receives.
    for (const char* c : {"Circle", "Figure Eight", "Vertical Line", "Horizontal Line", "Atomic", "Wiggle", "Sine",
                          "PingPong", "Diagonal", "Random"})
        preCalShapes->addAction(QLatin1String(c), this, [this, c] {
            if (engine.preCalculatedShape(QLatin1String(c))) openDialog();
        });
    clkFXMenu = menuBar->addMenu(QStringLiteral("fxMenu"));
    for (const char* c : {"CoSine Wave", "Sine Wave", "Wave 1", "Wave 2"})
        clkFXMenu->addAction(QLatin1String(c), this, [this, c] {
            // The dialog opens only when the engine answers true; otherwise the choice ends here.
            if (engine.fxWave(QLatin1String(c))) openDialog();
        });

    auto field = [](const char* name) {
        auto* f = new QLineEdit;
        f->setObjectName(QLatin1String(name));
        f->setMinimumWidth(40);
        return f;
    };
    fromChText = field("fromChText");
    toChText = field("toChText");
    Offset2 = field("Offset2");
    Offsettxt = field("Offsettxt");
    ShiftTxt = field("ShiftTxt");
    RotateTXT = field("RotateTXT");
    RotateYTxt = field("RotateYTxt");

    // Step range.
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("From Step")));
    top->addWidget(withArrows(fromChText, arrows[int(Spinner::UpdnStart)]));
    top->addWidget(new QLabel(QStringLiteral("TO")));
    top->addWidget(withArrows(toChText, arrows[int(Spinner::UpdnEnd)]));
    top->addWidget(new QLabel(QStringLiteral("Fixture Offset")));
    top->addWidget(withArrows(Offset2, arrows[int(Spinner::UpDown2)]));
    top->addStretch(1);
    outer->addLayout(top);

    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);

    // Step shifts and waves.
    auto* shiftBox = new QVBoxLayout;
    shiftBox->addWidget(heading(QStringLiteral("Step Shift")));
    shiftBox->addWidget(new QLabel(QStringLiteral("Select Channel Type")));
    Combo1 = new QComboBox;
    Combo1->setObjectName(QStringLiteral("Combo1"));
    shiftBox->addWidget(Combo1);
    shiftBox->addWidget(new QLabel(QStringLiteral("Select Movement Type")));
    // Builds one Pan, Tilt, Both row with the ids 0, 1 and 2. Those ids are what movementOption
    // and sizeOption hold, so the order of the captions is part of the data. Each row has its own
    // group, so a choice in one leaves the other alone.
    auto radios = [this](QButtonGroup*& group, QLayout* into) {
        group = new QButtonGroup(this);
        auto* row = new QHBoxLayout;
        int id = 0;
        for (const char* c : {"Pan", "Tilt", "Both"}) {
            auto* r = new QRadioButton(QLatin1String(c));
            group->addButton(r, id++);
            row->addWidget(r);
        }
        group->button(2)->setChecked(true);
        static_cast<QBoxLayout*>(into)->addLayout(row);
    };
    radios(Option1, shiftBox);
    auto* shiftRow = new QHBoxLayout;
    shiftRow->addWidget(withArrows(ShiftTxt, arrows[int(Spinner::UpDown5)]));
    shiftRow->addWidget(new QLabel(QStringLiteral("Step Offset")));
    shiftBox->addLayout(shiftRow);
    auto button = [](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    Command2 = button(QStringLiteral("Channel StepShift"), "Command2");
    cmdFxCreate = button(QStringLiteral("FX Create"), "cmdFxCreate");
    ShiftShape = button(QStringLiteral("Movement StepShift"), "ShiftShape");
    cmdGenShape = button(QStringLiteral("Movement FX"), "cmdGenShape");
    auto* shiftButtons = new QGridLayout;
    shiftButtons->addWidget(Command2, 0, 0);
    shiftButtons->addWidget(cmdFxCreate, 0, 1);
    shiftButtons->addWidget(ShiftShape, 1, 0);
    shiftButtons->addWidget(cmdGenShape, 1, 1);
    shiftBox->addLayout(shiftButtons);

    // Channel chase.
    shiftBox->addWidget(heading(QStringLiteral("Channel Chase EFX")));
    auto combo = [](const char* name) {
        auto* c = new QComboBox;
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        // Without NoInsert, a typed value confirmed with Enter would join the list. The items
        // would then differ from the engine's, and setList would rebuild the box at the next
        // report.
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    cmbChannelList = combo("cmbChannelList");
    cmbValue1 = combo("cmbValue1");
    cmbValue2 = combo("cmbValue2");
    shiftBox->addWidget(cmbChannelList);
    auto* chase = new QGridLayout;
    // Each value has two of these side by side, one for a picture and one for a colour. They start
    // hidden, and valueChosen decides which one shows; pictures of any size are scaled to the 30
    // pixel square.
    auto preview = [](const char* name) {
        auto* l = new QLabel;
        l->setObjectName(QLatin1String(name));
        l->setFixedSize(30, 30);
        l->setScaledContents(true);
        l->setAutoFillBackground(true);
        l->hide();
        return l;
    };
    pctPreview1 = preview("pctPreview1");
    lblPreview1 = preview("lblPreview1");
    pctPreview2 = preview("pctPreview2");
    lblPreview2 = preview("lblPreview2");
    // The low slider belongs to Value 1 and the high one to Value 2, whatever their names suggest
    // about size. They are connected further down, after they are built, so their starting values
    // are not sent to the engine.
    sldrLowValue = namedSlider(Qt::Horizontal, "sldrLowValue", 0, 255, 255);
    sldrHighValue = namedSlider(Qt::Horizontal, "sldrHighValue", 0, 255, 0);
    // Each value with its slider on one row.
    chase->addWidget(new QLabel(QStringLiteral("Value 1")), 0, 0);
    chase->addWidget(cmbValue1, 0, 1);
    chase->addWidget(sldrLowValue, 0, 2);
    chase->addWidget(pctPreview1, 0, 3);
    chase->addWidget(lblPreview1, 0, 4);
    chase->addWidget(new QLabel(QStringLiteral("Value 2")), 1, 0);
    chase->addWidget(cmbValue2, 1, 1);
    chase->addWidget(sldrHighValue, 1, 2);
    chase->addWidget(pctPreview2, 1, 3);
    chase->addWidget(lblPreview2, 1, 4);
    chase->setColumnStretch(1, 1);
    chase->setColumnStretch(2, 1);
    shiftBox->addLayout(chase);
    CmdCreateChase = button(QStringLiteral("Create Chase"), "CmdCreateChase");
    shiftBox->addWidget(CmdCreateChase);
    shiftBox->addStretch(1);
    columns->addLayout(shiftBox, 1);

    // Display.
    auto* display = new QVBoxLayout;
    display->addWidget(heading(QStringLiteral("Display")));
    auto* frame = new QGroupBox(QStringLiteral("JOYSTICK"));
    auto* frameLayout = new QVBoxLayout(frame);
    joystick = new JoystickFrame(engine);
    frameLayout->addWidget(joystick);
    display->addWidget(frame);
    RefreshShape = button(QStringLiteral("Refresh Shape"), "RefreshShape");
    display->addWidget(RefreshShape);
    display->addStretch(1);
    columns->addLayout(display);

    // Rotation and size.
    auto* right = new QVBoxLayout;
    right->addWidget(heading(QStringLiteral("Rotation")));
    auto* rotation = new QGridLayout;
    rotation->addWidget(withArrows(Offsettxt, arrows[int(Spinner::UpDown1)]), 0, 0);
    rotation->addWidget(new QLabel(QStringLiteral("Fixture Offset")), 0, 1);
    rotation->addWidget(withArrows(RotateTXT, arrows[int(Spinner::UpDown3)]), 1, 0);
    rotation->addWidget(new QLabel(QStringLiteral("Rotate Pan")), 1, 1);
    rotation->addWidget(withArrows(RotateYTxt, arrows[int(Spinner::UpDown4)]), 2, 0);
    rotation->addWidget(new QLabel(QStringLiteral("Rotate Tilt")), 2, 1);
    right->addLayout(rotation);
    Command1 = button(QStringLiteral("Apply Rotation"), "Command1");
    right->addWidget(Command1);
    right->addWidget(new QLabel(QStringLiteral("Size")));
    ShapeSize = namedSlider(Qt::Horizontal, "ShapeSize", 1, 200, 101);
    right->addWidget(ShapeSize);
    auto* sizeFrame = new QGroupBox;
    auto* sizeLayout = new QVBoxLayout(sizeFrame);
    radios(Option2, sizeLayout);
    SmallerBtn = button(QStringLiteral("smaller"), "SmallerBtn");
    LargerBtn = button(QStringLiteral("larger"), "LargerBtn");
    auto* sizeButtons = new QHBoxLayout;
    sizeButtons->addWidget(SmallerBtn);
    sizeButtons->addWidget(LargerBtn);
    sizeLayout->addLayout(sizeButtons);
    right->addWidget(sizeFrame);
    right->addStretch(1);
    columns->addLayout(right);

    // Fields into the engine.
    auto edits = [this](QLineEdit* f, QString ShapeGenerator::Fields::*member) {
        connect(f, &QLineEdit::textEdited, this, [this, member](const QString& t) { engine.fields.*member = t; });
    };
    edits(fromChText, &ShapeGenerator::Fields::fromChText);
    edits(toChText, &ShapeGenerator::Fields::toChText);
    edits(Offset2, &ShapeGenerator::Fields::Offset2);
    edits(Offsettxt, &ShapeGenerator::Fields::Offsettxt);
    edits(ShiftTxt, &ShapeGenerator::Fields::ShiftTxt);
    edits(RotateYTxt, &ShapeGenerator::Fields::RotateYTxt);
    // Rotate Pan goes through the engine's setter instead of straight into the fields, so it must
    // not be moved into the list above.
    connect(RotateTXT, &QLineEdit::textEdited, this, [this](const QString& t) { engine.setRotateText(t); });
    // The row number in arrows is cast back to a Spinner, so each pair must have been built at its
    // own enumerator's index, and all seven rows must be filled by now. The first button of a pair
    // passes true, the second false.
    for (int s = 0; s < 7; ++s)
        for (int i = 0; i < 2; ++i)
            connect(arrows[s][i], &QToolButton::clicked, this, [this, s, i] { engine.spin(Spinner(s), i == 0); });
    // This has to follow the building of the layouts: findChildren sees only widgets that already
    // have this window above them, and a control added later would keep its keys from forwardKey.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

    connect(Combo1, &QComboBox::currentTextChanged, this, [this](const QString& t) { engine.fields.Combo1Text = t; });
    connect(cmbChannelList, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { engine.fields.cmbChannelListText = t; });
    // activated fires when the user picks an entry, even the same one again, and not when the code
    // changes the box. Plain typing only stores the text and leaves the value lists as they are.
    connect(cmbChannelList, &QComboBox::activated, this, [this] { cmbChannelList_Click(); });
    connect(cmbValue1, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        engine.fields.cmbValue1Text = t;
        valueChosen(1);
    });
    connect(cmbValue2, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        engine.fields.cmbValue2Text = t;
        valueChosen(2);
    });
    connect(sldrLowValue, &QSlider::valueChanged, this, [this](int v) { engine.lowValueSlider(v); });
    connect(sldrHighValue, &QSlider::valueChanged, this, [this](int v) { engine.highValueSlider(v); });
    // idClicked comes from user clicks only, which is why fieldsChanged can check these buttons
    // without blocking them.
    connect(Option1, &QButtonGroup::idClicked, this, [this](int id) { engine.fields.movementOption = id; });
    connect(Option2, &QButtonGroup::idClicked, this, [this](int id) { engine.fields.sizeOption = id; });
    // Moving the slider only records the size. The engine is told to act on it when the mouse
    // button is let go, in eventFilter.
    connect(ShapeSize, &QSlider::valueChanged, this, [this](int v) { engine.fields.ShapeSize = v; });

    connect(cmdGenShape, &QPushButton::clicked, this, [this] { preCalShapes->popup(QCursor::pos()); });
    connect(cmdFxCreate, &QPushButton::clicked, this, [this] { clkFXMenu->popup(QCursor::pos()); });
    connect(Command2, &QPushButton::clicked, this, [this] { engine.channelStepShift(); });
    connect(ShiftShape, &QPushButton::clicked, this, [this] { engine.movementStepShift(); });
    connect(CmdCreateChase, &QPushButton::clicked, this, [this] { engine.createChannelChase(); });
    connect(Command1, &QPushButton::clicked, this, [this] { engine.applyRotation(); });
    connect(RefreshShape, &QPushButton::clicked, this, [this] { RefreshShape_Click(); });
    connect(SmallerBtn, &QPushButton::clicked, this, [this] { engine.sizeButton(false); });
    connect(LargerBtn, &QPushButton::clicked, this, [this] { engine.sizeButton(true); });

    // Attached only once every widget exists, since a report from the engine writes to nearly all
    // of them, and before load(), so that whatever loading reports finds a view.
    engine.attachView(this);
    engine.load();
}

ShapeGeneratorWin::~ShapeGeneratorWin() {
    // Neither the shell nor the engine may still exist at this point, and neither is created just
    // to be told. The view is cleared whoever it points to, so an old window must be gone before a
    // new one attaches itself.
    if (hasShell())
        if (ShapeGenerator* g = shell().loadedEngine<ShapeGenerator>()) g->attachView(nullptr);
}

// Runs whenever the window becomes active, and also from ShapeToolUi::show, because showing a
// window that is already active sends no activation event. It may therefore run twice in a row.
void ShapeGeneratorWin::Form_Activate() {
    engine.activateForm();
    engine.getCHannelsForSelectedFixtures();
}

void ShapeGeneratorWin::fieldsChanged() {
    const ShapeGenerator::Fields& f = engine.fields;
    setText(fromChText, f.fromChText);
    setText(toChText, f.toChText);
    setText(Offset2, f.Offset2);
    setText(Offsettxt, f.Offsettxt);
    setText(ShiftTxt, f.ShiftTxt);
    setText(RotateTXT, f.RotateTXT);
    setText(RotateYTxt, f.RotateYTxt);
    setList(Combo1, f.Combo1, f.Combo1Text);
    setList(cmbChannelList, f.cmbChannelList, f.cmbChannelListText);
    setList(cmbValue1, f.cmbValue1, f.cmbValue1Text);
    setList(cmbValue2, f.cmbValue2, f.cmbValue2Text);
    cmbValue1->setEnabled(f.cmbValue1Enabled);
    cmbValue2->setEnabled(f.cmbValue2Enabled);
    {
        // If the engine's size lies outside the slider's range, the slider clamps it; unblocked,
        // the clamped number would be written back over the engine's own.
        const QSignalBlocker block(ShapeSize);
        ShapeSize->setValue(f.ShapeSize);
    }
    // An option without a button gives null, and the row then keeps the choice it had.
    if (QAbstractButton* b = Option1->button(f.movementOption)) b->setChecked(true);
    if (QAbstractButton* b = Option2->button(f.sizeOption)) b->setChecked(true);
}

void ShapeGeneratorWin::RefreshShape_Click() {
    try {
        // If previewPoints throws, setPoints is never reached, so the preview keeps the last good
        // figure behind the message.
        joystick->setPoints(engine.previewPoints());
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral("Refresh Shape ") + QString::fromUtf8(e.what()));
    }
}

void ShapeGeneratorWin::cmbChannelList_Click() {
    // fillValueLists takes no argument, so the chosen channel is put into the fields first.
    engine.fields.cmbChannelListText = cmbChannelList->currentText();
    engine.fillValueLists();
    engine.fields.cmbValue1Enabled = engine.fields.cmbValue2Enabled = true;
    // Hidden by hand because fieldsChanged fills the value boxes with their signals blocked, so
    // valueChosen does not run and the previews would still show the previous channel's value.
    for (QLabel* l : {pctPreview1, lblPreview1, pctPreview2, lblPreview2}) l->hide();
    fieldsChanged();
}

// A chosen value shows what it stands for: a colour number or a picture in "images".
void ShapeGeneratorWin::valueChosen(int list) {
    QComboBox* box = list == 1 ? cmbValue1 : cmbValue2;
    QLabel* picture = list == 1 ? pctPreview1 : pctPreview2;
    QLabel* swatch = list == 1 ? lblPreview1 : lblPreview2;
    const QString t = box->currentText();
    // This test also guards the at(0) below, which needs at least one character. Shorter texts are
    // no problem: right(4) then returns the whole text.
    if (t.isEmpty()) return;
    const QString last4 = t.right(4);
    // Only the fourth character from the end, or the first of a shorter text, decides. "65280"
    // gives "5280" and counts as a number, while a name ending in ".bmp" gives a dot and goes on
    // to the picture test.
    if (last4.at(0).isDigit()) {
        swatch->show();
        bool ok = false;
        const qlonglong bgr = t.toLongLong(&ok);
        if (!ok) return; // not a number as a whole: the swatch keeps its colour
        picture->hide();
        QPalette p = swatch->palette();
        // The lowest byte is red, then green, then blue. 255 is pure red, 65280 (0x00FF00) is
        // green and 16711680 (0xFF0000) is blue.
        p.setColor(QPalette::Window, QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)));
        swatch->setPalette(p);
        return;
    }
    const QString ext = last4.trimmed().toLower();
    if (ext == QStringLiteral(".bmp") || ext == QStringLiteral(".ico")) {
        const QPixmap pixmap(shell().programPath(QStringLiteral("images\\") + t));
        // A picture that cannot be loaded leaves both previews as they were.
        if (pixmap.isNull()) return;
        picture->setPixmap(pixmap);
        picture->show();
        swatch->hide();
        return;
    }
    picture->hide();
    swatch->hide();
}

void ShapeGeneratorWin::openDialog() {
    myDialog& d = form<myDialog>();
    // Needed for a dialog that is already open: its constructor does not run again, so this call
    // brings in the new figure's caption and numbers.
    d.syncFromEngine();
    Formontop::setFormOnTop(&d, -1);
    d.show();
    d.raise();
}

void ShapeGeneratorWin::dialogChanged() {
    myDialog* d = loadedForm<myDialog>();
    if (!d) return;
    // The engine's loaded flag decides. When it is off, the dialog is hidden at once but destroyed
    // later, since the call may come from inside the dialog's own button or close handler. A
    // dialog shown again before the timer fires is kept.
    if (engine.dialogState().loaded) d->syncFromEngine();
    else {
        d->hide();
        QTimer::singleShot(0, d, [] {
            if (myDialog* w = loadedForm<myDialog>(); w && !w->isVisible()) unloadForm<myDialog>();
        });
    }
}

bool ShapeGeneratorWin::eventFilter(QObject* watched, QEvent* event) {
    const bool rotatePan = watched == RotateTXT;
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    // Must stand before forwardKey, which reads this flag. The focus cases below leave Rotate Pan
    // out, so the flag goes up here, with the key itself, and a digit typed there does not reach
    // the console.
    if (key && rotatePan) engine.isEditingField = true;
    if (key && watched != this) forwardKey(watched, static_cast<QKeyEvent*>(event));
    // Any mouse release over the size slider resizes, a click on its groove
    // or on the handle left where it was as well as the end of a drag.
    if (watched == ShapeSize && event->type() == QEvent::MouseButtonRelease) engine.releaseShapeSize();
    // Past this line the watched object is one of the six line edits, which is what the cast to
    // QLineEdit below relies on.
    if (!fields().contains(watched)) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // While the flag is up, forwardKey holds keys back from the console, so typing a number
        // does not also fire a shortcut.
        if (!rotatePan) engine.isEditingField = true;
        break;
    case QEvent::FocusOut:
        if (!rotatePan) engine.isEditingField = false;
        break;
    case QEvent::KeyPress: {
        // The angle and offset fields take digits only: another key empties the field first.
        auto* key = static_cast<QKeyEvent*>(event);
        auto* field = static_cast<QLineEdit*>(watched);
        const bool filtered = field == Offsettxt || field == RotateTXT || field == RotateYTxt;
        const QString text = key->text();
        // Keys without text, such as the arrows or Shift, change nothing. The key is not
        // swallowed: with 45 in the field a 7 makes 457, but a minus first empties the field and
        // is then typed into it, leaving just the minus.
        if (filtered && !text.isEmpty() && !(text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9')) {
            field->clear();
            // clear() does not emit textEdited, so the engine's copy is emptied here, by the same
            // route each field's typing takes.
            if (field == RotateTXT) engine.setRotateText(QString());
            else if (field == Offsettxt) engine.fields.Offsettxt.clear();
            else engine.fields.RotateYTxt.clear();
        }
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

bool ShapeGeneratorWin::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) Form_Activate();
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        forwardKey(this, static_cast<QKeyEvent*>(event));
    return QWidget::event(event);
}

// The window sees every key before its controls: unless a field is being
// edited, the console's shortcut keys act on it, once. A key the control
// that had it lets go comes to the control's parents too, up to the window:
// that is the key passed on already, not another (End tapped the tempo
// twice, Delete put the blackout on and off again).
void ShapeGeneratorWin::forwardKey(QObject* watched, QKeyEvent* key) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // The address alone proves nothing, as a later event can reuse it; type, key and timestamp
    // must match too. The widget must also be a true ancestor of the first receiver. A widget does
    // not count as its own ancestor, so a repeat sent to the same control is treated as new.
    const bool handedUp = key == passed.event && key->type() == passed.type && key->key() == passed.key &&
                          key->timestamp() == passed.timestamp && widget && passed.target &&
                          widget->isAncestorOf(passed.target);
    if (handedUp) return;
    // Recorded even while a field is being edited, so a key held back at the control is not let
    // through when its parents see it. A key handed up does not overwrite the record, and the
    // first receiver stays the reference all the way to the window.
    passed = {key, key->type(), key->key(), key->timestamp(), widget};
    if (!engine.isEditingField) consoleKeys::pass(*key);
}

// eventFilter casts members of this list to QLineEdit, so only line edits may be added.
QList<QObject*> ShapeGeneratorWin::fields() const {
    return {fromChText, toChText, Offset2, Offsettxt, RotateYTxt, RotateTXT};
}

void ShapeGeneratorWin::mousePressEvent(QMouseEvent* event) {
    // Reached for clicks on the bare window and for those its controls pass up unhandled.
    if (event->button() == Qt::RightButton) shell().patchGroups().popupGroupMenuAtPointer();
    QWidget::mousePressEvent(event);
}

// ---------------------------------------------------------------- the properties dialog

myDialog::myDialog(QWidget* parent) : QWidget(parent), engine(shell().engine<ShapeGenerator>()) {
    setObjectName(QStringLiteral("myDialog"));
    auto* grid = new QGridLayout(this);
    lblNumSteps = new QLabel(QStringLiteral("Number Of Steps"));
    txtSteps = new QLineEdit;
    txtSteps->setObjectName(QStringLiteral("txtSteps"));
    upButton = new QToolButton;
    upButton->setArrowType(Qt::UpArrow);
    downButton = new QToolButton;
    downButton->setArrowType(Qt::DownArrow);
    lblX = new QLabel;
    lblY = new QLabel;
    TxtSize = new QLineEdit;
    TxtSize->setObjectName(QStringLiteral("TxtSize"));
    txtSize1 = new QLineEdit;
    txtSize1->setObjectName(QStringLiteral("txtSize1"));
    auto slider = [] {
        auto* s = new QSlider(Qt::Horizontal);
        s->setRange(0, 255);
        return s;
    };
    sldrX = slider();
    sldrY = slider();
    OKButton = new QPushButton(QStringLiteral("OK"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"));
    grid->addWidget(lblNumSteps, 0, 0);
    grid->addWidget(txtSteps, 0, 1);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(upButton);
    arrows->addWidget(downButton);
    grid->addLayout(arrows, 0, 2);
    grid->addWidget(lblX, 1, 0);
    grid->addWidget(TxtSize, 1, 1, 1, 2);
    grid->addWidget(sldrX, 2, 0, 1, 3);
    grid->addWidget(lblY, 3, 0);
    grid->addWidget(txtSize1, 3, 1, 1, 2);
    grid->addWidget(sldrY, 4, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 5, 0, 1, 3);

    connect(txtSteps, &QLineEdit::textEdited, this, [this](const QString& t) { engine.dialog().txtSteps = t; });
    // The flag names the pair: true is the first size field with sldrX, false is txtSize1 with
    // sldrY.
    connect(TxtSize, &QLineEdit::textEdited, this, [this](const QString& t) { engine.setDialogSizeText(true, t); });
    connect(txtSize1, &QLineEdit::textEdited, this, [this](const QString& t) { engine.setDialogSizeText(false, t); });
    connect(sldrX, &QSlider::valueChanged, this, [this](int v) { engine.setDialogSlider(true, v); });
    connect(sldrY, &QSlider::valueChanged, this, [this](int v) { engine.setDialogSlider(false, v); });
    connect(upButton, &QToolButton::clicked, this, [this] { engine.dialogUpDown(true); });
    connect(downButton, &QToolButton::clicked, this, [this] { engine.dialogUpDown(false); });
    connect(OKButton, &QPushButton::clicked, this, [this] { engine.okButton(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { engine.unloadDialog(); });
    engine.dialog();
    syncFromEngine();
}

// The close box is Cancel: the dialog unloads, so the next figure starts
// from its own defaults (20 steps) and not from numbers put away unused.
void myDialog::closeEvent(QCloseEvent* event) {
    event->accept();
    engine.unloadDialog();
}

void myDialog::syncFromEngine() {
    const FxDialogState& d = engine.dialogState();
    setWindowTitle(d.caption);
    lblX->setText(d.lblX);
    lblY->setText(d.lblY);
    setText(txtSteps, d.txtSteps);
    setText(TxtSize, d.TxtSize);
    setText(txtSize1, d.txtSize1);
    // setValue would otherwise fire valueChanged and send the engine's own numbers back through
    // setDialogSlider. Both sliders are blocked before either is set, and stay so to the end of
    // the function.
    const QSignalBlocker bx(sldrX), by(sldrY);
    sldrX->setValue(d.sldrX);
    sldrY->setValue(d.sldrY);
}

// ---------------------------------------------------------------- wiring

namespace {
// The effects engine knows the tool only through this interface. The object keeps no pointer to
// the window but looks it up at each call, so the window may be unloaded and rebuilt at any time
// in between.
class ShapeToolUi final : public ShapeToolWindow {
public:
    void show() override {
        ShapeGeneratorWin& w = form<ShapeGeneratorWin>();
        Formontop::setFormOnTop(&w, -1);
        w.show();
        w.raise();
        w.Form_Activate();
    }
    void reload() override {
        // Unloading first makes show() build a new window, whose constructor attaches itself and
        // loads the engine again.
        unloadForm<ShapeGeneratorWin>();
        show();
    }
    bool visible() override {
        // Uses loadedForm, not form, so that merely asking does not create the window;
        // refreshShape does the same and does nothing when there is none.
        const ShapeGeneratorWin* w = loadedForm<ShapeGeneratorWin>();
        return w && w->isVisible();
    }
    void refreshShape() override {
        if (ShapeGeneratorWin* w = loadedForm<ShapeGeneratorWin>()) w->RefreshShape_Click();
    }
};
} // namespace

// The effects engine takes ownership of the adapter. No window is built here; that waits for the
// first show().
void attachShapeTool(Shell& s) { s.engine<EffectsEngine>().attachShapeTool(std::make_unique<ShapeToolUi>()); }
