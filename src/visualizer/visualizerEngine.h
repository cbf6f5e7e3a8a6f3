#pragma once
// The engine of the 3D visualizer window pellamVisualizerForm: builds the
// scene in the 3D control from the show (textures, fixtures, objects,
// walls), streams the live channel values into it every 45 ms, runs the
// window's menu commands, the editing of fixture and object positions
// (writing them back into the show) and the insert-object dialog's inserts.
// The window owns one while it is loaded.

#include "visualizer/PellamVisualizer.h"

#include <QPointF>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class TickTimer;

// What the window shows of the engine's state; the engine tells it when to redraw.
class VisualizerEngineView {
public:
    virtual ~VisualizerEngineView() = default;
    // Boxes, ticks, captions or the coordinate controls changed.
    virtual void engineChanged() {}
    // The streaming failed: the window reports it and unloads after the tick.
    virtual void unloadAfterError(const QString& message) { (void)message; }
};

class VisualizerEngine final : public PellamVisualizerEvents {
public:
    // The control must outlive the engine.
    explicit VisualizerEngine(PellamVisualizer& control);
    ~VisualizerEngine() override;
    VisualizerEngine(const VisualizerEngine&) = delete;
    VisualizerEngine& operator=(const VisualizerEngine&) = delete;

    void setView(VisualizerEngineView* v) { view = v; }
    PellamVisualizer& control() { return control_; }
    TickTimer& HiResTimer1() { return *timer; }

    // Width of the screen in the layout's units (twips), set by the window.
    int32_t screenWidth = 28800;

    // ---- Window variables ----
    QStringList myTextureCollection; // texture n is entry n - 1
    std::vector<int32_t> sentChannelValues, sentColorValues; // 1..totalChannels
    bool showGobos = false;
    float fogDensityFactor = 0.45f;
    bool undimmedSent = false;
    bool autoRotateOn = false;
    float viewAngle = 0;
    // The fixtures this load put into the scene (1 = added), by fixture number.
    std::vector<uint8_t> fixtureInScene;
    // Where this load put the fixtures it brought inside the room (x, z) by
    // fixture number; none for a fixture placed from its layout icon.
    std::vector<std::optional<QPointF>> broughtIn;

    // ---- Scene building ----
    // Builds the scene from the show and starts the tick.
    void Form_Load();
    // Writes the scene back into the show and stops the tick.
    void Form_Unload();
    void loadSceneTextures();
    void applyWallTextures();
    void addFixturesToScene();
    void addObjectsToScene();
    void sendFixtureLook(int32_t fixture);
    // Copies the scene's fixture rotations and positions back to the show.
    void storeFixturePlacements();
    // Sizes and resets the sent-value copies when the channel count changed.
    void sizeSentValues();
    void changeRoomSize(float heigth, float Width, float length);

    // ---- Streaming ----
    void HiResTimer1_Timer();

    // ---- Menu commands ----
    enum class Quality { normal = 6, medium = 8, high = 18 };
    Quality beamQuality = Quality::normal; // the ticked item
    void chooseBeamQuality(Quality quality);
    void resetGoboTextures();
    // 0.45 low, 0.65 medium, 1.0 dense.
    void chooseFogDensity(float factor);
    void refreshDimmedIntensities();
    bool shadowsOn = false;
    void chooseShadows(bool on);
    bool editMode = false;
    void clkEditMode_Click();
    bool virtualViewMode = false;
    QString viewModeCaption = QStringLiteral("Normal View Mode");
    void clkViewMode_Click();
    void setCameraView(float a, float b, float c);
    // A fixed view by its angles; stops the auto rotation.
    void fixedView(float a, float b, float c);
    void autoRotate_Click() { autoRotateOn = true; }

    // ---- Scene editing ----
    bool editingFixture = false, editingObject = false;
    int32_t editedFixture = 0;
    int32_t editedObject = 0;
    // Boxes 0-5 (X, Y, Z, X, Y, Z rotation) and the caption line 6.
    std::array<QString, 7> coordinateText{"1", "1", "1", "1", "1", "1", "Text1"};
    bool fixtureControlsVisible = false;
    QString fixtureListCaption = QStringLiteral("Select Fixture To Move");

    void fixtureMoved(float x, float y, float z, float xRotation, float yRotation, float zRotation,
                      int16_t fixture) override;
    void objectEdited(float x, float y, float z, float xRotation, float yRotation, float zRotation,
                      int16_t objectNumber) override;
    void ShowFixtureCoordinates(int32_t fixture);
    void showFixtureControls();
    // The chooser's items: item k (entry k - 1) stands for fixture k.
    QStringList cmdFixtureList_Dropdown();
    void cmdFixtureList_MenuClick(int32_t item);
    // Applies box `index` on Enter (key code 13); every key writes the scene back.
    void coordinateText_KeyDown(int index, int keyCode);
    void udCoordiantes_UpClick(int index) { stepCoordinate(index, +1); }
    void udCoordiantes_DownClick(int index) { stepCoordinate(index, -1); }
    // The Delete key after the question was answered Yes.
    void deleteSelectedObject();
    void refreshObjectCollection();
    // The question the Delete key asks.
    QString deleteQuestion() const;

    // ---- Insert object dialog ----
    // Shows the clicked model as the preview object.
    void previewModel(const QString& path);
    // Takes the preview out (before an insert).
    void removePreview();
    // Adds the model at path (full path) with scales in percent and the colour
    // (0x00BBGGRR). Empty when it was added or nothing was to be done; the
    // message for the operator otherwise.
    QString insertModelFile(const QString& path, const std::array<float, 3>& scales, int32_t colour);
    static constexpr int16_t previewObjectNumber = 32000;

private:
    // What the colour and gobo walk needs of a profile, read once per load.
    struct WheelRange {
        bool empty = true;
        int16_t from = 0, too = 0;
        int32_t value = 0; // the colour, or the gobo's texture number (0 when not loaded)
    };
    struct ProfileLook {
        bool read = false;
        int32_t colourSlot = 0, goboSlot = 0;
        std::vector<WheelRange> colours, gobos; // ranges 1..50 at entry r - 1
        std::vector<int32_t> mixingChannels;    // profile channels that carry the mixed colour
    };
    std::vector<ProfileLook> looks; // by profile slot
    const ProfileLook& lookOf(int slot);

    PellamVisualizer& control_;
    VisualizerEngineView* view = nullptr;
    std::unique_ptr<TickTimer> timer;
    void changed();
    void streamFixture(int32_t fixture, int32_t total);
    void stepCoordinate(int index, int direction);
    void applyTypedValue(int index);
    void storeBack();
    // Each fixture's place on the floor (x, z) from its layout icon, inside the room.
    std::vector<QPointF> floorPlaces(int32_t fixtures);
    void selectOnLayout(int32_t fixture);
};
