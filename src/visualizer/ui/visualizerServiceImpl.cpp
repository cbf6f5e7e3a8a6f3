#include "visualizer/ui/visualizerServiceImpl.h"

#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/windowRegistry.h"
#include "visualizer/ui/pellamVisualizerForm.h"

void VisualizerServiceImpl::unloadVisualizer() {
    if (loadedForm<pellamVisualizerForm>()) unloadForm<pellamVisualizerForm>();
}

bool VisualizerServiceImpl::visualizerLoaded() { return loadedForm<pellamVisualizerForm>() != nullptr; }

void VisualizerServiceImpl::showVisualizer() {
    pellamVisualizerForm& w = form<pellamVisualizerForm>();
    w.show();
    Formontop::setFormOnTop(&w, -1);
}

void registerVisualizer(Shell& s) { s.provide<VisualizerService>(std::make_unique<VisualizerServiceImpl>()); }
