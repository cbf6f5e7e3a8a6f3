// Captions as the operator reads them: a "&" in a caption stays where Qt
// would take it for a mnemonic, and text stands out from its background.

#include "shell/ui/wholeCaptions.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(WholeCaptions, AnAmpersandIsShownAsWrittenInMenusAndButtons) {
    for (const char* written : {"View Sequence Folder (Drag & Drop)", "Paste Fixture Scene w/o Pan&Tilt", "R&&B", "&",
                                "Plain"}) {
        const QString text = QString::fromLatin1(written);
        SCOPED_TRACE(written);
        QAction action(wholeCaptions::asWritten(text));
        // Qt's own reading of the caption: its mnemonic marks go, "&&" reads "&".
        EXPECT_EQ(action.iconText(), text);
        EXPECT_EQ(wholeCaptions::shownText(action.text()), text);
        QPushButton button(wholeCaptions::asWritten(text));
        EXPECT_TRUE(button.shortcut().isEmpty()); // no letter became an Alt key
    }
    // A caption written with a mnemonic mark reads without it, as Qt shows it.
    for (const char* caption : {"&File", "Save &As", "A && B", "Tom &&& Jerry"}) {
        SCOPED_TRACE(caption);
        EXPECT_EQ(wholeCaptions::shownText(QString::fromLatin1(caption)), QAction(QString::fromLatin1(caption)).iconText());
    }
}

TEST(WholeCaptions, TextStandsOutFromEveryBackground) {
    struct Case {
        QColor background, preferred, expected;
    };
    const Case cases[] = {
        {Qt::white, QColor(), Qt::black},
        {Qt::yellow, Qt::white, Qt::black},       // white on yellow cannot be read
        {Qt::red, Qt::red, Qt::black},            // a selected label's red text on its red face
        {Qt::black, QColor(), Qt::white},
        {QColor(0, 0, 128), QColor(), Qt::white}, // dark blue
        {Qt::blue, Qt::white, Qt::white},         // the preferred colour stands out: kept
        {Qt::white, QColor(0, 0, 160), QColor(0, 0, 160)},
        {QColor(0x40, 0x40, 0x40), Qt::white, Qt::white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background.name().toStdString() + " " + c.preferred.name().toStdString());
        EXPECT_EQ(wholeCaptions::readableOn(c.background, c.preferred), c.expected);
    }
}

} // namespace
