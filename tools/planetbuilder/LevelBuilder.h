#pragma once
#include <vector>

#include "World/PlanetData.h"

// The level-building procedure: walks the surface from the tee and lays greens, hills, ponds and
// obstacle clusters by the manager's level-building values and weighted level configurations,
// then the floating islands, flying baskets and obstacles, rebounds and slow-motion areas. Every
// green, hill and pond is shaped by the meshes' own authoring operations (Configure). The same
// recipe (seed included) always gives the same planet.
class LevelBuilder {
public:
    // Distances from the tee (feet) that must each be followed closely by a green on the ground.
    explicit LevelBuilder(std::vector<float> goals) : m_goals(std::move(goals)) {}

    void Build(PlanetData& planet);

private:
    struct Span {
        float start, end;
    };
    void LayGround(PlanetData& planet);
    void LayAir(PlanetData& planet);
    void EnsureEveryObstacleType(PlanetData& planet);
    void EnsureEveryAirType(PlanetData& planet);
    float AddGreen(PlanetData& planet, float s, float length);
    float AddHill(PlanetData& planet, float s);
    float AddPond(PlanetData& planet, float s);
    float AddCluster(PlanetData& planet, float s, PlanetManager::ObstacleType type);
    void AddIsland(PlanetData& planet, float s, PlanetManager::AirObstacleType type);
    int LevelAt(float s, size_t levelCount) const;
    bool NearGoal(float s, float length) const;
    bool Free(float s, float length) const;

    std::vector<float> m_goals;
    std::vector<Span> m_used;
    std::vector<PlanetManager::AirObstacleType> m_airTypes;
    float m_radius = 0.f;
    float m_perimeter = 0.f;
};
