#pragma once
// The "Dmx Input" window: the interfaces to use as DMX receivers, the button
// that starts and stops input, and the event table with its drop-down and
// number editors laid over the chosen cell. It mirrors the DmxInput engine.

#include <QWidget>

class DmxInput;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

class frmDmxInput : public QWidget {
    Q_OBJECT
public:
    explicit frmDmxInput(QWidget* parent = nullptr);
    ~frmDmxInput() override;

    void Form_Load();
    // Loads a profile; an empty name asks for it. A damaged file is refused
    // with a message and the table stays as it was.
    void loadDmxInputProfile(const QString& fileName);
    void clkOpenDmxInputProfile_Click() { loadDmxInputProfile(QString()); }
    void clkSaveDmxInputProfile_Click();
    void clkCloseMe_Click();
    void clkInsertEvent_Click();
    void clkAddEvent_Click();
    void clkRemoveEvent_Click();
    void clkClearAll_Click();
    void flxgrdScheduleGrid_Click(int row, int column);
    void Combo1_Click(const QString& picked);
    void Text1_Change();
    // Return moves to the next cell (a new row after the last column).
    void Text1_Return();
    void cmdActivate_Click();

    QListWidget* lstDmxDevices = nullptr;
    QPushButton* cmdActivate = nullptr;
    QTableWidget* flxgrdScheduleGrid = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* lblInstuctions = nullptr;
    QAction *openProfile = nullptr, *saveProfile = nullptr, *closeMe = nullptr;
    QAction *insertEvent = nullptr, *addEvent = nullptr, *removeEvent = nullptr, *clearAll = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    DmxInput& engine();
    void setGridHeaders(bool patch);
    void showTable();
    void showList();
    void showComboEditor();
    void showTextEditor();
    void placeEditor(QWidget* editor);
    // Grid position of the current cell (row from 0 = event row 1).
    int currentRow = 0, currentColumn = 0;
    bool filling = false;
};
