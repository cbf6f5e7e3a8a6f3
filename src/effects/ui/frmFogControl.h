#pragma once
// "Fog Control": the window of the fog engine (FogControl) under the label
// "Fog/Haze Controller": the fog level, haze fan, burst length and timer
// pause sliders, the fog button (fog while held; the console's Insert key
// too), the timed-fog switch and the time left to the next burst or to the
// end of the running one. Keys go to the console's shortcut keys. A
// singleton (form<frmFogControl>()) living until shutdown, when it stores
// its three settings.

#include "effects/fogControl.h"

#include <QWidget>
#include <cstdint>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

class frmFogControl : public QWidget, public FogView {
public:
    explicit frmFogControl(QWidget* parent = nullptr);
    ~frmFogControl() override;

    FogControl& engine;
    // The engine's per-channel restore table.
    const std::vector<int32_t>& foggers() const;
    void fogStateChanged() override;

    QLabel *Label3 = nullptr, *lblFogOutput = nullptr, *lblFanSpeedValue = nullptr, *lblFogDuration = nullptr,
           *lblFrequency = nullptr;
    QSlider *sldrFogIntensity = nullptr, *sldrFanSpeed = nullptr, *sldrFoggerDuration = nullptr,
            *sldrFreQuency = nullptr;
    QPushButton *cmdFogIt = nullptr, *cmdEnableFogTimer = nullptr;
    QProgressBar* prgNextFogStatus = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void mirror(); // the engine's state into the controls
    bool fanMoved = false; // the fan label shows its value once the slider moved
};

class Shell;
// Attaches the fog window to the fog engine (called when effects start).
void attachFogWindow(Shell& s);
