/*
 * Runs a timed show from a grid of text rows, and can record one. A timer tick passes over the
 * rows in order, asks due() whether a row's trigger has come, and hands it to executeEvent, which
 * drives the playbacks, media players and shortcut pages. Row 0 holds the headings; event row r
 * keeps its fired mark and start time in slot r - 1. The fired marks stop a row from running again
 * until a stop, a restart or the 24-hour wrap clears them. A start goes through Command2_Click(0),
 * since that is where start times are parsed and the relative clock's zero is set.
 */
#include "scheduler/scheduleEngine.h"

#include "platform/clock.h"
#include "platform/mediaPlayer.h"
#include "platform/prompts.h"
#include "platform/tickTimer.h"
#include "shell/numberText.h"
#include "shell/services/consoleService.h"
#include "shell/services/controlService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"

#include <QDebug>
#include <QFileInfo>
#include <cmath>

namespace scheduleText {

// The order is the column order of the grid: the constructor and clearScheduler copy entry c into
// column c of row 0.
const QStringList headings{QStringLiteral("Event Type"), QStringLiteral("Event To Execute "),
                           QStringLiteral("Trigger"),    QStringLiteral("Day"),
                           QStringLiteral("Start"),      QStringLiteral("Length"),
                           QStringLiteral("Playback")};
// These texts are compared literally in executeEvent, so a changed spelling here needs the same
// change there and would no longer match rows already stored.
const QStringList eventTypes{
    QStringLiteral("Sequence Button"),   QStringLiteral("Multi Button"),        QStringLiteral("Start Media File"),
    QStringLiteral("Stop Playback"),     QStringLiteral("Pause Playback"),      QStringLiteral("Blackout Playback"),
    QStringLiteral("Restore Blackout"),  QStringLiteral("Stop All Playbacks"),  QStringLiteral("Pause All Playbacks"),
    QStringLiteral("Restart Relative Time"), QStringLiteral("Loop"),            QStringLiteral("Load Schedule"),
    QStringLiteral("Set Volume Level")};
// due() and callTheTrigger compare a row's trigger cell with these exact texts. "Manual" has no
// branch in due(), so the tick leaves such a row to callTheTrigger.
const QStringList triggers{QStringLiteral("Relative Time"), QStringLiteral("Media Time"), QStringLiteral("Manual"),
                           QStringLiteral("MIDI Time"),     QStringLiteral("System Time"),
                           QStringLiteral("System Day/Time"), QStringLiteral("Media Playlist")};

namespace {
const QStringList weekdays{QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                           QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                           QStringLiteral("Saturday")};
}

// Days count from 1 for Sunday to 7 for Saturday. Qt counts Monday as 1 and Sunday as 7, so
// callers convert with dayOfWeek() % 7 + 1: Monday gives 2, Sunday 1.
QString weekdayName(int day) { return day >= 1 && day <= 7 ? weekdays[day - 1] : QString(); }
// An unknown name gives index -1 and so 0, which equals no real day; a row with such a day cell
// never matches today.
int weekdayNumber(const QString& day) { return int(weekdays.indexOf(day)) + 1; }

} // namespace scheduleText

using namespace scheduleText;

namespace {
const QString relativeTime = QStringLiteral("Relative Time");
const QString mediaTime = QStringLiteral("Media Time");

// Two digits at least.
QString two(long long v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

// A whole number in text positions [from, from + count) of a time text; nothing when it is none.
std::optional<int> piece(const QString& text, qsizetype from, qsizetype count) {
    const QString p = text.mid(from, count);
    if (!numberText::isNumber(p)) return std::nullopt;
    return int(numberText::leadingValue(p));
}

// Hundredths of a second of a time text hh:mm:ss.ff (the last two digits
// are hundredths, or frames for time code); nothing when it is not one.
std::optional<int64_t> totalHundredths(const QString& text) {
    const QString t = text.trimmed();
    // Eleven characters are the shortest full form, hh:mm:ss.ff. The last pair is taken from the
    // end of the text, whatever separator stands before it.
    if (t.size() < 11) return std::nullopt;
    const auto h = piece(t, 0, 2), m = piece(t, 3, 2), s = piece(t, 6, 2), f = piece(t, t.size() - 2, 2);
    if (!h || !m || !s || !f) return std::nullopt;
    // "00:01:02.50" gives 62 seconds, so 62 * 100 + 50 = 6250.
    return ((int64_t(*h) * 60 + *m) * 60 + *s) * 100 + *f;
}

// Seconds of the day of the first eight characters (hh:mm:ss).
std::optional<int> secondsOfDay(const QString& text) {
    const QString t = text.trimmed();
    const auto h = piece(t, 0, 2), m = piece(t, 3, 2), s = piece(t, 6, 2);
    if (t.size() < 8 || !h || !m || !s) return std::nullopt;
    // "08:30:00" gives (8 * 60 + 30) * 60 = 30600.
    return (*h * 60 + *m) * 60 + *s;
}

// Event types whose action uses the Playback cell.
bool usesPlayback(const QString& type) {
    static const QStringList users{QStringLiteral("Sequence Button"), QStringLiteral("Stop Playback"),
                                   QStringLiteral("Pause Playback"), QStringLiteral("Blackout Playback"),
                                   QStringLiteral("Restore Blackout")};
    return users.contains(type);
}
} // namespace

// The timer runs from construction on, not from the start of a schedule, because the tick also
// keeps the system clock and weekday labels. The grid begins with the headings and one empty row.
ScheduleEngine::ScheduleEngine() : Scheduletimer(shell().timers().create()) {
    grid.push_back({});
    for (int c = 0; c < 7; ++c) grid[0][size_t(c)] = headings[c];
    grid.push_back({});
    Scheduletimer->setInterval(71);
    Scheduletimer->onTick = [this] { Scheduletimer_Timer(); };
    Scheduletimer->setEnabled(true);
}

// The tick handler captures this engine, so the timer is switched off before the members are
// destroyed.
ScheduleEngine::~ScheduleEngine() { Scheduletimer->setEnabled(false); }

void ScheduleEngine::changed() {
    if (view) view->scheduleChanged();
}

int64_t ScheduleEngine::now() const { return shell().clock().monotonicMs(); }
QDateTime ScheduleEngine::timeOfDay() const { return shell().clock().now(); }

// Null when no media engine is attached or it has no such player, so callers test the result
// before using it.
MediaPlayer* ScheduleEngine::player(int n) const { return media ? media->player(n) : nullptr; }
bool ScheduleEngine::playerPlaying(int n) const {
    MediaPlayer* p = player(n);
    return p && p->playState() == MediaPlayer::playing;
}

// ---- The grid -------------------------------------------------------------------------------------

void ScheduleEngine::setCell(int row, int column, const QString& text) {
    // Positions outside the grid are ignored without a notification. Row 0 is accepted, so the
    // headings can be overwritten through here.
    if (row < 0 || row >= rows() || column < 0 || column > 6) return;
    grid[size_t(row)][size_t(column)] = text;
    changed();
}

void ScheduleEngine::setRows(int count) {
    // At least the headings' row is kept; eventRows() and setEventRows() rely on it being there.
    grid.resize(size_t(std::max(count, 1)));
    changed();
}

void ScheduleEngine::setEventRows(const std::vector<scheduleFile::Row>& rows) {
    // Cutting back to one row keeps the headings, and the loaded rows follow from row 1.
    grid.resize(1);
    grid.insert(grid.end(), rows.begin(), rows.end());
    changed();
}

std::vector<scheduleFile::Row> ScheduleEngine::eventRows() const { return {grid.begin() + 1, grid.end()}; }

// A row outside 1..maxRows has no slot and reads as not fired; setFired ignores it in the same
// way.
bool ScheduleEngine::fired(int row) const { return row >= 1 && row <= maxRows && rowFired[size_t(row - 1)]; }

void ScheduleEngine::setFired(int row, bool value) {
    if (row >= 1 && row <= maxRows) rowFired[size_t(row - 1)] = value;
}

void ScheduleEngine::clearFired() { rowFired.fill(false); }

// ---- The file -------------------------------------------------------------------------------------

void ScheduleEngine::loadschedule(const QString& whichone) {
    // The tick stays off while the dialog or a message is open and the grid is being replaced, so
    // no row can run in between.
    Scheduletimer->setEnabled(false);
    QString path = whichone;
    if (path.isEmpty())
        path = shell().prompts().openFileName(
            {QStringLiteral("Open Schedule File"), shell().programFolder(), QString(), QStringLiteral("Schedules (*.YSC)")});
    shell().state.sequenceChanged = false;
    if (!path.isEmpty()) {
        QString why;
        // The grid and file names change only after a successful read. A file that exists but
        // cannot be read is reported, while a missing one leaves the present schedule in place
        // without a message.
        if (const auto rows = scheduleFile::read(path, &why)) {
            currentScheduleFile = path;
            shell().state.currentFileName = path;
            setEventRows(*rows);
            rowSel = 0;
            mediaClockLabel = QStringLiteral("00:00");
            mediaFractionLabel = QStringLiteral(".00");
        } else if (QFileInfo::exists(path)) {
            shell().prompts().messageBox(QStringLiteral("The schedule %1 cannot be loaded: %2").arg(path, why));
        }
    }
    // The tick runs again after every load, also when nothing was loaded.
    Scheduletimer->setEnabled(true);
    changed();
}

// Only a written file clears the unsaved mark: a save with no file name
// (its dialog cancelled) writes nothing and says nothing, a write that fails
// says why.
bool ScheduleEngine::saveSchedule(const QString& path) {
    if (path.isEmpty()) return false;
    QString why;
    if (!scheduleFile::write(path, eventRows(), &why)) {
        shell().prompts().messageBox(QStringLiteral("Error saving file ") + why);
        return false;
    }
    scheduleEdited = false;
    shell().state.currentFileName = path;
    shell().state.sequenceChanged = false;
    return true;
}

// ---- The clock ------------------------------------------------------------------------------------

std::optional<double> ScheduleEngine::startMilliseconds(const QString& text) {
    const QString t = text.trimmed();
    // Shorter texts are refused before the pieces are cut. Minutes are counted from the front and
    // seconds from the last five characters, so the form expected is hh:mm:ss.ff with two digits
    // in each part.
    if (t.size() < 6) return std::nullopt;
    const auto h = piece(t, 0, 2), m = piece(t.left(5), 3, 2), s = piece(t.right(5), 0, 2),
               f = piece(t, t.size() - 2, 2);
    if (!h || !m || !s || !f) return std::nullopt;
    // "00:01:05.25" gives 60,000 + 5,000 + 25 * 10 = 65,250 ms.
    return double(*h) * 3'600'000 + double(*m) * 60'000 + double(*s) * 1'000 + double(*f) * 10;
}

// The start reads every row's start before it changes anything: a schedule
// it cannot time (more rows than the row state holds, a start that is no
// time) is refused whole, with the reason, and nothing starts.
std::optional<QString> ScheduleEngine::startProblem(std::vector<std::optional<double>>& starts) const {
    // The count is checked first because Command2_Click writes one slot per row into arrays that
    // hold maxRows entries.
    if (rows() - 1 > maxRows)
        return QStringLiteral("The schedule has %1 rows; at most %2 can be started.").arg(rows() - 1).arg(maxRows);
    starts.assign(size_t(rows() - 1), std::nullopt);
    for (int r = 1; r < rows(); ++r) {
        const QString text = cell(r, start).trimmed();
        if (text.size() < 6) continue; // keeps the start it had
        starts[size_t(r - 1)] = startMilliseconds(text);
        if (!starts[size_t(r - 1)]) return QStringLiteral("Row %1: the start \"%2\" is not a time.").arg(r).arg(text);
    }
    return std::nullopt;
}

// Index 0 starts the schedule, any other index stops it. The start branch leaves the fired marks
// as they are; the stop branch clears them, so code that restarts a running schedule stops it or
// calls clearFired() first.
void ScheduleEngine::Command2_Click(int index) {
    std::vector<std::optional<double>> starts;
    if (index == 0) {
        if (const auto problem = startProblem(starts)) {
            shell().prompts().messageBox(
                QStringLiteral("Error starting or stopping schedule, please check format and try again ") + *problem);
            return changed();
        }
    }
    // The call toggles, so it is made only while recording is on; otherwise it would switch
    // recording on and move the relative clock's zero.
    if (myRecordMode) cmdRealTimeRecord_Click();
    // The Loop check in rowPass measures its day from this moment.
    scheduleStartMoment = timeOfDay();
    if (view) view->hideCellEditors();
    if (index == 0) {
        startColour = 65280;
        stopColour = 0;
        scheduleRunning = true;
        statusLabel = QStringLiteral("No Events Active");
        relativetimego = true;
        if (media) media->load();
        for (int r = 1; r < rows(); ++r) {
            rowStartText[size_t(r - 1)] = cell(r, start).trimmed();
            // A row without a parsed start keeps the milliseconds already in its slot. Relative
            // rows are timed from these slots, so an edited start cell takes effect at the next
            // start.
            if (const auto& ms = starts[size_t(r - 1)]) rowStartMs[size_t(r - 1)] = *ms;
        }
        // The zero point is taken last, so the time spent preparing the rows is not counted as
        // running time.
        relativeBase = now();
        return changed();
    }
    startColour = 255;
    stopColour = 0;
    myRecordMode = false;
    // Selecting the device already in use deselects it; this closes the time code input.
    if (timeCodeChecked) selectTimeCodeSource(timeCodeDevice);
    recordTrigger = relativeTime;
    relativetimego = false;
    relativeClockLabel = QStringLiteral("00:00:00.00");
    mediaClockLabel = QStringLiteral("00:00");
    mediaFractionLabel = QStringLiteral(".00");
    statusLabel = QStringLiteral("All Events Stopped");
    for (int n = 1; n <= 2; ++n)
        if (MediaPlayer* p = player(n)) p->stop();
    // Without this, rows that ran before the stop would be passed over in the next run.
    clearFired();
    stopPlaybacks();
    shell().shortcutsMultis().clearMultiCollection();
    myRecordMode = false;
    relativeBase = 0;
    scheduleRunning = false;
    changed();
}

void ScheduleEngine::unload() {
    if (media) media->unload();
    if (timeCodeChecked) selectTimeCodeSource(timeCodeDevice);
    // Remembered before the flags are reset, because the page refresh below needs to know whether
    // a schedule was active.
    const bool wasRunning = scheduleRunning;
    Scheduletimer->setEnabled(false);
    relativetimego = scheduleRunning = myRecordMode = false;
    relativeBase = 0;
    elapsedMs = 0;
    clearFired();
    startColour = stopColour = pauseColour = -1;
    relativeClockLabel = QStringLiteral("00:00:00:00");
    statusLabel = QStringLiteral("No Events Active");
    mediaClockLabel = QStringLiteral("00:00");
    mediaFractionLabel = QStringLiteral(".00");
    // A time-line button shows the schedule it started as ended.
    if (wasRunning) shell().shortcutsPages().refreshPageOnly();
    changed();
}

// Every playback, from the highest down, stops as the console's stop does it.
void ScheduleEngine::stopPlaybacks() {
    ChannelModel& m = shell().state;
    const int32_t current = m.currentPlayback;
    // At least playbacks 1 to 8 are covered, even when fewer documents exist. The stop call takes
    // no playback number, so currentPlayback is pointed at each in turn and put back afterwards.
    for (int32_t n = std::max(shell().playbackFrameControl().DocumentCount(), 8); n >= 1; --n) {
        m.currentPlayback = n;
        shell().console().stopchase(1, true);
    }
    m.currentPlayback = current;
}

// Rows are looked at before the clock labels are renewed, so media and MIDI rows compare with the
// labels of the previous tick, while relative and system rows read the clock directly. The system
// clock and weekday are renewed on every tick, whether a schedule runs or not.
void ScheduleEngine::Scheduletimer_Timer() {
    // A chosen time code source runs the rows even when the schedule was not started. Recording
    // alone moves the clock but runs no rows.
    const bool pass = relativetimego || timeCodeChecked;
    if (pass) rowPass();
    if (pass || myRecordMode) {
        // 3,723,450 ms is shown as "01:02:03.45": 1 hour, 2 minutes, 3 seconds, and 450 / 10
        // hundredths.
        elapsedMs = double(now() - relativeBase);
        const auto ms = int64_t(elapsedMs);
        const QString text = two(ms / 3'600'000) + QLatin1Char(':') + two(ms % 3'600'000 / 60'000) + QLatin1Char(':') +
                             two(ms % 60'000 / 1'000) + QLatin1Char('.') + two(ms % 1'000 / 10);
        if (timeCodeChecked) {
            const QString code = shell().control().timeCode();
            // An empty code leaves the last one standing, so a gap in the time code does not blank
            // the clock. The rate is fetched once for a newly selected source, when its first
            // differing code arrives.
            if (!code.isEmpty() && code != relativeClockLabel) {
                relativeClockLabel = code;
                if (showTimeCodeRate) {
                    timeFormatLabel = shell().control().timeCodeRate();
                    showTimeCodeRate = false;
                }
            }
        } else if (text != relativeClockLabel) {
            relativeClockLabel = text;
        }
        showMediaTime();
    }
    // 86,400,000 ms is 24 hours. The relative clock then begins again at zero and the cleared
    // marks let the rows run for another day.
    if (pass && elapsedMs >= 86'400'000) {
        relativeBase = now();
        clearFired();
    }
    const QDateTime t = timeOfDay();
    const QString clock = t.toString(QStringLiteral(" hh:mm:ss.")) + two(now() % 1000 / 10);
    if (clock != systemClockLabel) systemClockLabel = clock;
    const QString day = weekdayName(t.date().dayOfWeek() % 7 + 1);
    if (day != weekdayLabel) weekdayLabel = day;
    changed();
}

void ScheduleEngine::rowPass() {
    for (int r = 1; r < rows(); ++r) {
        if (cell(r, trigger) == QStringLiteral("Loop")) {
            // 86,400 seconds is one day since the last start or stop. The stop comes first because
            // it clears the fired marks, and the return ends this pass since the run it belonged
            // to is over.
            if (scheduleStartMoment.isValid() && scheduleStartMoment.secsTo(timeOfDay()) > 86'400) {
                Command2_Click(1);
                Command2_Click(0);
                return;
            }
            continue;
        }
        if (due(r)) {
            const int rowsBefore = rows();
            executeEvent(r);
            // An action that restarted or replaced the schedule ends this pass.
            if (!relativetimego && !timeCodeChecked) return;
            if (rows() != rowsBefore) return;
        }
    }
}

// Apart from reading the row, this has a side effect: a playlist row that is due uses up
// playlistAdvance. Calling it twice for one decision could therefore lose an advance.
bool ScheduleEngine::due(int r) {
    if (r > maxRows) return false; // no row state beyond the slots
    const QString& trig = cell(r, trigger);
    const QString startText = cell(r, start).trimmed();
    if (trig == relativeTime)
        return !startText.isEmpty() && !fired(r) && double(now() - relativeBase) >= rowStartMs[size_t(r - 1)];
    if (trig == QStringLiteral("System Time") || trig == QStringLiteral("System Day/Time")) {
        if (startText.isEmpty() || fired(r)) return false;
        const auto at = secondsOfDay(startText);
        if (!at) return false;
        const QDateTime t = timeOfDay();
        if (trig == QStringLiteral("System Day/Time") && t.date().dayOfWeek() % 7 + 1 != weekdayNumber(cell(r, day)))
            return false;
        // The comparison is "at or after", in whole seconds. A 08:00:00 row (28800) in a schedule
        // started at 09:00:00 (32400) is due on the first pass, not on the next day.
        return t.time().msecsSinceStartOfDay() / 1000 >= *at;
    }
    if (trig == mediaTime) {
        if (mediaClockLabel.isEmpty() || fired(r)) return false;
        // Media rows run in grid order: the row directly above must have fired, whatever its
        // trigger. Row 1 has no predecessor and is exempt.
        if (r > 1 && !fired(r - 1)) return false;
        const auto at = totalHundredths(startText);
        // The clock label holds only mm:ss, so hours are put in front and the fraction is filled
        // to two digits. "01:05" with fraction "5" becomes "00:01:05.50", which is 6550; padding
        // on the left would make it .05.
        const auto position = totalHundredths(QStringLiteral("00:") + mediaClockLabel + QStringLiteral(".") +
                                              mediaFractionText.left(2).leftJustified(2, QLatin1Char('0')));
        if (!at || !position || *position < *at) return false;
        // A row that starts a file may run whatever the players do. Other media rows wait until
        // exactly one of the two is playing.
        return cell(r, eventType).trimmed() == QStringLiteral("Start Media File") || playerPlaying(1) != playerPlaying(2);
    }
    if (trig == QStringLiteral("MIDI Time")) {
        if (fired(r)) return false;
        const auto at = totalHundredths(startText);
        // The last pair may be frames rather than hundredths. Row and clock are converted alike,
        // so the comparison still keeps their order.
        const auto code = totalHundredths(relativeClockLabel);
        return at && code && *code >= *at;
    }
    if (trig == QStringLiteral("Media Playlist")) {
        // The end of the file is remembered in a flag, and the first unfired playlist row that
        // sees it takes it. The flag is set before the fired check, so rows that have already run
        // can still notice the end for a later one.
        if (MediaPlayer* p = player(activeMediaPlayer); p && p->playState() == MediaPlayer::mediaEnded)
            playlistAdvance = true;
        if (fired(r) || !playlistAdvance) return false;
        playlistAdvance = false;
        return true;
    }
    return false;
}

void ScheduleEngine::callTheTrigger(int clickArg, int direction) {
    if (clickArg != -1) return; // beats of the audio trigger step nothing
    // Steps from the row run last. With rows 0 to 4 and row 4 selected, a step of 1 gives 5, which
    // is past the end and goes back to row 1.
    int row = rowSel + direction;
    if (row >= rows()) row = 1;
    if (row < 0) {
        shell().prompts().messageBox(QStringLiteral(" Error in CalletheTrigger:") +
                                     QStringLiteral(" there is no row before the headings."));
        return;
    }
    // The headings' row (a step back from row 1) names no trigger: nothing runs.
    if (row == 0) return;
    // The target and the row after it may have fired earlier, as when stepping back; with their
    // marks cleared the tick can run them again.
    setFired(row, false);
    if (row + 1 < rows()) setFired(row + 1, false);
    if (cell(row, eventType).trimmed() == QStringLiteral("Restart Relative Time")) row = 1;
    const QString& trig = cell(row, trigger);
    if (trig == relativeTime) {
        // A running relative row is not executed here. The clock's zero is moved so that the row's
        // start is now: at now() = 500,000 and a start of 65,250 the base becomes 434,750, and the
        // next tick finds the row due. Earlier relative rows that have not fired come due with it.
        if (relativetimego && row <= maxRows) relativeBase = now() - int64_t(std::nearbyint(rowStartMs[size_t(row - 1)]));
        else executeEvent(row);
    } else if (trig == QStringLiteral("Manual") || trig == QStringLiteral("Media Playlist") ||
               trig == QStringLiteral("System Day/Time")) {
        executeEvent(row);
    } else if (trig == mediaTime) {
        const QString t = cell(row, start).trimmed();
        const auto h = piece(t, 0, 2), m = piece(t, 3, 2), sec = piece(t, 6, 2);
        // Only the play position is moved, in whole seconds ("00:01:30.00" gives 90); the row
        // itself is left to the tick, which fires it once the media clock reaches its start.
        if (MediaPlayer* p = player(activeMediaPlayer); p && h && m && sec)
            p->setCurrentPosition(double(*h) * 3600 + double(*m) * 60 + double(*sec));
    }
    changed();
}

// One button for both directions: whether the timer is enabled tells pause from resume. Stopping
// the timer holds back the rows and also freezes the clock labels.
void ScheduleEngine::pauseSchedule() {
    const int32_t count = shell().playbackFrameControl().DocumentCount();
    // Indexed by playback number, so entry 0 is unused. Growing the list keeps the marks already
    // set.
    playbackPausedBySchedule.resize(size_t(std::max(count, 0)) + 1, false);
    PlaybackQueries& queries = shell().playbackQueries();
    PlaybackTransport& transport = shell().playbackTransport();
    if (Scheduletimer->enabled()) {
        pauseColour = 255;
        startColour = stopColour = 14737632;
        Scheduletimer->setEnabled(false);
        // Only playbacks that are running are paused and marked. The resume touches marked ones
        // alone, so a playback that was standing still beforehand is not set going.
        for (int32_t p = 1; p <= count; ++p)
            if (queries.getChaserFlag(p)) {
                transport.setPause(p, false);
                playbackPausedBySchedule[size_t(p)] = true;
            }
        if (playerPlaying(1)) {
            player(1)->pause();
            player1PausedBySchedule = true;
        }
        if (playerPlaying(2)) {
            player(2)->pause();
            player2PausedBySchedule = true;
        }
    } else {
        pauseColour = 33023;
        startColour = 65280;
        stopColour = 255;
        Scheduletimer->setEnabled(true);
        for (int32_t p = 1; p <= count; ++p)
            if (playbackPausedBySchedule[size_t(p)]) {
                transport.setPause(p, false);
                playbackPausedBySchedule[size_t(p)] = false;
            }
        if (player1PausedBySchedule && player(1)) player(1)->play();
        if (player2PausedBySchedule && player(2)) player(2)->play();
        player1PausedBySchedule = player2PausedBySchedule = false;
    }
    changed();
}

// Selecting device n as the source of MIDI time code, or deselecting it.
bool ScheduleEngine::selectTimeCodeSource(int device) {
    // Start times are about to be measured against another clock, so rows that fired under the old
    // one may fire again. This happens on deselecting too.
    clearFired();
    ControlService& control = shell().control();
    // Choosing the active device again is the way to switch time code off, and Command2_Click and
    // unload use it for that. A device whose opening failed is not active, so choosing it again
    // retries.
    if (timeCodeChecked && device == timeCodeDevice) {
        timeCodeChecked = false;
        timeFormatLabel.clear();
        relativeCaption = QStringLiteral("Relative Time:");
        control.closeTimeCodeInput();
        changed();
        return true;
    }
    // The previous input is closed before another is opened, so at most one is held at a time.
    if (timeCodeChecked) control.closeTimeCodeInput();
    timeCodeDevice = device;
    if (!control.openTimeCodeInput(device)) {
        // A source that does not open is left unchosen.
        timeCodeChecked = false;
        relativeCaption = QStringLiteral("Relative Time:");
        changed();
        return false;
    }
    showTimeCodeRate = true;
    timeCodeChecked = true;
    relativeCaption = QStringLiteral("MTC/SMPTE:");
    changed();
    return true;
}

void ScheduleEngine::showMediaTime() {
    if (MediaPlayer* p = player(activeMediaPlayer)) {
        // Whole seconds here, the fraction apart: a rounded second would
        // count the fraction twice and run rows up to a second early.
        const double position = p->currentPosition();
        const int whole = int(std::floor(position));
        clockMinutes = whole / 60;
        clockSeconds = whole - 60 * clockMinutes;
        // Six decimals with the trailing zeros cut off: 65.25 seconds gives 1 minute, 5 seconds
        // and "25"; exactly 65 gives an empty fraction, which due() fills to "00".
        const QString asText = QString::number(position, 'f', 6);
        QString fraction = asText.section(QLatin1Char('.'), 1, 1);
        while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
        mediaFractionText = fraction;
        if (clockSeconds >= 0) mediaTimeText = two(clockMinutes) + QLatin1Char(':') + two(clockSeconds);
    } else {
        const auto ms = int64_t(elapsedMs);
        clockMinutes = int(ms % 3'600'000 / 60'000);
        clockSeconds = int(ms % 60'000 / 1'000);
    }
    // At 0 minutes and 0 seconds the labels keep their earlier text, so they first move when a
    // whole second has been reached.
    if (clockSeconds > 0 || clockMinutes > 0) {
        mediaClockLabel = mediaTimeText;
        mediaFractionLabel = QStringLiteral(".") + mediaFractionText.left(2);
    }
}

// ---- Actions ----------------------------------------------------------------------------------------

// A row that cannot be performed is reported in the status line and left,
// so the schedule runs on (no box: this runs inside the tick).
void ScheduleEngine::reportBadRow(int row, const QString& why) {
    statusLabel = QStringLiteral("Event %1 skipped: %2").arg(row).arg(why);
    qWarning() << "Schedule row" << row << "skipped:" << why;
    // The fired mark keeps the tick from trying and reporting the same row again at every pass.
    setFired(row, true);
}

// Works out the playback the row names, carries out the action for its event type, then marks the
// row and updates the status. It is called from the tick and from callTheTrigger, and does not
// look at the fired mark itself. Actions that replace or restart the schedule set r to 0, so the
// steps at the end do not touch a row of the new run.
void ScheduleEngine::executeEvent(int row) {
    int r = std::max(row, 1);
    if (r >= rows()) return;
    topRow = r;
    if (view) view->scrollTo(r);
    ChannelModel& m = shell().state;
    PlaybackFiles& files = shell().playbackFiles();
    PlaybackFrameControl& frameControl = shell().playbackFrameControl();
    PlaybackTransport& transport = shell().playbackTransport();
    // Type and target are copies, not references into the grid, because the Load Schedule action
    // replaces the grid while they are in use.
    const QString type = cell(r, eventType).trimmed();
    const QString target = cell(r, eventToExecute).trimmed();
    const QString playbackText = cell(r, playback);
    const QString typedPlayback = playbackText.trimmed();
    const bool numeric = numberText::isNumber(typedPlayback);
    // A number too large for a whole number names no playback.
    const std::optional<int32_t> playbackNumber =
        numeric ? numberText::toInt32(numberText::leadingValue(typedPlayback)) : std::nullopt;
    if (playbackText == QStringLiteral("All Playbacks")) {
        eventPlayback = m.currentPlayback;
        eventAllPlaybacks = true;
    } else if (playbackNumber) {
        eventPlayback = *playbackNumber;
        // A number in the playback cell also changes the console's current playback, even for
        // event types that do not use the cell.
        m.currentPlayback = eventPlayback;
        eventAllPlaybacks = false;
    } else if (!typedPlayback.isEmpty() && usesPlayback(type)) {
        reportBadRow(r, QStringLiteral("the playback \"%1\" is not a %2")
                            .arg(typedPlayback, numeric ? QStringLiteral("playback number") : QStringLiteral("number")));
        shell().shortcutsPages().refreshPageOnly();
        return changed();
    } else {
        // Empty, or a text such as "N/A" on a row that needs no playback.
        eventPlayback = 1;
        eventAllPlaybacks = false;
    }
    const int32_t last = std::max(frameControl.DocumentCount(), 8);
    bool markFired = true, showStatus = true;
    if (type == QStringLiteral("Start Media File")) {
        startMediaFile(r, target);
        markFired = showStatus = false; // the media steps mark the row themselves
    } else if (type == QStringLiteral("Stop Playback")) {
        // eventPlayback holds just the current playback when the row says "All Playbacks", so the
        // flag has to be tested before the number is used.
        if (eventAllPlaybacks)
            for (int32_t n = last; n >= 1; --n) transport.stopLoadedSequence(n);
        else
            transport.stopLoadedSequence(eventPlayback);
    } else if (type == QStringLiteral("Pause Playback")) {
        if (eventAllPlaybacks)
            for (int32_t n = last; n >= 1; --n) transport.setTimerStatus(n, false);
        else
            transport.setTimerStatus(eventPlayback, false);
    } else if (type == QStringLiteral("Blackout Playback")) {
        // One call covers both cases: for all playbacks the number is a fixed 1 and the third
        // argument carries the choice, so there is no loop as for stop and pause.
        transport.blackOutPlaybacks(eventAllPlaybacks ? 1 : eventPlayback, true, eventAllPlaybacks, false, false);
    } else if (type == QStringLiteral("Restore Blackout")) {
        transport.blackOutPlaybacks(eventAllPlaybacks ? 1 : eventPlayback, false, eventAllPlaybacks, false, false);
    } else if (type == QStringLiteral("Stop All Playbacks")) {
        for (int32_t n = 1; n <= last; ++n) {
            m.currentPlayback = n;
            shell().console().stopchase(1, true);
        }
    } else if (type == QStringLiteral("Pause All Playbacks")) {
        shell().console().BT_OFf_MouseDown(2);
    } else if (type == QStringLiteral("Restart Relative Time")) {
        // If the start is refused because a row cannot be timed, relativetimego stays false and
        // rowPass ends its pass. Leaving this row unmarked lets it restart the clock again in the
        // next round.
        relativetimego = false;
        clearFired();
        r = 0;
        Command2_Click(0);
    } else if (type == QStringLiteral("Load Schedule")) {
        // The new rows are loaded first; the stop then ends what the old schedule was playing and
        // clears its marks, so the start finds the new rows unfired.
        loadschedule(target);
        Command2_Click(1);
        relativetimego = false;
        clearFired();
        r = 0;
        Command2_Click(0);
    } else if (type == QStringLiteral("Set Volume Level")) {
        if (!numberText::isNumber(target)) {
            reportBadRow(r, QStringLiteral("the level \"%1\" is not a number").arg(target));
            shell().shortcutsPages().refreshPageOnly();
            return changed();
        }
        showStatus = false; // the level is read and applied to nothing
    } else if (type == QStringLiteral("Sequence Button") || type == QStringLiteral("Multi Button")) {
        const QString file = shell().programPath(QStringLiteral("Sequences\\") + target);
        // A missing file or an empty target does nothing and leaves the status text alone, but the
        // row still counts as fired and is not tried again at every tick.
        if (!QFileInfo::exists(file) || target.isEmpty()) {
            showStatus = false;
        } else if (type == QStringLiteral("Sequence Button")) {
            m.currentPlayback = eventPlayback;
            int32_t doc = m.currentPlayback;
            files.loadSequenceInDoc(doc, file, false, true, 100);
            transport.playLoadedSequence(m.currentPlayback, true, false, false);
        } else {
            ShortcutsMultis& pages = shell().shortcutsMultis();
            pages.clearMultiCollection();
            pages.executeMultiFile(file);
        }
    } else {
        markFired = showStatus = false; // no action, not fired
    }
    if (markFired && r > 0) setFired(r, true);
    if (showStatus) statusLabel = QStringLiteral("Event %1 Active").arg(r);
    if (r > 0) rowSel = r;
    shell().shortcutsPages().refreshPageOnly();
    changed();
}

// Plays the file in a player that is not playing, preferring player 1. The row is marked fired
// only once a player has taken the file, which is what lets a row wait while both are in use.
void ScheduleEngine::startMediaFile(int r, const QString& file) {
    const bool busy1 = playerPlaying(1), busy2 = playerPlaying(2);
    if (busy1 && busy2) return; // both busy: offered again at the next tick
    const int n = busy1 ? 2 : 1;
    MediaPlayer* p = player(n);
    if (!p) {
        reportBadRow(r, QStringLiteral("there is no media player"));
        return;
    }
    // The media clock, the playlist check and the seek in callTheTrigger follow this player from
    // here on.
    activeMediaPlayer = n;
    // Replaces the count of 999 the media window engine gave its players, so that the file comes
    // to an end and a playlist row can follow it.
    p->setPlayCount(1);
    p->pause();
    p->setUrl(file);
    p->play();
    if (media) media->show();
    setFired(r, true);
    statusLabel = QStringLiteral("Event %1 Active").arg(r);
}

// ---- Recording --------------------------------------------------------------------------------------

void ScheduleEngine::cmdRealTimeRecord_Click() {
    myRecordMode = !myRecordMode;
    // Recording counts from zero. The base is shared with a running schedule, so switching
    // recording on moves that schedule's relative clock as well.
    if (myRecordMode) relativeBase = now();
    changed();
}

void ScheduleEngine::recordEvent(const QString& eventToExecute, const QString& type, int32_t forPlayback) {
    if (!myRecordMode) return;
    // The time text is taken before the row is written, from the clock in force so far. For media
    // time the labels are joined into the hh:mm:ss.ff form that due() reads: "01:05" and ".25"
    // become "00:01:05.25".
    if (recordTrigger == relativeTime) recordStartText = relativeClockLabel;
    else if (recordTrigger == mediaTime) recordStartText = QStringLiteral("00:") + mediaClockLabel + mediaFractionLabel;
    static const QStringList plain{QStringLiteral("Stop Playback"), QStringLiteral("Pause Playback"),
                                   QStringLiteral("Blackout Playback"), QStringLiteral("Restore Blackout")};
    static const QStringList strobe{QStringLiteral("Strobe All"), QStringLiteral("Strobe All Off"),
                                    QStringLiteral("Strobe Chase On"), QStringLiteral("Strobe Chase Off")};
    // Only these types are written as a row; for another type the cells stay as they are.
    const bool writes = type == QStringLiteral("Sequence") || type == QStringLiteral("Sequence Button") ||
                        plain.contains(type) || strobe.contains(type) || type == QStringLiteral("Start Media File");
    // A row that already holds an event (a loaded schedule's last row, or
    // the headings of an empty grid) is kept: the new event gets a row of its own.
    int last = rows() - 1;
    if (writes && (last == 0 || !cell(last, eventType).trimmed().isEmpty())) {
        grid.push_back({});
        last = rows() - 1;
    }
    // The caller's playback comes first; 0 or less stands for the console's current one.
    const QString current = QString::number(forPlayback > 0 ? forPlayback : shell().state.currentPlayback);
    if (type == QStringLiteral("Start Media File")) {
        grid[size_t(last)][eventType] = type;
        // The parameter has the same name as the column constant, so the column has to be
        // qualified here.
        grid[size_t(last)][scheduleText::eventToExecute] = eventToExecute;
        grid[size_t(last)][trigger] = relativeTime;
        // The file itself is started by relative time, while events recorded after it are timed
        // against the media clock. Stopping the schedule or clearing the grid goes back to
        // relative time.
        recordTrigger = mediaTime;
        grid[size_t(last)][start] = recordStartText;
        grid[size_t(last)][playback] = current;
    } else if (writes) {
        const bool sequence = type == QStringLiteral("Sequence") || type == QStringLiteral("Sequence Button");
        // "Sequence" is stored under the name executeEvent knows, so the recorded row can be
        // played back.
        grid[size_t(last)][eventType] = sequence ? QStringLiteral("Sequence Button") : type;
        grid[size_t(last)][scheduleText::eventToExecute] = strobe.contains(type) ? QString() : eventToExecute;
        grid[size_t(last)][trigger] = recordTrigger;
        grid[size_t(last)][start] = recordStartText;
        grid[size_t(last)][playback] = current;
    }
    // Leaves an empty row at the end, which the next recorded event fills instead of adding its
    // own.
    if (rows() != 1) grid.push_back({});
    topRow = rows() - 1;
    if (view) view->scrollTo(topRow);
    changed();
}

// ---- Editing ------------------------------------------------------------------------------------------

void ScheduleEngine::addEvent() {
    grid.push_back({});
    scheduleEdited = true;
    changed();
}

// A new empty row directly below `belowRow`; the rows after it move down
// with their fired marks.
void ScheduleEngine::insertEvent(int belowRow) {
    // Keeps the new row between the headings and the end: -1 or 0 puts it at row 1, and a number
    // past the last row appends it.
    const int at = std::clamp(belowRow + 1, 1, rows());
    grid.insert(grid.begin() + at, scheduleFile::Row{});
    // Marks move from the bottom up so that none is overwritten before it is read. For a row
    // inserted at 3, mark 5 takes 4, mark 4 takes 3, and 3 is then cleared for the new row.
    for (int r = std::min(rows() - 1, maxRows); r > at; --r) setFired(r, fired(r - 1));
    setFired(at, false);
    scheduleEdited = true;
    changed();
}

// Removes an event row (not the first); the rows after it move up with their fired marks.
bool ScheduleEngine::removeEvent(int row) {
    scheduleEdited = true;
    // Row 1 and the headings are refused with a message; a row past the end is refused silently.
    if (row < 2 || row >= rows()) {
        if (row < 2) shell().prompts().messageBox(QStringLiteral(" First Row cannot be removed"));
        changed();
        return false;
    }
    grid.erase(grid.begin() + row);
    // Here the order is upward for the same reason: after removing row 3, mark 3 takes 4 and mark
    // 4 takes 5. Reading past the last slot gives "not fired".
    for (int r = row; r < std::min(rows() + 1, maxRows); ++r) setFired(r, fired(r + 1));
    changed();
    return true;
}

void ScheduleEngine::clearScheduler() {
    if (rows() > 1) {
        // Assigning replaces row 0 too, so the headings are written again, leaving them and one
        // empty row as after construction.
        grid.assign(2, scheduleFile::Row{});
        for (int c = 0; c < 7; ++c) grid[0][size_t(c)] = headings[c];
    }
    recordTrigger = relativeTime;
    changed();
}
