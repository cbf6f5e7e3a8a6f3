/*
 * Shows the data of one fixture and starts the changes an operator can make to it. The caller
 * fills the public fields and then calls showDetails(), which splits the start address and
 * refreshes the captions, switches and spinner. Clicks on the caption lines arrive through
 * eventFilter() and go to the handlers for renaming, profile and start channel. A new fixture
 * number is handled differently: the spinner only sets a flag, and queryUnload() asks and applies
 * it when the window closes.
 */
#include "patch/ui/frmFixtureProperties.h"

#include "patch/fixtureMenu.h"
#include "patch/fixtureProperties.h"
#include "patch/layoutEngine.h"
#include "patch/ui/NewWhat.h"
#include "platform/prompts.h"
#include "shell/services/mastersService.h"
#include "shell/shell.h"
#include "shell/ui/windowRegistry.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The nine switches: a lever up for on, down for off.
class DipSwitchPicture : public QWidget {
public:
    // Holds a reference to the window's switch array, so showDetails() only has to assign new
    // values and call update().
    DipSwitchPicture(const std::array<bool, 9>& on, QWidget* parent) : QWidget(parent), on(on) {
        setMinimumSize(10 * 20 + 40, 60);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawText(2, 14, QStringLiteral("On"));
        p.drawText(2, 40, QStringLiteral("Off"));
        for (int j = 1; j <= 9; ++j) {
            // Switch 1 starts at 30 and switch 9 at 190, ending at 206, within the minimum width
            // of 240.
            const int x = 20 * j + 10;
            p.setBrush(Qt::lightGray);
            p.drawRect(x, 4, 16, 36);
            p.setBrush(Qt::black);
            // The lever fills the upper half of the body (6 to 22) for on and the lower half (22
            // to 38) for off.
            p.drawRect(x + 2, on[size_t(j - 1)] ? 6 : 22, 12, 16);
            p.drawText(x + 4, 56, QString::number(j));
        }
    }

private:
    const std::array<bool, 9>& on;
};

} // namespace

frmFixtureProperties::frmFixtureProperties(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmFixtureProperties"));
    setWindowTitle(QStringLiteral("Fixture Properties"));
    auto* layout = new QVBoxLayout(this);
    lblFixturealias = new QLabel(QStringLiteral("Fixture Alias"), this);
    lblFixturealias->setToolTip(QStringLiteral("Click here to rename Fixture"));
    lblFixtureName = new QLabel(QStringLiteral("Fixture Name"), this);
    lblFixtureName->setToolTip(QStringLiteral("Fixture Profile Definition"));
    lblStartChannel = new QLabel(QStringLiteral("Fixture Start Channel"), this);
    lblStartChannel->setToolTip(QStringLiteral("Click here to Change Starting Address"));
    cmdStartChannel = new QPushButton(this);
    cmdStartChannel->setToolTip(QStringLiteral("Click here to Change Starting Address"));
    lblFixtureNumber = new QLabel(QStringLiteral("Fixture Number:"), this);
    lblFixtureChannelsUsed = new QLabel(QStringLiteral("Channels Used:"), this);
    // The order of this list is the order of the lines from top to bottom. The explicit element
    // type is needed because labels and a button are mixed.
    for (QWidget* w : std::initializer_list<QWidget*>{lblFixturealias, lblFixtureName, lblStartChannel,
                                                      cmdStartChannel, lblFixtureNumber, lblFixtureChannelsUsed})
        layout->addWidget(w);
    udChangeFixtureNumber = new QSpinBox(this);
    udChangeFixtureNumber->setMinimum(1);
    udChangeFixtureNumber->setToolTip(
        QStringLiteral("Change the fixture number here, will effect presets and the order in which FX are executed. "
                       "ADVANCED USERS ONLY."));
    layout->addWidget(udChangeFixtureNumber);
    frmDipSwitch = new DipSwitchPicture(switches, this);
    layout->addWidget(frmDipSwitch);
    connect(cmdStartChannel, &QPushButton::clicked, this, [this] { lblStartChannel_Click(); });
    // The three caption lines act on a click, as their tooltips say.
    for (QLabel* line : {lblFixturealias, lblFixtureName, lblStartChannel}) {
        line->setCursor(Qt::PointingHandCursor);
        // QLabel has no clicked signal, so eventFilter() picks the mouse releases out for these
        // lines.
        line->installEventFilter(this);
    }
    // Only a mouse release on the spinner's arrows arms the renumbering; a
    // number typed into its text is applied only once the arrows are used.
    udChangeFixtureNumber->installEventFilter(this);
}

frmFixtureProperties::~frmFixtureProperties() = default;

// Overwrites myStartChannel with the channel inside its universe, so the caller must set the full
// start channel again before each call.
void frmFixtureProperties::showDetails() {
    const fixtureProperties::StartAddress a = fixtureProperties::startAddress(myStartChannel);
    myUniverse = a.universe;
    myStartChannel = a.channel;
    lblFixturealias->setText(myFixtureName);
    lblFixtureName->setText(myFixtureProfileClass);
    lblStartChannel->setText(fixtureProperties::startChannelCaption(a));
    cmdStartChannel->setText(lblStartChannel->text());
    lblFixtureNumber->setText(QStringLiteral("Fixture Number:  ") + QString::number(myFixtureNumber));
    lblFixtureChannelsUsed->setText(QStringLiteral("Channels Used:  ") + myChannelUsed);
    switches = a.switchOn;
    frmDipSwitch->update();
    // Keeps the spinner from emitting valueChanged while it is filled; the block lasts until the
    // function returns.
    const QSignalBlocker quiet(udChangeFixtureNumber);
    // The maximum goes first because setValue() clamps to the range: with an old maximum of 4,
    // fixture 9 would show as 4. With no fixtures the range stays 1 to 1.
    udChangeFixtureNumber->setMaximum(std::max(shell().state.fixtureCount, 1));
    udChangeFixtureNumber->setValue(std::max(myFixtureNumber, 1));
}

// Needs showDetails() to have run, since that sets myUniverse and reduces myStartChannel to match
// it. A channel count that is not a number is taken as 0.
void frmFixtureProperties::lblStartChannel_Click() {
    NewWhat& w = form<NewWhat>();
    w.setStartEnd(myStartChannel, myStartChannel + myChannelUsed.toInt(), myUniverse);
    w.myState = 1;
    // Hiding sends no close event, so queryUnload() does not run here and a turned spinner stays
    // pending.
    hide();
    w.displayChannelBoxes();
    w.activate();
}

// Does nothing more when the rename reports false. Otherwise the name is read back from the model,
// so the line shows what was stored.
void frmFixtureProperties::lblFixturealias_Click() {
    if (!fixtureMenu::renamefixture_Click(layoutEngine(), myFixtureNumber)) return;
    const ChannelModel& m = shell().state;
    myFixtureName = QStringLiteral("Fixture Name: ") + m.fixtureName[myFixtureNumber];
    lblFixturealias->setText(myFixtureName);
}

void frmFixtureProperties::lblFixtureName_Click() { fixtureMenu::clkEditFixtureDefinition_Click(myFixtureNumber); }

bool frmFixtureProperties::eventFilter(QObject* watched, QEvent* event) {
    if (watched == udChangeFixtureNumber) {
        // Any mouse release on the spinner sets the flag, even if the value ended where it began.
        // The event is passed on so that the arrows keep working.
        if (event->type() == QEvent::MouseButtonRelease) fixtureNumberChanged = true;
        return QWidget::eventFilter(watched, event);
    }
    // The type is tested before the cast, as only then is the event known to be a mouse event.
    // Releases of other buttons go on to the label.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblFixturealias) lblFixturealias_Click();
        else if (watched == lblFixtureName) lblFixtureName_Click();
        else if (watched == lblStartChannel) lblStartChannel_Click();
        else return QWidget::eventFilter(watched, event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The question comes only when the flag is set. With fixture 3 shown and the spinner at 5, Yes
// calls renumberFixture(3, 5); any other answer leaves the number alone.
void frmFixtureProperties::queryUnload() {
    if (fixtureNumberChanged &&
        shell().prompts().messageBox(QStringLiteral("Are you sure you would like to change the current fixtures fixture "
                                                    "number, this will effect how FX chases work as well as Presets."),
                                     msgBox::YesNo) == msgBox::Yes)
        fixtureProperties::renumberFixture(myFixtureNumber, udChangeFixtureNumber->value());
    // Cleared after either answer, so the next close does not ask again. The programming mode
    // command below runs on every close.
    fixtureNumberChanged = false;
    shell().mastersTopBar().cmdProgramingMode_Click();
}

// The close is accepted whatever the answer was: declining the new number does not keep the window
// open.
void frmFixtureProperties::closeEvent(QCloseEvent* event) {
    queryUnload();
    event->accept();
}
