/*
 * Draws a schedule file as a strip of labelled boxes inside a scroll area. The constructor builds
 * the empty strip and then calls loadschedule() with no path, so creating the view already asks
 * for a file. Each row read becomes one box, its left edge taken from startHundredths(), and the
 * strip is widened at the end to hold them. Closing the window unloads the form a moment later.
 */
#include "scheduler/ui/frmTimeLine.h"

#include "platform/prompts.h"
#include "scheduler/scheduleFile.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/numberText.h"
#include "shell/shell.h"
#include "shell/ui/windowRegistry.h"
#include "shell/ui/twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int boxTwips = 2000; // 20 seconds
} // namespace

frmTimeLine::frmTimeLine() {
    setObjectName(QStringLiteral("frmTimeLine"));
    setWindowTitle(QStringLiteral("Brumal Timeline Show Tool"));
    setWindowFlag(Qt::Tool);
    Frame1 = new QWidget;
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setStyleSheet(QStringLiteral("QWidget#Frame1 { background-color: #808080; }"));
    Frame1->setAttribute(Qt::WA_StyledBackground);
    Frame1->setMinimumSize(12345 / twips::perPixel, 750 / twips::perPixel);
    auto* second = new QLabel(QStringLiteral("1"), Frame1);
    second->setObjectName(QStringLiteral("lblSecong"));
    second->move(90 / twips::perPixel, 45 / twips::perPixel);
    scroll = new QScrollArea(this);
    scroll->setWidget(Frame1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    resize(840, 160);
    loadschedule(QString());
}

// There is no reload: a closed view is unloaded, so the next opening asks
// for a schedule again and shows it as it is on disk now.
void frmTimeLine::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    QPointer<frmTimeLine> closed(this);
    // Put off to the event loop, because unloading here would take the window away while its own
    // close event is still running. By then it may be gone, shown again or replaced by another
    // instance, and each of these is checked first.
    QTimer::singleShot(0, QCoreApplication::instance(), [closed] {
        if (closed && !closed->isVisible() && hasShell() && loadedForm<frmTimeLine>() == closed.data())
            unloadForm<frmTimeLine>();
    });
}

// The text is hours:minutes:seconds:hundredths, rounded to a whole number after each step:
// "1:02:03:04" gives 360000 + 12000 + 300 + 4 = 372304.
double frmTimeLine::startHundredths(const QString& start) {
    auto field = [&](int i) { return numberText::leadingValue(miscGlobalFunctions::nextToken(start, i, QStringLiteral(":"))); };
    double t = std::nearbyint(field(1) * 360000);
    t = std::nearbyint(field(2) * 6000 + t);
    t = std::nearbyint(field(3) * 100 + t);
    return std::nearbyint(t + field(4));
}

void frmTimeLine::loadschedule(const QString& whichone) {
    QString path = whichone;
    if (path.isEmpty())
        path = shell().prompts().openFileName(
            {QStringLiteral("Open Schedule File"), shell().programFolder(), QString(), QStringLiteral("Schedules (*.YSC)")});
    shell().state.currentFileName = path;
    shell().state.sequenceChanged = false;
    if (path.isEmpty()) return;
    QString why;
    const auto rows = scheduleFile::read(path, &why);
    if (!rows) {
        shell().prompts().messageBox(QStringLiteral("The schedule %1 cannot be loaded: %2").arg(path, why));
        return;
    }
    int right = Frame1->minimumWidth();
    for (const scheduleFile::Row& row : *rows) {
        const double t = startHundredths(row[4]);
        auto* box = new QLabel(row[1].trimmed(), Frame1);
        box->setObjectName(QStringLiteral("cmdTrack%1").arg(cmdTrack.size() + 1));
        box->setToolTip(row[1].trimmed());
        // The selector names this one box, which works because the number in the object name
        // differs for each.
        box->setStyleSheet(QStringLiteral("QLabel#%1 { background-color: black; color: white; font-size: 8pt; }")
                               .arg(box->objectName()));
        // The cap keeps a very late start within the range of int.
        const int left = int(std::min(t, 1e8) / twips::perPixel);
        box->setGeometry(left, 45 / twips::perPixel, boxTwips / twips::perPixel, 645 / twips::perPixel);
        box->show();
        cmdTrack.push_back(box);
        right = std::max(right, left + boxTwips / twips::perPixel);
    }
    // The scroll area does not resize its widget, so the strip's own width sets how far it
    // scrolls; 10 pixels stay free after the last box.
    Frame1->resize(right + 10, Frame1->minimumHeight());
}
