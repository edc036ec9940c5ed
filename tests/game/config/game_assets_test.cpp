#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "ConfigTestFiles.h"
#include "GameAssets.h"

using Game::GameAssets;
using Game::Types::GiftType;
using Game::Types::MissionType;
using Level = GameAssets::MissionData::MissionLevelData;

namespace {

GameAssets::MissionData Mission(MissionType type, std::vector<Level> levels) {
    GameAssets::MissionData m;
    m.name = "m";
    m.type = type;
    m.levels = std::move(levels);
    return m;
}

// Character 1 is offered by free_throw level 1 and by swish level 0, and the earlier mission wins.
// Character 0 is offered by swish levels 1 and 2, and the lower level wins. Levels count from 0.
TEST(MissionCharacterIndex, FirstMissionAndLevelWin) {
    GameAssets assets;
    assets.missions = {
        Mission(MissionType::free_throw, {{5, GiftType::Gold, 100}, {10, GiftType::Character, 1}}),
        Mission(MissionType::swish,
                {{1, GiftType::Character, 1}, {2, GiftType::Character, 0}, {3, GiftType::Character, 0}}),
    };
    assets.UpdateMissionBasketerRequirements();
    const auto& map = assets.missionBasketersUnlockConditions;
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(1).missionType, MissionType::free_throw);
    EXPECT_EQ(map.at(1).missionLevel, 1);
    EXPECT_EQ(map.at(0).missionType, MissionType::swish);
    EXPECT_EQ(map.at(0).missionLevel, 1);
    EXPECT_EQ(map.count(100), 0u);  // a Gold amount is not a character id

    // Never cleared: running the start-up again keeps the first answers.
    assets.missions[0].levels[1].rewardQuantity = 0;
    // free_throw now offers character 0 ahead of swish, so a rebuilt table would name free_throw
    // for it. map is a reference and sees the result of this second call.
    assets.UpdateMissionBasketerRequirements();
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(0).missionType, MissionType::swish);
}

class AuthoredAssets : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on half-loaded
    // data.
    void SetUp() override { ASSERT_TRUE(assets.Load(AuthoredDataDir(), error)) << error; }
    GameAssets assets;
    std::string error;
};

TEST_F(AuthoredAssets, CatalogSizes) {
    EXPECT_GE(assets.planets.size(), 4u);
    EXPECT_GE(assets.basketers.size(), 12u);
    EXPECT_EQ(assets.premiumBasketers.size(), 2u);
    EXPECT_FALSE(assets.instagramBasketer.name.empty());
    EXPECT_GE(assets.missionBasketers.size(), 3u);
    EXPECT_EQ(assets.balls.size(), 6u);
    ASSERT_FALSE(assets.shopItems.empty());
    EXPECT_GT(assets.shopItems[0].softCurrencyAmount, 0);
    for (const auto& planet : assets.planets) {
        EXPECT_GE(planet.landParticlesColor.size(), 4u);
        EXPECT_FALSE(planet.waterName.empty());
    }
}

// The landing and bird colours are gradients: each of their keys is read.
TEST_F(AuthoredAssets, PlanetEffectColoursAreGradients) {
    const auto& meadow = assets.planets.at(0);
    const engine::Gradient& water = meadow.landParticlesColor.at(2);
    ASSERT_EQ(water.colorKeys().size(), 2u);
    // Colour channels are the authored hex bytes over 255, for example 0x4F = 79 gives about 0.31.
    EXPECT_EQ(water.Evaluate(0.f), engine::Color(0x4F / 255.f, 0xB3 / 255.f, 0xE8 / 255.f, 1.f));
    EXPECT_EQ(water.Evaluate(1.f), engine::Color(0x8D / 255.f, 0xCE / 255.f, 0xF0 / 255.f, 1.f));
    ASSERT_EQ(meadow.birdsColor.colorKeys().size(), 2u);
    EXPECT_EQ(meadow.birdsColor.Evaluate(0.f), engine::Color::white());
    EXPECT_NE(meadow.birdsColor.Evaluate(1.f), engine::Color::white());
}

TEST_F(AuthoredAssets, MissionsSitAtTheirTypeWithSeveralLevelsAndRewardKinds) {
    ASSERT_EQ(assets.missions.size(), static_cast<size_t>(GameAssets::missionSlotCount));
    std::set<GiftType> rewardKinds;
    int used = 0;
    for (size_t i = 0; i < assets.missions.size(); ++i) {
        const auto& m = assets.missions[i];
        // A mission sits at the index equal to its type's value, which lets code look it up by
        // casting the type, as the last test does.
        EXPECT_EQ(static_cast<size_t>(m.type), i);
        if (i == 9 || i == 18) {
            EXPECT_TRUE(m.IsReserved()) << i;
            continue;
        }
        ++used;
        EXPECT_GE(m.levels.size(), 3u) << m.name;
        for (const auto& l : m.levels) rewardKinds.insert(l.rewardType);
    }
    // 20 slots less the reserved 9 and 18.
    EXPECT_EQ(used, 18);
    EXPECT_GE(rewardKinds.size(), 3u);
}

TEST_F(AuthoredAssets, EveryMissionTextNamesItsQuantityOnce) {
    // One quantity serves a mission as its count and its measure (the sniper's holes and their
    // distance, the team player's characters); written twice it reads as two goals.
    for (const auto& mission : assets.missions) {
        const std::string& text = mission.description;
        const size_t first = text.find("{0}");
        if (first != std::string::npos) {
            EXPECT_EQ(text.find("{0}", first + 3), std::string::npos) << text;
        }
    }
}

// The sniper's quantity is also the distance a hole must be made from, and a ball rests at most
// about four fifths of a green's length from its hole: every level fits on every planet, so the
// mission can move past its first level wherever the player plays.
TEST_F(AuthoredAssets, EverySniperDistanceFitsOnTheGreensOfEveryPlanet) {
    const auto& levels = assets.missions.at(static_cast<size_t>(MissionType::sniper)).levels;
    ASSERT_FALSE(levels.empty());
    for (const auto& planet : assets.planets) {
        std::ifstream in(AuthoredDataDir() + "/Planets/" + planet.templateName + ".json");
        const auto file = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(file.contains("greens")) << planet.templateName;
        float longest = 0.f;
        for (const auto& green : file["greens"])
            longest = std::max(longest, green.value("angle", 0.f) * 0.017453292f * green.value("endRadius", 0.f));
        for (const auto& level : levels)
            EXPECT_LT(static_cast<float>(level.quantity), longest * 0.8f) << planet.templateName;
    }
}

TEST_F(AuthoredAssets, EveryMissionCharacterCanBeWon) {
    assets.UpdateMissionBasketerRequirements();
    for (size_t id = 0; id < assets.missionBasketers.size(); ++id) {
        ASSERT_EQ(assets.missionBasketersUnlockConditions.count(static_cast<int>(id)), 1u) << id;
        const auto& r = assets.missionBasketersUnlockConditions.at(static_cast<int>(id));
        const auto& mission = assets.missions[static_cast<size_t>(r.missionType)];
        // Checked fatally because the next line indexes with it.
        ASSERT_LT(static_cast<size_t>(r.missionLevel), mission.levels.size());
        EXPECT_EQ(mission.levels[r.missionLevel].rewardType, GiftType::Character);
    }
}

}  // namespace
