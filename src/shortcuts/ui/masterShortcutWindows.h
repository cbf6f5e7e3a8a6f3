#pragma once
// The MASTER shortcuts window (Shortcuts): 511 buttons bound to the show's
// MASTER table, coloured by their sequence's state; and the built-in
// keyboard shortcut list (ShortcutsDefined).

#include <QWidget>
#include <vector>

class QPushButton;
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

protected:
    // Right presses choose a button; files dropped on a button are assigned from it on.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A typed button number (keypad digits, then Enter) and the console's keys.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Closing unloads the window: a number typed into its caption is dropped.
    void closeEvent(QCloseEvent* event) override;

private:
    std::vector<QPushButton*> buttons; // 1..511 (index 0 unused)
    QAction* showNumbersAction = nullptr;
};

class ShortcutsDefined : public QWidget {
    Q_OBJECT
public:
    ShortcutsDefined();
    QListWidget* List1 = nullptr;
};
