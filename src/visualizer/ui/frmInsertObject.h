#pragma once
// "Insert .3ds Object From File": browse the folders below the program
// folder, click a .3ds model to preview it in the visualizer, set the scale
// and colour, and insert it as the show's next 3D object.

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class VisualizerEngine;

class frmInsertObject final : public QDialog {
    Q_OBJECT
public:
    // Over the 3D view that opens it, which the window manager keeps it above.
    frmInsertObject(VisualizerEngine& engine, QWidget* view);

    QLabel* dirLabel = nullptr;
    QListWidget* dirList = nullptr;
    QListWidget* fl3dsFilelist = nullptr;
    std::array<QLineEdit*, 3> txtScale{};
    QPushButton* cmdSelectColor = nullptr;
    QPushButton* CmdInsertCurrentModel = nullptr;

    // The folder the lists show (real path).
    QString folder() const { return currentFolder; }
    void setFolder(const QString& path);
    void fl3dsFilelist_Click(const QString& fileName);
    void txtScale_Change(int index);
    void cmdSelectColor_Click();
    void CmdInsertCurrentModel_Click();

    QString currentModelPath;
    int colour = 0; // the colour dialog's colour, 0x00BBGGRR

private:
    VisualizerEngine& engine;
    QString currentFolder;
    void dirList_Change();
};
