// Keys typed in a window that keeps the keyboard shortcuts working: which
// reach the button pages' triggers, and which stay with the focused control.

#include "shell/services/controlService.h"
#include "shell/ui/shortcutKeys.h"
#include "support/fakePlatform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Writes presses and releases into one list, so a comparison checks their order as well as their
// content. Key J without Shift gives "down 74/0": the key code, then the shift value.
class RecordingTriggers final : public ControlService {
public:
    void shortcutKeyDown(int keyCode, int shift) override { keys << QStringLiteral("down %1/%2").arg(keyCode).arg(shift); }
    void shortcutKeyUp(int keyCode, int shift) override { keys << QStringLiteral("up %1/%2").arg(keyCode).arg(shift); }
    QStringList keys;
};

struct Window : QWidget {
    Window() {
        auto* layout = new QVBoxLayout(this);
        // The casts give the braced list one element type, which the loop needs to deduce it.
        // Adding the controls to the layout makes them children of the window, which then deletes
        // them.
        for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(slider),
                           static_cast<QWidget*>(edit), static_cast<QWidget*>(readOnly)})
            layout->addWidget(w);
        readOnly->setReadOnly(true);
        slider->setRange(0, 100);
        // The middle of the range, so that an arrow key has room to move the value.
        slider->setValue(50);
        QObject::connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
        // Comes last, when the four controls are already in the window.
        shortcutKeys::passKeysOf(*this);
    }
    QPushButton* button = new QPushButton(QStringLiteral("Strobe"));
    QSlider* slider = new QSlider(Qt::Horizontal);
    QLineEdit* edit = new QLineEdit;
    QLineEdit* readOnly = new QLineEdit;
    int clicks = 0;
    enum Part { Button, Slider, Edit, ReadOnly };
    QWidget* part(Part p) const {
        // Indexed by Part, so the order here must stay that of the enum.
        const QWidget* parts[] = {button, slider, edit, readOnly};
        return const_cast<QWidget*>(parts[p]);
    }
};

void send(QWidget* to, QEvent::Type type, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier,
          bool repeat = false) {
    // A text box inserts the event's text, not its key code, so letters and Space need one: Key_J
    // gives "j", also with Shift. Tab, arrows and function keys get an empty text.
    const QString text = qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z ? QString(QChar(qtKey)).toLower()
                         : qtKey == Qt::Key_Space                 ? QStringLiteral(" ")
                                                                  : QString();
    QKeyEvent e(type, qtKey, mods, text, repeat);
    // Delivers straight to the widget and returns when the event is handled, so the window need
    // not be shown or focused and the event can live on the stack.
    QApplication::sendEvent(to, &e);
}

TEST(ShortcutKeys, aWindowPassesItsKeysBeforeItsControlsExceptTypingAndMoving) {
    struct Case {
        const char* what;
        Window::Part target;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers mods;
        bool repeat;
        QStringList passed;
    };
    // Letters and Space have the same number in Qt as in the expected text, but Qt's Key_F1 is
    // 0x01000030 while 112 is expected: the triggers get a translated code. A repeated press is
    // passed again, a repeated release is dropped, and Shift arrives as 1.
    const Case cases[] = {
        {"a letter on a button", Window::Button, QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, false, {"down 74/0"}},
        {"its release", Window::Button, QEvent::KeyRelease, Qt::Key_J, Qt::NoModifier, false, {"up 74/0"}},
        {"a held key repeats its press", Window::Button, QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, true,
         {"down 74/0"}},
        {"but not its release", Window::Button, QEvent::KeyRelease, Qt::Key_J, Qt::NoModifier, true, {}},
        {"with Shift", Window::Button, QEvent::KeyPress, Qt::Key_J, Qt::ShiftModifier, false, {"down 74/1"}},
        {"Space on a button", Window::Button, QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, false, {"down 32/0"}},
        {"Tab", Window::Button, QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, false, {}},
        {"an arrow on a slider", Window::Slider, QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, false, {}},
        {"a letter on a slider", Window::Slider, QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, false, {"down 74/0"}},
        {"typing in a text box", Window::Edit, QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, false, {}},
        {"a key the text box leaves", Window::Edit, QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, false,
         {"down 112/0"}},
        {"a read-only box", Window::ReadOnly, QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, false, {"down 74/0"}},
    };
    for (const Case& c : cases) {
        TestShell t;
        // The shell owns the recorder and the reference only looks into it. A fresh shell and
        // window for each row keep one row's keys out of the next.
        auto& triggers = t.get().provide<ControlService>(std::make_unique<RecordingTriggers>());
        Window w;
        send(w.part(c.target), c.type, c.key, c.mods, c.repeat);
        EXPECT_EQ(triggers.keys, c.passed) << c.what;
    }
}

TEST(ShortcutKeys, aPassedKeyNeverReachesTheControlAndAKeptOneDoes) {
    TestShell t;
    auto& triggers = t.get().provide<ControlService>(std::make_unique<RecordingTriggers>());
    Window w;
    // A press and release of Space would click a focused push button, so both are sent: zero
    // clicks means the pair did not work the button.
    send(w.button, QEvent::KeyPress, Qt::Key_Space);
    send(w.button, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(w.clicks, 0) << "Space went to the shortcuts, not to the button";
    send(w.slider, QEvent::KeyPress, Qt::Key_Right);
    // Only the direction counts, so the test does not depend on the slider's step size.
    EXPECT_GT(w.slider->value(), 50);
    send(w.edit, QEvent::KeyPress, Qt::Key_J);
    EXPECT_EQ(w.edit->text(), QStringLiteral("j"));
    // A window of its own is not this window's.
    QWidget other;
    // passKeysOf was never called for this button's window, so its key must leave no entry.
    auto* otherButton = new QPushButton(&other);
    send(otherButton, QEvent::KeyPress, Qt::Key_J);
    // Comparing the whole list also proves that the arrow and the typed letter, which their
    // controls kept, were not passed to the triggers as well.
    EXPECT_EQ(triggers.keys, (QStringList{"down 32/0", "up 32/0"}));
}

} // namespace
