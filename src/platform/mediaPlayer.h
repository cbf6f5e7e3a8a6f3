#pragma once
// Media players: one loaded file each, played, paused, stopped and sought,
// with the states and notifications the media window and the schedule rely
// on. The Linux implementation is Qt Multimedia's QMediaPlayer with a
// QAudioOutput; the window gives it its picture surface. Tests use a fake.

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class MediaPlayer {
public:
    // Play states as the callers compare them.
    enum PlayState : int { undefined = 0, stopped = 1, paused = 2, playing = 3, mediaEnded = 8, ready = 10 };
    // The open state that says the loaded media is open.
    static constexpr int mediaOpen = 13;

    virtual ~MediaPlayer() = default;
    // The path last loaded; loading the empty text unloads.
    virtual QString url() const = 0;
    virtual void setUrl(const QString& path) = 0;
    virtual int playState() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // Position and length of the loaded media in seconds; writing the position seeks.
    virtual double currentPosition() const = 0;
    virtual void setCurrentPosition(double seconds) = 0;
    virtual double duration() const = 0;
    // How many times the file plays before it stops.
    virtual void setPlayCount(int count) = 0;
    // Where the picture goes (a video widget of the window); null for none.
    virtual void setVideoOutput(QObject* output) = 0;

    // Called on the user-interface thread when the open or play state changes.
    std::function<void(int)> onOpenStateChange;
    std::function<void(int)> onPlayStateChange;
    // Called by play() when no sound device can be had (no sound server, say):
    // the media then plays without sound, and the text says why.
    std::function<void(const QString&)> onSoundMissing;
};

class MediaPlayerFactory {
public:
    virtual ~MediaPlayerFactory() = default;
    virtual std::unique_ptr<MediaPlayer> create() = 0;
    // Makes ahead what the first player's making would otherwise start with
    // (the console does so as it starts); nothing by default.
    virtual void prepare() {}
};

// QMediaPlayer with a QAudioOutput, on the user-interface thread.
// Loading Qt Multimedia's back end (its plug-in and the decoding libraries
// under it: the dynamic linker's work of a third of a second to more than a
// second) is what made the first player: done on the window thread, it held
// the refresh tick while the media window or the scheduler opened. The
// factory has the linker load the back end named by QT_MEDIA_BACKEND on a
// thread of its own as it is made, so Qt finds the plug-in loaded; a player
// asked for meanwhile waits for the linker as it would have without it.
class QtMediaPlayerFactory final : public MediaPlayerFactory {
public:
    QtMediaPlayerFactory();
    ~QtMediaPlayerFactory() override;
    std::unique_ptr<MediaPlayer> create() override;
    // Once the back end is loaded (at once, or when the load's thread ends
    // it, in the window thread's next turn), makes and drops one player: Qt
    // Multimedia's integration (its formats, the video devices it watches)
    // and the sound devices' list are made by the first player of a
    // process, 20 to 60 ms of the window thread at the media window's or
    // the scheduler's first opening.
    void prepare() override;
    // The back end's plug-in file loaded ahead (empty when none is named or
    // found: Qt then finds its own when the first player is made).
    static QString backendPlugin();

private:
    std::thread backendLoad;
    std::atomic<bool> backendLoaded{false};
    QObject waits;             // the load's end told on the window thread, gone with the factory
    bool prepareWaits = false; // prepare() was asked before the load's end (window thread only)
};
