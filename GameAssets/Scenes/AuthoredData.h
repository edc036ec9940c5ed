#pragma once
#include <memory>
#include <string>

#include "GameAssets.h"
#include "GameConfig.h"

namespace Game::Scenes {

// The configuration and catalogs, read and checked once before the first scene so that bad
// authored data stops the start with one clear line. The start-up scene hands them to the shell.
bool PreloadAuthoredData(const std::string& dataDir, std::string& error);
std::unique_ptr<GameConfig> TakeConfig();
std::unique_ptr<GameAssets> TakeAssets();

}  // namespace Game::Scenes
