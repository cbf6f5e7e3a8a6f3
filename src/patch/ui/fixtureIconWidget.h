#pragma once
// Draws one FixtureIcon: frame, picture, name label, colour swatch, gobo and
// dimmer label, from the engine's state in twips (15 per pixel). Presses go
// through to the layout window, whose hit test decides.

#include <QPixmap>
#include <QStringList>
#include <QWidget>

class FixtureIcon;
class QFontMetrics;



// The whole words at the start of `name` that it shares with the name of
// another fixture type (profile) in `typeNames` that the name is not of (a
// maker's name the types have in common), with the blank after them; empty
// when it shares none.
QString wordsSharedWithOtherTypes(const QString& name, const QStringList& typeNames);

// The name as the icon's label shows it in width pixels: whole when it fits;
// otherwise the leading words `shared` with other types are left out first
// (they tell nothing apart), then the patch's trailing fixture number stays
// whole and the rest is cut at its end ("RGB P… 3"); a name without a number
// (an alias) is cut at its end.
QString fixtureLabelText(const QString& name, const QFontMetrics& metrics, int width,
                         const QString& shared = QString());

class FixtureIconWidget : public QWidget {
public:
    FixtureIconWidget(QWidget* parent, FixtureIcon& icon);
    // Takes position, size, visibility and pictures from the engine state.
    void sync();
    // The name label's text as it is drawn.
    QString shownLabel() const;
    // The tooltip at a point of the widget: the part's own ("Fixture
    // Intensity", "Current Gobo", "FixtureName", "Fixture") where a shown
    // part lies, else the fixture's tooltip.
    QString toolTipAt(QPoint local) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The names of the show's fixture types.
    static QStringList typeNames();
    QFont labelFont() const;
    FixtureIcon& icon;
    QString loadedIcon, loadedGobo;
    QPixmap picture, gobo;
};
