/*
 * Builds the paths of the show's two shortcut files from the show name at each call, so a change
 * of show takes effect at once, and passes entry access on to the ini functions with empty names
 * filtered out.
 */
#include "shell/assignmentFiles.h"

#include "shell/miscGlobalFunctions.h"
#include "shell/shell.h"

namespace assignmentFiles {

namespace {
QString stored(const QString& name) {
    return QStringLiteral("Sequences\\") + shell().state.showName + QLatin1Char('\\') + name;
}
const QString keyboardName = QStringLiteral("keyboardShortcuts.ini");
const QString midiName = QStringLiteral("MIDIShortcuts.ini");
} // namespace

QString keyboardFile() { return shell().programPath(stored(keyboardName)); }
QString midiFile() { return shell().programPath(stored(midiName)); }
QString midiFileUnresolved() { return shell().programFolder() + QLatin1Char('/') + stored(midiName); }

bool isKeyName(const QString& shortcut) { return shortcut.size() == 1 || shortcut == QLatin1String("spaceBar"); }

QString read(const QString& file, const QString& section, const QString& key) {
    if (section.isEmpty() || key.isEmpty()) return {};
    return miscGlobalFunctions::readIniValue(file, section, key, QString()).trimmed();
}

void write(const QString& file, const QString& section, const QString& key, const QString& value) {
    if (section.isEmpty() || key.isEmpty()) return;
    miscGlobalFunctions::writeIniValue(file, section, key, value);
}

void remove(const QString& file, const QString& section, const QString& key) {
    if (section.isEmpty() || key.isEmpty()) return;
    // A missing value, unlike an empty one, tells the writer to take the entry out.
    miscGlobalFunctions::writeIniValue(file, section, key, std::nullopt);
}

// The item is the ini section and the page the key within it, the reverse of the parameter order.
// The MIDI file is read only when the keyboard file has no value.
QString getMyKeyboardShortcut(const QString& page, const QString& item) {
    const QString key = read(keyboardFile(), item, page);
    return key.isEmpty() ? read(midiFile(), item, page) : key;
}

} // namespace assignmentFiles
