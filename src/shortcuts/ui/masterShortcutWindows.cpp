// The MASTER window and the built-in key list. The MASTER window hands its
// presses, dropped files and typed keys to MasterShortcuts: keypad digits
// gather a button number that Enter or keypad plus presses, and other keys
// but the main keyboard's digits go on to the main window's key handling.

#include "shortcuts/ui/masterShortcutWindows.h"

#include "platform/ui/keyCodes.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/shell.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowRegistry.h"
#include "shell/ui/windowFunctions.h"
#include "shortcuts/masterShortcuts.h"

#include <algorithm>

#include <QCloseEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr int columns = 8;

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
// The button of that number: a MASTER button with the number the window's
// filter and the drag and drop read, placed in the grid's row and column.
void addButton(QWidget* grid, int n) {
    auto* b = new MasterButton(grid);
    b->setObjectName(QStringLiteral("ShortcutCommand%1").arg(n));
    b->setProperty("buttonNumber", n);
    b->setAcceptDrops(true); // sequence files dropped on a button are assigned from it on
    static_cast<QGridLayout*>(grid->layout())->addWidget(b, (n - 1) / columns, (n - 1) % columns);
}

int buttonsIn(const QWidget* grid) { return grid->layout()->count(); }

std::unique_ptr<QWidget> newGrid() {
    auto grid = std::make_unique<QWidget>();
    new QGridLayout(grid.get());
    return grid;
}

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
// now, polished and measured as the window's first layout would: the window
// then sets only what changed since, and its layout finds the sizes kept.
void MasterGridAhead::slice() {
    if (!grid) {
        timer.stop();
        return;
    }
    const MasterShortcuts& master = shell().engine<MasterShortcuts>();
    const int upTo = std::min(buttonsIn(grid.get()) + buttonsPerSlice, int(MasterShortcuts::buttonCount));
    for (int n = buttonsIn(grid.get()) + 1; n <= upTo; ++n) {
        addButton(grid.get(), n);
        auto* b = static_cast<MasterButton*>(grid->layout()->itemAt(n - 1)->widget());
        b->setText(wholeCaptions::asWritten(master.caption(n)));
        b->setToolTip(master.entry(n));
        b->setFaceColour(master.colour(n));
        b->ensurePolished();
        b->sizeHint();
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
    auto* bar = new QMenuBar(this);
    QMenu* menu = bar->addMenu(QStringLiteral("Menu"));
    MasterShortcuts& master = shell().engine<MasterShortcuts>();
    connect(menu->addAction(QStringLiteral("Arrange Buttons Alphabetically")), &QAction::triggered, this,
            [&master] { master.arrangeAlphabetically(); });
    connect(menu->addAction(QStringLiteral("Arrange buttons by Chaser")), &QAction::triggered, this,
            [&master] { master.arrangeByChaser(); });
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
    auto* scroll = new QScrollArea(this);
    // The grid made ahead, finished here; or made whole here.
    std::unique_ptr<QWidget> made = MasterGridAhead::take();
    if (!made) made = newGrid();
    for (int n = buttonsIn(made.get()) + 1; n <= MasterShortcuts::buttonCount; ++n) addButton(made.get(), n);
    QWidget* grid = made.release();
    for (int n = 1; n <= MasterShortcuts::buttonCount; ++n) {
        auto* b = static_cast<QPushButton*>(grid->layout()->itemAt(n - 1)->widget());
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [n, &master] {
            master.pressLeft(n, QGuiApplication::keyboardModifiers() == Qt::ShiftModifier);
        });
        buttons[size_t(n)] = b;
    }
    // Captions and sizes first, so that the scroll area measures the grid once.
    master.onChanged = [this] { mirror(); };
    mirror();
    scroll->setWidget(grid);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll);
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("GET"));
}

Shortcuts::~Shortcuts() {
    if (hasShell())
        if (MasterShortcuts* m = shell().loadedEngine<MasterShortcuts>()) m->onChanged = nullptr;
}

QPushButton* Shortcuts::ShortcutCommand(int index) const {
    return index >= 1 && index <= MasterShortcuts::buttonCount ? buttons[size_t(index)] : nullptr;
}

void Shortcuts::mirror() {
    const MasterShortcuts& master = shell().engine<MasterShortcuts>();
    setWindowTitle(master.caption());
    // The buttons take the grid's font: a new size is set once, not 511 times.
    QFont face = font();
    face.setPointSize(master.fontSize());
    if (QWidget* grid = buttons[1]->parentWidget(); grid->font() != face) grid->setFont(face);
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
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) master.pressRight(n);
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
