#pragma once
// The 3D visualizer window: the 3D control, the menu bar of rendering,
// view and room commands, and the coordinate panel of edit mode. Loading
// builds the scene from the show (VisualizerEngine); unloading writes the
// fixtures' places back. Every key goes to the console's key shortcuts first.

#include "visualizer/visualizerEngine.h"

#include <QMainWindow>
#include <array>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class frmInsertObject;
class roomSize;

// Shown while an object is being deleted.
class frmObjectDeleteStatus final : public QWidget {
    Q_OBJECT
public:
    explicit frmObjectDeleteStatus(QWidget* parent = nullptr);
};

class pellamVisualizerForm final : public QMainWindow, public VisualizerEngineView {
    Q_OBJECT
public:
    pellamVisualizerForm();
    ~pellamVisualizerForm() override;

    VisualizerEngine& engine() { return *engine_; }
    PellamVisualizer& PellamVisualizer1() { return *control; }
    QWidget* controlWidget() { return controlView; }

    // Menu commands (the items' triggers).
    QAction* beamQualityItem(VisualizerEngine::Quality q);
    QAction* fogItem(int index); // 0 low, 1 medium, 2 dense
    QAction* clkShadowsOn = nullptr;
    QAction* clkShadowsOff = nullptr;
    QAction* clkEditMode = nullptr;
    QAction* clkViewMode = nullptr;
    QAction* autoRotate = nullptr;
    QAction* roomSizeClick = nullptr;
    QAction* loadNewObjectClick = nullptr;
    // The fixed views by caption ("Front" .. "Isometric Side").
    QAction* viewItem(const QString& caption);

    // The coordinate panel.
    QFrame* frm3DCoordinates = nullptr;
    std::array<QLineEdit*, 7> coordinateText{};
    QToolButton* cmdFixtureList = nullptr;
    void udCoordiantes_UpClick(int index);
    void udCoordiantes_DownClick(int index);
    void cmdFixtureList_MenuClick(int item);

    // The dialogs it opens (null until opened).
    roomSize* roomSizeDialog() { return roomSize_.get(); }
    frmInsertObject* insertDialog() { return insert_.get(); }
    frmObjectDeleteStatus* deleteStatus() { return deleteStatus_.get(); }
    void showRoomSize();
    void showInsertObject();

    // The window's key handling: the shortcuts, then Delete on the edited object.
    void Form_KeyDown(int keyCode, int shift);
    void Form_KeyUp(int keyCode, int shift);

    void engineChanged() override;
    void unloadAfterError(const QString& message) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    PellamVisualizer* control = nullptr;
    QWidget* controlView = nullptr;
    std::unique_ptr<VisualizerEngine> engine_;
    std::array<QAction*, 3> quality{}, fog{};
    std::vector<QAction*> views;
    std::vector<QWidget*> fixtureControls; // labels, boxes 0-5 and their up/down buttons
    std::unique_ptr<roomSize> roomSize_;
    std::unique_ptr<frmInsertObject> insert_;
    std::unique_ptr<frmObjectDeleteStatus> deleteStatus_;
    bool unloaded = false;
    void buildMenus();
    QFrame* buildPanel();
    void deleteEditedObject();
    void syncBoxes();
};
