#pragma once
// A beam: a cone with its apex at the origin opening down to a disc of
// radius 1 at y = -1, with `segments` sides. The sides take the gobo's
// ring near its rim (so a gobo shows as streaks along the beam) and the
// disc the whole gobo (the spot it throws).

#include <QQuick3DGeometry>

class ConeGeometry : public QQuick3DGeometry {
    Q_OBJECT
    Q_PROPERTY(int segments READ segments WRITE setSegments NOTIFY segmentsChanged)
public:
    explicit ConeGeometry(QQuick3DObject* parent = nullptr);
    int segments() const { return segments_; }
    void setSegments(int n);

signals:
    void segmentsChanged();

private:
    int segments_ = 12;
    void rebuild();
};
