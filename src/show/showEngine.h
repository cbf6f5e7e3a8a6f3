#pragma once
// The show: load, clear and save of the show file, the new show, and the
// start-up show. Registered as the shell's ShowService when the console
// starts.

#include "shell/services/showService.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

struct ChannelModel;
namespace folderSwap {
struct Folder;
}

class ShowEngine : public ShowService {
public:
    ShowEngine();

    // ---- ShowService ----
    bool saveConfiguration(bool askForOverwrite, bool askForFilename, bool renaming) override;
    QString askForShowFile() override;
    bool loadTheConfiguration(bool ask, const QString& file) override;
    void clearall() override;
    void startNewShow() override;
    bool loadStartupShow() override;
    QString showFileName() const override;
    QString showName() const override;
    void backUpConfiguration(bool noMessage) override;

    // Reads a show file into the shared state. A file that cannot be read
    // or is damaged shows "Error loading Configuration File " with what is
    // wrong and changes nothing loaded; a good one replaces the rig whole
    // (the old one cleared first), and becomes the current show, once the
    // playbacks were let go of (a Cancel of the question about steps nobody
    // saved changes nothing). With ask the operator picks the file. Every
    // question comes before the refresh tick stops. Returns showLoadOk.
    bool loadConfiguration(const QString& file, bool ask);
    // Empties the rig: fixtures from fromhowmany on, channels fromhowmany to
    // tohowmany; reDimMe shrinks it to one universe. The caller has let
    // every playback go first: nothing here asks about them again.
    void clear(int32_t fromhowmany, int32_t tohowmany, bool reDimMe);
    // The group menu made again from the groups in use, none of them ticked.
    void loadsyncmem();
    // No fixture selected and no group ticked.
    void untickGroups();
    // Copies the current show's sequence and palette folders to a new name,
    // each into a staged folder beside its target (safeFile::stagedName),
    // listed in `staged` with its target; false, with what failed, when a
    // file could not be copied (what was staged is then gone). A folder the
    // show lacks is staged empty, and reported when `tellMissing`.
    bool resaveShow(const QString& newConfigName, std::vector<folderSwap::Folder>& staged, bool tellMissing,
                    QString& problem);

    // The last load completed.
    bool showLoadOk = false;
    // Real path of the current show's file: where a save without a dialog
    // goes. Empty until a show was loaded or saved.
    QString showFilePath;

    // Writes the bytes of a save (the real one: temporary file and rename).
    // Tests replace it to make a write fail.
    std::function<bool(const QString& path, const QByteArray& bytes, QString* error)> writeFile;
    // Moves a folder of a show replaced by a save to the desktop's trash;
    // true when it went. Tests replace it to make the trash refuse.
    std::function<bool(const QString& path)> trash;

private:
    // The save dialog's answer as a real path (".YCF" added when it has no
    // extension, the letter case of an existing file taken), proposing
    // `proposed`; empty when it was cancelled. For a new show a name taken
    // by another show is refused and asked again. Otherwise, with
    // askForOverwrite, a file that exists or another show's pages and
    // presets under the name are asked about (No asks for a name again),
    // and `replaced` receives that show's folders, to go to the trash.
    QString askForShowPath(const QString& proposed, bool newShow, bool askForOverwrite, QStringList* replaced);
    // The pages and presets folders that the program folder holds under the
    // name of `path`, in any letter case, unless the name is the current
    // show's own.
    QStringList otherShowFolders(const QString& path) const;
    // The question asked before a save replaces `path` or `folders`.
    QString replaceQuestion(const QString& path, const QStringList& folders) const;
    // Why a new show may not be saved as `path`, or empty: the file exists,
    // a show of its name is in Configurations, or the program folder holds
    // pages or presets under its name (each in any letter case).
    QString newShowNameProblem(const QString& path) const;
    // Writes the show to `path` and makes it the current show; with
    // renaming the show's folders are copied to the new name, and the
    // folders `replaced` go to the trash once the new show stands. A show
    // that replaces another, or takes copies of its folders, changes as one
    // (folderSwap): cut off anywhere, the name holds the old show whole or
    // the new one.
    // `tellMissingFolders`: a kind of folder the show lacks is reported.
    bool writeShow(const QString& path, bool renaming, const QStringList& replaced, bool tellMissingFolders);
    // The new show's file and folders staged and swapped in; false, with
    // what failed, when nothing changed.
    bool swapShowIn(const QString& path, const QByteArray& bytes, bool copied, const QStringList& replaced,
                    bool tellMissingFolders, QString& problem);
    // Why a show may not bear the name of the file `chosen` (as the dialog
    // gave it), or empty: a name that is empty, "." or "..", or holds a
    // separator, would put its pages and presets outside their folders.
    QString showNameProblem(const QString& chosen) const;
    void rebuildAfterLoad();
    // A load's questions: the file chosen (with ask), read whole and decoded
    // into `fresh`, its real path in `path`; false, after saying why unless
    // the operator cancelled, when there is nothing to load.
    bool readShowFile(const QString& file, bool ask, QString& path, ChannelModel& fresh);
    // The load's change, with the playbacks let go of and the tick stopped:
    // the old rig cleared and `fresh` taken as the current show.
    void takeShow(const QString& path, ChannelModel& fresh);
    void setCurrentShow(const QString& realPath, bool inConfigurations);
    // The frame's caption naming the show in force, after `software` ("VarnelDMX Software ").
    static QString showCaption(const QString& software);
    bool inConfigurations(const QString& realPath) const;
    QString configurationsFolder() const;
    // The folder the show dialogs open on, made when it is missing.
    QString showDialogFolder() const;
};
