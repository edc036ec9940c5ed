#pragma once
#include <memory>
#include <vector>

#include "Helpers/ObjectTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider2D;
class Material;
class PhysicsMaterial2D;
class SpriteRenderer;
class Transform;
}  // namespace engine
namespace Game {
class GameConfig;
}
class PlanetMesh;
class PlaygroundMesh;
class WorldElement;

// Root of a planet: its ground, greens, hills, ponds, obstacles and islands around the centre.
// At run time it scatters the decorations, turns clouds, birds and parallax layers, scrolls the
// sea sparkle, keeps the sky behind the camera's view and hands the per-shot physics materials
// to its colliders.
class PlanetManager : public engine::Component {
public:
    using Template = Game::Helpers::ObjectTemplate;

    enum class ObstacleType { None = -1, Hill = 0, Houses = 1, Appartment = 2, Hightrise = 3, Rocks = 4, PineTree = 5, Tree = 6 };
    enum class AirObstacleType { None = -1, LowIsland = 0, MidIsland = 1, HighIsland = 2, FlyingBasket = 3, FlyingObstacle = 4 };

    // Weighted obstacle kinds of one level of difficulty (used when levels are built).
    class LevelConfig {
    public:
        struct Entry {
            ObstacleType type = ObstacleType::None;
            int weight = 0;
        };
        std::vector<Entry> obstacles;
        ObstacleType GetRandomType() const;
    };
    class AirLevelConfig {
    public:
        struct Entry {
            AirObstacleType type = AirObstacleType::None;
            int weight = 0;
        };
        std::vector<Entry> obstacles;
        AirObstacleType GetRandomType() const;
    };
    struct Paralax {
        engine::Transform* transform = nullptr;
        float speed = 0.f;
    };

    float endRadius() const;
    engine::Transform* decorationParent() const { return m_decorationParent; }
    const std::vector<engine::Collider2D*>& playgroundColliders() const { return m_playgroundColliders; }
    const std::vector<engine::Collider2D*>& hillColliders() const { return m_hillColliders; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Lays every decoration kind around the surface; called once after the planet is created.
    void PlaceDecorations();
    // Authoring: removes every placed decoration.
    void ClearDecorations();
    // Sets each parallax layer's world rotation to its speed times the camera angle.
    void UpdateParalax(float angle);
    // Hands the shot's materials to the ground, green and hill colliders, spreading large groups
    // over frames so the tap frame stays cheap. Start it on this component.
    engine::Routine EnableColliders(std::shared_ptr<engine::PhysicsMaterial2D> bounceMaterial,
                                    std::shared_ptr<engine::PhysicsMaterial2D> playgroundMaterial);

    bool easyPlanet = false;  // level-building value
    // Decoration templates and their containers.
    std::vector<Template> brics, border, sewers, towers, stars, textGround;
    engine::Transform *bricsParent = nullptr, *borderParent = nullptr, *sewersParent = nullptr, *towerParent = nullptr,
                      *starsParent = nullptr, *textGroundParent = nullptr;
    // The ground collider and the holders of the greens' and hills' colliders.
    void SetColliders(engine::Collider2D* planetCollider, engine::GameObject* playgroundColliderParent,
                      engine::GameObject* hillColliderParent);

private:
    friend class PlanetBuilder;

    void GatherColliders();
    // One decoration walk: from `start` until the arc length passes `limit`, step by `spacing`
    // and create one instance (from `pick`) turned clockwise to that arc length.
    // `skip(s)` true leaves that step's instance out (the walk keeps its spacing).
    template <class Spacing, class Place, class Skip>
    void Walk(float start, float limit, Spacing spacing, const std::vector<Template>& pick, engine::Transform* parent,
              Place place, Skip skip);
    template <class Spacing, class Place>
    void Walk(float start, float limit, Spacing spacing, const std::vector<Template>& pick, engine::Transform* parent,
              Place place) {
        Walk(start, limit, spacing, pick, parent, place, [](float) { return false; });
    }
    // True when the surface at arc length s of a walk over `perimeter` is pond water.
    bool OverWater(float s, float perimeter) const;
    void HideOverlappingGroundTexts();

    // Level-building values (authored with the planet; play reads none of them).
    float m_startDist = 30.f;
    float m_firstPlaygroundOffset = 30.f;
    float m_playgroundPercentage = 0.5f;
    float m_playgroundLenght = 20.f;
    float m_hillLenght = 5.f;
    float m_minDistBeweenElements = 5.f;
    float m_minDist = 1.f;
    float m_maxDist = 2.f;
    float m_outerGrassDist = 0.f;
    float m_topGrassDist = 0.f;
    std::vector<LevelConfig> m_obstacleLevels;
    std::vector<AirLevelConfig> m_airObstacleLevels;

    // Scene references and decoration settings.
    Game::GameConfig* m_config = nullptr;
    PlanetMesh* m_planet = nullptr;
    Template m_playgroundTemplate, m_hillTemplate;
    engine::Transform *m_playgroundParent = nullptr, *m_hillParent = nullptr, *m_obstaclesParent = nullptr;
    Template m_treeTemplate, m_pineTreeTemplate;
    std::vector<Template> m_rocksTemplates, m_housesTemplates, m_appartmensTemplates, m_highrisesTemplates;
    engine::Transform* m_airObstacleParent = nullptr;
    Template m_lowFlyingIslandTemplate, m_midFlyingIslandTemplate, m_highFlyingIslandTemplate, m_flyingBasketTemplate;
    std::vector<Template> m_airObstacles;
    float m_borderDist = 0.7f;
    // The ponds' surfaces, in degrees clockwise from +x within [-90, 270) (the tee at -90), each
    // widened by half a border tuft so that no tuft hangs over the water.
    struct Arc {
        float start, end;
    };
    std::vector<Arc> m_waterArcs;
    float m_cloudDist1 = 0.f, m_cloudDist2 = 0.f;
    float m_birdsHeight = 0.f;
    engine::Transform *m_decorationParent = nullptr, *m_cloudsParent = nullptr, *m_birdsParent = nullptr;
    Template m_CloudTemplate1, m_CloudTemplate2;
    std::vector<Template> m_birdsTemplates;
    float m_cloudsRotationSpeed = 0.1f, m_birdsRotationSpeed = 0.1f;  // degrees per second
    std::vector<WorldElement*> m_worldElements;
    std::shared_ptr<engine::Material> m_seaSparklesMaterial;
    engine::GameObject *m_playgroundColliderParent = nullptr, *m_hillColliderParent = nullptr;
    engine::Collider2D* m_planetCollider = nullptr;
    std::vector<Paralax> m_paralax;
    engine::SpriteRenderer* m_sky = nullptr;  // the backdrop, kept filling the main camera's view

    std::vector<engine::Collider2D*> m_playgroundColliders;
    std::vector<engine::Collider2D*> m_hillColliders;
};
