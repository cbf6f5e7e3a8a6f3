#pragma once
// The one road of a key typed in a console window: a press or a release goes
// to the button pages' keyboard triggers (ControlService::shortcutKeyDown and
// shortcutKeyUp), which hand a key without a binding on to the console's own
// keys. Every window that keeps the shortcuts working while it has the focus
// sends its keys this way.

class QKeyEvent;
class QWidget;

namespace shortcutKeys {

// Passes a press or release on; true when it was passed. Keys the handlers
// never name are not passed. A held key passes a press on every repeat and
// one release when it is let go (the handlers guard against the repeats).
bool pass(const QKeyEvent& key);
// The same, straight to the console's own keys (ConsoleService::Keyshortcuts
// and keyshortcutsup), not to the button pages' bindings.
bool passToConsole(const QKeyEvent& key);

// Every key typed while `window` or any control in it has the focus is
// passed on before the control sees it (Space on a button strobes, it does
// not click the button). Tab stays with the focus chain; typing in a text
// box and the keys that move a control (arrows, Page Up/Down, Home) stay
// with the control, and reach the window only when the control leaves
// them. For as long as the window lives.
void passKeysOf(QWidget& window);

// The same, but the keys go straight to the console's own keys
// (ConsoleService::Keyshortcuts and keyshortcutsup), not to the button
// pages' bindings: the fader windows' keys.
void passKeysToConsoleOf(QWidget& window);

} // namespace shortcutKeys
