#include "platform/eventLoop.h"

#include <QCoreApplication>

void QtEventLoop::processPendingEvents() { QCoreApplication::processEvents(); }
