#pragma once
// "Room Size": the room's width, depth and height and the pictures of its
// six surfaces. OK applies the size, rebuilds the visualizer from the show
// and marks the show changed; Cancel leaves the room as it is, and the next
// opening shows its size afresh.

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class pellamVisualizerForm;

class roomSize final : public QDialog {
    Q_OBJECT
public:
    explicit roomSize(pellamVisualizerForm& visualizer);

    QLineEdit* txtroomWidth = nullptr;
    QLineEdit* txtRoomDepth = nullptr;
    QLineEdit* txtRoomHeigth = nullptr;
    QListWidget* lstWalls = nullptr;
    QLabel* imgWallTexturePreview = nullptr;

    void lstWalls_MouseUp();
    void cmdSelectTexture_Click();
    void OKButton_Click();
    void CancelButton_Click();

private:
    pellamVisualizerForm& visualizer;
    // The show's picture path of list entry 0..5.
    QString* wallField(int index);
    void preview(int index);
};
