#pragma once
// The visualizer's service: its window loaded afresh from the show, and unloaded.

#include "shell/services/visualizerService.h"

class Shell;

class VisualizerServiceImpl final : public VisualizerService {
public:
    void unloadVisualizer() override;
    bool visualizerLoaded() override;
    void showVisualizer() override;
};

// Registers the visualizer's service with the shell.
void registerVisualizer(Shell& s);
