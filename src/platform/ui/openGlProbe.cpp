#include "platform/ui/openGlProbe.h"

#include <QOpenGLContext>
#include <QThread>

OpenGlProbe::OpenGlProbe(std::function<QSurfaceFormat()> format, QObject* parent) : QObject(parent) {
    thread = QThread::create([this, format = std::move(format)] {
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
