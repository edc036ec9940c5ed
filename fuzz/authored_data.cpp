// Feeds arbitrary bytes to the authored-data loaders as GameConfig.json and GameAssets.json:
// every input must end in a clean load or one error line, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameAssets.h"
#include "GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("planetee_fuzz_data_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(dir / "GameConfig.json", std::ios::binary | std::ios::trunc) << text;
    std::ofstream(dir / "GameAssets.json", std::ios::binary | std::ios::trunc) << text;
    std::string error;
    Game::GameConfig config;
    if (!config.Load(dir.string(), error) && error.empty()) __builtin_trap();
    Game::GameAssets assets;
    error.clear();
    if (!assets.Load(dir.string(), error) && error.empty()) __builtin_trap();
    return 0;
}
