#include "platform/ui/qtPrompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFontDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace {

void standAbove(QWidget& w) {
    w.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QTimer::singleShot(0, &w, [&w] {
        w.raise();
        w.activateWindow();
    });
}

// The console keeps some tool windows above all others (the DMX output, the
// scheduler, the FX tool). A question shown as an ordinary window opens under
// them, and the console then waits for an answer the operator cannot see.
// So every question stands above every window while it is up, and takes the
// focus once the window system shows it.
int askAbove(QDialog& d) {
    d.setWindowModality(Qt::ApplicationModal);
    standAbove(d);
    return d.exec();
}

QString titleOr(const QString& title) { return title.isEmpty() ? QStringLiteral("VarnelDMX") : title; }

} // namespace

void showAboveEveryWindow(QWidget& window) {
    standAbove(window);
    window.show();
    window.raise();
}

int QtPrompts::messageBox(const QString& text, int buttons, const QString& title) {
    const Asking asking(*this);
    QMessageBox box;
    box.setWindowTitle(titleOr(title));
    box.setText(text);
    const int icon = buttons & 0x70;
    box.setIcon(icon == msgBox::Critical ? QMessageBox::Critical
                : icon == msgBox::Question ? QMessageBox::Question
                : icon == msgBox::Exclamation ? QMessageBox::Warning
                : icon == msgBox::Information ? QMessageBox::Information
                                              : QMessageBox::NoIcon);
    struct Choice { QMessageBox::StandardButton button; int answer; };
    std::vector<Choice> choices;
    switch (buttons & 0x0F) {
    case msgBox::OKCancel: choices = {{QMessageBox::Ok, msgBox::OK}, {QMessageBox::Cancel, msgBox::Cancel}}; break;
    case msgBox::AbortRetryIgnore:
        choices = {{QMessageBox::Abort, msgBox::Abort}, {QMessageBox::Retry, msgBox::Retry}, {QMessageBox::Ignore, msgBox::Ignore}};
        break;
    case msgBox::YesNoCancel:
        choices = {{QMessageBox::Yes, msgBox::Yes}, {QMessageBox::No, msgBox::No}, {QMessageBox::Cancel, msgBox::Cancel}};
        break;
    case msgBox::YesNo: choices = {{QMessageBox::Yes, msgBox::Yes}, {QMessageBox::No, msgBox::No}}; break;
    case msgBox::RetryCancel: choices = {{QMessageBox::Retry, msgBox::Retry}, {QMessageBox::Cancel, msgBox::Cancel}}; break;
    default: choices = {{QMessageBox::Ok, msgBox::OK}}; break;
    }
    QMessageBox::StandardButtons all;
    for (const Choice& c : choices) all |= c.button;
    box.setStandardButtons(all);
    askAbove(box);
    const auto pressed = box.standardButton(box.clickedButton());
    for (const Choice& c : choices) {
        if (c.button == pressed) return c.answer;
    }
    return choices.size() > 1 ? msgBox::Cancel : msgBox::OK;
}

QString QtPrompts::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    const Asking asking(*this);
    QInputDialog d;
    d.setWindowTitle(titleOr(title));
    d.setLabelText(prompt);
    d.setTextValue(defaultText);
    return askAbove(d) == QDialog::Accepted ? d.textValue() : QString();
}

namespace {
// A file name that is a pattern ("*.YCF") is the filter's business: handed
// to the dialog as a path it is no file, and the dialog would fall back to
// the working folder instead of the folder asked for.
QString startPath(const FileDialogRequest& r) {
    if (r.fileName.isEmpty() || r.fileName.contains(QLatin1Char('*')) || r.fileName.contains(QLatin1Char('?')))
        return r.folder;
    return r.folder + QLatin1Char('/') + r.fileName;
}
} // namespace

namespace {
// The dialog's own column widths are guesses ("128.88 GB", a short date)
// narrower than the sizes and dates it writes, which then show cut
// ("212...KiB"). Each folder it lists fits its size, type and date columns
// to what they hold, and the dialog grows, within the screen, until every
// column shows whole. A desktop's own dialog (no such view) sizes itself.
void keepColumnsWhole(QFileDialog& d) {
    auto* view = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = d.findChild<QFileSystemModel*>();
    if (!view || !model) return;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [&d, view] {
        const QHeaderView* header = view->header();
        int total = 0;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c)) continue;
            if (c > 0) view->resizeColumnToContents(c); // the name column keeps the room left to it
            total += header->sectionSize(c);
        }
        const int missing = total - view->viewport()->width();
        if (missing <= 0) return;
        QRect g = d.geometry();
        g.setWidth(g.width() + missing);
        if (const QScreen* screen = d.screen()) {
            const QRect room = screen->availableGeometry();
            g.setWidth(std::min(g.width(), room.width()));
            if (g.right() > room.right()) g.moveRight(room.right());
        }
        d.setGeometry(g);
    });
}

QString askFileName(const FileDialogRequest& r, QFileDialog::AcceptMode mode) {
    QFileDialog d(nullptr, r.title, startPath(r), r.filter);
    d.setAcceptMode(mode);
    d.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!r.defaultSuffix.isEmpty()) d.setDefaultSuffix(r.defaultSuffix);
    if (!r.askBeforeReplacing) d.setOption(QFileDialog::DontConfirmOverwrite);
    keepColumnsWhole(d);
    if (askAbove(d) != QDialog::Accepted) return {};
    return d.selectedFiles().value(0);
}
} // namespace

QString QtPrompts::openFileName(const FileDialogRequest& r) {
    const Asking asking(*this);
    return askFileName(r, QFileDialog::AcceptOpen);
}

QString QtPrompts::saveFileName(const FileDialogRequest& r) {
    const Asking asking(*this);
    return askFileName(r, QFileDialog::AcceptSave);
}

int QtPrompts::chooseColour(int initialBgr, const QString& title) {
    const Asking asking(*this);
    const QColor initial(initialBgr & 0xFF, (initialBgr >> 8) & 0xFF, (initialBgr >> 16) & 0xFF);
    QColorDialog d(initial);
    if (!title.isEmpty()) d.setWindowTitle(title);
    if (askAbove(d) != QDialog::Accepted) return -1;
    const QColor c = d.selectedColor();
    if (!c.isValid()) return -1;
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

bool QtPrompts::chooseFont(FontChoice& choice) {
    const Asking asking(*this);
    QFont initial(choice.name);
    if (choice.size > 0) initial.setPointSizeF(choice.size);
    initial.setBold(choice.bold);
    initial.setItalic(choice.italic);
    QFontDialog d(initial);
    if (askAbove(d) != QDialog::Accepted) return false;
    const QFont f = d.selectedFont();
    choice = {f.family(), f.pointSizeF(), f.bold(), f.italic()};
    return true;
}

void QtPrompts::beep() { QApplication::beep(); }

void QtPrompts::openInDesktop(const QUrl& address, std::function<void()> refused) {
    // Handed over unwatched, a page no browser takes (none installed, or one
    // that refuses to run as root) would go without a word. The desktop's
    // opener says it: it ends with a failure when no program took the
    // address, which on a loaded machine can take seconds, and waits while a
    // browser it started runs. Its answer is awaited here without holding
    // the window thread.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(address) && refused) refused();
        return;
    }
    auto* process = new QProcess(QCoreApplication::instance());
    // What the opener and the browser it runs write is nobody's to read: kept,
    // it would pile up in the console's memory for as long as the browser runs.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // An opener stopped as the console quits is no refusal to report.
    auto report = [refused = std::move(refused)] {
        if (refused && !QCoreApplication::closingDown()) refused();
    };
    QObject::connect(process, &QProcess::finished, process, [process, report](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0) report();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;
        report();
        process->deleteLater();
    });
    process->start(opener, {address.toString(QUrl::FullyEncoded)});
}
