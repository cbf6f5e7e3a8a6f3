// Buttons whose style sheet gives them a background and no border, painted
// again and again as a console does for hours: the style keeps nothing at
// each paint, and the faces look as the platform's style draws them.

#include "shell/ui/steadyPaletteStyle.h"
#include "support/heapWatch.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Faces {
    QWidget window;
    std::vector<std::unique_ptr<QPushButton>> buttons;
    explicit Faces(const QStringList& sheets) {
        window.resize(400, 300);
        int y = 5;
        for (const QString& sheet : sheets) {
            auto b = std::make_unique<QPushButton>(QStringLiteral("Chase\nLower"), &window);
            b->setGeometry(5, y, 120, 60);
            b->setStyleSheet(sheet);
            y += 65;
            buttons.push_back(std::move(b));
        }
        window.show();
        QApplication::processEvents();
    }
    void paint(int times) {
        for (int i = 0; i < times; ++i)
            for (auto& b : buttons) b->repaint();
    }
};

const QString green = QStringLiteral("QPushButton { background-color: #00a000; color: white; padding: 0px; }");
const QString blue = QStringLiteral("QPushButton { background-color: #0000c0; color: white; padding: 0px; }");

TEST(SteadyPaletteStyle, AFacePaintedAgainKeepsNothingAndLooksAsTheStyleDrawsIt) {
    // The face as the platform's style draws it, before this one is installed.
    QImage plainFace;
    {
        Faces plain({green});
        plainFace = plain.buttons[0]->grab().toImage();
    }
    SteadyPaletteStyle::install();
    ASSERT_NE(dynamic_cast<SteadyPaletteStyle*>(QApplication::style()), nullptr);
    SteadyPaletteStyle::install(); // once: the style stays the one installed
    const QStyle* installed = QApplication::style();
    SteadyPaletteStyle::install();
    EXPECT_EQ(QApplication::style(), installed);

    struct Case {
        const char* name;
        QStringList sheets;
    };
    for (const Case& c : {Case{"one face", {green}}, Case{"two colours in turn", {green, blue}},
                          Case{"a face pressed and let go", {green}}}) {
        Faces faces(c.sheets);
        if (QString::fromLatin1(c.name).contains(QLatin1String("pressed"))) {
            faces.buttons[0]->setDown(true);
            faces.paint(2);
            faces.buttons[0]->setDown(false);
        }
        faces.paint(10); // what the first paints of each face fill once
        const long long before = heapInUse();
        faces.paint(200);
        EXPECT_LT(heapInUse() - before, 64 * 1024) << c.name << ": kept at 200 paints of each face";
    }
    Faces steadied({green});
    EXPECT_EQ(steadied.buttons[0]->grab().toImage(), plainFace) << "the face is drawn as before";
}

} // namespace
