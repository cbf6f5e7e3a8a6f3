#include "platform/eventLoop.h"

#include <QCoreApplication>
#include <QThread>

void QtEventLoop::processPendingEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// The console's own loop is the outermost one (level 1).
bool QtEventLoop::insideNestedLoop() const { return QThread::currentThread()->loopLevel() > 1; }
