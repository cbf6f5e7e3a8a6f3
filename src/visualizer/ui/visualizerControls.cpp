#include "visualizer/ui/visualizerControls.h"

#include "visualizer/sceneModel.h"
#include "visualizer/ui/quickVisualizer.h"

#include <QLabel>
#include <QOpenGLContext>

namespace {

// A notice where the view would be, carrying the scene state.
class SceneWithoutView final : public QLabel {
public:
    explicit SceneWithoutView(QWidget* parent)
        : QLabel(QStringLiteral("The 3D view needs OpenGL, which this display does not offer."), parent) {
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
    }
    SceneModel scene;
};

class QuickVisualizerFactory final : public VisualizerControlFactory {
public:
    std::pair<QWidget*, PellamVisualizer*> create(QWidget* parent) override {
        QOpenGLContext probe;
        if (!probe.create()) {
            auto* w = new SceneWithoutView(parent);
            return {w, &w->scene};
        }
        auto* w = new QuickVisualizer(parent);
        return {w, &w->scene()};
    }
};

} // namespace

VisualizerControls::VisualizerControls() : factory(std::make_unique<QuickVisualizerFactory>()) {}
VisualizerControls::~VisualizerControls() = default;
