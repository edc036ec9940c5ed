// Writes the planet files: planetbuilder [--out DIR] [--planet N] [--seed S]
// Without --planet every planet is written; --seed replaces the recipe's seed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GameConfig.h"
#include "LevelBuilder.h"
#include "PlanetRecipes.h"
#include "engine/core/Log.h"

namespace {
// Loads the game config from the source tree and returns its character unlock distances. An empty
// list is the failure signal: main exits with 1 on it, before any planet is built.
std::vector<float> Goals() {
    Game::GameConfig config;
    std::string error;
    if (config.Load(PLANETEE_SOURCE_DIR "/GameAssets/Data", error)) return config.game.characterUnlockDistance;
    std::fprintf(stderr, "%s\n", error.c_str());
    return {};
}

// Builds and saves one planet. A negative seed keeps the recipe's own, so 0 still counts as an
// override.
bool Write(int index, const std::string& folder, long seed, const std::vector<float>& goals) {
    PlanetData planet = PlanetRecipes::Recipe(index);
    if (seed >= 0) planet.seed = static_cast<unsigned>(seed);
    // Build has to run after the seed is replaced and before Save, because the recipe carries
    // everything but the layout.
    LevelBuilder(goals).Build(planet);
    std::string error;
    const std::string path = folder + "/" + planet.name + ".json";
    if (!planet.Save(path, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    std::printf("%s: %zu greens, %zu hills, %zu ponds, %zu obstacles, %zu air obstacles\n", path.c_str(),
                planet.greens.size(), planet.hills.size(), planet.ponds.size(), planet.obstacles.size(),
                planet.airObstacles.size());
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    std::string out = PLANETEE_SOURCE_DIR "/GameAssets/Data/Planets";
    int only = -1;
    long seed = -1;
    // Options come in name and value pairs: i steps by two, and the bound keeps argv[i + 1] valid.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--out") out = argv[i + 1];
        else if (arg == "--planet") only = std::atoi(argv[i + 1]);
        else if (arg == "--seed") seed = std::atol(argv[i + 1]);
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    // Planet numbers start at 0, so a number equal to the count is already out of range. Negative
    // numbers pass and select every planet.
    if (only >= PlanetRecipes::count()) {
        std::fprintf(stderr, "no planet %d (there are %d)\n", only, PlanetRecipes::count());
        return 2;
    }
    const std::vector<float> goals = Goals();
    if (goals.empty()) return 1;
    // The first failed write ends the run; planets saved before it stay on disk.
    for (int i = 0; i < PlanetRecipes::count(); ++i)
        if ((only < 0 || only == i) && !Write(i, out, seed, goals)) return 1;
    return 0;
}
