/*
 * Saves the places of the visible windows to a file and puts them back from it. Saving turns pixel
 * geometry into twips, encodes the list and writes it whole; loading reads and decodes the whole
 * file before it moves a window, then handles the entries in file order. A window is known in the
 * file by its object name, which is looked up among the loaded windows first and in the tool
 * window table second.
 */
#include "shell/ui/workspace.h"

#include "platform/prompts.h"
#include "platform/safeFile.h"
#include "shell/shell.h"
#include "shell/ui/windowRegistry.h"
#include "shell/windowMenu.h"
#include "shell/workspaceFile.h"
#include "shell/ui/twips.h"

#include <QStringList>

namespace workspace {

namespace {

FileDialogRequest request(const QString& title) {
    return {title, shell().programFolder(), QStringLiteral("Current Workspace"),
            QStringLiteral("Workspaces (*.YWS *.yws)")};
}

QWidget* loadedWindowNamed(const QString& name) {
    for (QWidget* w : windows().loadedForms())
        if (w->objectName() == name) return w;
    return nullptr;
}

// The geometry is set after the window is shown, so the file's place has the last word over one
// given on showing.
void place(QWidget* w, const workspaceFile::WindowPlace& p) {
    w->show();
    w->setGeometry(p.left / twips::perPixel, p.top / twips::perPixel, p.width / twips::perPixel,
                   p.height / twips::perPixel);
}
} // namespace

void saveWorkspace() {
    Shell& s = shell();
    QString path = s.prompts().saveFileName(request(QStringLiteral("Save Workspace")));
    if (path.isEmpty()) return;
    // "tour" becomes "tour.YWS", while "tour.yws" stays as typed.
    if (!path.endsWith(QLatin1String(".YWS"), Qt::CaseInsensitive)) path += QStringLiteral(".YWS");
    std::vector<workspaceFile::WindowPlace> places;
    for (QWidget* w : windows().loadedForms()) {
        // A loaded but hidden window gets no entry, and loading the file later leaves it as it is
        // then.
        if (!w->isVisible()) continue;
        const QRect g = w->geometry();
        // The fields are filled by position: top before left, height before width.
        places.push_back({w->objectName(), g.top() * twips::perPixel, g.left() * twips::perPixel,
                          g.height() * twips::perPixel, g.width() * twips::perPixel});
    }
    QString error;
    if (!safeFile::writeWhole(path, workspaceFile::encode(places, s.state.showFileName), &error))
        s.prompts().messageBox(QStringLiteral("The workspace could not be saved: ") + error, msgBox::OKOnly);
}

void loadWorkspace() {
    Shell& s = shell();
    const QString path = s.prompts().openFileName(request(QStringLiteral("Load Workspace")));
    if (path.isEmpty()) return;
    QByteArray bytes;
    QString error;
    if (!safeFile::readWhole(path, bytes, &error)) {
        s.prompts().messageBox(QStringLiteral("The workspace could not be read: ") + error, msgBox::OKOnly);
        return;
    }
    const auto places = workspaceFile::decode(bytes, &error);
    if (!places) {
        s.prompts().messageBox(error, msgBox::OKOnly);
        return;
    }
    QStringList unknown;
    for (const workspaceFile::WindowPlace& p : *places) {
        // The frame holds every window; it stays where it is.
        if (p.name == QLatin1String("frmPlayBackManager")) continue;
        QWidget* w = loadedWindowNamed(p.name);
        if (!w) {
            if (const windowMenu::ToolWindow* tool = windowMenu::findToolWindow(p.name)) {
                // The command returns nothing, so the window it loaded has to be looked up by name
                // again.
                tool->open();
                w = loadedWindowNamed(p.name);
            }
        }
        // A name is reported only when it is neither loaded nor in the table; a tool window its
        // command did not load is passed over.
        if (w)
            place(w, p);
        else if (!windowMenu::findToolWindow(p.name))
            unknown.append(p.name);
    }
    if (!unknown.isEmpty())
        s.prompts().messageBox(QStringLiteral("The workspace names windows that cannot be opened here: ") +
                                   unknown.join(QStringLiteral(", ")),
                               msgBox::OKOnly);
}

} // namespace workspace
