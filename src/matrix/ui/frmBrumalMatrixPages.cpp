// The effect pages of the matrix effects window: the text page, the image
// and GIF lists, the colour page (step colour offsets, gradient editor,
// colour pickers), the picture options and pixel painting on the grid.

#include "matrix/ui/frmBrumalMatrix.h"

#include "matrix/modGradient.h"
#include "matrix/ui/gradientBar.h"
#include "matrix/ui/matrixGrid.h"
#include "matrix/ui/matrixWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A packed colour value, so it has to pass through modGradient::splitRGB before a style sheet can
// use it as separate red, green and blue numbers.
constexpr int32_t imageOptionOrange = 16512;

using Button = BrumalMatrixEngine::Button;
using ColourBoxId = BrumalMatrixEngine::ColourBox;
using TextDirection = BrumalMatrixEngine::TextDirection;

// Given to the boxes that open a colour choice when used; the two palettes on the colour page are
// built without it.
const QString shadesTip = QStringLiteral("Selected Color.  Click to generate shades of color.");

// Selects the whole text of the box it watches when the box takes the focus
// (after the click that focused it has placed the cursor).
class SelectAllOnFocus : public QObject {
public:
    // The box is also the QObject parent, so the filter is deleted together with the box and needs
    // no other owner.
    explicit SelectAllOnFocus(QLineEdit* box) : QObject(box), box(box) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A zero timer runs once control is back in the event loop. Passing the box as context
        // cancels the call if the box is destroyed first.
        if (watched == box && event->type() == QEvent::FocusIn) QTimer::singleShot(0, box, &QLineEdit::selectAll);
        // Returning false lets the box still handle the event; true would swallow it, and the box
        // would miss its own focus handling.
        return false;
    }

private:
    QLineEdit* box;
};

// Makes a line edit at least wide enough for the given number of digits plus 12 pixels: with a
// digit 7 pixels wide, 4 characters give 4 * 7 + 12 = 40. This sets the width only and does not
// limit how much can be typed. The parent owns the box.
QLineEdit* lineBox(QWidget* parent, const char* name, int chars) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setMinimumWidth(t->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 12);
    return t;
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// For release events, which name one button. Anything other than left or right, such as the middle
// button, becomes None.
Button buttonOf(Qt::MouseButton b) {
    return b == Qt::LeftButton ? Button::Left : b == Qt::RightButton ? Button::Right : Button::None;
}

// For move events, which carry a set of held buttons instead of one. The left button is tested
// first, so it wins when both are down.
Button heldButton(Qt::MouseButtons b) {
    return b & Qt::LeftButton ? Button::Left : b & Qt::RightButton ? Button::Right : Button::None;
}

} // namespace

// Fills frmTextMatrix and ties each control to the engine. Both frmTextMatrix and cmdSwing must
// exist before this runs, since the page is laid out in the first and the second is placed in its
// last row. The font, size and colour boxes stay unfilled until refreshPages copies the engine's
// values into them.
void frmBrumalMatrix::buildTextPage() {
    auto* page = new QGridLayout(frmTextMatrix);
    auto* lblEnterText = new QLabel(QStringLiteral("Enter The Text to Scroll Below"), frmTextMatrix);
    lblEnterText->setObjectName(QStringLiteral("lblEnterText"));
    page->addWidget(lblEnterText, 0, 0, 1, 4);
    TxtMsg = lineBox(frmTextMatrix, "TxtMsg", 24);
    // Set before the signal is connected, so this first text is not sent back to the engine it
    // came from.
    TxtMsg->setText(e.text.TxtMsg);
    // textChanged also fires when refreshPages sets the text, hence the test of refreshing: only a
    // change made outside a refresh is stored.
    connect(TxtMsg, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!refreshing) e.text.TxtMsg = t;
    });
    page->addWidget(TxtMsg, 1, 0, 1, 4);

    page->addWidget(new QLabel(QStringLiteral("Font Name :"), frmTextMatrix), 2, 0);
    TxtFont = lineBox(frmTextMatrix, "TxtFont", 10);
    // Read-only because the font name and size are shown from the engine's strings; the button
    // beside them is the way to ask for another font.
    TxtFont->setReadOnly(true);
    page->addWidget(TxtFont, 2, 1);
    CmdLblFont = pushButton(frmTextMatrix, "CmdLblFont", QStringLiteral("..."));
    connect(CmdLblFont, &QPushButton::clicked, this, [this] { e.CmdLblFont_Click(); });
    page->addWidget(CmdLblFont, 2, 2);
    page->addWidget(new QLabel(QStringLiteral("Font Size :"), frmTextMatrix), 3, 0);
    TxtSize = lineBox(frmTextMatrix, "TxtSize", 4);
    TxtSize->setReadOnly(true);
    page->addWidget(TxtSize, 3, 1);
    ChkNegrita = new QCheckBox(QStringLiteral("Bold"), frmTextMatrix);
    ChkNegrita->setObjectName(QStringLiteral("ChkNegrita"));
    ChkItalic = new QCheckBox(QStringLiteral("Italic"), frmTextMatrix);
    ChkItalic->setObjectName(QStringLiteral("ChkItalic"));
    // clicked fires on user action but not on setChecked, so refreshPages can set these two boxes
    // without calling the engine, and no refreshing test is needed.
    connect(ChkNegrita, &QCheckBox::clicked, this, [this](bool on) { e.ChkNegrita_Click(on); });
    connect(ChkItalic, &QCheckBox::clicked, this, [this](bool on) { e.ChkItalic_Click(on); });
    page->addWidget(ChkNegrita, 4, 0);
    page->addWidget(ChkItalic, 4, 1);
    CboConv = new QComboBox(frmTextMatrix);
    CboConv->setObjectName(QStringLiteral("CboConv"));
    // The order is part of the stored state: the engine keeps the index, not the caption, so
    // moving an entry would change what a stored number selects.
    CboConv->addItems({QStringLiteral("Text"), QStringLiteral("Mayus"), QStringLiteral("minus"), QStringLiteral("Proper")});
    connect(CboConv, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!refreshing) e.text.CboConv = i;
    });
    page->addWidget(CboConv, 4, 2);

    page->addWidget(new QLabel(QStringLiteral("Font Color :"), frmTextMatrix), 5, 0);
    PicColorIni = new ColourBox(frmTextMatrix, "PicColorIni", shadesTip);
    PicColorIni->released = [this](QMouseEvent*) { e.chooseBoxColour(ColourBoxId::FontColour); };
    page->addWidget(PicColorIni, 5, 1);
    page->addWidget(new QLabel(QStringLiteral("Bg Color :"), frmTextMatrix), 6, 0);
    PicBackGroundColor = new ColourBox(frmTextMatrix, "PicBackGroundColor", shadesTip);
    PicBackGroundColor->released = [this](QMouseEvent*) { e.chooseBoxColour(ColourBoxId::TextBackground); };
    page->addWidget(PicBackGroundColor, 6, 1);

    page->addWidget(new QLabel(QStringLiteral("Offset :"), frmTextMatrix), 7, 0);
    HSOffset = new QSlider(Qt::Horizontal, frmTextMatrix);
    HSOffset->setObjectName(QStringLiteral("HSOffset"));
    // The range is set before connecting, because setRange may shift the value and emit
    // valueChanged.
    HSOffset->setRange(e.HSOffsetMin, e.HSOffsetMax);
    connect(HSOffset, &QSlider::valueChanged, this, [this](int v) {
        if (!refreshing) e.HSOffset_Scroll(v);
    });
    page->addWidget(HSOffset, 7, 1, 1, 3);

    auto* directions = new QGroupBox(QStringLiteral("Scroll Direction"), frmTextMatrix);
    auto* row = new QHBoxLayout(directions);
    // Holds the address of the member pointer, so the loop below can create each button and store
    // it in cLeft, cUp, cRight or cDown.
    struct Arrow {
        QPushButton** b;
        const char* name;
        const char* arrow;
        TextDirection d;
    };
    for (const Arrow& a : {Arrow{&cLeft, "cLeft", "\u2190", TextDirection::Left}, Arrow{&cUp, "cUp", "\u2191", TextDirection::Up},
                           Arrow{&cRight, "cRight", "\u2192", TextDirection::Right},
                           Arrow{&cDown, "cDown", "\u2193", TextDirection::Down}}) {
        *a.b = pushButton(directions, a.name, QString::fromUtf8(a.arrow));
        // Copied out because a refers to an entry of a temporary list that is gone by the time the
        // button is clicked.
        const TextDirection d = a.d;
        connect(*a.b, &QPushButton::clicked, this, [this, d] { e.selectTextDirection(d); });
        row->addWidget(*a.b);
    }
    // cmdSwing is created elsewhere and joins the arrows here; adding it to this layout makes the
    // group box its parent.
    row->addWidget(cmdSwing);
    page->addWidget(directions, 8, 0, 1, 4);
}

// Builds both picture pages with one helper. The list and menu come in as references to the
// members, so the helper fills those in, and the image flag decides whether events go to the
// engine's image calls or its GIF calls.
void frmBrumalMatrix::buildListPages() {
    auto makeList = [this](QWidget* page, PictureList*& list, QMenu*& menu, const char* name, const char* menuName,
                           const QString& entry, const QString& hint, bool image) {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        list = new PictureList(page, name);
        layout->addWidget(list);
        auto* label = new QLabel(hint, page);
        label->setWordWrap(true);
        if (!image) label->setObjectName(QStringLiteral("Label4"));
        layout->addWidget(label);
        menu = new QMenu(list);
        menu->setObjectName(QString::fromLatin1(menuName));
        QAction* remove = menu->addAction(entry);
        remove->setObjectName(image ? QStringLiteral("clkDeleteFile") : QStringLiteral("clkDeleteGif"));
        PictureList* l = list;
        connect(remove, &QAction::triggered, this, [this, l, image] {
            // A list can keep a current item that is no longer selected, so both are checked. With
            // nothing selected the engine receives -1, not the row last used.
            const int row = l->currentItem() && l->currentItem()->isSelected() ? l->currentRow() : -1;
            if (image) e.clkDeleteFile(row);
            else e.clkDeleteGif(row);
        });
        QMenu* m = menu;
        // popup takes a global position and returns at once; the chosen entry arrives later
        // through the triggered signal above.
        list->menuRequested = [m](QPoint at) { m->popup(at); };
        list->dropped = [this, image](const QStringList& files) {
            if (image) e.dropOnImageList(files);
            else e.dropOnGifList(files);
        };
        connect(list, &QListWidget::itemClicked, this, [this, l, image](QListWidgetItem* item) {
            if (image) e.imageItemClicked(l->row(item));
            else e.gifItemClicked(l->row(item));
        });
    };
    makeList(frmImage, ListView1, clkImageMenu, "ListView1", "clkImageMenu", QStringLiteral("Delete File"),
             QStringLiteral("Drag and drop Image files in the window above to make it available to the Matrix. Files cannot be "
                            "larger than 50k "),
             true);
    makeList(frmGif, gifListView, clkGifMenu, "gifListView", "clkGifMenu", QStringLiteral("Delete Gif"),
             QStringLiteral("Drag and drop GIF files in the window above to make it available to the Matrix"), false);
}

// Rebuilds both lists from the engine. A row is made only where e.images also has an entry at that
// index: 5 names with 3 images give 3 rows. No index is skipped, so a row number equals the index
// of its name, which is what the click and delete handlers send to the engine.
void frmBrumalMatrix::listsChanged() {
    for (auto [list, names] : {std::pair{ListView1, &e.ListView1}, std::pair{gifListView, &e.gifListView}}) {
        list->clear();
        for (int i = 0; i < names->size() && size_t(i) < e.images.size(); ++i)
            new QListWidgetItem(QIcon(QPixmap::fromImage(e.images[size_t(i)].picture)), (*names)[i], list);
    }
}

// Adds rows 2 to 4 to the grid the page already has. The cast is unchecked, so the page must come
// with a QGridLayout.
void frmBrumalMatrix::buildColourPage(QWidget* page) {
    auto* grid = static_cast<QGridLayout*>(page->layout());
    // The step colour offsets.
    grid->addWidget(new QLabel(QStringLiteral("Offset"), page), 2, 0);
    upDownOffset = new QSpinBox(page);
    upDownOffset->setObjectName(QStringLiteral("upDownOffset"));
    // Only a starting range: refreshPages replaces the maximum with the engine's offsetMaximum,
    // whereas upDownOffset2 keeps 0 to 360.
    upDownOffset->setRange(0, 360);
    connect(upDownOffset, &QSpinBox::valueChanged, this, [this](int v) {
        if (!refreshing) e.setOffset(v);
    });
    grid->addWidget(upDownOffset, 2, 1);
    txtOffset2 = lineBox(page, "txtOffset2", 4);
    // editingFinished fires on Enter and also when the box loses focus, so the text is compared
    // first; merely leaving an unchanged box does not set the offset again.
    connect(txtOffset2, &QLineEdit::editingFinished, this, [this] {
        if (!refreshing && txtOffset2->text() != e.txtOffset2) e.setOffset2(txtOffset2->text());
    });
    grid->addWidget(txtOffset2, 2, 2);
    upDownOffset2 = new QSpinBox(page);
    upDownOffset2->setObjectName(QStringLiteral("upDownOffset2"));
    upDownOffset2->setRange(0, 360);
    // The spin box and the text box edit the same engine value, which is held as text, so the
    // number is converted before it is sent.
    connect(upDownOffset2, &QSpinBox::valueChanged, this, [this](int v) {
        if (!refreshing) e.setOffset2(QString::number(v));
    });
    grid->addWidget(upDownOffset2, 2, 3);

    // The gradient editor.
    fraPointer = new GradientBar(e, page);
    mnuPointer = new QMenu(QStringLiteral("Pointer"), fraPointer);
    mnuPointer->setObjectName(QStringLiteral("mnuPointer"));
    QAction* remove = mnuPointer->addAction(QStringLiteral("Delete"));
    remove->setObjectName(QStringLiteral("mnuDelete"));
    connect(remove, &QAction::triggered, this, [this] { e.deletePointer(); });
    // The menu is a child of the bar, so it lives as long as the bar that holds this pointer.
    fraPointer->menu = mnuPointer;
    grid->addWidget(fraPointer, 3, 0, 1, 3);
    cboPointers = new QComboBox(page);
    cboPointers->setObjectName(QStringLiteral("cboPointers"));
    cboPointers->setEditable(true);
    for (int i = 1; i <= GradientEditor::maxSnapCount; ++i) cboPointers->addItem(QString::number(i));
    // The list offers 1 up to maxSnapCount, but typing is checked separately and admits 0 to 99.
    cboPointers->setValidator(new QIntValidator(0, 99, cboPointers));
    cboPointers->setCurrentText(QString::number(e.editor.intSnapCount));
    // Only typing changes the marks; picking an entry shows its text until the next keystroke.
    connect(cboPointers->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        e.editor.typeSnapCount(t);
        fraPointer->update();
    });
    picExample = new GradientExample(e, page);
    // Lets the example ask for the bar to be redrawn too, so the two do not drift apart on screen.
    picExample->barRepainted = [this] { fraPointer->update(); };
    auto* snapAndExample = new QHBoxLayout;
    snapAndExample->addWidget(cboPointers);
    snapAndExample->addWidget(picExample);
    grid->addLayout(snapAndExample, 3, 3);

    // The colour pickers.
    auto* pickers = new QGroupBox(page);
    auto* p = new QGridLayout(pickers);
    const char* labels[] = {"R :", "G :", "B :"};
    // The index ties a row together: slider, number box and engine component share it, with 0 for
    // red, 1 for green and 2 for blue.
    for (int i = 0; i < 3; ++i) {
        p->addWidget(new QLabel(QString::fromLatin1(labels[i]), pickers), i, 0);
        hscrColor[i] = new QSlider(Qt::Horizontal, pickers);
        hscrColor[i]->setObjectName(QStringLiteral("hscrColor%1").arg(i));
        hscrColor[i]->setRange(0, 255);
        connect(hscrColor[i], &QSlider::valueChanged, this, [this, i](int v) {
            if (!refreshing) e.setSlider(i, v);
        });
        p->addWidget(hscrColor[i], i, 1);
        txtColorDec[i] = lineBox(pickers, "txtColorDec", 3);
        // Replaces the shared name given by lineBox, so the three boxes can be told apart as
        // txtColorDec0 to txtColorDec2.
        txtColorDec[i]->setObjectName(QStringLiteral("txtColorDec%1").arg(i));
        // The validator limits length more than value: 300 can be typed although the slider stops
        // at 255, and the engine is handed the text as typed.
        txtColorDec[i]->setValidator(new QIntValidator(0, 999, txtColorDec[i]));
        // Entering the box selects its number, so what is typed replaces it.
        txtColorDec[i]->installEventFilter(new SelectAllOnFocus(txtColorDec[i]));
        connect(txtColorDec[i], &QLineEdit::textEdited, this, [this, i](const QString& t) { e.colourBoxTyped(i, t); });
        p->addWidget(txtColorDec[i], i, 2);
    }
    PicColorPicker = new ColourBox(pickers, "PicColorPicker", shadesTip);
    // Without mouse tracking Qt reports moves only while a button is held; the picker takes a
    // colour on each reported move, button or not.
    PicColorPicker->setMouseTracking(true);
    PicColorPicker->moved = [this](QMouseEvent* ev) {
        PicColorPicker->setCursor(Qt::CrossCursor);
        e.pickedColour(screenColour(ev->globalPosition().toPoint()));
    };
    PicColorPicker->released = [this](QMouseEvent* ev) {
        PicColorPicker->unsetCursor();
        e.pickReleased(buttonOf(ev->button()));
    };
    // A release over the swatch completes a click: its own colour dialog.
    PicColorPicker->clicked = [this](QMouseEvent*) { e.PicColorPicker_Click(); };
    p->addWidget(PicColorPicker, 0, 3, 3, 1);
    pctColorPalette = new ColourBox(pickers, "pctColorPalette");
    pctColorPalette->setMouseTracking(true);
    // Unlike the other two pickers, this one takes a colour only while the left button is held;
    // hovering just changes the cursor.
    pctColorPalette->moved = [this](QMouseEvent* ev) {
        pctColorPalette->setCursor(Qt::CrossCursor);
        if (ev->buttons() & Qt::LeftButton) e.pickedColour(screenColour(ev->globalPosition().toPoint()));
    };
    pctColorPalette->released = [this](QMouseEvent* ev) {
        pctColorPalette->unsetCursor();
        e.pickReleased(buttonOf(ev->button()));
    };
    p->addWidget(pctColorPalette, 3, 0, 1, 4);
    imgColorPalette = new ColourBox(pickers, "imgColorPalette");
    // This palette has its strip from the start, while pctColorPalette stays without one until
    // refreshPages sees the image effect chosen.
    imgColorPalette->setPicture(colourStrip());
    imgColorPalette->setMouseTracking(true);
    imgColorPalette->moved = [this](QMouseEvent* ev) {
        imgColorPalette->setCursor(Qt::CrossCursor);
        e.pickedColour(screenColour(ev->globalPosition().toPoint()));
    };
    p->addWidget(imgColorPalette, 4, 0, 1, 4);
    lblPickerNote = new QLabel(pickers);
    lblPickerNote->setObjectName(QStringLiteral("lblPickerNote"));
    lblPickerNote->setWordWrap(true);
    // Hidden until screenColour fails to read a pixel; the next successful read hides it again.
    lblPickerNote->hide();
    p->addWidget(lblPickerNote, 5, 0, 1, 4);
    grid->addWidget(pickers, 4, 0, 1, 4);
}

// Extends the grid that frames already has; the cast is unchecked, so that layout must be a
// QGridLayout.
void frmBrumalMatrix::buildPictureOptions(QWidget* frames) {
    auto* layout = static_cast<QGridLayout*>(frames->layout());
    layout->addWidget(new QLabel(QStringLiteral("Background Color"), frames), 2, 0);
    PictureBackGroundColor = new ColourBox(frames, "PictureBackGroundColor", shadesTip);
    PictureBackGroundColor->clicked = [this](QMouseEvent*) { e.chooseBoxColour(ColourBoxId::EffectBackground); };
    layout->addWidget(PictureBackGroundColor, 2, 1);
    const char* captions[] = {"Rotate Clockwise", "Rotate Anti-Clockwise", "No Rotation"};
    for (int i = 0; i < 3; ++i) {
        optRotate[i] = new QRadioButton(QString::fromLatin1(captions[i]), frames);
        optRotate[i]->setObjectName(QStringLiteral("optRotate%1").arg(i));
        // readBoxes runs first, so whatever it takes from the boxes is in place when the engine
        // handles the rotation.
        connect(optRotate[i], &QRadioButton::clicked, this, [this, i] {
            readBoxes();
            e.optRotate_Click(i);
        });
        layout->addWidget(optRotate[i], i, 3);
    }
    // An option of its own, apart from the rotation: a click marks it in
    // dark orange and sets nothing else.
    optColorPicture = new QRadioButton(QStringLiteral("Image"), frames);
    optColorPicture->setObjectName(QStringLiteral("optColorPicture"));
    // Radio buttons with the same parent exclude one another by default. Without this line,
    // choosing a rotation would clear this button and clicking it would clear the rotation.
    optColorPicture->setAutoExclusive(false);
    connect(optColorPicture, &QRadioButton::clicked, this, [this] {
        // A radio button that is not exclusive toggles when clicked, so a second click would
        // unmark it; this keeps it marked.
        optColorPicture->setChecked(true);
        const RGBParts c = modGradient::splitRGB(imageOptionOrange);
        optColorPicture->setStyleSheet(QStringLiteral("QRadioButton#optColorPicture { background-color: rgb(%1, %2, %3); }")
                                           .arg(c.red)
                                           .arg(c.green)
                                           .arg(c.blue));
    });
    layout->addWidget(optColorPicture, 2, 2);
}

// Sends the mouse on the grid to the engine, then adds the two sound colour boxes to the layout of
// frmSoundToMatrix, which must already be a QHBoxLayout.
void frmBrumalMatrix::connectPainting() {
    PicMatrix->moved = [this](QPointF at, Qt::MouseButtons buttons) { e.paintMoved(at.x(), at.y(), heldButton(buttons)); };
    PicMatrix->releasedButton = [this](QPointF at, Qt::MouseButton b) { e.paintReleased(at.x(), at.y(), buttonOf(b)); };

    auto* soundColours = static_cast<QHBoxLayout*>(frmSoundToMatrix->layout());
    soundColours->addWidget(new QLabel(QStringLiteral("Front Color"), frmSoundToMatrix));
    pctFrontColor = new ColourBox(frmSoundToMatrix, "pctFrontColor", shadesTip);
    pctFrontColor->clicked = [this](QMouseEvent*) { e.chooseBoxColour(ColourBoxId::FrontColour); };
    soundColours->addWidget(pctFrontColor);
    soundColours->addWidget(new QLabel(QStringLiteral("BackGround Color"), frmSoundToMatrix));
    pctBackColor = new ColourBox(frmSoundToMatrix, "pctBackColor", shadesTip);
    pctBackColor->clicked = [this](QMouseEvent*) { e.chooseBoxColour(ColourBoxId::BackColour); };
    soundColours->addWidget(pctBackColor);
}

// Tries the application's own widget under the point first and falls back to the screen only if
// that yields no image. The result is packed by joinRGB, or is -1 when both fail, and the mouse
// handlers pass that -1 on to pickedColour unchanged.
int32_t frmBrumalMatrix::screenColour(QPoint global) {
    QImage pixel;
    // The console's own windows are read directly (any display server allows that).
    if (QWidget* under = QApplication::widgetAt(global))
        pixel = under->grab(QRect(under->mapFromGlobal(global), QSize(1, 1))).toImage();
    if (pixel.isNull())
        if (QScreen* screen = QGuiApplication::screenAt(global)) {
            // grabWindow is given a position relative to the screen, not the desktop: on a screen
            // starting at x = 1920, global x = 2000 becomes 80.
            const QPoint local = global - screen->geometry().topLeft();
            pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
        }
    if (pixel.isNull() || pixel.width() < 1) {
        lblPickerNote->setText(QStringLiteral("The screen cannot be read here: the display refuses to give the colour "
                                              "under the cursor."));
        lblPickerNote->show();
        return -1;
    }
    lblPickerNote->hide();
    const QRgb c = pixel.pixel(0, 0);
    return modGradient::joinRGB(qRed(c), qGreen(c), qBlue(c));
}

// Does nothing until buildColourPage has created the bar, so the engine may report a gradient
// change earlier than that.
void frmBrumalMatrix::gradientChanged() {
    if (fraPointer) fraPointer->update();
}

// Copies the engine's state into the page controls. It uses widgets from all the page builders, so
// they must have run first. Many setters here emit change signals, and this method does not set
// refreshing itself; the caller has to, or the handlers would send the values back to the engine.
void frmBrumalMatrix::refreshPages() {
    // Set only when different, because setText moves the cursor to the end and would disturb
    // someone typing.
    if (TxtMsg->text() != e.text.TxtMsg) TxtMsg->setText(e.text.TxtMsg);
    TxtFont->setText(e.TxtFont);
    TxtSize->setText(e.TxtSize);
    TxtMsg->setFont(e.text.font);
    ChkNegrita->setChecked(e.text.font.bold());
    ChkItalic->setChecked(e.text.font.italic());
    CboConv->setCurrentIndex(e.text.CboConv);
    PicColorIni->setColour(e.text.textColour);
    PicBackGroundColor->setColour(e.text.backgroundColour);
    HSOffset->setValue(e.text.HSOffset);
    const std::pair<QPushButton*, bool> arrows[] = {
        {cLeft, e.text.cLeft}, {cUp, e.text.cUp}, {cRight, e.text.cRight}, {cDown, e.text.cDown}};
    // Each arrow is coloured by its own flag, so the display follows the engine even if several
    // directions are on.
    for (const auto& [b, on] : arrows) highlight(b, on ? BrumalMatrixEngine::selected : 16576);

    // The maximum goes first because setValue is limited by the current range: with an old maximum
    // of 10, a new offset of 20 would be cut to 10. A negative maximum is treated as 0.
    upDownOffset->setMaximum(std::max(0, e.offsetMaximum));
    upDownOffset->setValue(e.upDownOffset);
    if (txtOffset2->text() != e.txtOffset2) txtOffset2->setText(e.txtOffset2);
    // The spin box limits itself to 0 to 360 while the text box shows the engine's text as it is,
    // so an offset of 400 leaves the spin box at 360.
    upDownOffset2->setValue(int(BrumalMatrixEngine::value(e.txtOffset2)));

    for (int i = 0; i < 3; ++i) {
        hscrColor[i]->setValue(e.hscrColor[i]);
        if (txtColorDec[i]->text() != e.txtColorDec[i]) txtColorDec[i]->setText(e.txtColorDec[i]);
    }
    PicColorPicker->setColour(e.pickerColour);
    PictureBackGroundColor->setColour(e.backgroundColor);
    pctFrontColor->setColour(e.frontColor);
    pctBackColor->setColour(e.backColor);
    // The clamp keeps the index inside the three buttons: -1 selects the first and 5 the last.
    // Checking one clears the other two, as they exclude each other.
    optRotate[std::clamp(e.optRotate, 0, 2)]->setChecked(true);
    // The palette picture shows the colour strip once the image effect was chosen
    // (drawn once: this runs at every step the playback shows).
    if (e.effect == BrumalMatrixEngine::Effect::Image && !pctColorPalette->hasPicture())
        pctColorPalette->setPicture(colourStrip());
    // update only schedules a repaint, so frequent refreshes can be merged into one drawing of the
    // bar.
    fraPointer->update();
}
