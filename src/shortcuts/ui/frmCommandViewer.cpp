/*
 * Translates between the command text stored for a playback step and a form with a type, two
 * parameters and notes. load() notes which playback and step are current, has
 * stepCommands::parse() split the text and fills the boxes; cmdSave_Click() joins them with
 * stepCommands::encode() and writes to the step noted by load(). load() must therefore run before
 * a save. setupForm() adapts the captions and the file filter to the type, both after loading and
 * when the user picks another one.
 */
#include "shortcuts/ui/frmCommandViewer.h"

#include "platform/prompts.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutFiles.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/stepCommands.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* label(QWidget* parent, const QString& text, const char* name) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

const QString mediaFilter = QStringLiteral("Media files (*.mp3 *.mpg *.avi *.wav *.mid);;WAVE files (*.wav);;"
                                           "MP3 Files (*.mp3);;All Files (*)");

} // namespace

frmCommandViewer::frmCommandViewer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCommandViewer"));
    setWindowTitle(QStringLiteral("Command Builder"));
    // The selector names class and object, so the dark background applies to the window itself and
    // not to its child widgets, while the labels get light text.
    setStyleSheet(QStringLiteral("frmCommandViewer#frmCommandViewer { background-color: #404040; }"
                                 "frmCommandViewer QLabel { color: #E0E0E0; }"));
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // gives it.
    setAttribute(Qt::WA_StyledBackground, true);
    cmboCommandType = new QComboBox(this);
    cmboCommandType->setObjectName(QStringLiteral("cmboCommandType"));
    cmboCommandType->setPlaceholderText(QStringLiteral("Select Event Type"));
    // Items are added in the order of types(), so a combo index can serve directly as the position
    // used by parse(), encode() and setupForm().
    for (const stepCommands::Type& t : stepCommands::types()) cmboCommandType->addItem(QString::fromLatin1(t.item));
    lblParam1 = label(this, QStringLiteral("Parameter One"), "lblParam1");
    txtParamOne = new QLineEdit(this);
    txtParamOne->setObjectName(QStringLiteral("txtParamOne"));
    cmdOpenFile = new QPushButton(QStringLiteral("..."), this);
    cmdOpenFile->setObjectName(QStringLiteral("cmdOpenFile"));
    lblParam2 = label(this, QStringLiteral("Parameter Two"), "lblParam2");
    txtParam2 = new QLineEdit(this);
    txtParam2->setObjectName(QStringLiteral("txtParam2"));
    txtNotes = new QPlainTextEdit(this);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    cmdSave = new QPushButton(QStringLiteral("Save Settings"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label(this, QStringLiteral("Command"), "lblCommnadtype"));
    layout->addWidget(cmboCommandType);
    layout->addWidget(lblParam1);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtParamOne, 1);
    fileRow->addWidget(cmdOpenFile);
    layout->addLayout(fileRow);
    layout->addWidget(lblParam2);
    layout->addWidget(txtParam2);
    layout->addWidget(label(this, QStringLiteral("Scene Notes"), "Label2"));
    layout->addWidget(txtNotes);
    layout->addWidget(cmdSave);

    // activated fires for a choice made by the user and not for setCurrentIndex(), which is why
    // load() calls setupForm() itself.
    connect(cmboCommandType, &QComboBox::activated, this, [this] { setupForm(); });
    connect(cmdOpenFile, &QPushButton::clicked, this, [this] { cmdOpenFile_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
}

void frmCommandViewer::load() {
    PlaybackQueries& pb = shell().playbackQueries();
    // Both numbers are kept because the playback can move on, or another become current, while the
    // window is open. Saving uses these and does not ask again.
    editedPlayback = shell().state.currentPlayback;
    editedStep = pb.thecurrentStep(editedPlayback);
    const stepCommands::Parsed p = stepCommands::parse(pb.getSceneStringLong(editedPlayback));
    cmboCommandType->setCurrentIndex(p.position);
    // Must come before the boxes are filled: for the "none" type setupForm() clears both
    // parameters and would wipe what had just been loaded.
    setupForm();
    txtParamOne->setText(p.param1);
    txtParam2->setText(p.param2);
    txtNotes->setPlainText(p.notes);
}

void frmCommandViewer::setupForm() {
    const int position = cmboCommandType->currentIndex();
    // The index is -1 while no type is selected; it must not reach the types() lookup below.
    if (position < 0) return;
    // A step without a command has no parameters. The notes are left alone, as they belong to the
    // step whatever its type.
    if (position == stepCommands::nonePosition) {
        txtParamOne->clear();
        txtParam2->clear();
        return;
    }
    const stepCommands::Type& t = stepCommands::types()[size_t(position)];
    lblParam1->setText(QString::fromLatin1(t.param1));
    lblParam2->setText(QString::fromLatin1(t.param2));
    // Chosen by the type's code and not by its position, so reordering the list does not mix up
    // the filters.
    switch (t.code) {
    case 3: fileFilter = QStringLiteral("Sequences (*.YSQ)"); break;
    case 5: fileFilter = QStringLiteral("Schedules (*.ysc)"); break;
    case 6:
    case 8: fileFilter = mediaFilter; break;
    default: break;
    }
}

void frmCommandViewer::cmdOpenFile_Click() {
    FileDialogRequest r;
    r.title = QStringLiteral("Command Builder");
    // fileFilter stays empty until a type that has its own filter is selected; all files are
    // offered until then.
    r.filter = fileFilter.isEmpty() ? QStringLiteral("All Files (*)") : fileFilter;
    r.fileName = fileName;
    // A sequence is looked for in the shown page's folder.
    if (cmboCommandType->currentIndex() == stepCommands::positionOf(3))
        r.folder = shortcutFiles::pageFolder(shell().engine<ShortcutPages>().currentPage);
    else if (!fileName.isEmpty())
        r.folder = QFileInfo(fileName).absolutePath();
    const QString chosen = shell().prompts().openFileName(r);
    // A cancelled dialog leaves the box as it was.
    if (chosen.isEmpty()) return;
    // Remembered as the dialog's starting point for next time. The box may be edited by hand
    // afterwards without changing it.
    fileName = chosen;
    txtParamOne->setText(chosen);
}

void frmCommandViewer::cmdSave_Click() {
    const int position = cmboCommandType->currentIndex();
    if (position < 0) {
        shell().prompts().messageBox(QStringLiteral("Please select the type of command first"));
        return;
    }
    const QString text =
        stepCommands::encode(position, txtParamOne->text(), txtParam2->text(), txtNotes->toPlainText());
    // editedStep is passed along so that the text goes to the step that was opened, even if the
    // playback has since advanced.
    shell().playbackRecording().setSceneStringLong(editedPlayback, text, editedStep);
    close();
}

// Save and the close box: the step grid shows the command; the window is
// unloaded once the close has been handled.
void frmCommandViewer::closeEvent(QCloseEvent* event) {
    // Runs on every close, saved or not; after a save the new text is already stored when the grid
    // is refreshed.
    shell().playbackViews().updateDisplayData(editedPlayback);
    event->accept();
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) unloadForm<frmCommandViewer>();
    });
}
