/*
 * Saves pan and tilt movements of the current playback as shape files and plays such files back
 * into the playback for the selected fixtures. Saving reads the steps of one fixture, checks that
 * there is something to write and that a stored file may be replaced, and only then writes.
 * Loading checks the selection and decodes the whole file first, then scales every step for every
 * selected fixture, records it, and fills the fixtures' other channels so they do not drop to zero
 * where a value is known. The shift and group numbers travel with the shape: loading sets them and
 * saving writes them.
 */
#include "console/movementShapes.h"

#include "console/fixtureClipboard.h"
#include "shell/shapeFile.h"
#include "platform/prompts.h"
#include "platform/safeFile.h"
#include "profiles/ClsFixture.h"
#include "shell/channelModel.h"
#include "shell/services/effectsService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int32_t clampLevel(int32_t v) { return std::clamp(v, 0, 255); }

// size / 255 * d + centre, halves to even.
int32_t scaled(int32_t size, int32_t d, int32_t centre) {
    // Works in double so that small sizes are not lost to integer division: size 128, distance 100
    // and centre 127 give 50.2 + 127, rounded to 177. The result may lie outside 0 to 255, so the
    // caller clamps it.
    return int32_t(std::nearbyint(double(size) / 255.0 * double(d) + double(centre)));
}

std::vector<int32_t> selectedFixtures() {
    ChannelModel& m = shell().state;
    PatchSelection& patch = shell().patchSelection();
    std::vector<int32_t> out;
    // Goes up by fixture number, so the first entry is the lowest selected fixture, not the one
    // clicked first.
    for (int32_t f = 1; f <= m.fixtureCount; ++f)
        if (patch.isSelected(f)) out.push_back(f);
    return out;
}

// Channels count from 1, which leaves 0 free to mean "no channel" in the two functions below.
bool channelIn(int32_t ch) { return ch >= 1 && ch <= shell().state.totalChannels; }

int32_t panChannel(int32_t f) {
    const auto& v = shell().state.fixturePanChannel;
    return size_t(f) < v.size() && channelIn(v[size_t(f)]) ? v[size_t(f)] : 0;
}
int32_t tiltChannel(int32_t f) {
    const auto& v = shell().state.fixtureTiltChannel;
    return size_t(f) < v.size() && channelIn(v[size_t(f)]) ? v[size_t(f)] : 0;
}

// Channels start .. start + ChannelsUsed - 1 of fixture f, within the channel range.
std::pair<int32_t, int32_t> fixtureSpan(int32_t f) {
    ChannelModel& m = shell().state;
    // The pair {1, 0} is an empty span: a loop from first to last does not run at all.
    if (size_t(f) >= m.fixtureStartChannel.size() || size_t(f) >= m.fixtureLightClass.size()) return {1, 0};
    const int32_t start = m.fixtureStartChannel[size_t(f)];
    const int32_t cls = m.fixtureLightClass[size_t(f)];
    if (cls < 1 || !channelIn(start)) return {1, 0};
    const int32_t used = m.lightClass(cls).ChannelsUsed;
    // Start 509 with 8 channels used would end at 516; with 512 channels the span ends at 512.
    return {start, std::min(start + used - 1, m.totalChannels)};
}

QString typeOf(int32_t ch) {
    const QStringList& t = shell().state.channelType;
    return ch < t.size() ? t[ch] : QString();
}

// Whether there is a shape to write: one with no steps (no fixture selected,
// or a current playback without steps) is a file the shape browser and the
// M FX page refuse to load, so the save says why and writes nothing; a stored
// shape of that name keeps its steps.
bool hasSteps(const QString& path, const shapeFile::Shape& shape, bool noFixture) {
    if (!shape.steps.empty()) return true;
    QString text = QStringLiteral("Nothing to save: ") +
                   (noFixture ? QStringLiteral("no fixture is selected") : QStringLiteral("the current playback has no steps")) +
                   QStringLiteral(".");
    QByteArray bytes;
    shapeFile::Shape stored;
    // The stored shape is mentioned only if it can be read, decodes and has steps; otherwise the
    // message stops after the reason.
    if (QFileInfo::exists(path) && safeFile::readWhole(path, bytes) && shapeFile::decode(bytes, stored) &&
        !stored.steps.empty())
        text += QStringLiteral(" Shapes\\") + QFileInfo(path).fileName() + QStringLiteral(" keeps its ") +
                QString::number(stored.steps.size()) + QStringLiteral(" steps.");
    shell().prompts().messageBox(text);
    return false;
}

// Whether the shape may be written to path. A stored shape is replaced only
// when the operator said so: the save dialog asks about the file it shows
// (confirmed), any other existing file is asked about here.
bool mayReplace(const QString& path, const QString& confirmed) {
    // A new file needs no question, and a file the dialog already asked about is not asked about
    // twice.
    if (!QFileInfo::exists(path) || path == confirmed) return true;
    const QString name = QStringLiteral("Shapes\\") + QFileInfo(path).fileName();
    return shell().prompts().messageBox(name + QStringLiteral(" already exists.\nDo you want to replace it?"),
                                        msgBox::YesNo + msgBox::Exclamation) == msgBox::Yes;
}

} // namespace

// Takes its target from a save dialog when the name is blank, else from the given name inside the
// Shapes folder. Returns true only once the file is written; a cancelled dialog, a refused name,
// an empty shape, a declined replacement and a failed write all give false.
bool MovementShapes::saveCurrentShapeFunction(const QString& filenameToSave) {
    ChannelModel& m = shell().state;
    QString path;
    // The file the save dialog asked about replacing; another target has not
    // been confirmed by anyone yet.
    QString confirmed;
    if (filenameToSave.trimmed().isEmpty()) {
        // The dialog opens in the Shapes folder, made first on a folder
        // without one (else it opens wherever the process runs).
        const QString shapes = shell().programPath(QStringLiteral("Shapes"));
        QDir().mkpath(shapes);
        FileDialogRequest req;
        req.title = QStringLiteral("Save Sequence File");
        req.folder = shapes;
        req.fileName = QStringLiteral("*.YSH");
        req.filter = QStringLiteral("(*.YSH) (*.YSH)");
        const QString chosen = shell().prompts().saveFileName(req);
        // A cancelled dialog writes nothing.
        if (chosen.isEmpty()) return false;
        // The M FX page and the shape browser list the Shapes folder only: the
        // shape is kept there under the name given, whatever folder the
        // dialog showed last.
        QString title = QFileInfo(chosen).fileName();
        // The ending is taken off in any case and put back in capitals: "circle.ysh" and "circle"
        // both become "circle.YSH". A name that is nothing but the ending leaves an empty title
        // and ends the save.
        if (title.endsWith(QLatin1String(".YSH"), Qt::CaseInsensitive)) title.chop(4);
        if (title.trimmed().isEmpty()) return false;
        path = QDir(shapes).filePath(title + QStringLiteral(".YSH"));
        // Counts as confirmed only if the dialog's file is exactly the one to be written, by name
        // and by real folder. Picking "circle.ysh" leads to "circle.YSH", a different name, so
        // mayReplace asks again if that file exists. Canonical paths make two spellings of the
        // same folder compare equal.
        if (QFileInfo(chosen).fileName() == QFileInfo(path).fileName() &&
            QFileInfo(QFileInfo(chosen).absolutePath()).canonicalFilePath() == QFileInfo(shapes).canonicalFilePath())
            confirmed = path;
        m.currentFileName = path;
        m.sequenceChanged = false;
    } else {
        // Path separators, a colon or ".." could lead out of the Shapes folder, so a name holding
        // one of them is refused before a path is built.
        if (filenameToSave.contains(QLatin1Char('/')) || filenameToSave.contains(QLatin1Char('\\')) ||
            filenameToSave.contains(QLatin1Char(':')) || filenameToSave.contains(QLatin1String(".."))) {
            shell().prompts().messageBox(QStringLiteral("Error saving shape: ") +
                                         QStringLiteral("a shape name holds no folder: ") + filenameToSave);
            return false;
        }
        path = shell().programPath(QStringLiteral("Shapes\\") + filenameToSave + QStringLiteral(".YSH"));
        m.currentFileName = path;
    }
    PlaybackFrameControl& frameControl = shell().playbackFrameControl();
    PlaybackQueries& queries = shell().playbackQueries();
    const int32_t current = m.currentPlayback;
    const int32_t n = std::max(0, frameControl.getMaxSteps(current));
    shapeFile::Shape shape;
    shape.shiftSteps = dmxPilotShiftSteps;
    shape.groupSize = dmxPilotGroupSize;
    const std::vector<int32_t> chosen = selectedFixtures();
    if (!chosen.empty()) {
        // Only the lowest selected fixture supplies the movement; other selected fixtures do not
        // enter the file.
        const auto [first, last] = fixtureSpan(chosen.front());
        int32_t pan = 0, tilt = 0;
        for (int32_t ch = first; ch <= last; ++ch) {
            // The type must be exactly "pan" or "tilt" and the first match wins, so fine channels
            // are passed over. A fixture lacking one of them stores 0 for that axis.
            if (!pan && typeOf(ch) == QLatin1String("pan")) pan = ch;
            if (!tilt && typeOf(ch) == QLatin1String("tilt")) tilt = ch;
        }
        for (int32_t s = 1; s <= n; ++s) {
            shapeFile::Step step;
            step.pan = int16_t(pan ? queries.sendChaserValueFromPlayback(pan, s, current) : 0);
            step.tilt = int16_t(tilt ? queries.sendChaserValueFromPlayback(tilt, s, current) : 0);
            shape.steps.push_back(step);
        }
    }
    // The check for steps comes first, so nobody is asked to replace a file when there is nothing
    // to write.
    if (!hasSteps(path, shape, chosen.empty()) || !mayReplace(path, confirmed)) return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (!safeFile::writeWhole(path, shapeFile::encode(shape), &error)) {
        shell().prompts().messageBox(QStringLiteral("Error saving shape: ") + error);
        return false;
    }
    m.sequenceChanged = false;
    // The browser's preview pictures show the new shape too.
    shell().effectsFxTool().updateShapePictures();
    return true;
}

// Writes the file's steps into the current playback, after its last step when append is set, else
// from step 1. Returns false with a message, leaving the playback's steps alone, if no fixture is
// selected or the file cannot be read or decoded.
bool MovementShapes::ShapeGenerator(bool append, const QString& fileNameToOpen, int32_t theXSize, int32_t theYSize,
                                    int32_t theCenterX, int32_t theCenterY) {
    ChannelModel& m = shell().state;
    const std::vector<int32_t> chosen = selectedFixtures();
    if (chosen.empty()) {
        shell().prompts().messageBox(
            QStringLiteral(" No fixtures are Selected,Please select Fixtures Using the Fixture List"));
        return false;
    }
    m.currentFileName = fileNameToOpen;
    m.sequenceChanged = false;
    // The whole file is read and checked before the playback is touched.
    QByteArray bytes;
    QString error;
    shapeFile::Shape shape;
    if (fileNameToOpen.trimmed().isEmpty() || !safeFile::readWhole(fileNameToOpen, bytes, &error) ||
        !shapeFile::decode(bytes, shape, &error)) {
        // A blank name ends the test above before either reader can fill in error, so the text is
        // supplied here.
        if (error.isEmpty()) error = QStringLiteral("no shape file was named.");
        shell().prompts().messageBox(QStringLiteral("Shape Generator:") + error);
        return false;
    }

    PlaybackFrameControl& frameControl = shell().playbackFrameControl();
    PlaybackQueries& queries = shell().playbackQueries();
    PlaybackRecording& recording = shell().playbackRecording();
    EffectsFxTool& effects = shell().effectsFxTool();
    const int32_t current = m.currentPlayback;
    const int32_t oldSteps = std::max(0, frameControl.getMaxSteps(current));
    // Keeps step 1 as it was, since the loop below may overwrite that step before its values are
    // needed as a fallback. Channel numbers index it directly, so entry 0 stays unused.
    std::vector<int32_t> first(size_t(m.totalChannels) + 1, 0);
    for (int32_t ch = 1; ch <= m.totalChannels; ++ch)
        first[size_t(ch)] = queries.sendChaserValueFromPlayback(ch, 1, current);
    // Appending a 16-step shape to 8 steps fills steps 9 to 24. Replacing fills 1 to 16, and the
    // step count set at the end becomes 16 even if the playback was longer.
    const int32_t base = append ? oldSteps : 0;
    const int32_t n = int32_t(shape.steps.size());
    const bool running = queries.getChaserFlag(current);
    auto owned = [&](int32_t ch) { return size_t(ch) < m.channelOwner.size() && m.channelOwner[size_t(ch)] == current; };

    for (int32_t i = base + 1; i <= base + n; ++i) {
        const shapeFile::Step& st = shape.steps[size_t(i - base - 1)];
        // Shape values are taken as distances from the middle, 127: a stored 227 is +100 and a
        // stored 27 is -100.
        const int32_t dp = st.pan - 127, dt = st.tilt - 127;
        for (int32_t f : chosen) {
            const int32_t panCh = panChannel(f), tiltCh = tiltChannel(f);
            int32_t P = 0, T = 0;
            // Both sizes below 1 mean an unscaled shape. With just one size at 0, that axis is
            // scaled to nothing and rests on its centre.
            if (theXSize < 1 && theYSize < 1) {
                if (running) {
                    // A running playback takes the file's values as they are. Otherwise the shape
                    // is laid round the present output: output 100 with a stored 147 gives 120.
                    P = st.pan;
                    T = st.tilt;
                } else {
                    if (panCh) P = m.channelOutput[size_t(panCh)] + dp;
                    if (tiltCh) T = m.channelOutput[size_t(tiltCh)] + dt;
                }
            } else if (theCenterX != 0 || theCenterY != 0) {
                // One nonzero centre is enough to choose this branch, and then a 0 for the other
                // axis is used as a real centre.
                P = scaled(theXSize, dp, theCenterX);
                T = scaled(theYSize, dt, theCenterY);
            } else {
                // Without a given centre each fixture moves round its own position, so the same
                // shape can differ from fixture to fixture.
                P = scaled(theXSize, dp, effects.getLocalX(f));
                T = scaled(theYSize, dt, effects.getLocalY(f));
            }
            // A shape reaching past the range is flattened at the edge: centre 240, size 255 and
            // distance 100 give 340, recorded as 255.
            P = clampLevel(P);
            T = clampLevel(T);
            if (panCh) {
                channelModel::checkPriorities(panCh);
                recording.recieveChaserValueData(panCh, i, P, current);
            }
            if (tiltCh) {
                channelModel::checkPriorities(tiltCh);
                recording.recieveChaserValueData(tiltCh, i, T, current);
            }
            const auto [lo, hi] = fixtureSpan(f);
            for (int32_t ch = lo; ch <= hi; ++ch) {
                if (fixtureClipboard::isPanOrTilt(ch)) continue;
                // Only channels this playback owns and that are still 0 in this step are filled,
                // so values already recorded there survive. The live output is the first source.
                if (owned(ch) && queries.sendChaserValueFromPlayback(ch, i, current) == 0) {
                    if (channelModel::checkPriorities(ch)) {
                        m.channelOwner[size_t(ch)] = int16_t(current);
                        recording.recieveChaserValueData(ch, i, m.channelOutput[size_t(ch)], current);
                    }
                }
                // Applies only when replacing a playback that had steps. The value is read again
                // because the block above may have filled it; if it is still 0, the old step 1
                // supplies it. A channel at 0 live but 200 in the old step 1 gets 200.
                if (base < oldSteps && owned(ch) && queries.sendChaserValueFromPlayback(ch, i, current) == 0)
                    recording.recieveChaserValueData(ch, i, first[size_t(ch)], current);
            }
        }
    }
    // Covers all patched fixtures, not just the selected ones.
    for (int32_t f = 1; f <= m.fixtureCount; ++f) effects.fillInOtherActiveFixturesOnCurrentPlayback(f);
    // Kept for dmxPilotShiftSteps() and dmxPilotGroupSize() callers and for the next save.
    dmxPilotShiftSteps = shape.shiftSteps;
    dmxPilotGroupSize = shape.groupSize;
    channelModel::reDimMyVariables(channelModel::checkForLargestChaser());
    recording.setMaxStepsValue(current, base + n);
    recording.SendMefadeTimeFromMain(current, true);
    return true;
}
