/*
 * Turns a planet's authored data into a tree of game objects under a PlanetManager. LoadPlanets
 * fills a shared store of planets by template name, Create looks one up there or reads it on
 * demand, and Build makes the root and lets a short-lived Context assemble the rest. Context hangs
 * sky, ground, greens, hills, ponds, obstacles and tee under named containers and hands the
 * manager the parents, materials and decoration templates it works with later. Shapes are
 * described by radius and angle around the planet's centre, and ponds shape both the ground
 * collider and the arcs kept free of border tufts.
 */
#include "World/PlanetBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Game/Entities/WorldElement.h"
#include "Game/PlanetManager.h"
#include "World/PlanetMesh.h"
#include "World/PlaygroundMesh.h"
#include "World/SectorGeometry.h"
#include "World/WaterMesh.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using Type = WorldElement::WorldElementType;
using Template = Game::Helpers::ObjectTemplate;

namespace {
// Draw order inside the "World" sorting layer, back to front.
enum Order {
    // Parallax pieces and ground bands add the sorting order from their data to these values. A
    // band authored with order 5 would therefore be drawn over what lies at kInGround, so a change
    // here has to be checked against the data too.
    kParallax = -20,
    kStars = -12,
    kClouds = -10,
    kTowers = -5,
    kGround = 0,
    kInGround = 4,
    kObstacles = 6,
    kPonds = 8,
    kHills = 9,
    kGreenEdge = 10,
    kGreens = 11,
    kBorder = 12,
    kIslands = 13,
    kHoleBack = 14,
    kHole = 15,
    kBirds = 16,
};
const char* const kLayer = "World";
// The tee box: its top is where a ball of radius 0.15 rests at the tee height (496.425 from the
// centre on a planet of radius 496); it reaches behind the golfer's feet and just past the ball.
constexpr float kTeeHeight = 0.275f;
// Distances along the ground in world units, behind and in front of the tee point; BuildTee turns
// them into degrees.
constexpr float kTeeBack = 1.6f;
constexpr float kTeeFront = 0.45f;
// Sector angles are degrees from the +x axis, clockwise: the tee at the top of the planet is at -90.
constexpr float kTopAngle = -90.f;

std::shared_ptr<engine::Sprite> SpriteOf(const std::string& name) {
    // Without a loaded manifest (tools, tests) objects are built undrawn rather than logged.
    if (engine::Assets::sprites().empty()) return nullptr;
    return engine::Assets::GetSprite(name);
}

// An absent sprite counts as 1 by 1, so the callers that divide by its width still get usable
// texture scales and piece counts.
Vector2 SpriteSize(const std::string& name) {
    auto s = SpriteOf(name);
    return s ? s->size() : Vector2{1.f, 1.f};
}

GameObject* Child(const std::string& name, Transform* parent) { return GameObject::Create(name, parent); }

engine::SpriteRenderer* AddSprite(GameObject* go, const std::string& sprite, int order,
                                  engine::Color color = engine::Color::white()) {
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = SpriteOf(sprite);
    r->color = color;
    r->SetSortingLayerName(kLayer);
    r->sortingOrder = order;
    return r;
}

// A repeating material for a sector whose u runs `uPerUnit` per world unit and v in world units
// (greens, ponds) or 0..1 across the band.
std::shared_ptr<engine::Material> SectorMaterial(const std::string& sprite, engine::Color color, Vector2 scale) {
    // Each call makes a separate material, so objects share one only where the caller keeps it, as
    // BuildPond does. Without a sprite the texture stays unset.
    auto m = std::make_shared<engine::Material>();
    m->name = sprite;
    if (auto s = SpriteOf(sprite)) m->mainTexture = s->texture();
    m->color = color;
    m->mainTextureScale = scale;
    return m;
}

// The filter comes back without a mesh; callers pass it to the mesh component that shapes the
// sector.
engine::MeshFilter* AddMesh(GameObject* go, std::shared_ptr<engine::Material> material, int order) {
    auto* filter = go->AddComponent<engine::MeshFilter>();
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->sharedMaterial = std::move(material);
    r->SetSortingLayerName(kLayer);
    r->sortingOrder = order;
    return filter;
}

WorldElement* Tag(GameObject* go, Type type) {
    auto* e = go->AddComponent<WorldElement>();
    e->SetWorldElementType(type);
    return e;
}

engine::PolygonCollider2D* Box(GameObject* go, Vector2 centre, Vector2 size, bool trigger) {
    auto* c = go->AddComponent<engine::PolygonCollider2D>();
    const Vector2 h = size * 0.5f;
    // The corners run counter-clockwise from the bottom left in the object's own space, so its
    // rotation and scale apply to the box as well. A centre of (0, 0.45) with size (0.45, 0.5)
    // covers heights 0.2 to 0.7.
    c->SetPath(0, {centre + Vector2{-h.x, -h.y}, centre + Vector2{h.x, -h.y}, centre + Vector2{h.x, h.y},
                   centre + Vector2{-h.x, h.y}});
    c->SetIsTrigger(trigger);
    return c;
}

// Local pose of a point element: `at` degrees clockwise from the top, `radius` from the centre.
void PlaceAt(Transform* t, float at, float radius, float z = 0.f) {
    // Shifting by 90 turns degrees from the top into sector angles from the +x axis. At 90 the
    // point lies on the +x side and the object is turned by -90, so its up direction points away
    // from the planet's centre.
    const Vector3 p = SectorGeometry::Point(radius, (at - 90.f) * SectorGeometry::deg2Rad);
    t->SetLocalPosition({p.x, p.y, z});
    t->SetLocalRotation(-at);
}
}  // namespace

// Holds the data and the containers while one planet is assembled.
class PlanetBuilder::Context {
public:
    // Keeps a reference to the data, not a copy, so the data has to outlive the assembly.
    Context(const PlanetData& data, PlanetManager* manager) : d(data), m(manager), R(data.radius()) {}

    // The containers are stored in the manager before the loops below, because the obstacle loops
    // take their parents from it. The tee goes under the hills' container, and air obstacles
    // differ from ground ones only in their list and parent.
    void Build() {
        Transform* root = m->transform();
        SetValues();
        BuildSky(root);
        BuildParallax(Child("Paralax", root)->transform());
        BuildBands(Child("Ground", root)->transform());
        GameObject* greens = Child("Playgrounds", root);
        GameObject* hills = Child("Hills", root);
        m->m_playgroundParent = greens->transform();
        m->m_hillParent = hills->transform();
        m->m_playgroundColliderParent = greens;
        m->m_hillColliderParent = hills;
        m->m_airObstacleParent = Child("AirObstacles", root)->transform();
        m->m_obstaclesParent = Child("Obstacles", root)->transform();
        for (size_t i = 0; i < d.greens.size(); ++i) BuildGreen(d.greens[i], i, greens->transform());
        for (size_t i = 0; i < d.hills.size(); ++i) BuildHill(d.hills[i], i, hills->transform());
        Transform* ponds = Child("Ponds", root)->transform();
        for (size_t i = 0; i < d.ponds.size(); ++i) BuildPond(d.ponds[i], i, ponds);
        for (const auto& o : d.obstacles) BuildObstacle(o, m->m_obstaclesParent, Type::Obstacle);
        for (const auto& o : d.airObstacles) BuildObstacle(o, m->m_airObstacleParent, Type::Obstacle);
        Transform* specials = Child("Specials", root)->transform();
        for (const auto& o : d.rebounds) BuildObstacle(o, specials, Type::Rebound);
        for (const auto& a : d.slowMoAreas) BuildSlowMo(a, specials);
        BuildTee(hills->transform());
        BuildDecorationTemplates(root);
    }

private:
    void SetValues() {
        const PlanetData::Manager& v = d.manager;
        m->m_startDist = v.startDist;
        m->m_firstPlaygroundOffset = v.firstPlaygroundOffset;
        m->m_playgroundPercentage = v.playgroundPercentage;
        m->m_playgroundLenght = v.playgroundLenght;
        m->m_hillLenght = v.hillLenght;
        m->m_minDistBeweenElements = v.minDistBeweenElements;
        m->easyPlanet = v.easyPlanet;
        m->m_minDist = v.minDist;
        m->m_maxDist = v.maxDist;
        m->m_outerGrassDist = v.outerGrassDist;
        m->m_topGrassDist = v.topGrassDist;
        m->m_borderDist = v.borderDist;
        m->m_cloudDist1 = v.cloudDist1;
        m->m_cloudDist2 = v.cloudDist2;
        m->m_birdsHeight = v.birdsHeight;
        m->m_cloudsRotationSpeed = v.cloudsRotationSpeed;
        m->m_birdsRotationSpeed = v.birdsRotationSpeed;
        m->m_obstacleLevels = v.obstacleLevels;
        m->m_airObstacleLevels = v.airObstacleLevels;
    }

    // The sky backdrop, drawn behind everything; the manager keeps it on the camera's view.
    void BuildSky(Transform* parent) {
        // A planet without a sky sprite leaves the manager's m_sky untouched.
        if (d.decorations.skySprite.empty()) return;
        GameObject* go = Child("sky", parent);
        m->m_sky = AddSprite(go, d.decorations.skySprite, 0);
        m->m_sky->SetSortingLayerName("Background");
        m->m_sky->blend = engine::GeometryBatch::Blend::Opaque;  // it covers the view: nothing to blend with
    }

    // Lays copies of one sprite in a ring around the planet. The ring's layer object, not the
    // single pieces, is registered with its speed, so a layer can be moved as a whole.
    void BuildParallax(Transform* parent) {
        for (size_t i = 0; i < d.parallax.size(); ++i) {
            const PlanetData::Parallax& p = d.parallax[i];
            Transform* layer = Child("layer_" + std::to_string(i), parent)->transform();
            const float width = std::max(SpriteSize(p.sprite).x, 1.f);
            // Rounding up makes neighbours overlap slightly instead of leaving gaps: radius 100
            // and width 20 give 31.4, so 32 pieces stand 11.25 degrees apart. The minimum width of
            // 1 above keeps a tiny sprite from producing a flood of objects.
            const int count = static_cast<int>(std::ceil(2.f * 3.1415927f * p.radius / width));
            for (int k = 0; k < count; ++k) {
                GameObject* piece = Child(p.sprite, layer);
                PlaceAt(piece->transform(), 360.f * static_cast<float>(k) / static_cast<float>(count), p.radius, 5.f);
                AddSprite(piece, p.sprite, kParallax + static_cast<int>(p.sortingOrder), p.color);
            }
            m->m_paralax.push_back({layer, p.speed});
        }
    }

    void BuildBands(Transform* parent) {
        for (size_t i = 0; i < d.bands.size(); ++i) {
            const PlanetData::Band& b = d.bands[i];
            GameObject* go = Child(b.name, parent);
            // With real-distance UVs the u scale is 2/pi divided by the sprite's width, about
            // 0.318 for a sprite 2 units wide. Otherwise u is left unscaled.
            const float uPerUnit = b.realDistanceUV ? 1.f / (0.5f * 3.1415927f) : 1.f;
            const float w = SpriteSize(b.sprite).x;
            auto* filter = AddMesh(go, SectorMaterial(b.sprite, b.color, {b.realDistanceUV ? uPerUnit / w : 1.f, 1.f}),
                                   kGround + b.sortingOrder);
            auto* mesh = go->AddComponent<PlanetMesh>();
            mesh->precision = b.precision;
            mesh->startAngle = b.startAngle;
            mesh->angle = b.angle;
            mesh->startRadius = b.startRadius;
            mesh->endRadius = b.endRadius;
            mesh->SetMeshFilter(filter);
            mesh->SetUseRealDistanceForUV(b.realDistanceUV);
            // The first band stands for the planet itself and carries the solid ground, so the
            // order of bands in the data matters. With no bands the manager gets neither m_planet
            // nor m_planetCollider.
            if (i == 0) {
                m->m_planet = mesh;
                BuildGroundCollider(go);
            }
        }
    }

    // The solid ground: a disc at the planet radius that dips to each pond's bed. The path runs
    // once round the planet from the tee, where the ground is solid, with every pond's angles
    // brought into that turn: a pond authored at a negative angle keeps its dip instead of being
    // laid over again by the end of the walk.
    void BuildGroundCollider(GameObject* go) {
        std::vector<Vector2> path;
        const float step = 0.5f;
        auto at = [](float radius, float degrees) -> Vector2 {
            return SectorGeometry::Point(radius, degrees * SectorGeometry::deg2Rad);
        };
        float a = kTopAngle;
        // Relies on spans that are sorted and do not overlap, since the walk moves only forward.
        // From -90, a pond from -80 to -70 gives rim points up to -80.5, four points for the dip,
        // then the rim again from -69.5. The dip's floor lies one unit below the pond's inner
        // radius. Without ponds the path has 720 points.
        for (const PondSpan& pond : PondSpans(kTopAngle)) {
            for (; a < pond.start; a += step) path.push_back(at(R, a));
            path.push_back(at(R, pond.start));
            path.push_back(at(pond.bed - 1.f, pond.start));
            path.push_back(at(pond.bed - 1.f, pond.end));
            path.push_back(at(R, pond.end));
            a = pond.end + step;
        }
        for (; a < kTopAngle + 360.f; a += step) path.push_back(at(R, a));
        auto* c = go->AddComponent<engine::PolygonCollider2D>();
        c->SetPath(0, path);
        Tag(go, Type::Fair);
        m->m_planetCollider = c;
    }

    // Start and end are sector degrees, and `bed` is a radius from the planet's centre, so a
    // smaller value is deeper.
    struct PondSpan {
        float start, end, bed;
    };
    // The ponds in walk order, each start brought into [from, from + 360) and each end kept inside
    // that turn; overlapping ponds merge into one dip to the deeper bed.
    std::vector<PondSpan> PondSpans(float from) const {
        std::vector<PondSpan> spans;
        for (const auto& p : d.ponds) {
            // Written as a negated comparison so that a NaN angle is skipped along with zero and
            // negative ones.
            if (!(p.angle > 0.f)) continue;
            // fmod keeps the sign of its first argument, hence the correction below. Walking from
            // -90, a pond authored at -100 gives -10, then 350, and ends up starting at 260. If it
            // is 20 degrees wide its end is cut from 280 to 270, where the turn closes.
            float start = std::fmod(p.startAngle - from, 360.f);
            if (start < 0.f) start += 360.f;
            start += from;
            spans.push_back({start, std::min(start + p.angle, from + 360.f), p.startRadius});
        }
        // Sorting by start lets the merge compare each span with the last merged one alone.
        std::sort(spans.begin(), spans.end(), [](const PondSpan& x, const PondSpan& y) { return x.start < y.start; });
        std::vector<PondSpan> merged;
        for (const PondSpan& s : spans) {
            // Touching ponds merge as well. The larger end is kept because a later pond may lie
            // inside an earlier one: 10 to 40 followed by 20 to 30 stays 10 to 40.
            if (!merged.empty() && s.start <= merged.back().end) {
                merged.back().end = std::max(merged.back().end, s.end);
                merged.back().bed = std::min(merged.back().bed, s.bed);
            } else {
                merged.push_back(s);
            }
        }
        return merged;
    }

    // Shared by greens and hills. An undrawn surface gets a null filter but still receives its
    // collider, which is how a flying green stays playable while the island sprite gives it its
    // look.
    PlaygroundMesh* SurfaceMesh(GameObject* go, const PlanetData::Green& g, bool drawn, const std::string& sprite,
                                int order) {
        engine::MeshFilter* filter =
            drawn ? AddMesh(go, SectorMaterial(sprite, engine::Color::white(), {1.f / SpriteSize(sprite).x * 2.f, 1.f}),
                            order)
                  : nullptr;
        auto* mesh = go->AddComponent<PlaygroundMesh>();
        mesh->precision = g.precision;
        mesh->startAngle = g.startAngle;
        mesh->angleDiff = g.angleDiff;
        mesh->angle = g.angle;
        mesh->startRadius = g.startRadius;
        mesh->endRadius = g.endRadius;
        mesh->SetWave(g.wave);
        mesh->SetMeshFilter(filter);
        mesh->SetCollider(go->AddComponent<engine::PolygonCollider2D>());
        return mesh;
    }

    void BuildGreen(const PlanetData::Green& g, size_t index, Transform* parent) {
        GameObject* go = Child("green_" + std::to_string(index), parent);
        // The hole, island and edge band are children of this object, so they turn with the green.
        go->transform()->SetLocalRotation(g.rotation);
        PlaygroundMesh* mesh = SurfaceMesh(go, g, !g.isFlying, d.decorations.greenSprite, kGreens);
        mesh->holePos = g.holePos;
        mesh->isFlying = g.isFlying;
        mesh->islandIndex = g.islandIndex;
        mesh->altitude = g.altitude;
        Tag(go, Type::Playground);
        BuildHole(mesh);
        if (g.isFlying)
            BuildIsland(go, g);
        else
            mesh->SetOtherDecorations({EdgeBand(go, g)});
    }

    // A band of fairway under a ground green that follows its angles.
    PlanetMesh* EdgeBand(GameObject* green, const PlanetData::Green& g) {
        GameObject* go = Child("edge", green->transform());
        const std::string& sprite = d.decorations.edgeSprite;
        auto* filter = AddMesh(go, SectorMaterial(sprite, engine::Color::white(), {0.6f / SpriteSize(sprite).x, 1.f}),
                               kGreenEdge);
        auto* band = go->AddComponent<PlanetMesh>();
        band->precision = g.precision;
        // The band reaches 0.05 degrees past the green on both sides, and from 0.6 below the
        // planet's surface to 0.05 above it. Its sorting order puts it just behind the green.
        band->startAngle = g.startAngle - 0.05f;
        band->angle = g.angle + 0.1f;
        band->startRadius = R - 0.6f;
        band->endRadius = R + 0.05f;
        band->SetMeshFilter(filter);
        band->SetUseRealDistanceForUV(true);
        return band;
    }

    // Stands one flat sprite at the middle of the green's outer edge. Index 3 picks the basket, 0
    // the small island, and other values the normal island.
    void BuildIsland(GameObject* go, const PlanetData::Green& g) {
        const bool basket = g.islandIndex == 3;
        const std::string& sprite = basket ? d.decorations.basketBack : (g.islandIndex == 0 ? d.decorations.islandSmall : d.decorations.island);
        const float mid = g.startAngle + g.angle * 0.5f;
        const Vector3 a = SectorGeometry::Point(g.endRadius, g.startAngle * SectorGeometry::deg2Rad);
        const Vector3 b = SectorGeometry::Point(g.endRadius, (g.startAngle + g.angle) * SectorGeometry::deg2Rad);
        // The sprite is straight, so it is fitted to the line between the green's two ends and not
        // to the arc. At radius 500 one degree spans about 8.73 units, so a sprite 4 units wide is
        // scaled by about 2.18.
        const float chord = Vector3::Distance(a, b);
        GameObject* island = Child("island", go->transform());
        const Vector3 top = SectorGeometry::Point(g.endRadius, mid * SectorGeometry::deg2Rad);
        island->transform()->SetLocalPosition({top.x, top.y, 0.f});
        // The same turn as in PlaceAt, starting from a sector angle: at -90, the top, the sprite
        // stays upright.
        island->transform()->SetLocalRotation(-(mid + 90.f));
        const float s = chord / std::max(SpriteSize(sprite).x, 0.01f);
        island->transform()->SetLocalScale({s, s, 1.f});
        AddSprite(island, sprite, kIslands);
    }

    // Builds the parts around the pole's own origin without placing the pole; SetHoleParts hands
    // the pole, back and basket to the green's mesh. The back sprite sorts one step behind the
    // stick, flag and basket.
    void BuildHole(PlaygroundMesh* green) {
        const PlanetData::Decorations& dec = d.decorations;
        GameObject* pole = Child("pole", green->transform());
        GameObject* back = Child("spritesBack", pole->transform());
        AddSprite(back, dec.basketBack, kHoleBack);
        GameObject* stick = Child("stick", pole->transform());
        AddSprite(stick, dec.pole, kHole);
        GameObject* flag = Child("flag", pole->transform());
        flag->transform()->SetLocalPosition({0.f, SpriteSize(dec.pole).y * 0.95f, 0.f});
        AddSprite(flag, dec.flag, kHole);
        GameObject* basket = Child("basket", pole->transform());
        AddSprite(basket, dec.basket, kHole);
        GameObject* cup = Child("cup", pole->transform());
        // Two triggers are stacked here. This one marks the hole and covers heights -0.15 to 0.15,
        // while the one above covers 0.2 to 0.7 and counts as playground, so the tag tells which
        // was touched.
        Box(cup, {0.f, 0.f}, {0.3f, 0.3f}, true);
        Tag(cup, Type::Hole);
        GameObject* area = Child("cupArea", pole->transform());
        Box(area, {0.f, 0.45f}, {0.45f, 0.5f}, true);
        Tag(area, Type::Playground);
        green->SetHoleParts(pole->transform(), back->transform(), basket->transform());
    }

    // Same surface as a green, but drawn in every case, tagged as fairway and without a hole.
    void BuildHill(const PlanetData::Green& g, size_t index, Transform* parent) {
        GameObject* go = Child("hill_" + std::to_string(index), parent);
        SurfaceMesh(go, g, true, d.decorations.hillSprite, kHills);
        Tag(go, Type::Fair);
    }

    // The raised tee box at the top of the planet: the ball rests on it at the tee height and the
    // golfer stands on it. Flat, so the resting ball never drifts off the tee.
    void BuildTee(Transform* parent) {
        GameObject* go = Child("tee", parent);
        const std::string& sprite = d.decorations.hillSprite;
        auto* filter =
            AddMesh(go, SectorMaterial(sprite, engine::Color::white(), {0.6f / SpriteSize(sprite).x, 1.f}), kHills);
        auto* box = go->AddComponent<PlanetMesh>();
        // Converts a length along the ground into degrees at the planet's radius. At 496 one unit
        // is about 0.1155 degrees, so the box starts about 0.185 degrees before the top and spans
        // about 0.237.
        const float toDegrees = 57.29578f / R;
        box->precision = 8;
        box->startAngle = -90.f - kTeeBack * toDegrees;
        box->angle = (kTeeBack + kTeeFront) * toDegrees;
        box->startRadius = R - 0.12f;
        box->endRadius = R + kTeeHeight;
        box->SetMeshFilter(filter);
        box->SetUseRealDistanceForUV(true);
        // Matches the drawn box in the planet's coordinates: x from -1.6 to 0.45, and height from
        // 0.12 below the surface to kTeeHeight above it. The offset of 0.06 is half of the sunken
        // 0.12. A change to the mesh's radii has to be repeated here.
        Box(go, {(kTeeFront - kTeeBack) * 0.5f, R + kTeeHeight * 0.5f - 0.06f},
            {kTeeBack + kTeeFront, kTeeHeight + 0.12f}, false);
        Tag(go, Type::Fair);
    }

    // The pond has two colliders: the surface on the water layer and a floor on a child with layer
    // 0, so physics can tell water from its bed by layer. Both are handed to WaterMesh.
    void BuildPond(const PlanetData::Pond& p, size_t index, Transform* parent) {
        GameObject* go = Child("pond_" + std::to_string(index), parent);
        go->SetLayer(engine::Physics2D::waterLayer);
        // Every pond draws with the one water material, so the manager's sparkle scroll moves them all.
        if (!m->m_seaSparklesMaterial) {
            const std::string& sprite = d.decorations.waterSprite;
            m->m_seaSparklesMaterial =
                SectorMaterial(sprite, d.palette.water, {2.f / SpriteSize(sprite).x, 1.f / SpriteSize(sprite).y});
        }
        auto* filter = AddMesh(go, m->m_seaSparklesMaterial, kPonds);
        auto* mesh = go->AddComponent<WaterMesh>();
        mesh->precision = p.precision;
        mesh->startAngle = p.startAngle;
        mesh->angleDiff = p.angleDiff;
        mesh->angle = p.angle;
        mesh->startRadius = p.startRadius;
        mesh->endRadius = p.endRadius;
        mesh->SetMeshFilter(filter);
        auto* surface = go->AddComponent<engine::PolygonCollider2D>();
        GameObject* floor = Child("floor", go->transform());
        floor->SetLayer(0);
        mesh->SetColliders(surface, floor->AddComponent<engine::PolygonCollider2D>());
        Tag(go, Type::Water);
    }

    // `height` is measured from the planet's surface and not from its centre. The scale is set on
    // the object, so it resizes the collider together with the sprite.
    void BuildObstacle(const PlanetData::Placed& o, Transform* parent, Type type) {
        GameObject* go = Child(o.sprite, parent);
        PlaceAt(go->transform(), o.at, R + o.height);
        go->transform()->SetLocalScale({o.scale, o.scale, 1.f});
        const bool rebound = type == Type::Rebound;
        AddSprite(go, o.sprite, kObstacles, rebound ? d.palette.accent : engine::Color::white());
        // Unscaled size, as the collider lives in local space. A sprite 2 wide and 3 high gets a
        // box 1.6 wide that reaches from its foot to 2.7.
        const Vector2 size = SpriteSize(o.sprite);
        // Sprites stand on their bottom centre; the collider keeps clear of the soft edges.
        Box(go, {0.f, size.y * 0.45f}, {size.x * 0.8f, size.y * 0.9f}, false);
        Tag(go, type);
    }

    // An invisible trigger centred on its point, `width` along the ground and `depth` across it.
    void BuildSlowMo(const PlanetData::Placed& a, Transform* parent) {
        GameObject* go = Child("slowMo", parent);
        PlaceAt(go->transform(), a.at, R + a.height);
        Box(go, {0.f, 0.f}, {a.width, a.depth}, true);
        Tag(go, Type::SlowMo);
    }

    // Templates of the decoration walk: a pivot at the centre holding the sprite at its height.
    Template Raised(const std::string& sprite, float height, int order, engine::Color color, bool nested = false) {
        // The captures are copies because the template runs later, when this Context no longer
        // exists; capturing `this` or references would leave them dangling. Turning the pivot
        // carries the sprite around the planet at a fixed height. With `nested` an extra "spread"
        // object sits between the two and can be moved separately.
        return Template(sprite, [sprite, height, order, color, nested](Transform* parent) {
            GameObject* pivot = Child(sprite, parent);
            Transform* holder = nested ? Child("spread", pivot->transform())->transform() : pivot->transform();
            GameObject* s = Child("sprite", holder);
            s->transform()->SetLocalPosition({0.f, height, 0.f});
            AddSprite(s, sprite, order, color);
            return pivot;
        });
    }

    Template BirdTemplate(const std::string& sprite) {
        // The sprite sits right at its pivot, with no height of its own. Its small trigger is on
        // the sprite's object, so the Bird tag is found where the contact happens.
        return Template(sprite, [sprite](Transform* parent) {
            GameObject* pivot = Child("bird", parent);
            GameObject* bird = Child(sprite, pivot->transform());
            AddSprite(bird, sprite, kBirds);
            Box(bird, {0.f, 0.f}, {0.45f, 0.35f}, true);
            Tag(bird, Type::Bird);
            return pivot;
        });
    }

    // Makes one template per sprite name in the order of the list. `make` is called before this
    // returns, so callers may capture by reference.
    template <class Make>
    std::vector<Template> Each(const std::vector<std::string>& sprites, Make make) {
        std::vector<Template> out;
        for (const std::string& s : sprites) out.push_back(make(s));
        return out;
    }

    void BuildDecorationTemplates(Transform* root) {
        const PlanetData::Decorations& dec = d.decorations;
        Transform* decorations = Child("Decorations", root)->transform();
        m->m_decorationParent = decorations;
        m->starsParent = Child("Stars", decorations)->transform();
        m->textGroundParent = Child("GroundText", decorations)->transform();
        m->bricsParent = Child("Brics", decorations)->transform();
        m->sewersParent = Child("Sewers", decorations)->transform();
        m->towerParent = Child("Towers", decorations)->transform();
        m->borderParent = Child("Border", decorations)->transform();
        m->m_cloudsParent = Child("Clouds", root)->transform();
        {
            GameObject* birds = Child("Birds", root);
            // One kinematic body on the container lets the birds' triggers move with it, driven by
            // code and not by forces.
            birds->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
            m->m_birdsParent = birds->transform();
        }
        const engine::Color white = engine::Color::white();
        const engine::Color faded{1.f, 1.f, 1.f, 0.6f};
        // Heights count from the planet's centre: stars hang 45 above the surface, while ground
        // texts, bricks and sewers lie 3.5, 1.5 and 4 below it. Towers and border tufts are sunk
        // slightly so that no gap shows at their foot.
        m->stars = Each(dec.stars, [&](auto& s) { return Raised(s, R + 45.f, kStars, faded, true); });
        m->textGround = Each(dec.textGround, [&](auto& s) { return Raised(s, R - 3.5f, kInGround, faded, true); });
        m->brics = Each(dec.brics, [&](auto& s) { return Raised(s, R - 1.5f, kInGround, white); });
        m->sewers = Each(dec.sewers, [&](auto& s) { return Raised(s, R - 4.f, kInGround, white); });
        m->towers = Each(dec.towers, [&](auto& s) { return Raised(s, R - 0.1f, kTowers, d.palette.decoration); });
        m->border = Each(dec.border, [&](auto& s) { return Raised(s, R - 0.05f, kBorder, white); });
        // The tufts are drawn over the ponds, so the walk leaves out every one that would touch water.
        float tuft = 0.f;
        for (const std::string& s : dec.border) tuft = std::max(tuft, SpriteSize(s).x);
        // Half the widest tuft as an angle: 2 units wide at radius 496 gives about 0.1155 degrees.
        // Widening the arcs by it allows the walk to test a tuft's centre alone. A radius of 0
        // gives no margin instead of a division by zero.
        const float margin = R > 0.f ? tuft * 0.5f / R / SectorGeometry::deg2Rad : 0.f;
        // These are sector degrees from the same walk as the ground collider, so the arcs line up
        // with the dips. The margin can carry one slightly outside the turn from -90 to 270.
        m->m_waterArcs.clear();
        for (const PondSpan& pond : PondSpans(kTopAngle))
            m->m_waterArcs.push_back({pond.start - margin, pond.end + margin});
        // An empty cloud name leaves that template unset in the manager.
        if (!dec.cloud1.empty()) m->m_CloudTemplate1 = Raised(dec.cloud1, 0.f, kClouds, white);
        if (!dec.cloud2.empty()) m->m_CloudTemplate2 = Raised(dec.cloud2, 0.f, kClouds, faded);
        m->m_birdsTemplates = Each(dec.birds, [&](auto& s) { return BirdTemplate(s); });
    }

    const PlanetData& d;
    PlanetManager* m;
    float R;
};

// All or nothing: planets are read into a local map that replaces the store once the last one has
// loaded. On a failure `error` comes from the load and the earlier planets stay. A repeated name
// is read once.
bool PlanetBuilder::LoadPlanets(const std::vector<std::string>& templateNames, const std::string& dataPath,
                                std::string& error) {
    std::map<std::string, PlanetData> loaded;
    for (const std::string& name : templateNames) {
        if (loaded.count(name)) continue;
        PlanetData data;
        if (!data.Load(PlanetData::PathOf(dataPath, name), error)) return false;
        loaded.emplace(name, std::move(data));
    }
    // This drops the previous planets, so pointers obtained from Find before a successful load
    // must not be used afterwards.
    s_planets = std::move(loaded);
    return true;
}

// Points into the store. Adding a planet leaves the pointer valid, as map entries do not move, but
// LoadPlanets ends it.
const PlanetData* PlanetBuilder::Find(const std::string& templateName) {
    auto it = s_planets.find(templateName);
    return it == s_planets.end() ? nullptr : &it->second;
}

// Returns null after logging when the data cannot be read, so callers have to check. A planet read
// here stays in the store and is not read again for the next one built.
PlanetManager* PlanetBuilder::Create(const std::string& templateName, Transform* parent) {
    if (!Find(templateName)) {
        // Not read at start (a tool, a test scene): read it now from the authored data folder.
        PlanetData data;
        std::string error;
        if (!data.Load(PlanetData::PathOf(engine::Application::dataPath(), templateName), error)) {
            engine::Log::Error(error);
            return nullptr;
        }
        s_planets.emplace(templateName, std::move(data));
    }
    return Build(*Find(templateName), parent);
}

PlanetManager* PlanetBuilder::Build(const PlanetData& data, Transform* parent) {
    // Held until the return, so it spans the creation of the root, the manager and everything
    // Context adds.
    engine::ConstructionScope scope;
    GameObject* root = GameObject::Create(data.name, parent);
    root->transform()->SetLocalPosition({centre.x, centre.y, 0.f});
    auto* manager = root->AddComponent<PlanetManager>();
    // The Context lives for this one statement; what must last is held by the manager and the
    // object tree.
    Context(data, manager).Build();
    return manager;
}
