/*
 * Keeps captions whole by two means. Keeper objects, each a child of the menu bar or label it
 * serves and so deleted with it, filter that widget's events and raise a minimum size when the
 * measure changes. Plain functions, which hold no state, convert between captions with "&" marks
 * and the text read on screen, and choose a text colour by its contrast with the background.
 */
#include "shell/ui/wholeCaptions.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace wholeCaptions {

namespace {

class MenuBarKeeper final : public QObject {
public:
    MenuBarKeeper(QWidget* window, QMenuBar* bar) : QObject(bar), window(window), bar(bar) {
        bar->installEventFilter(this);
        widen();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Measured once the bar itself has taken the change.
        if (watched == bar && (event->type() == QEvent::FontChange || event->type() == QEvent::ActionAdded ||
                               event->type() == QEvent::ActionChanged || event->type() == QEvent::ActionRemoved))
            QMetaObject::invokeMethod(this, &MenuBarKeeper::widen, Qt::QueuedConnection);
        return false;
    }

private:
    void widen() {
        if (!window) return;
        const QLayout* layout = window->layout();
        // A minimum width set by hand takes the place of the layout's own, so the layout's need is
        // counted too: a bar of 420 and a layout of 380 give 420.
        const int least = std::max(bar->sizeHint().width(), layout ? layout->totalMinimumSize().width() : 0);
        if (window->minimumWidth() != least) window->setMinimumWidth(least);
        if (window->width() < least) window->resize(least, window->height());
    }

    QPointer<QWidget> window;
    QMenuBar* bar;
};

class LinesKeeper final : public QObject {
public:
    explicit LinesKeeper(QLabel* label) : QObject(label), label(label) {
        label->installEventFilter(this);
        heighten();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label && (event->type() == QEvent::FontChange || event->type() == QEvent::Resize))
            heighten();
        return false;
    }

private:
    // A label that does not wrap reports -1 here and is left alone. Setting the minimum can resize
    // the label and bring the filter back here, which ends once the height already matches.
    void heighten() {
        const int needed = label->heightForWidth(std::max(label->width(), label->minimumWidth()));
        if (needed > 0 && label->minimumHeight() != needed) label->setMinimumHeight(needed);
    }

    QLabel* label;
};

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double luminance(const QColor& colour) {
    // Undoes the sRGB curve, since the weights below hold for linear light only.
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

void keepMenuBar(QWidget* window, QMenuBar* bar) { new MenuBarKeeper(window, bar); }

void keepWrappedLines(QLabel* label) { new LinesKeeper(label); }

QString asWritten(const QString& text) {
    QString shown = text;
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString shownText(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            // The second "&" of a pair is added and stepped over, so it cannot start another pair:
            // "Cut && &Paste" becomes "Cut & Paste", and a lone "&" at the end is dropped.
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) shown += caption[++i];
            continue;
        }
        shown += caption[i];
    }
    return shown;
}

QColor readableOn(const QColor& background, const QColor& preferred) {
    const double back = luminance(background);
    if (preferred.isValid()) {
        const double fore = luminance(preferred);
        // White on a background of luminance 0.5 gives 1.05 / 0.55, about 1.9, and is refused for
        // black; on 0.18 it gives 1.05 / 0.23, about 4.6, and is kept.
        if ((std::max(back, fore) + 0.05) / (std::min(back, fore) + 0.05) >= 3.0) return preferred;
    }
    // At 0.179 black and white stand out from the background alike.
    return back > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace wholeCaptions
