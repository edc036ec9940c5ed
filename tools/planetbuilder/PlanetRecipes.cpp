/*
 * Turns a row of a fixed tuning table into the PlanetData from which a planet is built. Recipe
 * copies the row's numbers, seed and weighted level lists, parses its colours, and derives sprite
 * names from the planet's name. Bands and Decorations supply the parts that follow one pattern for
 * all planets. Greens, hills, obstacles and the other placed objects are not filled in here;
 * LevelBuilder::Build lays them out from the result.
 */
#include "PlanetRecipes.h"

#include <string>

using Obstacle = PlanetManager::ObstacleType;
using Air = PlanetManager::AirObstacleType;

namespace {
engine::Color Hex(const char* text) {
    engine::Color c;
    engine::Color::TryParseHex(text, c);
    return c;
}

// Rows are filled by position, so the field order must match the table. Several neighbouring
// fields are floats, and swapping two of them would still compile.
struct Tuning {
    const char* name;
    // LevelBuilder seeds its random numbers with this, so a new value gives a new layout and an
    // unchanged one repeats it.
    unsigned seed;
    // In LevelBuilder this lengthens greens by 1.3, halves the chance of ponds, lowers hills to
    // 0.7 and brings the air steps closer together.
    bool easy;
    // playgroundLenght is a base value: planet_0's 15 becomes 15 * 1.3 = 19.5 as an easy planet,
    // and an ordinary green then varies from 0.7 to 1.3 of that, 13.65 to 25.35.
    float playgroundPercentage, playgroundLenght, hillLenght, minDistBeweenElements;
    const char* palette[7];  // sky top, sky bottom, ground, grass, accent, water, decoration
    const char* birdsColor;
    std::vector<PlanetManager::LevelConfig> obstacles;  // one per quarter of the lap
    // The lap is divided by the number of entries, so four entries make quarters here as well.
    // Air::None has a weight of its own where some steps should stay empty: 2 against 3 for
    // LowIsland in planet_0's first quarter.
    std::vector<PlanetManager::AirLevelConfig> air;
};

// Difficulty grows from planet to planet: fewer and shorter greens, taller obstacles, more
// islands high up.
const std::vector<Tuning>& Tunings() {
    // Built once, on the first call, and kept until the program ends, so references into the table
    // stay valid.
    static const std::vector<Tuning> t = {
        {"planet_0", 1101, true, 0.5f, 15.f, 5.f, 6.f,
         {"#8FD6FF", "#DFF5FF", "#6B4A2E", "#5BD16A", "#FFB341", "#4FB3E8", "#3FA34D"}, "#FFFFFF",
         {{{{Obstacle::Tree, 5}, {Obstacle::PineTree, 3}, {Obstacle::Rocks, 2}, {Obstacle::Hill, 2}, {Obstacle::Houses, 1}}},
          {{{Obstacle::Tree, 4}, {Obstacle::Houses, 3}, {Obstacle::Hill, 3}, {Obstacle::Rocks, 2}}},
          {{{Obstacle::Houses, 3}, {Obstacle::Appartment, 2}, {Obstacle::Hill, 3}, {Obstacle::PineTree, 2}}},
          {{{Obstacle::Appartment, 3}, {Obstacle::Hightrise, 1}, {Obstacle::Hill, 2}, {Obstacle::Houses, 2}}}},
         {{{{Air::LowIsland, 3}, {Air::None, 2}}},
          {{{Air::LowIsland, 2}, {Air::MidIsland, 2}, {Air::FlyingObstacle, 1}}},
          {{{Air::MidIsland, 2}, {Air::HighIsland, 1}, {Air::FlyingObstacle, 1}}},
          {{{Air::HighIsland, 2}, {Air::FlyingBasket, 1}, {Air::FlyingObstacle, 1}}}}},
        {"planet_1", 2202, false, 0.42f, 14.f, 6.f, 6.f,
         {"#FFC37A", "#FFEBC4", "#B5773C", "#9BE06A", "#E0663A", "#3CC7C2", "#D9A04E"}, "#FFE9B0",
         {{{{Obstacle::Rocks, 5}, {Obstacle::Hill, 4}, {Obstacle::Tree, 1}, {Obstacle::Houses, 2}}},
          {{{Obstacle::Rocks, 3}, {Obstacle::Hill, 4}, {Obstacle::Houses, 3}, {Obstacle::PineTree, 1}}},
          {{{Obstacle::Houses, 3}, {Obstacle::Appartment, 3}, {Obstacle::Hill, 3}, {Obstacle::Rocks, 2}}},
          {{{Obstacle::Appartment, 3}, {Obstacle::Hightrise, 2}, {Obstacle::Hill, 3}}}},
         {{{{Air::LowIsland, 2}, {Air::FlyingObstacle, 1}, {Air::None, 2}}},
          {{{Air::MidIsland, 2}, {Air::LowIsland, 1}, {Air::FlyingObstacle, 2}}},
          {{{Air::HighIsland, 2}, {Air::MidIsland, 1}, {Air::FlyingObstacle, 2}}},
          {{{Air::HighIsland, 2}, {Air::FlyingBasket, 2}, {Air::FlyingObstacle, 1}}}}},
        {"planet_2", 3303, false, 0.35f, 12.f, 6.f, 5.f,
         {"#9CC9F0", "#EAF4FB", "#7D8FA3", "#7EE0B5", "#F06C8A", "#8FD3F4", "#BFE3F0"}, "#DDF3FF",
         {{{{Obstacle::PineTree, 5}, {Obstacle::Hill, 3}, {Obstacle::Rocks, 2}, {Obstacle::Houses, 1}}},
          {{{Obstacle::PineTree, 3}, {Obstacle::Appartment, 2}, {Obstacle::Hill, 4}, {Obstacle::Tree, 1}}},
          {{{Obstacle::Appartment, 3}, {Obstacle::Hightrise, 2}, {Obstacle::Hill, 3}, {Obstacle::PineTree, 2}}},
          {{{Obstacle::Hightrise, 3}, {Obstacle::Appartment, 2}, {Obstacle::Hill, 3}}}},
         {{{{Air::LowIsland, 2}, {Air::MidIsland, 1}, {Air::FlyingObstacle, 2}}},
          {{{Air::MidIsland, 2}, {Air::HighIsland, 1}, {Air::FlyingObstacle, 2}}},
          {{{Air::HighIsland, 2}, {Air::FlyingBasket, 1}, {Air::FlyingObstacle, 2}}},
          {{{Air::HighIsland, 1}, {Air::FlyingBasket, 2}, {Air::FlyingObstacle, 2}}}}},
        {"planet_3", 4404, false, 0.3f, 11.f, 7.f, 5.f,
         {"#FFB6E1", "#FFE8F5", "#8A5A3C", "#8CF08A", "#FFE14D", "#8A5A3C", "#FF8FC8"}, "#FFF3A8",
         {{{{Obstacle::Houses, 3}, {Obstacle::Tree, 3}, {Obstacle::Hill, 4}, {Obstacle::Rocks, 2}}},
          {{{Obstacle::Appartment, 3}, {Obstacle::Hightrise, 2}, {Obstacle::Hill, 4}, {Obstacle::PineTree, 1}}},
          {{{Obstacle::Hightrise, 3}, {Obstacle::Appartment, 3}, {Obstacle::Hill, 4}}},
          {{{Obstacle::Hightrise, 4}, {Obstacle::Hill, 4}, {Obstacle::Houses, 1}}}},
         {{{{Air::MidIsland, 2}, {Air::FlyingObstacle, 2}, {Air::LowIsland, 1}}},
          {{{Air::HighIsland, 2}, {Air::FlyingObstacle, 3}}},
          {{{Air::HighIsland, 2}, {Air::FlyingBasket, 2}, {Air::FlyingObstacle, 3}}},
          {{{Air::FlyingBasket, 2}, {Air::HighIsland, 1}, {Air::FlyingObstacle, 3}}}}},
    };
    return t;
}

// Each band reaches a little under the one drawn over it, so no sliver of sky shows between them.
std::vector<PlanetData::Band> Bands(const std::string& p, float r) {
    // With r = 100 the bands span 99.4 to 100, 92 to 99.5 and 0 to 92.2, overlapping by 0.1 and
    // 0.2. Move an edge only together with its neighbour, or the overlap is lost.
    return {{"ground_top", p + "_ground_top", engine::Color::white(), 0.f, 360.f, r - 0.6f, r, 720, 2, true},
            {"ground", p + "_ground", engine::Color::white(), 0.f, 360.f, r - 8.f, r - 0.5f, 720, 1, true},
            {"ground_deep", p + "_ground_deep", engine::Color::white(), 0.f, 360.f, 0.f, r - 7.8f, 360, 0, true}};
}

// Names that start with p need a sprite for each planet; those without it, such as the stars,
// birds, pole and flag, are shared by all planets.
PlanetData::Decorations Decorations(const std::string& p, const char* birdsColor) {
    PlanetData::Decorations d;
    d.stars = {"star_0", "star_1"};
    d.textGround = {"ground_text_0", "ground_text_1"};
    d.brics = {p + "_brick"};
    d.sewers = {p + "_sewer"};
    d.towers = {p + "_tower"};
    d.border = {p + "_tuft"};
    d.birds = {"bird_0", "bird_1"};
    d.cloud1 = p + "_cloud_0";
    d.cloud2 = p + "_cloud_1";
    d.island = p + "_island";
    // LevelBuilder puts together this same name for some flying obstacles, so a new suffix has to
    // be changed there too.
    d.islandSmall = p + "_island_small";
    d.pole = "pole";
    d.flag = "flag";
    d.basket = "basket";
    d.basketBack = "basket_back";
    d.greenSprite = p + "_green";
    d.hillSprite = p + "_fairway";
    d.edgeSprite = p + "_sand";
    d.waterSprite = p + "_water";
    d.skySprite = p + "_sky";
    d.birdsColor = Hex(birdsColor);
    return d;
}
}  // namespace

// Follows the table, so a new row raises the count by itself; valid indices run from 0 to count()
// - 1.
int PlanetRecipes::count() { return static_cast<int>(Tunings().size()); }

PlanetData PlanetRecipes::Recipe(int index) {
    // at() throws std::out_of_range for a bad index, including a negative one, which the cast
    // turns into a huge value.
    const Tuning& t = Tunings().at(static_cast<size_t>(index));
    PlanetData d;
    d.name = t.name;
    d.seed = t.seed;
    const auto* c = t.palette;
    // The order is that of Tuning::palette, and all seven values have the same type, so a mix-up
    // would only show as wrong colours.
    d.palette = {Hex(c[0]), Hex(c[1]), Hex(c[2]), Hex(c[3]), Hex(c[4]), Hex(c[5]), Hex(c[6])};
    // LevelBuilder also reads startDist, firstPlaygroundOffset, minDist and maxDist from the
    // manager; they are not set here and keep their defaults.
    PlanetData::Manager& m = d.manager;
    m.easyPlanet = t.easy;
    m.playgroundPercentage = t.playgroundPercentage;
    m.playgroundLenght = t.playgroundLenght;
    m.hillLenght = t.hillLenght;
    m.minDistBeweenElements = t.minDistBeweenElements;
    // From here to birdsHeight the values are the same for all planets; one that should differ
    // needs a field in Tuning.
    m.outerGrassDist = 0.3f;
    m.topGrassDist = 0.6f;
    m.cloudDist1 = 6.5f;
    m.cloudDist2 = 30.f;
    m.birdsHeight = 18.f;
    // Both lists are copied, so changing the returned planet leaves the shared table as it was.
    m.obstacleLevels = t.obstacles;
    m.airObstacleLevels = t.air;
    d.bands = Bands(t.name, radius);
    // From far to near the factor rises from 0.15 to 0.5 and the radius from 3 to 2 units below
    // the surface. The std::string is needed because two C strings cannot be joined with +.
    d.parallax = {{std::string(t.name) + "_parallax_far", 0.15f, radius - 3.f, 0.f, engine::Color::white()},
                  {std::string(t.name) + "_parallax_mid", 0.3f, radius - 2.5f, 1.f, engine::Color::white()},
                  {std::string(t.name) + "_parallax_near", 0.5f, radius - 2.f, 2.f, engine::Color::white()}};
    d.decorations = Decorations(t.name, t.birdsColor);
    return d;
}
