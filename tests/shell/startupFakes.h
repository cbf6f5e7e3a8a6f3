#pragma once
// Recording fakes of the services the start-up and the shutdown call.

#include "shell/services/mainWindowService.h"
#include "shell/services/outputService.h"
#include "shell/services/playbackService.h"
#include "shell/services/showService.h"
#include "shell/services/supportService.h"
#include "shell/shell.h"

#include <QStringList>
#include <functional>
#include <vector>

struct RecordingShow : ShowService {
    bool startupLoads = true;
    bool saveWorks = true;
    bool loadWorks = true; // a show file named to the load is read
    QString dialogAnswer; // the show dialog's answer (empty: cancelled)
    int startupLoadCalls = 0, dialogs = 0, saves = 0;
    std::function<void()> onStartupLoad; // what the start-up show's load leaves
    // A save that works leaves the show unchanged, as the show's own save does.
    bool saveConfiguration(bool, bool, bool) override {
        ++saves;
        if (saveWorks) shell().state.showChanged = false;
        return saveWorks;
    }
    std::function<void()> onLoad;
    QStringList fileLoads;
    bool loadTheConfiguration(bool ask, const QString& file) override {
        if (onLoad) onLoad();
        if (ask) ++dialogs;
        else fileLoads << file;
        return loadWorks;
    }
    QString askForShowFile() override {
        ++dialogs;
        return dialogAnswer;
    }
    bool loadStartupShow() override {
        ++startupLoadCalls;
        if (onStartupLoad) onStartupLoad();
        return startupLoads;
    }
};

struct RecordingPlayback : PlaybackService {
    std::vector<int32_t> created;
    QString refreshText;
    bool saveWorks = true;
    int sequenceSaves = 0;
    // Playbacks with unsaved steps; a save that works takes its playback off.
    std::vector<int32_t> unsaved, saved;
    void clkAddPlaybackControl(int32_t n, bool, bool, bool) override { created.push_back(n); }
    void applyStartupRefreshRate(const QString& text) override { refreshText = text; }
    bool saveTheSequence(int32_t n, bool) override {
        ++sequenceSaves;
        if (!saveWorks) return false;
        std::erase(unsaved, n);
        saved.push_back(n);
        return true;
    }
    std::vector<int32_t> playbacksWithUnsavedSteps() const override { return unsaved; }
};

struct RecordingOutput : OutputService {
    int opened = 0;
    bool open = false;
    void openDmxInterfaces() override { ++opened; }
    bool dmxInterfaceOpen() override { return open; }
};

struct RecordingMainWindow : MainWindowService {
    QString mode;
    void applyUserMode(const QString& m) override { mode = m; }
};

struct RecordingSplash : SupportService {
    QStringList stages;
    int unloads = 0;
    void showLoadingText(const QString& text) override { stages.append(text); }
    void unloadSplash() override { ++unloads; }
};
