/*
 * Lets the user walk through folders, pick a model file and insert it with a scale and a colour.
 * Changing the folder refills both lists, and clicking a file remembers its full path and asks the
 * engine for a preview. The insert button then hands the path, the three scales and the colour to
 * the engine and shows whatever text it answers.
 */
#include "visualizer/ui/frmInsertObject.h"

#include "platform/prompts.h"
#include "shell/numberText.h"
#include "shell/shell.h"
#include "visualizer/visualizerEngine.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// The engine is kept by reference, so it must outlive this dialog.
frmInsertObject::frmInsertObject(VisualizerEngine& e, QWidget* view) : QDialog(view), engine(e) {
    setObjectName(QStringLiteral("frmInsertObject"));
    setWindowTitle(QStringLiteral("Insert .3ds Object From File"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Folders"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral(".3ds Files"), this), 0, 1, 1, 3);
    dirLabel = new QLabel(this);
    dirLabel->setWordWrap(true);
    grid->addWidget(dirLabel, 1, 0, 1, 4);
    dirList = new QListWidget(this);
    dirList->setObjectName(QStringLiteral("dirList"));
    fl3dsFilelist = new QListWidget(this);
    fl3dsFilelist->setObjectName(QStringLiteral("fl3dsFilelist"));
    grid->addWidget(dirList, 2, 0);
    grid->addWidget(fl3dsFilelist, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Scale Model"), this), 3, 0);
    const char* axes[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(axes[i]), this), 4, i + 1);
        txtScale[size_t(i)] = new QLineEdit(QStringLiteral("100"), this);
        txtScale[size_t(i)]->setObjectName(QStringLiteral("txtScale%1").arg(i));
        connect(txtScale[size_t(i)], &QLineEdit::textChanged, this, [this, i] { txtScale_Change(i); });
        grid->addWidget(txtScale[size_t(i)], 5, i + 1);
    }
    cmdSelectColor = new QPushButton(QStringLiteral("Select Color"), this);
    cmdSelectColor->setObjectName(QStringLiteral("cmdSelectColor"));
    CmdInsertCurrentModel = new QPushButton(QStringLiteral("Insert Current Object"), this);
    grid->addWidget(cmdSelectColor, 6, 0);
    grid->addWidget(CmdInsertCurrentModel, 6, 1, 1, 3);
    connect(dirList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // Resolves the item against the current folder, and setFolder then cleans the path: the
        // \"..\" entry in a folder a/b gives a/b/.., which becomes a.
        setFolder(QDir(currentFolder).absoluteFilePath(item->text()));
    });
    connect(fl3dsFilelist, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { fl3dsFilelist_Click(item->text()); });
    connect(cmdSelectColor, &QPushButton::clicked, this, [this] { cmdSelectColor_Click(); });
    connect(CmdInsertCurrentModel, &QPushButton::clicked, this, [this] { CmdInsertCurrentModel_Click(); });

    // Form_Load: the models' folder, made when missing.
    const QString models = shell().programPath(QStringLiteral("3dObjects\\"));
    if (!QDir(models).exists()) QDir().mkpath(models);
    setFolder(models);
}

void frmInsertObject::setFolder(const QString& path) {
    currentFolder = QDir::cleanPath(path);
    dirLabel->setText(QDir::toNativeSeparators(currentFolder));
    dirList->clear();
    dirList->addItem(QStringLiteral(".."));
    // The entry for the parent is added by hand above, so it is left out here and stays first,
    // ahead of the sorted names.
    dirList->addItems(QDir(currentFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    // The file list depends on currentFolder, so it is refilled after that has been set.
    dirList_Change();
}

void frmInsertObject::dirList_Change() {
    fl3dsFilelist->clear();
    const QStringList models = QDir(currentFolder).entryList({QStringLiteral("*.3ds")}, QDir::Files,
                                                             QDir::Name | QDir::IgnoreCase);
    fl3dsFilelist->addItems(models);
}

void frmInsertObject::fl3dsFilelist_Click(const QString& fileName) {
    // The full path is stored, so the chosen model stays the one to insert after the user moves to
    // another folder.
    currentModelPath = QDir(currentFolder).filePath(fileName);
    engine.previewModel(currentModelPath);
}

void frmInsertObject::txtScale_Change(int index) {
    QLineEdit* box = txtScale[size_t(index)];
    const double v = numberText::leadingValue(box->text());
    // Accepts values above 0 and below 1000 and turns others into 0. setText fires textChanged
    // again and re-enters this method; the comparison with \"0\" ends that second call.
    if ((v >= 1000 || !(v > 0)) && box->text() != QLatin1String("0")) box->setText(QStringLiteral("0"));
}

void frmInsertObject::cmdSelectColor_Click() {
    const int chosen = shell().prompts().chooseColour(colour);
    // A negative answer means no colour was chosen, so the earlier one stays.
    if (chosen < 0) return;
    colour = chosen;
    // Red sits in the lowest byte: 0x0000FF gives red 255, green 0, blue 0, and the button turns
    // #ff0000.
    const QColor c(chosen & 0xFF, (chosen >> 8) & 0xFF, (chosen >> 16) & 0xFF);
    cmdSelectColor->setStyleSheet(QStringLiteral("QPushButton#cmdSelectColor { background-color: %1; }").arg(c.name()));
}

void frmInsertObject::CmdInsertCurrentModel_Click() {
    // The preview goes first, so it does not stay in the scene beside the inserted object.
    engine.removePreview();
    std::array<float, 3> scales{};
    for (size_t i = 0; i < 3; ++i) scales[i] = float(numberText::leadingValue(txtScale[i]->text()));
    const QString answer = engine.insertModelFile(currentModelPath, scales, colour);
    // An empty answer means there is nothing to report.
    if (!answer.isEmpty()) shell().prompts().messageBox(answer, msgBox::OKOnly, QString());
}
