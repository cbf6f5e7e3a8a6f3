/*
 * Keeps a show's preset files in one folder per type and translates between the names in them and
 * channel values by way of the fixture profiles. A look-up goes from fixture to profile, from
 * channel type to channel index i, and then to a range row in slot i + 1. setFilenameToLoadPresets
 * has to run first, because reading and writing presets both take their folder from the type it
 * remembers. While generating is set, indexes built once replace the repeated scans of profiles
 * and folders and must give the same answers. The look-ups also leave their channel, value and
 * fixture list in shared lookup members, which the next look-up changes.
 */
#include "presets/clsPalettePreset.h"

#include "platform/safeFile.h"
#include "presets/presetFile.h"
#include "profiles/ClsFixture.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/patchService.h"
#include "shell/shell.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace presetNames {

// The form in which preset names and range labels are compared. Both sides go through the same
// file name escaping, so a name taken from a preset file still meets the profile label it came
// from, whatever its letter case or outer blanks.
QString rangeKey(const QString& name) {
    QString escaped = name;
    return libParsePath::ParsePath(miscGlobalFunctions::escapeFileName(escaped), 4).trimmed().toLower();
}

// Escapes like rangeKey but keeps letter case and blanks, because the result names a file and is
// not just compared.
QString fileTitle(const QString& name) {
    QString escaped = name;
    return libParsePath::ParsePath(miscGlobalFunctions::escapeFileName(escaped), 4);
}

} // namespace presetNames

namespace {

// Every type folder of a show, in the order they are made.
constexpr const char* typeFolders[] = {"Color", "Gobo",  "Shutter", "Beam",  "Function", "Rotation", "Speed",
                                       "Position", "User", "Misc1", "Misc2", "Misc3",    "Misc4",    "Misc5"};

// A name has to be a single path component: a separator or a dot name would lead the joined path
// into a different folder, and an empty name would drop a level.
bool safeName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

QString showFolderName() { return libParsePath::ParsePath(shell().state.showFileName, 4); }

// The fixture's first output channel, or 0 for a number outside the table. Channel i of the
// fixture is this plus i - 1, so a start of 101 puts its third channel at 103.
int32_t startOf(int32_t fixture) {
    const ChannelModel& m = shell().state;
    return fixture >= 1 && size_t(fixture) < m.fixtureStartChannel.size() ? m.fixtureStartChannel[size_t(fixture)] : 0;
}

} // namespace

// ---- Palette folders ------------------------------------------------------------------------

QString clsPalettePreset::setFilenameToLoadPresets(const QString& typeName) {
    // The type is remembered even when it matches no folder and the result is empty. Matching is
    // case-sensitive.
    currentTypeName = typeName;
    if (typeName == QLatin1String("ShapeShortcuts")) return QStringLiteral("\\Shapes\\");
    if (typeName == QLatin1String("RGBProfiles")) return QStringLiteral("\\RGB\\");
    for (const char* t : typeFolders)
        if (typeName == QLatin1String(t)) return QLatin1Char('\\') + typeName + QLatin1Char('\\');
    return QString();
}

// An empty result means that the show, type or name cannot form a path; makeCustomPresetFile
// reports that as an error.
QString clsPalettePreset::presetPath(const QString& type, const QString& name) {
    const QString show = showFolderName();
    if (!safeName(show) || !safeName(type) || !safeName(name)) return QString();
    return shell().programPath(QStringLiteral("Palettes\\") + show + QLatin1Char('\\') + type + QLatin1Char('\\') + name +
                               QStringLiteral(".USF"));
}

// Outside generating this is just presetPath. While generating, each type folder is listed once,
// and later names are resolved from that list instead of from the disk.
QString clsPalettePreset::writtenPresetPath(const QString& type, const QString& name) {
    if (!generating) return presetPath(type, name);
    const QString show = showFolderName();
    if (!safeName(show) || !safeName(type) || !safeName(name)) return QString();
    FolderNames& folder = folderNames[type];
    if (folder.path.isEmpty()) {
        folder.path = shell().programPath(QStringLiteral("Palettes\\") + show + QLatin1Char('\\') + type);
        for (const QString& f : QDir(folder.path).entryList(QDir::Files | QDir::Hidden)) folder.files.insert(f.toLower(), f);
    }
    const QString file = name + QStringLiteral(".USF");
    // The key is in lower case and the value is the spelling on disk: with "Red.USF" stored, the
    // name "red" gives the path of "Red.USF". A new name is entered under its own spelling, so a
    // later variant in other letter case reaches the same file.
    QString& stored = folder.files[file.toLower()];
    if (stored.isEmpty()) stored = file;
    return folder.path + QLatin1Char('/') + stored;
}

// Can be repeated at will, since mkpath also succeeds for folders that already exist.
void clsPalettePreset::makePalleteDirectories() {
    const QString show = showFolderName();
    if (!safeName(show)) return;
    QDir().mkpath(shell().programPath(QStringLiteral("Palettes")));
    const QString showFolder = QStringLiteral("Palettes\\") + show;
    QDir().mkpath(shell().programPath(showFolder));
    for (const char* t : typeFolders)
        QDir().mkpath(shell().programPath(showFolder + QLatin1Char('\\') + QLatin1String(t)));
}

// Empties the type folders but leaves the folders themselves and any subfolders in place.
void clsPalettePreset::deletePalleteDirectories() {
    const QString show = showFolderName();
    if (!safeName(show)) return;
    for (const char* t : typeFolders) {
        QDir folder(shell().programPath(QStringLiteral("Palettes\\") + show + QLatin1Char('\\') + QLatin1String(t)));
        if (!folder.exists()) continue;
        // The page's button places are kept for the presets generated again.
        for (const QString& f : folder.entryList(QDir::Files | QDir::Hidden))
            if (f.compare(QLatin1String("presetPageSetting.ini"), Qt::CaseInsensitive) != 0) folder.remove(f);
    }
}

// The comparison is exact, so the name must already be in lower case.
bool clsPalettePreset::isColorChannelName(const QString& name) {
    static constexpr const char* names[] = {"color", "color1", "color2",  "red",   "green",  "blue",
                                            "cyan",  "magenta", "yellow", "white", "white1", "amber"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == QLatin1String(n); });
}

// Gives the range a preset stands for on the selected fixtures, and reduces theFilename to its
// bare title on the way. There is no result when the file cannot be read or names no selected
// fixture. Ranges are not merged: each one found replaces the one before, so the last matching
// record decides.
std::optional<PresetRange> clsPalettePreset::mouseWheelProperties(QString& theFilename) {
    theFilename = presetNames::fileTitle(libParsePath::ParsePath(theFilename, 4));
    const std::optional<presetFile::PresetData> d = presetFile::readFile(presetPath(currentTypeName, theFilename));
    if (!d) return std::nullopt;
    std::optional<PresetRange> result;
    const ChannelModel& m = shell().state;
    for (const presetFile::presetRecord& r : d->records) {
        // A fixture number beyond the patch skips only its own record, while a number below 1 ends
        // the reading.
        if (r.fixtureNumber > m.fixtureCount) continue;
        if (r.fixtureNumber < 1) break;
        if (!shell().patchSelection().isSelected(r.fixtureNumber)) continue;
        // Set before the look-up, so a selected fixture whose profile lacks the range still yields
        // a result, holding PresetRange's initial values.
        if (!result) result = PresetRange{};
        returnMaxandMinValuesForAPropertyName(r.fixtureNumber, r.propertyName, r.channelName, *result);
    }
    return result;
}

// ---- Range look-ups --------------------------------------------------------------------------

const ClsFixture* clsPalettePreset::profileOfFixture(int32_t f) const {
    // Both the fixture number and the profile number stored for it count from 1, and either may be
    // out of range; the result is then null, which callers must expect. The profile stays owned by
    // lightClasses.
    const ChannelModel& m = shell().state;
    if (f < 1 || f > m.fixtureCount || size_t(f) >= m.fixtureLightClass.size()) return nullptr;
    const int32_t lc = m.fixtureLightClass[size_t(f)];
    if (lc < 1 || size_t(lc) >= m.lightClasses.size()) return nullptr;
    return m.lightClasses[size_t(lc)].get();
}

// Builds the index of a profile on first use and keeps it under the profile's address, so the
// profile must neither change nor be replaced while the index is in use.
const clsPalettePreset::ProfileKeys& clsPalettePreset::keysOf(const ClsFixture& p) {
    auto found = profileKeys.find(&p);
    if (found != profileKeys.end()) return found->second;
    ProfileKeys& k = profileKeys[&p];
    // Runs backwards because insert replaces an earlier entry: for a type on channels 9 and 3, the
    // 3 goes in last and stays. That is the channel the forward scan in channelIndex finds first;
    // the range rows below follow the same rule.
    for (int i = 36; i >= 1; --i) k.channelByType.insert(p.Channel_prop(i).trimmed().toLower(), i);
    // Channel i keeps its ranges in slot i + 1, so 36 channels reach up to slot 37.
    for (int slot = 1; slot < ClsFixture::maxChannels + 1 && slot < 38; ++slot)
        for (int r = ClsFixture::maxRanges; r >= 1; --r) {
            const QString key = presetNames::rangeKey(p.properties(r, slot));
            if (!key.isEmpty()) k.rowByKey[size_t(slot)].insert(key, r);
        }
    return k;
}

// Returns the channel's place within the profile, counted from 1, or 0 when the profile is null or
// has no such type. Case and outer blanks do not matter.
int32_t clsPalettePreset::channelIndex(const ClsFixture* p, const QString& type) {
    const QString wanted = type.trimmed().toLower();
    // A blank name is no channel: it would match the profile's first unused
    // slot, and a recall would then set a channel past the fixture's own.
    if (!p || wanted.isEmpty()) return 0;
    if (generating) return keysOf(*p).channelByType.value(wanted, 0);
    for (int i = 1; i <= 36; ++i)
        if (p->Channel_prop(i).trimmed().toLower() == wanted) return i;
    return 0;
}

// Returns the first range row of the slot whose label has the same key as propertyName, or 0 when
// there is none.
int32_t clsPalettePreset::findRow(const ClsFixture* p, int32_t slot, const QString& propertyName) {
    if (!p || propertyName.trimmed().isEmpty()) return 0;
    const QString key = presetNames::rangeKey(propertyName);
    // A name that is not blank may still reduce to an empty key, which would match the first
    // unlabelled row.
    if (key.isEmpty()) return 0;
    if (generating) return keysOf(*p).rowByKey[size_t(slot)].value(key, 0);
    for (int r = 1; r <= ClsFixture::maxRanges; ++r)
        if (presetNames::rangeKey(p->properties(r, slot)) == key) return r;
    return 0;
}

// The result is an index within the profile, not an output channel; 0 means not found.
int32_t clsPalettePreset::returnAChannelForAPropertyName(const QString& propName, int32_t theLightClass) {
    const ChannelModel& m = shell().state;
    if (theLightClass < 1 || size_t(theLightClass) >= m.lightClasses.size()) return 0;
    return channelIndex(m.lightClasses[size_t(theLightClass)].get(), propName);
}

// Returns the upper end of the named range and leaves the lower end in lookupValue; both are
// notFound when the profile lacks the channel or the range. With a start of 101 and the type on
// channel 3, lookupChannel becomes 103 and the range is read from slot 4. Only a successful
// look-up adds the fixture to lookupFixtureList.
int32_t clsPalettePreset::returnAValueForAPropertyName(int32_t fixtureNumber, const QString& propertyName,
                                                       const QString& theChannelType) {
    const ClsFixture* p = profileOfFixture(fixtureNumber);
    const int32_t i = channelIndex(p, theChannelType);
    const int32_t start = startOf(fixtureNumber);
    lookupChannel = start + i - 1;
    // Slot 1 belongs to no channel: a profile without the channel has no range.
    const int32_t row = i > 0 ? findRow(p, i + 1, propertyName) : 0;
    if (row == 0) {
        lookupValue = notFound;
        return notFound;
    }
    lookupValue = p->from(row, i + 1);
    lookupFixtureList += QString::number(fixtureNumber) + QLatin1Char(',');
    return p->too(row, i + 1);
}

// Leaves range untouched when nothing is found, so the caller keeps what an earlier fixture gave.
// Unlike returnAValueForAPropertyName, it sets lookupValue only on failure.
void clsPalettePreset::returnMaxandMinValuesForAPropertyName(int32_t fixtureNumber, const QString& propertyName,
                                                             const QString& theChannelType, PresetRange& range) {
    const ClsFixture* p = profileOfFixture(fixtureNumber);
    const int32_t i = channelIndex(p, theChannelType);
    lookupChannel = startOf(fixtureNumber) + i - 1;
    const int32_t row = i > 0 ? findRow(p, i + 1, propertyName) : 0;
    if (row == 0) {
        lookupValue = notFound;
        return;
    }
    range.min = p->from(row, i + 1);
    range.max = p->too(row, i + 1);
    lookupFixtureList += QString::number(fixtureNumber) + QLatin1Char(',');
}

// Returns an output channel, not an index. Only the wanted name is put in lower case, so it meets
// profile names that are in lower case themselves, and the search covers the first 32 channels.
int32_t clsPalettePreset::returnAChannelNumberForAChannelName(const QString& channelName, int32_t fixtureNumber) {
    const ClsFixture* p = profileOfFixture(fixtureNumber);
    if (!p || p->ChannelsUsed < 1) return 0;
    const QString wanted = channelName.toLower();
    for (int i = 1; i <= 32; ++i)
        if (p->Channel_prop(i) == wanted) return startOf(fixtureNumber) + i - 1;
    return 0;
}

QString clsPalettePreset::rangeLabelHolding(const ClsFixture& p, int32_t slot, int32_t value) {
    // The range that holds the value, whatever order the profile lists its
    // ranges in (a shutter "Open" 250-255 before "Closed" 0-10).
    for (int r = 1; r <= ClsFixture::maxRanges; ++r) {
        const int32_t a = p.from(r, slot), b = p.too(r, slot);
        // The ends may be stored in either order. Rows without a label are passed over, as an
        // unused row from 0 to 0 would otherwise claim the value 0. Where ranges overlap, the
        // lowest row wins.
        if (value >= std::min(a, b) && value <= std::max(a, b) && !p.properties(r, slot).trimmed().isEmpty())
            return p.properties(r, slot);
    }
    return QString();
}

QString clsPalettePreset::returnAPropertiesNameForAValue(int32_t theValue, int32_t theFixture, int32_t theChannel) {
    const ClsFixture* p = profileOfFixture(theFixture);
    if (!p) return QString();
    // Turns an output channel back into a slot: channel 103 with a start of 101 is the third
    // channel, hence slot 4.
    const int32_t slot = theChannel - startOf(theFixture) + 2;
    if (slot < 1 || slot > ClsFixture::maxChannels) return QString();
    return rangeLabelHolding(*p, slot, theValue);
}

// ---- Preset file writer ----------------------------------------------------------------------

bool clsPalettePreset::makeCustomPresetFile(QString& theFilename, const QString& presetVisualDescription,
                                            const QStringList& theChannelCollection, bool forceSelection, bool overRide,
                                            QString* error) {
    const QString title = libParsePath::ParsePath(theFilename, 4);
    const QString target = writtenPresetPath(currentTypeName, title);
    if (target.isEmpty()) {
        if (error) *error = QStringLiteral("no show is loaded or the preset name \"%1\" cannot be a file name").arg(title);
        return false;
    }
    // The caller's name becomes the full path here, before anything is written, and stays so even
    // if a later step fails.
    theFilename = target;
    Shell& s = shell();
    const ChannelModel& m = s.state;

    // What each profile gives: its channels of the listed types and, with
    // override, the range named after the preset on each. Fixtures of one
    // profile share it, so it is worked out once per profile.
    struct Planned {
        // Channel index within the profile; types the profile lacks are left out of the plan, so
        // it is never 0 there.
        int32_t idx = 0;
        bool found = false;
        int32_t value = 0;
        QString label;
    };
    std::unordered_map<const ClsFixture*, std::vector<Planned>> plans;
    auto planOf = [&](const ClsFixture* p) -> const std::vector<Planned>& {
        auto known = plans.find(p);
        if (known != plans.end()) return known->second;
        std::vector<Planned>& plan = plans[p];
        for (const QString& name : theChannelCollection) {
            Planned c;
            // For a null profile this gives 0 for every type, so a fixture without one gets an
            // empty plan and the record loop never touches its null pointer.
            c.idx = channelIndex(p, name);
            if (c.idx == 0) continue;
            if (overRide) {
                const int32_t row = findRow(p, c.idx + 1, title);
                c.found = row != 0;
                if (c.found) {
                    c.value = p->from(row, c.idx + 1);
                    // The label comes from the first row that holds the value, which can differ
                    // from the preset's own row when ranges overlap.
                    c.label = rangeLabelHolding(*p, c.idx + 1, c.value);
                }
            }
            plan.push_back(std::move(c));
        }
        return plan;
    };

    lookupFixtureList.clear();
    // The trailer lists the selected fixtures; with override every look-up
    // replaces that list by the look-up list, so it ends as the look-up list
    // followed by the fixtures selected after the last look-up.
    QString selectedSinceLookup;
    bool lookedUp = false;
    presetFile::PresetData data;
    PatchSelection& layout = s.patchSelection();
    // Records are made for every fixture with a listed type, selected or not; the selection
    // affects only the trailer's fixture list.
    for (int32_t k = 1; k <= m.fixtureCount; ++k) {
        if (forceSelection || layout.isSelected(k)) selectedSinceLookup += QString::number(k) + QLatin1Char(',');
        const ClsFixture* p = profileOfFixture(k);
        const int32_t start = startOf(k);
        for (const Planned& c : planOf(p)) {
            presetFile::presetRecord r;
            r.savedChannel = start + c.idx - 1;
            if (!overRide) {
                // Without override the current output is saved; a channel outside the patched
                // outputs is stored as 0 instead of being read past the table.
                const bool inRange = r.savedChannel >= 1 && r.savedChannel <= m.totalChannels;
                r.savedValue = inRange ? m.channelOutput[size_t(r.savedChannel)] : 0;
            } else {
                lookupChannel = r.savedChannel;
                lookedUp = true;
                // Cleared even when the range is missing, so such a fixture drops out of the
                // trailer. If fixtures 1 to 3 are selected, 1 has the range, 2 has only the
                // channel and 3 has neither, the list ends as "1,3,".
                selectedSinceLookup.clear();
                if (!c.found) {
                    lookupValue = notFound;
                    continue;
                }
                lookupValue = c.value;
                lookupFixtureList += QString::number(k) + QLatin1Char(',');
                r.savedValue = c.value;
                r.propertyName = c.label;
            }
            r.savedFixtureName = m.fixtureName.value(k);
            r.fixtureNumber = k;
            // Stored in the profile's spelling, not in that of the caller's list.
            r.channelName = p->Channel_prop(c.idx);
            data.records.push_back(std::move(r));
        }
    }
    // A preset saved from the look (not generated from profiles) with
    // nothing in it (no box ticked, or no fixture with a ticked type) would
    // replace a stored one by an empty file, which the page then removes:
    // the stored preset was lost. A new name still gets its empty file.
    if (data.records.empty() && !overRide && QFileInfo(target).size() > 0) {
        if (error)
            *error = QStringLiteral("nothing to save (no fixture has a ticked channel type); the preset \"%1\" keeps "
                                    "what it holds")
                         .arg(title);
        return false;
    }
    // Without records the file is written with no bytes at all, not even a trailer.
    QByteArray bytes;
    if (!data.records.empty()) {
        data.trailer.presetName = libParsePath::ParsePath(target, 4);
        data.trailer.fixtureList = (lookedUp ? lookupFixtureList : QString()) + selectedSinceLookup;
        data.trailer.visualDescription = libParsePath::ParsePath(presetVisualDescription, 6);
        bytes = presetFile::encode(data);
    }
    return generating ? safeFile::writeWholeUnsynced(target, bytes, error) : safeFile::writeWhole(target, bytes, error);
}

// Compares whole entries, so "1" is not found in "10,11,". The empty entry after a closing comma
// never counts, which makes a blank number always absent.
bool clsPalettePreset::listContainsNumber(const QString& list, const QString& number) {
    const QString wanted = number.trimmed();
    const QStringList entries = list.split(QLatin1Char(','));
    return std::any_of(entries.begin(), entries.end(), [&](const QString& e) {
        const QString t = e.trimmed();
        return !t.isEmpty() && t == wanted;
    });
}
