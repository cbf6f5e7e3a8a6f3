/*
 * Offers the named ranges of one wheel's channel as a field of small labels and applies the one
 * clicked. openFor notes the wheel's light class, channel number and index, then rebuilds the
 * labels; a mouse release on one is turned into an item number and applied to the stored bank.
 * items and imgProperty run in parallel, the same position meaning the same entry, so they are
 * filled and cleared together. The window is hidden after a click, and its labels stay until the
 * next opening.
 */
#include "programmer/ui/frmProperties.h"

#include "platform/prompts.h"
#include "programmer/rangeLabels.h"
#include "programmer/wheelBank.h"
#include "shell/services/effectsService.h"
#include "shell/shell.h"
#include "shell/ui/twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace {
// 5400 / 720 is 7.5, so no more than seven items fit side by side.
constexpr int32_t itemTwips = 720, widthTwips = 5400;

QString css(int32_t bgr) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(bgr & 255).arg((bgr >> 8) & 255).arg((bgr >> 16) & 255);
}
} // namespace

frmProperties::frmProperties() {
    setObjectName(QStringLiteral("frmProperties"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setFixedWidth(widthTwips / twips::perPixel);
}

void frmProperties::openFor(WheelBank& b, int index, QPoint at) {
    bank = &b;
    const AttributeWheel* w = b.wheel(index);
    // With no wheel at that index the window keeps its present contents and stays open or closed
    // as it was.
    if (!w) return;
    currentLightClass = w->channelLightClass;
    myRealChannelNumber = w->myChannelNumberLightClass;
    myChannelIndexNumber = index;
    setWindowTitle(w->channelName);
    move(at);
    // The old labels must go first, or those of the previous wheel would remain beside the new
    // ones.
    unLoadControls();
    loadControls();
    show();
    raise();
}

void frmProperties::unLoadControls() {
    // A deleted child takes itself off its parent, so nothing is freed twice. Deletion is
    // immediate, so this must not run while one of the labels is handling an event.
    for (QLabel* l : imgProperty) delete l;
    imgProperty.clear();
    items.clear();
}

void frmProperties::loadControls() {
    QString error;
    items = rangePicker::loadControls(currentLightClass, myRealChannelNumber, widthTwips, &error);
    if (!error.isEmpty()) {
        // An error clears the channel number and is reported, but labels are still built for
        // whatever items came back.
        myRealChannelNumber = 0;
        shell().prompts().messageBox(error);
    }
    int bottom = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const rangePicker::Item& item = items[i];
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("imgProperty%1").arg(i + 1));
        l->setGeometry(item.left / twips::perPixel, item.top / twips::perPixel, itemTwips / twips::perPixel,
                       itemTwips / twips::perPixel);
        l->setToolTip(item.label);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->installEventFilter(this);
        const QString name = l->objectName();
        QPixmap picture;
        switch (rangeLabels::rangeLabelKind(item.label)) {
        case rangeLabels::picture:
            // A picture label without a path falls back to its text, while a path that cannot be
            // loaded shows the notice instead.
            if (const QString path = rangeLabels::picturePath(item.label); !path.isEmpty()) {
                if (picture.load(path))
                    l->setPixmap(picture.scaled(l->size(), Qt::KeepAspectRatio));
                else
                    l->setText(QStringLiteral("Check Profile, Bad Image"));
                break;
            }
            l->setText(item.label);
            break;
        case rangeLabels::colour:
            // Selecting by object name keeps the swatch colour off the label's tooltip, which
            // would inherit an unselective sheet.
            l->setStyleSheet(QStringLiteral("QLabel#%1 { background: %2; }").arg(name, css(rangeLabels::swatchColour(item.label))));
            break;
        default:
            l->setText(item.label);
            l->setStyleSheet(QStringLiteral("QLabel#%1 { border: 1px solid #808080; }").arg(name));
            break;
        }
        // A child added to a window that is already visible stays hidden until it is shown itself.
        l->show();
        imgProperty.push_back(l);
        bottom = std::max(bottom, l->geometry().bottom());
    }
    // With no items, bottom stays 0 and the window is just the 650 twip margin high.
    setFixedHeight(bottom + 650 / twips::perPixel);
}

void frmProperties::imgProperty_Click(int index) {
    if (index < 1 || size_t(index) > items.size() || !bank) return;
    // Taken as a copy, so it stays valid even if items is rebuilt while it is being applied.
    const rangePicker::Item item = items[size_t(index) - 1];
    if (item.tag == rangePicker::fxItem) {
        // The FX tool, loaded anew from its defaults, works on this channel type.
        const AttributeWheel* w = bank->wheel(myChannelIndexNumber);
        Shell& s = shell();
        s.effectsFxTool().reloadShapeGenerator();
        if (w) s.effectsFxTool().setFX(w->channelName);
        bank->refreshTimerActive = 0;
    } else {
        rangePicker::applyItem(*bank, myChannelIndexNumber, item);
    }
    hide();
}

bool frmProperties::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (size_t i = 0; i < imgProperty.size(); ++i)
            if (imgProperty[i] == watched) {
                // Labels are found by position from 0, items are numbered from 1. A release of any
                // mouse button counts as the click.
                imgProperty_Click(int(i) + 1);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}
