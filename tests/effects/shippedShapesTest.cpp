// The movement shapes shipped in resources: each file is what the shape
// writer makes of its points, lies within the pan/tilt range and has a
// preview picture of the browser's size beside it.
#include "shell/shapeFile.h"
#include "shippedShapes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(ShippedShapes, EachFileIsWhatTheWriterMakesAndHasItsPreview) {
    const QDir root(QStringLiteral(VARNEL_RESOURCES_DIR));
    const std::vector<ShippedShape> shapes = shippedShapes();
    QSet<QString> names;
    for (const ShippedShape& s : shapes) names.insert(s.name);
    EXPECT_EQ(names, (QSet<QString>{QStringLiteral("Circle"), QStringLiteral("Figure Eight"), QStringLiteral("Square"),
                                    QStringLiteral("Pan Sweep"), QStringLiteral("Tilt Sweep")}));
    for (const ShippedShape& s : shapes) {
        SCOPED_TRACE(s.name.toStdString());
        QFile f(root.filePath(QStringLiteral("Shapes/") + s.name + QStringLiteral(".YSH")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "regenerate with makeShippedShapes";
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(bytes, shapeFile::encode(s.shape)) << "regenerate with makeShippedShapes";
        shapeFile::Shape back;
        ASSERT_TRUE(shapeFile::decode(bytes, back));
        ASSERT_GE(back.steps.size(), 2u) << "a shape moves the heads";
        for (const shapeFile::Step& st : back.steps) {
            EXPECT_TRUE(st.pan >= 0 && st.pan <= 255 && st.tilt >= 0 && st.tilt <= 255);
        }
        // Its points are not all in one place on either axis but the sweep's own.
        const auto [minPan, maxPan] = std::minmax_element(back.steps.begin(), back.steps.end(),
                                                          [](auto& a, auto& b) { return a.pan < b.pan; });
        const auto [minTilt, maxTilt] = std::minmax_element(back.steps.begin(), back.steps.end(),
                                                            [](auto& a, auto& b) { return a.tilt < b.tilt; });
        EXPECT_GE(std::max(maxPan->pan - minPan->pan, maxTilt->tilt - minTilt->tilt), 100);
        const QImage preview(root.filePath(QStringLiteral("Images/Shapes/") + s.name + QStringLiteral(".bmp")));
        ASSERT_FALSE(preview.isNull()) << "regenerate with makeShippedShapes";
        EXPECT_EQ(preview.size(), QSize(172, 172));
    }
}

} // namespace
