#pragma once
// The movement shapes the console ships in resources/Shapes (with their
// previews in resources/Images/Shapes): points around the middle of the pan
// and tilt range, which a shape press takes as offsets from where each head
// points. makeShippedShapes writes them with the console's own writers; a
// test checks the shipped files against these points.

#include "shell/shapeFile.h"

#include <QString>
#include <vector>

struct ShippedShape {
    QString name; // file title: Shapes\<name>.YSH, Images\Shapes\<name>.bmp
    shapeFile::Shape shape;
};

std::vector<ShippedShape> shippedShapes();
