#include "visualizer/ui/visualizerServiceImpl.h"

#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/firstPaint.h"
#include "shell/ui/windowRegistry.h"
#include "visualizer/ui/pellamVisualizerForm.h"

void VisualizerServiceImpl::unloadVisualizer() {
    if (loadedForm<pellamVisualizerForm>()) unloadForm<pellamVisualizerForm>();
}

bool VisualizerServiceImpl::visualizerLoaded() { return loadedForm<pellamVisualizerForm>() != nullptr; }

void VisualizerServiceImpl::showVisualizer() {
    pellamVisualizerForm& w = form<pellamVisualizerForm>();
    // On top before it is shown: a shown window whose flags change is made
    // anew by the window system, as another window placed afresh.
    Formontop::setFormOnTop(&w, -1);
    firstPaint::show(&w);
}

void registerVisualizer(Shell& s) { s.provide<VisualizerService>(std::make_unique<VisualizerServiceImpl>()); }
