#include "shell/ui/wholeCaptions.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>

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
    void heighten() {
        const int needed = label->heightForWidth(std::max(label->width(), label->minimumWidth()));
        if (needed > 0 && label->minimumHeight() != needed) label->setMinimumHeight(needed);
    }

    QLabel* label;
};

} // namespace

void keepMenuBar(QWidget* window, QMenuBar* bar) { new MenuBarKeeper(window, bar); }

void keepWrappedLines(QLabel* label) { new LinesKeeper(label); }

} // namespace wholeCaptions
