/*
 * Answers a shell's platform calls from memory, so what a test sees depends on what it scripted. A
 * prompt runs the test's whileOpen hook and only then takes its answer; timers and background jobs
 * stay idle until the test fires or runs them. TestShell installs these fakes in a shell over a
 * temporary folder and later casts the shell's services back to the fake types, so makeTestShell
 * must create exactly those types.
 */
#include "support/fakePlatform.h"

#include "support/fakeArtNet.h"
#include "support/fakeDeviceArrival.h"
#include "support/fakeFileSystem.h"
#include "support/fakeFtdiPort.h"
#include "support/fakeMidiPorts.h"
#include "support/fakePortIo.h"
#include "support/fakeWaveInput.h"
#include "support/fakeSystemPower.h"
#include "platform/httpDownload.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {
// An answer is used up when taken: with two queued, the third question gets the fallback.
template <typename T, typename D> T takeOr(std::deque<T>& q, D fallback) {
    if (q.empty()) return T(fallback);
    T v = q.front();
    q.pop_front();
    return v;
}
} // namespace

QByteArray readWholeFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The old content is gone once the open succeeds, even if the write then falls short and this
// returns false.
bool writeWholeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

std::map<QString, QByteArray> filesBelow(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to the folder, so the maps of two folders with equal content compare
        // equal.
        files[QDir(folder).relativeFilePath(path)] = readWholeFile(path);
    }
    return files;
}

void FakePrompts::waitForAnswer() {
    // Held until whileOpen returns, so it spans everything the test does during the question.
    const Asking asking(*this);
    if (whileOpen) whileOpen();
}

int FakePrompts::messageBox(const QString& text, int buttons, const QString&) {
    messages.append(text);
    messageButtons.push_back(buttons);
    // The hook runs before the queue is read, so it can still push the answer to this very
    // question.
    waitForAnswer();
    return takeOr(answers, int(msgBox::OK));
}

QString FakePrompts::inputBox(const QString& prompt, const QString&, const QString& defaultText) {
    messages.append(prompt);
    inputDefaults.append(defaultText);
    waitForAnswer();
    return takeOr(inputs, QString());
}

QString FakePrompts::openFileName(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    waitForAnswer();
    return takeOr(files, QString());
}

QString FakePrompts::saveFileName(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    waitForAnswer();
    // A queued answer wins over the proposal.
    if (files.empty() && saveAsProposed) return request.folder + QLatin1Char('/') + request.fileName;
    return takeOr(files, QString());
}

int FakePrompts::chooseColour(int, const QString& title) {
    colourTitles << title;
    waitForAnswer();
    return takeOr(colours, -1);
}

bool FakePrompts::chooseFont(FontChoice& choice) {
    waitForAnswer();
    // On cancel the caller's choice stays untouched.
    if (fonts.empty()) return false;
    choice = fonts.front();
    fonts.pop_front();
    return true;
}

FakeTickTimer::~FakeTickTimer() {
    // The list is null for a timer made without the factory; shared ownership keeps it valid for
    // timers that outlive the factory.
    if (living) std::erase(*living, this);
}

std::unique_ptr<TickTimer> FakeTimerFactory::create() {
    auto t = std::make_unique<FakeTickTimer>();
    // This pointer stays in created after the timer is destroyed, so use alive() once timers may
    // have gone.
    created.push_back(t.get());
    t->living = living;
    living->push_back(t.get());
    return t;
}

int FakeBackgroundWork::runAll() {
    const std::atomic<bool> closing{false};
    int ran = 0;
    while (!waiting.empty()) {
        // Taken out of the list before it runs, because a job may post another and so reallocate
        // the vector.
        Job job = std::move(waiting.front());
        waiting.erase(waiting.begin());
        job(closing);
        ++ran;
    }
    return ran;
}

QString FakePlacementStore::get(const QString& app, const QString& section, const QString& name, bool* found) const {
    const QString key = app + QLatin1Char('/') + section + QLatin1Char('/') + name;
    // A missing value reads as a null string, so only found tells it from a stored empty one.
    if (found) *found = values.contains(key);
    return values.value(key);
}

bool FakePlacementStore::set(const QString& app, const QString& section, const QString& name, const QString& value) {
    values[app + QLatin1Char('/') + section + QLatin1Char('/') + name] = value;
    return true;
}

namespace {
std::unique_ptr<Shell> makeTestShell(const QString& folder) {
    PlatformServices services;
    services.prompts = std::make_unique<FakePrompts>();
    services.clock = std::make_unique<FakeClock>();
    services.timers = std::make_unique<FakeTimerFactory>();
    services.placement = std::make_unique<FakePlacementStore>();
    services.ftdi = std::make_unique<FakeFtdiDriver>();      // no device attached
    services.artNet = std::make_unique<FakeArtNetLayer>();
    services.portIo = std::make_unique<FakePortIo>();        // no card
    services.deviceArrival = std::make_unique<FakeDeviceArrival>();
    services.files = std::make_unique<FakeFileSystem>();
    services.midi = std::make_unique<FakeMidiPorts>();       // no ports until a test adds them
    services.monitors = std::make_unique<FakeMonitors>();    // one 1920x1080 monitor
    services.waveInput = std::make_unique<FakeWaveInput>();  // no sound input until a test adds one
    services.power = std::make_unique<FakeSystemPower>();    // grants every request
    services.background = std::make_unique<FakeBackgroundWork>();
    return std::make_unique<Shell>(folder, std::move(services));
}
} // namespace

// The folder member is declared before the scope, so it exists before the shell and is removed
// after it.
TestShell::TestShell() : scope(makeTestShell(dir.path())) {}
