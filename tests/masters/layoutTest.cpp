// The top bar and the playback faders window as the operator sees them:
// nothing overlaps and no caption is cut, at a small and a large font.

#include "mastersFixture.h"

#include "masters/ui/MasterFader.h"
#include "masters/ui/Submaster.h"
#include "masters/ui/frmTop.h"
#include "masters/ui/mastersConsole.h"
#include "shell/services/controlService.h"
#include "shell/ui/windowRegistry.h"
#include "support/layoutCheck.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <string>
#include <vector>

namespace {

class MastersLayout : public ::testing::Test {
protected:
    TestShell t;
    MastersEngine& m = [] () -> MastersEngine& {
        registerMasters(shell());
        return mastersEngine();
    }();
};

} // namespace

TEST_F(MastersLayout, topBarKeepsItsCaptionsWhole) {
    shell().state.viewNames[1] = QStringLiteral("Stage");
    m.showTopBar();
    frmTop& top = *loadedForm<frmTop>();
    m.cmdPlaybackMode_Click();
    for (int points : {9, 14})
        EXPECT_EQ(layoutCheck::problemsAtFontSize(top, points).join(QLatin1Char('\n')).toStdString(), "")
            << "playback mode at " << points << " pt";
    m.cmdProgramingMode_Click();
    for (int points : {9, 14})
        EXPECT_EQ(layoutCheck::problemsAtFontSize(top, points).join(QLatin1Char('\n')).toStdString(), "")
            << "programming mode at " << points << " pt";
}

namespace {

// External control showing the MIDI input chosen and a mark beside it.
struct MarkedMidi final : ControlService {
    MidiShown midiShown() override { return shown; }
    MidiShown shown;
};

// External control of the shell as MarkedMidi, the wing's input chosen.
MarkedMidi& wingInputChosen() {
    auto& midi = shell().provide<ControlService>(std::make_unique<MarkedMidi>());
    midi.shown.inputs = QStringList{QStringLiteral("Disable MIDI Input"), QStringLiteral("Tessaly Control Wing:keys")};
    midi.shown.chosen = 1;
    return midi;
}

} // namespace

// Whatever the MIDI mark beside the input's name says, the top bar laid
// across a 1366- or a 1024-pixel screen stays within it with every command
// caption whole, and a long mark gone leaves it as wide as before: the mark
// is cut with "…" where the bar has no room for it, and its tooltip tells
// all. Short marks are shown whole at 1366 pixels.
TEST_F(MastersLayout, topBarFitsTheScreenWhateverTheMidiMarkSays) {
    MarkedMidi& midi = wingInputChosen();
    // The widest note and time code beside it.
    midi.shown.lastNote = QStringLiteral("127:127");
    midi.shown.timeCode = QStringLiteral("23:59:59.29");
    m.showTopBar();
    frmTop& top = *loadedForm<frmTop>();
    const QString shortMark = QStringLiteral("JACK gone, 99999 lost at 00:00:00");
    const QStringList marks = {
        shortMark,
        QStringLiteral("JACK gone, 18446744073709551615 lost at 23:59:59"),
        // As long as any mark the console ever wrote there.
        QStringLiteral("JACK server gone, waiting for it to come back; 18446744073709551615 refused, "
                       "18446744073709551615 lost, 18446744073709551615 repeated, 18446744073709551615 cycles "
                       "missed; late at 23:59:59"),
        QStringLiteral("JACK gone"),
        QString(),
    };
    for (int screen : {1366, 1024}) {
        // The first start lays the bar across the screen.
        const int across = screen - 2;
        top.resize(across, top.height());
        for (const QString& mark : marks) {
            SCOPED_TRACE(std::to_string(screen) + " px: " + mark.toStdString());
            midi.shown.inputState = mark;
            midi.shown.inputDetail = QStringLiteral("What the MIDI input lost: ") + mark;
            top.midiChanged();
            QApplication::processEvents();
            EXPECT_EQ(top.width(), across) << "the bar widened (it needs " << top.minimumSizeHint().width() << ")";
            for (QPushButton* b : top.cmdTop)
                EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << "cut: " << b->text().toStdString();
            if (mark.isEmpty()) continue;
            EXPECT_LE(top.lblMidiState->geometry().right(), top.width());
            EXPECT_EQ(top.lblMidiState->toolTip(), midi.shown.inputDetail);
            if (screen == 1366 && mark.size() <= shortMark.size()) {
                EXPECT_EQ(top.lblMidiState->text(), mark);
            }
        }
    }
}

// The room of the MIDI mark, the last note and the time code is kept from
// the start: the first note, a time code or any mark moves no button of the
// command row (a click aimed at Save opened the 3D view as a mark came), and
// the mark's latest time shows whole whatever stands before it.
TEST_F(MastersLayout, noMidiMarkMovesAButtonAndItsLatestTimeShowsWhole) {
    MarkedMidi& midi = wingInputChosen();
    m.showTopBar();
    frmTop& top = *loadedForm<frmTop>();
    struct Step {
        const char* what;
        QString mark, lastNote, timeCode, timeShown;
    };
    const std::vector<Step> steps = {
        {"the first note", {}, QStringLiteral("64:0"), {}, {}},
        {"a time code", {}, QStringLiteral("64:0"), QStringLiteral("01:02:03.04"), {}},
        {"JACK gone", QStringLiteral("JACK gone"), QStringLiteral("127:127"), {}, {}},
        {"input gone, ran late", QStringLiteral("input gone, input ran late at 09:12:13"), {}, {},
         QStringLiteral("09:12:13")},
        {"JACK gone, lost, ran late", QStringLiteral("JACK gone, 3 lost at 09:10:11, input ran late at 09:12:13"), {},
         {}, QStringLiteral("09:12:13")},
        {"the longest", QStringLiteral("input gone, 99999 lost at 23:59:58, input ran late at 23:59:59"), {}, {},
         QStringLiteral("23:59:59")},
        {"gone again", {}, {}, {}, {}},
    };
    for (int screen : {1366, 1024}) {
        top.resize(screen - 2, top.height());
        midi.shown.inputState.clear();
        top.midiChanged();
        QApplication::processEvents();
        auto places = [&top] {
            std::vector<QRect> r;
            for (QPushButton* b : top.cmdTop) r.push_back(b->geometry());
            r.push_back(top.cmbMidiList->geometry());
            return r;
        };
        const std::vector<QRect> before = places();
        for (const Step& step : steps) {
            SCOPED_TRACE(std::to_string(screen) + " px: " + step.what);
            midi.shown.inputState = step.mark;
            midi.shown.inputDetail = step.mark;
            if (!step.lastNote.isEmpty()) midi.shown.lastNote = step.lastNote;
            if (!step.timeCode.isEmpty()) midi.shown.timeCode = step.timeCode;
            top.midiChanged();
            QApplication::processEvents();
            EXPECT_EQ(top.width(), screen - 2);
            EXPECT_EQ(places(), before) << "a button moved";
            if (!step.timeShown.isEmpty()) {
                EXPECT_TRUE(top.lblMidiState->text().endsWith(step.timeShown)) << top.lblMidiState->text().toStdString();
            }
        }
    }
}

// A mark longer than its room takes a shorter form: each part with its time
// ("late" for "input ran late at", "lost" for "lost at"), else whether the
// input is gone and its latest part, else that cut from the left, so that
// the latest time always shows whole.
TEST_F(MastersLayout, theMidiMarkTakesItsShortFormsAndKeepsItsLatestTimeWhole) {
    MarkedMidi& midi = wingInputChosen();
    m.showTopBar();
    frmTop& top = *loadedForm<frmTop>();
    QLabel& mark = *top.lblMidiState;
    // The width that shows `text` whole on the mark.
    auto roomFor = [&mark](const QString& text) {
        return mark.fontMetrics().horizontalAdvance(text) + 2 * mark.margin() + mark.contentsMargins().left() +
               mark.contentsMargins().right() + 2;
    };
    const QString gone = QStringLiteral("input gone, 3 lost at 09:10:11, input ran late at 09:12:13");
    const QString notGone = QStringLiteral("3 lost at 09:10:11, input ran late at 09:12:13");
    struct Case {
        const char* what;
        QString whole, roomOf, shown;
    };
    const std::vector<Case> cases = {
        {"room for it whole", gone, gone, gone},
        {"room for each part with its time", gone, QStringLiteral("input gone, 3 lost 09:10:11, late 09:12:13"),
         QStringLiteral("input gone, 3 lost 09:10:11, late 09:12:13")},
        {"room for gone and the latest part", gone, QStringLiteral("input gone, late 09:12:13"),
         QStringLiteral("input gone, late 09:12:13")},
        {"room for the latest part", notGone, QStringLiteral("late 09:12:13"), QStringLiteral("late 09:12:13")},
        {"the latest part a lost count", QStringLiteral("input ran late at 09:12:13, 3 lost at 09:14:15"),
         QStringLiteral("lost 09:14:15"), QStringLiteral("lost 09:14:15")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mark.setFixedWidth(roomFor(c.roomOf));
        midi.shown.inputState = c.whole;
        midi.shown.inputDetail = c.whole;
        top.midiChanged();
        QApplication::processEvents();
        ASSERT_EQ(mark.width(), roomFor(c.roomOf)) << "the bar gave the mark another width";
        EXPECT_EQ(mark.text().toStdString(), c.shown.toStdString());
        EXPECT_EQ(mark.toolTip(), c.whole);
        midi.shown.inputState.clear();
        top.midiChanged();
    }
    // Narrower still: cut from the left, the latest time whole.
    for (const QString& whole : {gone, notGone}) {
        SCOPED_TRACE(whole.toStdString());
        mark.setFixedWidth(roomFor(QStringLiteral("09:12:13")) +
                           mark.fontMetrics().horizontalAdvance(QStringLiteral("… ")));
        midi.shown.inputState = whole;
        top.midiChanged();
        QApplication::processEvents();
        EXPECT_TRUE(mark.text().startsWith(QStringLiteral("…"))) << mark.text().toStdString();
        EXPECT_TRUE(mark.text().endsWith(QStringLiteral("09:12:13"))) << mark.text().toStdString();
        midi.shown.inputState.clear();
        top.midiChanged();
    }
}

TEST(PlaybackFaderStrips, standOneStepApartInTheOrderTheyCame) {
    struct Case {
        std::vector<int32_t> created;
        std::vector<int32_t> lefts; // twips, in the order created
    };
    const std::vector<Case> cases{
        {{1, 2, 3}, {0, 750, 1500}},
        {{3, 5}, {750, 1500}},
        // Strip 1 after others takes the next place instead of the last one's.
        {{2, 1}, {750, 1500}},
        // A strip that exists stays where it is.
        {{1, 2, 1}, {0, 750, 0}},
    };
    for (const Case& c : cases) {
        TestShell t;
        MastersEngine& e = shell().provide<MastersService>(std::make_unique<MastersEngine>());
        for (int32_t n : c.created) e.loadAnotherFader(n, QStringLiteral("P"), QString::number(n));
        std::vector<int32_t> lefts;
        for (int32_t n : c.created) lefts.push_back(e.playbackFaders.at(n).left);
        EXPECT_EQ(lefts, c.lefts) << c.created.size();
    }
}

TEST_F(MastersLayout, playbackFaderStripsKeepTheirControlsApart) {
    for (int32_t n = 1; n <= 3; ++n) m.loadAnotherFader(n, QStringLiteral("Chase %1").arg(n), QString::number(n));
    m.showPlaybackFaders();
    Submaster& w = *loadedForm<Submaster>();
    for (int points : {9, 14})
        EXPECT_EQ(layoutCheck::problemsAtFontSize(w, points).join(QLatin1Char('\n')).toStdString(), "")
            << points << " pt";
}

TEST_F(MastersLayout, masterFadeOutWindowKeepsItsCaptionsWhole) {
    m.showMasterFadeOut();
    MasterFader& w = *loadedForm<MasterFader>();
    for (int points : {9, 14})
        EXPECT_EQ(layoutCheck::problemsAtFontSize(w, points).join(QLatin1Char('\n')).toStdString(), "")
            << points << " pt";
}
