#pragma once
// Private-profile settings files (ylc.ini and the per-show files): our own
// reader and writer. Section and key names match without regard to case, the
// first match wins, blanks around names and values are ignored, a line break
// in a name counts as a blank (the writer stores it so), lines end in CR LF
// and the text is Windows-1252. A write keeps every other line, comment
// and the order of the file.

#include "platform/fileStamp.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace privateProfile {

// The value of key in section, or `defaultValue` when either is missing.
// The result is cut to `maxChars` characters, as the console's readers expect.
QString getString(const QString& file, const QString& section, const QString& key,
                  const QString& defaultValue, int maxChars = 254);

// Writes key = value in section, creating the file, the section or the key as
// needed (a new key goes at the end of its section, a new section at the end
// of the file). With no value the key is removed; with no key the whole
// section is removed (every copy of it that a reader could find, in one pass
// over the file). Line breaks in a name or value become blanks. Returns
// false, changing nothing, when the file exists but cannot be read, when a
// name could not be read back as written (a section name holding "]", a key
// that is empty, holds "=" or starts with ";" or "[", a name with a character
// Windows-1252 lacks), or when the file could not be written.
bool writeString(const QString& file, const QString& section,
                 const std::optional<QString>& key, const std::optional<QString>& value);

// Every section name of the file, in file order.
QStringList sectionNames(const QString& file);

// A settings file held in memory, read and written by the rules above and
// replaced whole in one step: for a writer whose keys only make sense
// together, so that no reader (nor a kill during the save) sees half of them,
// and for look-ups that belong together (one MIDI message's), read once.
struct Document {
    // The file's lines without their line ends.
    QStringList lines;

    // Reads the file (none: no lines); false when it exists but cannot be read.
    bool load(const QString& file);
    QString getString(const QString& section, const QString& key, const QString& defaultValue,
                      int maxChars = 254) const;
    // As the function writeString, in memory; false (nothing changed) when a
    // name could not be read back as written.
    bool writeString(const QString& section, const std::optional<QString>& key, const std::optional<QString>& value);
    QStringList sectionNames() const;
    // The file's bytes (Windows-1252, CR LF line ends), and the lines of such bytes.
    QByteArray bytes() const;
    void setBytes(const QByteArray& bytes);
    // Replaces the file with the lines (safeFile::writeWhole). A record
    // rewritten many times a second (the live button states) hands bytes()
    // to a FileWriter instead, which does the same off the window thread.
    bool save(const QString& file) const;
};

// A settings file kept in memory for a reader that looks into it at every
// event (every MIDI message of a burst): read again only when the path may
// name another file or the file may have changed (FileStamp), that is when
// the file's stamp, or the stamp of a folder whose entries decide which file
// the path names, does not show it unchanged. Those folders are each one in
// which a name of the path was found under another case, or was not found
// at all (a file of the exact name made there is the one the path names
// from then on, as the console's writer finds it too).
class KeptDocument {
public:
    // The document of `file` (a path as realPath() takes it), as on disk now.
    const Document& current(const QString& file);
    // How often it went to the disk for the file.
    uint64_t reads() const { return readCount; }

private:
    struct Watched {
        QString path;
        FileStamp stamp;
    };
    bool unchanged() const;

    QString asked; // the path as given
    QString real;  // the file read
    FileStamp stamp;
    std::vector<Watched> folders; // the folders that decide which file `asked` names
    Document document;
    uint64_t readCount = 0;
};

// Whether a text is made only of characters of the files' code page.
bool isInCodePage(const QString& text);
// Whether a name, stored as a key, reads back as itself: not blank, no "=",
// not starting with ";" or "[" (after blanks and line breaks), in the code page.
bool isStorableKey(const QString& name);
// Whether a name, stored as a section, reads back as itself and apart from
// every other: not blank, no "]", in the code page.
bool isStorableSection(const QString& name);

} // namespace privateProfile
