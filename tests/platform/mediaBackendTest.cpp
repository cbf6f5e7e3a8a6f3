// The media players' back end is loaded as the factory is made, on a thread
// of the factory's own, so that the first player (the media window's, the
// scheduler's) does not make the window thread wait for the dynamic linker;
// a back end that is not named, or has no plug-in, is left to Qt.

#include "platform/mediaPlayer.h"

#include <QByteArray>
#include <QFile>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// Whether the file is loaded in this process (without loading it).
bool loaded(const QString& path) {
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// QT_MEDIA_BACKEND as the case names it, the value before put back after.
struct BackendNamed {
    const QByteArray before = qgetenv("QT_MEDIA_BACKEND");
    const bool wasSet = qEnvironmentVariableIsSet("QT_MEDIA_BACKEND");
    explicit BackendNamed(const char* name) {
        if (name) qputenv("QT_MEDIA_BACKEND", name);
        else qunsetenv("QT_MEDIA_BACKEND");
    }
    ~BackendNamed() {
        if (wasSet) qputenv("QT_MEDIA_BACKEND", before);
        else qunsetenv("QT_MEDIA_BACKEND");
    }
};

} // namespace

TEST(MediaBackend, theFactoryLoadsTheNamedBackEndBeforeAnyPlayerIsMade) {
    const BackendNamed ffmpeg("ffmpeg");
    const QString plugin = QtMediaPlayerFactory::backendPlugin();
    ASSERT_FALSE(plugin.isEmpty()) << "Qt's FFmpeg media plug-in is missing: tools/deps.sh installs it";
    ASSERT_FALSE(loaded(plugin)) << "something in this test program loaded the back end before the factory";
    // Its end waits for the load under way.
    { QtMediaPlayerFactory factory; }
    EXPECT_TRUE(loaded(plugin));
}

TEST(MediaBackend, aBackEndNotNamedOrWithoutPlugInIsLeftToQt) {
    for (const char* name : {static_cast<const char*>(nullptr), "", "noSuchBackEnd"}) {
        const BackendNamed named(name);
        EXPECT_TRUE(QtMediaPlayerFactory::backendPlugin().isEmpty()) << (name ? name : "(unset)");
        QtMediaPlayerFactory factory;
    }
}
