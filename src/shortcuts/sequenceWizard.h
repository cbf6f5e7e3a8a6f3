#pragma once
// The sequence wizard: leads the operator through building a sequence on a
// playback of its own (fixtures, light on, colour, gobo, fade time, shape or
// RGB macro, preview) and hands it to the Sequence Properties dialog to be
// saved as a button. Each step writes an instruction and opens the palette
// page where the operator does the programming; the wizard itself only drives
// the playback it took. The window mirrors the state kept here.
//
// turnOnLights is offered to the others too: it drives the selected fixtures
// to a visible look.

#include <QString>
#include <cstdint>
#include <functional>

class SequenceWizard {
public:
    static const QString welcomeText, groupText, lightsText, colourText, goboText, fadeText, shapeText, rgbText,
        playingText;
    static constexpr int32_t sliderMinimum = 5000; // the slider's far end is 1
    static constexpr int32_t colourRed = 255, colourGrey = 8421504;

    // The window's load: programming mode, step 0, the beat emulation off.
    void formLoad();

    // Sets the step and runs it.
    void recieveStateChange(int32_t state);
    void showWizardStep();
    void cmdNext_Click();
    void cmdBack_Click();

    // The fade-time slider (values 1..5000, 3 seconds in all).
    void HSlider1_Change();
    void HSlider1_Scroll(int32_t value);
    void HSlider1_MouseDown();
    void HSlider1_MouseUp();
    // The chosen media file (empty or short after a cancelled dialog) becomes step 1's command.
    void addMediaFile(const QString& path);
    void cmdFadeScenes_Click();

    // A playback that holds no sequence and does not run, else a new hidden
    // one; made current and cleared. The playback number, 0 when none could be had.
    static int32_t takeFreePlayback();
    static bool selectionHasPanTilt();
    static bool selectionHasRgbFixture();
    static void turnOnLights(bool forceCenter);
    // The start value of the range named rangeName on the fixture's channel
    // typed channelName (trimmed, any case); notFound when none.
    static constexpr int32_t notFound = -9999999;
    static int32_t rangeStart(int32_t fixture, const QString& rangeName, const QString& channelName);

    int32_t wizardStep = 0;
    QString instructions = welcomeText;
    QString nextCaption = QStringLiteral("Next"), backCaption = QStringLiteral("Back");
    bool fadeTimeControlsVisible = false, addMediaVisible = false, fadeScenesVisible = false,
         mediaLabelVisible = false;
    QString mediaFileName;
    int32_t sliderValue = 1000;
    QString fadeTimeText = QStringLiteral("1:00 Seconds"), bpmText = QStringLiteral("120 BPM");
    int32_t fadeScenesColour = colourRed;

    // The window closes (the save step) and comes back on top (Retry).
    std::function<void()> closeWindow, bringToTop;
};
