/*
 * Lets the operator type the room's three sizes and pick a picture for each of its surfaces. The
 * size boxes are filled from the 3D control when the dialog is built, and their texts are read
 * back only on OK, which hands them to the engine and then has the visualizer unloaded and shown
 * again. A chosen picture takes another path: it is written straight into the show's wall texture
 * table, where the next load of the scene picks it up.
 */
#include "visualizer/ui/roomSize.h"

#include "platform/prompts.h"
#include "shell/numberText.h"
#include "shell/shell.h"
#include "shell/services/visualizerService.h"
#include "shell/ui/windowRegistry.h"
#include "visualizer/ui/pellamVisualizerForm.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The 3D view's own dialog: the window manager keeps it above the view,
// itself kept above the others.
roomSize::roomSize(pellamVisualizerForm& v) : QDialog(&v), visualizer(v) {
    setObjectName(QStringLiteral("roomSize"));
    setWindowTitle(QStringLiteral("Room Size"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    PellamVisualizer& control = visualizer.PellamVisualizer1();
    txtroomWidth = new QLineEdit(QString::number(control.getRoomWidth()), this);
    txtRoomDepth = new QLineEdit(QString::number(control.getRoomLength()), this);
    txtRoomHeigth = new QLineEdit(QString::number(control.getRoomHeight()), this);
    form->addRow(QStringLiteral("Width"), txtroomWidth);
    form->addRow(QStringLiteral("Depth"), txtRoomDepth);
    form->addRow(QStringLiteral("Height"), txtRoomHeigth);
    layout->addLayout(form);
    lstWalls = new QListWidget(this);
    // wallField counts by the order of these rows, from row 0, the ceiling, to row 5, the floor,
    // so the two lists must change together.
    lstWalls->addItems({QStringLiteral("Cieling"), QStringLiteral("Right Wall"), QStringLiteral("Left Wall"),
                        QStringLiteral("Back Wall"), QStringLiteral("Front Wall"), QStringLiteral("Floor")});
    connect(lstWalls, &QListWidget::itemClicked, this, [this] { lstWalls_MouseUp(); });
    layout->addWidget(lstWalls);
    imgWallTexturePreview = new QLabel(this);
    imgWallTexturePreview->setMinimumSize(96, 96);
    imgWallTexturePreview->setAlignment(Qt::AlignCenter);
    layout->addWidget(imgWallTexturePreview);
    auto* select = new QPushButton(QStringLiteral("Select Wall Texture for Selected Wall"), this);
    connect(select, &QPushButton::clicked, this, [this] { cmdSelectTexture_Click(); });
    layout->addWidget(select);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OKButton_Click(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { CancelButton_Click(); });
    layout->addWidget(buttons);
}

// Returns a pointer into the show's own table, so writing through it changes the show. A row
// outside 0 to 5, such as the -1 of a list with no current row, gives null.
QString* roomSize::wallField(int index) {
    clsWallTextures& w = shell().state.tables.wallTextures;
    QString* fields[6] = {&w.ceiling, &w.rightWall, &w.leftWall, &w.backWall, &w.frontWall, &w.floor};
    return index >= 0 && index < 6 ? fields[index] : nullptr;
}

void roomSize::preview(int index) {
    const QString* path = wallField(index);
    // Without a file to read, the label keeps the picture it had.
    if (!path || path->isEmpty() || !QFileInfo(*path).isFile()) return;
    const QPixmap picture(*path);
    if (!picture.isNull())
        imgWallTexturePreview->setPixmap(picture.scaled(imgWallTexturePreview->size(), Qt::KeepAspectRatio));
}

void roomSize::lstWalls_MouseUp() { preview(lstWalls->currentRow()); }

void roomSize::cmdSelectTexture_Click() {
    // A list can have a current row that is not selected, so both are asked; -1 stands for no
    // choice. Past the check below the index is a real row, so wallField cannot give null there.
    const int index = lstWalls->currentItem() && lstWalls->currentItem()->isSelected() ? lstWalls->currentRow() : -1;
    if (index < 0) {
        shell().prompts().messageBox(QStringLiteral("Please Select at least One Item in the listbox Above"),
                                     msgBox::OKOnly, QString());
        return;
    }
    FileDialogRequest request;
    request.folder = shell().programPath(QStringLiteral("3dObjects\\Wall Textures\\"));
    request.filter = QStringLiteral("Pictures (*.bmp *.BMP);;All files (*)");
    const QString chosen = shell().prompts().openFileName(request);
    if (chosen.isEmpty()) return;
    *wallField(index) = chosen;
    preview(index);
}

void roomSize::OKButton_Click() {
    // The engine takes height first, then width, then depth, which is not the order of the boxes
    // on the form.
    visualizer.engine().changeRoomSize(float(numberText::leadingValue(txtRoomHeigth->text())),
                                       float(numberText::leadingValue(txtroomWidth->text())),
                                       float(numberText::leadingValue(txtRoomDepth->text())));
    shell().state.showChanged = true;
    hide();
    // The visualizer (which owns this dialog) is rebuilt from the show once
    // this click has returned.
    QTimer::singleShot(0, qApp, [] {
        // The timer hangs on qApp and captures nothing, because unloading the visualizer takes
        // this dialog with it. The shell may also have gone before the timer fires.
        if (!hasShell()) return;
        shell().visualizer().unloadVisualizer();
        shell().visualizer().showVisualizer();
    });
}

void roomSize::CancelButton_Click() { reject(); }
