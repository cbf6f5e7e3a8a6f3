/*
 * Builds the program's small windows in code: the splash screen, the About box, the help page and
 * two windows for work in progress. The name, notice and version come from one set of functions,
 * so the splash and the About box show the same texts. Windows and most of their parts get object
 * names, by which style rules and lookups can find them. The splash and the About box are closed
 * by unloading their form, which is put off until the event that asked for it has ended.
 */
#include "shell/ui/programWindows.h"
#include "platform/ui/qtPrompts.h"
#include "shell/ui/windowFunctions.h"

#include "shell/programVersion.h"
#include "shell/shell.h"
#include "shell/ui/windowRegistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace programIdentity {
QString title() { return QStringLiteral("VarnelDMX"); }
QString legalNotice() { return QStringLiteral("Copyright (C) the VarnelDMX developers. All rights reserved."); }
QString versionText() { return QStringLiteral("Version ") + programVersion::text(); }
} // namespace programIdentity

namespace {
// The label is made without a parent; adding it to a layout already set on a window makes that
// window its owner, which deletes it.
QLabel* addLabel(QVBoxLayout* layout, const QString& name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}
} // namespace

frmSplash::frmSplash(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSplash"));
    auto* layout = new QVBoxLayout(this);
    auto* title = addLabel(layout, QStringLiteral("lblTitle"), programIdentity::title());
    // The rule names the label's object name, so the name given above and the one here must match.
    title->setStyleSheet(QStringLiteral("QLabel#lblTitle { font-size: 20pt; font-weight: bold; }"));
    loadlable = addLabel(layout, QStringLiteral("loadlable"), QString());
    addLabel(layout, QStringLiteral("lblCopyright"), programIdentity::legalNotice());
    lblVersion = addLabel(layout, QStringLiteral("lblVersion"), programIdentity::versionText());
    setModal(false);
    show();
}

void frmSplash::setStage(const QString& text) {
    loadlable->setText(text);
    // Paints at once, since an ordinary update would wait for the event loop, which may not turn
    // while a stage is loading.
    loadlable->repaint();
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    event->accept();
    // Unloading destroys this window: leave the event first.
    QTimer::singleShot(0, qApp, [] {
        // The shell may be gone by the time the timer fires, so it is checked first. The timer
        // hangs on the application and captures nothing of the window.
        if (hasShell()) unloadForm<frmSplash>();
    });
}

About::About(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About ") + programIdentity::title());
    auto* layout = new QVBoxLayout(this);
    lblTitle = addLabel(layout, QStringLiteral("lblTitle"), programIdentity::title());
    lblVersion = addLabel(layout, QStringLiteral("lblVersion"), programIdentity::versionText());
    addLabel(layout, QStringLiteral("lblDisclaimer"), programIdentity::legalNotice());
    lblCredits = addLabel(layout, QStringLiteral("lblCredits"), QString());
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    layout->addWidget(cmdOK);
    // Deferred as in the splash, because unloading would otherwise delete the button while its
    // click is still being handled.
    connect(cmdOK, &QPushButton::clicked, this, [] { QTimer::singleShot(0, qApp, [] { unloadForm<About>(); }); });
}

HelpPage::HelpPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HelpPage"));
    setWindowTitle(programIdentity::title() + QStringLiteral(" Help"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    page = new QTextBrowser;
    page->setObjectName(QStringLiteral("page"));
    // Web links open in the desktop's browser and the help page stays where it is.
    page->setOpenExternalLinks(true);
    layout->addWidget(page);
    resize(720, 520);
}

void HelpPage::showPage(const QString& path) {
    page->setSource(QUrl::fromLocalFile(path));
    showAboveEveryWindow(*this);
}

Progress::Progress(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Progress"));
    auto* layout = new QVBoxLayout(this);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    layout->addWidget(ProgressBar1);
    Label1 = addLabel(layout, QStringLiteral("Label1"), QString());
    // Takes over the playback frame's icon when that window exists, else keeps the default one.
    if (const QWidget* frame = miscGlobalFunctions::topLevelWindow(QStringLiteral("frmPlayBackManager")))
        setWindowIcon(frame->windowIcon());
}

frmWorkingDialog::frmWorkingDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmWorkingDialog"));
    auto* layout = new QVBoxLayout(this);
    Label1 = addLabel(layout, QStringLiteral("Label1"), QStringLiteral("Working....... Please Wait."));
}

void frmWorkingDialog::setCaption(const QString& theCaption) {
    Label1->setText(theCaption);
    // Draws the new text immediately, so it is seen even if the work that follows holds up the
    // event loop.
    repaint();
}
