#pragma once
// Where the visualizer window gets its 3D control: our Qt Quick 3D view,
// or, on a display without OpenGL, a notice over the same scene state (the
// window's logic runs the same; nothing is drawn). Tests put a recording
// control in its place.

#include <memory>
#include <utility>

class PellamVisualizer;
class QWidget;

class VisualizerControlFactory {
public:
    virtual ~VisualizerControlFactory() = default;
    // The control's widget, made inside parent, and the control it carries,
    // which lives as long as the widget.
    virtual std::pair<QWidget*, PellamVisualizer*> create(QWidget* parent) = 0;
    // Makes ahead what every control's making would otherwise start with
    // (the console does so as it starts); nothing by default.
    virtual void prepare() {}
};

// The factory in use; a shell engine (shell().engine<VisualizerControls>()).
class VisualizerControls {
public:
    VisualizerControls();
    ~VisualizerControls();
    std::unique_ptr<VisualizerControlFactory> factory;
};
