/*
 * Feeds damaged copies of the authored GameConfig.json and GameAssets.json to the two loaders and
 * checks that each load fails with an error naming the file and the cause. A table of single edits
 * drives the first test, and a table of raw texts drives the second. Both build a scratch folder
 * with a good copy of each file, spoil one of them and run the loaders in a fixed order, config
 * before assets. The last test loads good data first and then broken data into the same objects,
 * to show that a failed load keeps what was there.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ConfigTestFiles.h"
#include "GameAssets.h"
#include "GameConfig.h"

using nlohmann::json;

namespace {

// One broken copy of the authored data: which file is changed, how, and the start of the single
// error line ("File.json: field: ") plus a word of the problem that the loader must report.
struct BadCase {
    // Shown by SCOPED_TRACE, so a failed check tells which row it came from.
    const char* name;
    // "GameConfig.json" selects the config document; any other value selects the assets document.
    const char* file;
    // Gets the root of the parsed document and edits it in place, before it is written to the
    // scratch folder.
    std::function<void(json&)> breakIt;
    // Must match from the first character of the error, so it pins the file and the full field
    // path, array indexes included.
    const char* expectedPrefix;
    // May stand anywhere in the error, so the rest of the wording can change without touching the
    // table.
    const char* expectedProblem;
};

// Each row must trip the check it names before any other, because only one error comes back. The
// edits lean on the authored data: erase(5) removes the sixth entry and throws if the array is
// shorter, while assigning to a key that does not exist, as with "powerBas", inserts it and so
// creates the unknown field.
const BadCase kCases[] = {
    {"config wrong type", "GameConfig.json", [](json& j) { j["game"]["upgradeBasePrice"] = "50"; },
     "GameConfig.json: game.upgradeBasePrice: ", "expected an integer"},
    {"nested wrong type", "GameConfig.json", [](json& j) { j["game"]["priceMultipliers"][1]["multiplier"] = true; },
     "GameConfig.json: game.priceMultipliers[1].multiplier: ", "expected a number"},
    {"unknown field", "GameConfig.json", [](json& j) { j["game"]["powerBas"] = 75; },
     "GameConfig.json: game.powerBas: ", "unknown field"},
    {"price table too short", "GameConfig.json", [](json& j) { j["game"]["priceMultipliers"].erase(1); },
     "GameConfig.json: game.priceMultipliers: ", "at least as many as powerBonuses"},
    {"no price factor", "GameConfig.json",
     [](json& j) {
         // Both lists are emptied together. With powerBonuses left filled, the table would also be
         // shorter than powerBonuses, which is the rule the "price table too short" row covers; at
         // 0 against 0 only the "at least one" rule is broken.
         j["game"]["priceMultipliers"] = json::array();
         j["game"]["powerBonuses"] = json::array();
     },
     "GameConfig.json: game.priceMultipliers: ", "at least one"},
    {"empty jackpot", "GameConfig.json", [](json& j) { j["game"]["jackpotMultipliers"] = json::array(); },
     "GameConfig.json: game.jackpotMultipliers: ", "must not be empty"},
    {"jackpot chances", "GameConfig.json", [](json& j) { j["game"]["jackpotMultipliers"][0]["chance"] = 25; },
     "GameConfig.json: game.jackpotMultipliers: ", "add up to 100"},
    {"hole multipliers", "GameConfig.json", [](json& j) { j["game"]["holescoreMultipliers"].erase(5); },
     "GameConfig.json: game.holescoreMultipliers: ", "needs 6"},
    {"wheel gifts", "GameConfig.json", [](json& j) { j["game"]["wheelGifts"].erase(0); },
     "GameConfig.json: game.wheelGifts: ", "needs 8"},
    {"gift name", "GameConfig.json", [](json& j) { j["game"]["wheelGifts"][2]["type"] = "Gems"; },
     "GameConfig.json: game.wheelGifts[2].type: ", "unknown GiftType"},
    {"ball prices", "GameConfig.json", [](json& j) { j["game"]["ballCosts"].erase(5); },
     "GameConfig.json: game.ballCosts: ", "ball id"},
    {"no goals", "GameConfig.json", [](json& j) { j["game"]["characterUnlockDistance"] = json::array(); },
     "GameConfig.json: game.characterUnlockDistance: ", "at least one"},
    {"first jackpot", "GameConfig.json", [](json& j) { j["game"]["firstJackpotMultiplier"] = 0; },
     "GameConfig.json: game.firstJackpotMultiplier: ", "at least 1"},
    {"frame rate", "GameConfig.json", [](json& j) { j["application"]["targetFrameRate"] = 0; },
     "GameConfig.json: application.targetFrameRate: ", "at least 1"},
    {"missing game", "GameConfig.json", [](json& j) { j.erase("game"); }, "GameConfig.json: game: ", "missing"},
    {"missions out of order", "GameAssets.json", [](json& j) { std::swap(j["missions"][2], j["missions"][3]); },
     "GameAssets.json: missions[2].type: ", "expected \"sniper\""},
    {"mission missing", "GameAssets.json", [](json& j) { j["missions"].erase(17); },
     "GameAssets.json: missions: ", "\"collect_gold\""},
    {"mission type name", "GameAssets.json", [](json& j) { j["missions"][0]["type"] = "hole"; },
     "GameAssets.json: missions[0].type: ", "unknown MissionType"},
    {"mission without levels", "GameAssets.json", [](json& j) { j["missions"][4]["levels"] = json::array(); },
     "GameAssets.json: missions[4].levels: ", "at least one level"},
    {"mission reward paying nothing", "GameAssets.json",
     [](json& j) { j["missions"][1]["levels"][0]["rewardType"] = "RedBall"; },
     "GameAssets.json: missions[1].levels[0].rewardType: ", "Diamond, Gold, GoldenBall or Character"},
    {"mission character id", "GameAssets.json",
     [](json& j) {
         // The whole level is replaced, so quantity and reward type are valid and the character id
         // 40 is the only thing left to reject.
         j["missions"][1]["levels"][0] = {{"quantity", 1}, {"rewardType", "Character"}, {"rewardQuantity", 40}};
     },
     "GameAssets.json: missions[1].levels[0].rewardQuantity: ", "no mission character 40"},
    {"ball count", "GameAssets.json", [](json& j) { j["balls"].erase(5); }, "GameAssets.json: balls: ", "6 balls"},
    {"colour", "GameAssets.json", [](json& j) { j["planets"][1]["birdsColor"] = "#GG0000"; },
     "GameAssets.json: planets[1].birdsColor: ", "not a colour"},
    {"gradient without colours", "GameAssets.json",
     [](json& j) { j["planets"][2]["birdsColor"] = {{"colorKeys", json::array()}}; },
     "GameAssets.json: planets[2].birdsColor.colorKeys: ", "at least one colour key"},
    {"gradient key time", "GameAssets.json",
     [](json& j) { j["planets"][0]["landParticlesColor"][1]["colorKeys"][0]["time"] = 2; },
     "GameAssets.json: planets[0].landParticlesColor[1].colorKeys[0].time: ", "within 0..1"},
    {"landing colours", "GameAssets.json", [](json& j) { j["planets"][0]["landParticlesColor"].erase(3); },
     "GameAssets.json: planets[0].landParticlesColor: ", "needs 4"},
    {"character name type", "GameAssets.json", [](json& j) { j["basketers"][3]["name"] = 5; },
     "GameAssets.json: basketers[3].name: ", "expected a string"},
    {"character field missing", "GameAssets.json", [](json& j) { j["missionBasketers"][0].erase("template"); },
     "GameAssets.json: missionBasketers[0].template: ", "missing"},
    {"no characters", "GameAssets.json", [](json& j) { j["basketers"] = json::array(); },
     "GameAssets.json: basketers: ", "at least one"},
    {"no chest", "GameAssets.json", [](json& j) { j["shopItems"] = json::array(); },
     "GameAssets.json: shopItems: ", "chest"},
    {"catalog not an array", "GameAssets.json", [](json& j) { j["planets"] = json::object(); },
     "GameAssets.json: planets: ", "expected an array"},
};

// Runs both loaders over the scratch folder; returns the first error.
bool LoadBoth(const ScratchDir& dir, std::string& error) {
    // Fresh objects on every call, so nothing carries over between cases. The && stops at the
    // first failure: a config error is never overwritten by the assets loader, and an assets case
    // reaches its loader only if the config loads.
    Game::GameConfig config;
    Game::GameAssets assets;
    return config.Load(dir.str(), error) && assets.Load(dir.str(), error);
}

TEST(BadInput, EachBrokenFileGivesOneLineNamingFileAndField) {
    for (const BadCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        json config = ReadAuthored("GameConfig.json");
        json assets = ReadAuthored("GameAssets.json");
        // The std::string makes this a comparison of text, not of pointers. The conditional yields
        // a reference to one of the two documents, so the edit lands in the copy written below.
        c.breakIt(std::string(c.file) == "GameConfig.json" ? config : assets);
        dir.Write("GameConfig.json", config);
        dir.Write("GameAssets.json", assets);
        std::string error;
        EXPECT_FALSE(LoadBoth(dir, error));
        // Searching backwards from position 0 can match only at the start, so the result is 0 for
        // a matching prefix and npos otherwise.
        EXPECT_EQ(error.rfind(c.expectedPrefix, 0), 0u) << error;
        EXPECT_NE(error.find(c.expectedProblem), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(BadInput, UnparsableOrMissingFiles) {
    const struct {
        const char* file;
        // Raw text rather than a json value, since most of these could not be built as a parsed
        // document.
        const char* text;  // nullptr: the file is absent
        const char* expected;
    } cases[] = {
        {"GameConfig.json", "{\"game\": {", "GameConfig.json: not valid JSON"},
        {"GameAssets.json", "[1, 2,", "GameAssets.json: not valid JSON"},
        // Found by fuzzing: a number beyond double range threw past the reader.
        {"GameConfig.json", "{\"game\": {\"powerBase\": 1e3082}}", "GameConfig.json: not readable JSON"},
        {"GameAssets.json", "[]", "GameAssets.json: (root): expected an object"},
        {"GameConfig.json", nullptr, "GameConfig.json: cannot open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ScratchDir dir;
        dir.Write("GameConfig.json", ReadAuthored("GameConfig.json"));
        dir.Write("GameAssets.json", ReadAuthored("GameAssets.json"));
        // Replaces or deletes the good copy written just above, leaving the other file intact.
        if (c.text)
            dir.Write(c.file, std::string(c.text));
        else
            std::filesystem::remove(dir.File(c.file));
        std::string error;
        EXPECT_FALSE(LoadBoth(dir, error));
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

TEST(BadInput, FailedLoadLeavesPreviousContent) {
    Game::GameConfig config;
    Game::GameAssets assets;
    std::string error;
    // ASSERT rather than EXPECT: without a good first load there is no earlier content to compare
    // with.
    ASSERT_TRUE(config.Load(AuthoredDataDir(), error)) << error;
    ASSERT_TRUE(assets.Load(AuthoredDataDir(), error)) << error;
    const size_t planets = assets.planets.size();
    const size_t gifts = config.game.wheelGifts.size();

    ScratchDir dir;
    json brokenConfig = ReadAuthored("GameConfig.json");
    // An empty list makes a leak visible: had the failed load stored it, the size below would be 0
    // instead of the earlier count.
    brokenConfig["game"]["wheelGifts"] = json::array();
    json brokenAssets = ReadAuthored("GameAssets.json");
    brokenAssets["planets"][0]["waterName"] = "";
    dir.Write("GameConfig.json", brokenConfig);
    dir.Write("GameAssets.json", brokenAssets);
    // Called one by one, because LoadBoth would stop at the broken config and never try the
    // assets.
    EXPECT_FALSE(config.Load(dir.str(), error));
    EXPECT_FALSE(assets.Load(dir.str(), error));
    // The same string served both failed loads, so the exact match also shows that the second
    // message replaced the first instead of being appended to it.
    EXPECT_EQ(error, "GameAssets.json: planets[0].waterName: must not be empty");
    EXPECT_EQ(config.game.wheelGifts.size(), gifts);
    EXPECT_EQ(assets.planets.size(), planets);
}

}  // namespace
