/*
 * Passes the program's effect calls on by one of three routes and keeps nothing itself but the
 * attached windows. Calls that open or update a window do nothing until that window has been
 * attached. Calls that do effect work ask the shell for the engine concerned, while ticks, stops
 * and status polls ask only for an engine already loaded and do nothing when there is none. The
 * strobe key is the one call that drives both an engine and a window. The constructor lends the
 * object to the shell as its effects service and the destructor withdraws it.
 */
#include "effects/effectsEngine.h"

#include "effects/effectWrites.h"
#include "effects/fogControl.h"
#include "effects/movementMacros.h"
#include "effects/rgbChase.h"
#include "effects/shapeGenerator.h"
#include "effects/strobeControl.h"
#include "shell/shell.h"


// Without a shell the object is never registered. With one, FogControl is asked for before the
// service is lent, so its timer and restore table are set up before a caller can reach fog through
// the service.
EffectsEngine::EffectsEngine() {
    if (!hasShell()) return;
    shell().engine<FogControl>();
    shell().lend<EffectsService>(*this);
}

EffectsEngine::~EffectsEngine() {
    if (hasShell()) shell().withdraw<EffectsService>(*this);
}

// The setters and getters below go through here rather than through shapeTool, so they work with
// no FX window attached, and the values live in the generator.
ShapeGenerator& EffectsEngine::tool() { return shell().engine<ShapeGenerator>(); }

void EffectsEngine::redimFoggers(int32_t totalNumber) { shell().engine<FogControl>().redimFoggers(totalNumber); }
void EffectsEngine::showFogControl() {
    if (fogWindow) fogWindow->show();
}

void EffectsEngine::showRgbEditor() {
    if (rgbEditor) rgbEditor->show();
}

void EffectsEngine::pressFog() { shell().engine<FogControl>().pressFog(); }
void EffectsEngine::releaseFog() { shell().engine<FogControl>().releaseFog(); }

void EffectsEngine::showStrobe() {
    if (strobeWindow) strobeWindow->show();
}
// The caller supplies the fallback: strobeRowTop(1200) answers 1200 while no strobe window is
// attached, and the frame's own top afterwards.
int EffectsEngine::strobeRowTop(int otherwise) { return strobeWindow ? strobeWindow->frameTop() : otherwise; }
void EffectsEngine::setStrobeButtonsForSelection(bool anySelected) {
    if (strobeWindow) strobeWindow->setSelectionCaptions(anySelected);
}
// The console's Space: the Strobe button pressed and released with the left button.
void EffectsEngine::strobeChaseButton(bool down) {
    // On a press the engine is told before the button is drawn pressed; on a release the look is
    // cleared first and the engine told last. The engine is driven even when no strobe window is
    // attached.
    StrobeControl& strobe = shell().engine<StrobeControl>();
    if (down) strobe.buttonDown(StrobeControl::strobeButton, StrobeControl::left);
    if (strobeWindow) strobeWindow->setStrobePressedLook(down);
    if (!down) strobe.buttonUp(StrobeControl::strobeButton, StrobeControl::left);
}
void EffectsEngine::resetStrobeMinimums() { shell().engine<StrobeControl>().resetMinimums(); }
void EffectsEngine::showStrobeSettings(int32_t top, int32_t left) {
    if (strobeWindow) strobeWindow->showSettings(top, left);
}

void EffectsEngine::showShapeBrowser(bool append) {
    if (shapeBrowser) shapeBrowser->show(append);
}
void EffectsEngine::updateShapePictures() {
    if (shapeBrowser) shapeBrowser->updateShapePictures();
}
void EffectsEngine::checkShapePreviews() {
    if (shapeBrowser) shapeBrowser->checkShapePreviews();
}

void EffectsEngine::executeRGBProfile(const QString& path) { shell().engine<RgbChase>().executeRGBProfile(path); }

// The editor loads the profile into its own controls (when the file exists), then shows.
void EffectsEngine::editRGBProfile(const QString& path) {
    if (rgbEditor) rgbEditor->edit(path);
}

void EffectsEngine::applyMovementMacro(const clsEvent& event, int32_t playback) {
    shell().engine<MovementMacros>().apply(event, playback);
}
void EffectsEngine::updateMovementMacros() {
    // Asked on every refresh, so it must not bring the engine into being: until applyMovementMacro
    // has asked for it there are no macros to move.
    if (MovementMacros* m = shell().loadedEngine<MovementMacros>()) m->tick();
}
void EffectsEngine::stopMovementMacros(int32_t playback) {
    if (MovementMacros* m = shell().loadedEngine<MovementMacros>()) m->stopPlayback(playback);
}

void EffectsEngine::showShapeGenerator() {
    if (shapeTool) shapeTool->show();
}
void EffectsEngine::reloadShapeGenerator() {
    if (shapeTool) shapeTool->reload();
}
bool EffectsEngine::shapeWindowVisible() { return shapeTool && shapeTool->visible(); }
void EffectsEngine::refreshShape() {
    // A hidden window is skipped, so callers may ask for a refresh without checking visibility
    // first.
    if (shapeTool && shapeTool->visible()) shapeTool->refreshShape();
}
void EffectsEngine::getChannelsForSelectedFixtures() {
    if (ShapeGenerator* g = shell().loadedEngine<ShapeGenerator>()) g->getCHannelsForSelectedFixtures();
}
bool EffectsEngine::shapeGeneratorBusy() {
    // A poll, so the generator is not loaded just to answer it; when it is not loaded the answer
    // is false.
    const ShapeGenerator* g = shell().loadedEngine<ShapeGenerator>();
    return g && (g->movingCenter || g->sizingShape);
}
bool EffectsEngine::makeShape(const QString& entryPoint) { return tool().makeShape(entryPoint); }
void EffectsEngine::setShapeCenter(int32_t x, int32_t y) { tool().setCenter(x, y); }
void EffectsEngine::setMovingCenter(bool on) { tool().movingCenter = on; }
bool EffectsEngine::movingCenter() { return tool().movingCenter; }
void EffectsEngine::setSizingShape(bool on) { tool().sizingShape = on; }
bool EffectsEngine::sizingShape() { return tool().sizingShape; }
void EffectsEngine::setCenterForAllSelected() { tool().setCenterForAllSelected(); }
int32_t EffectsEngine::getLocalX(int32_t fixture) { return tool().getLocalX(fixture); }
int32_t EffectsEngine::getLocalY(int32_t fixture) { return tool().getLocalY(fixture); }
void EffectsEngine::setShapeSize(bool horizontal, int32_t size) { tool().setDialogSlider(horizontal, size); }
// The step count, step shift, fixture offset and tilt texts are stored as given, unparsed and
// unchecked; only the pan text goes through a method of the generator.
void EffectsEngine::setShapeSteps(const QString& steps) { tool().dialog().txtSteps = steps; }
void EffectsEngine::setStepShiftText(const QString& text) { tool().fields.ShiftTxt = text; }
void EffectsEngine::setFixtureOffsetText(const QString& text) { tool().fields.Offsettxt = text; }
void EffectsEngine::setRotationText(const QString& pan) { tool().setRotateText(pan); }
void EffectsEngine::setTiltRotationText(const QString& tilt) { tool().fields.RotateYTxt = tilt; }
void EffectsEngine::activateShapeTool() { tool().activateForm(); }
void EffectsEngine::shiftMovement() { tool().movementStepShift(); }
void EffectsEngine::applyRotation() { tool().applyRotation(); }
void EffectsEngine::setFX(const QString& channelName) { tool().setFX(channelName); }
void EffectsEngine::fillInOtherActiveFixturesOnCurrentPlayback(int32_t fixture) {
    effectWrites::fillInOtherActiveFixturesOnCurrentPlayback(fixture);
}
