/*
 * Stores, looks up and removes the bindings between keys or MIDI keys and the buttons and pages of
 * a show. A binding is a forward entry under the key, which the look-ups for a press use, and a
 * reverse entry under the item, which tells the item's key; both must be written and removed
 * together. An empty item stands for the page itself, whose reverse entry has the page name as
 * both section and key. No state is kept here apart from the document inside a Reading.
 */
#include "control/shortcutAssignments.h"

#include "platform/paths.h"
#include "platform/privateProfile.h"

namespace shortcutAssignments {

namespace {
const QString pageNameKey = QStringLiteral("PageName");
const QString channelKey = QStringLiteral("Channel");
QString trigger(const QString& item) { return item + QStringLiteral("Trigger"); }
} // namespace

QString keyName(int32_t keyCode) {
    if (keyCode == 32) return QStringLiteral("spaceBar");
    if (keyCode <= 0 || keyCode > 0xFFFF) return {};
    const QString name = QChar(char16_t(keyCode));
    return privateProfile::isStorableSection(name) ? name : QString();
}

// A file that cannot be read answers as one that is not there, as read() does.
Reading::Reading(const QString& file) { document.load(paths::realPath(file)); }

QString Reading::read(const QString& section, const QString& key) const {
    // keyName gives an empty text for keys that cannot be assigned, so such a key reads as unbound
    // here.
    if (section.isEmpty() || key.isEmpty()) return {};
    return readOr(section, key, QString());
}

QString Reading::readOr(const QString& section, const QString& key, const QString& fallback) const {
    return document.getString(section, key, fallback).trimmed();
}

namespace {
// Unbinds a key from an item on a page, or from the page itself when there
// is no item.
void removeBinding(const QString& file, const QString& page, const QString& item, const QString& key) {
    if (item.isEmpty()) {
        remove(file, key, pageNameKey);
        remove(file, page, page);
        return;
    }
    remove(file, key, page);
    remove(file, item, page);
}
} // namespace

QString getMyKeyboardShortcutLatch(const QString& key, const QString& buttonName) {
    return read(keyboardFile(), key, trigger(buttonName));
}
QString getMyMIDIAssignmentLatch(const QString& midiKey, const QString& buttonName) {
    return read(midiFile(), midiKey, trigger(buttonName));
}

QString returnIfShortcutIsAssigned(const QString& page, const QString& key) { return read(keyboardFile(), key, page); }
QString returnIfMidiIsAssigned(const QString& page, const QString& midiKey) { return read(midiFile(), midiKey, page); }

QString getPageShortcut(const QString& page) { return getMyKeyboardShortcut(page, page); }

void assignKey(const QString& page, const QString& item, const QString& key, bool latch) {
    const QString k = key.trimmed();
    if (k.isEmpty() || page.isEmpty()) return;
    const QString file = keyboardFile();
    if (item.isEmpty()) {
        write(file, k, pageNameKey, page);
        write(file, page, page, k);
        return;
    }
    // The trigger entry carries no page name: the same key and button name on two pages share one
    // latch or bump setting.
    write(file, k, page, item);
    write(file, k, trigger(item), latch ? QStringLiteral("1") : QStringLiteral("0"));
    write(file, item, page, k);
}

void deleteKey(const QString& page, const QString& item, const QString& key) {
    const QString file = keyboardFile();
    removeBinding(file, page, item, key);
    if (!item.isEmpty()) remove(file, key, trigger(item));
}

void deleteKeyboardShortcut(const QString& page, const QString& buttonName) {
    // Without this check an empty name would reach removeBinding as "no item" and remove the
    // page's own shortcut.
    if (!buttonName.isEmpty()) deleteKey(page, buttonName, getMyKeyboardShortcut(page, buttonName));
}

QString midiAssign(const QString& page, const QString& currentShortcut, const QString& item, const QString& channel,
                   const QString& note, bool latch) {
    const QString file = midiFile();
    const QString newKey = note.trimmed() + QLatin1Char(',') + channel.trimmed();
    // Only the first two fields count, so the old key has the same "note,channel" form as newKey,
    // such as "60,1".
    const QString oldKey = currentShortcut.section(QLatin1Char(','), 0, 0) + QLatin1Char(',') +
                           currentShortcut.section(QLatin1Char(','), 1, 1);
    // The button that owns the new key on this page gives it up, and the
    // item's old key goes.
    const QString owner = returnIfMidiIsAssigned(page, newKey);
    if (!owner.isEmpty()) {
        remove(file, oldKey, page);
        remove(file, owner, page);
    }
    if (!item.isEmpty()) {
        // The removals must precede the writes: when an item is bound again to the key it already
        // has, oldKey equals newKey, and removing it afterwards would delete the new forward
        // entry.
        remove(file, oldKey, page);
        remove(file, item, page);
        write(file, newKey, page, item);
        // ShortcutTriggers::recieveMidiNote ignores a key whose stored channel is not the
        // message's, so a binding without this entry would never fire.
        write(file, newKey, channelKey, channel.trimmed());
        write(file, item, page, newKey);
        write(file, newKey, trigger(item), latch ? QStringLiteral("1") : QStringLiteral("0"));
        return newKey;
    }
    // A page's old MIDI key stops selecting it.
    if (read(file, oldKey, pageNameKey) == page && oldKey != newKey) remove(file, oldKey, pageNameKey);
    write(file, newKey, pageNameKey, page);
    write(file, page, page, newKey);
    write(file, newKey, channelKey, channel.trimmed());
    return newKey;
}

// The key's channel and trigger entries stay, since bindings of the same key on other pages still
// read them.
void deleteMidi(const QString& page, const QString& item, const QString& midiKey) {
    removeBinding(midiFile(), page, item, midiKey);
}

} // namespace shortcutAssignments
