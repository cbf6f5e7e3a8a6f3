#include "shell/ui/firstStartScreen.h"

#include "shell/settingsKeys.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowPlaces.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace firstStartScreen {

using miscGlobalFunctions::topLevelWindow;

namespace {

// The frames count as the window manager draws them: a window's own once it
// is framed, before that those of a framed console window.
using windowPlaces::frameMargins;

// Puts a window's frame (title bar included) on `frame`.
void placeFrame(QWidget* w, const QRect& frame) { w->setGeometry(frame.marginsRemoved(frameMargins(w))); }

// The height a window asks for across the screen, never more than a share
// of it.
int rowHeight(QWidget* w, int most) {
    const int wanted = std::max(w->minimumSizeHint().height(), w->sizeHint().height());
    const QMargins m = frameMargins(w);
    return std::min(wanted + m.top() + m.bottom(), most);
}

// The narrowest a window's frame can be.
int leastFrameWidth(const QWidget* w) {
    const QMargins m = frameMargins(w);
    return std::max(w->minimumWidth(), w->minimumSizeHint().width()) + m.left() + m.right();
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

const QStringList& screenWindows() {
    static const QStringList names = {QStringLiteral("frmTop"), QStringLiteral("Main"),
                                      QStringLiteral("frmPlayBackManager"), QStringLiteral("fixture"),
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

void arrange(const QRect& area, const QStringList& keep) {
    auto place = [&keep](QWidget* w, const QRect& frame) {
        if (!keep.contains(w->objectName())) placeFrame(w, frame);
    };
    // The rows across the top at the heights they ask for; where the
    // windows below would not fit at their least height (the window
    // manager's title bars take their share), the rows give up what they
    // can spare down to their own least height.
    const QString rowNames[] = {QStringLiteral("frmTop"), QStringLiteral("Main")};
    int heights[2] = {0, 0}, spare[2] = {0, 0};
    int lowerLeast = 0;
    for (const QString& name : {QStringLiteral("frmPlayBackManager"), QStringLiteral("fixture"),
                                QStringLiteral("frmSequenceShortcuts"), QStringLiteral("FixtureList")})
        if (QWidget* w = topLevelWindow(name); w && !keep.contains(name)) {
            const QMargins m = frameMargins(w);
            lowerLeast = std::max(lowerLeast, std::max(w->minimumHeight(), w->minimumSizeHint().height()) + m.top() + m.bottom());
        }
    int used = 0;
    for (int i = 0; i < 2; ++i)
        if (QWidget* w = topLevelWindow(rowNames[i])) {
            heights[i] = rowHeight(w, area.height() / 3);
            const QMargins m = frameMargins(w);
            spare[i] = std::max(0, heights[i] - (w->minimumSizeHint().height() + m.top() + m.bottom()));
            used += heights[i];
        }
    for (int i = 1; i >= 0; --i) {
        const int lacking = lowerLeast - (area.height() - used);
        if (lacking <= 0) break;
        const int given = std::min(lacking, spare[i]);
        heights[i] -= given;
        used -= given;
    }
    int y = area.top();
    for (int i = 0; i < 2; ++i)
        if (QWidget* w = topLevelWindow(rowNames[i])) {
            place(w, QRect(area.left(), y, area.width(), heights[i]));
            y += heights[i];
        }
    const QRect below(area.left(), y, area.width(), area.bottom() - y + 1);
    QWidget* frame = topLevelWindow(QStringLiteral("frmPlayBackManager"));
    // As wide as the palette that stands there in programming mode, so the
    // layout beside them is covered by neither.
    const int frameWidth = std::max(windowPlaces::leftColumnWidth(area), frame ? leastFrameWidth(frame) : 0);
    if (frame) place(frame, QRect(below.left(), below.top(), frameWidth, below.height()));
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
        if (QWidget* w = topLevelWindow(name)) place(w, upper);
    if (list) place(list, QRect(upper.right() + 1, pane.top(), listWidth, pane.height()));
}

void arrangeOnceFramed(const QRect& area, const QStringList& keep, QObject* context) {
    arrange(area, keep);
    // The window manager frames the windows a moment after they are shown;
    // until then their title bars and borders are not known, and the rows
    // would overlap by them. Without a window manager nothing is framed,
    // and the first arrangement stands.
    auto* wait = new QTimer(context);
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    QObject::connect(wait, &QTimer::timeout, wait, [wait, since, area, keep] {
        const QWidget* top = topLevelWindow(QStringLiteral("frmTop"));
        const QWidget* main = topLevelWindow(QStringLiteral("Main"));
        const bool framed = (top && top->frameGeometry() != top->geometry()) ||
                            (main && main->frameGeometry() != main->geometry());
        if (!framed && since->elapsed() < 3000) return;
        if (framed) arrange(area, keep);
        wait->stop();
        wait->deleteLater();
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
