#include "shell/shutdown.h"

#include "platform/prompts.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/userModes.h"
#include "shell/services/controlService.h"
#include "shell/services/outputService.h"
#include "shell/services/playbackService.h"
#include "shell/services/showService.h"
#include "shell/settingsKeys.h"
#include "shell/shell.h"
#include "shell/unsavedWork.h"

#include <exception>
#include <functional>
#include <vector>

namespace shutdown {

namespace {

using unsavedWork::Answer;

// One unsaved-work question, asked only while its flag says there is such
// work; the flag clears when the work was saved or given up.
Answer ask(bool& flag, const QString& text, const QString& title, const std::function<bool()>& save) {
    if (!flag) return Answer::dealtWith;
    const Answer answer = unsavedWork::ask(text, title, save);
    if (answer == Answer::dealtWith) flag = false;
    return answer;
}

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
    // The sequence question is about steps a playback holds that were
    // recorded or edited since they were loaded or saved: a live look that
    // nothing recorded is no sequence, and steps written by a tool (a chase,
    // a shape) are never given up without the question.
    const std::vector<int32_t> unsaved = s.playbackFiles().playbacksWithUnsavedSteps();
    bool stepsUnsaved = !unsaved.empty();
    // The other modes are never asked to save (the show's question asks
    // nothing there either, and its answer clears the show's mark).
    if (s.engine<UserModes>().userMode != UserModes::programmerUser) stepsUnsaved = false;
    const Answer showAnswer = unsavedWork::askAboutShowChanges();
    if (showAnswer == Answer::saveFailed) return false;
    if (showAnswer == Answer::dealtWith) m.showChanged = false;
    // One question for all of them; Yes saves each playback that has them.
    const Answer sequenceAnswer =
        ask(stepsUnsaved, PlaybackFiles::unsavedStepsQuestion, PlaybackFiles::unsavedStepsTitle, [&] {
                for (const int32_t p : unsaved)
                    if (!s.playbackFiles().saveTheSequence(p, true)) return false;
                return true;
            });
    if (sequenceAnswer == Answer::saveFailed) return false;
    if (!stepsUnsaved) m.sequenceChanged = false;

    view.saveMainWindowState();

    if (!startNew.isEmpty()) {
        s.prompts().messageBox(QStringLiteral("Shutting Down the Program for software update"), msgBox::OKOnly);
        if (miscGlobalFunctions::FileExists(startNew)) view.openInstaller(startNew);
        end(view);
        return true;
    }
    if (m.showChanged || stepsUnsaved) return false;
    if (!confirmClose()) return false;
    end(view);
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
