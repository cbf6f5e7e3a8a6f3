#pragma once
// The effect windows' sliders: each carries its control name (the tests and
// the layout check find it by that), its range and its start value.

#include <Qt>

class QSlider;

QSlider* namedSlider(Qt::Orientation orientation, const char* name, int lo, int hi, int value);
