// The remote-settings file on arbitrary bytes: it reads or fails with one log line, every typed
// read gives a value of its type, and the configuration's remote multipliers stay usable (finite,
// not negative) whatever the file says.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameConfig.h"
#include "engine/core/Log.h"
#include "engine/platform/RemoteSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("planetee_fuzz_remote_" + std::to_string(::getpid()) + ".json"))
                                        .string();
    static const bool quiet = (engine::Log::SetConsoleLevel(engine::Log::Level::Error), true);  // one warning per input
    (void)quiet;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
    engine::RemoteSettings remote;
    remote.Open(path);
    for (const char* key : {"money_earning_multiplier", "stat_upgrade_price_multiplier",
                            "stat_upgrade_value_multiplier", "OfflineEarningNotificationTime", "a", ""}) {
        remote.GetInt(key, 1);
        remote.GetBool(key, false);
        remote.GetString(key, "");
        remote.GetFloat(key, 1.f);  // a number beyond float range reads as infinity
    }
    Game::GameConfig config;
    config.Inititialize(remote);
    config.LoadData();
    for (float m : {config.game.moneyMultiplier, config.game.upgradePriceMultiplier, config.game.upgradeValueMultiplier})
        if (!std::isfinite(m) || m < 0.f) __builtin_trap();
    // The formulas stay finite over the levels a player reaches.
    for (int level : {0, 1, 50, 500})
        if (!std::isfinite(config.game.GetPower(level)) || !std::isfinite(config.game.GetBonusPower(level)))
            __builtin_trap();
    return 0;
}
