#include "shell/ui/consoleStartup.h"
#include "shell/ui/windowFunctions.h"

#include "shell/programSession.h"
#include "shell/shell.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"

#include <QApplication>
#include <QScreen>

void MainStartupView::placeAndShowMain() {
    Main& main = form<Main>();
    main.oneConsole = shell().engine<ProgramSession>().oneConsole;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        main.setGeometry(area.left(), area.top() + int(area.height() * 0.005), int(area.width() * 0.995),
                         int(area.height() * 0.12));
    }
    main.show();
}

void MainStartupView::oneConsoleFrame() {
    // The desktop's task bar is left alone. The frame loses its title bar
    // and borders, and nothing else: its client area stays where it stood,
    // under the top bar and the band and beside the pages, and so does the
    // place stored for it, which a start in the normal mode brings back
    // with the title bar over it again. Shown full screen it would cover the
    // top bar, the band and the pages, and come back over them.
    if (QWidget* frame = miscGlobalFunctions::topLevelWindow(QStringLiteral("frmPlayBackManager")))
        miscGlobalFunctions::setWindowHintInPlace(frame, Qt::FramelessWindowHint, true);
}

namespace consoleStartup {

MainStartupView& view() { return shell().engine<MainStartupView>(); }

bool run() {
    MainStartupView& v = view(); // made first, so it goes after the road
    StartupSequence& road = shell().engine<StartupSequence>();
    road.setView(&v);
    return road.start() == StartupSequence::Outcome::Running;
}

} // namespace consoleStartup
