/*
 * Drives the 3D control from the show: it builds the scene at load, streams channel levels to it
 * on a timer, and carries edits made in the scene or in the coordinate boxes back into the show.
 * Form_Load loads textures, fixtures, objects and walls in that order, because later steps use the
 * texture numbers of the first. Each tick compares the live levels with sentChannelValues and
 * sends what differs, so a menu command forces a resend by spoiling that copy. Form_Unload stops
 * the timer and stores the fixtures' placements while the control still holds them. Fixtures,
 * channels and scene objects are numbered from 1, so slot 0 of the arrays kept by those numbers is
 * a filler.
 */
#include "visualizer/visualizerEngine.h"

#include "platform/prompts.h"
#include "platform/tickTimer.h"
#include "profiles/ClsFixture.h"
#include "shell/numberText.h"
#include "shell/services/patchService.h"
#include "shell/shell.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Put into the sent copy to make each channel look changed, so the next tick sends it again.
constexpr int sentAboveEveryLevel = 1000;
// No colour number is negative: a colour copy holding this was never sent.
constexpr int32_t noColourSent = -1;

// Whole numbers as the show keeps them: rounded half to even, held within
// a Long (a number from a text or a drag may be anything; not a number is 0).
int32_t roundLong(double v) {
    // Clamping would let a NaN through, and casting one to an integer is undefined.
    if (std::isnan(v)) return 0;
    // The clamp comes before the cast because an out-of-range double has no defined integer value.
    // Ties go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
    return int32_t(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

QString boxText(double v) { return QString::number(v, 'f', 2); }

// A marker list shorter than the fixture number means the fixture is no pixel. Callers pass
// numbers from 1 up; a negative one would get past the size check.
bool isMatrixPixel(const ChannelModel& m, int32_t fixture) {
    return fixture < m.fixtureMatrixMarker.size() && m.fixtureMatrixMarker[fixture] == QLatin1String("YesMatrix");
}

// The fixture's profile; null when it has none.
const ClsFixture* profileOf(const ChannelModel& m, int32_t fixture) {
    // Both lookups treat 0 as none, and either array may be shorter than the number asked for.
    if (fixture < 1 || size_t(fixture) >= m.fixtureLightClass.size()) return nullptr;
    const int lc = m.fixtureLightClass[size_t(fixture)];
    if (lc < 1 || size_t(lc) >= m.lightClasses.size()) return nullptr;
    return m.lightClasses[size_t(lc)].get();
}

// The type text must match exactly, capitals and spaces included; a text that is not listed falls
// through to 5.
int16_t sceneFixtureType(const QString& type) {
    if (type == QLatin1String("Moving Yoke")) return 1;
    if (type == QLatin1String("Mini Mac")) return 2;
    for (const char* t : {"Par 64", "Strobe", "Color Changer", "Fog Machine", "Other", "LED", "Laser"})
        if (type == QLatin1String(t)) return 3;
    return 5;
}

// The level of a channel; 0 outside the array.
int32_t level(const ChannelModel& m, int32_t channel) {
    return channel >= 1 && size_t(channel) < m.channelOutput.size() ? m.channelOutput[size_t(channel)] : 0;
}

// 33.3 / factor x 100; a factor of 0 or below (never a valid scale) counts as 100.
float sceneScale(float factor) { return 33.3f / (factor > 0 ? factor : 100.0f) * 100.0f; }

// Splits a colour with red in the lowest byte into parts from 0 to 1. For 33023 the bytes are red
// 255, green 128 and blue 0, giving 1.0, about 0.5 and 0.
std::array<float, 3> colourParts(int32_t colour) {
    const int32_t red = colour % 256, green = (colour & 65280) / 256 % 256, blue = (colour & 16711680) / 65536;
    return {float(red) / 255.0f, float(green) / 255.0f, float(blue) / 255.0f};
}

} // namespace

// The control must outlive the engine, whose destructor still calls it. The timer is only set up
// here; ticks start once the scene is being loaded.
VisualizerEngine::VisualizerEngine(PellamVisualizer& control) : control_(control) {
    timer = shell().timers().create();
    timer->setInterval(45);
    timer->onTick = [this] { HiResTimer1_Timer(); };
    control_.setEvents(this);
}

// Stops the ticks and detaches from the control, so neither can call into an engine that is gone.
VisualizerEngine::~VisualizerEngine() {
    timer->setEnabled(false);
    control_.setEvents(nullptr);
}

void VisualizerEngine::changed() {
    if (view) view->engineChanged();
}

// Keeps both sent copies one longer than the channel count, so a channel number is its own index.
// Growing keeps what was already sent; a new channel starts as level 0 and with no colour sent. It
// is cheap enough to call on each tick, as it returns at once when the sizes fit.
void VisualizerEngine::sizeSentValues() {
    const size_t n = size_t(std::max<int32_t>(shell().state.totalChannels, 0)) + 1;
    if (sentChannelValues.size() == n && sentColorValues.size() == n) return;
    sentChannelValues.resize(n, 0);
    sentColorValues.resize(n, noColourSent);
}

void VisualizerEngine::Form_Load() {
    // The cached looks hold gobo texture numbers from the last load, which would point at the
    // wrong pictures once the textures are loaded again.
    looks.clear();
    sentChannelValues.clear();
    sentColorValues.clear();
    sizeSentValues();
    showGobos = true;
    loadSceneTextures();
    addFixturesToScene();
    addObjectsToScene();
    applyWallTextures();
    // Fixtures were just added with their raw dimmer levels; choosing the density marks the
    // dimmers for resending, so the first tick scales them.
    chooseFogDensity(0.45f);
    chooseShadows(false);
    // Every fixture's colour is sent once after the load, pure red (255)
    // included: a copy preset to any colour would hold that colour back.
    std::fill(sentColorValues.begin(), sentColorValues.end(), noColourSent);
    timer->setEnabled(true);
    changed();
}

void VisualizerEngine::Form_Unload() {
    timer->setEnabled(false);
    // Placements are read from the control, so this must happen while the scene still stands, and
    // after the timer has stopped.
    storeFixturePlacements();
    // Emptied so that the next load numbers its textures from 1 again; loadSceneTextures itself
    // only appends.
    myTextureCollection.clear();
}

void VisualizerEngine::loadSceneTextures() {
    Shell& s = shell();
    const ChannelModel& m = s.state;
    // Keeps the list in step with the control: a path at index n is texture number n + 1, which
    // lookOf and applyWallTextures count on.
    const auto load = [this](const QString& path) {
        control_.loadTexture(path);
        myTextureCollection.append(path);
    };
    // Loaded first so that it is texture 1, the picture each fixture starts with and
    // resetGoboTextures goes back to.
    load(s.programPath(QStringLiteral("images\\circle.bmp")));
    for (int lc = 1; lc <= m.lightClassCount && size_t(lc) < m.lightClasses.size(); ++lc) {
        const ClsFixture* p = m.lightClasses[size_t(lc)].get();
        if (!p) continue;
        // The ranges of channel c are kept in column c + 1, so the last channel slot has no column
        // of its own and the loop stops short of it.
        for (int c = 1; c < ClsFixture::maxChannels; ++c) {
            if (p->Channel_prop(c).trimmed() != QLatin1String("gobo")) continue;
            for (int r = 1; r <= ClsFixture::maxRanges; ++r) {
                const QString label = p->properties(r, c + 1);
                const QString tail = label.right(3).toLower();
                if (tail == QLatin1String("ico") || tail == QLatin1String("bmp"))
                    load(s.programPath(QStringLiteral("images\\") + label));
            }
        }
    }
    // The six surfaces are loaded last and in this fixed order, because applyWallTextures finds
    // them by counting back from the end. A surface without a .bmp path still loads the generic
    // picture, which keeps the count at six.
    const clsWallTextures& w = m.tables.wallTextures;
    for (const QString* wall : {&w.ceiling, &w.rightWall, &w.leftWall, &w.backWall, &w.frontWall, &w.floor})
        load(wall->right(4).toLower() == QLatin1String(".bmp")
                 ? *wall
                 : s.programPath(QStringLiteral("3dObjects\\Wall Textures\\Generic.bmp")));
}

// Counts back over the six textures loaded last. With 10 textures the ceiling is 5, right 6, left
// 7, back 8, front 9 and floor 10; the control's own wall order is left, right, ceiling, floor,
// front, back, hence the shuffled offsets.
void VisualizerEngine::applyWallTextures() {
    const auto n = int16_t(myTextureCollection.size());
    control_.setWallTexture(0, int16_t(n - 3));
    control_.setWallTexture(1, int16_t(n - 4));
    control_.setWallTexture(2, int16_t(n - 5));
    control_.setWallTexture(3, n);
    control_.setWallTexture(4, int16_t(n - 1));
    control_.setWallTexture(5, int16_t(n - 2));
}

void VisualizerEngine::addFixturesToScene() {
    ChannelModel& m = shell().state;
    // No tick may stream to fixtures while the scene and the flags below are being rebuilt.
    timer->setEnabled(false);
    // Marks the fixtures that really get a model. Streaming and storing both ask this, so a
    // fixture skipped below is neither sent levels nor has its stored placement overwritten.
    fixtureInScene.assign(size_t(std::max(m.fixtureCount, 0)) + 1, 0);
    const int32_t fixtures = std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureStartChannel.size()) - 1);
    const std::vector<QPointF> places = floorPlaces(fixtures);
    for (int32_t i = 1; i <= fixtures; ++i) {
        if (isMatrixPixel(m, i)) continue;
        const ClsFixture* p = profileOf(m, i);
        if (!p) continue;
        const auto f = int16_t(i);
        const auto x = float(places[size_t(i)].x());
        // Elevations are kept in hundredths, so 1250 hangs a fixture at 12.5; 0 counts as not set
        // and gives 15.
        const int32_t height = m.fixtureElevation[size_t(i)];
        const float y = height == 0 ? 15.0f : float(height) / 100.0f;
        const auto z = float(places[size_t(i)].y());
        control_.addFixture(x, y, z, 0, 0, f, QStringLiteral("fixture") + QString::number(i), p->panRange(),
                            p->tiltRange(), 1.0f, 0.5f, 1.0f, -1, sceneFixtureType(p->fixtureType()));
        fixtureInScene[size_t(i)] = 1;
        const float factor = p->fixtureType() == QLatin1String("Par 64") ? 1.0f : 0.5f;
        control_.setFixtureFactors(f, factor, factor, factor);
        control_.setBeamAngle(f, p->beamAngle() == 0 ? int16_t(16) : p->beamAngle());
        control_.setGobo(f, 1);
        // The small offset on X is taken off again wherever the angle is read back for the show or
        // the boxes. If only one side changed, each load and unload would turn the fixture a
        // little further.
        control_.setRotationX(f, float(m.fixtureRotationX[size_t(i)]) / 100.0f + 0.03f);
        control_.setRotationY(f, float(m.fixtureRotationY[size_t(i)]) / 100.0f);
        control_.setRotationZ(f, float(m.fixtureRotationZ[size_t(i)]) / 100.0f);
        control_.getFixtureText(f);
        if (const int32_t d = m.fixtureDimmerChannel[size_t(i)]; d > 0) control_.setIntensity(f, int16_t(level(m, d)));
        if (const int32_t sh = m.fixtureShutterChannel[size_t(i)]; sh > 0)
            control_.setShutter(f, int16_t(level(m, sh)));
    }
    // Hands the show's own sizes to the control; writing them back into the tables changes nothing
    // here.
    changeRoomSize(m.tables.roomHeight, m.tables.roomWidth, m.tables.roomDepth);
    timer->setEnabled(true);
}

// Works out the floor position (x and z) of each fixture from its icon on the layout, and
// remembers in broughtIn which ones were moved inside the room. Slot 0 is unused. Positions come
// back for skipped fixtures too, but those do not affect the spread.
std::vector<QPointF> VisualizerEngine::floorPlaces(int32_t fixtures) {
    const ChannelModel& m = shell().state;
    std::vector<QPointF> places(size_t(fixtures) + 1);
    broughtIn.assign(size_t(fixtures) + 1, std::nullopt);
    // Uses the size the room is drawn with rather than the stored one, as a side of 0 or less is
    // still drawn as a room.
    const auto half = [](float size) { return double(PellamVisualizer::drawnRoomSize(size)) / 2.0; };
    const double halfWidth = half(m.tables.roomWidth), halfLength = half(m.tables.roomDepth);
    // The extent of the icons beyond the walls: least and greatest left and top.
    double leastLeft = 0, mostLeft = 0, leastTop = 0, mostTop = 0;
    std::vector<int32_t> outside;
    for (int32_t i = 1; i <= fixtures; ++i) {
        const int32_t left = m.fixtureIconLeft[size_t(i)], top = m.fixtureIconTop[size_t(i)];
        // Must stay the exact inverse of the sums in storeFixturePlacements: an icon top of 2000
        // gives 2000 / 200 - 8 = 2, and 2 * 200 + 1600 gives 2000 again.
        const QPointF at(double(left - screenWidth / 2) / 700.0 - 8.0, double(top) / 200.0 - 8.0);
        places[size_t(i)] = at;
        // Fixtures that get no model must not stretch the extent the others are spread over.
        if (isMatrixPixel(m, i) || !profileOf(m, i)) continue;
        if (std::abs(at.x()) <= halfWidth && std::abs(at.y()) <= halfLength) continue;
        // The first outside icon sets all four limits; starting from 0 would pull the layout's
        // corner into the extent.
        const bool first = outside.empty();
        outside.push_back(i);
        leastLeft = first ? left : std::min(leastLeft, double(left));
        mostLeft = first ? left : std::max(mostLeft, double(left));
        leastTop = first ? top : std::min(leastTop, double(top));
        mostTop = first ? top : std::max(mostTop, double(top));
    }
    // A fixture whose layout icon lies beyond the room's walls (new icons
    // start at the layout's top left) is brought inside: those fixtures keep
    // their layout's arrangement, spread over the room's floor within a
    // tenth of its size from the walls.
    const auto spread = [](double value, double from, double extent, double halfRoom) {
        const double inner = halfRoom * 0.8;
        // With a half room of 10 the inner half is 8, so icons at 100, 300 and 500 land at -8, 0
        // and 8. A single icon, or several on the same coordinate, has no extent and goes to the
        // middle, which also avoids dividing by zero.
        return extent > 0 ? -inner + (value - from) / extent * 2.0 * inner : 0.0;
    };
    for (const int32_t i : outside) {
        // At the scene's own precision (it holds floats), so that a fixture
        // nobody moves reads back from the scene at the very place kept here.
        const QPointF at(float(spread(double(m.fixtureIconLeft[size_t(i)]), leastLeft, mostLeft - leastLeft, halfWidth)),
                         float(spread(double(m.fixtureIconTop[size_t(i)]), leastTop, mostTop - leastTop, halfLength)));
        places[size_t(i)] = at;
        broughtIn[size_t(i)] = at;
    }
    return places;
}

void VisualizerEngine::addObjectsToScene() {
    Shell& s = shell();
    const auto& objects = s.state.tables.objectList;
    // The record at index k - 1 becomes scene object k, the numbering by which edits and deletions
    // find their record again. The loop stays below the number kept for the insert dialog's
    // preview.
    for (size_t k = 1; k <= objects.size() && k < size_t(previewObjectNumber); ++k) {
        const clsThreeDObject& o = objects[k - 1];
        const auto [red, green, blue] = colourParts(o.ObjectColor);
        control_.addObject(o.x, o.Y, o.z, o.xRotation, o.yRotation, o.zRotation, sceneScale(o.ScaleX),
                           sceneScale(o.ScaleY), sceneScale(o.Scalez), red, green, blue,
                           s.programPath(o.fileNamePath), QString::number(k) + o.fileNamePath, int16_t(k), -1);
    }
}

// Reads a profile's colour and gobo ranges once and caches them, as sendFixtureLook needs them for
// each fixture on each tick. Growing the cache may move its entries, so a returned reference must
// not be kept across a call for another slot.
const VisualizerEngine::ProfileLook& VisualizerEngine::lookOf(int slot) {
    if (looks.size() <= size_t(slot)) looks.resize(size_t(slot) + 1);
    ProfileLook& look = looks[size_t(slot)];
    if (look.read) return look;
    // Set before the profile is looked up, so a slot without one is cached as an empty look and
    // not searched again.
    look.read = true;
    const ChannelModel& m = shell().state;
    const ClsFixture* p = size_t(slot) < m.lightClasses.size() ? m.lightClasses[size_t(slot)].get() : nullptr;
    if (!p) return look;
    for (int c = 1; c <= std::min<int>(p->ChannelsUsed, ClsFixture::maxChannels); ++c) {
        const QString type = p->Channel_prop(c).trimmed();
        for (const char* t : {"red", "green", "blue", "cyan", "magenta", "yellow"})
            if (type == QLatin1String(t)) look.mixingChannels.push_back(c);
    }
    // A role beyond the last range slot has no ranges.
    look.colourSlot = p->colorChannel() < ClsFixture::maxChannels ? p->colorChannel() : 0;
    look.goboSlot = p->goboChannel() < ClsFixture::maxChannels ? p->goboChannel() : 0;
    const auto ranges = [&](int32_t slotOfChannel, bool gobo) {
        // Holds maxRanges entries even for a profile without such a wheel, so the walk in
        // sendFixtureLook can index it unchecked.
        std::vector<WheelRange> out(static_cast<size_t>(ClsFixture::maxRanges));
        if (slotOfChannel <= 0) return out;
        for (int r = 1; r <= ClsFixture::maxRanges; ++r) {
            WheelRange& w = out[size_t(r - 1)];
            const QString label = p->properties(r, slotOfChannel + 1);
            w.empty = label.trimmed().isEmpty();
            w.from = p->from(r, slotOfChannel + 1);
            w.too = p->too(r, slotOfChannel + 1);
            if (w.empty) continue;
            if (gobo) {
                // The path must be built just as loadSceneTextures builds it, or the search finds
                // nothing. The result is the control's texture number, one above the index; 0
                // means not loaded, and such a gobo is never sent.
                const qsizetype at = myTextureCollection.indexOf(shell().programPath(QStringLiteral("images\\") + label));
                w.value = at >= 0 ? int32_t(at + 1) : 0;
            } else {
                w.value = roundLong(numberText::leadingValue(label.trimmed()));
            }
        }
        return out;
    };
    look.colours = ranges(look.colourSlot, false);
    look.gobos = ranges(look.goboSlot, true);
    return look;
}

// Sends the fixture's colour and gobo when their channels have changed. A colour mixer takes its
// colour from the mixed colour texts; a wheel's level is looked up in the profile's ranges. Both
// parts may run for one fixture.
void VisualizerEngine::sendFixtureLook(int32_t i) {
    ChannelModel& m = shell().state;
    if (!profileOf(m, i)) return;
    const ProfileLook& look = lookOf(m.fixtureLightClass[size_t(i)]);
    const int32_t start = m.fixtureStartChannel[size_t(i)];
    const auto f = int16_t(i);
    const auto inRange = [&](int32_t c) { return c >= 1 && size_t(c) < sentChannelValues.size(); };

    if (size_t(i) < m.fixtureIsColourMixer.size() && m.fixtureIsColourMixer[size_t(i)]) {
        for (const int32_t c : look.mixingChannels) {
            // Profile channels count from 1 within the fixture: channel 3 of a fixture starting at
            // 21 is channel 23.
            const int32_t abs = start + c - 1;
            if (!inRange(abs) || abs >= m.channelMixedColour.size()) continue;
            const int32_t mixed = roundLong(numberText::leadingValue(m.channelMixedColour[abs]));
            if (mixed == sentColorValues[size_t(abs)]) continue;
            control_.setColor(f, mixed);
            sentColorValues[size_t(abs)] = mixed;
            // One colour per fixture and tick is enough; a further channel that has changed keeps
            // its old copy and gets its turn on a later tick.
            break;
        }
    }

    const int32_t colourAbs = look.colourSlot > 0 ? start + look.colourSlot - 1 : 0;
    const int32_t goboAbs = look.goboSlot > 0 ? start + look.goboSlot - 1 : 0;
    const bool colourWatched = look.colourSlot > 0 && inRange(colourAbs);
    const bool goboWatched = showGobos && look.goboSlot > 0 && inRange(goboAbs);
    // A still wheel sends nothing: the walk is only for changed levels.
    if (!(colourWatched && level(m, colourAbs) != sentChannelValues[size_t(colourAbs)]) &&
        !(goboWatched && level(m, goboAbs) != sentChannelValues[size_t(goboAbs)]))
        return;
    bool colourFinished = false;
    for (size_t r = 0; r < size_t(ClsFixture::maxRanges); ++r) {
        // Worked out anew for each range, because sending a wheel updates its copy and so ends its
        // search.
        const bool colourPending = colourWatched && !colourFinished &&
                                   level(m, colourAbs) != sentChannelValues[size_t(colourAbs)];
        const bool goboPending = goboWatched && level(m, goboAbs) != sentChannelValues[size_t(goboAbs)];
        // Both wheels sent (or done): the later ranges would change nothing.
        if (!colourPending && !goboPending) break;
        if (colourPending) {
            const int32_t lv = level(m, colourAbs);
            const WheelRange& w = look.colours[r];
            if (w.empty) {
                // The first empty range ends the colour ranges; the colour keeps what was sent
                // before.
                colourFinished = true;
            } else if (lv < w.from) {
                // Relies on ranges in rising order. With ranges 10 to 20 and 30 to 40, level 25
                // passes the first, falls below the second and turns grey.
                control_.setColor(f, 8421504); // below the range: grey
                sentChannelValues[size_t(colourAbs)] = lv;
            } else if (lv <= w.too) {
                control_.setColor(f, w.value);
                sentChannelValues[size_t(colourAbs)] = lv;
            }
        }
        if (goboPending) {
            const int32_t lv = level(m, goboAbs);
            const WheelRange& w = look.gobos[r];
            if (w.empty) {
                // An empty gobo range is stepped over while the colour walk is still open, and
                // ends the loop once that has met its own empty range.
                if (colourFinished) break;
            } else if (lv >= w.from && lv <= w.too && w.value > 0) {
                control_.setGobo(f, int16_t(w.value));
                sentChannelValues[size_t(goboAbs)] = lv;
            }
        }
    }
}

// Sends one fixture's changed values to the scene. It leaves the sent copy of pan, tilt, dimmer
// and shutter alone, because another fixture may share the channel and must still see the change;
// the tick updates the copy after the last fixture.
void VisualizerEngine::streamFixture(int32_t i, int32_t total) {
    ChannelModel& m = shell().state;
    const auto f = int16_t(i);
    const auto changedLevel = [&](int32_t c) {
        return c >= 1 && c <= total && m.channelOutput[size_t(c)] != sentChannelValues[size_t(c)];
    };
    const int32_t pan = m.fixturePanChannel[size_t(i)], tilt = m.fixtureTiltChannel[size_t(i)];
    // Position is streamed only for fixtures that have both channels.
    if (pan > 0 && tilt > 0) {
        const auto sent = [&](int32_t c) {
            const int32_t lv = m.channelOutput[size_t(c)];
            const bool inverted = size_t(c) < m.channelInvert.size() && m.channelInvert[size_t(c)];
            // Scales 0 to 255 up to the 0 to 65025 that the scene spreads over the fixture's
            // range. Level 128 gives 32640, about 1 degree past the middle of a 540 degree range;
            // an inverted level of 55 counts as 200 and gives 51000.
            return (inverted ? std::abs(lv - 255) : lv) * 255;
        };
        if (changedLevel(pan)) control_.setPan(f, sent(pan));
        if (changedLevel(tilt)) control_.setTilt(f, sent(tilt));
    }
    const int32_t dimmer = m.fixtureDimmerChannel[size_t(i)];
    if (dimmer > 0) {
        // The fog density scales the beam: at 0.45 a dimmer level of 200 is sent as 90.
        if (changedLevel(dimmer))
            control_.setIntensity(f, int16_t(std::nearbyint(fogDensityFactor * float(m.channelOutput[size_t(dimmer)]))));
    } else if (!undimmedSent) {
        // Without a dimmer the fixture counts as fully on, and nothing would ever report a change,
        // so the level is sent on ticks until the first complete one has passed. At 0.45 it is
        // 114.75, rounded to 115.
        control_.setIntensity(f, int16_t(std::nearbyint(fogDensityFactor * 255.0f)));
    }
    const int32_t shutter = m.fixtureShutterChannel[size_t(i)];
    if (shutter > 0 && changedLevel(shutter)) control_.setShutter(f, int16_t(m.channelOutput[size_t(shutter)]));
    sendFixtureLook(i);
    const int32_t rotation = m.fixtureGoboRotationChannel[size_t(i)];
    // The level is a speed here, not a position, so this runs on each tick while it is not 0,
    // changed or not. Level 100 adds 5 degrees a tick; on reaching 360 the angle starts again at
    // 0.
    if (rotation > 0 && rotation <= total && m.channelOutput[size_t(rotation)] != 0) {
        if (m.fixtureGoboAngle.size() <= size_t(i)) m.fixtureGoboAngle.resize(size_t(i) + 1, 0.0f);
        float& angle = m.fixtureGoboAngle[size_t(i)];
        if (angle < 360.0f) angle += float(m.channelOutput[size_t(rotation)]) * 0.05f;
        if (angle >= 360.0f) angle = 0;
        control_.setGoboRotation(f, angle);
    }
}

// One tick: streams each fixture in the scene, turns the camera if asked, and only then takes the
// levels over as sent.
void VisualizerEngine::HiResTimer1_Timer() {
    ChannelModel& m = shell().state;
    // Universes added while the window is open grow the channel arrays.
    sizeSentValues();
    // Takes the smaller of the count and the array, as the two need not agree at the moment of a
    // tick.
    const int32_t total = std::min<int32_t>(m.totalChannels, int32_t(m.channelOutput.size()) - 1);
    // Fixtures added to the show since the scene was built lie beyond fixtureInScene and wait for
    // the next load.
    const int32_t fixtures = std::min<int32_t>({m.fixtureCount, int32_t(fixtureInScene.size()) - 1,
                                                int32_t(m.fixtureStartChannel.size()) - 1});
    try {
        for (int32_t i = 1; i <= fixtures; ++i) {
            // Fixtures the scene has no model for (pixels, no profile) get nothing.
            if (!fixtureInScene[size_t(i)] || isMatrixPixel(m, i)) continue;
            streamFixture(i, total);
        }
    } catch (const std::exception& e) {
        // Stopped before the view is told, so the same error is not raised again by the next tick
        // while the message is up.
        timer->setEnabled(false);
        if (view)
            view->unloadAfterError(QStringLiteral("Error in 3D visualizer:") + QString::fromUtf8(e.what()) +
                                   QStringLiteral(" ,try Restarting Application to resolve"));
        return;
    }
    // Set only after a full pass without an error, so each fixture without a dimmer has had its
    // level by then.
    undimmedSent = true;
    if (autoRotateOn) {
        if (viewAngle > 360.0f) viewAngle = 1;
        else viewAngle += 1;
        // Calls setCameraView and not fixedView, which would switch the rotation off.
        setCameraView(10, viewAngle, 0);
    }
    // Done last so that fixtures sharing a channel all get its change. It also marks levels no
    // wheel range matched as sent, so those are not looked up again until the level moves.
    if (total > 0) std::copy_n(m.channelOutput.begin() + 1, total, sentChannelValues.begin() + 1);
}

// Reads each fixture's place and angles from the control and stores them in the show's units:
// hundredths for angles and height, layout units for the icon. It undoes the conversions of
// addFixturesToScene and floorPlaces, so the two sides must change together.
void VisualizerEngine::storeFixturePlacements() {
    ChannelModel& m = shell().state;
    const int32_t fixtures = std::min<int32_t>(m.fixtureCount, int32_t(fixtureInScene.size()) - 1);
    for (int32_t i = 1; i <= fixtures; ++i) {
        // Only what this scene holds: other fixtures keep their stored placement.
        if (!fixtureInScene[size_t(i)] || isMatrixPixel(m, i)) continue;
        const auto f = int16_t(i);
        m.fixtureRotationX[size_t(i)] = roundLong((double(control_.getRotationX(f)) - 0.03) * 100.0);
        m.fixtureRotationY[size_t(i)] = roundLong(double(control_.getRotationY(f)) * 100.0);
        m.fixtureRotationZ[size_t(i)] = roundLong(double(control_.getRotationZ(f)) * 100.0);
        const QPointF at(control_.getPositionX(f), control_.getPositionZ(f));
        // A fixture brought inside the room and not moved since keeps its layout icon where it is.
        const bool keepsIcon = size_t(i) < broughtIn.size() && broughtIn[size_t(i)] == at;
        // Without this, merely opening and closing the visualizer would shift the icons of
        // fixtures that floorPlaces had pulled in from outside the walls.
        if (!keepsIcon) {
            m.fixtureIconLeft[size_t(i)] = roundLong(at.x() * 700.0) + 5600 + screenWidth / 2;
            m.fixtureIconTop[size_t(i)] = roundLong(at.y() * 200.0) + 1600;
        }
        m.fixtureElevation[size_t(i)] = roundLong(double(control_.getPositionY(f)) * 100.0);
    }
}

// Sets the size in the control and in the show's tables together, so a later load finds the same
// room. It does not mark the show as changed, because the load calls it too; that is left to the
// caller.
void VisualizerEngine::changeRoomSize(float heigth, float Width, float length) {
    control_.setRoomHeight(heigth);
    control_.setRoomWidth(Width);
    control_.setRoomLength(length);
    ShowTables& t = shell().state.tables;
    t.roomDepth = length;
    t.roomHeight = heigth;
    t.roomWidth = Width;
    control_.refresh();
}

// ---- Menu commands ----

void VisualizerEngine::chooseBeamQuality(Quality quality) {
    const int32_t fixtures = shell().state.fixtureCount;
    for (int32_t i = 1; i <= fixtures; ++i) control_.setBeamQuality(int16_t(i), int16_t(quality));
    beamQuality = quality;
    showGobos = true;
    // Marks the channels as unsent, so the next tick puts the gobos back.
    resetGoboTextures();
    changed();
}

void VisualizerEngine::resetGoboTextures() {
    sizeSentValues();
    // Starts at slot 1, which sizeSentValues has made sure lies within the vector or at its end.
    // All channels are hit, not just gobo ones, so pan, tilt, dimmer and shutter go out again as
    // well.
    std::fill(sentChannelValues.begin() + 1, sentChannelValues.end(), sentAboveEveryLevel);
    const int32_t fixtures = shell().state.fixtureCount;
    for (int32_t i = 1; i <= fixtures; ++i) control_.setGobo(int16_t(i), 1);
}

void VisualizerEngine::chooseFogDensity(float factor) {
    fogDensityFactor = factor;
    // The tick sends an intensity only when its channel changes, so without this a still dimmer
    // would keep the old density.
    refreshDimmedIntensities();
    changed();
}

void VisualizerEngine::refreshDimmedIntensities() {
    const ChannelModel& m = shell().state;
    sizeSentValues();
    const int32_t fixtures = std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureDimmerChannel.size()) - 1);
    for (int32_t i = 1; i <= fixtures; ++i) {
        const int32_t d = m.fixtureDimmerChannel[size_t(i)];
        // A sent copy of 0 makes any lit dimmer look changed. One at level 0 is not resent and
        // need not be, since 0 times any density is still 0.
        if (d > 0 && size_t(d) < sentChannelValues.size()) sentChannelValues[size_t(d)] = 0;
    }
}

void VisualizerEngine::chooseShadows(bool on) {
    control_.setShadows(on ? 1 : 0);
    shadowsOn = on;
    control_.refresh();
    changed();
}

void VisualizerEngine::clkEditMode_Click() {
    editMode = !editMode;
    changed();
}

void VisualizerEngine::clkViewMode_Click() {
    const bool wasTicked = virtualViewMode;
    // The focus is moved before the key is sent, so the two calls must keep this order.
    control_.setFocus();
    control_.sendSpaceKey();
    virtualViewMode = !wasTicked;
    viewModeCaption = wasTicked ? QStringLiteral("Normal View Mode") : QStringLiteral("Virtual View Mode");
    changed();
}

void VisualizerEngine::setCameraView(float a, float b, float c) {
    control_.resetView();
    control_.setViewRotationX(a);
    control_.setViewRotationY(b);
    control_.setViewRotationZ(c);
}

void VisualizerEngine::fixedView(float a, float b, float c) {
    setCameraView(a, b, c);
    // A running rotation would otherwise overwrite these angles on the next tick.
    autoRotateOn = false;
}

// ---- Scene editing ----

void VisualizerEngine::storeBack() {
    // The show gets the new placements before the patch layout is told to update.
    storeFixturePlacements();
    shell().patchLayout().setFixturePosition();
}

void VisualizerEngine::selectOnLayout(int32_t fixture) {
    shell().patchSelection().setSelected(fixture, true);
}

// Takes a fixture's new place from the scene, shows it in the coordinate boxes, selects the
// fixture on the layout and stores the placement.
void VisualizerEngine::fixtureMoved(float x, float y, float z, float xRotation, float yRotation, float zRotation,
                                    int16_t fixture) {
    ChannelModel& m = shell().state;
    editingFixture = true;
    editingObject = false;
    // Shows the X angle without the offset added at load, so the box agrees with what the show
    // stores.
    const double values[6] = {x, y, z, double(xRotation) - 0.03, yRotation, zRotation};
    for (int k = 0; k < 6; ++k) coordinateText[size_t(k)] = boxText(values[k]);
    if (fixture < 500) {
        const int32_t start = fixture >= 1 && size_t(fixture) < m.fixtureStartChannel.size()
                                  ? m.fixtureStartChannel[size_t(fixture)]
                                  : 0;
        coordinateText[6] = QStringLiteral("Editing ") +
                            (start >= 1 && start < m.channelFixtureLabel.size() ? m.channelFixtureLabel[start] : QString());
        m.showChanged = true;
        // Only a move of another fixture clears the selection; repeated events for the same one
        // leave a group selected.
        if (fixture != editedFixture) shell().patchSelection().clearSelection();
        editedFixture = fixture;
        selectOnLayout(fixture);
    }
    showFixtureControls();
    storeBack();
    changed();
}

// Unlike a fixture, an object's placement goes into its record straight away, so there is nothing
// to store at unload.
void VisualizerEngine::objectEdited(float x, float y, float z, float xRotation, float yRotation, float zRotation,
                                    int16_t objectNumber) {
    ChannelModel& m = shell().state;
    editingFixture = false;
    editingObject = true;
    const float values[6] = {x, y, z, xRotation, yRotation, zRotation};
    for (int k = 0; k < 6; ++k) coordinateText[size_t(k)] = boxText(values[k]);
    editedObject = objectNumber;
    m.showChanged = true;
    showFixtureControls();
    auto& objects = m.tables.objectList;
    // The insert dialog's preview has a number but no record: its values are shown, without a file
    // name, and nothing is written.
    const bool held = objectNumber >= 1 && size_t(objectNumber) <= objects.size();
    coordinateText[6] = QStringLiteral("ObjectID = ") + QString::number(objectNumber) + QStringLiteral("  Filename: ") +
                        (held ? objects[size_t(objectNumber) - 1].fileNamePath : QString());
    if (held) {
        clsThreeDObject& o = objects[size_t(objectNumber) - 1];
        o.x = x, o.Y = y, o.z = z;
        o.xRotation = xRotation, o.yRotation = yRotation, o.zRotation = zRotation;
    }
    changed();
}

// Boxes 0 to 2 hold the position and 3 to 5 the angles, the same order applyTypedValue and
// objectEdited use.
void VisualizerEngine::ShowFixtureCoordinates(int32_t fixture) {
    const auto f = int16_t(fixture);
    coordinateText[0] = boxText(control_.getPositionX(f));
    coordinateText[1] = boxText(control_.getPositionY(f));
    coordinateText[2] = boxText(control_.getPositionZ(f));
    coordinateText[3] = boxText(double(control_.getRotationX(f)) - 0.03);
    coordinateText[4] = boxText(control_.getRotationY(f));
    coordinateText[5] = boxText(control_.getRotationZ(f));
}

void VisualizerEngine::showFixtureControls() {
    fixtureControlsVisible = true;
}

QStringList VisualizerEngine::cmdFixtureList_Dropdown() {
    showFixtureControls();
    QStringList items;
    // Row 0 names fixture 1, while cmdFixtureList_MenuClick takes the fixture number itself and
    // not the row.
    for (int32_t n = 0; n < shell().state.fixtureCount; ++n) items.append(shell().patchLayout().fixtureIconName(n + 1));
    changed();
    return items;
}

void VisualizerEngine::cmdFixtureList_MenuClick(int32_t item) {
    ShowFixtureCoordinates(item);
    editingFixture = true;
    editingObject = false;
    editedFixture = item;
    shell().patchSelection().clearSelection();
    // Selected as a selection is published, so the fixture list shows it too
    // and nothing mirrored back from the list takes it away again.
    shell().patchSelection().selectFixtures({item}, true);
    fixtureListCaption = shell().patchLayout().fixtureIconName(item);
    changed();
}

// Applies a typed box to the edited fixture and the selected ones, or to the edited object. It
// throws on text that is no number and on an empty selection for X; coordinateText_KeyDown catches
// this and shows the message.
void VisualizerEngine::applyTypedValue(int index) {
    Shell& s = shell();
    const ChannelModel& m = s.state;
    const auto number = [](const QString& text) {
        if (!numberText::isNumber(text)) throw std::runtime_error("Type mismatch");
        return float(numberText::leadingValue(text));
    };
    if (editingFixture) {
        const float value = number(coordinateText[size_t(index)]);
        const auto edited = int16_t(editedFixture);
        if (index == 0) {
            // Both this count and the number are checked before the first fixture moves, so a
            // failure leaves all of them where they were.
            const int32_t n = s.patchSelection().returnSelectCount();
            if (n == 0) throw std::runtime_error("Division by zero");
            const float spacing = control_.getRoomWidth() / 2.0f / float(n);
            control_.setPositionX(edited, value);
            const auto selectedCount = int32_t(s.patchSelection().selectedFixtures().size());
            // Selected fixtures are fanned out along X by fixture number, not by their order in
            // the selection. In a room 20 wide with 4 selected the spacing is 2.5, so fixture 2
            // goes to the value - 7.5 and fixture 5 to the value itself.
            for (int32_t i = 1; i <= m.fixtureCount; ++i)
                if (i != editedFixture && s.patchSelection().isSelected(i))
                    control_.setPositionX(int16_t(i), value + float(i - selectedCount - 1) * spacing);
        } else {
            const auto set = [this, index](int16_t f, float v) {
                switch (index) {
                case 1: control_.setPositionY(f, v); break;
                case 2: control_.setPositionZ(f, v); break;
                case 3: control_.setRotationX(f, v); break;
                case 4: control_.setRotationY(f, v); break;
                default: control_.setRotationZ(f, v); break;
                }
            };
            // The other boxes give the selected fixtures one common value; the edited fixture
            // follows last, selected or not.
            for (int32_t i = 1; i <= m.fixtureCount; ++i)
                if (s.patchSelection().isSelected(i)) set(int16_t(i), value);
            set(edited, index == 3 ? value + 0.03f : value);
        }
    }
    if (editingObject) {
        float v[6];
        // All six boxes are read before anything is set, so one bad text leaves the object as it
        // was.
        for (int k = 0; k < 6; ++k) v[k] = number(coordinateText[size_t(k)]);
        control_.setObjectPlacement(int16_t(editedObject), v[0], v[1], v[2], v[3], v[4], v[5]);
        auto& objects = s.state.tables.objectList;
        if (editedObject >= 1 && size_t(editedObject) <= objects.size()) {
            clsThreeDObject& o = objects[size_t(editedObject) - 1];
            o.x = v[0], o.Y = v[1], o.z = v[2];
            o.xRotation = v[3], o.yRotation = v[4], o.zRotation = v[5];
        }
    }
}

void VisualizerEngine::coordinateText_KeyDown(int index, int keyCode) {
    // Box 6 holds the caption of what is being edited and is not a coordinate.
    if (index < 0 || index > 5) return;
    // Only Enter applies the text; other keys, and an entry that failed, still go on to storing
    // the placements.
    if (keyCode == 13) {
        try {
            applyTypedValue(index);
        } catch (const std::exception& e) {
            shell().prompts().messageBox(QStringLiteral("Error in Coordinate Text Change: ") + QString::fromUtf8(e.what()),
                                         msgBox::OKOnly, QString());
        }
    }
    storeBack();
    changed();
}

void VisualizerEngine::stepCoordinate(int index, int direction) {
    if (index < 0 || index > 5) return;
    const QString& text = coordinateText[size_t(index)];
    if (!numberText::isNumber(text)) {
        shell().prompts().messageBox(QStringLiteral("Error Setting Coordinates:Type mismatch"), msgBox::OKOnly,
                                     QString());
        return;
    }
    // Positions move by 0.5 and angles by 5: from 10, one step up gives 10.5 in boxes 0 to 2 and
    // 15 in boxes 3 to 5. The result then takes the same way as a typed value.
    const double step = index <= 2 ? 0.5 : 5.0;
    coordinateText[size_t(index)] = QString::number(numberText::leadingValue(text) + direction * step);
    coordinateText_KeyDown(index, 13);
}

QString VisualizerEngine::deleteQuestion() const {
    return QStringLiteral("Are you sure you would like to delete object ") + QString::number(editedObject);
}

void VisualizerEngine::deleteSelectedObject() {
    if (editedObject > 0) {
        refreshObjectCollection();
        // Forgotten at once, because the number now belongs to the next object or to none, and a
        // second delete must not take that one.
        editedObject = 0;
    }
    control_.refresh();
    changed();
}

void VisualizerEngine::refreshObjectCollection() {
    auto& objects = shell().state.tables.objectList;
    const auto n = int32_t(objects.size());
    // Scene numbers follow list positions, so each object is taken out and added again. Deleting 2
    // of 3 makes the old 3 the new 2. The removal must come before the erase, while the numbers
    // still match the scene.
    for (int32_t k = 1; k <= n; ++k) control_.removeObject(int16_t(k));
    // The insert dialog's preview (32000) is no record: nothing to remove then.
    if (editedObject >= 1 && editedObject <= n) objects.erase(objects.begin() + (editedObject - 1));
    addObjectsToScene();
}

// ---- Insert object dialog ----

void VisualizerEngine::removePreview() {
    control_.removeObject(previewObjectNumber);
    control_.refresh();
}

void VisualizerEngine::previewModel(const QString& path) {
    // The preview has a single fixed number, so the model shown before has to leave first.
    removePreview();
    control_.addObject(0, 0, 0, 0, 0, 0, 40, 40, 40, 1, 0, 0, path, QStringLiteral("32000"), previewObjectNumber, -1);
}

// Adds a model to the scene and then to the show. The answer is empty when it worked, or when no
// path was given, and otherwise the text to show the operator.
QString VisualizerEngine::insertModelFile(const QString& path, const std::array<float, 3>& scales, int32_t colour) {
    Shell& s = shell();
    if (path.isEmpty()) return {};
    // Written as not above 0 so that a NaN is refused too.
    for (const float scale : scales)
        if (!(scale > 0)) return QStringLiteral("The scale of a model must be above 0.");
    const QString folder = QDir::cleanPath(s.programFolder());
    const QString full = QDir::cleanPath(QFileInfo(path.trimmed()).absoluteFilePath());
    // Both paths are cleaned first, so any ".." is resolved before the comparison. The added slash
    // keeps a sibling folder whose name merely begins with the program folder's name from
    // matching.
    if (!full.startsWith(folder + QLatin1Char('/')))
        return QStringLiteral("Models are inserted from the program folder only.");
    // Stored with the program folder cut off, in the show's backslash form.
    QString stored = full.mid(folder.size());
    stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
    auto& objects = s.state.tables.objectList;
    const auto k = int32_t(objects.size()) + 1;
    // Numbers from the preview's upwards are not given to records, which also keeps k within the
    // 16 bits of a scene number.
    if (k >= previewObjectNumber) return QStringLiteral("The room holds as many objects as it can.");
    const auto [red, green, blue] = colourParts(colour);
    const QString answer = control_.addObject(0, 0, 0, 0, 0, 0, sceneScale(scales[0]), sceneScale(scales[1]),
                                              sceneScale(scales[2]), red, green, blue, s.programPath(stored),
                                              QStringLiteral("object") + QString::number(k), int16_t(k), -1);
    control_.refresh();
    // The record is added only once the control has taken the model; otherwise list positions and
    // scene numbers would no longer match.
    if (answer != QLatin1String("Success!")) return answer;
    clsThreeDObject o;
    o.fileNamePath = stored;
    o.objectAlias = stored;
    o.ObjectColor = colour;
    o.ScaleX = scales[0], o.ScaleY = scales[1], o.Scalez = scales[2];
    objects.push_back(o);
    return {};
}
