#include "visualizer/ui/visualizerControls.h"

#include "visualizer/sceneModel.h"
#include "visualizer/ui/quickVisualizer.h"
#include "platform/prompts.h"
#include "shell/shell.h"

#include <QLabel>
#include <QOpenGLContext>

namespace {

// A notice where the view would be, carrying the scene state.
class SceneWithoutView final : public QLabel {
public:
    SceneWithoutView(const QString& notice, QWidget* parent) : QLabel(notice, parent) {
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setTextFormat(Qt::PlainText);
    }
    SceneModel scene;
};

class QuickVisualizerFactory final : public VisualizerControlFactory {
public:
    std::pair<QWidget*, PellamVisualizer*> create(QWidget* parent) override {
        // A scene that does not load would leave a white view: the window
        // says why instead, and the operator hears it once a run, not at
        // every opening.
        if (const QString problem = QuickVisualizer::sceneLoadProblem(); !problem.isEmpty()) {
            const QString notice = QStringLiteral("The 3D view could not be loaded: a part of Qt it needs is missing or "
                                                  "broken. Install the packages the console needs (tools/deps.sh) and "
                                                  "open the view again.\n\n") +
                                   problem;
            if (!reported) {
                reported = true;
                shell().prompts().messageBox(notice, msgBox::OKOnly);
            }
            auto* w = new SceneWithoutView(notice, parent);
            return {w, &w->scene};
        }
        QOpenGLContext probe;
        if (!probe.create()) {
            auto* w = new SceneWithoutView(QStringLiteral("The 3D view needs OpenGL, which this display does not offer."),
                                           parent);
            return {w, &w->scene};
        }
        auto* w = new QuickVisualizer(parent);
        return {w, &w->scene()};
    }

private:
    bool reported = false;
};

} // namespace

VisualizerControls::VisualizerControls() : factory(std::make_unique<QuickVisualizerFactory>()) {}
VisualizerControls::~VisualizerControls() = default;
