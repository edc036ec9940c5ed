#pragma once
#include <map>
#include <string>
#include <vector>

#include "World/PlanetData.h"
#include "engine/math/Vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PlanetManager;

// Turns planet files into the planet's objects, with a PlanetManager on the root. The files of
// every world are read once at start (LoadPlanets), so a broken file stops the start with a clear
// message instead of failing when the player travels.
class PlanetBuilder {
public:
    // Local position of the planet root under its parent: the planet centre of the main scene.
    static constexpr engine::Vector2 centre{0.f, -500.f};

    // Reads <dataPath>/Planets/<template>.json for each name. False with one line naming the
    // file and the field at the first problem.
    static bool LoadPlanets(const std::vector<std::string>& templateNames, const std::string& dataPath,
                            std::string& error);
    static const PlanetData* Find(const std::string& templateName);
    static void ClearCache() { s_planets.clear(); }

    // Creates the planet of a template under `parent`, reading its file first if LoadPlanets did
    // not; null (with the file's error logged) when it cannot be read.
    static PlanetManager* Create(const std::string& templateName, engine::Transform* parent);
    // Creates a planet from data, inside one construction scope.
    static PlanetManager* Build(const PlanetData& data, engine::Transform* parent);

private:
    class Context;
    static inline std::map<std::string, PlanetData> s_planets;
};
