#include "shortcuts/masterShortcuts.h"

#include "platform/paths.h"
#include "playback/sequenceFile.h"
#include "platform/prompts.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/schedulerService.h"
#include "shell/services/showService.h"
#include "shell/shell.h"
#include "shortcuts/sequenceHeader.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr int32_t lastEntry = MasterShortcuts::buttonCount + 1; // 512
constexpr int32_t defaultButtonWidth = 1800, defaultButtonHeight = 465;
constexpr int32_t lastColumn = 15;

// To the nearest whole number, halves to the even one.
int32_t rounded(double v) { return int32_t(std::nearbyint(v)); }
} // namespace

MasterShortcuts::MasterShortcuts() {
    trash = [](const QString& path) { return miscGlobalFunctions::shellFileOperation(path); };
}

QStringList& MasterShortcuts::table() {
    QStringList& t = shell().state.masterShortcutFiles;
    // The table never holds fewer than 512 entries (1-based).
    while (t.size() <= lastEntry) t.append(QString());
    return t;
}

QString MasterShortcuts::entry(int32_t button) const {
    return button > buttonCount ? QString() : shell().state.masterShortcutEntry(button);
}

bool MasterShortcuts::showNumbers() const {
    return miscGlobalFunctions::readIniValue(shell().iniFile(), QStringLiteral("Shortcuts"), QStringLiteral("ShowNumbers"),
                                             QStringLiteral("0")).trimmed() == QLatin1String("1");
}

void MasterShortcuts::setShowNumbers(bool on) {
    miscGlobalFunctions::writeIniValue(shell().iniFile(), QStringLiteral("Shortcuts"), QStringLiteral("ShowNumbers"),
                                       on ? QStringLiteral("1") : QStringLiteral("0"));
    rebuilt();
}

std::pair<int32_t, int32_t> MasterShortcuts::buttonSize() {
    ChannelModel& state = shell().state;
    if (state.masterButtonWidth <= 0 || state.masterButtonHeight <= 0) {
        state.masterButtonWidth = defaultButtonWidth;
        state.masterButtonHeight = defaultButtonHeight;
    }
    return {state.masterButtonWidth, state.masterButtonHeight};
}

MasterLayout MasterShortcuts::layOut(int32_t windowWidth, int32_t windowHeight, int32_t sliderWidth, int32_t buttonWidth,
                                     int32_t buttonHeight) {
    MasterLayout l;
    l.places.resize(size_t(buttonCount) + 1);
    if (windowHeight >= 600) {
        l.sliderHeight = windowHeight - 600;
        l.sliderShown = true;
    }
    const int32_t m = std::max(1, rounded(double(windowHeight) / buttonHeight - 1.5));
    l.rows = m;
    const int32_t pitch = rounded((buttonWidth + 25) * 1.02);
    for (int32_t i = 1; i <= buttonCount; ++i) {
        if (i <= m) {
            l.places[size_t(i)] = {120, 100 + (i - 1) * buttonHeight};
            continue;
        }
        // The column that holds i when each holds m; past the last, the last.
        const int32_t column = std::min((i + m - 1) / m - 1, lastColumn);
        // The first column that does not start inside the window ends the
        // placing: the buttons from there on leave the sight, where one the
        // slider stacked would have stood over the first column's.
        if (int64_t(buttonWidth) * column >= windowWidth) {
            for (int32_t rest = i; rest <= buttonCount; ++rest) l.places[size_t(rest)].top = outOfSight;
            break;
        }
        l.places[size_t(i)] = {120 + column * pitch, l.places[size_t(i - m)].top};
        // Past the last column a button stands over the one in its place,
        // which no one sees or presses any more.
        if (i > (lastColumn + 1) * m) l.places[size_t(i - m)].top = outOfSight;
        if (column >= 2) l.sliderShown = false;
    }
    if (sliderWidth + buttonWidth + 300 >= windowWidth) {
        l.sliderLargeChange = m;
        l.sliderLeft = buttonWidth + 200;
        l.sliderShown = true;
        l.windowWidth = sliderWidth + buttonWidth + 300;
    }
    return l;
}

std::vector<MasterPlace> MasterShortcuts::stackFrom(int32_t first, int32_t windowHeight, int32_t buttonHeight) {
    std::vector<MasterPlace> places(size_t(buttonCount) + 1, MasterPlace{std::nullopt, outOfSight});
    const int32_t more = rounded(double(windowHeight) / buttonHeight - 1);
    for (int32_t k = 0; k <= more && first + k <= buttonCount; ++k)
        if (first + k >= 1) places[size_t(first + k)] = {120, 120 + k * (buttonHeight + 20)};
    places[0] = {};
    return places;
}

void MasterShortcuts::windowClosed() {
    if (typedNumber.isEmpty()) return;
    typedNumber.clear();
    if (onChanged) onChanged();
}

void MasterShortcuts::rebuilt() {
    typedNumber.clear();
    if (onChanged) onChanged();
}

QString MasterShortcuts::caption(int32_t button) const {
    const QString e = entry(button);
    if (e.isEmpty()) return QStringLiteral("Sequence ") + QString::number(button);
    const QString title = libParsePath::ParsePath(e, 4);
    return showNumbers() ? title + QLatin1Char('-') + QString::number(button) : title;
}

int32_t MasterShortcuts::colour(int32_t button) const {
    if (entry(button).isEmpty()) return cleared.count(button) ? clearedColour : designColour;
    return runningButtons.count(button) ? runningColour : assignedColour;
}

bool MasterShortcuts::entryPathOk(const QString& e) const {
    if (e.isEmpty() || e.startsWith(QLatin1Char('\\')) || e.startsWith(QLatin1Char('/')) || e.contains(QLatin1Char(':')))
        return false;
    for (const QString& part : QString(e).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\')))
        if (part == QLatin1String("..")) return false;
    return true;
}

QString MasterShortcuts::entryRealPath(const QString& e) const {
    return shell().programPath(QStringLiteral("Sequences\\") + e);
}

bool MasterShortcuts::running(const QString& e) const {
    int32_t n = 0;
    return shell().playbackQueries().returnIfFilenameIsRunning(e, n);
}

void MasterShortcuts::pressRight(int32_t button) {
    selectedMasterShortcut = button;
    shell().presetsPaletteWindow().namePresetDataSequence(entry(button));
    shell().state.showChanged = true;
}

void MasterShortcuts::pressLeft(int32_t button, bool shiftAlone, bool byProgram) {
    if (!byProgram) shell().scheduler().stopSchedule();
    const QString e = entry(button);
    const QString path = entryPathOk(e) ? entryRealPath(e) : QString();
    // What the operator starts here is part of a show being recorded; what
    // a schedule or DMX input presses is not.
    if (!byProgram && shell().scheduler().schedulerRecording())
        shell().scheduler().recordEvent(e, QStringLiteral("Sequence"));
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        shell().prompts().messageBox(QStringLiteral("Sequence File Does Not Exits, Removing Sequence Shortcut Assignment."));
        selectedMasterShortcut = button;
        removeEntry(button);
        return;
    }
    // The file is read once: its first record names the playback and its
    // flags, and the same bytes are what the playback loads. A file that
    // cannot be read whole goes the long way, where the load reports why.
    QByteArray bytes;
    const bool read = sequenceFile::readFile(path, bytes, shell().state.totalChannels / sequenceFile::channelsPerUniverse);
    // One number, checked once, names the playback for every call below.
    const sequenceHeader::Header header = read ? sequenceHeader::of(bytes) : sequenceHeader::read(path);
    int32_t playbackNumber = header.playbackNumber;
    PlaybackFiles& files = shell().playbackFiles();
    PlaybackFrameControl& frameControl = shell().playbackFrameControl();
    PlaybackTransport& transport = shell().playbackTransport();
    PlaybackViews& views = shell().playbackViews();
    frameControl.clkAddPlaybackControl(playbackNumber, false, false, false);
    // The load may go to another playback than the file names (the one
    // holding the file's unsaved steps, or another when the named one holds
    // steps of its own nobody saved), so the file's modes are never set on
    // the named one beforehand: the load sets them, from the file, on the
    // playback that receives it, hands that playback's number back in
    // playbackNumber, and that playback is the current one.
    const int32_t loaded = read ? files.loadReadSequenceInDoc(playbackNumber, path, bytes, false, false, 0)
                                : files.loadSequenceInDoc(playbackNumber, path, false, false, 0);
    if (loaded > 0) transport.setUseMotionfade(loaded, header.useMotionfade);
    shell().state.currentPlayback = playbackNumber;
    if (!shiftAlone) {
        for (int32_t b = 1; b <= buttonCount; ++b)
            if (!entry(b).isEmpty() && !running(entry(b))) runningButtons.erase(b);
    }
    checkActivePlaybacks(e);
    views.checkForActivePlaybacks(playbackNumber, e);
}

void MasterShortcuts::checkActivePlaybacks(const QString& name) {
    if (!name.isEmpty() && running(name)) {
        for (int32_t b = 1; b <= buttonCount; ++b)
            if (entry(b) == name) runningButtons.insert(b);
    }
    for (int32_t b = 1; b <= buttonCount; ++b) {
        const QString e = entry(b);
        if (!e.isEmpty() && !cleared.count(b) && !running(e)) runningButtons.erase(b);
    }
    if (onChanged) onChanged();
}

void MasterShortcuts::removeEntry(int32_t button) {
    if (button < 1 || button > buttonCount) return;
    // Outside a playback window the first playback fader is applied to its dimmer first.
    if (!shell().playbackFrameControl().playbackWindowActive()) shell().mastersPlaybackFaders().applyPlaybackFader(1);
    const QString e = entry(button);
    // Only a regular sequence file named by a non-empty, relative entry may go:
    // an empty entry must never name the Sequences folder itself.
    const bool isSequence = e.endsWith(QLatin1String(".YSQ"), Qt::CaseInsensitive);
    const QString path = isSequence && entryPathOk(e) ? entryRealPath(e) : QString();
    const bool present = !path.isEmpty() && QFileInfo(path).isFile();
    // The home playback is read from the file itself, whatever window is active.
    const int32_t home = present ? sequenceHeader::read(path).playbackNumber : 0;
    const int answer = shell().prompts().messageBox(QStringLiteral("Would you like to delete the Sequence file as well?"),
                                                    msgBox::OKCancel);
    if (answer == msgBox::OK && present && trash) trash(path);
    table()[button + 1] = QString();
    cleared.insert(button);
    runningButtons.erase(button);
    shell().playbackViews().refreshShortcuts(home, false);
    shell().show().saveConfiguration(false, false, false);
    if (onChanged) onChanged();
}

QString MasterShortcuts::extractFolderAndSequence(const QString& fullPath) const {
    const QString root = QDir::cleanPath(shell().programPath(QStringLiteral("Sequences")));
    const QString path = QDir::cleanPath(QString(fullPath).replace(QLatin1Char('\\'), QLatin1Char('/')));
    // The folder is compared without regard to case; a path elsewhere has no table form.
    if (!path.startsWith(root + QLatin1Char('/'), Qt::CaseInsensitive)) return {};
    return path.mid(root.size() + 1).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

void MasterShortcuts::dropFiles(int32_t button, const QStringList& realPaths) {
    QStringList& t = table();
    for (int k = 0; k < realPaths.size(); ++k) {
        const int32_t index = button + 1 + k;
        if (index >= t.size()) {
            shell().prompts().messageBox(QStringLiteral("Error in dropping file ") +
                                         QStringLiteral("There is no table entry %1.").arg(index));
            break;
        }
        const QString& file = realPaths[k];
        if (libParsePath::ParsePath(file, 5).toUpper() != QLatin1String(".YSQ")) {
            shell().prompts().messageBox(
                QStringLiteral("File type cannot be assigned to a Sequence Shortcut, must have a 'YSQ' extension."));
            continue;
        }
        const QString relative = extractFolderAndSequence(file);
        if (relative.isEmpty() || !entryPathOk(relative)) {
            shell().prompts().messageBox(QStringLiteral("Only sequence files inside the Sequences folder can be assigned: ") + file);
            continue;
        }
        t[index] = relative;
        cleared.erase(index - 1);
    }
    shell().state.showChanged = true;
    rebuilt();
}

void MasterShortcuts::arrangeAlphabetically() {
    QStringList& t = table();
    // Every entry takes part; the buttons' entries (2..512) are written anew
    // and the first emptied, while those past the buttons stay as they are.
    QStringList names;
    for (const QString& e : t.mid(1))
        if (!e.trimmed().isEmpty()) names << e;
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    t[1] = QString();
    for (int32_t i = 2; i <= lastEntry; ++i) t[i] = i - 2 < names.size() ? names[i - 2] : QString();
    rebuilt();
}

void MasterShortcuts::arrangeByChaser() {
    QStringList& t = table();
    std::vector<QStringList> byGroup(9);
    for (int32_t b = 1; b <= buttonCount; ++b) {
        const QString e = t[b + 1];
        if (e.trimmed().isEmpty()) continue;
        int group = 0;
        const QString path = entryPathOk(e.trimmed()) ? entryRealPath(e.trimmed()) : QString();
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            const sequenceHeader::Header h = sequenceHeader::read(path);
            const double v = std::nearbyint(h.storedPlayback);
            if (h.ok && v >= 0 && v <= 8) group = int(v);
        }
        byGroup[size_t(group)] << e;
    }
    int32_t k = 2;
    for (const QStringList& g : byGroup)
        for (const QString& e : g) t[k++] = e;
    for (; k <= lastEntry; ++k) t[k] = QString();
    rebuilt();
}

void MasterShortcuts::Form_KeyDown(int32_t keyCode, int32_t shift) {
    const bool keypadDigit = keyCode >= 96 && keyCode <= 105;
    if (keypadDigit) {
        typedNumber += QString::number(keyCode - 96);
    } else {
        bool isNumber = false;
        const int64_t typed = typedNumber.toLongLong(&isNumber);
        const int32_t total = shell().state.totalChannels;
        if (keyCode == 13 || (keyCode == 107 && (!isNumber || typed < total))) {
            // Only a number that names a button presses one; Enter takes any
            // number, and one with no button is cleared.
            typedNumber.clear();
            if (isNumber && typed >= 1 && typed <= buttonCount) pressLeft(int32_t(typed), false);
        } else if (isNumber && typed > total) {
            typedNumber.clear();
        } else if (keyCode < 48 || keyCode > 57) {
            shell().mainWindowFrame().Keyshortcuts(keyCode, shift);
        }
    }
    if (onChanged) onChanged();
}

void MasterShortcuts::Form_KeyUp(int32_t keyCode, int32_t shift) { shell().mainWindowFrame().keyshortcutsup(keyCode, shift); }

int32_t MasterShortcuts::fontSize() const {
    bool isNumber = false;
    const double size = miscGlobalFunctions::readIniValue(shell().iniFile(), QStringLiteral("Windows"),
                                                          QStringLiteral("ShortcutsFont"), QStringLiteral("8"))
                            .trimmed()
                            .toDouble(&isNumber);
    return isNumber && size > 0 && size < 30 ? int32_t(size) : 10;
}

void MasterShortcuts::changeFontSize(int32_t step) {
    // Kept where the next load honours it.
    const int32_t size = std::clamp(fontSize() + step, 1, 29);
    miscGlobalFunctions::writeIniValue(shell().iniFile(), QStringLiteral("Windows"), QStringLiteral("ShortcutsFont"),
                                       QString::number(size));
    if (onChanged) onChanged();
}

void MasterShortcuts::clkDragDrop_Click() {
    const QString folder = paths::realPath(shell().programPath(QStringLiteral("Sequences")));
    shell().prompts().openInDesktop(QUrl::fromLocalFile(folder), [folder] {
        shell().prompts().messageBox(QStringLiteral("The sequence folder could not be opened: ") + folder);
    });
}

QStringList builtInShortcutRows() {
    QStringList rows = {
        QStringLiteral("A = Strobe All"), QStringLiteral("B = BPM Counter"), QStringLiteral("C = Chase Strobe"),
        QStringLiteral("D = Close All Shutters"), QStringLiteral("E = Strobe Chase Speed"), QStringLiteral("F = Foward Step"),
        QStringLiteral("G = Stop DMX Output"), QStringLiteral("I = Inverse"), QStringLiteral("M = Motionfade"),
        QStringLiteral("P = Play Sequence"), QStringLiteral("Q = Use Fadetime"), QStringLiteral("R = Record Scene"),
        QStringLiteral("S = Stop Sequence"), QStringLiteral("V = Previous Step"), QStringLiteral("X = DMX Pilot"),
        QStringLiteral("Y = Syncronize"), QStringLiteral("Pause = Pause Sequence or Schedule"),
        QStringLiteral("Shift + F = Fadetime"), QStringLiteral("Shift + I = Strobe Intensity"),
        QStringLiteral("Shift + R = Strobe Rate"), QString(18, QLatin1Char(' '))};
    for (int i = 1; i <= 10; ++i) rows << QStringLiteral("%1 = Sequence %2").arg(i % 10).arg(i);
    rows << QString(18, QLatin1Char(' '));
    for (int i = 1; i <= 10; ++i) rows << QStringLiteral("Shift + F%1 = Multi Sequence %1").arg(i);
    rows << QString(19, QLatin1Char(' '));
    for (int i = 1; i <= 10; ++i) rows << QStringLiteral("Shift + %1 = Multi-Chase Shortcut %2").arg(i % 10).arg(i);
    rows << QString(20, QLatin1Char(' '));
    for (int i = 1; i <= 10; ++i) rows << QStringLiteral("F%1 = DMX Pilot Config %1").arg(i);
    rows << QString(20, QLatin1Char(' ')) << QStringLiteral("F11 = Start Schedule") << QStringLiteral("F12 = Stop Schedule");
    return rows;
}
