/*
 * Stacks two tool buttons in a column without margins or gaps and hands both back through the
 * caller's array; the returned box is their parent and deletes them with itself.
 */
#include "shell/ui/upDownArrows.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace upDownArrows {

QWidget* make(QWidget* parent, QToolButton* (&pair)[2], const QString& name) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each arrow half as tall as a text box.
    const int half = std::max(8, QLineEdit().sizeHint().height() / 2);
    for (int i = 0; i < 2; ++i) {
        pair[i] = new QToolButton(box);
        pair[i]->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
        pair[i]->setAutoRaise(true);
        // With a text box 22 pixels high, half is 11: each button is 17 by 11 and the pair 22
        // high.
        pair[i]->setFixedSize(half + 6, half);
        if (!name.isEmpty()) pair[i]->setObjectName(name + (i == 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
        column->addWidget(pair[i]);
    }
    return box;
}

} // namespace upDownArrows
