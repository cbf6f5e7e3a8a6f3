#include "shell/ui/firstStartScreen.h"

#include "shell/settingsKeys.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowPlaces.h"

#include <QElapsedTimer>
#include <QMargins>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <map>
#include <vector>

namespace firstStartScreen {

using miscGlobalFunctions::topLevelWindow;

namespace {

// Puts a window's frame (title bar included) on `frame`; a window not framed
// yet is taken to get the frame the bars have.
void placeFrame(QWidget* w, const QRect& frame) { w->setGeometry(frame.marginsRemoved(windowPlaces::frameMargins(w))); }

// The frames the window manager has put around the shown top bar and band so
// far (none around a window it has not framed yet).
std::vector<QMargins> barFrames() {
    std::vector<QMargins> out;
    for (const QString& name : barWindows())
        if (const QWidget* w = topLevelWindow(name); w && w->isVisible()) out.push_back(windowPlaces::ownFrameMargins(w));
    return out;
}

// The height a window asks for across the screen, never more than a share
// of it.
int rowHeight(QWidget* w, int most) {
    const int wanted = std::max(w->minimumSizeHint().height(), w->sizeHint().height());
    const QMargins frame = windowPlaces::frameMargins(w);
    const int frameExtra = frame.top() + frame.bottom();
    return std::min(wanted + frameExtra, most);
}

// The narrowest a window's frame can be.
int leastFrameWidth(const QWidget* w) {
    const QMargins frame = windowPlaces::frameMargins(w);
    return std::max(w->minimumWidth(), w->minimumSizeHint().width()) + frame.left() + frame.right();
}

struct ToolWindow {
    const char* name;
    const settingsKeys::Key& key;
};

const ToolWindow toolWindows[] = {
    {"FixtureList", settingsKeys::windowsFixtureList}, {"frmPalettes", settingsKeys::windowsPalettes},
    {"frmStrobe", settingsKeys::windowsStrobe},        {"BeatDetect", settingsKeys::windowsAudioTrigger},
    {"frmFogControl", settingsKeys::windowsFogControl},
};

} // namespace

const QStringList& barWindows() {
    static const QStringList names = {QStringLiteral("frmTop"), QStringLiteral("Main")};
    return names;
}

const QStringList& screenWindows() {
    static const QStringList names =
        barWindows() + QStringList{QStringLiteral("frmPlayBackManager"), QStringLiteral("fixture"),
                                   QStringLiteral("frmSequenceShortcuts"), QStringLiteral("FixtureList")};
    return names;
}

bool neverPlaced() {
    for (const QString& name : screenWindows())
        if (miscGlobalFunctions::hasStoredPlacement(name)) return false;
    return true;
}

QStringList restoredPlaces() {
    // Only the frame reads its stored place when it is made.
    QStringList out;
    if (miscGlobalFunctions::hasStoredPlacement(QStringLiteral("frmPlayBackManager")))
        out << QStringLiteral("frmPlayBackManager");
    return out;
}

namespace {

// Where each window of that screen that exists has its frame, by name.
std::map<QString, QRect> plan(const QRect& area) {
    std::map<QString, QRect> frames;
    int y = area.top();
    for (const QString& name : barWindows()) {
        QWidget* w = topLevelWindow(name);
        if (!w) continue;
        const int h = rowHeight(w, area.height() / 3);
        frames[name] = QRect(area.left(), y, area.width(), h);
        y += h;
    }
    const QRect below(area.left(), y, area.width(), area.bottom() - y + 1);
    QWidget* frame = topLevelWindow(QStringLiteral("frmPlayBackManager"));
    // As wide as the palette that stands there in programming mode, so the
    // layout beside them is covered by neither.
    const int frameWidth = std::max(windowPlaces::leftColumnWidth(area), frame ? leastFrameWidth(frame) : 0);
    if (frame) frames[frame->objectName()] = QRect(below.left(), below.top(), frameWidth, below.height());
    // The right-hand pane: the layout in programming mode or the button
    // pages in playback mode (one of them is shown), the fixture list beside
    // it at the screen's edge, narrower than a quarter where the pages need it.
    const QRect pane(below.left() + frameWidth, below.top(), below.width() - frameWidth, below.height());
    QWidget* list = topLevelWindow(QStringLiteral("FixtureList"));
    int pagesLeast = 0;
    for (const QString& name : {QStringLiteral("fixture"), QStringLiteral("frmSequenceShortcuts")})
        if (QWidget* w = topLevelWindow(name)) pagesLeast = std::max(pagesLeast, leastFrameWidth(w));
    const int listWidth =
        list ? std::max(leastFrameWidth(list), std::min(pane.width() / 4, pane.width() - pagesLeast)) : 0;
    const QRect upper(pane.left(), pane.top(), pane.width() - listWidth, pane.height());
    for (const QString& name : {QStringLiteral("fixture"), QStringLiteral("frmSequenceShortcuts")})
        if (topLevelWindow(name)) frames[name] = upper;
    if (list) frames[list->objectName()] = QRect(upper.right() + 1, pane.top(), listWidth, pane.height());
    return frames;
}

} // namespace

void arrange(const QRect& area, const QStringList& keep) {
    const std::map<QString, QRect> frames = plan(area);
    // A stored place from a wider screen (or a frame the operator widened)
    // would stand over the pages or the list placed beside its share: such
    // a window takes its share as well. Only once the bars are framed: the
    // place was stored with a title bar and borders, the shares before then
    // are planned without them, and they are planned again once framed.
    const bool framed = windowPlaces::barsFramed();
    auto coversAnother = [&](const QString& name) {
        if (!framed) return false;
        const QRect at = windowPlaces::frameOf(topLevelWindow(name));
        for (const auto& [other, frame] : frames)
            if (other != name && !keep.contains(other) && at.intersects(frame)) return true;
        return false;
    };
    for (const auto& [name, frame] : frames)
        if (!keep.contains(name) || coversAnother(name)) placeFrame(topLevelWindow(name), frame);
}

void placeInShare(QWidget* w, const QRect& area) {
    const std::map<QString, QRect> frames = plan(area);
    if (const auto share = frames.find(w->objectName()); share != frames.end()) placeFrame(w, share->second);
}

void arrangeOnceFramed(const QRect& area, const QStringList& keep, QObject* context) {
    arrange(area, keep);
    // The window manager frames the windows a moment after they are shown;
    // until then their title bars and borders are not known, and the rows
    // would overlap by them. Once the top bar's and the band's frames are
    // known and other than they were counted, the windows are arranged
    // again; where nothing changes (no window manager, or frames known
    // already) the first arrangement stands.
    auto* wait = new QTimer(context);
    QElapsedTimer since;
    since.start();
    QObject::connect(wait, &QTimer::timeout, wait, [wait, since, area, keep, counted = barFrames()] {
        // Both bars: the window manager may frame one a moment before the
        // other, and the one not framed yet would be placed a title bar high.
        const bool framed = windowPlaces::barsFramed();
        if (!framed && since.elapsed() < 3000) return;
        if (framed && barFrames() != counted) arrange(area, keep);
        wait->stop();
        wait->deleteLater();
        windowPlaces::screenArranged();
    });
    wait->start(50);
}

void rememberToolWindows() {
    for (const ToolWindow& t : toolWindows) {
        const QWidget* w = topLevelWindow(QString::fromLatin1(t.name));
        settingsKeys::write(t.key, w && w->isVisible() ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

} // namespace firstStartScreen
