#include "shell/ui/windowFunctions.h"

#include "platform/placementStore.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/shell.h"
#include "shell/ui/windowPlaces.h"
#include "shell/ui/windowRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <charconv>
#include <cmath>
#include <typeindex>

namespace {

// Positions are stored in twips, the unit the thresholds of the placement
// rules are given in; at the usual 96 dots per inch a pixel is 15 twips.
constexpr double twipsPerPixel = 15.0;
// The store's application name.
const QString placementApp = QStringLiteral("varneldmx");

// The shortest decimal text of a 32-bit float ("1500", "-45", "12.5").
QString floatText(float v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, res.ptr - buf);
}

// The window system may make a native window whose hints changed anew the
// next time it is shown (the xcb platform does), behind the widget's back:
// winId() would then name a dead window. So once such a window is hidden
// its native window is let go; the widget makes a new one, with the hints
// it records, when it is shown again.
void releaseNativeWindow(QWidget* window) {
    QWindow* native = window->windowHandle();
    if (!window->isVisible() && native && native->handle()) native->destroy();
}

// Lets go of a window's native window the next time the window is hidden.
class ReleaseWhenHidden final : public QObject {
public:
    static constexpr const char* name = "releaseWhenHidden";

    explicit ReleaseWhenHidden(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QString::fromLatin1(name));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // After the hide has run its course, not inside it.
        if (watched == window_ && event->type() == QEvent::Hide)
            QTimer::singleShot(0, this, [this] {
                if (window_->isVisible()) return;
                releaseNativeWindow(window_);
                deleteLater();
            });
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

namespace miscGlobalFunctions {

QWidget* topLevelWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}

bool hasStoredPlacement(const QString& windowName) {
    bool found = false;
    const QString stored = shell().placement().get(placementApp, QStringLiteral("Startup"), windowName, &found);
    return found && !stored.trimmed().isEmpty();
}

QString placementName(const QWidget* window) {
    const QString name = window->objectName();
    return name.isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : name;
}

QString windowPlacement(QWidget* window, const QString& mode, const QString& section) {
    return window ? windowPlacement(window, mode, section, placementName(window)) : QString();
}

QString windowPlacement(QWidget* window, const QString& mode, const QString& section, const QString& name) {
    if (!window) return {};
    Shell& s = shell();
    const QString sectionName = section.isEmpty() ? QStringLiteral("Startup") : section;
    auto moveToDefault = [window] { windowPlaces::placeByDefault(window); };

    if (mode.toUpper() != QLatin1String("GET")) {
        // The client area, as it is restored: a window manager's frame is
        // known only once the window is shown, so a frame's place would come
        // back as the client's and the window would climb by its title bar
        // at every opening.
        const QRect client = window->geometry();
        const float left = float(client.x() * twipsPerPixel), top = float(client.y() * twipsPerPixel);
        const float width = float(client.width() * twipsPerPixel), height = float(client.height() * twipsPerPixel);
        // A minimised or off-screen window has nothing worth keeping.
        if (left > -47 && top > -150 && width > 0 && height > 0) {
            const QString text = floatText(left) + QLatin1Char(',') + floatText(top) + QLatin1Char(',') +
                                 floatText(width) + QLatin1Char(',') + floatText(height);
            if (!s.placement().set(placementApp, sectionName, name, text)) moveToDefault();
        }
        return {};
    }

    bool found = false;
    const QString stored = s.placement().get(placementApp, sectionName, name, &found);
    double fields[4] = {};
    // Reads fields first..last; false (the window then goes to the default
    // place) when one is not a number, or a size is negative.
    auto readFields = [&](int first, int last) {
        for (int i = first; i <= last; ++i) {
            bool ok = false;
            fields[i] = nextToken(stored, i + 1, QStringLiteral(",")).trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(fields[i]) || (i >= 2 && fields[i] < 0)) {
                moveToDefault();
                return false;
            }
        }
        return true;
    };
    // The first two fields decide; the size is only read when they pass.
    if (!readFields(0, 1)) return stored;
    if (fields[0] > -46 && fields[1] > -46 && !stored.isEmpty()) {
        if (!readFields(2, 3)) return stored;
        int pixels[4];
        for (int i = 0; i < 4; ++i) {
            const double p = std::round(fields[i] / twipsPerPixel);
            if (std::fabs(p) > 1'000'000) { // no screen is that large: a damaged value
                moveToDefault();
                return stored;
            }
            pixels[i] = int(p);
        }
        window->setGeometry(pixels[0], pixels[1], pixels[2], pixels[3]);
    }
    return stored;
}

void setWindowHintInPlace(QWidget* window, Qt::WindowType hint, bool on) {
    if (!window) return;
    Qt::WindowFlags flags = window->windowFlags();
    if (flags.testFlag(hint) == on) return;
    flags.setFlag(hint, on);
    window->overrideWindowFlags(flags);
    QWindow* native = window->windowHandle();
    if (!native) return;
    native->setFlags(flags);
    if (!native->handle()) return;
    if (window->isVisible() &&
        !window->findChild<QObject*>(QString::fromLatin1(ReleaseWhenHidden::name), Qt::FindDirectChildrenOnly))
        new ReleaseWhenHidden(window);
    releaseNativeWindow(window);
}

void unloadAllForms(const QString& keepName) {
    for (QWidget* w : windows().loadedForms()) {
        const QString name = placementName(w);
        if (name == keepName || name == QLatin1String("frmPalettes")) continue;
        windows().unloadForm(std::type_index(typeid(*w)));
    }
}

void setStyleSheetIfChanged(QWidget* widget, const QString& sheet) {
    if (widget->styleSheet() != sheet) widget->setStyleSheet(sheet);
}

void whiteCaption(QAbstractButton* button) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(palette);
}

} // namespace miscGlobalFunctions
