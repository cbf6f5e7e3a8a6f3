/*
 * Lets the user choose which channels of the picked fixture carry strobe rate and strobe
 * intensity, and edit the low and high value of the selected rate channel. Filling reads the
 * show's strobe arrays into two lists and two menus, with a vector beside each list for the
 * channel numbers of its rows. Adding, removing and changing a range write straight into those
 * arrays, and a removal then fills everything again. Min. and Max. act on selectedRateChannel, so
 * a rate row has to be selected before a range can be stored.
 */
#include "effects/ui/frmEditStrobeChannels.h"

#include "platform/prompts.h"
#include "profiles/ClsFixture.h"
#include "shell/numberText.h"
#include "shell/services/patchService.h"
#include "shell/shell.h"
#include "shell/ui/windowRegistry.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <stdexcept>

namespace {
ChannelModel& model() { return shell().state; }

// Channel numbers start at 1, so 0 can stand for no channel. With 512 channels in the show, 1 and
// 512 pass while 0 and 513 do not. Adding, removing and storing a range ask this before they index
// the strobe arrays.
bool inShow(int32_t c) { return c >= 1 && c <= model().totalChannels; }

QSpinBox* upDown(const char* name) {
    auto* s = new QSpinBox;
    s->setObjectName(QLatin1String(name));
    s->setRange(0, 255);
    s->setSingleStep(1);
    return s;
}
} // namespace

frmEditStrobeChannels::frmEditStrobeChannels(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmEditStrobeChannels"));
    setWindowTitle(QStringLiteral("Strobe Properties For Fixture"));
    auto* grid = new QGridLayout(this);
    explanation = new QLabel(QStringLiteral(
        "The settings below show what channels will be affected by the Strobe Controller on the Main Controller Page"));
    explanation->setWordWrap(true);
    cmdAddRate = new QToolButton;
    cmdAddRate->setText(QStringLiteral("Add Rate Channel"));
    cmdAddRate->setPopupMode(QToolButton::InstantPopup);
    rateMenu = new QMenu(cmdAddRate);
    cmdAddRate->setMenu(rateMenu);
    cmdAddIntensity = new QToolButton;
    cmdAddIntensity->setText(QStringLiteral("Add Intensity Chan."));
    cmdAddIntensity->setPopupMode(QToolButton::InstantPopup);
    intensityMenu = new QMenu(cmdAddIntensity);
    cmdAddIntensity->setMenu(intensityMenu);
    lstStrobeRate = new QListWidget;
    lstStrobeRate->setObjectName(QStringLiteral("lstStrobeRate"));
    lstStrobeIntensity = new QListWidget;
    lstStrobeIntensity->setObjectName(QStringLiteral("lstStrobeIntensity"));
    txtLow = new QLineEdit(QStringLiteral("0"));
    txtHigh = new QLineEdit(QStringLiteral("0"));
    UpDown1 = upDown("UpDown1");
    UpDown2 = upDown("UpDown2");

    grid->addWidget(explanation, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Strobe Rate Channels")), 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Strobe Intensity Channels")), 1, 2, 1, 2);
    grid->addWidget(lstStrobeRate, 2, 0, 1, 2);
    grid->addWidget(lstStrobeIntensity, 2, 2, 1, 2);
    grid->addWidget(cmdAddRate, 3, 0, 1, 2);
    grid->addWidget(cmdAddIntensity, 3, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Min.")), 4, 0);
    grid->addWidget(txtLow, 4, 1);
    grid->addWidget(UpDown1, 4, 2);
    grid->addWidget(new QLabel(QStringLiteral("Max.")), 5, 0);
    grid->addWidget(txtHigh, 5, 1);
    grid->addWidget(UpDown2, 5, 2);

    for (QObject* o : {static_cast<QObject*>(lstStrobeRate), static_cast<QObject*>(lstStrobeIntensity),
                       static_cast<QObject*>(txtLow), static_cast<QObject*>(txtHigh)})
        o->installEventFilter(this);
    // Only a click gets here by signal. Setting the current row in code does not, so
    // fillStrobeChannelLists calls rateRowSelected itself.
    connect(lstStrobeRate, &QListWidget::itemClicked, this, [this] { rateRowSelected(); });
    // Connected to the menu and not to its entries, so it still holds after a fill has replaced
    // them. The channel number travels in the entry's data.
    connect(rateMenu, &QMenu::triggered, this,
            [this](QAction* a) { addRate(a->text(), a->data().toInt()); });
    connect(intensityMenu, &QMenu::triggered, this,
            [this](QAction* a) { addIntensity(a->text(), a->data().toInt()); });
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) { upDownChanged(false, v); });
    connect(UpDown2, &QSpinBox::valueChanged, this, [this](int v) { upDownChanged(true, v); });

    fillStrobeChannelLists();
}

void frmEditStrobeChannels::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Closing unloads: the next opening fills the lists for the fixture picked then.
    QTimer::singleShot(0, [] {
        // Runs from the event loop once the close event has returned, as unloading inside it would
        // destroy the window while its own method runs. The lambda captures nothing and asks again
        // for shell and window, since either may be gone by then.
        if (hasShell() && loadedForm<frmEditStrobeChannels>()) unloadForm<frmEditStrobeChannels>();
    });
}

void frmEditStrobeChannels::fillStrobeChannelLists() {
    // Lists and vectors are emptied together: row r of a list is the channel at index r of its
    // vector, and a click or Delete looks the channel up that way.
    rateMenu->clear();
    intensityMenu->clear();
    lstStrobeRate->clear();
    lstStrobeIntensity->clear();
    rateChannels.clear();
    intensityChannels.clear();
    try {
        ChannelModel& m = model();
        const int32_t fixture = shell().patchSelection().currentFixtureNumber();
        if (fixture < 1 || fixture > m.fixtureCount) throw std::out_of_range("no fixture is picked on the layout");
        const int32_t cls = m.fixtureLightClass[size_t(fixture)];
        // A fixture without a profile has no channels to list.
        const int32_t n = cls < 1 ? 0 : m.lightClass(cls).ChannelsUsed;
        const int32_t s = m.fixtureStartChannel[size_t(fixture)];
        // A fixture that starts at 10 and uses 4 channels covers 10 to 13. With n at 0 the end
        // lies before the start and the loop does not run.
        for (int32_t ch = s; ch <= s + n - 1; ++ch) {
            // Checked before the channel's array entries are read. Channels listed before the
            // failing one stay in the lists and menus when the message appears.
            if (!inShow(ch)) throw std::out_of_range("the fixture's channels lie outside the show");
            const QString type = m.channelType[ch];
            for (QMenu* menu : {rateMenu, intensityMenu}) menu->addAction(type)->setData(ch);
            if (m.channelStrobeRateFlags[size_t(ch)]) {
                lstStrobeRate->addItem(type);
                rateChannels.push_back(ch);
                txtLow->setText(QString::number(m.channelStrobeLow[size_t(ch)]));
                txtHigh->setText(QString::number(m.channelStrobeHigh[size_t(ch)]));
            }
            if (m.channelStrobeIntensityFlags[size_t(ch)]) {
                lstStrobeIntensity->addItem(type);
                intensityChannels.push_back(ch);
            }
        }
        if (lstStrobeRate->count() > 0) {
            lstStrobeRate->setCurrentRow(0);
            lstStrobeRate->setCurrentRow(lstStrobeRate->count() - 1);
            // Makes the last rate channel the one that Min. and Max. act on, as setting the row
            // alone does not.
            rateRowSelected();
        }
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral("Error Displaying Strobe Channels: ") + QString::fromLocal8Bit(e.what()));
    }
}

void frmEditStrobeChannels::addRate(const QString& text, int32_t channel) {
    if (!inShow(channel)) return;
    lstStrobeRate->addItem(text);
    rateChannels.push_back(channel);
    lstStrobeRate->setCurrentRow(lstStrobeRate->count() - 1);
    model().channelStrobeRateFlags[size_t(channel)] = 1;
}

void frmEditStrobeChannels::addIntensity(const QString& text, int32_t channel) {
    if (!inShow(channel)) return;
    lstStrobeIntensity->addItem(text);
    intensityChannels.push_back(channel);
    lstStrobeIntensity->setCurrentRow(lstStrobeIntensity->count() - 1);
    model().channelStrobeIntensityFlags[size_t(channel)] = 1;
}

void frmEditStrobeChannels::rateRowSelected() {
    const int row = lstStrobeRate->currentRow();
    if (row < 0 || size_t(row) >= rateChannels.size()) {
        shell().prompts().messageBox(QStringLiteral(" Error in Strobe Rate Click:") + QStringLiteral("no row is selected"));
        return;
    }
    selectedRateChannel = rateChannels[size_t(row)];
    const ChannelModel& m = model();
    // Setting the text from code stores nothing, since typed() runs only when a key is released in
    // the field.
    txtLow->setText(QString::number(m.channelStrobeLow[size_t(selectedRateChannel)]));
    txtHigh->setText(QString::number(m.channelStrobeHigh[size_t(selectedRateChannel)]));
}

void frmEditStrobeChannels::removeRate() {
    const int row = lstStrobeRate->currentRow();
    if (row < 0 || size_t(row) >= rateChannels.size()) return;
    const int32_t ch = rateChannels[size_t(row)];
    ChannelModel& m = model();
    if (inShow(ch)) {
        m.channelStrobeLow[size_t(ch)] = 0;
        m.channelStrobeHigh[size_t(ch)] = 0;
        m.channelStrobeRateFlags[size_t(ch)] = 0;
        m.channelStrobeRangeFlags[size_t(ch)] = 0;
    }
    // With 0 here, upDownChanged ignores input until a rate channel is selected again. If rate
    // channels remain, the fill below selects the last of them at once.
    if (selectedRateChannel == ch) selectedRateChannel = 0;
    fillStrobeChannelLists();
}

void frmEditStrobeChannels::removeIntensity() {
    const int row = lstStrobeIntensity->currentRow();
    if (row < 0 || size_t(row) >= intensityChannels.size()) {
        shell().prompts().messageBox(QStringLiteral("Error in removing Strobe Intensity:") +
                                     QStringLiteral("no row is selected"));
        return;
    }
    const int32_t ch = intensityChannels[size_t(row)];
    ChannelModel& m = model();
    if (inShow(ch)) {
        m.channelStrobeIntensityFlags[size_t(ch)] = 0;
        m.channelStrobeRangeFlags[size_t(ch)] = 0;
    }
    fillStrobeChannelLists();
}

void frmEditStrobeChannels::typed(bool high) {
    const double v = numberText::leadingValue((high ? txtHigh : txtLow)->text());
    // Written as a negation so that a value that is not a number is turned away too. 0 and numbers
    // from 256 up change nothing.
    if (!(v > 0 && v < 256)) return;
    QSpinBox* box = high ? UpDown2 : UpDown1;
    {
        // The signal is held back and the value is stored by hand below. setValue sends no signal
        // when the box already shows that number, so a value typed for another channel could
        // otherwise go unstored.
        const QSignalBlocker b(box);
        // 255.7 passes the check above and rounds to 256, which the box holds to its maximum of
        // 255. The number read back from the box is the one stored.
        box->setValue(int(std::nearbyint(v)));
    }
    upDownChanged(high, box->value());
}

void frmEditStrobeChannels::upDownChanged(bool high, int value) {
    if (!inShow(selectedRateChannel)) return;
    ChannelModel& m = model();
    (high ? m.channelStrobeHigh : m.channelStrobeLow)[size_t(selectedRateChannel)] = value;
}

bool frmEditStrobeChannels::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstStrobeRate || watched == lstStrobeIntensity) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Delete) {
                if (watched == lstStrobeRate) removeRate();
                else removeIntensity();
            } else {
                fillStrobeChannelLists();
            }
            // A key press in a list ends here, so the arrow keys do not move the selection.
            return true;
        }
    } else if ((watched == txtLow || watched == txtHigh) && event->type() == QEvent::KeyRelease) {
        // On release the field already holds the typed character, which it would not on press. The
        // event still goes on to the base class.
        typed(watched == txtHigh);
    }
    return QWidget::eventFilter(watched, event);
}
