/*
 * Turns incoming DMX levels into console actions by a table of event rows, and keeps that table in
 * files of fixed-size records. Activation switches the selected interfaces to input and hangs a
 * reader on them; a frame then goes into one level table shared by all readers, and only a table
 * that differs from the previous one is run against the rows. A row either copies a range of input
 * channels to output channels or calls the scheduler, depending on its type text. Row and
 * interface numbers count from 1 while the vectors behind them count from 0, and level slot 0 is
 * never filled.
 */
#include "control/dmxInput.h"

#include "platform/byteRecord.h"
#include "platform/safeFile.h"
#include "shell/numberText.h"
#include "shell/services/outputService.h"
#include "shell/services/schedulerService.h"
#include "shell/shell.h"

#include <cmath>

namespace dmxInputProfile {

namespace {
// Field places in a record: offset and width, by column.
struct Field { int offset, width; };
// The last two columns lie in the opposite order in the record: column 4 at byte 331, column 3 at
// 346. Bytes 305 to 330 belong to no column and are written as zeros.
constexpr Field fields[columns] = {{0, 25}, {25, 255}, {280, 25}, {346, 10}, {331, 15}};
constexpr int countOffset = 356;
} // namespace

QByteArray encode(const std::vector<Row>& rows) {
    QByteArray out;
    // The count is stored in 16 signed bits, so a table of 40000 rows is written as its first
    // 32767.
    const auto count = int16_t(std::min<size_t>(rows.size(), 32767));
    for (size_t r = 0; r < size_t(count); ++r) {
        QByteArray record(recordSize, '\0');
        for (int c = 0; c < columns; ++c) {
            ByteWriter w;
            w.fixedText(numberText::trimBlanks(rows[r].cells[size_t(c)]), fields[c].width);
            // The bytes put in must be exactly as long as the field, or all later offsets in the
            // record would shift.
            record.replace(fields[c].offset, fields[c].width, w.bytes());
        }
        ByteWriter w;
        // The total is repeated in each record, though decode reads it from the first one only.
        w.i16(count);
        record.replace(countOffset, 2, w.bytes());
        out += record;
    }
    return out;
}

std::optional<std::vector<Row>> decode(const QByteArray& bytes, QString* error) {
    // Callers may pass no error text, so the reason is stored only where there is a place for it.
    auto refuse = [error](const QString& why) -> std::optional<std::vector<Row>> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.isEmpty() || bytes.size() % recordSize != 0)
        return refuse(QStringLiteral("The file is not a DMX input profile (its length is not a whole number of "
                                     "%1-byte records).").arg(recordSize));
    ByteReader head(bytes, countOffset);
    // The smaller of this count and the records present wins: a count of 10 in a file of 4 records
    // gives 4 rows, and a count of 2 in the same file gives 2.
    const int16_t count = head.i16();
    if (count < 1) return refuse(QStringLiteral("The file is damaged: it gives %1 event rows.").arg(count));
    // Rows the file does not hold are not invented.
    const qsizetype rows = std::min<qsizetype>(count, bytes.size() / recordSize);
    std::vector<Row> out(static_cast<size_t>(rows));
    for (qsizetype r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            ByteReader field(bytes, r * recordSize + fields[c].offset);
            out[size_t(r)].cells[size_t(c)] = field.fixedText(fields[c].width).trimmed();
        }
    return out;
}

} // namespace dmxInputProfile

using dmxInputProfile::Row;

DmxInput::DmxInput() : dmxInputLevels(inputChannels + 1, 0), lastDmxInputLevels(inputChannels + 1, 0) {}

DmxInput::~DmxInput() = default;

// processDmxInput compares these texts literally and profiles store them as typed in the row, so
// rewording one here alone would leave its rows without effect.
QStringList DmxInput::eventTypes() {
    return {QStringLiteral("Patch 1 To 1"), QStringLiteral("Sequence Shortcut"), QStringLiteral("Start Media File"),
            QStringLiteral("Submaster"), QStringLiteral("Sub & Bump Go")};
}

void DmxInput::changed() {
    if (onChanged) onChanged();
}

// ---- The event table ------------------------------------------------------------------

void DmxInput::setCell(int32_t row, int32_t column, const QString& text) {
    // Cells outside the table are ignored here and read as empty in cell(). Unlike the calls that
    // change the number of rows, this one does not call changed().
    if (row < 1 || row > int32_t(rows.size()) || column < 0 || column >= dmxInputProfile::columns) return;
    rows[size_t(row - 1)].cells[size_t(column)] = text;
}

QString DmxInput::cell(int32_t row, int32_t column) const {
    if (row < 1 || row > int32_t(rows.size()) || column < 0 || column >= dmxInputProfile::columns) return {};
    return rows[size_t(row - 1)].cells[size_t(column)];
}

void DmxInput::addEvent() {
    rows.emplace_back();
    changed();
}

void DmxInput::insertEvent(int32_t row) {
    // One past the last row is allowed and appends: with 3 rows, a request for row 9 becomes 4,
    // and one for row 0 becomes 1.
    row = std::clamp<int32_t>(row, 1, int32_t(rows.size()) + 1);
    rows.insert(rows.begin() + (row - 1), Row{});
    changed();
}

bool DmxInput::removeEvent(int32_t row) {
    // Row 1 cannot be removed, which matches clearAll leaving one blank row.
    if (row < 2 || row > int32_t(rows.size())) return false;
    rows.erase(rows.begin() + (row - 1));
    changed();
    return true;
}

void DmxInput::clearAll() {
    rows.assign(1, Row{});
    changed();
}

// ---- Profiles -------------------------------------------------------------------------

bool DmxInput::loadDmxInputProfile(const QString& path, QString* error) {
    QByteArray bytes;
    if (!safeFile::readWhole(path, bytes, error)) return false;
    auto loaded = dmxInputProfile::decode(bytes, error);
    if (!loaded) return false;
    // The table is replaced only once the whole file has been decoded, so a refused file leaves
    // the present rows as they were.
    rows = std::move(*loaded);
    // As every load and save of a file clears the mark of a live recording
    // (the quit asks by the steps nobody saved, not by this mark).
    shell().state.currentFileName = path;
    shell().state.sequenceChanged = false;
    changed();
    return true;
}

bool DmxInput::saveDmxInputProfile(const QString& path, QString* error) const {
    shell().state.currentFileName = path;
    shell().state.sequenceChanged = false;
    return safeFile::writeWhole(path, dmxInputProfile::encode(rows), error);
}

// ---- Interfaces and polling -----------------------------------------------------------

void DmxInput::listDmxDevices() {
    OutputService& out = shell().output();
    lines.clear();
    for (int32_t i = 1; i <= out.dmxInterfaceCount(); ++i)
        lines << QStringLiteral("Serial Number: ") + out.dmxInterfaceSerialNumber(i) + QStringLiteral("      Universe") +
                     QString::number(out.dmxInterfaceUniverse(i));
    // Selection goes by line position, not by serial number: flags of lines that remain are kept,
    // and added lines start unselected.
    selected.resize(size_t(lines.size()), false);
    changed();
}

void DmxInput::cmdActivate_Click() {
    // The two directions mirror each other: readers are dropped before the interfaces return to
    // output, and attached only after they have been switched to input.
    if (running()) {
        listen(false);
        switchToOutputMode();
    } else {
        switchToInputMode();
        listen(true);
    }
    changed();
}

void DmxInput::listen(bool on) {
    OutputService& out = shell().output();
    // Every reader started goes, whether or not its line is still selected.
    for (size_t line = 0; line < reading.size(); ++line)
        if (reading[line]) out.listenToInterfaceInput(int32_t(line + 1), {});
    // This also runs when listening starts, so a second start replaces the old readers instead of
    // adding to them.
    reading.clear();
    listening = on;
    if (!on) return;
    // The reader can outlive this object, since the output service holds it. The weak pointer lets
    // it notice that before it touches any member, so the expiry test must stay first in the
    // condition.
    const std::weak_ptr<int> engine = alive;
    reading.assign(size_t(lines.size()), false);
    for (size_t line = 0; line < reading.size(); ++line) {
        if (!isSelected(line)) continue;
        reading[line] = true;
        // Only the lines selected when a frame comes are read: a line taken
        // out of the selection while input runs is no longer heard.
        out.listenToInterfaceInput(int32_t(line + 1), [this, engine, line](const std::vector<int32_t>& levels) {
            if (!engine.expired() && listening && isSelected(line)) dmxInputFrame(levels);
        });
    }
}

void DmxInput::switchToInputMode() {
    OutputService& out = shell().output();
    for (qsizetype line = 0; line < lines.size(); ++line) {
        if (!isSelected(size_t(line))) continue;
        const auto i = int32_t(line + 1);
        out.switchInterfaceToInput(i);
        // Only the shown text changes; the line keeps its place, because its position is what
        // gives the interface number.
        lines[line] = QStringLiteral("Serial Number:") + out.dmxInterfaceSerialNumber(i) + QStringLiteral("      Universe:") +
                      QString::number(out.dmxInterfaceUniverse(i)) + QStringLiteral("     In DMX Record Mode");
    }
}

void DmxInput::switchToOutputMode() {
    OutputService& out = shell().output();
    for (qsizetype line = 0; line < lines.size(); ++line) {
        if (!isSelected(size_t(line))) continue;
        const auto i = int32_t(line + 1);
        out.switchInterfaceToOutput(i);
        lines[line] = QStringLiteral("Serial Number:") + out.dmxInterfaceSerialNumber(i) +
                      QStringLiteral("       Universe:") + QString::number(out.dmxInterfaceUniverse(i)) +
                      QStringLiteral("     In DMX Output Mode");
    }
}

// Unlike cmdActivate_Click, this neither switches the interfaces back to output nor calls
// changed().
void DmxInput::stopListening() {
    if (listening) listen(false); // the readers run only while listening
}

void DmxInput::dmxInputFrame(const std::vector<int32_t>& levels) {
    // Slots the frame does not reach keep their levels.
    const size_t n = std::min(levels.size(), dmxInputLevels.size());
    // A frame of 25 entries sets channels 1 to 24. With several interfaces selected, the latest
    // frame wins on the channels it carries.
    for (size_t k = 1; k < n; ++k) dmxInputLevels[k] = levels[k];
    // Both tables start at zero, so a first frame of zeros triggers nothing.
    if (dmxInputLevels == lastDmxInputLevels) return;
    processDmxInput();
    lastDmxInputLevels = dmxInputLevels;
}

// Runs the whole table against the current levels. No state is kept per row, so a change on one
// channel calls the events of the other rows again too.
void DmxInput::processDmxInput() {
    Shell& s = shell();
    ChannelModel& m = s.state;
    const int32_t total = m.totalChannels;
    auto whole = [](const QString& text) { return std::nearbyint(numberText::leadingValue(text)); };
    auto inRange = [](double channel) { return channel >= 1 && channel <= inputChannels; };
    for (const Row& row : rows) {
        // Columns 2 and 3 depend on the type: first and last input channel for a patch, threshold
        // and watched channel for the others.
        const double t = whole(row.cells[2]);
        const double c = whole(row.cells[3]);
        const QString& type = row.cells[0];
        const QString& target = row.cells[1];
        const double playback = numberText::leadingValue(row.cells[4]);
        // A playback of 0 stands for 1, both here and as the patch's start below.
        const QString p = playback == 0 ? QStringLiteral("1") : QString::number(playback);
        if (type == QLatin1String("Patch 1 To 1")) {
            // Input channels beyond the 512 read, and output channels before
            // the first, are left out rather than written outside the tables.
            const double start = playback == 0 ? 1 : playback;
            for (double k = std::max(t, 1.0); k <= std::min(c, double(inputChannels)); ++k) {
                const auto in = size_t(k);
                if (in < m.channelTouched.size()) m.channelTouched[in] = 1;
                // The shift is start - 1, whatever the first input channel: with start 101, inputs
                // 11 to 13 go to outputs 111 to 113. Once the sum reaches the channel total, the
                // input's own number is used instead.
                const double o = std::nearbyint(start + k - 1);
                const double to = o < total ? o : k;
                if (to >= 1 && to <= total && size_t(to) < m.channelOutput.size())
                    m.channelOutput[size_t(to)] = dmxInputLevels[in];
            }
        }
        if (c <= 0) continue;
        if (!inRange(c)) continue; // a channel no interface delivers
        const int32_t level = dmxInputLevels[size_t(c)];
        SchedulerService& events = s.scheduler();
        // A level equal to the threshold counts as reached: with 128, level 127 stops and 128
        // starts. Submaster types have no stop event, so below the threshold they send nothing.
        if (level < t) {
            if (type == QLatin1String("Start Media File"))
                events.callEvent(QStringLiteral("Stop Media File"), p, target);
            else if (type == QLatin1String("Sequence Shortcut"))
                events.callEvent(QStringLiteral("Stop Sequence Shortcut"), p, target);
        } else if (type == QLatin1String("Start Media File") || type == QLatin1String("Sequence Shortcut")) {
            events.callEvent(type, p, target);
        } else if (type == QLatin1String("Submaster")) {
            // Submaster types pass the level in place of the row's target text, which they do not
            // use.
            events.callEvent(type, p, QString::number(level));
        } else if (type == QLatin1String("Sub & Bump Go")) {
            events.callEvent(QStringLiteral("Sub & Go"), p, QString::number(level));
        }
    }
}
