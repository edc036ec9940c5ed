/*
 * Holds the authored data from program start until a scene takes it. PreloadAuthoredData fills the
 * two globals, and each Take function empties its own and gives ownership to the caller.
 */
#include "AuthoredData.h"

#include "World/PlanetBuilder.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Game::Scenes {

namespace {
std::unique_ptr<GameConfig> g_config;
std::unique_ptr<GameAssets> g_assets;

template <typename T>
std::unique_ptr<T> LoadFresh() {
    auto data = std::make_unique<T>();
    std::string error;
    // A failure is only logged here; the caller still receives a non-null object.
    if (!data->Load(engine::Application::dataPath(), error)) engine::Log::Error(error);
    return data;
}
}  // namespace

bool PreloadAuthoredData(const std::string& dataDir, std::string& error) {
    auto config = std::make_unique<GameConfig>();
    auto assets = std::make_unique<GameAssets>();
    if (!config->Load(dataDir, error) || !assets->Load(dataDir, error)) return false;
    std::vector<std::string> planets;
    for (const auto& world : assets->planets) planets.push_back(world.templateName);
    if (!PlanetBuilder::LoadPlanets(planets, dataDir, error)) return false;
    // Stored only once everything, planets included, has loaded, so a failed preload leaves the
    // earlier values untouched.
    g_config = std::move(config);
    g_assets = std::move(assets);
    return true;
}

// A start-up scene opened again gets fresh copies; its shell destroys itself anyway.
std::unique_ptr<GameConfig> TakeConfig() { return g_config ? std::move(g_config) : LoadFresh<GameConfig>(); }
std::unique_ptr<GameAssets> TakeAssets() { return g_assets ? std::move(g_assets) : LoadFresh<GameAssets>(); }

}  // namespace Game::Scenes
