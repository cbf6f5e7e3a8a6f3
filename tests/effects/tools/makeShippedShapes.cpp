// Writes the shipped movement shapes and their previews with the console's
// own writers. Run from the build tree:
//   makeShippedShapes <checkout>/resources
// (Shapes/<name>.YSH and Images/Shapes/<name>.bmp under that folder).
#include "effects/shapePreview.h"
#include "effects/ui/dialogFileShapes.h"
#include "platform/safeFile.h"
#include "shippedShapes.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeShippedShapes RESOURCES\n");
        return 2;
    }
    // The previews are drawn off-screen: no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString shapes = root.filePath(QStringLiteral("Shapes"));
    const QString previews = root.filePath(QStringLiteral("Images/Shapes"));
    if (!QDir().mkpath(shapes) || !QDir().mkpath(previews)) {
        std::fprintf(stderr, "cannot create the folders under %s\n", argv[1]);
        return 1;
    }
    for (const ShippedShape& s : shippedShapes()) {
        std::vector<shapePreview::Point> points;
        for (const shapeFile::Step& st : s.shape.steps) points.push_back(shapePreview::placeOf(st.pan, st.tilt));
        QString error;
        if (!safeFile::writeWhole(QDir(shapes).filePath(s.name + QStringLiteral(".YSH")), shapeFile::encode(s.shape),
                                  &error) ||
            !safeFile::writeWhole(QDir(previews).filePath(s.name + QStringLiteral(".bmp")), previewBitmap(points),
                                  &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("%s\n", qPrintable(s.name));
    }
    return 0;
}
