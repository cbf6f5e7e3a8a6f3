/*
 * Makes a parentless slider, its range set before its value because Qt clamps values to the range.
 */
#include "effects/ui/namedSlider.h"

#include <QSlider>

QSlider* namedSlider(Qt::Orientation orientation, const char* name, int lo, int hi, int value) {
    auto* s = new QSlider(orientation);
    s->setObjectName(QLatin1String(name));
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}
