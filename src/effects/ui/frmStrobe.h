#pragma once
// "Strobe Controller": the window of the strobe controller (StrobeControl).
// Two action buttons (Chase, Strobe; left press strobes while held, right
// press latches), the chase kind ("Intensity" or " Rate"), rate, intensity
// and chase-speed sliders (a right press on rate or intensity makes its
// value the minimum) and the blackout-while-strobing switch. Keys go to the
// console's shortcut keys. A singleton (form<frmStrobe>()).

#include "effects/strobeControl.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

class frmStrobe : public QWidget, public StrobeView {
public:
    explicit frmStrobe(QWidget* parent = nullptr);
    ~frmStrobe() override;

    StrobeControl& engine;

    // The layout window's selection renames the action buttons.
    void setSelectionCaptions(bool anySelected);
    void strobeStateChanged() override;
    // The Strobe button's pressed look while the console's Space is down.
    void setStrobePressedLook(bool down);

    QPushButton* StrobeButton[2] = {};
    QPushButton* btnChase[2] = {};
    QSlider *rate = nullptr, *intensity = nullptr, *VSlider1 = nullptr;
    QLabel *ratelabel = nullptr, *Intensitylabel = nullptr, *chasespeed = nullptr, *blackOutLabel = nullptr;
    QLabel *Label3 = nullptr, *Label6 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

class Shell;
// Attaches the strobe window to the effects engine (called when effects start).
void attachStrobeWindow(Shell& s);
