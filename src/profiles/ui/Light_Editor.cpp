// The profile editor window: its controls, menus and library list, and the
// routing of key, mouse and focus events to the handlers (which live in
// lightEditorFiles.cpp and lightEditorChannels.cpp).
#include "profiles/ui/Light_Editor.h"

#include "profiles/ClsFixture.h"
#include "profiles/channelTypes.h"
#include "profiles/profileEditorSession.h"
#include "profiles/ui/lightEditorParts.h"
#include "platform/paths.h"
#include "platform/tickTimer.h"
#include "shell/libParsePath.h"
#include "shell/shell.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

using namespace lightEditorParts;

namespace {

// Key codes as the handlers compare them (digits 48..57, pad digits 96..105,
// Tab 9, Enter 13, letters 65..90).
int keyCodeOf(const QKeyEvent* e) {
    // Qt numbers the digits 48 to 57 and the letters 65 to 90, so both pass through as they are,
    // and a letter has the same code with or without Shift. The keypad modifier sets pad digits
    // apart: 7 on the pad arrives as 55 and becomes 96 + (55 - 48) = 103, while 7 on the main row
    // stays 55.
    const int k = e->key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return (e->modifiers() & Qt::KeypadModifier) ? 96 + (k - Qt::Key_0) : k;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
    switch (k) {
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Shift: return 16;
    // Keys not listed, arrows and function keys among them, share the code 0, so a handler cannot
    // tell them apart.
    default: return 0;
    }
}

} // namespace

// Builds the widgets, then the menus, then the output timer, and runs Form_Load last. The shell
// must be up by then, since the timer comes from it and Form_Load asks it for the program folder.
// Sizes passed to px are in twips. Widgets and layouts end up with a Qt parent, so they go with
// the window and need no delete here.
Light_Editor::Light_Editor(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Fixture Editor"));
    setObjectName(QStringLiteral("Light_Editor"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    resize(px(15600), px(10200));

    auto label = [&](const QString& text) { return new QLabel(text, central); };
    // The boxes made here have this window as their event filter, which is how their keys, clicks
    // and focus reach eventFilter. A box made without this helper needs the same call, or its
    // branch there stays silent.
    auto box = [&](int widthTwips, const QString& text = QString()) {
        auto* e = new QLineEdit(text, central);
        e->setMinimumWidth(px(widthTwips));
        e->installEventFilter(this);
        return e;
    };

    // Three columns: the profile's fields and channel grid; the icon, type,
    // angles and the range editor of the selected channel; the library.
    auto* columns = new QHBoxLayout(central);
    auto* left = new QVBoxLayout;
    auto* middle = new QVBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(middle, 3);

    auto* fields = new QFormLayout;
    txtFields[0] = box(900);
    txtFields[1] = box(3000);
    txtFields[0]->setObjectName(QStringLiteral("txtChannelsUsed"));
    txtFields[1]->setObjectName(QStringLiteral("txtFixtureName"));
    // The style sheet selects the box by its object name, so the two must be changed together or
    // the background is lost.
    txtFields[1]->setStyleSheet(QStringLiteral("QLineEdit#txtFixtureName { background-color: #e0e0e0; }"));
    fields->addRow(label(QStringLiteral("Channels used:")), txtFields[0]);
    fields->addRow(label(QStringLiteral("Fixture Name:")), txtFields[1]);
    left->addLayout(fields);
    // textChanged also fires when code calls setText, not just on typing. Filling these boxes from
    // a profile therefore runs txtFields_Change as well, unless the signals are blocked meanwhile.
    connect(txtFields[0], &QLineEdit::textChanged, this, [this] { txtFields_Change(0); });
    connect(txtFields[1], &QLineEdit::textChanged, this, [this] { txtFields_Change(1); });

    // Test output row.
    auto* testRow = new QHBoxLayout;
    cmdTestProfile = new QPushButton(QStringLiteral("Test Fixture Profile"), central);
    connect(cmdTestProfile, &QPushButton::clicked, this, [this] { cmdTestProfile_Click(); });
    txtStartChannel = box(700, QStringLiteral("1"));
    txtEnterDmxValue = box(700, QStringLiteral("0"));
    txtEnterDmxValue->setToolTip(QStringLiteral("DMX test Value Out. Enter a Direct DMX test Valeu Here."));
    txtEnterDmxValue->hide();
    testRow->addWidget(cmdTestProfile);
    testRow->addWidget(label(QStringLiteral("On Start Channel")));
    testRow->addWidget(txtStartChannel);
    testRow->addWidget(txtEnterDmxValue);
    testRow->addStretch(1);
    left->addLayout(testRow);

    // Channel grid.
    LoadLightGrid = new QTableWidget(central);
    LoadLightGrid->setMinimumSize(px(4575), px(4000));
    LoadLightGrid->setColumnCount(2);
    LoadLightGrid->horizontalHeader()->hide();
    LoadLightGrid->verticalHeader()->hide();
    LoadLightGrid->setColumnWidth(0, px(1800));
    // The first column has a fixed width for the channel captions; the second takes whatever width
    // is left.
    LoadLightGrid->horizontalHeader()->setStretchLastSection(true);
    // Cells cannot be typed into. A click hands the row to LoadLightGrid_Click, and the changes
    // are made in the boxes beside the grid.
    LoadLightGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LoadLightGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // With this policy Qt emits customContextMenuRequested, which the connection below needs, in
    // place of its default context menu handling.
    LoadLightGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    left->addWidget(LoadLightGrid, 1);
    // Rows count from 0 and channels from 1: Form_Load puts channel 1 in row 0, so the row passed
    // on is one less than the channel number.
    connect(LoadLightGrid, &QTableWidget::cellClicked, this, [this](int row, int) { LoadLightGrid_Click(row); });
    connect(LoadLightGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { LoadLightGrid_Scroll(); });
    clkeditPropertyMenu = new QMenu(QStringLiteral("Edit Property Menu"), this);
    clkeditPropertyMenu->addAction(QStringLiteral("Copy Current Channels Properties"), this,
                                   [this] { clkCopyChannelProperties_Click(); });
    clkeditPropertyMenu->addAction(QStringLiteral("Paste Channel Properies in Memory"), this,
                                   [this] { clkPasteChannelProperties_Click(); });
    connect(LoadLightGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // currentRow is -1 while no cell is current, and then there is no channel to copy from or
        // paste to, so no menu opens. The point comes in viewport coordinates, which is why the
        // viewport and not the table maps it to the screen. popup returns at once; the actions run
        // later.
        if (LoadLightGrid->currentRow() >= 0) clkeditPropertyMenu->popup(LoadLightGrid->viewport()->mapToGlobal(at));
    });

    // Fixture type, icon and angles.
    auto* topMiddle = new QHBoxLayout;
    Image1 = new QLabel(central);
    Image1->setFixedSize(px(1500), px(1500));
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);
    // A QLabel has no clicked signal, so a press on the icon is caught in eventFilter and passed
    // to changeicon_Click.
    Image1->installEventFilter(this);
    topMiddle->addWidget(Image1, 0, Qt::AlignTop);
    auto* angles = new QGridLayout;
    comboFixtureType = new QToolButton(central);
    comboFixtureType->setText(QStringLiteral("Select Fixture Type"));
    comboFixtureType->setPopupMode(QToolButton::InstantPopup);
    comboFixtureType->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* typeMenu = new QMenu(comboFixtureType);
    int typeCount = 0;
    const auto* types = channelTypes::fixtureTypes(&typeCount);
    for (int i = 0; i < typeCount; ++i) {
        const QString name = QString::fromLatin1(types[i].name);
        // The name is captured by value, because the loop's variable is gone by the time the entry
        // is chosen.
        typeMenu->addAction(name, this, [this, name] { comboFixtureType_ItemClick(name); });
    }
    comboFixtureType->setMenu(typeMenu);
    angles->addWidget(label(QStringLiteral("Fixture Type:")), 0, 0);
    angles->addWidget(comboFixtureType, 0, 1, 1, 2);
    txtBeamAngle = box(800);
    txtPanRange = box(800);
    txtTiltRange = box(800);
    // Row 0 already holds the fixture type, so the three angle rows start at 1.
    int anglesRow = 1;
    // The first entry spells out std::pair to give the list its element type; the braces after it
    // rely on that. The box pointers are copied as the list is built, so the boxes have to exist
    // before the loop.
    for (auto [caption, field] : {std::pair{QStringLiteral("Beam Angle:"), txtBeamAngle},
                                  {QStringLiteral("Pan Range:"), txtPanRange},
                                  {QStringLiteral("Tilt Range:"), txtTiltRange}}) {
        angles->addWidget(label(caption), anglesRow, 0);
        angles->addWidget(field, anglesRow, 1);
        angles->addWidget(label(QStringLiteral("Degrees")), anglesRow, 2);
        ++anglesRow;
    }
    topMiddle->addLayout(angles, 1);
    middle->addLayout(topMiddle);

    // The range editor of the selected channel: its type picker (or custom
    // name), the range "from TO too = values", the label kinds, the range
    // index with previous/next, delete/insert, and the picture of the range.
    rangeEditor = new QWidget(central);
    rangeEditor->setObjectName(QStringLiteral("rangeEditor"));
    auto* range = new QGridLayout(rangeEditor);
    range->setContentsMargins(0, 0, 0, 0);
    // This picker and the controls below have rangeEditor as their parent, so hiding that one
    // widget takes the whole range editor off the window.
    Combo1 = new QToolButton(rangeEditor);
    Combo1->setText(QStringLiteral("Pan"));
    Combo1->setPopupMode(QToolButton::InstantPopup);
    Combo1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Combo1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* pickerMenu = new QMenu(Combo1);
    for (const QString& entry : channelTypes::pickerEntries())
        pickerMenu->addAction(entry, this, [this, entry] { Combo1_ItemClick(entry); });
    Combo1->setMenu(pickerMenu);
    txtChannelProperty = new QLineEdit(QStringLiteral("Enter Custom Channel Name"), rangeEditor);
    txtChannelProperty->installEventFilter(this);
    txtChannelProperty->setObjectName(QStringLiteral("txtChannelProperty"));
    txtChannelProperty->setStyleSheet(QStringLiteral("QLineEdit#txtChannelProperty { color: grey; }"));
    txtChannelProperty->hide();
    // The picker and the custom name box have a row each, and a hidden widget takes no room in the
    // grid, so showing one in place of the other leaves no gap.
    range->addWidget(Combo1, 0, 0, 1, 5);
    range->addWidget(txtChannelProperty, 1, 0, 1, 5);
    // Does the same work as box, but with rangeEditor as the parent, so these boxes are shown and
    // hidden with the range editor.
    auto rangeBox = [&](int widthTwips) {
        auto* e = new QLineEdit(rangeEditor);
        e->setMinimumWidth(px(widthTwips));
        e->installEventFilter(this);
        return e;
    };
    from = rangeBox(600);
    auto* toLabel = new QLabel(QStringLiteral("TO"), rangeEditor);
    too = rangeBox(600);
    auto* eqLabel = new QLabel(QStringLiteral("="), rangeEditor);
    values = rangeBox(2000);
    from->setObjectName(QStringLiteral("from"));
    too->setObjectName(QStringLiteral("too"));
    values->setObjectName(QStringLiteral("values"));
    range->addWidget(from, 2, 0);
    range->addWidget(toLabel, 2, 1);
    range->addWidget(too, 2, 2);
    range->addWidget(eqLabel, 2, 3);
    range->addWidget(values, 2, 4);
    List1 = new QListWidget(rangeEditor);
    List1->addItems(channelTypes::rangeLabelKinds());
    List1->setFixedHeight(px(900));
    // The handler is given the entry's text, not its row, so a changed wording in rangeLabelKinds
    // also changes what List1_Click receives.
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { List1_Click(item->text()); });
    range->addWidget(List1, 3, 0, 1, 3);
    Shape2 = new QFrame(rangeEditor);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setFrameShape(QFrame::Box);
    Shape2->setFixedSize(px(1000), px(1000));
    auto* swatch = new QVBoxLayout(Shape2);
    // The margin keeps the picture 3 pixels clear of the frame, so the frame stays visible around
    // it.
    swatch->setContentsMargins(3, 3, 3, 3);
    Image2 = new QLabel(Shape2);
    Image2->setScaledContents(true);
    swatch->addWidget(Image2);
    range->addWidget(Shape2, 3, 3, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    Propindextext = rangeBox(500);
    Prevprop = new QPushButton(QStringLiteral("Previous Atrribute"), rangeEditor);
    Nextprop = new QPushButton(QStringLiteral("Next Atrribute"), rangeEditor);
    delButton = new QPushButton(QStringLiteral("Delete"), rangeEditor);
    insertButton = new QPushButton(QStringLiteral("Insert"), rangeEditor);
    auto* steps = new QHBoxLayout;
    steps->addWidget(Propindextext);
    steps->addWidget(Prevprop);
    steps->addWidget(Nextprop);
    range->addLayout(steps, 4, 0, 1, 5);
    auto* edits = new QHBoxLayout;
    edits->addStretch(1);
    edits->addWidget(delButton);
    edits->addWidget(insertButton);
    range->addLayout(edits, 5, 0, 1, 5);
    middle->addWidget(rangeEditor);
    middle->addStretch(1);
    connect(Prevprop, &QPushButton::clicked, this, [this] { Prevprop_Click(); });
    connect(Nextprop, &QPushButton::clicked, this, [this] { Nextprop_Click(); });
    connect(delButton, &QPushButton::clicked, this, [this] { delButton_Click(); });
    connect(insertButton, &QPushButton::clicked, this, [this] { insertButton_Click(); });
    // These three also fire when code fills the boxes, for example on a move to another range, so
    // their handlers have to cope with text the user did not type.
    connect(from, &QLineEdit::textChanged, this, [this] { from_Change(); });
    connect(too, &QLineEdit::textChanged, this, [this] { too_Change(); });
    connect(values, &QLineEdit::textChanged, this, [this] { values_Change(); });
    // The range controls start hidden, and with txtChannelProperty hidden above, the picker is
    // what remains in view. Image2 and Shape2 are hidden separately: a child hidden by its own
    // call stays hidden when its parent is shown, so both need a show. The element type is written
    // out because the list mixes several widget classes.
    for (QWidget* w : std::initializer_list<QWidget*>{from, toLabel, too, eqLabel, values, List1, Propindextext, Prevprop,
                                                      Nextprop, delButton, insertButton, Image2, Shape2})
        w->hide();
    // The two labels have no member of their own, so once the constructor is done a lookup by
    // these object names is the way to reach them.
    toLabel->setObjectName(QStringLiteral("tolabel1"));
    eqLabel->setObjectName(QStringLiteral("tolabel0"));

    // Fixture library.
    libraryPanel = new QWidget(central);
    auto* library = new QVBoxLayout(libraryPanel);
    library->setContentsMargins(0, 0, 0, 0);
    cmdSelectManufacturer = new QToolButton(libraryPanel);
    cmdSelectManufacturer->setText(QStringLiteral("Select Manufacturer"));
    cmdSelectManufacturer->setToolTip(QStringLiteral("Select the Brand Of fixture you want to patch/load here."));
    cmdSelectManufacturer->setPopupMode(QToolButton::InstantPopup);
    cmdSelectManufacturer->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cmdSelectManufacturer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cmdSelectManufacturer->setMinimumHeight(px(600));
    // The menu starts empty; Form_Load adds one entry for each manufacturer folder.
    cmdSelectManufacturer->setMenu(new QMenu(cmdSelectManufacturer));
    fileFixture = new QListWidget(libraryPanel);
    fileFixture->setToolTip(QStringLiteral("List of available Fixtures"));
    fileFixture->setMinimumWidth(px(4000));
    // The text passed on is a bare file name, as listFixtureFiles adds it. The folder it belongs
    // to is kept in fileListPath.
    connect(fileFixture, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { fileFixture_Click(item->text()); });
    cmdLoadIT = new QPushButton(QStringLiteral("Select Current Fixture to Patch"), libraryPanel);
    cmdLoadIT->setObjectName(QStringLiteral("cmdLoadIT"));
    cmdLoadIT->setToolTip(QStringLiteral("Press here to Patch/load this Fixture"));
    connect(cmdLoadIT, &QPushButton::clicked, this, [this] { cmdLoadIT_Click(); });
    library->addWidget(cmdSelectManufacturer);
    library->addWidget(fileFixture, 1);
    library->addWidget(cmdLoadIT);
    columns->addWidget(libraryPanel, 3);
    // Nothing has been picked from the library yet, so the button starts disabled. The call has to
    // come after cmdLoadIT is made.
    setLoadButton(false);

    // Menus. Commands that may unload this window run after the menu has
    // finished with its action.
    auto* fileMenu = menuBar()->addMenu(QStringLiteral("File"));
    // A menu in the menu bar is shown or hidden through its action, so setPatchedMode needs this
    // pointer.
    fileMenuAction = fileMenu->menuAction();
    fileMenu->addAction(QStringLiteral("Save Fixture"), this, [this] { Save_Fixture_Click(); });
    fileMenu->addAction(QStringLiteral("Edit Fixture"), this, [this] { Edit_Fixture_Click(); });
    importDDLClick = fileMenu->addAction(QStringLiteral("Import DDL Profile"), this, [this] { importDDLClick_Click(); });
    clkImportandLoadDDL =
        fileMenu->addAction(QStringLiteral("Import DDL and Load Fixture"), this, [this] { clkImportandLoadDDL_Click(); });
    importDDLClick->setVisible(false);
    clkImportandLoadDDL->setVisible(false);
    // Passing this as the timer's context drops the pending call if the window is destroyed before
    // it runs. The other delayed commands below do the same.
    fileMenu->addAction(QStringLiteral("Load New Fixture"), this, [this] { QTimer::singleShot(0, this, [this] { loadNewFixture_Click(); }); });
    fileMenu->addAction(QStringLiteral("Load Current Fixture"), this, [this] { Load_Fixture_Click(); })->setVisible(false);
    fileMenu->addAction(QStringLiteral("Create New Fixture Profile"), this, [this] { New_fixture_Click(); });
    fileMenu->addAction(QStringLiteral("Change Icon"), this, [this] { changeicon_Click(); });
    fileMenu->addAction(QStringLiteral("Close Editor"), this, [this] { QTimer::singleShot(0, this, [this] { Close_Editor_Click(); }); });
    // An empty, disabled entry that merely sets the commands apart; it cannot be chosen.
    auto gap = [&] { menuBar()->addAction(QString())->setEnabled(false); };
    gap();
    clkLoadNewFixture = menuBar()->addAction(QStringLiteral("Load/Patch New Fixture"), this,
                                             [this] { QTimer::singleShot(0, this, [this] { clkLoadNewFixture_Click(); }); });
    gap();
    clkCreateNewFixtureProfile = menuBar()->addAction(QStringLiteral("Create New Fixture Profile"), this,
                                                      [this] { clkCreateNewFixtureProfile_Click(); });
    gap();
    clkSaveFixtureToFile =
        menuBar()->addAction(QStringLiteral("Save Profile to FILE"), this, [this] { clkSaveFixtureToFile_Click(); });
    // Hidden until setPatchedMode(true) shows it. The bar built here thus matches the state that
    // setPatchedMode(false) gives.
    clkSaveFixtureToFile->setVisible(false);
    gap();
    upadteprofileclick = menuBar()->addAction(QStringLiteral("Update Loaded Fixture Profile"), this,
                                              [this] { QTimer::singleShot(0, this, [this] { upadteprofileclick_Click(); }); });

    tmrOutput = shell().timers().create();
    tmrOutput->setInterval(60);
    // The handler is in place before the timer is enabled, so no tick can find it unset.
    tmrOutput->onTick = [this] { tmrOutput_Timer(); };
    tmrOutput->setEnabled(true);

    // Must stay last: it fills the channel grid, the manufacturer menu and the file list, which
    // all have to exist.
    Form_Load();
}

Light_Editor::~Light_Editor() {
    // Unloaded without the unload steps (the shell going away): leave no test
    // levels behind, ask nothing.
    if (!cleanedUp && hasShell()) {
        // The child widgets are still alive here, since Qt deletes them in the base class
        // destructor, after this body. The start channel and channel count tell clearTestOutput
        // which levels to clear, so the call comes before testOutputOn is dropped.
        testOutput.clearTestOutput(startChannel(), profileEditorSession().editedProfile().ChannelsUsed);
        testOutput.testOutputOn = false;
    }
}

// Returns a reference to the session's own profile, not a copy, so a change made through it is at
// once a change to the profile being edited.
ClsFixture& Light_Editor::profile() { return profileEditorSession().editedProfile(); }

// This is the console's own form of the path, with a backslash. Pass it through paths::realPath
// before giving it to Qt's file classes, as Form_Load does.
QString Light_Editor::fixturesFolder() const { return shell().programFolder() + QStringLiteral("\\Fixtures"); }

// Sets the starting state and fills the lists. A second run on the same window would add the
// manufacturer entries to the menu again, as the menu is not cleared here.
void Light_Editor::Form_Load() {
    setWindowIcon(QApplication::windowIcon()); // the console's own icon, as the frame shows it
    LoadLightGrid->setRowCount(32);
    for (int i = 1; i <= 32; ++i) {
        auto* item = new QTableWidgetItem(QStringLiteral("Channel: %1:").arg(i));
        // Enabled alone, without the selectable or editable flag, lets the caption be clicked but
        // not selected or changed. The second column gets no items here, so item(row, 1) is null
        // until something sets one.
        item->setFlags(Qt::ItemIsEnabled);
        LoadLightGrid->setItem(i - 1, 0, item);
    }
    // Opening the editor already marks the show as changed, before anything is edited.
    shell().state.showChanged = true;
    currentRangeIndex = 2;
    saveFolder = profileFolder = fixturesFolder();

    // The library: one manufacturer per folder under Fixtures, then the
    // profile files directly in Fixtures.
    const QString root = paths::realPath(fixturesFolder());
    const QFileInfoList dirs =
        QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    manufacturers.clear();
    for (const QFileInfo& d : dirs) {
        const QString path = d.absoluteFilePath();
        // Full paths are stored in the same order as the menu entries, so the first path belongs
        // to the first entry. The click handler is given the caption alone and needs this list to
        // get back to a folder.
        manufacturers << path;
        const QString caption = libParsePath::ParsePath(path, 6);
        cmdSelectManufacturer->menu()->addAction(caption, this, [this, caption] { cmdSelectManufacturer_ItemClick(caption); });
    }
    // Until a manufacturer is chosen, the list shows the profiles lying directly in the root
    // folder.
    listFixtureFiles(root);
}

void Light_Editor::listFixtureFiles(const QString& folder) {
    // The list holds names without a folder, so the folder is remembered here and has to change
    // together with the entries. Pass a real path, as QDir reads it directly. A folder that does
    // not exist leaves the list empty.
    fileListPath = folder;
    fileFixture->clear();
    QDir dir(folder);
    // The second star lets longer endings through as well: both "spot.fix" and "spot.fixture"
    // match.
    dir.setNameFilters({QStringLiteral("*.fix*")});
    dir.setFilter(QDir::Files); // no QDir::CaseSensitive: "*.FIX" files are listed too
    fileFixture->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void Light_Editor::setLoadButton(bool enabled) {
    // The enabled state and the colour are set together here so that they cannot disagree; use
    // this method rather than calling setEnabled on the button.
    cmdLoadIT->setEnabled(enabled);
    paint(cmdLoadIT, enabled ? 65280 : 255);
}

void Light_Editor::setPatchedMode(bool on) {
    // Switches the menu bar between its two sets of commands: when on, saving to a file replaces
    // the File menu and the load and create commands. "Update Loaded Fixture Profile" is not
    // touched and stays as it was.
    patchedMode = on;
    fileMenuAction->setVisible(!on);
    clkLoadNewFixture->setVisible(!on);
    clkCreateNewFixtureProfile->setVisible(!on);
    clkSaveFixtureToFile->setVisible(on);
}

void Light_Editor::setIcon(const QString& realPath) {
    // Takes a real path, not the console's form. A file that is missing or unreadable gives a null
    // pixmap, which clears the icon. Any other size is scaled to the fixed square of Image1.
    QPixmap pix(realPath);
    Image1->setPixmap(pix);
}

// ---------------------------------------------------------------------------
// Events of the boxes and pictures, routed to their handlers.

bool Light_Editor::eventFilter(QObject* watched, QEvent* event) {
    // Runs before the watched widget gets the event. The handlers are called from here and the
    // event then goes on to the widget, except for Tab in values, which stops here.
    const auto type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const int code = keyCodeOf(static_cast<QKeyEvent*>(event));
        const bool release = type == QEvent::KeyRelease;
        // The press goes to the numeric filter before the box takes the key; by the release the
        // box has handled it, so the KeyUp handler reads the new text.
        if (watched == txtBeamAngle || watched == txtPanRange || watched == txtTiltRange) {
            auto* box = static_cast<QLineEdit*>(watched);
            if (release) angleBox_KeyUp(box, code);
            else filterNumericKey(box, code);
        } else if (watched == txtStartChannel) {
            if (release) txtStartChannel_KeyUp(code);
            else filterNumericKey(txtStartChannel, code);
        } else if (watched == txtEnterDmxValue && release) {
            txtEnterDmxValue_KeyUp(code);
        } else if (watched == txtChannelProperty && release) {
            txtChannelProperty_KeyUp(code);
        } else if (watched == too && release) {
            too_KeyUp();
        } else if (watched == values && !release && code == 9) {
            // Tab goes from the last range box back to the first, so ranges can be typed one after
            // another without the mouse. Returning true keeps Qt from also moving the focus on to
            // the next widget.
            from->setFocus();
            return true;
        }
    } else if (type == QEvent::MouseButtonPress) {
        if (watched == Image1) changeicon_Click();
        else if (watched == txtChannelProperty) txtChannelProperty_Click();
        else if (watched == txtEnterDmxValue) txtEnterDmxValue_Click();
        else if (watched == values) {
            // The colours are set before values_Click runs, so any that the handler sets itself
            // are the ones that remain.
            setTextColours(values, 0, 16777215);
            values_Click();
        }
    } else if (type == QEvent::FocusIn) {
        // The range boxes select their text through a zero timer. When a click gives the focus,
        // the press reaches the box after this event and would place the cursor and drop a
        // selection made now; the timer runs once that is over.
        if (watched == txtFields[0]) txtFields_GotFocus(0);
        else if (watched == txtFields[1]) txtFields_GotFocus(1);
        else if (watched == from || watched == too || watched == values)
            QTimer::singleShot(0, static_cast<QLineEdit*>(watched), &QLineEdit::selectAll);
    }
    return QMainWindow::eventFilter(watched, event);
}

void Light_Editor::hideLibrary() {
    libraryPanel->hide();
    // Recalculates the layout at once rather than on a later event, so that the minimum width read
    // next no longer counts the hidden library. The window then shrinks to that width and keeps
    // its height.
    centralWidget()->layout()->activate();
    resize(minimumSizeHint().width(), height());
}
