/*
 * Fills a planet's course data by walking the surface from the tee once round, tracking the
 * distance walked as an arc length s. The ground walk lays greens, ponds, hills and obstacle
 * clusters, each step returning the arc length where it ended, and a second pass adds any obstacle
 * kind the dice left out. The air walk then does the same for islands, flying obstacles and
 * rebounds. Shapes come from scratch mesh components whose settled values are copied into the
 * data. The radius and perimeter must be set first, since both walks turn distances into angles
 * and levels with them.
 */
#include "LevelBuilder.h"

#include <algorithm>
#include <cmath>

#include "World/PlaygroundMesh.h"
#include "World/WaterMesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

using engine::Random;
using Obstacle = PlanetManager::ObstacleType;
using Air = PlanetManager::AirObstacleType;

namespace {
// Degrees per radian: an arc length divided by the radius and multiplied by this is an angle in
// degrees. On a radius of 1000, an arc of 500 is 28.65 degrees.
constexpr float kDeg = 57.295779f;
// The ground past each goal (feet) where greens are laid more often: the planet's own share of
// greens plus kGoalZoneGreens (later planets keep fewer greens than earlier ones).
constexpr float kGoalZone = 500.f;
// Added to the planet's share, not multiplied: a share of 0.3 becomes 0.65 inside the zone.
constexpr float kGoalZoneGreens = 0.35f;

// Both sprite slots must be filled because AddCluster draws one of the two at random; a kind with
// a single picture lists it twice.
struct ObstacleArt {
    const char* sprites[2];
    float width;
    int maxCount;
};
// Sprite suffixes, widths (world units) and cluster sizes of each obstacle kind.
ObstacleArt ArtOf(Obstacle type) {
    switch (type) {
        case Obstacle::Houses: return {{"_house_0", "_house_1"}, 2.9f, 3};
        case Obstacle::Appartment: return {{"_apartment", "_apartment"}, 2.5f, 2};
        case Obstacle::Hightrise: return {{"_highrise", "_highrise"}, 2.4f, 1};
        case Obstacle::Rocks: return {{"_rock_0", "_rock_1"}, 1.5f, 2};
        case Obstacle::PineTree: return {{"_pine", "_pine"}, 1.25f, 4};
        case Obstacle::Tree: return {{"_tree", "_tree"}, 1.7f, 4};
        // Hill and None are diverted by the callers before they get here, so this is only a
        // fallback.
        default: return {{"_rock_0", "_rock_0"}, 1.5f, 1};
    }
}

// A mesh component on a scratch object, so the authoring operations run exactly as in a scene.
template <class Mesh>
Mesh* Scratch(const char* name) {
    // The returned mesh belongs to this object and lives until Discard, so its values must be
    // copied out before that call.
    engine::GameObject* go = engine::GameObject::Create(name);
    return go->AddComponent<Mesh>();
}
// Destroys the whole scratch object through its component, not the component alone.
void Discard(engine::Component* c) { engine::Object::Destroy(c->gameObject()); }
}  // namespace

// One seed drives every draw in a fixed order, so adding, removing or reordering a Random call
// anywhere below changes the rest of the course for that seed. The lists are cleared first, so
// building the same planet again replaces its course instead of adding to it. The goals in m_goals
// are only read here.
void LevelBuilder::Build(PlanetData& planet) {
    Random::InitState(planet.seed);
    m_radius = planet.radius();
    m_perimeter = 2.f * 3.1415927f * m_radius;
    m_used.clear();
    planet.greens.clear();
    planet.hills.clear();
    planet.ponds.clear();
    planet.obstacles.clear();
    planet.airObstacles.clear();
    planet.rebounds.clear();
    planet.slowMoAreas.clear();
    LayGround(planet);
    // Must follow LayGround: it looks for missing kinds in the finished lists and for room in the
    // spans recorded in m_used.
    EnsureEveryObstacleType(planet);
    m_airTypes.clear();
    LayAir(planet);
    EnsureEveryAirType(planet);
    engine::Runtime::Instance().Reset();
}

// Splits the lap into equal parts, one per level. With 3 levels on a perimeter of 900, s = 650
// gives 2.17, so level 2; s = 900 would give 3 and is clamped to 2. Returns -1 when there are no
// levels, which callers must test before indexing.
int LevelBuilder::LevelAt(float s, size_t levelCount) const {
    if (levelCount == 0) return -1;
    const int level = static_cast<int>(s / m_perimeter * static_cast<float>(levelCount));
    return std::clamp(level, 0, static_cast<int>(levelCount) - 1);
}

// True if a goal lies in the span widened by 2 at both ends: for s = 100 and length 20, strictly
// between 98 and 122.
bool LevelBuilder::NearGoal(float s, float length) const {
    return std::any_of(m_goals.begin(), m_goals.end(), [&](float g) { return g > s - 2.f && g < s + length + 2.f; });
}

// Keeps a gap of at least 2 to every recorded span. With 100 to 120 in use, a piece of length 10
// fits at s = 88 or s = 122, but not at 89.
bool LevelBuilder::Free(float s, float length) const {
    return std::none_of(m_used.begin(), m_used.end(), [&](const Span& u) { return s < u.end + 2.f && s + length > u.start - 2.f; });
}

void LevelBuilder::LayGround(PlanetData& planet) {
    const PlanetData::Manager& m = planet.manager;
    const float limit = m_perimeter - 25.f;  // the ground behind the tee stays clear
    const float greenScale = m.easyPlanet ? 1.3f : 1.f;
    const float pondChance = m.easyPlanet ? 0.1f : 0.2f;
    size_t goal = 0;
    float s = AddGreen(planet, m.startDist + m.firstPlaygroundOffset, m.playgroundLenght * greenScale);
    while (s < limit) {
        // The gap is added before anything is chosen, so it separates neighbours even when the
        // step ends up laying nothing. Goals already behind s are then skipped, so the index
        // points at the next one ahead.
        s += m.minDistBeweenElements + Random::Range(m.minDist, m.maxDist) * 8.f;
        while (goal < m_goals.size() && m_goals[goal] < s) ++goal;
        // Each distance goal has a green starting just before it, so a hole there reaches it.
        if (goal < m_goals.size() && s + 40.f > m_goals[goal]) {
            // With a goal at 500, s = 470 moves forward to 498, while s = 499 stays put so the
            // green can't start behind the walk. The length is at least 12 before scaling.
            s = AddGreen(planet, std::max(s, m_goals[goal] - 2.f), std::max(m.playgroundLenght, 12.f) * greenScale);
            ++goal;
            continue;
        }
        // Tested after the goal green, so a goal close to the limit still gets one. As s only
        // grows, the walk ends here.
        if (s + m.playgroundLenght * 1.3f > limit) break;
        // Past a goal, where the drives that first reach it come down, greens come more often, so
        // that a drive beyond the goal soon rests on a green and holes out. Past the last goal the
        // zone runs to the end of the lap, without ponds.
        const bool pastLastGoal = goal == m_goals.size();
        // The goal > 0 test guards m_goals[goal - 1]. With no goals at all, pastLastGoal is true
        // from the start, so the lap has no ponds and keeps the plain share of greens.
        const bool pastGoal = goal > 0 && (pastLastGoal || s < m_goals[goal - 1] + kGoalZone);
        const float greenChance = pastGoal ? m.playgroundPercentage + kGoalZoneGreens : m.playgroundPercentage;
        if (Random::value() < greenChance) {
            s = AddGreen(planet, s, m.playgroundLenght * greenScale * Random::Range(0.7f, 1.3f));
            continue;
        }
        // A second draw, made only when no green was laid: with a green share of 0.4 and a pond
        // chance of 0.2, ponds take 0.12 of these steps.
        if (!pastLastGoal && Random::value() < pondChance) {
            s = AddPond(planet, s);
            continue;
        }
        const int level = LevelAt(s, m.obstacleLevels.size());
        const Obstacle type = level < 0 ? Obstacle::None : m.obstacleLevels[static_cast<size_t>(level)].GetRandomType();
        // Leaves open ground: nothing is recorded in m_used, and the next pass adds another gap.
        if (type == Obstacle::None) continue;
        s = type == Obstacle::Hill ? AddHill(planet, s) : AddCluster(planet, s, type);
    }
}

// Lays a green from s and returns its end. Surface angles start at -90 degrees, the tee, so s =
// 500 on a radius of 1000 starts at -61.35. One wave is asked for per full 7 of length, with a
// minimum of one: 20 gives 2, and 5 gives 1.
float LevelBuilder::AddGreen(PlanetData& planet, float s, float length) {
    auto* mesh = Scratch<PlaygroundMesh>("green");
    mesh->SetWave(engine::AnimationCurve({{0.f, 0.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}));
    const int waves = std::max(1, static_cast<int>(length / 7.f));
    mesh->Configure(-90.f + s / m_radius * kDeg, length / m_radius * kDeg, m_radius, Random::Range(0.25f, 0.5f), waves,
                    waves - 1, true);
    PlanetData::Green g;
    g.startAngle = mesh->startAngle;
    g.angle = mesh->angle;
    g.angleDiff = 0.f;
    g.startRadius = m_radius - 1.f;
    g.endRadius = mesh->endRadius;
    g.precision = mesh->precision;
    g.holePos = mesh->holePos;
    g.wave = mesh->wave();
    planet.greens.push_back(std::move(g));
    Discard(mesh);
    m_used.push_back({s, s + length});
    return s + length;
}

// Works like AddGreen but passes -1 and false as the last arguments and copies no holePos. The
// length is one to two times hillLenght; the integer Range excludes its upper bound, so there are
// 1 or 2 waves.
float LevelBuilder::AddHill(PlanetData& planet, float s) {
    const float length = planet.manager.hillLenght * Random::Range(1.f, 2.f);
    auto* mesh = Scratch<PlaygroundMesh>("hill");
    mesh->SetWave(engine::AnimationCurve({{0.f, 0.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}));
    const float amplitude = Random::Range(1.f, 2.5f) * (planet.manager.easyPlanet ? 0.7f : 1.f);
    mesh->Configure(-90.f + s / m_radius * kDeg, length / m_radius * kDeg, m_radius, amplitude,
                    Random::Range(1, 3), -1, false);
    PlanetData::Green h;
    h.startAngle = mesh->startAngle;
    h.angle = mesh->angle;
    h.startRadius = m_radius - 1.f;
    h.endRadius = mesh->endRadius;
    h.precision = mesh->precision;
    h.wave = mesh->wave();
    planet.hills.push_back(std::move(h));
    Discard(mesh);
    m_used.push_back({s, s + length});
    return s + length;
}

float LevelBuilder::AddPond(PlanetData& planet, float s) {
    const float length = Random::Range(6.f, 15.f);
    auto* mesh = Scratch<WaterMesh>("pond");
    mesh->Configure(-90.f + s / m_radius * kDeg, length / m_radius * kDeg, m_radius);
    PlanetData::Pond p;
    p.startAngle = mesh->startAngle;
    p.angle = mesh->angle;
    const float depth = Random::Range(1.5f, 3.f);
    // The banks slope in by the depth at each end.
    p.angleDiff = std::min(2.f * depth / m_radius * kDeg, mesh->angle * 0.5f);
    p.startRadius = m_radius - depth;
    p.endRadius = mesh->endRadius;
    p.precision = mesh->precision;
    planet.ponds.push_back(p);
    Discard(mesh);
    m_used.push_back({s, s + length});
    return s + length;
}

// Sets up to maxCount pieces of one kind side by side from s. The returned end, and the span in
// m_used, include the gap after the last piece.
float LevelBuilder::AddCluster(PlanetData& planet, float s, Obstacle type) {
    const ObstacleArt art = ArtOf(type);
    const int count = Random::Range(1, art.maxCount + 1);
    const PlanetData::Manager& m = planet.manager;
    float x = s;
    for (int i = 0; i < count; ++i) {
        PlanetData::Placed o;
        o.type = type;
        o.sprite = planet.name + art.sprites[Random::Range(0, 2)];
        o.scale = Random::Range(0.9f, 1.1f);
        // The angle of the piece's middle, measured from the tee without the -90 that greens,
        // hills and ponds carry. A house of scale 1 starting at 100 is centred at 101.45.
        o.at = (x + art.width * o.scale * 0.5f) / m_radius * kDeg;
        planet.obstacles.push_back(o);
        x += art.width * o.scale + Random::Range(m.minDist, m.maxDist) * 0.5f;
    }
    m_used.push_back({s, x});
    return x;
}

// Relies on the enum running from Hill to Tree without a break. Each missing kind goes in the
// first stretch that is unused and away from goals; its own span is then recorded, so the next
// kind avoids it. If no stretch fits, the kind stays absent.
void LevelBuilder::EnsureEveryObstacleType(PlanetData& planet) {
    for (int t = static_cast<int>(Obstacle::Hill); t <= static_cast<int>(Obstacle::Tree); ++t) {
        const auto type = static_cast<Obstacle>(t);
        const bool present = type == Obstacle::Hill ? !planet.hills.empty()
                                                    : std::any_of(planet.obstacles.begin(), planet.obstacles.end(),
                                                                  [&](const auto& o) { return o.type == type; });
        if (present) continue;
        // Twice hillLenght is the longest hill AddHill can draw.
        const float length = type == Obstacle::Hill ? planet.manager.hillLenght * 2.f : ArtOf(type).width * 4.f;
        for (float s = planet.manager.startDist + 100.f; s < m_perimeter - 40.f; s += 5.f) {
            if (!Free(s, length) || NearGoal(s, length)) continue;
            if (type == Obstacle::Hill)
                AddHill(planet, s);
            else
                AddCluster(planet, s, type);
            break;
        }
    }
}

// The type indexes both tables directly, so only the four island kinds may be passed; callers
// handle None and FlyingObstacle themselves.
void LevelBuilder::AddIsland(PlanetData& planet, float s, Air type) {
    static constexpr float kHeights[][2] = {{6.f, 8.f}, {13.f, 16.f}, {22.f, 26.f}, {32.f, 36.f}};
    static constexpr float kWidths[] = {3.5f, 4.5f, 4.5f, 1.2f};
    const int index = static_cast<int>(type);
    const float height = Random::Range(kHeights[index][0], kHeights[index][1]);
    const float radius = m_radius + height;
    // Divided by the island's own radius, not the planet's, so its width stays the same at any
    // height.
    const float angle = kWidths[index] / radius * kDeg;
    auto* mesh = Scratch<PlaygroundMesh>("island");
    mesh->SetWave(engine::AnimationCurve({{0.f, 0.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}));
    // Built centred on the tee's angle; the rotation set below carries it to s.
    mesh->Configure(-90.f - angle * 0.5f, angle, radius, 0.05f, 1, 0, false);
    PlanetData::Green g;
    g.startAngle = mesh->startAngle;
    g.angle = mesh->angle;
    g.startRadius = mesh->endRadius - 0.6f;
    g.endRadius = mesh->endRadius;
    g.precision = mesh->precision;
    g.holePos = mesh->holePos;
    g.wave = mesh->wave();
    g.isFlying = true;
    g.islandIndex = index;
    g.altitude = height;
    // Turned clockwise about the centre to its place; GetLimits then reads its angle back.
    g.rotation = 360.f - s / m_radius * kDeg;
    planet.greens.push_back(std::move(g));
    Discard(mesh);
    // A slow-motion area on the approach to the high islands and the flying baskets.
    if (type == Air::HighIsland || type == Air::FlyingBasket) {
        PlanetData::Placed area;
        // Starts from 12 before the island, measured along the ground.
        area.at = (s - 12.f) / m_radius * kDeg;
        area.height = height - 2.f;
        area.width = 5.f;
        area.depth = 8.f;
        planet.slowMoAreas.push_back(area);
    }
}

// Walks the lap independently of the ground: m_used is neither read nor written, so islands may
// hang over anything. The kinds laid are noted in m_airTypes for EnsureEveryAirType.
void LevelBuilder::LayAir(PlanetData& planet) {
    const PlanetData::Manager& m = planet.manager;
    const float spacing = m.easyPlanet ? 70.f : 95.f;
    int step = 0;
    for (float s = m.startDist + 60.f; s < m_perimeter - 40.f; s += spacing * Random::Range(0.8f, 1.3f), ++step) {
        const int level = LevelAt(s, m.airObstacleLevels.size());
        const Air type = level < 0 ? Air::None : m.airObstacleLevels[static_cast<size_t>(level)].GetRandomType();
        if (type == Air::FlyingObstacle) {
            PlanetData::Placed o;
            o.sprite = planet.name + (Random::Range(0, 2) == 0 ? "_rock_0" : "_island_small");
            o.at = s / m_radius * kDeg;
            o.height = Random::Range(10.f, 28.f);
            o.scale = Random::Range(0.8f, 1.2f);
            planet.airObstacles.push_back(o);
        } else if (type != Air::None) {
            AddIsland(planet, s, type);
        }
        if (type != Air::None) m_airTypes.push_back(type);
        // Every few steps a rebound hangs in the air, pushing the ball back to the ground.
        if (step % 4 == 2) {
            PlanetData::Placed r;
            r.sprite = planet.name + "_rock_1";
            // Steps 2, 6, 10 and so on get one, even if their own type was None. Half a spacing
            // ahead is clear of the next step, which is at least 0.8 of a spacing away: 35 against
            // 56 on an easy planet.
            r.at = (s + spacing * 0.5f) / m_radius * kDeg;
            r.height = Random::Range(8.f, 14.f);
            r.scale = 1.2f;
            planet.rebounds.push_back(r);
        }
    }
}

void LevelBuilder::EnsureEveryAirType(PlanetData& planet) {
    // Missing kinds go between the first steps of the walk, half a step after each.
    float s = planet.manager.startDist + 60.f + 47.f;
    for (int t = static_cast<int>(Air::LowIsland); t <= static_cast<int>(Air::FlyingObstacle); ++t) {
        const auto type = static_cast<Air>(t);
        if (std::find(m_airTypes.begin(), m_airTypes.end(), type) != m_airTypes.end()) continue;
        if (type == Air::FlyingObstacle) {
            PlanetData::Placed o;
            o.sprite = planet.name + "_rock_0";
            o.at = s / m_radius * kDeg;
            o.height = 18.f;
            planet.airObstacles.push_back(o);
        } else {
            AddIsland(planet, s, type);
        }
        m_airTypes.push_back(type);
        // Two of the wider 95 spacings, so with startDist 0 the missing kinds land at 107, 297,
        // 487 and so on.
        s += 190.f;
    }
}
