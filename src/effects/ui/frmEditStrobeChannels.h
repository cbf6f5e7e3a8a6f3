#pragma once
// "Strobe Properties For Fixture": which channels of the fixture last picked
// on the layout the strobe controller treats as strobe-rate and
// strobe-intensity channels, and each rate channel's strobe range. It edits
// the show's strobe arrays in place (no OK or Cancel); a key press in a list
// fills the lists anew, Delete removes the selected row's channel. A
// singleton (form<frmEditStrobeChannels>()); closing it unloads it, so every
// opening shows the fixture picked at that moment.

#include <QWidget>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QSpinBox;
class QToolButton;

class frmEditStrobeChannels : public QWidget {
public:
    explicit frmEditStrobeChannels(QWidget* parent = nullptr);

    // Both lists and both add menus anew from the current fixture.
    void fillStrobeChannelLists();
    // A channel chosen from an add menu.
    void addRate(const QString& text, int32_t channel);
    void addIntensity(const QString& text, int32_t channel);
    // The selected row of the rate list: its range into Min. and Max.
    void rateRowSelected();
    // Delete in a list: the selected row's channel is no strobe channel of that kind any more.
    void removeRate();
    void removeIntensity();
    // A key released in Min. or Max.: a value from 1 to 255 at the start of the text sets the up-down.
    void typed(bool high);

    std::vector<int32_t> rateChannels, intensityChannels;
    int32_t selectedRateChannel = 0;

    QLabel* explanation = nullptr;
    QToolButton *cmdAddRate = nullptr, *cmdAddIntensity = nullptr;
    QMenu *rateMenu = nullptr, *intensityMenu = nullptr;
    QListWidget *lstStrobeRate = nullptr, *lstStrobeIntensity = nullptr;
    QLineEdit *txtLow = nullptr, *txtHigh = nullptr;
    QSpinBox *UpDown1 = nullptr, *UpDown2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void upDownChanged(bool high, int value);
};
