#include "platform/ui/openGlProbe.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QThread>
#include <QTimer>

QPointer<OpenGlProbe> OpenGlProbe::shared;

void OpenGlProbe::ask(std::function<QSurfaceFormat()> format, QObject* receiver, std::function<void(bool)> told) {
    // The application keeps the probe: a view closed while the driver loads
    // neither waits for the thread nor starts another at its next opening.
    if (!shared) shared = new OpenGlProbe(std::move(format), QCoreApplication::instance());
    if (const std::optional<bool> known = shared->answer) {
        QTimer::singleShot(0, receiver, [told = std::move(told), available = *known] { told(available); });
        return;
    }
    connect(shared.data(), &OpenGlProbe::answered, receiver, std::move(told), Qt::SingleShotConnection);
}

OpenGlProbe::OpenGlProbe(std::function<QSurfaceFormat()> format, QObject* parent) : QObject(parent) {
    thread = QThread::create([this, format = std::move(format)] {
        // A plain context first: finding the format may ask more of a
        // display that offers no OpenGL at all than whether it does.
        QOpenGLContext plain;
        if (!plain.create()) return;
        QOpenGLContext context;
        context.setFormat(format());
        made = context.create();
    });
    // Emitted on the thread; answered reaches the window thread queued.
    connect(
        thread, &QThread::finished, this,
        [this] {
            answer = made.load();
            emit answered(*answer);
        },
        Qt::QueuedConnection);
    thread->start();
}

OpenGlProbe::~OpenGlProbe() {
    thread->wait();
    delete thread;
}
