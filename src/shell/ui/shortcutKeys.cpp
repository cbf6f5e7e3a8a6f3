#include "shell/ui/shortcutKeys.h"

#include "platform/ui/keyCodes.h"
#include "shell/services/consoleService.h"
#include "shell/services/controlService.h"
#include "shell/shell.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace shortcutKeys {

namespace {

// A control where the operator is typing text keeps its keys; one that
// does not take a key lets it go on to its window, where it is passed.
bool typesText(const QObject* o) {
    if (const auto* line = qobject_cast<const QLineEdit*>(o)) return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(o)) return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(o)) return !plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(o)) return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(o)) return combo->isEditable();
    return false;
}

bool movesAControl(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home: return true;
    default: return false;
    }
}

// A press or release handed to the button pages' bindings, or straight to
// the console's own keys; true when it was handed on.
bool hand(const QKeyEvent& key, bool toConsole) {
    if (!hasShell()) return false;
    // A held key repeats as release-press pairs; the handlers expect repeated
    // presses and one release, when the key is let go.
    if (key.type() == QEvent::KeyRelease && key.isAutoRepeat()) return false;
    const int code = keyCodes::keyCode(key);
    if (!code) return false;
    const int shift = keyCodes::shiftState(key);
    if (key.type() == QEvent::KeyPress) {
        if (toConsole) shell().console().Keyshortcuts(code, shift);
        else shell().control().shortcutKeyDown(code, shift);
    } else if (key.type() == QEvent::KeyRelease) {
        if (toConsole) shell().console().keyshortcutsup(code, shift);
        else shell().control().shortcutKeyUp(code, shift);
    } else {
        return false;
    }
    return true;
}

// Looks at the keys of the whole application and takes those meant for one
// window (the window itself or a control in it): a key goes to the focused
// control first, so a filter on the window alone would only see what the
// controls leave over.
class WindowKeys final : public QObject {
public:
    WindowKeys(QWidget& w, bool toConsole) : QObject(&w), window(w), toConsole(toConsole) {
        setObjectName(QLatin1String(name));
        qApp->installEventFilter(this);
    }
    static constexpr const char* name = "shortcutKeys";

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
        const auto* target = qobject_cast<const QWidget*>(watched);
        if (!target || (target != &window && !window.isAncestorOf(target))) return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || !keyCodes::keyCode(*key)) return false;
        // Typing in a text box, and the keys that move a slider, a list or
        // a scroll area, stay with the control; what it leaves over goes on
        // to the window, and is passed there.
        if (target != &window && (typesText(target) || movesAControl(*key))) return false;
        hand(*key, toConsole);
        return true; // a held key's repeated releases are swallowed too, not left to the control
    }

private:
    QWidget& window;
    const bool toConsole;
};

} // namespace

bool pass(const QKeyEvent& key) { return hand(key, false); }

bool passToConsole(const QKeyEvent& key) { return hand(key, true); }

void passKeysOf(QWidget& window) {
    if (!window.findChild<QObject*>(QLatin1String(WindowKeys::name), Qt::FindDirectChildrenOnly)) new WindowKeys(window, false);
}

void passKeysToConsoleOf(QWidget& window) {
    if (!window.findChild<QObject*>(QLatin1String(WindowKeys::name), Qt::FindDirectChildrenOnly)) new WindowKeys(window, true);
}

} // namespace shortcutKeys
