#pragma once
// Attaches the matrix windows to the matrix engine and starts the subsystem.

class Shell;

// The matrix engine becomes the matrix service; its windows attach to it.
void registerMatrix(Shell& s);

// Looks up ahead what the Brumal Matrix window's first opening would find
// slow: the style's icons of its transport buttons.
void prepareMatrixWindows();
