#pragma once
// The effect windows keep the console's shortcut keys working while they
// have the focus: a key press or release is handed to the console.

class QKeyEvent;

namespace consoleKeys {

// Hands a press or release to the console's key handlers; auto-repeats and
// keys the handlers never name are not passed. True when it was passed.
bool pass(const QKeyEvent& key);

} // namespace consoleKeys
