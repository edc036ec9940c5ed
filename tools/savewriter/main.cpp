// Writes a fresh saved record:
//   savewriter --out FILE [--planet W [--levels S,P,B] [--coins N] [--goal G]]... [--select W]
// Each --planet starts a planet's record; the options after it set that planet's strength, speed
// and bounce levels, coin balance and current goal. Every planet up to the highest one named is
// unlocked, and the highest is selected unless --select says otherwise. Everything else is a new
// player's record, so the game treats the file as a first launch.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "GameDatas.h"
#include "engine/platform/AtomicFile.h"

namespace {

using Record = Game::GameDatas::SavedDatas;

bool ParseInt(std::string_view text, long long lo, long long hi, long long& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= lo && out <= hi;
}

bool ParseLevels(std::string_view text, Record::WorldData& world) {
    int32_t* fields[] = {&world.strengthLevel, &world.speedLevel, &world.bounceLevel};
    for (int i = 0; i < 3; ++i) {
        const size_t comma = text.find(',');
        if ((i < 2) != (comma != std::string_view::npos)) return false;
        long long level = 0;
        if (!ParseInt(text.substr(0, comma), 0, 10000, level)) return false;
        *fields[i] = static_cast<int32_t>(level);
        text = i < 2 ? text.substr(comma + 1) : std::string_view{};
    }
    return true;
}

int Usage(const std::string& problem) {
    std::fprintf(stderr,
                 "savewriter: %s\nusage: savewriter --out FILE [--planet W [--levels S,P,B] [--coins N] [--goal G]]... "
                 "[--select W]\n",
                 problem.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Record record;
    std::string out;
    long long selected = -1;
    Record::WorldData* world = nullptr;
    int highest = 0;
    for (int i = 1; i < argc; i += 2) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage(arg + " needs a value");
        const std::string value = argv[i + 1];
        long long number = 0;
        if (arg == "--out") {
            out = value;
        } else if (arg == "--planet") {
            if (!ParseInt(value, 0, 1000, number)) return Usage("bad planet '" + value + "'");
            world = &record.worldDatas.try_emplace(static_cast<int32_t>(number), 1, 0, 0).first->second;
            highest = std::max(highest, static_cast<int>(number));
        } else if (arg == "--select") {
            if (!ParseInt(value, 0, 1000, selected)) return Usage("bad planet '" + value + "'");
        } else if (!world) {
            return Usage(arg + " needs a --planet before it");
        } else if (arg == "--levels") {
            if (!ParseLevels(value, *world)) return Usage("bad levels '" + value + "' (want S,P,B)");
        } else if (arg == "--coins") {
            if (!ParseInt(value, 0, 1'000'000'000'000LL, number)) return Usage("bad coins '" + value + "'");
            world->coins = static_cast<uint64_t>(number);
        } else if (arg == "--goal") {
            if (!ParseInt(value, 0, 1000, number)) return Usage("bad goal '" + value + "'");
            world->currentGoal = static_cast<int32_t>(number);
        } else {
            return Usage("unknown option " + arg);
        }
    }
    if (out.empty()) return Usage("--out is required");
    if (selected > highest) return Usage("--select names a planet not written");
    record.unlockedWorlds.clear();
    for (int id = 0; id <= highest; ++id) {
        record.unlockedWorlds.push_back(id);
        record.worldDatas.try_emplace(id, 1, 0, 0);
    }
    record.selectedWorldId = static_cast<int32_t>(selected >= 0 ? selected : highest);
    std::string error;
    if (!engine::AtomicFile::Write(out, record.Serialize(), &error)) {
        std::fprintf(stderr, "savewriter: cannot write '%s': %s\n", out.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
