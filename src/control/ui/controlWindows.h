#pragma once
// External control's services: the DMX input window and the web remote
// (the control wing's MIDI is the control service, registerMidiControl).

class Shell;

// Registers external control's services in the shell (the console's start).
void registerControl(Shell& s);
