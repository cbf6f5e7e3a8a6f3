#include "platform/mediaPlayer.h"

#include <QAudioOutput>
#include <QAudioDevice>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include <dlfcn.h>

namespace {

// QMediaPlayer and its sound output behind the media player layer.
class QtMediaPlayer final : public MediaPlayer {
public:
    QtMediaPlayer() {
        player.setAudioOutput(&output);
        output.setVolume(0.5f);
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &player, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia) {
                if (onOpenStateChange) onOpenStateChange(mediaOpen);
            } else if (s == QMediaPlayer::EndOfMedia) {
                ended = true;
                if (onPlayStateChange) onPlayStateChange(mediaEnded);
            }
        });
        QObject::connect(&player, &QMediaPlayer::playbackStateChanged, &player, [this](QMediaPlayer::PlaybackState) {
            if (player.playbackState() == QMediaPlayer::PlayingState) ended = false;
            if (onPlayStateChange) onPlayStateChange(playState());
        });
    }
    QString url() const override { return path; }
    void setUrl(const QString& p) override {
        path = p;
        ended = false;
        player.setSource(p.isEmpty() ? QUrl() : QUrl::fromLocalFile(QFileInfo(p).absoluteFilePath()));
    }
    int playState() const override {
        if (ended) return mediaEnded;
        switch (player.playbackState()) {
        case QMediaPlayer::PlayingState: return playing;
        case QMediaPlayer::PausedState: return paused;
        default: return path.isEmpty() ? undefined : stopped;
        }
    }
    void play() override {
        // Qt's FFmpeg back end writes sound into an output device that never
        // opened when there is none (no sound server): it crashes. Without a
        // device the player goes on without its sound output, so the picture
        // and the media clock still run, and the caller is told.
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            player.setAudioOutput(nullptr);
            if (onSoundMissing)
                onSoundMissing(QStringLiteral("No sound device is available (is a sound server running?): %1 plays "
                                              "without sound.")
                                   .arg(QFileInfo(path).fileName()));
        } else if (!player.audioOutput()) {
            player.setAudioOutput(&output);
        }
        player.play();
    }
    void pause() override { player.pause(); }
    void stop() override { player.stop(); }
    double currentPosition() const override { return double(player.position()) / 1000.0; }
    void setCurrentPosition(double seconds) override { player.setPosition(qint64(seconds * 1000.0)); }
    double duration() const override { return double(player.duration()) / 1000.0; }
    void setPlayCount(int count) override { player.setLoops(count < 1 ? 1 : count); }
    void setVideoOutput(QObject* o) override { player.setVideoOutput(o); }

private:
    QMediaPlayer player;
    QAudioOutput output;
    QString path;
    bool ended = false;
};

} // namespace

QString QtMediaPlayerFactory::backendPlugin() {
    const QString name = qEnvironmentVariable("QT_MEDIA_BACKEND");
    if (name.isEmpty()) return {};
    const QString path = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/multimedia/lib") + name +
                         QStringLiteral("mediaplugin.so");
    return QFileInfo::exists(path) ? path : QString();
}

QtMediaPlayerFactory::QtMediaPlayerFactory() {
    const QByteArray plugin = QFile::encodeName(backendPlugin());
    if (plugin.isEmpty()) return;
    // Loaded as Qt loads a plug-in (lazy, local) and never unloaded, as Qt
    // keeps its plug-ins: Qt's own load then only counts one more user.
    backendLoad = std::thread([this, plugin] {
        dlopen(plugin.constData(), RTLD_LAZY | RTLD_LOCAL);
        backendLoaded = true;
        // A prepare asked meanwhile goes on in the window thread's next turn.
        QMetaObject::invokeMethod(&waits, [this] {
            if (!prepareWaits) return;
            prepareWaits = false;
            create();
        }, Qt::QueuedConnection);
    });
}

void QtMediaPlayerFactory::prepare() {
    // A player made while the linker loads the back end would wait for it:
    // the load's end makes it.
    if (backendLoad.joinable() && !backendLoaded) {
        prepareWaits = true;
        return;
    }
    create();
}

QtMediaPlayerFactory::~QtMediaPlayerFactory() {
    if (backendLoad.joinable()) backendLoad.join();
}

std::unique_ptr<MediaPlayer> QtMediaPlayerFactory::create() { return std::make_unique<QtMediaPlayer>(); }
