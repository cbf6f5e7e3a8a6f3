#include "platform/ui/openGlProbe.h"

#include <QOpenGLContext>
#include <QThread>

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
    connect(thread, &QThread::finished, this, [this] { emit answered(made.load()); }, Qt::QueuedConnection);
    thread->start();
}

OpenGlProbe::~OpenGlProbe() {
    thread->wait();
    delete thread;
}
