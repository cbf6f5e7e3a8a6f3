#pragma once
// "Sequence Wizard": the window of the sequence wizard (instruction, Next /
// Back, the fade-time slider with its seconds and BPM labels, the media and
// fade-scenes buttons of the preview step). Made once; loading it switches
// the console to programming mode and places it beside the palette window.

#include "shortcuts/sequenceWizard.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class QFrame;

class frmSequenceWizard : public QWidget {
    Q_OBJECT
public:
    explicit frmSequenceWizard(QWidget* parent = nullptr);

    SequenceWizard& wizard() { return engine; }
    // The wizard's state onto the controls.
    void refresh();

    void cmdNext_Click();
    void cmdBack_Click();
    void cmdAddVideoFile_Click();
    void cmdFadeScenes_Click();
    void recieveStateChange(int32_t state);

    QLabel* lblTitle = nullptr;
    QLabel* lblInstuctions = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdBack = nullptr;
    QSlider* HSlider1 = nullptr;
    QLabel* lblFadeTime = nullptr;
    QLabel* lblBPM = nullptr;
    QFrame* Shape1 = nullptr;
    QPushButton* cmdAddVideoFile = nullptr;
    QPushButton* cmdFadeScenes = nullptr;
    QLabel* lblMediaFileName = nullptr;

private:
    SequenceWizard engine;
    bool refreshing = false;
};
