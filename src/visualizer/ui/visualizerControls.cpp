#include "visualizer/ui/visualizerControls.h"

#include "visualizer/sceneModel.h"
#include "visualizer/ui/quickVisualizer.h"
#include "platform/prompts.h"
#include "shell/shell.h"

namespace {

class QuickVisualizerFactory final : public VisualizerControlFactory {
public:
    std::pair<QWidget*, PellamVisualizer*> create(QWidget* parent) override {
        auto* w = new QuickVisualizer(parent);
        // A scene that does not load would leave a black view: the view says
        // why instead, and the operator hears it once a run, not at every
        // opening.
        QObject::connect(w, &QuickVisualizer::sceneNotLoaded, w, [this](const QString& notice) {
            if (reported) return;
            reported = true;
            shell().prompts().messageBox(notice, msgBox::OKOnly);
        });
        return {w, &w->scene()};
    }
    void prepare() override { QuickVisualizer::prepare(); }

private:
    bool reported = false;
};

} // namespace

VisualizerControls::VisualizerControls() : factory(std::make_unique<QuickVisualizerFactory>()) {}
VisualizerControls::~VisualizerControls() = default;
