// Not a test: writes a program folder holding a show that an operator tries
// by hand on the running console (tools/stage/). The show is made as the
// operator makes it, through the console's own windows, and saved by the
// console itself:
//   Lower  an Auto Start chase of three steps on dimmers 1-12, 4 s fades;
//   Over   one look on dimmers 1-6, fading in from what stands over 4 s and
//          released over 4 s;
//   Top    one look on dimmers 1-3, 3 s in and 3 s out;
//   Still  one look at 200 on dimmers 1-6, 2 s in and 4 s out (a third
//          release to stack beneath Over's and Top's);
// filed on page 1 in Stack mode, learnt on MIDI notes 60, 61, 62 and 63,
// with Art-Net and the web remote on.
//   stageShowWriter --gtest_also_run_disabled_tests  (VARNEL_STAGE_FOLDER=<folder>, made empty beforehand)

#include "app/console.h"
#include "runningDesk.h"
#include "console/console.h"
#include "console/ui/ConsoleBand.h"
#include "control/ui/frmAssignKeyboardShortcut.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/controlService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/settingsKeys.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "shortcuts/ui/sequenceProperties.h"
#include "support/fakeMidiPorts.h"
#include "support/fakePlatform.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using Look = runningDesk::FiledLook;

const Look stageLooks[] = {
    {"Lower", 1, {{40, 200, 100, 40, 200, 100, 40, 200, 100, 40, 200, 100},
                  {120, 120, 240, 120, 120, 240, 120, 120, 240, 120, 120, 240},
                  {200, 40, 160, 200, 40, 160, 200, 40, 160, 200, 40, 160}},
     4.0f, -1, -1, 0, 60},
    {"Over", 2, {{220, 60, 90, 180, 30, 250}}, 4.0f, 4.0f, 4.0f, 2, 61},
    {"Top", 3, {{10, 250, 130}}, 3.0f, 3.0f, 3.0f, 2, 62},
    {"Still", 4, {{200, 200, 200, 200, 200, 200}}, 2.0f, 2.0f, 4.0f, 2, 63},
};

} // namespace

TEST(StageShow, DISABLED_writeTheStageShow) {
    const char* where = std::getenv("VARNEL_STAGE_FOLDER");
    ASSERT_TRUE(where && *where) << "VARNEL_STAGE_FOLDER names the program folder to write";
    const QString folder = QDir(QString::fromLocal8Bit(where)).absolutePath();
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), folder), QString());

    PlatformServices services = runningDesk::scriptedServices();
    auto midi = std::make_unique<FakeMidiPorts>();
    FakeMidiPorts* ports = midi.get();
    ports->inputs = QStringList{QStringLiteral("Keys")};
    services.midi = std::move(midi);
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("Configurations")));
    auto desk = runningDesk::startWithSavedShow(folder, QDir(folder).filePath(QStringLiteral("Configurations/Stage.YCF")),
                                                std::move(services));
    Shell& s = desk->shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    runningDesk::attachInterface(s);
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);
    ASSERT_FALSE(runningDesk::showFirstPage(s).isEmpty());
    ASSERT_EQ(runningDesk::patchShipped(s, QStringLiteral("Dimmer 1ch.fix"), 1, 12), 1);
    ChannelModel& m = s.state;
    for (int ch = 1; ch <= 12; ++ch) m.channelFades[size_t(ch)] = 1;

    ASSERT_EQ(runningDesk::fileLooks(s, *band, stageLooks, 12), std::string());
    s.shortcuts().showPage(1);
    auto* pages = loadedForm<frmSequenceShortcuts>();
    ASSERT_NE(pages, nullptr);
    while (pages->modeButton()->text() != "Stack Mode") pages->modeButton()->click();

    // Each button learns its note through its menu.
    miscGlobalFunctions::writeIniValue(s.iniFile(), QStringLiteral("Midi Input Device"), QStringLiteral("Device Name"),
                                       QStringLiteral("Keys"));
    s.control().closeMIDI();
    s.control().initMidi();
    ASSERT_EQ(ports->openIn, QStringLiteral("Keys"));
    for (const Look& l : stageLooks) {
        const int32_t i = s.engine<ShortcutPages>().buttonIndex(QLatin1String(l.name));
        ASSERT_GT(i, 0) << l.name << ": " << prompts.messages.join('|').toStdString();
        runningDesk::chooseFromNextMenu(QStringLiteral("Assign/Delete Midi Note."));
        runningDesk::rightClick(pages->pageButton(i));
        frmAssignKeyboardShortcut* dialog = loadedForm<frmAssignKeyboardShortcut>();
        ASSERT_NE(dialog, nullptr) << l.name;
        ports->receive(0x90, l.note, 100);
        QApplication::processEvents();
        dialog->cmdSaveShortcut->click();
        QApplication::processEvents();
    }
    settingsKeys::write(settingsKeys::webserverEnabled, QStringLiteral("True"));
    settingsKeys::write(settingsKeys::artNetEnabled, QStringLiteral("True"));
    EXPECT_TRUE(s.show().saveConfiguration(false, false, false)) << prompts.messages.join('|').toStdString();
    std::printf("stage show written in %s\n", qPrintable(folder));
}
