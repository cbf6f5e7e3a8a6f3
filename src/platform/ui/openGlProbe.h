#pragma once
// Whether the display offers OpenGL, found on a thread of its own, once a
// process. The first context a process makes loads the driver (half a
// second with Mesa's software renderer), time the window thread would
// otherwise take from the refresh tick; once it is loaded, a view makes its
// own context at once.

#include <QObject>
#include <QPointer>
#include <QSurfaceFormat>
#include <atomic>
#include <functional>
#include <optional>

class QThread;

class OpenGlProbe final : public QObject {
    Q_OBJECT
public:
    // Tells `told` on the window thread, in a turn of the event loop of its
    // own, whether a context of the format `format` answers can be made;
    // nothing once `receiver` is gone. The first asker of a process starts
    // the probe, which the application keeps; later askers share its answer
    // (`format` is taken from the first).
    static void ask(std::function<QSurfaceFormat()> format, QObject* receiver, std::function<void(bool)> told);

    // Waits for the thread (the driver's loading, when the application ends
    // before it).
    ~OpenGlProbe() override;
    OpenGlProbe(const OpenGlProbe&) = delete;
    OpenGlProbe& operator=(const OpenGlProbe&) = delete;

signals:
    // On the window thread, once: whether the context could be made.
    void answered(bool available);

private:
    // Starts making a context of the format `format` answers, on a thread of
    // its own; `format` runs there too (finding the format a view wants may
    // itself make a context), and only once a plain context could be made.
    OpenGlProbe(std::function<QSurfaceFormat()> format, QObject* parent);

    QThread* thread;
    std::atomic<bool> made{false};
    std::optional<bool> answer; // once it came
    static QPointer<OpenGlProbe> shared;
};
