// Running-console tests fail on any warning from Qt: it is how Qt reports a
// signal connected to nothing, a layout it could not honour, a style sheet it
// could not read or a QML binding that broke, none of which fails a check by
// itself. The few messages known to be harmless are listed with the reason.

#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace {

struct Harmless {
    const char* start; // the message begins so
    const char* why;
};
const Harmless harmless[] = {
    // The offscreen platform has no window manager to ask.
    {"This plugin does not support propagateSizeHints()", "offscreen"},
    {"This plugin does not support raise()", "offscreen"},
    {"This plugin does not support grabbing the keyboard", "offscreen"},
    // The test environment's own, said once as Qt starts.
    {"QStandardPaths: XDG_RUNTIME_DIR not set", "environment"},
    {"QStandardPaths: wrong permissions on runtime directory", "environment"},
    // Qt Multimedia looks for a sound server as a player is made; these runs
    // have none, and the console's media layer tells the operator itself.
    {"PulseAudioService: pa_context_connect() failed", "no sound server"},
};

QtMessageHandler previous = nullptr;

void failOnWarning(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (previous) previous(type, context, text);
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    for (const Harmless& h : harmless)
        if (text.startsWith(QLatin1String(h.start))) return;
    ADD_FAILURE() << "Qt warned: " << text.toStdString();
}

class QtWarningsFail final : public ::testing::Environment {
public:
    void SetUp() override { previous = qInstallMessageHandler(failOnWarning); }
    void TearDown() override {
        qInstallMessageHandler(previous);
        previous = nullptr;
    }
};

[[maybe_unused]] const ::testing::Environment* const installed =
    ::testing::AddGlobalTestEnvironment(new QtWarningsFail);

} // namespace
