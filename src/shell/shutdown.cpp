#include "shell/shutdown.h"

#include "platform/prompts.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/controlService.h"
#include "shell/services/outputService.h"
#include "shell/services/showService.h"
#include "shell/settingsKeys.h"
#include "shell/shell.h"
#include "shell/unsavedWork.h"

#include <exception>
#include <functional>

namespace shutdown {

namespace {

using unsavedWork::Answer;

void end(ShutdownView& view) {
    Shell& s = shell();
    if (s.output().artNetRunning()) s.output().endArtNet();
    s.control().StopServer();
    view.endProgram();
}

bool closeProgramUnguarded(ShutdownView& view, const QString& startNew) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    settingsKeys::write(settingsKeys::interfaceOn, s.output().dmxInterfaceOpen() ? QStringLiteral("7")
                                                                                  : QStringLiteral("0"));
    // Each question keeps its own unsaved work until the quit goes on: a No
    // gives the work up only with the program, so a quit given up at a
    // later question (its Cancel, a save that fails, No to the last
    // question) leaves the show's changes marked and asked about again.
    const Answer showAnswer = unsavedWork::askAboutShowChanges();
    if (showAnswer == Answer::saveFailed) return false;
    const Answer sequenceAnswer = unsavedWork::askAboutUnsavedSteps();
    if (sequenceAnswer == Answer::saveFailed) return false;

    view.saveMainWindowState();

    const auto giveUpAndEnd = [&] {
        m.showChanged = false;
        m.sequenceChanged = false;
        end(view);
    };
    if (!startNew.isEmpty()) {
        s.prompts().messageBox(QStringLiteral("Shutting Down the Program for software update"), msgBox::OKOnly);
        if (miscGlobalFunctions::FileExists(startNew)) view.openInstaller(startNew);
        giveUpAndEnd();
        return true;
    }
    if (showAnswer == Answer::kept || sequenceAnswer == Answer::kept) return false;
    if (!confirmClose()) return false;
    giveUpAndEnd();
    return true;
}

} // namespace

bool confirmClose() { return shell().prompts().messageBox(confirmText, msgBox::YesNo) == msgBox::Yes; }

bool closeProgram(ShutdownView& view, const QString& startNew) {
    try {
        return closeProgramUnguarded(view, startNew);
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QString::fromLocal8Bit(e.what()), msgBox::OKOnly);
        return false;
    }
}

} // namespace shutdown
