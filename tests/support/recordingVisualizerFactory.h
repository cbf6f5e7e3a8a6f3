#pragma once
// Puts recording 3D controls in place of the real view for the visualizer
// windows a test opens; the last one made is at hand.

#include "support/recordingVisualizer.h"
#include "visualizer/ui/visualizerControls.h"

#include <QPointer>
#include <QWidget>

class RecordingVisualizerWidget final : public QWidget {
public:
    explicit RecordingVisualizerWidget(QWidget* parent) : QWidget(parent) {}
    RecordingVisualizer control;
};

class RecordingVisualizerFactory final : public VisualizerControlFactory {
public:
    std::pair<QWidget*, PellamVisualizer*> create(QWidget* parent) override {
        auto* w = new RecordingVisualizerWidget(parent);
        last = w;
        return {w, &w->control};
    }
    // The control of the window opened last; null once that window is gone.
    RecordingVisualizer* control() const { return last ? &last->control : nullptr; }
    QPointer<RecordingVisualizerWidget> last;
};

// Installs the recording factory in the shell; returns it.
inline RecordingVisualizerFactory& recordVisualizerControls(Shell& s) {
    auto owned = std::make_unique<RecordingVisualizerFactory>();
    RecordingVisualizerFactory& ref = *owned;
    s.engine<VisualizerControls>().factory = std::move(owned);
    return ref;
}
