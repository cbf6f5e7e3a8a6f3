#pragma once
// Whether the display offers OpenGL, found on a thread of its own. The first
// context a process makes loads the driver (half a second with Mesa's
// software renderer), time the window thread would otherwise take from the
// refresh tick; once it is loaded, a view makes its own context at once.

#include <QObject>
#include <QSurfaceFormat>
#include <atomic>
#include <functional>

class QThread;

class OpenGlProbe final : public QObject {
    Q_OBJECT
public:
    // Starts making a context of the format `format` answers, on a thread of
    // its own; `format` runs there too (finding the format a view wants may
    // itself make a context), and only once a plain context could be made.
    OpenGlProbe(std::function<QSurfaceFormat()> format, QObject* parent);
    // Waits for the thread (the driver's loading, when it is gone early).
    ~OpenGlProbe() override;
    OpenGlProbe(const OpenGlProbe&) = delete;
    OpenGlProbe& operator=(const OpenGlProbe&) = delete;

signals:
    // On the window thread, once: whether the context could be made.
    void answered(bool available);

private:
    QThread* thread;
    std::atomic<bool> made{false};
};
