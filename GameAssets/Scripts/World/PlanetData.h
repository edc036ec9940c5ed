#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Game/PlanetManager.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

// A planet as authored data (GameAssets/Data/Planets/<template>.json): what the planet builder
// turns into the planet's objects. Mesh pieces keep their own sector convention (degrees
// clockwise from +x, so the top of the planet is -90); point elements give `at`, degrees
// clockwise from the top of the planet (the tee), and `height` above the surface.
class PlanetData {
public:
    static constexpr const char* folder = "Planets";

    struct Palette {
        engine::Color skyTop, skyBottom, ground, grass, accent, water, decoration;
    };
    // The level-building values and the decoration settings of the planet's manager.
    struct Manager {
        float startDist = 30.f, firstPlaygroundOffset = 30.f, playgroundPercentage = 0.5f, playgroundLenght = 20.f;
        float hillLenght = 5.f, minDistBeweenElements = 5.f;
        bool easyPlanet = false;
        float minDist = 1.f, maxDist = 2.f, outerGrassDist = 0.f, topGrassDist = 0.f;
        float borderDist = 0.7f, cloudDist1 = 0.f, cloudDist2 = 0.f, birdsHeight = 0.f;
        float cloudsRotationSpeed = 0.1f, birdsRotationSpeed = 0.1f;
        std::vector<PlanetManager::LevelConfig> obstacleLevels;
        std::vector<PlanetManager::AirLevelConfig> airObstacleLevels;
    };
    // A plain ring sector drawn with a repeating sprite; `collider` marks the main ground.
    struct Band {
        std::string name, sprite;
        engine::Color color = engine::Color::white();
        float startAngle = 0.f, angle = 360.f, startRadius = 0.f, endRadius = 0.f;
        int precision = 60, sortingOrder = 0;
        bool realDistanceUV = true;
    };
    // A green (with a hole) or a hill (without); `rotation` turns a floating island about the
    // planet centre.
    struct Green {
        float startAngle = 0.f, angle = 0.f, angleDiff = 0.f, startRadius = 0.f, endRadius = 0.f;
        int precision = 60;
        float holePos = 0.8f;
        engine::AnimationCurve wave;
        bool isFlying = false;
        int islandIndex = 0;
        float altitude = 0.f, rotation = 0.f;
    };
    struct Pond {
        float startAngle = 0.f, angle = 0.f, angleDiff = 0.f, startRadius = 0.f, endRadius = 0.f;
        int precision = 40;
    };
    // Anything standing at a point: obstacles, flying obstacles, rebounds, slow-motion areas.
    struct Placed {
        PlanetManager::ObstacleType type = PlanetManager::ObstacleType::None;
        std::string sprite;
        float at = 0.f, height = 0.f, scale = 1.f;
        float width = 1.f, depth = 1.f;  // size of a slow-motion area
    };
    struct Parallax {
        std::string sprite;
        float speed = 0.f, radius = 0.f, sortingOrder = 0.f;
        engine::Color color = engine::Color::white();
    };
    struct Decorations {
        std::vector<std::string> stars, textGround, brics, sewers, towers, border, birds;
        std::string cloud1, cloud2, island, islandSmall, pole, flag, basket, basketBack;
        std::string greenSprite, hillSprite, edgeSprite, waterSprite, skySprite;
        engine::Color birdsColor = engine::Color::white();
    };

    std::string name;
    unsigned seed = 0;
    Palette palette;
    Manager manager;
    std::vector<Band> bands;  // bands[0] is the main ground: its endRadius is the planet radius
    std::vector<Green> greens, hills;
    std::vector<Pond> ponds;
    std::vector<Placed> obstacles, airObstacles, rebounds, slowMoAreas;
    std::vector<Parallax> parallax;
    Decorations decorations;

    float radius() const { return bands.empty() ? 0.f : bands.front().endRadius; }

    // Reads a planet file. On failure nothing changes and `error` is one line naming the file
    // and the field ("planet_2.json: greens[3].wave: needs at least 2 keys").
    bool Load(const std::string& path, std::string& error);
    // The file path of a world's template name under the authored data folder.
    static std::string PathOf(const std::string& dataPath, const std::string& templateName);

    nlohmann::json ToJson() const;
    bool Save(const std::string& path, std::string& error) const;
};
