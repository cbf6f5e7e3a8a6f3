#pragma once
// What a long-running console is checked with: the heap in use as the
// allocator counts it, and the widgets re-polished (a style sheet set on a
// widget, again or anew, re-polishes it).

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <malloc.h>

// Bytes of the heap in use (glibc's mallinfo2().uordblks), not resident memory.
inline long long heapInUse() { return static_cast<long long>(mallinfo2().uordblks); }

// Counts the StyleChange events widgets receive while it lives: setting a
// style sheet sends one to the widget (and to its children); a window that
// only repaints sends none.
class RepolishCounter : public QObject {
public:
    RepolishCounter() { qApp->installEventFilter(this); }
    ~RepolishCounter() override { qApp->removeEventFilter(this); }
    RepolishCounter(const RepolishCounter&) = delete;
    RepolishCounter& operator=(const RepolishCounter&) = delete;

    int count = 0;
    // "class#objectName" of each widget re-polished, for failure messages.
    QString widgets() const { return QStringList(names.values()).join(QStringLiteral(", ")); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::StyleChange && o->isWidgetType()) {
            ++count;
            names.insert(QString::fromLatin1(o->metaObject()->className()) + QLatin1Char('#') + o->objectName());
        }
        return false;
    }

private:
    QSet<QString> names;
};
