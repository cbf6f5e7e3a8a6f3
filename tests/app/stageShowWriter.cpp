// Not a test: writes a program folder holding a show that an operator tries
// by hand on the running console (tools/stage/). The show is made as the
// operator makes it, through the console's own windows, and saved by the
// console itself:
//   Lower  an Auto Start chase of three steps on dimmers 1-12, 4 s fades;
//   Over   one look on dimmers 1-6, fading in from what stands over 4 s and
//          released over 4 s;
//   Top    one look on dimmers 1-3, 3 s in and 3 s out;
// filed on page 1 in Stack mode, learnt on MIDI notes 60, 61 and 62, with
// Art-Net and the web remote on.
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

struct Look {
    const char* name;
    int playback;
    std::vector<std::vector<int>> steps; // dimmers 1.. per step
    float fade;                          // step fade up and down
    float fadeIn, release;               // < 0: none
    int start;                           // 0 "Auto Start", 2 "Manual Start"
    int note;
};

const Look stageLooks[] = {
    {"Lower", 1, {{40, 200, 100, 40, 200, 100, 40, 200, 100, 40, 200, 100},
                  {120, 120, 240, 120, 120, 240, 120, 120, 240, 120, 120, 240},
                  {200, 40, 160, 200, 40, 160, 200, 40, 160, 200, 40, 160}},
     4.0f, -1, -1, 0, 60},
    {"Over", 2, {{220, 60, 90, 180, 30, 250}}, 4.0f, 4.0f, 4.0f, 2, 61},
    {"Top", 3, {{10, 250, 130}}, 3.0f, 3.0f, 3.0f, 2, 62},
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

    for (const Look& l : stageLooks) {
        auto holds = [&l](int ch) {
            for (const auto& step : l.steps)
                if (size_t(ch - 1) < step.size() && step[size_t(ch - 1)] > 0) return true;
            return false;
        };
        while (int(s.playback().visiblePlaybackCaptions().size()) < l.playback) band->cmdCreateNew[0]->click();
        ASSERT_TRUE(runningDesk::choosePlayback(*band, l.playback)) << l.name;
        const QString fade = QString::number(double(l.fade));
        band->txtfadeTime[0]->setText(fade);
        band->txtfadeTime[1]->setText(fade);
        for (size_t i = 2; i < band->txtfadeTime.size(); ++i) band->txtfadeTime[i]->setText(QStringLiteral("0"));
        for (QLineEdit* box : band->txtfadeTime) emit box->editingFinished();
        for (const auto& step : l.steps) {
            for (int ch = 1; ch <= 12; ++ch) {
                m.channelOwner[size_t(ch)] = int16_t(holds(ch) ? l.playback : 0);
                m.channelOutput[size_t(ch)] = holds(ch) && size_t(ch - 1) < step.size() ? step[size_t(ch - 1)] : 0;
            }
            band->cmdRecordAndAddScene->click();
        }
        band->cmdSaveChanges->click();
        sequenceProperties* properties = loadedForm<sequenceProperties>();
        ASSERT_NE(properties, nullptr) << l.name;
        properties->optPlayStart[size_t(l.start)]->click();
        if (!properties->chkUseMotionfade->isChecked()) properties->chkUseMotionfade->click();
        if (!properties->chkUseSeqqFadetime->isChecked()) properties->chkUseSeqqFadetime->click();
        if (l.fadeIn >= 0) {
            if (!properties->fadeInCheck->isChecked()) properties->fadeInCheck->click();
            properties->txtFadeInTimeValue->setText(QString::number(double(l.fadeIn)));
            properties->txtFadeOutTime->setText(QString::number(double(l.release)));
        }
        properties->txtButtonName->setText(QLatin1String(l.name));
        properties->saveButton->click();
        unloadForm<sequenceProperties>();
    }
    band->cmdCreateNew[2]->click(); // CLEAR ALL
    runningDesk::runTicks(s, 20);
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
