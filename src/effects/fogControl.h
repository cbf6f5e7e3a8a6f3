#pragma once
// Fog and haze: the controller (fog level, haze fan level, burst length,
// pause between timed bursts; fog by hand or in timed bursts on a 500 ms
// timer) and the host side that turns "fog on" and "fog off" into levels on
// every fixture's fog and haze fan channels, written straight to the output
// and marked touched so the playbacks leave them alone while fog is on.
// Timed bursts run on the monotonic clock, so midnight is nothing special.
// One per shell: shell().engine<FogControl>().

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TickTimer;

// What the fog window shows of the controller.
class FogView {
public:
    virtual ~FogView() = default;
    virtual void fogStateChanged() = 0;
};

class FogControl {
public:
    FogControl();
    ~FogControl();
    FogControl(const FogControl&) = delete;
    FogControl& operator=(const FogControl&) = delete;

    // Resizes the restore table to 1..totalNumber, keeping its contents.
    void redimFoggers(int32_t totalNumber);
    const std::vector<int32_t>& foggers() const { return restore; }

    // The controller's fields, which its sliders show.
    int32_t fogValue = 255;  // fog level 0..255
    int32_t fanValue = 0;    // haze fan level 0..255; not stored, 0 after start-up
    int32_t myDuration = 0;  // burst length, 0..50 s
    int32_t myFrequency = 200; // pause between timed bursts, 1..2400 s

    // Slider handlers (each clamps to its slider's range).
    void setIntensity(int32_t v);
    void setFan(int32_t v);
    void setDuration(int32_t v);
    // Also makes the next timed burst due now.
    void setFrequency(int32_t v);
    // The three stored fields onto the sliders.
    void setIniValues();

    // The fog button, pressed and released (the console's Insert key too).
    void pressFog();
    void releaseFog();
    // "Enable / Disable Timed Fog / Haze".
    void toggleTimer();
    bool timerEnabled() const;
    bool fogging() const { return inBurst; }
    // One 500 ms timer tick.
    void tick();
    TickTimer& timer() { return *fogTimer; }

    // What the window shows.
    enum : int32_t { red = 255, orange = 33023, green = 65280 };
    int32_t fogButtonColour = 0;   // 0 until the first press or burst
    int32_t timerButtonColour = 0; // 0 until first used
    QString timerCaption = QStringLiteral("Enable Fog Haze Timer");
    int32_t progressMaximum = 200, progressValue = 0;

    // [Fog Controller] of ylc.ini: read at the window's load, written at its unload.
    void loadSettings();
    void saveSettings() const;

    void attachView(FogView* v) { view = v; }

private:
    // Fog on and off on every fixture's fog channel, then its haze fan
    // channel; each answers its error message, empty when every channel
    // was reached.
    QString hitFog();
    QString releaseFogChannels();
    // Shows a message; while one is on screen the next ticks (and presses)
    // go on under it and tell nothing more: each would stack another box
    // over the first with the same cause.
    void tell(const QString& message);
    int64_t now() const;
    void changed();

    std::vector<int32_t> restore; // index 0 unused
    std::unique_ptr<TickTimer> fogTimer;
    bool inBurst = false;
    int64_t nextDueMs = 0, burstEndMs = 0;
    FogView* view = nullptr;
    // The hit's error, told when the button or key that fogs is let go.
    QString heldError;
    bool telling = false;
};
