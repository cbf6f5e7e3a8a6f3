#pragma once
// Fakes of the platform layers and a fresh shell per test.

#include "platform/backgroundWork.h"
#include "platform/clock.h"
#include "platform/placementStore.h"
#include "platform/prompts.h"
#include "platform/tickTimer.h"
#include "shell/shell.h"

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <map>
#include <memory>
#include <vector>

// A whole file's bytes; empty when it cannot be read.
QByteArray readWholeFile(const QString& path);
// Replaces the file's content with bytes; false when it cannot be written.
bool writeWholeFile(const QString& path, const QByteArray& bytes);
// Every file below `folder`, hidden ones included, by its path there, with
// its bytes.
std::map<QString, QByteArray> filesBelow(const QString& folder);

// Scripted prompts: every message is recorded; answers are taken from the
// queues in order, with a default when a queue is empty.
class FakePrompts final : public Prompts {
public:
    int messageBox(const QString& text, int buttons, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const FileDialogRequest& request) override;
    int chooseColour(int initialBgr, const QString& title) override;
    bool chooseFont(FontChoice& choice) override;
    void beep() override { ++beeps; }
    void openInDesktop(const QUrl& address, std::function<void()> refused) override {
        opened << address;
        if (refuseOpening && refused) refused();
    }

    QStringList messages;          // texts of every message box, in order
    std::vector<int> messageButtons; // the buttons and icon of each message box (not of input boxes)
    std::deque<int> answers;       // message-box answers; default msgBox::OK
    std::deque<QString> inputs;    // input-box answers; default the empty text
    QStringList inputDefaults;     // the text each input box started with
    std::deque<QString> files;     // file-dialog answers; default the empty text (cancel)
    bool saveAsProposed = false;   // with no answer left, a save dialog answers the name it proposed in its folder
    std::deque<int> colours;       // colour answers; default -1 (cancel)
    QStringList colourTitles;      // the title of each colour dialog, in order
    std::deque<FontChoice> fonts;  // font answers; cancel when empty
    std::vector<FileDialogRequest> fileRequests;
    int beeps = 0;
    QList<QUrl> opened;            // addresses handed to the desktop, in order
    bool refuseOpening = false;    // the desktop answers that nothing took them
    // Runs while each question is open (before its answer is taken), as the
    // event loop inside a real question runs what comes meanwhile.
    std::function<void()> whileOpen;

private:
    void waitForAnswer();
};

class FakeClock final : public Clock {
public:
    int64_t monotonicMs() const override { return ms; }
    QDateTime now() const override { return time; }
    int64_t ms = 0;
    QDateTime time = QDateTime(QDate(2026, 1, 1), QTime(12, 0));
};

// Timers that only tick when a test calls fire().
class FakeTickTimer final : public TickTimer {
public:
    FakeTickTimer() = default;
    ~FakeTickTimer() override;
    FakeTickTimer(const FakeTickTimer&) = delete;
    FakeTickTimer& operator=(const FakeTickTimer&) = delete;
    void setInterval(int ms) override { intervalMs = ms; }
    int interval() const override { return intervalMs; }
    void setEnabled(bool on) override { on_ = on; }
    bool enabled() const override { return on_; }
    // Runs one tick when enabled (or always, with force).
    void fire(bool force = false) {
        if ((on_ || force) && onTick) onTick();
    }
    int intervalMs = 0;

private:
    friend class FakeTimerFactory;
    bool on_ = false;
    // The factory's list of the timers alive, which this one leaves as it goes.
    std::shared_ptr<std::vector<FakeTickTimer*>> living;
};

class FakeTimerFactory final : public TimerFactory {
public:
    std::unique_ptr<TickTimer> create() override;
    // Every timer created so far, in creation order (owned by their users).
    std::vector<FakeTickTimer*> created;
    // Those of them not destroyed yet, in creation order.
    const std::vector<FakeTickTimer*>& alive() const { return *living; }

private:
    std::shared_ptr<std::vector<FakeTickTimer*>> living = std::make_shared<std::vector<FakeTickTimer*>>();
};

// Background jobs wait until a test runs them, on its own thread, in order.
class FakeBackgroundWork final : public BackgroundWork {
public:
    void post(Job job) override { waiting.push_back(std::move(job)); }
    // Runs every job handed in so far (and any they hand in); how many ran.
    int runAll();
    std::vector<Job> waiting;
};

class FakePlacementStore final : public PlacementStore {
public:
    QString get(const QString& app, const QString& section, const QString& name, bool* found) const override;
    bool set(const QString& app, const QString& section, const QString& name, const QString& value) override;
    QMap<QString, QString> values; // "app/section/name" -> text
};

// A fresh shell with fakes and an empty program folder in a temporary
// directory, installed for the lifetime of the object.
class TestShell {
public:
    TestShell();
    Shell& get() { return scope.get(); }
    FakePrompts& prompts() { return static_cast<FakePrompts&>(get().prompts()); }
    FakeClock& clock() { return static_cast<FakeClock&>(get().clock()); }
    FakeTimerFactory& timers() { return static_cast<FakeTimerFactory&>(get().timers()); }
    FakePlacementStore& placement() { return static_cast<FakePlacementStore&>(get().placement()); }
    FakeBackgroundWork& background() { return static_cast<FakeBackgroundWork&>(*get().backgroundWork()); }
    QString folder() const { return dir.path(); }

private:
    QTemporaryDir dir;
    ShellScope scope;
};
