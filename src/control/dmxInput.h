#pragma once
// DMX input: USB-to-DMX interfaces switched to receiving, each read on its
// own thread; every complete frame reaches the window thread queued, goes
// into one table of 512 input levels, and the event table is applied
// whenever a level changed: "Patch 1 To 1" rows copy input channels onto output
// channels, threshold rows fire sequence shortcuts, media files and playback
// master faders through the scheduler's events. The table is stored in .YDI
// profiles of 358-byte records. One per shell: shell().engine<DmxInput>();
// the window frmDmxInput mirrors it (onChanged) and hands it the operator's
// edits.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dmxInputProfile {

constexpr int recordSize = 358;
constexpr int columns = 5;

// One event row: Event Type, Event To Execute, Threshold or Start Channel,
// Channel or End Channel, Playback or Input Start.
struct Row {
    std::array<QString, columns> cells;
    bool operator==(const Row&) const = default;
};

// The records of a table, one per row, every record carrying the row count.
QByteArray encode(const std::vector<Row>& rows);
// The rows of a profile (texts trimmed); nothing, with the reason, for a
// file that is not a whole number of records or whose row count is not
// positive. A count beyond the records the file holds reads the records
// there are.
std::optional<std::vector<Row>> decode(const QByteArray& bytes, QString* error = nullptr);

} // namespace dmxInputProfile

class DmxInput {
public:
    DmxInput();
    ~DmxInput();
    DmxInput(const DmxInput&) = delete;
    DmxInput& operator=(const DmxInput&) = delete;

    static constexpr int inputChannels = 512;

    // The event types offered in the first column, in order.
    static QStringList eventTypes();

    // ---- The event table (row 1 is rows[0]) ----
    std::vector<dmxInputProfile::Row> rows{1};
    void setCell(int32_t row, int32_t column, const QString& text);
    QString cell(int32_t row, int32_t column) const;
    // One empty row at the end.
    void addEvent();
    // One empty row before `row` (rows from there move down).
    void insertEvent(int32_t row);
    // False (nothing removed) for the first row: the table keeps one row.
    bool removeEvent(int32_t row);
    // One empty row left.
    void clearAll();

    // ---- Profiles ----
    // Replaces the table; false with the reason when the file cannot be read
    // or is damaged (the table is then unchanged).
    bool loadDmxInputProfile(const QString& path, QString* error = nullptr);
    // Writes beside the file and renames it over the old one, so a failed
    // save keeps the old profile whole.
    bool saveDmxInputProfile(const QString& path, QString* error = nullptr) const;

    // ---- Interfaces and their frames ----
    // One line per open interface, in the output's order.
    QStringList lines;
    // The lines used for input (index 0 is line 1).
    std::vector<bool> selected;
    // Rebuilds the lines from the open interfaces.
    void listDmxDevices();
    bool running() const { return listening; }
    // Starts input (selected lines to input mode, their frames taken) or
    // stops it (frames no longer taken, selected lines back to output).
    void cmdActivate_Click();
    void switchToInputMode();
    void switchToOutputMode();
    // Frames no longer taken from any interface read since Start, the
    // interfaces left as they are (the window closed).
    void stopListening();
    // A frame from an interface: its levels (slot 1 at index 1) into
    // dmxInputLevels, and the table applied when any level changed.
    void dmxInputFrame(const std::vector<int32_t>& levels);
    void processDmxInput();

    // Levels by input channel 1..512 (index 0 unused).
    std::vector<int32_t> dmxInputLevels, lastDmxInputLevels;

    std::function<void()> onChanged;

private:
    bool listening = false;
    // The lines whose interface is read (index 0 is line 1).
    std::vector<bool> reading;
    // Frames that arrive after this engine has gone are dropped.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    void listen(bool on);
    void changed();
    bool isSelected(size_t line) const { return line < selected.size() && selected[line]; }
};
