#include "shell/ui/firstPaint.h"

#include <QBackingStore>
#include <QImage>
#include <QPaintDevice>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <unistd.h>

namespace firstPaint {

namespace {

// The store's pixels, or none when it paints elsewhere than into an image.
QImage* storeImage(QWidget* window) {
    QBackingStore* store = window->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
}

// Writes the next pagesPerTurn pages of the store (each byte written is
// the one it held: nothing paints there while the window's updates are
// held), then gives the turn back; the last slice lets the window paint.
void writeSlice(QPointer<QWidget> window, qsizetype from) {
    if (!window) return;
    QImage* image = window->isVisible() ? storeImage(window) : nullptr;
    const qsizetype size = image ? image->sizeInBytes() : 0;
    if (from >= size) {
        window->setUpdatesEnabled(true);
        return;
    }
    static const qsizetype page = qsizetype(sysconf(_SC_PAGESIZE));
    // constBits: bits() would copy an image it shares.
    volatile uchar* bytes = const_cast<uchar*>(image->constBits());
    const qsizetype to = std::min(size, from + qsizetype(pagesPerTurn) * page);
    for (qsizetype at = from; at < to; at += page) bytes[at] = bytes[at];
    bytes[to - 1] = bytes[to - 1]; // an image that does not start on a page
    QTimer::singleShot(0, window, [window, to] { writeSlice(window, to); });
}

} // namespace

void show(QWidget* window, bool sharedStore) {
    if (!sharedStore || !window->isWindow() || window->isVisible() ||
        window->testAttribute(Qt::WA_WState_Created) || !window->updatesEnabled())
    {
        window->show();
        return;
    }
    window->setUpdatesEnabled(false);
    window->show();
    // The size the window shows at (its place was settled as it showed);
    // the first paint finds the store at it and makes no other.
    if (QBackingStore* store = window->backingStore()) store->resize(window->size());
    writeSlice(window, 0);
}

} // namespace firstPaint
