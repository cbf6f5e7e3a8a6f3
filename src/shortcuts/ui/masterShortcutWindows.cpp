// The MASTER window and the built-in key list. The MASTER window hands its
// presses, dropped files and typed keys to MasterShortcuts: keypad digits
// gather a button number that Enter or keypad plus presses, and other keys
// but the main keyboard's digits go on to the main window's key handling.

#include "shortcuts/ui/masterShortcutWindows.h"

#include "platform/ui/keyCodes.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowRegistry.h"
#include "shell/ui/windowFunctions.h"
#include "shortcuts/masterShortcuts.h"
#include "shell/ui/twips.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include <QCloseEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// A MASTER button in its sequence's colour: the style's face in that colour
// on a ground of the same colour, as a style sheet's background colour
// paints it, and a cleared button as the style draws any button. The colour
// is the button's own and goes to the style at paint time: a sheet or a
// palette set on each of the 511 buttons made the first opening polish or
// propagate 511 of them with the stage standing still.
class MasterButton final : public QPushButton {
public:
    using QPushButton::QPushButton;
    void setFaceColour(int32_t bgr) {
        if (bgr == faceColour) return;
        faceColour = bgr;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        if (faceColour != MasterShortcuts::clearedColour) {
            const QColor colour(faceColour & 0xFF, (faceColour >> 8) & 0xFF, (faceColour >> 16) & 0xFF);
            painter.fillRect(rect(), colour);
            // The style keeps the face it draws in Qt's pixmap cache under
            // the palette's key: a palette coloured anew at each paint is a
            // new key, and each paint kept one more picture. The coloured
            // palette is made when the colour or the button's palette changes.
            if (facePaletteOf != palette().cacheKey() || facePalette.color(QPalette::Button) != colour) {
                facePalette = palette();
                facePalette.setColor(QPalette::Button, colour);
                facePaletteOf = palette().cacheKey();
            }
            option.palette = facePalette;
        }
        painter.drawControl(QStyle::CE_PushButton, option);
    }

private:
    int32_t faceColour = MasterShortcuts::clearedColour;
    QPalette facePalette;
    qint64 facePaletteOf = 0;
};
} // namespace

namespace {
using twips::px;

// The buttons of a grid, button n at n - 1, in the order they were made.
QList<QPushButton*> buttonsOf(const QWidget* grid) {
    return grid->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// The button of that number, out of sight until the window lays it out: a
// MASTER button with the number the window's filter and the drag and drop
// read.
MasterButton* addButton(QWidget* grid, int n) {
    auto* b = new MasterButton(grid);
    b->setObjectName(QStringLiteral("ShortcutCommand%1").arg(n));
    b->setProperty("buttonNumber", n);
    b->setAcceptDrops(true); // sequence files dropped on a button are assigned from it on
    b->move(0, px(MasterShortcuts::outOfSight));
    return b;
}

std::unique_ptr<QWidget> newGrid() { return std::make_unique<QWidget>(); }

MasterGridAhead* consoleMaker = nullptr;
constexpr int buttonsPerSlice = 24;
constexpr int sliceIntervalMs = 10;
} // namespace

MasterGridAhead::MasterGridAhead() {
    consoleMaker = this;
    timer.setInterval(sliceIntervalMs);
    QObject::connect(&timer, &QTimer::timeout, [this] { slice(); });
}

MasterGridAhead::~MasterGridAhead() {
    if (consoleMaker == this) consoleMaker = nullptr;
}

void MasterGridAhead::start() {
    if (grid || loadedForm<Shortcuts>()) return;
    grid = newGrid();
    timer.start();
}

// A slice of buttons, each with the caption, tip and colour the table gives
// now, polished as the window's first showing would: the window then sets
// only what changed since.
void MasterGridAhead::slice() {
    if (!grid) {
        timer.stop();
        return;
    }
    const MasterShortcuts& master = shell().engine<MasterShortcuts>();
    const int made = int(buttonsOf(grid.get()).size());
    const int upTo = std::min(made + buttonsPerSlice, int(MasterShortcuts::buttonCount));
    for (int n = made + 1; n <= upTo; ++n) {
        MasterButton* b = addButton(grid.get(), n);
        b->setText(wholeCaptions::asWritten(master.caption(n)));
        b->setToolTip(master.entry(n));
        b->setFaceColour(master.colour(n));
        b->ensurePolished();
    }
    if (upTo == MasterShortcuts::buttonCount) timer.stop();
}

std::unique_ptr<QWidget> MasterGridAhead::take() {
    if (!consoleMaker) return nullptr;
    consoleMaker->timer.stop();
    return std::move(consoleMaker->grid);
}

Shortcuts::Shortcuts() : buttons(size_t(MasterShortcuts::buttonCount) + 1, nullptr) {
    setObjectName(QStringLiteral("Shortcuts"));
    setWindowTitle(QStringLiteral("MASTER Shortcuts"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    QMenu* menu = bar->addMenu(QStringLiteral("Menu"));
    MasterShortcuts& master = shell().engine<MasterShortcuts>();
    // An arrangement lays the window out anew and keeps it above the others.
    connect(menu->addAction(QStringLiteral("Arrange Buttons Alphabetically")), &QAction::triggered, this,
            [this, &master] {
                master.arrangeAlphabetically();
                Formontop::setFormOnTop(this, -1);
            });
    connect(menu->addAction(QStringLiteral("Arrange buttons by Chaser")), &QAction::triggered, this, [this, &master] {
        master.arrangeByChaser();
        Formontop::setFormOnTop(this, -1);
    });
    QMenu* font = menu->addMenu(QStringLiteral("Change Font Size"));
    connect(font->addAction(QStringLiteral("Increase Font Size")), &QAction::triggered, this,
            [&master] { master.changeFontSize(1); });
    connect(font->addAction(QStringLiteral("Decrease Font Size")), &QAction::triggered, this,
            [&master] { master.changeFontSize(-1); });
    showNumbersAction = menu->addAction(QStringLiteral("Show Seqeunce Numbers"));
    showNumbersAction->setCheckable(true);
    showNumbersAction->setChecked(master.showNumbers());
    connect(showNumbersAction, &QAction::toggled, this, [&master](bool on) { master.setShowNumbers(on); });
    connect(menu->addAction(wholeCaptions::asWritten(QStringLiteral("View Sequence Folder (Drag & Drop)"))), &QAction::triggered, this,
            [&master] { master.clkDragDrop_Click(); });
    layout->setMenuBar(bar);
    // The buttons made ahead, finished here; or made whole here.
    std::unique_ptr<QWidget> made = MasterGridAhead::take();
    if (!made) made = newGrid();
    for (int n = int(buttonsOf(made.get()).size()) + 1; n <= MasterShortcuts::buttonCount; ++n) addButton(made.get(), n);
    grid = made.release();
    grid->setObjectName(QStringLiteral("masterButtons"));
    std::tie(buttonWidth, buttonHeight) = master.buttonSize();
    const QList<QPushButton*> made511 = buttonsOf(grid);
    for (int n = 1; n <= MasterShortcuts::buttonCount; ++n) {
        QPushButton* b = made511[n - 1];
        b->installEventFilter(this);
        b->resize(px(buttonWidth), px(buttonHeight));
        buttons[size_t(n)] = b;
    }
    // The first button shown while the window is one column wide.
    Slider1 = new QSlider(Qt::Vertical, grid);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setRange(1, 500);
    Slider1->setInvertedAppearance(true); // the first buttons at the top
    Slider1->setInvertedControls(true);
    Slider1->move(px(buttonWidth + 200), px(100));
    Slider1->hide();
    connect(Slider1, &QSlider::valueChanged, this, [this](int first) { showFrom(first); });
    master.onChanged = [this] { mirror(); };
    mirror();
    layout->addWidget(grid, 1);
    // At first four columns of ten buttons.
    resize(px(120 + 4 * int32_t(std::nearbyint((buttonWidth + 25) * 1.02)) + 300),
           px(int32_t(11.5 * buttonHeight)) + bar->sizeHint().height());
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("GET"));
}

Shortcuts::~Shortcuts() {
    if (hasShell())
        if (MasterShortcuts* m = shell().loadedEngine<MasterShortcuts>()) m->onChanged = nullptr;
}

QPushButton* Shortcuts::ShortcutCommand(int index) const {
    return index >= 1 && index <= MasterShortcuts::buttonCount ? buttons[size_t(index)] : nullptr;
}

void Shortcuts::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Shortcuts::Form_Resize() {
    const MasterLayout l = MasterShortcuts::layOut(width() * twips::perPixel, height() * twips::perPixel,
                                                   Slider1->sizeHint().width() * twips::perPixel, buttonWidth,
                                                   buttonHeight);
    // Beside one column the slider stands over the start of the second.
    place(l.places, l.sliderLeft ? px(*l.sliderLeft) : std::numeric_limits<int>::max());
    if (l.sliderHeight) Slider1->resize(Slider1->sizeHint().width(), px(*l.sliderHeight));
    if (l.sliderLeft) Slider1->move(px(*l.sliderLeft), Slider1->y());
    if (l.sliderLargeChange) Slider1->setPageStep(*l.sliderLargeChange);
    if (l.sliderShown) {
        Slider1->setVisible(*l.sliderShown);
        Slider1->raise();
    }
    if (l.windowWidth && px(*l.windowWidth) != width()) resize(px(*l.windowWidth), height());
}

void Shortcuts::showFrom(int first) {
    place(MasterShortcuts::stackFrom(first, height() * twips::perPixel, buttonHeight), std::numeric_limits<int>::max());
}

void Shortcuts::place(const std::vector<MasterPlace>& places, int hiddenFromLeft) {
    for (int n = 1; n <= MasterShortcuts::buttonCount; ++n) {
        const MasterPlace& p = places[size_t(n)];
        QPushButton* b = buttons[size_t(n)];
        const QPoint to(p.left ? px(*p.left) : b->x(), p.top ? px(*p.top) : b->y());
        if (to != b->pos()) b->move(to);
        // Out of sight, or reaching under the slider beside the one column: hidden.
        const bool seen = p.top != MasterShortcuts::outOfSight && to.x() + b->width() <= hiddenFromLeft;
        if (b->isVisibleTo(this) != seen) b->setVisible(seen);
    }
}

void Shortcuts::mirror() {
    const MasterShortcuts& master = shell().engine<MasterShortcuts>();
    setWindowTitle(master.caption());
    // The buttons take the grid's font: a new size is set once, not 511 times.
    QFont face = font();
    face.setPointSize(master.fontSize());
    if (grid->font() != face) grid->setFont(face);
    for (int n = 1; n <= MasterShortcuts::buttonCount; ++n) {
        auto* b = static_cast<MasterButton*>(buttons[size_t(n)]);
        const QString caption = wholeCaptions::asWritten(master.caption(n));
        if (b->text() != caption) b->setText(caption);
        const QString tip = master.entry(n);
        if (b->toolTip() != tip) b->setToolTip(tip);
        b->setFaceColour(master.colour(n));
    }
}

namespace {
// The local files a drag carries, in its order; empty when it carries anything else.
QStringList droppedFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return {};
        files << url.toLocalFile();
    }
    return files;
}
} // namespace

bool Shortcuts::eventFilter(QObject* watched, QEvent* event) {
    const int n = watched->property("buttonNumber").toInt();
    if (n >= 1 && n <= MasterShortcuts::buttonCount) {
        MasterShortcuts& master = shell().engine<MasterShortcuts>();
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            // A button plays as it is pressed; a right press without Shift chooses it.
            const auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton)
                master.pressLeft(n, e->modifiers() == Qt::ShiftModifier);
            else if (e->button() == Qt::RightButton && !(e->modifiers() & Qt::ShiftModifier))
                master.pressRight(n);
            break;
        }
        case QEvent::KeyPress: {
            // Space on a focused button presses it, as a left press does.
            const auto* e = static_cast<QKeyEvent*>(event);
            if (e->key() != Qt::Key_Space) break;
            if (!e->isAutoRepeat()) master.pressLeft(n, false);
            return true;
        }
        case QEvent::KeyRelease:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) return true;
            break;
        case QEvent::DragEnter: {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            if (!droppedFiles(drag->mimeData()).isEmpty()) drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = droppedFiles(drop->mimeData());
            if (files.isEmpty()) return true;
            drop->acceptProposedAction();
            master.dropFiles(n, files);
            return true;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Shortcuts::keyPressEvent(QKeyEvent* event) {
    if (const int code = keyCodes::keyCode(*event))
        shell().engine<MasterShortcuts>().Form_KeyDown(code, keyCodes::shiftState(*event));
    else
        QWidget::keyPressEvent(event);
}

void Shortcuts::closeEvent(QCloseEvent* event) {
    shell().engine<MasterShortcuts>().windowClosed();
    QWidget::closeEvent(event);
}

void Shortcuts::keyReleaseEvent(QKeyEvent* event) {
    if (const int code = keyCodes::keyCode(*event))
        shell().engine<MasterShortcuts>().Form_KeyUp(code, keyCodes::shiftState(*event));
    else
        QWidget::keyReleaseEvent(event);
}

ShortcutsDefined::ShortcutsDefined() {
    setObjectName(QStringLiteral("ShortcutsDefined"));
    setWindowTitle(QStringLiteral("Shortcuts Defined"));
    setStyleSheet(QStringLiteral("ShortcutsDefined#ShortcutsDefined { background-color: #404040; }"));
    auto* layout = new QVBoxLayout(this);
    List1 = new QListWidget(this);
    List1->addItems(builtInShortcutRows());
    layout->addWidget(List1);
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("GET"));
}
