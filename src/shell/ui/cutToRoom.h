#pragma once
// A label or button that shows its text cut with "…" to the room the
// widget has, so a long text never widens the row it stands in. The text is
// cut again when the widget's size or font changes and when it is shown,
// and set only when what is shown differs: a text set again would measure
// and repaint the widget for nothing.

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QString>
#include <algorithm>

template <class Widget>
class CutToRoom : public Widget {
public:
    using Widget::Widget;
    // The text to show, whole where there is room for it.
    void setWholeText(const QString& text) {
        if (text == whole) return;
        whole = text;
        this->updateGeometry();
        fit();
    }
    const QString& wholeText() const { return whole; }

protected:
    bool event(QEvent* e) override {
        const bool done = Widget::event(e);
        switch (e->type()) {
        case QEvent::FontChange:
            this->updateGeometry();
            fit();
            break;
        case QEvent::Resize:
        case QEvent::Show: fit(); break;
        default: break;
        }
        return done;
    }
    // The pixels the text may take on the widget as it stands.
    virtual int textRoom() const { return this->contentsRect().width(); }
    // Puts the text as it is shown (cut or whole) on the widget.
    virtual void showText(const QString& shown, bool cut) {
        (void)cut;
        if (this->text() != shown) this->setText(shown);
    }
    void fit() {
        const QString shown = this->fontMetrics().elidedText(whole, Qt::ElideRight, std::max(0, textRoom()));
        showText(shown, shown != whole);
    }
    // Starts with `text` as the whole text, already shown.
    void takeWholeText(const QString& text) { whole = text; }

private:
    QString whole;
};

// A label cut to its room: the text takes the label's width less its margins.
class CutLabel : public CutToRoom<QLabel> {
public:
    using CutToRoom::CutToRoom;

protected:
    // The width that shows a text whole on the label (advances are rounded: a pixel spare).
    int wholeWidth(const QString& text) const {
        return fontMetrics().horizontalAdvance(text) + 2 * margin() + contentsMargins().left() +
               contentsMargins().right() + 2;
    }
    int textRoom() const override { return contentsRect().width() - 2 * margin(); }
};
