#pragma once
// The strobe controller: Strobe drives the strobe channels of the selected
// fixtures (or of every fixture) at once, Chase runs a strobe position from
// channel to channel on a timer. Both write channelOutput directly, mark
// what they write touched (Strobe also held) so the playbacks leave it
// alone, and keep a snapshot of the output taken when they start; Strobe
// puts it back when it stops, Chase only in blackout-while-strobing mode.
// The buttons' latches and lit looks live here so the window, the console's
// Space key and the tests drive one state. One per shell:
// shell().engine<StrobeControl>().

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TickTimer;

// What the strobe window shows of the controller.
class StrobeView {
public:
    virtual ~StrobeView() = default;
    virtual void strobeStateChanged() = 0; // buttons, latches, minimums, speed
};

class StrobeControl {
public:
    StrobeControl();
    ~StrobeControl();
    StrobeControl(const StrobeControl&) = delete;
    StrobeControl& operator=(const StrobeControl&) = delete;

    enum Button { chaseButton = 0, strobeButton = 1 };
    enum Mouse { left = 1, right = 2 };

    // Sliders: rate 1..100 (percent of each channel's strobe range), intensity
    // 0..255, chase speed 5..50 (tens of milliseconds per step).
    int32_t rate = 1, intensity = 0, chaseSpeed = 50;
    int32_t rateMinimum = 1, intensityMinimum = 0; // the sliders' minimums
    bool blackoutMode = false;                     // blackout while strobing
    bool chaseWasOn = false;
    // Latches and lit looks of the two action buttons (index 0 Chase, 1 Strobe)
    // and of the chase-kind buttons (0 "Intensity", 1 " Rate").
    bool latched[2] = {false, false}, lit[2] = {false, false};
    bool kindLatched[2] = {false, false};
    // Which kind of strobe channel the chase holds at its strobe level.
    bool strobeChaseRateFlag = false, strobeChaseIntensityFlag = true;
    int32_t strobeChasePosition = 1;

    // Scaled rate level of a channel inside its strobe range.
    int32_t scaledRate(int32_t channel) const;

    // index 1 Strobe, 0 Chase; value 1 start, 0 stop; anything else does nothing.
    void strobeFunction(int index, int value);
    // The action buttons pressed and released (the console's Space is the Strobe button, left).
    void buttonDown(int index, int mouseButton);
    void buttonUp(int index, int mouseButton);
    // Rate or intensity moved: while Strobe is latched every strobe channel follows.
    void setRate(int32_t value);
    void setIntensity(int32_t value);
    void setChaseSpeed(int32_t value);
    // Either chase-kind button clicked.
    void chaseKindClick();
    void toggleBlackoutMode();
    // Right button on the rate or intensity slider: make its value the minimum, after asking.
    void setSliderMinimum(bool intensitySlider);
    // Both minimums back to 0 (the confirmation "reset both ... Minimums to 0").
    void resetMinimums();

    // One chase tick: the step (getnextstrobef), then the drive of the position.
    void chaseTick();
    void getnextstrobef();
    TickTimer& timer() { return *Timer1; }

    // [Strobe] of ylc.ini: the window's settings read at its load and written at its unload.
    void loadWindowSettings();
    void saveWindowSettings() const;
    // A mouse button let go over a slider writes that slider's key at once.
    enum class Slider { rate, intensity, chaseSpeed };
    void sliderReleased(Slider which) const;

    void attachView(StrobeView* v) { view = v; }
    // Whether any fixture is selected on the layout.
    bool anySelected() const;

private:
    bool eligible(int32_t channel, bool selection) const;
    int32_t priorityOf(int32_t channel) const;
    void restoreAll();
    void clearMarks();
    void changed();
    std::unique_ptr<TickTimer> Timer1;
    std::vector<int32_t> blackoutLevels; // pan and tilt levels, 0 elsewhere
    StrobeView* view = nullptr;
};
