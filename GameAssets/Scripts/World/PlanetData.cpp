/*
 * Reads a planet's JSON into PlanetData and writes it back out. Load hands Reader::Read a callback
 * that walks the document from the top; each Read helper gets the Reader for one node, names the
 * keys it expects, checks the ranges and returns a filled struct by value. A failed check goes
 * through Fail or FailField, and the helpers count on those calls not coming back. ToJson is the
 * mirror of that walk and shares the two name tables with it, so a new field needs its key in the
 * ExpectObject list, in the reading code and in ToJson.
 */
#include "World/PlanetData.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "GameAssetsReader.h"
#include "engine/platform/AtomicFile.h"

using nlohmann::json;
using Reader = Game::GameAssetsReader;
using Obstacle = PlanetManager::ObstacleType;
using Air = PlanetManager::AirObstacleType;

namespace {
// The position in the table is the enum value: "Rocks" at index 4 becomes ObstacleType 4. The
// order therefore has to follow PlanetManager::ObstacleType, and the compiler will not notice a
// mismatch. The spelling is what the files contain, so changing an entry makes existing planets
// unreadable.
constexpr const char* kObstacleNames[] = {"Hill", "Houses", "Appartment", "Hightrise", "Rocks", "PineTree", "Tree"};
// The same rule for AirObstacleType: "HighIsland" at index 2 is value 2.
constexpr const char* kAirNames[] = {"LowIsland", "MidIsland", "HighIsland", "FlyingBasket", "FlyingObstacle"};

// Looks a name up by exact, case-sensitive match and casts its index. "None" is not in the tables
// and maps to -1, so callers that need a real type must reject it themselves. No return follows
// Fail, so Fail must never return.
template <class E, size_t N>
E EnumByName(const Reader& r, const char* const (&names)[N]) {
    const std::string s = r.String();
    if (s == "None") return static_cast<E>(-1);
    for (size_t i = 0; i < N; ++i)
        if (s == names[i]) return static_cast<E>(i);
    r.Fail("unknown value \"" + s + "\"");
}
// Inverse of EnumByName. Everything outside the table is written as "None": -1, but also 7 for the
// ground obstacles, whose last index is 6. Reading that back gives -1.
template <class E, size_t N>
std::string NameOf(E e, const char* const (&names)[N]) {
    const int i = static_cast<int>(e);
    return i >= 0 && static_cast<size_t>(i) < N ? names[i] : "None";
}

// Numbers are written with five decimals so the files read and diff well.
double Tidy(float v) { return std::round(static_cast<double>(v) * 1e5) / 1e5; }

// Each channel is clamped to 0..1, scaled to 0..255 and rounded, so 0.5 becomes 127.5, then 128,
// and is written as 80. Values above 1 are cut to FF.
std::string Hex(engine::Color c) {
    auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
    char buf[16];
    // Alpha is left out once it rounds to 255, not only when it is exactly 1: 0.999 gives 254.7
    // and so the short form. The long form is nine characters plus the terminator, which fits the
    // buffer.
    if (byte(c.a) == 255)
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    else
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

// The test is written as "not above zero" so that NaN fails as well as zero and negative values.
float Positive(const Reader& r, std::string_view key) {
    const float v = r[key].Float();
    if (!(v > 0.f)) r.FailField(key, "must be positive");
    return v;
}
int AtLeastOne(const Reader& r, std::string_view key) {
    const int v = r[key].Int();
    if (v < 1) r.FailField(key, "must be at least 1");
    return v;
}
// Equal radii fail too, since a ring needs some thickness. The start radius has no lower limit of
// its own; callers check endRadius with Positive first.
void CheckRadii(const Reader& r, float startRadius, float endRadius) {
    if (!(startRadius < endRadius)) r.FailField("startRadius", "must be below endRadius");
}
// A blank entry fails in both modes. `required` only decides whether the list itself may be empty.
std::vector<std::string> Names(const Reader& r, std::string_view key, bool required) {
    auto out = r[key].Array<std::string>([](const Reader& e) { return e.NonEmptyString(); });
    if (required && out.empty()) r.FailField(key, "needs at least one entry");
    return out;
}

// The fallback covers a missing key only. A key that is present is always parsed as a colour.
engine::Color ColorOr(const Reader& r, std::string_view key, engine::Color fallback) {
    return r.Has(key) ? r[key].Color() : fallback;
}

// The values are matched to Palette's members by position, and all seven have the same type.
// Reordering the members without reordering this list would swap colours with no compile error.
PlanetData::Palette ReadPalette(const Reader& r) {
    r.ExpectObject({"skyTop", "skyBottom", "ground", "grass", "accent", "water", "decoration"});
    return {r["skyTop"].Color(), r["skyBottom"].Color(), r["ground"].Color(), r["grass"].Color(),
            r["accent"].Color(), r["water"].Color(), r["decoration"].Color()};
}

// Reads one level, an array of type and weight pairs, in file order. An empty level, a weight of
// 0, a repeated type and the type "None" are all accepted. E has to be the enum that `names`
// belongs to, because the index is cast to it.
template <class Config, class E, size_t N>
Config ReadLevel(const Reader& r, const char* const (&names)[N]) {
    Config c;
    for (size_t i = 0; i < r.Size(); ++i) {
        const Reader e = r.At(i);
        e.ExpectObject({"type", "weight"});
        const int weight = e["weight"].Int();
        if (weight < 0) e.FailField("weight", "must not be negative");
        c.obstacles.push_back({EnumByName<E>(e["type"], names), weight});
    }
    return c;
}

// The odd spellings of some keys are part of the file format and appear again in ToJson, so they
// can only change together with the planet files. The two lengths and borderDist must be above
// zero; the other distances, heights and speeds take any number.
PlanetData::Manager ReadManager(const Reader& r) {
    r.ExpectObject({"startDist", "firstPlaygroundOffset", "playgroundPercentage", "playgroundLenght", "hillLenght",
                    "minDistBeweenElements", "easyPlanet", "minDist", "maxDist", "outerGrassDist", "topGrassDist",
                    "borderDist", "cloudDist1", "cloudDist2", "birdsHeight", "cloudsRotationSpeed",
                    "birdsRotationSpeed", "obstacleLevels", "airObstacleLevels"});
    PlanetData::Manager m;
    m.startDist = r["startDist"].Float();
    m.firstPlaygroundOffset = r["firstPlaygroundOffset"].Float();
    m.playgroundPercentage = r["playgroundPercentage"].Float();
    m.playgroundLenght = Positive(r, "playgroundLenght");
    m.hillLenght = Positive(r, "hillLenght");
    m.minDistBeweenElements = r["minDistBeweenElements"].Float();
    m.easyPlanet = r["easyPlanet"].Bool();
    m.minDist = r["minDist"].Float();
    m.maxDist = r["maxDist"].Float();
    // Equal values pass, which makes the range a single distance: 5 and 5 is fine, 5 and 4 fails.
    if (m.maxDist < m.minDist) r.FailField("maxDist", "must not be below minDist");
    m.outerGrassDist = r["outerGrassDist"].Float();
    m.topGrassDist = r["topGrassDist"].Float();
    m.borderDist = Positive(r, "borderDist");
    m.cloudDist1 = r["cloudDist1"].Float();
    m.cloudDist2 = r["cloudDist2"].Float();
    m.birdsHeight = r["birdsHeight"].Float();
    m.cloudsRotationSpeed = r["cloudsRotationSpeed"].Float();
    m.birdsRotationSpeed = r["birdsRotationSpeed"].Float();
    // The outer array holds the levels and each inner array the choices of one level, so a level's
    // number is its position in the file.
    m.obstacleLevels = r["obstacleLevels"].Array<PlanetManager::LevelConfig>(
        [](const Reader& e) { return ReadLevel<PlanetManager::LevelConfig, Obstacle>(e, kObstacleNames); });
    m.airObstacleLevels = r["airObstacleLevels"].Array<PlanetManager::AirLevelConfig>(
        [](const Reader& e) { return ReadLevel<PlanetManager::AirLevelConfig, Air>(e, kAirNames); });
    return m;
}

// color and sortingOrder may be missing from the file; a missing color means white. ToJson writes
// both every time, so a saved file can hold keys the loaded one did not.
PlanetData::Band ReadBand(const Reader& r) {
    r.ExpectObject({"name", "sprite", "color", "startAngle", "angle", "startRadius", "endRadius", "precision",
                    "sortingOrder", "realDistanceUV"});
    PlanetData::Band b;
    b.name = r["name"].NonEmptyString();
    b.sprite = r["sprite"].NonEmptyString();
    b.color = ColorOr(r, "color", engine::Color::white());
    b.startAngle = r["startAngle"].Float();
    b.angle = Positive(r, "angle");
    b.startRadius = r["startRadius"].Float();
    b.endRadius = Positive(r, "endRadius");
    CheckRadii(r, b.startRadius, b.endRadius);
    b.precision = AtLeastOne(r, "precision");
    r.Optional("sortingOrder", b.sortingOrder);
    b.realDistanceUV = r["realDistanceUV"].Bool();
    return b;
}

// A key is a bare array of four numbers whose meaning comes from the position, in the order
// WaveJson writes them.
engine::AnimationCurve ReadWave(const Reader& r) {
    std::vector<engine::Keyframe> keys;
    for (size_t i = 0; i < r.Size(); ++i) {
        const Reader k = r.At(i);
        // Checked before the elements are read, so a short or long key is reported as a whole with
        // the expected layout.
        if (k.Size() != 4) k.Fail("needs [time, value, inTangent, outTangent]");
        keys.push_back({k.At(0).Float(), k.At(1).Float(), k.At(2).Float(), k.At(3).Float()});
    }
    if (keys.size() < 2) r.Fail("needs at least 2 keys");
    return engine::AnimationCurve(std::move(keys));
}

// Serves both lists: greens pass hasHole as true, hills as false. The flag picks the key list as
// well as the fields read, and has to agree with greenJson in ToJson.
PlanetData::Green ReadGreen(const Reader& r, bool hasHole) {
    if (hasHole)
        r.ExpectObject({"startAngle", "angle", "angleDiff", "startRadius", "endRadius", "precision", "holePos", "wave",
                        "isFlying", "islandIndex", "altitude", "rotation"});
    else
        r.ExpectObject({"startAngle", "angle", "angleDiff", "startRadius", "endRadius", "precision", "wave"});
    PlanetData::Green g;
    g.startAngle = r["startAngle"].Float();
    g.angle = Positive(r, "angle");
    g.angleDiff = r["angleDiff"].Float();
    g.startRadius = r["startRadius"].Float();
    g.endRadius = Positive(r, "endRadius");
    CheckRadii(r, g.startRadius, g.endRadius);
    g.precision = AtLeastOne(r, "precision");
    g.wave = ReadWave(r["wave"]);
    // A hill ends here, and its hole, island, altitude and rotation members keep the values
    // PlanetData gives them.
    if (!hasHole) return g;
    g.holePos = r["holePos"].Float();
    // Both ends are allowed, so 0 and 1 pass.
    if (g.holePos < 0.f || g.holePos > 1.f) r.FailField("holePos", "must be within 0..1");
    g.isFlying = r["isFlying"].Bool();
    g.islandIndex = r["islandIndex"].Int();
    if (g.islandIndex < 0 || g.islandIndex > 3) r.FailField("islandIndex", "must be 0, 1, 2 (islands) or 3 (basket)");
    g.altitude = r["altitude"].Float();
    g.rotation = r["rotation"].Float();
    return g;
}

// The ring checks are those of a green, but a pond has no wave. angleDiff may be zero or negative.
PlanetData::Pond ReadPond(const Reader& r) {
    r.ExpectObject({"startAngle", "angle", "angleDiff", "startRadius", "endRadius", "precision"});
    PlanetData::Pond p;
    p.startAngle = r["startAngle"].Float();
    p.angle = Positive(r, "angle");
    p.angleDiff = r["angleDiff"].Float();
    p.startRadius = r["startRadius"].Float();
    p.endRadius = Positive(r, "endRadius");
    CheckRadii(r, p.startRadius, p.endRadius);
    p.precision = AtLeastOne(r, "precision");
    return p;
}

// The flags choose one of three layouts: typed has type, sprite and scale; sized has width and
// depth but no sprite; with neither it is sprite and scale. Do not set both, because the typed key
// list has no width or depth while the sized branch reads them.
PlanetData::Placed ReadPlaced(const Reader& r, bool typed, bool sized) {
    PlanetData::Placed p;
    if (typed) {
        r.ExpectObject({"type", "sprite", "at", "height", "scale"});
        p.type = EnumByName<Obstacle>(r["type"], kObstacleNames);
        // EnumByName lets "None" through for the level lists, so a placed obstacle has to refuse
        // it here.
        if (p.type == Obstacle::None) r.FailField("type", "an obstacle needs a type");
        // "Hill" is a valid name in the shared table, but a hill needs radii and a wave, which
        // only ReadGreen reads.
        if (p.type == Obstacle::Hill) r.FailField("type", "hills are listed under \"hills\"");
    } else if (sized) {
        r.ExpectObject({"at", "height", "width", "depth"});
    } else {
        r.ExpectObject({"sprite", "at", "height", "scale"});
    }
    p.at = r["at"].Float();
    p.height = r["height"].Float();
    if (sized) {
        p.width = Positive(r, "width");
        p.depth = Positive(r, "depth");
    } else {
        p.sprite = r["sprite"].NonEmptyString();
        p.scale = Positive(r, "scale");
    }
    return p;
}

// Unlike in a band, sortingOrder is required here and is a float, so a layer can sit between two
// whole numbers.
PlanetData::Parallax ReadParallax(const Reader& r) {
    r.ExpectObject({"sprite", "speed", "radius", "sortingOrder", "color"});
    PlanetData::Parallax p;
    p.sprite = r["sprite"].NonEmptyString();
    p.speed = r["speed"].Float();
    p.radius = Positive(r, "radius");
    p.sortingOrder = r["sortingOrder"].Float();
    p.color = ColorOr(r, "color", engine::Color::white());
    return p;
}

// brics and towers may be empty lists and cloud1 and cloud2 may be missing. Every other sprite or
// list must be filled in.
PlanetData::Decorations ReadDecorations(const Reader& r) {
    r.ExpectObject({"stars", "textGround", "brics", "sewers", "towers", "border", "birds", "cloud1", "cloud2",
                    "island", "islandSmall", "pole", "flag", "basket", "basketBack", "greenSprite", "hillSprite",
                    "edgeSprite", "waterSprite", "skySprite", "birdsColor"});
    PlanetData::Decorations d;
    // The decoration walk draws from these whenever the planet has a radius.
    d.stars = Names(r, "stars", true);
    d.textGround = Names(r, "textGround", true);
    d.brics = Names(r, "brics", false);
    d.sewers = Names(r, "sewers", true);
    d.towers = Names(r, "towers", false);
    d.border = Names(r, "border", true);
    d.birds = Names(r, "birds", true);
    r.Optional("cloud1", d.cloud1);
    r.Optional("cloud2", d.cloud2);
    // Pairs each required key with the member it fills. Only the first entry spells out std::pair;
    // the braces after it take their type from that one, so keep it written out if the order
    // changes.
    for (auto [key, out] : {std::pair{"island", &d.island}, {"islandSmall", &d.islandSmall}, {"pole", &d.pole},
                            {"flag", &d.flag}, {"basket", &d.basket}, {"basketBack", &d.basketBack},
                            {"greenSprite", &d.greenSprite}, {"hillSprite", &d.hillSprite},
                            {"edgeSprite", &d.edgeSprite}, {"waterSprite", &d.waterSprite},
                            {"skySprite", &d.skySprite}})
        *out = r[key].NonEmptyString();
    d.birdsColor = r["birdsColor"].Color();
    return d;
}
}  // namespace

// Everything is read into a local planet first, so a failure at any field leaves this object as it
// was. The path is split because Reader::Read takes the folder and the file name separately.
bool PlanetData::Load(const std::string& path, std::string& error) {
    const std::filesystem::path p(path);
    PlanetData loaded;
    const bool ok = Reader::Read(p.parent_path().string(), p.filename().string(), [&](const Reader& r) {
        r.ExpectObject({"name", "seed", "palette", "manager", "bands", "greens", "hills", "ponds", "obstacles",
                        "airObstacles", "rebounds", "slowMoAreas", "parallax", "decorations"});
        loaded.name = r["name"].NonEmptyString();
        // Read as a signed number and checked before the cast; otherwise -1 would turn into
        // 4294967295 without a message.
        const int seed = r["seed"].Int();
        if (seed < 0) r.FailField("seed", "must not be negative");
        loaded.seed = static_cast<unsigned>(seed);
        loaded.palette = ReadPalette(r["palette"]);
        loaded.manager = ReadManager(r["manager"]);
        loaded.bands = r["bands"].Array<Band>(ReadBand);
        // Only the count is checked. That the first entry is the main ground is up to the file,
        // and the order is kept.
        if (loaded.bands.empty()) r.FailField("bands", "needs the main ground band first");
        loaded.greens = r["greens"].Array<Green>([](const Reader& e) { return ReadGreen(e, true); });
        // Greens are required, while hills, ponds and the placed lists may be empty.
        if (loaded.greens.empty()) r.FailField("greens", "needs at least one green");
        loaded.hills = r["hills"].Array<Green>([](const Reader& e) { return ReadGreen(e, false); });
        loaded.ponds = r["ponds"].Array<Pond>(ReadPond);
        loaded.obstacles = r["obstacles"].Array<Placed>([](const Reader& e) { return ReadPlaced(e, true, false); });
        loaded.airObstacles = r["airObstacles"].Array<Placed>([](const Reader& e) { return ReadPlaced(e, false, false); });
        loaded.rebounds = r["rebounds"].Array<Placed>([](const Reader& e) { return ReadPlaced(e, false, false); });
        loaded.slowMoAreas = r["slowMoAreas"].Array<Placed>([](const Reader& e) { return ReadPlaced(e, false, true); });
        loaded.parallax = r["parallax"].Array<Parallax>(ReadParallax);
        loaded.decorations = ReadDecorations(r["decorations"]);
    }, error);
    // The only place where the object changes, once every field has passed.
    if (ok) *this = std::move(loaded);
    return ok;
}

// The extension is appended rather than replaced, so a name with a dot stays whole: "Moon.2"
// becomes "Moon.2.json".
std::string PlanetData::PathOf(const std::string& dataPath, const std::string& templateName) {
    return (std::filesystem::path(dataPath) / folder / (templateName + ".json")).string();
}

namespace {
// Starts as an explicit array so that a curve without keys is written as [] and not null. The four
// values must stay in the order ReadWave reads them.
json WaveJson(const engine::AnimationCurve& wave) {
    json keys = json::array();
    for (const engine::Keyframe& k : wave.keys())
        keys.push_back({Tidy(k.time), Tidy(k.value), Tidy(k.inTangent), Tidy(k.outTangent)});
    return keys;
}
// Writes the layout ReadPlaced expects for the same two flags, so a key belongs here only if that
// layout lists it.
json PlacedJson(const PlanetData::Placed& p, bool typed, bool sized) {
    json j;
    if (typed) j["type"] = NameOf(p.type, kObstacleNames);
    j["at"] = Tidy(p.at);
    j["height"] = Tidy(p.height);
    if (sized) {
        j["width"] = Tidy(p.width);
        j["depth"] = Tidy(p.depth);
    } else {
        j["sprite"] = p.sprite;
        j["scale"] = Tidy(p.scale);
    }
    return j;
}
template <class Config, size_t N>
json LevelsJson(const std::vector<Config>& levels, const char* const (&names)[N]) {
    json out = json::array();
    for (const Config& c : levels) {
        // Created for each level even when it has no entries. An empty level is written as [] and
        // the levels after it keep their numbers.
        json entries = json::array();
        for (const auto& e : c.obstacles) entries.push_back({{"type", NameOf(e.type, names)}, {"weight", e.weight}});
        out.push_back(entries);
    }
    return out;
}
}  // namespace

// Optional values are written too, so the result spells out the whole planet. nlohmann::json sorts
// object keys by name, so the order of the assignments does not show in the file.
json PlanetData::ToJson() const {
    const Manager& m = manager;
    json j;
    j["name"] = name;
    j["seed"] = seed;
    j["palette"] = {{"skyTop", Hex(palette.skyTop)}, {"skyBottom", Hex(palette.skyBottom)},
                    {"ground", Hex(palette.ground)}, {"grass", Hex(palette.grass)}, {"accent", Hex(palette.accent)},
                    {"water", Hex(palette.water)}, {"decoration", Hex(palette.decoration)}};
    // Tidy goes through double, so the float 0.1 is written as 0.1 and not 0.10000000149. The
    // price is a step of 0.00001: 0.000004 is written as 0.
    j["manager"] = {{"startDist", Tidy(m.startDist)},
                    {"firstPlaygroundOffset", Tidy(m.firstPlaygroundOffset)},
                    {"playgroundPercentage", Tidy(m.playgroundPercentage)},
                    {"playgroundLenght", Tidy(m.playgroundLenght)},
                    {"hillLenght", Tidy(m.hillLenght)},
                    {"minDistBeweenElements", Tidy(m.minDistBeweenElements)},
                    {"easyPlanet", m.easyPlanet},
                    {"minDist", Tidy(m.minDist)},
                    {"maxDist", Tidy(m.maxDist)},
                    {"outerGrassDist", Tidy(m.outerGrassDist)},
                    {"topGrassDist", Tidy(m.topGrassDist)},
                    {"borderDist", Tidy(m.borderDist)},
                    {"cloudDist1", Tidy(m.cloudDist1)},
                    {"cloudDist2", Tidy(m.cloudDist2)},
                    {"birdsHeight", Tidy(m.birdsHeight)},
                    {"cloudsRotationSpeed", Tidy(m.cloudsRotationSpeed)},
                    {"birdsRotationSpeed", Tidy(m.birdsRotationSpeed)},
                    {"obstacleLevels", LevelsJson(m.obstacleLevels, kObstacleNames)},
                    {"airObstacleLevels", LevelsJson(m.airObstacleLevels, kAirNames)}};
    // The list is made before the loop because push_back alone would leave the key null when there
    // is nothing to add. The lists below do the same.
    j["bands"] = json::array();
    for (const Band& b : bands)
        j["bands"].push_back({{"name", b.name}, {"sprite", b.sprite}, {"color", Hex(b.color)},
                              {"startAngle", Tidy(b.startAngle)}, {"angle", Tidy(b.angle)},
                              {"startRadius", Tidy(b.startRadius)}, {"endRadius", Tidy(b.endRadius)},
                              {"precision", b.precision}, {"sortingOrder", b.sortingOrder},
                              {"realDistanceUV", b.realDistanceUV}});
    // The extra keys are written for greens only, since ReadGreen does not list them for hills.
    auto greenJson = [](const Green& g, bool hasHole) {
        json o = {{"startAngle", Tidy(g.startAngle)}, {"angle", Tidy(g.angle)}, {"angleDiff", Tidy(g.angleDiff)},
                  {"startRadius", Tidy(g.startRadius)}, {"endRadius", Tidy(g.endRadius)},
                  {"precision", g.precision}, {"wave", WaveJson(g.wave)}};
        if (hasHole) {
            o["holePos"] = Tidy(g.holePos);
            o["isFlying"] = g.isFlying;
            o["islandIndex"] = g.islandIndex;
            o["altitude"] = Tidy(g.altitude);
            o["rotation"] = Tidy(g.rotation);
        }
        return o;
    };
    j["greens"] = json::array();
    for (const Green& g : greens) j["greens"].push_back(greenJson(g, true));
    j["hills"] = json::array();
    for (const Green& g : hills) j["hills"].push_back(greenJson(g, false));
    j["ponds"] = json::array();
    for (const Pond& p : ponds)
        j["ponds"].push_back({{"startAngle", Tidy(p.startAngle)}, {"angle", Tidy(p.angle)},
                              {"angleDiff", Tidy(p.angleDiff)}, {"startRadius", Tidy(p.startRadius)},
                              {"endRadius", Tidy(p.endRadius)}, {"precision", p.precision}});
    // The two flags of each call must match those Load passes to ReadPlaced for the same list, or
    // the file is written in a layout that is not the one read.
    auto placedList = [](const std::vector<Placed>& list, bool typed, bool sized) {
        json out = json::array();
        for (const Placed& p : list) out.push_back(PlacedJson(p, typed, sized));
        return out;
    };
    j["obstacles"] = placedList(obstacles, true, false);
    j["airObstacles"] = placedList(airObstacles, false, false);
    j["rebounds"] = placedList(rebounds, false, false);
    j["slowMoAreas"] = placedList(slowMoAreas, false, true);
    j["parallax"] = json::array();
    for (const Parallax& p : parallax)
        j["parallax"].push_back({{"sprite", p.sprite}, {"speed", Tidy(p.speed)}, {"radius", Tidy(p.radius)},
                                 {"sortingOrder", Tidy(p.sortingOrder)}, {"color", Hex(p.color)}});
    const Decorations& d = decorations;
    j["decorations"] = {{"stars", d.stars}, {"textGround", d.textGround}, {"brics", d.brics}, {"sewers", d.sewers},
                        {"towers", d.towers}, {"border", d.border}, {"birds", d.birds}, {"cloud1", d.cloud1},
                        {"cloud2", d.cloud2}, {"island", d.island}, {"islandSmall", d.islandSmall},
                        {"pole", d.pole}, {"flag", d.flag}, {"basket", d.basket}, {"basketBack", d.basketBack},
                        {"greenSprite", d.greenSprite}, {"hillSprite", d.hillSprite}, {"edgeSprite", d.edgeSprite},
                        {"waterSprite", d.waterSprite}, {"skySprite", d.skySprite},
                        {"birdsColor", Hex(d.birdsColor)}};
    return j;
}

// Indents by one space and ends with a newline. Load's range checks do not run here, so values
// changed in memory are first checked when the file is next loaded. `error` is set only when the
// write fails.
bool PlanetData::Save(const std::string& path, std::string& error) const {
    const std::string text = ToJson().dump(1) + "\n";
    if (engine::AtomicFile::Write(path, text)) return true;
    error = path + ": could not be written";
    return false;
}
