#pragma once
// The MASTER shortcuts window (Shortcuts): 511 buttons bound to the show's
// MASTER table, coloured by their sequence's state; and the built-in
// keyboard shortcut list (ShortcutsDefined).

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

struct MasterPlace;
class QPushButton;
class QSlider;
class QListWidget;
class QAction;

class Shortcuts : public QWidget {
    Q_OBJECT
public:
    Shortcuts();
    ~Shortcuts() override;
    QPushButton* ShortcutCommand(int index) const;
    // Rebuilds captions, tooltips and colours from the table.
    void mirror();
    // Lays the buttons out in columns for the window's size (and the slider
    // of a one-column window).
    void Form_Resize();
    // The vertical slider of a one-column window: its value is the first button shown.
    QSlider* Slider1 = nullptr;

protected:
    // A left press (or Space) plays a button, a right press chooses it;
    // files dropped on a button are assigned from it on.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A typed button number (keypad digits, then Enter) and the console's keys.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Closing unloads the window: a number typed into its caption is dropped.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The buttons from `first` on, in one column.
    void showFrom(int first);
    // Buttons out of sight, or reaching past `hiddenFromLeft` pixels, are hidden.
    void place(const std::vector<MasterPlace>& places, int hiddenFromLeft);
    QWidget* grid = nullptr; // below the menu bar: the buttons and the slider
    int32_t buttonWidth = 0, buttonHeight = 0; // twips
    std::vector<QPushButton*> buttons; // 1..511 (index 0 unused)
    QAction* showNumbersAction = nullptr;
};

// The MASTER window's buttons made ahead of the window's first opening, a
// slice of buttons at each turn of the timer, so that the opening does not
// hold the refresh tick while 511 buttons are made and polished. The first window made takes the grid (whole or
// finished by the window); once taken, nothing runs until start() again.
class MasterGridAhead {
public:
    MasterGridAhead();
    ~MasterGridAhead();
    MasterGridAhead(const MasterGridAhead&) = delete;
    MasterGridAhead& operator=(const MasterGridAhead&) = delete;
    // Starts a grid when none waits; a window that is loaded needs none.
    void start();
    bool making() const { return timer.isActive(); }
    // The grid of the console's maker with what it holds so far, or null.
    static std::unique_ptr<QWidget> take();

private:
    void slice();
    std::unique_ptr<QWidget> grid;
    QTimer timer;
};

class ShortcutsDefined : public QWidget {
    Q_OBJECT
public:
    ShortcutsDefined();
    QListWidget* List1 = nullptr;
};
