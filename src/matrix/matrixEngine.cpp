/*
 * Connects the rest of the program to the matrix window's engine, the addressing engine and the
 * sound renderers. The engines are created on first need and then kept, so their state lasts
 * between calls. Sound takes two steps: audioData stores a spectrum for an active playback, and
 * drawSoundToMatrix later hands the stored spectra to their renderers. Window requests do nothing
 * until attachWindows has supplied the window side.
 */
#include "matrix/matrixEngine.h"

#include "matrix/brumalMatrixEngine.h"
#include "matrix/clsSoundToMatrix.h"
#include "matrix/matrixAddressing.h"
#include "shell/services/audioService.h"
#include "shell/shell.h"

MatrixEngine::MatrixEngine() {
    if (hasShell()) shell().lend<MatrixService>(*this);
}

MatrixEngine::~MatrixEngine() {
    if (hasShell()) shell().withdraw<MatrixService>(*this);
}

BrumalMatrixEngine& MatrixEngine::brumal() {
    // The pointer is set before load() runs, so a call that comes back here during loading gets
    // the same engine instead of building a second one.
    if (!window) {
        window = std::make_unique<BrumalMatrixEngine>();
        window->load();
    }
    return *window;
}

MatrixAddressing& MatrixEngine::addressing() {
    // The addressing engine is built on the shell's state, so the shell must exist by the first
    // call.
    if (!addressingEngine) addressingEngine = std::make_unique<MatrixAddressing>(shell().state);
    return *addressingEngine;
}

clsSoundToMatrix* MatrixEngine::renderer(int32_t playbackNumber) {
    // Looks up with find, since operator[] would add an empty entry for a playback that was never
    // started.
    const auto it = renderers.find(playbackNumber);
    return it == renderers.end() ? nullptr : it->second.get();
}

bool MatrixEngine::matrixVisible() { return windows && windows->brumalVisible(); }

// Asking for the name does not create the engine; before its first use the answer is an empty
// string.
QString MatrixEngine::myMatrixName() { return window ? window->myMatrixName : QString(); }

void MatrixEngine::drawMatrix(int32_t column, int32_t row, int32_t colour, int32_t step) {
    if (window) window->drawMatrix(column, row, colour, step);
}

void MatrixEngine::startAudioMatrix(int32_t playbackNumber, const QString& matrixName, int32_t frontColor,
                                    int32_t backColor, int32_t eqType) {
    // A restarted playback reuses its renderer and gets the new settings. Activation follows them,
    // so the renderer has its matrix, mode, colours and playback number by then.
    std::unique_ptr<clsSoundToMatrix>& r = renderers[playbackNumber];
    if (!r) r = std::make_unique<clsSoundToMatrix>();
    ChannelModel& m = shell().state;
    r->setMyMatixName(m, matrixName);
    r->setMode(eqType);
    r->setFrontColor(frontColor);
    r->setBackColor(backColor);
    r->setMyPlayback(playbackNumber);
    r->setIsActive(m, true);
    shell().audio().startForMatrix();
}

void MatrixEngine::audioData(int32_t playbackNumber, const std::vector<int32_t>& theData) {
    // A newer spectrum replaces one still waiting, so several arriving between two draws cost one
    // drawing.
    if (clsSoundToMatrix* r = renderer(playbackNumber); r && r->isActive()) pendingSpectra[playbackNumber] = theData;
}

void MatrixEngine::stopAudioMatrix(int32_t playbackNumber) {
    // Dropping the waiting spectrum keeps the next draw from painting a stopped playback. The
    // renderer itself stays for a restart.
    pendingSpectra.erase(playbackNumber);
    if (clsSoundToMatrix* r = renderer(playbackNumber)) r->setIsActive(shell().state, false);
}

void MatrixEngine::drawSoundToMatrix() {
    if (pendingSpectra.empty()) return;
    AudioService& audio = shell().audio();
    // Read once, so all playbacks in this pass are drawn with the same sensitivity.
    const clsSoundToMatrix::Sensitivity sensitivity{audio.sensitivityMaximum(), audio.sensitivity()};
    for (const auto& [playback, spectrum] : pendingSpectra)
        if (clsSoundToMatrix* r = renderer(playback)) r->recieveAudioData(shell().state, spectrum, sensitivity);
    // Without this the same spectra would be drawn again on the next call.
    pendingSpectra.clear();
}

void MatrixEngine::setMatrixName(const QString& name) { addressing().setMatrixName(name); }

void MatrixEngine::showMatrixAddressing() {
    if (windows) windows->showMatrixAddressing();
}

bool MatrixEngine::pickFirstMatrix(const QString& theMatrixLayer) { return brumal().pickFirstMatrix(theMatrixLayer); }

void MatrixEngine::showBrumalMatrix(bool keepOnTop) {
    if (windows) windows->showBrumalMatrix(keepOnTop);
}

void MatrixEngine::hideBrumalMatrix() {
    if (windows) windows->hideBrumalMatrix();
}

