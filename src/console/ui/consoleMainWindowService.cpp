/*
 * Passes what is asked of the main window on to the console band and the console engine. State
 * that the band mirrors is stored in the engine first and the band refreshed after it, while plain
 * displays are written straight to the band's controls. Band and engine are looked up at the call,
 * and where one is missing most calls do nothing or return a neutral answer. The progress window
 * belongs to this service, from its first showing until it is closed. attachConsoleBand ties it
 * together by registering the service and then placing the band and its menus in the main window.
 */
#include "console/ui/consoleMainWindowService.h"

#include "console/console.h"
#include "console/ui/ConsoleBand.h"
#include "console/ui/consoleMenus.h"
#include "shell/services/outputService.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"
#include "shell/ui/Main.h"
#include "shell/ui/programWindows.h"
#include "shell/ui/windowRegistry.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>

ConsoleMainWindowService::ConsoleMainWindowService() = default;

ConsoleMainWindowService::~ConsoleMainWindowService() {
    // The window has no parent, so nothing else would delete it.
    if (progress) progress->deleteLater();
}

// A failed lookup is not kept, so calls made before the band is in place search again until one is
// found.
ConsoleBand* ConsoleMainWindowService::band() {
    if (!cached) cached = ConsoleBand::shown();
    return cached;
}

// More than a query: with an engine present, asking for the name also brings the band's dimmer and
// fade box up to date. Without an engine it returns an empty name and leaves the band as it is.
QString ConsoleMainWindowService::returnSequenceNameForCurrentChaser() {
    Console* c = ConsoleBand::engine();
    if (!c) return {};
    const QString name = c->run.returnSequenceNameForCurrentChaser();
    // The dimmer and the "Fade Scenes" box shown are the current playback's,
    // so a drag starts from its real level and the box reads as it fades.
    if (ConsoleBand* b = band()) {
        const int32_t current = shell().state.currentPlayback;
        b->showDimmer(shell().playbackQueries().getDimmerValue(current));
        b->showFadeScenes(shell().playbackQueries().getUseMotionfade(current));
    }
    return name;
}

void ConsoleMainWindowService::setAllPlaybacksCaption(const QString& caption) {
    if (Console* c = ConsoleBand::engine()) c->run.allPlaybacksCaption = caption;
    // Every other caption names the current playback, whichever road made
    // it (a window activated or a release's end after the tick's frame went
    // out): the frame, which captions the button anew when another playback
    // is current, must know which one it names, or the operator's turning
    // back to the one the frame named last leaves the band on this one.
    if (caption != QLatin1String(RunControls::emptyPlaybackCaption))
        shell().output().playbacksButtonNamed(shell().state.currentPlayback);
    if (ConsoleBand* b = band()) b->refresh();
}

void ConsoleMainWindowService::mainFollowProgress(int32_t percent) {
    // Bar 4 is the last of the band's five, counted from 0.
    if (ConsoleBand* b = band()) b->showProgressValue(4, float(percent));
}

void ConsoleMainWindowService::mainStepNumber(const QString& text, int32_t colour) {
    if (ConsoleBand* b = band()) b->showStepNumber(text, colour);
}

void ConsoleMainWindowService::mainDimmerSlider(int32_t value) {
    if (ConsoleBand* b = band()) b->showDimmer(value);
}

void ConsoleMainWindowService::setFadeTimeSlider(int32_t value) {
    // With a band the value goes to its slider; without one it goes straight to the engine, so it
    // is not lost.
    if (ConsoleBand* b = band()) b->showFadeTime(value);
    else shell().console().setFadeTimeSlider(value);
}

void ConsoleMainWindowService::mainPauseColour(int32_t colour) {
    if (ConsoleBand* b = band()) ConsoleBand::paint(b->cmdPause, colour);
}

void ConsoleMainWindowService::mainAutoFollowColour(int32_t colour) {
    // Stored in the engine because refresh shows the colours held there; a colour painted only on
    // the button would not outlast the next refresh.
    if (Console* c = ConsoleBand::engine()) c->run.autoGoColour = colour;
    if (ConsoleBand* b = band()) b->refresh();
}

void ConsoleMainWindowService::mainBlackOutColour(int32_t colour) {
    if (Console* c = ConsoleBand::engine()) {
        c->run.blackoutColour = colour;
        // The latch is derived from the colour: black means latched and any other colour releases
        // it, so the two cannot disagree after this call.
        c->run.blackoutLatched = colour == RunControls::black;
    }
    if (ConsoleBand* b = band()) b->refresh();
}

void ConsoleMainWindowService::mainCommandCaption(const QString& caption) {
    if (ConsoleBand* b = band()) b->cmdShowProperties->setText(caption);
}

void ConsoleMainWindowService::mainBpmCaption(const QString& caption) {
    if (ConsoleBand* b = band()) b->cmdBPM->setText(caption);
}

void ConsoleMainWindowService::updateSequenceDetails(const QString& sceneName) {
    if (ConsoleBand* b = band()) b->showSequenceDetails(sceneName);
}

void ConsoleMainWindowService::mainProgressMaximum(int32_t bar, float maximum) {
    if (ConsoleBand* b = band()) b->showProgressMaximum(bar, maximum);
}

void ConsoleMainWindowService::mainProgressValue(int32_t bar, float value) {
    if (ConsoleBand* b = band()) b->showProgressValue(bar, value);
}

// Builds the window at the first call and reuses it until closeProgressWindow, starting again from
// 0 each time.
void ConsoleMainWindowService::showProgressWindow(int32_t maximum) {
    if (!progress) {
        progress = new QProgressDialog;
        progress->setObjectName(QStringLiteral("Progress"));
        progress->setCancelButton(nullptr);
        // Without this Qt holds the dialog back for some seconds and short jobs would never show
        // it.
        progress->setMinimumDuration(0);
        // By default the dialog rewinds and hides itself on reaching its maximum. With both
        // switched off it stays up until closeProgressWindow.
        progress->setAutoClose(false);
        progress->setAutoReset(false);
    }
    // A range of 0 to 0 would turn the bar into an endless busy display, so the maximum is at
    // least 1.
    progress->setRange(0, std::max(1, maximum));
    progress->setValue(0);
    progress->show();
}

void ConsoleMainWindowService::showWorkingDialog(const QString& caption) {
    frmWorkingDialog& working = form<frmWorkingDialog>();
    working.show();
    working.setCaption(caption);
}

void ConsoleMainWindowService::closeWorkingDialog() { unloadForm<frmWorkingDialog>(); }

void ConsoleMainWindowService::advanceProgressWindow(const QString& label) {
    if (!progress) return;
    // Held at the maximum: with a maximum of 3, five calls give 1, 2, 3, 3, 3. The label still
    // changes on the extra calls.
    progress->setValue(std::min(progress->maximum(), progress->value() + 1));
    progress->setLabelText(label);
}

void ConsoleMainWindowService::closeProgressWindow() {
    if (progress) progress->deleteLater();
    // The window lives on until the event loop deletes it. Clearing the pointer now keeps later
    // calls off it and makes the next showing build a new one.
    progress = nullptr;
}

void ConsoleMainWindowService::mainFadeScenes(bool on) {
    if (ConsoleBand* b = band()) b->showFadeScenes(on);
}

void ConsoleMainWindowService::showPressedFace(const QString& button, bool down) {
    // The button is found by its object name. An unknown name gives null, which holdFace ignores.
    if (ConsoleBand* b = band()) b->holdFace(b->findChild<QPushButton*>(button), down);
}

bool ConsoleMainWindowService::hasFadeTimeBoxes() { return band() != nullptr; }

QString ConsoleMainWindowService::mainFadeTimeText(int32_t box) {
    ConsoleBand* b = band();
    // Boxes run from 0 to 5. An index outside that, or no band, gives an empty text.
    if (!b || box < 0 || box > 5) return {};
    return b->txtfadeTime[size_t(box)]->text();
}

void ConsoleMainWindowService::setMainFadeTimeText(int32_t box, const QString& text) {
    ConsoleBand* b = band();
    // setText leaves the box unmodified, so for the five time boxes connectTiming takes this text
    // as the last good value.
    if (b && box >= 0 && box <= 5) b->txtfadeTime[size_t(box)]->setText(text);
}

// An empty result means there is no slider, which a plain 0 could not tell from a slider standing
// at 0.
std::optional<int32_t> ConsoleMainWindowService::mainFadeTimeSlider() {
    if (ConsoleBand* b = band()) return b->sldrFadetime->value();
    return std::nullopt;
}

bool ConsoleMainWindowService::mouseDownOnFade() { return shell().console().mouseDownOnFade(); }

bool ConsoleMainWindowService::mainProgrammingEnabled() {
    ConsoleBand* b = band();
    // Without a band there is nothing to lock, so programming counts as enabled.
    return !b || b->programmingEnabled();
}

void ConsoleMainWindowService::setMainProgrammingLocked(bool locked) {
    if (ConsoleBand* b = band()) b->setProgrammingLocked(locked);
}

void ConsoleMainWindowService::play(int32_t playbackNumber, bool fromKey) {
    shell().console().play(playbackNumber, fromKey);
    if (ConsoleBand* b = band()) b->refresh();
}

void ConsoleMainWindowService::setProgrammingControlsEnabled(bool enabled) {
    // The base class does its own part first; the band's save button then follows the same state.
    ShellMainWindowService::setProgrammingControlsEnabled(enabled);
    if (ConsoleBand* b = band()) b->cmdSaveChanges->setEnabled(enabled);
}

void ConsoleMainWindowService::Keyshortcuts(int keyCode, int shift) {
    // Key code 0 stands for no key and is dropped, here and on release.
    if (keyCode) shell().console().Keyshortcuts(keyCode, shift);
}

void ConsoleMainWindowService::keyshortcutsup(int keyCode, int shift) {
    if (keyCode) shell().console().keyshortcutsup(keyCode, shift);
}

// The service is provided on every call, but band and menus are added only once: a second call
// finds the band among the main window's children and stops, which spares the menu bar a doubled
// set. This relies on setConsoleBand making the band a child of the window.
void attachConsoleBand(Shell& s) {
    s.provide<MainWindowService>(std::make_unique<ConsoleMainWindowService>());
    Main& main = form<Main>();
    if (main.findChild<ConsoleBand*>()) return;
    main.setConsoleBand(new ConsoleBand);
    consoleMenus::addMainMenus(main.menuBar());
}
