// The "Dmx Input" window on the offscreen platform: titles that follow the
// kind of row, the editors over the cells, the number check, the row
// commands, the start button and the profile menus.

#include "control/dmxInput.h"
#include "control/ui/frmDmxInput.h"
#include "output/DmxOutput.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

struct DmxInputWindow : ::testing::Test {
    TestShell t;
    DmxOutput& output = t.get().engine<DmxOutput>();
    frmDmxInput w;
    DmxInput& input = t.get().engine<DmxInput>();
    QString title(int column) const { return w.flxgrdScheduleGrid->horizontalHeaderItem(column)->text(); }
    QString cell(int row, int column) const { return input.cell(row, column); }
    void pick(int row, int column, const QString& item) {
        w.flxgrdScheduleGrid_Click(row - 1, column);
        w.Combo1_Click(item);
    }
    void type(int row, int column, const QString& text) {
        w.flxgrdScheduleGrid_Click(row - 1, column);
        w.Text1->setText(text);
    }
};

TEST_F(DmxInputWindow, titlesFollowTheRowAndTheEditorsCheckWhatIsTyped) {
    // Opened with no interface listed, it looked for interfaces first.
    EXPECT_EQ(static_cast<FakeFtdiDriver&>(*t.get().ftdi()).openCalls, std::vector<int>{0});
    EXPECT_EQ(w.flxgrdScheduleGrid->rowCount(), 1);
    EXPECT_EQ(title(1), QStringLiteral("Event To Execute "));
    pick(1, 0, QStringLiteral("Patch 1 To 1"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("Patch 1 To 1"));
    EXPECT_EQ(title(2), QStringLiteral("Start Channel"));
    EXPECT_EQ(title(4), QStringLiteral("Input Start"));
    pick(1, 0, QStringLiteral("Sequence Shortcut"));
    EXPECT_EQ(title(2), QStringLiteral("Threshold"));

    // A new pick on a shortcut row puts its threshold and playback back.
    t.get().state.masterShortcutFiles = QStringList{QString(), QStringLiteral("Sequences\\Gala\\Intro.YSQ")};
    type(1, 2, QStringLiteral("200"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("200"));
    pick(1, 1, QStringLiteral("Sequences\\Gala\\Intro.YSQ"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("128"));
    EXPECT_EQ(cell(1, 4), QStringLiteral("1"));

    // 600 and 512.9 are refused with the message; the cell keeps its value.
    for (const char* bad : {"600", "512.9", "abc"}) {
        t.prompts().messages.clear();
        type(1, 3, QStringLiteral("7"));
        w.Text1->setText(QLatin1String(bad));
        EXPECT_EQ(t.prompts().messages, QStringList{QStringLiteral("Please enter numberical value above 0 or below 512")}) << bad;
        EXPECT_TRUE(w.Text1->text().isEmpty()) << bad;
        EXPECT_EQ(cell(1, 3), QStringLiteral("7")) << bad;
    }
    // A profile's text that is no channel number is refused as the editor opens.
    input.setCell(1, 4, QStringLiteral("x"));
    t.prompts().messages.clear();
    w.flxgrdScheduleGrid_Click(0, 4);
    EXPECT_EQ(t.prompts().messages.size(), 1);
    EXPECT_EQ(cell(1, 4), QStringLiteral("x"));

    // Return in the last column adds a row and moves to its first cell.
    type(1, 4, QStringLiteral("3"));
    w.Text1_Return();
    EXPECT_EQ(w.flxgrdScheduleGrid->rowCount(), 2);
    EXPECT_EQ(w.flxgrdScheduleGrid->currentRow(), 1);
    EXPECT_EQ(w.flxgrdScheduleGrid->currentColumn(), 0);
    EXPECT_FALSE(w.Combo1->isHidden()) << "the type list opens on the new row";
}

// A shortcut row (the two kinds only a profile brings included) offers the
// filled slots of its table, in slot order, to choose what it executes.
TEST_F(DmxInputWindow, aShortcutRowOffersTheFilledSlotsOfItsTable) {
    ChannelModel& m = t.get().state;
    m.masterShortcutFiles = QStringList{QString(), QStringLiteral("Intro.YSQ"), QStringLiteral(" "),
                                        QStringLiteral("Finale.YSQ")};
    m.dmxPilotShortcutFiles = QStringList{QString(), QString(), QStringLiteral("Pilot.DPC")};
    m.tables.multiChaseNames[0] = QStringLiteral("Chase A");
    m.tables.multiChaseNames[255] = QStringLiteral("Chase Z");
    const struct {
        const char* type;
        QStringList offered;
    } cases[] = {
        {"Sequence Shortcut", {QStringLiteral("Intro.YSQ"), QStringLiteral("Finale.YSQ")}},
        {"DMX-Pilot Shortcut", {QStringLiteral("Pilot.DPC")}},
        {"Multi-Chaser Shortcut", {QStringLiteral("Chase A"), QStringLiteral("Chase Z")}},
        {"Submaster", {QStringLiteral("Not Applicable")}},
    };
    for (const auto& c : cases) {
        input.setCell(1, 0, QLatin1String(c.type));
        w.flxgrdScheduleGrid_Click(0, 1);
        QStringList items;
        for (int i = 0; i < w.Combo1->count(); ++i) items << w.Combo1->itemText(i);
        EXPECT_EQ(items, c.offered) << c.type;
        EXPECT_FALSE(w.Combo1->isHidden()) << c.type;
    }
}

// A media or schedule row asks for its file; a cancelled dialog keeps the
// file the row had.
TEST_F(DmxInputWindow, aFileRowKeepsItsFileWhenTheDialogIsCancelled) {
    for (const char* type : {"Start Media File", "Load Schedule"}) {
        input.setCell(1, 0, QLatin1String(type));
        input.setCell(1, 1, QStringLiteral("show.mp3"));
        w.flxgrdScheduleGrid_Click(0, 1); // no answer: cancelled
        EXPECT_EQ(cell(1, 1), QStringLiteral("show.mp3")) << type;
        t.prompts().files.push_back(QStringLiteral("/media/intro.wav"));
        w.flxgrdScheduleGrid_Click(0, 1);
        EXPECT_EQ(cell(1, 1), QStringLiteral("/media/intro.wav")) << type;
        EXPECT_TRUE(w.Combo1->isHidden()) << type;
    }
}

TEST_F(DmxInputWindow, rowCommandsStartButtonAndProfiles) {
    w.flxgrdScheduleGrid->setCurrentCell(0, 0);
    t.prompts().messages.clear();
    w.removeEvent->trigger();
    EXPECT_EQ(t.prompts().messages, QStringList{QStringLiteral(" First Row cannot be removed")});
    w.addEvent->trigger();
    w.addEvent->trigger();
    EXPECT_EQ(w.flxgrdScheduleGrid->rowCount(), 3);
    w.clearAll->trigger();
    EXPECT_EQ(w.flxgrdScheduleGrid->rowCount(), 1);

    pick(1, 0, QStringLiteral("Submaster"));
    const QString path = QDir(t.folder()).filePath(QStringLiteral("desk"));
    t.prompts().files.push_back(path); // no extension typed
    w.saveProfile->trigger();
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral(".YDI")));
    // A cancelled dialog, to save or to open, says nothing and changes nothing.
    t.prompts().messages.clear();
    const QStringList before = QDir(t.folder()).entryList(QDir::Files);
    w.saveProfile->trigger();
    w.openProfile->trigger();
    EXPECT_TRUE(t.prompts().messages.isEmpty());
    EXPECT_EQ(QDir(t.folder()).entryList(QDir::Files), before);
    EXPECT_EQ(cell(1, 0), QStringLiteral("Submaster"));
    w.clearAll->trigger();
    t.prompts().files.push_back(path + QStringLiteral(".YDI"));
    w.openProfile->trigger();
    EXPECT_EQ(cell(1, 0), QStringLiteral("Submaster"));
    EXPECT_EQ(w.flxgrdScheduleGrid->item(0, 0)->text(), QStringLiteral("Submaster"));
    // A damaged profile is refused with a message; the table stays.
    writeWholeFile(path + QStringLiteral("2.YDI"), "short");
    t.prompts().files.push_back(path + QStringLiteral("2.YDI"));
    t.prompts().messages.clear();
    w.openProfile->trigger();
    EXPECT_EQ(t.prompts().messages.size(), 1);
    EXPECT_EQ(cell(1, 0), QStringLiteral("Submaster"));

    // The start button is red while input runs; closing stops the polling.
    w.cmdActivate->click();
    EXPECT_TRUE(input.running());
    EXPECT_TRUE(w.cmdActivate->styleSheet().contains(QStringLiteral("#FF0000")));
    w.cmdActivate->click();
    EXPECT_FALSE(input.running());
    EXPECT_TRUE(w.cmdActivate->styleSheet().contains(QStringLiteral("#E0E0E0")));
    w.cmdActivate->click();
    w.close();
    EXPECT_FALSE(input.running());
}

} // namespace
