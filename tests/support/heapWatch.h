#pragma once
// What a long-running console is checked with: the heap in use as the
// allocator counts it, and the widgets re-polished (a style sheet set on a
// widget, again or anew, re-polishes it).

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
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
    // Of those, the ones a widget received with the same style sheet as at
    // its previous one: a sheet set again for nothing.
    int again = 0;
    // "class#objectName" of each widget re-polished, for failure messages.
    QString widgets() const { return QStringList(names.values()).join(QStringLiteral(", ")); }
    QString widgetsAgain() const { return QStringList(namesAgain.values()).join(QStringLiteral(", ")); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::StyleChange && o->isWidgetType()) {
            ++count;
            const QString name = QString::fromLatin1(o->metaObject()->className()) + QLatin1Char('#') + o->objectName();
            names.insert(name);
            const QString sheet = static_cast<QWidget*>(o)->styleSheet();
            if (const auto seen = sheets.constFind(o); seen != sheets.constEnd() && *seen == sheet) {
                ++again;
                namesAgain.insert(name);
            }
            sheets.insert(o, sheet);
        }
        return false;
    }

private:
    QSet<QString> names, namesAgain;
    QHash<const QObject*, QString> sheets;
};
