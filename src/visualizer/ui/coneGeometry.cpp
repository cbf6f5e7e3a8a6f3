/*
 * Builds the beam mesh on the CPU as a plain triangle list and uploads it whole. The constructor
 * and each real change of the segment count go through rebuild.
 */
#include "visualizer/ui/coneGeometry.h"

#include <QVector3D>
#include <algorithm>
#include <cmath>

ConeGeometry::ConeGeometry(QQuick3DObject* parent) : QQuick3DGeometry(parent) { rebuild(); }

void ConeGeometry::setSegments(int n) {
    // Clamped before the comparison, so asking for 1000 twice rebuilds only once, at 256.
    n = std::clamp(n, 3, 256);
    if (n == segments_) return;
    segments_ = n;
    rebuild();
    emit segmentsChanged();
}

void ConeGeometry::rebuild() {
    struct Vertex { float x, y, z, u, v; };
    std::vector<Vertex> vertices;
    // Two triangles per segment: 12 segments make 72 vertices.
    vertices.reserve(size_t(segments_) * 6);
    const auto rim = [this](int k) {
        const double a = 2.0 * M_PI * double(k) / double(segments_);
        return std::pair<float, float>{float(std::cos(a)), float(std::sin(a))};
    };
    // At angle 0 the sides sample u = 0.5 + 0.45 = 0.95, while the disc reaches the image edge at
    // 1.0.
    constexpr float ring = 0.45f; // where on the gobo the sides sample
    for (int k = 0; k < segments_; ++k) {
        const auto [c0, s0] = rim(k);
        const auto [c1, s1] = rim(k + 1);
        // Side: apex, then the two rim points.
        vertices.push_back({0, 0, 0, 0.5f, 0.5f});
        vertices.push_back({c0, -1, s0, 0.5f + ring * c0, 0.5f + ring * s0});
        vertices.push_back({c1, -1, s1, 0.5f + ring * c1, 0.5f + ring * s1});
        // Disc: centre and the same rim points.
        vertices.push_back({0, -1, 0, 0.5f, 0.5f});
        // The rim points are swapped so the disc winds like the sides, counter-clockwise seen from
        // inside the cone.
        vertices.push_back({c1, -1, s1, 0.5f + 0.5f * c1, 0.5f + 0.5f * s1});
        vertices.push_back({c0, -1, s0, 0.5f + 0.5f * c0, 0.5f + 0.5f * s0});
    }
    QByteArray bytes(reinterpret_cast<const char*>(vertices.data()), qsizetype(vertices.size() * sizeof(Vertex)));
    // Drops the old attributes, which would otherwise pile up with each rebuild.
    clear();
    setVertexData(bytes);
    setStride(int(sizeof(Vertex)));
    setPrimitiveType(PrimitiveType::Triangles);
    addAttribute(Attribute::PositionSemantic, 0, Attribute::F32Type);
    addAttribute(Attribute::TexCoord0Semantic, 3 * sizeof(float), Attribute::F32Type);
    setBounds(QVector3D(-1, -1, -1), QVector3D(1, 0, 1));
    update();
}
