// The progression store's operations, in memory.
#include <gtest/gtest.h>

#include <functional>

#include "GameAssets.h"
#include "GameDatas.h"
#include "engine/core/Random.h"

namespace {

using Game::GameAssets;
using Game::GameDatas;

// Checks the in-memory operations of the progression store against a small hand-built catalog. The
// fixture fills the catalog first and hands its address to a new store for each test, so no state
// passes from one test to the next. Tests call setters, then read back through getters or straight
// from the saved record. Where an operation must do nothing, a copy of the whole record is taken
// first and compared afterwards. The dirty flag stays set once raised, so tests clear it by hand
// before checking a single call.
GameAssets Catalogs() {
    GameAssets assets;
    // Index 2 is the disabled character. With 0 unlocked from the start, ids 1, 3 and 4 are left
    // to unlock.
    for (bool enabled : {true, true, false, true, true}) {
        GameAssets::BasketerData b;
        b.enabled = enabled;
        assets.basketers.push_back(b);
    }
    // The slots must exist before missions 2 and 3 are filled by index below.
    assets.missions.resize(GameAssets::missionSlotCount);
    for (int q : {5, 10, 20}) {
        GameAssets::MissionData::MissionLevelData level;
        level.quantity = q;
        assets.missions[2].levels.push_back(level);
    }
    assets.missions[3].levels.resize(2);  // quantities 0: never claimable
    return assets;
}

class GameDatasTest : public ::testing::Test {
protected:
    // Must stay declared before m_datas: members are constructed in declaration order, so the
    // catalogs are complete when the store receives their address.
    GameAssets m_assets = Catalogs();
    GameDatas m_datas{&m_assets};
};

TEST_F(GameDatasTest, NewRecordNeutralValues) {
    EXPECT_EQ(m_datas.coins(), 0u);
    // Planet 5 has no record. The neutral multiplier is 1, while goal and best score are 0.
    EXPECT_EQ(m_datas.GetWorldMultiplier(5), 1);
    EXPECT_EQ(m_datas.GetWorldCurrentGoal(5), 0);
    EXPECT_EQ(m_datas.GetWorldBestScore(5), 0);
    EXPECT_TRUE(m_datas.IsBallUnlocked(1));
    EXPECT_TRUE(m_datas.IsBallUnlocked(0));
    EXPECT_FALSE(m_datas.IsBallUnlocked(2));
    EXPECT_EQ(m_datas.GetMissionLevel(4), 0);
    EXPECT_FALSE(m_datas.GetMissionClaimState(4));
    EXPECT_FALSE(m_datas.dirty);
}

TEST_F(GameDatasTest, CoinsAndUpgradeLevelsBelongToTheSelectedPlanet) {
    m_datas.SetCoins(1000);
    m_datas.SetStrengthLevel(3);
    m_datas.SetUpgradeLevel(1, 4);
    m_datas.SetUpgradeLevel(2, 5);
    // The planet needs a record before it is selected, since coins and levels are then read from
    // and written to that record.
    m_datas.UnlockWorld(2);
    m_datas.SetSelectedWorldId(2);
    EXPECT_EQ(m_datas.coins(), 0u);
    for (int type : {0, 1, 2}) EXPECT_EQ(m_datas.GetUpgradeLevel(type), 0);
    m_datas.SetCoins(7);
    m_datas.SetSelectedWorldId(0);
    EXPECT_EQ(m_datas.coins(), 1000u);
    EXPECT_EQ(m_datas.GetUpgradeLevel(0), 3);
    EXPECT_EQ(m_datas.speedLevel(), 4);
    EXPECT_EQ(m_datas.bounceLevel(), 5);
    // The 7 coins set while planet 2 was selected stay in its own record after the switch back to
    // planet 0.
    EXPECT_EQ(m_datas.savedDatas().worldDatas.at(2).coins, 7u);
    // GoldenBall (3) has no level.
    EXPECT_EQ(m_datas.GetUpgradeLevel(3), 0);
    const auto before = m_datas.savedDatas();
    m_datas.SetUpgradeLevel(3, 3);
    EXPECT_TRUE(m_datas.savedDatas() == before);
}

TEST_F(GameDatasTest, UnlockWorldKeepsAnExistingRecordAndAlwaysMarksDirty) {
    m_datas.UnlockWorld(1);
    m_datas.IncrementWorldCurrentGoal(1);
    m_datas.SetWorldBestScore(1, 500);
    m_datas.SetWorldMultiplier(1, 3);
    m_datas.SetSelectedWorldId(1);
    m_datas.SetCoins(42);
    // The set-up calls already raised the flag. Clearing it shows that the repeated unlock raises
    // it again by itself.
    m_datas.dirty = false;
    m_datas.UnlockWorld(1);
    EXPECT_TRUE(m_datas.dirty);
    // Planets 0 and 1: the second unlock adds no duplicate id.
    EXPECT_EQ(m_datas.unlockedWorldCount(), 2);
    EXPECT_EQ(m_datas.GetWorldCurrentGoal(1), 1);
    EXPECT_EQ(m_datas.GetWorldBestScore(1), 500);
    EXPECT_EQ(m_datas.GetWorldMultiplier(1), 3);
    EXPECT_EQ(m_datas.coins(), 42u);
}

TEST_F(GameDatasTest, PlanetOperationsOnAPlanetWithoutRecordChangeNothing) {
    // A setter that created an entry for planet 9 on access would show up in this comparison, even
    // if its values stayed neutral.
    const auto before = m_datas.savedDatas();
    m_datas.SetWorldMultiplier(9, 4);
    m_datas.IncrementWorldCurrentGoal(9);
    m_datas.SetWorldBestScore(9, 10);
    EXPECT_TRUE(m_datas.savedDatas() == before);
}

TEST_F(GameDatasTest, CharactersUnlockOnceAndOnlyEnabledOnesAreUnlockable) {
    // Id 0 is missing because it is already unlocked, id 2 because it is disabled.
    EXPECT_EQ(m_datas.UnlockableBasketers(), (std::vector<int>{1, 3, 4}));
    m_datas.UnlockCharacter(3);
    m_datas.UnlockCharacter(3);
    EXPECT_EQ(m_datas.unlockedCharacterCount(), 2);
    // A fixed seed makes the run repeatable. The check still accepts either remaining id, so it
    // does not depend on the generator's sequence.
    engine::Random::InitState(11);
    const int id = m_datas.UnlockRandomCharacter();
    EXPECT_TRUE(id == 1 || id == 4) << id;
    EXPECT_TRUE(m_datas.IsCharacterUnlocked(id));
    m_datas.UnlockAllCharacter();
    EXPECT_FALSE(m_datas.IsCharacterUnlocked(2));
    // Characters 0, 1, 3 and 4. Unlocking all skips the disabled one.
    EXPECT_EQ(m_datas.unlockedCharacterCount(), 4);
    const auto before = m_datas.savedDatas();
    // With nothing left to unlock the result is -1 and the record stays as it was.
    EXPECT_EQ(m_datas.UnlockRandomCharacter(), -1);
    EXPECT_TRUE(m_datas.savedDatas() == before);
    m_datas.UnlockMissionCharacter(2);
    m_datas.UnlockMissionCharacter(2);
    EXPECT_TRUE(m_datas.IsMissionCharacterUnlocked(2));
    EXPECT_EQ(m_datas.savedDatas().unlockedMissionCharacters.size(), 1u);
}

TEST_F(GameDatasTest, BallLaunchCounts) {
    const auto before = m_datas.savedDatas();
    // A ball without an entry returns 0, and no entry is created for it.
    EXPECT_EQ(m_datas.RemoveBall(4), 0);
    EXPECT_TRUE(m_datas.savedDatas() == before);
    m_datas.AddBalls(3, 5);
    m_datas.AddBalls(3, 5);
    EXPECT_EQ(m_datas.GetBallCount(3), 10);
    m_datas.AddBalls(2, 1);
    EXPECT_EQ(m_datas.RemoveBall(2), 0);
    // The entry stays in the map at 0 instead of being erased, so the next removal counts on down
    // to -1.
    EXPECT_EQ(m_datas.savedDatas().temporaryBallLaunches.at(2), 0);
    EXPECT_EQ(m_datas.RemoveBall(2), -1);  // callers check the count first
    m_datas.UnlockBall(4);
    m_datas.UnlockBall(4);
    EXPECT_TRUE(m_datas.IsBallUnlocked(4));
    EXPECT_EQ(m_datas.savedDatas().unlockedBalls.size(), 2u);
}

TEST_F(GameDatasTest, UpdateMissionClaimsCarryTheSurplusAndCompleteAtTheLastLevel) {
    using MissionData = GameDatas::SavedDatas::MissionData;
    const int i = 2;  // levels 5, 10, 20
    m_datas.UpdateMission(i, 0, 3, false);
    EXPECT_FALSE(m_datas.GetMissionClaimState(i));
    m_datas.UpdateMission(i, 0, 5, false);  // progression equal to the quantity
    EXPECT_TRUE(m_datas.GetMissionClaimState(i));
    m_datas.UpdateMission(i, 0, 7, false);
    m_datas.UpdateMission(i, 0, 4, false);  // a smaller report does not clear it
    EXPECT_TRUE(m_datas.GetMissionClaimState(i));
    m_datas.UpdateMission(i, 0, 7, false);
    m_datas.UpdateMission(i, 1, 7, true);  // claim
    // The claim passes the next level, 1, and the quantity of the level just finished is taken
    // off: 7 - 5 leaves 2.
    EXPECT_EQ(m_datas.savedDatas().missions.at(i), MissionData(1, 2, false, false, false));
    m_datas.UpdateMission(i, 2, 25, false);
    // Level 2 asks for 20, so 25 makes it claimable.
    EXPECT_EQ(m_datas.savedDatas().missions.at(i), MissionData(2, 25, true, false, false));
    m_datas.UpdateMission(i, 3, 25, true);  // claim of the last level
    // 25 - 20 leaves 5. The call passes level 3, but the record stays at the last index, 2, and is
    // marked complete.
    EXPECT_EQ(m_datas.savedDatas().missions.at(i), MissionData(2, 5, false, true, false));
    EXPECT_TRUE(m_datas.GetMissionCompleteState(i));
    m_datas.dirty = false;
    // A completed mission ignores both a progress report and a claim, and neither one raises the
    // dirty flag.
    m_datas.UpdateMission(i, 0, 100, false);
    m_datas.UpdateMission(i, 1, 100, true);
    EXPECT_EQ(m_datas.savedDatas().missions.at(i), MissionData(2, 5, false, true, false));
    EXPECT_FALSE(m_datas.dirty);
    // A quantity of 0 never makes a mission claimable.
    m_datas.UpdateMission(3, 0, 50, false);
    EXPECT_FALSE(m_datas.GetMissionClaimState(3));
    m_datas.SetMissionPushState(3, true);
    EXPECT_TRUE(m_datas.GetMissionPushState(3));
    m_datas.SetMissionPushState(8, true);  // no entry: nothing
    EXPECT_FALSE(m_datas.savedDatas().missions.contains(8));
}

TEST_F(GameDatasTest, EverySetterMarksDirty) {
    const std::vector<std::function<void(GameDatas&)>> setters = {
        [](GameDatas& d) { d.SetDiamonds(3); },
        [](GameDatas& d) { d.SetCoins(3); },
        [](GameDatas& d) { d.SetIsSoundActive(false); },
        [](GameDatas& d) { d.SetIsVibrationActive(false); },
        [](GameDatas& d) { d.SetFirstTimeOEPopup(false); },
        [](GameDatas& d) { d.SetLastFreeGiftTime(9); },
        [](GameDatas& d) { d.SetTotalDaysLaunches(2); },
        [](GameDatas& d) { d.AddBalls(1, 1); },
        [](GameDatas& d) { d.UpdateMission(0, 0, 1, false); },
        [](GameDatas& d) { d.SetScoreWithCharactersMissionIDs({1}); },
    };
    for (size_t k = 0; k < setters.size(); ++k) {
        // Each setter gets its own store, so a flag raised by an earlier setter cannot hide one
        // that fails to raise it.
        GameDatas d(&m_assets);
        setters[k](d);
        EXPECT_TRUE(d.dirty) << k;
    }
}

}  // namespace
