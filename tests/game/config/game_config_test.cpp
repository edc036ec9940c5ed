/*
 * Checks the tuning arithmetic of GameSettings, the way remote values replace multipliers, and the
 * shipped GameConfig.json. Formula tests build a GameSettings by hand and compare power,
 * bounciness, price and jackpot results with worked numbers. The remote tests share a scratch
 * file: they write it, reload it and watch what reaches the config, which must get Inititialize
 * before LoadData. The last group loads data from disk and checks defaults, ordering and totals
 * that the formulas lean on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ConfigTestFiles.h"
#include "GameConfig.h"
#include "engine/platform/RemoteSettings.h"

using Game::GameConfig;
using Settings = GameConfig::GameSettings;
using nlohmann::json;

namespace {

// Power is 75 + 2.5 * level + 0.8 * level squared, and the bonus is the same sum without the 75.
// Level 10 gives 75 + 25 + 80 = 180, with a bonus of 105.
TEST(GameSettingsPower, ExamplesWithDefaults) {
    const Settings s;
    EXPECT_FLOAT_EQ(s.GetPower(0), 75.f);
    EXPECT_FLOAT_EQ(s.GetPower(1), 78.3f);
    EXPECT_FLOAT_EQ(s.GetPower(10), 180.f);
    EXPECT_FLOAT_EQ(s.GetPower(-3), 75.f);  // below 1 behaves like 0
    EXPECT_FLOAT_EQ(s.GetBonusPower(0), 0.f);
    EXPECT_FLOAT_EQ(s.GetBonusPower(1), 3.3f);
    EXPECT_FLOAT_EQ(s.GetBonusPower(10), 105.f);
}

TEST(GameSettingsPower, FollowsClosedFormAndValueMultiplier) {
    Settings s;
    // The multiplier scales the whole sum, base included, so level 0 doubles from 75 to 150 as
    // well.
    s.upgradeValueMultiplier = 2.f;
    EXPECT_FLOAT_EQ(s.GetPower(0), 150.f);
    EXPECT_FLOAT_EQ(s.GetPower(10), 360.f);
    EXPECT_FLOAT_EQ(s.GetBonusPower(10), 210.f);
    s.upgradeValueMultiplier = 1.f;
    for (int level : {2, 7, 25, 60}) {
        const double l = level;
        // The tolerance grows with the square of the level because the float result does too: at
        // level 60 the power is 3105 and 3.6 of error is allowed.
        EXPECT_NEAR(s.GetPower(level), 75.0 + 2.5 * l + 0.8 * l * l, 1e-3 * l * l) << level;
        EXPECT_NEAR(s.GetBonusPower(level), 2.5 * l + 0.8 * l * l, 1e-3 * l * l) << level;
    }
}

TEST(GameSettingsBounciness, RisesFromMinTowardMax) {
    const Settings s;
    EXPECT_EQ(s.GetBounciness(0), s.minBounciness);  // exactly
    EXPECT_NEAR(s.GetBounciness(10), 0.5425f, 1e-4f);
    EXPECT_NEAR(s.GetBounciness(20), 0.7053f, 1e-4f);
    EXPECT_LT(s.GetBounciness(60), s.maxBounciness);
    EXPECT_GT(s.GetBounciness(60), s.GetBounciness(20));
    // Beyond the float range of e^level the value saturates at the maximum, never NaN.
    const float huge = s.GetBounciness(500);
    EXPECT_FALSE(std::isnan(huge));
    EXPECT_LE(huge, s.maxBounciness);
}

Settings PriceExample() {
    Settings s;
    s.upgradeBasePrice = 50;
    s.powerBonuses = {{0, 0.f}, {3, 0.f}, {6, 0.f}};
    s.priceMultipliers = {{0, 1.5f}, {0, 1.2f}, {0, 1.1f}};
    return s;
}

// Level 0 applies no factor, and the threshold at 0 moves on before the first multiplication, so
// 1.5 is never used. Levels 1 to 3 multiply by 1.2 (60, 72, 86.4). The threshold at 3 then
// switches to 1.1, giving 95.04, 104.5 and so on. Fractions are carried along and cut only in the
// returned price.
TEST(GameSettingsPrice, ExampleTable) {
    const Settings s = PriceExample();
    const uint64_t expected[] = {50, 60, 72, 86, 95, 104, 114, 126};
    for (int level = 0; level < 8; ++level) EXPECT_EQ(s.GetUpgradePrice(level), expected[level]) << level;
}

TEST(GameSettingsPrice, EdgeCases) {
    Settings s = PriceExample();
    s.upgradePriceMultiplier = 0.99f;
    EXPECT_EQ(s.GetUpgradePrice(0), 49u);  // 49.5 truncated

    // No thresholds: every level uses the first factor.
    Settings flat;
    flat.priceMultipliers = {{0, 2.f}};
    EXPECT_EQ(flat.GetUpgradePrice(1), 100u);
    EXPECT_EQ(flat.GetUpgradePrice(3), 400u);

    // A threshold (1) below the previous one (2) is never met: the advance stops at factor 1.
    Settings stuck;
    stuck.powerBonuses = {{2, 0.f}, {1, 0.f}, {5, 0.f}};
    stuck.priceMultipliers = {{0, 2.f}, {0, 3.f}, {0, 5.f}};
    EXPECT_EQ(stuck.GetUpgradePrice(2), 200u);
    // Steps 0 and 1 use factor 2. Step 2 meets the first threshold, so the remaining four steps
    // use 3, and 5 is never reached: 50 * 4 * 81 = 16200.
    EXPECT_EQ(stuck.GetUpgradePrice(6), 50u * 2 * 2 * 3 * 3 * 3 * 3);

    // Geometric growth past the uint64 range saturates instead of overflowing the conversion.
    EXPECT_EQ(flat.GetUpgradePrice(5000), std::numeric_limits<uint64_t>::max());
}

// The price as the formula states it, one multiplication per level.
uint64_t StepByStepPrice(const Settings& s, int level) {
    double price = s.upgradeBasePrice;
    int i = 0;
    for (int j = 0; j < level; ++j) {
        // The size is cast to int before subtracting, so an empty threshold list gives -1 and the
        // index stays at 0 instead of wrapping round.
        if (i < static_cast<int>(s.powerBonuses.size()) - 1 && s.powerBonuses[i].startLevel == j) ++i;
        price *= static_cast<double>(s.priceMultipliers[i].multiplier);
    }
    price *= static_cast<double>(s.upgradePriceMultiplier);
    // Written as a negation so that NaN ends up here too, along with zero and negative prices.
    if (!(price > 0.0)) return 0;
    // The constant is 2 to the 64th, the first double beyond the uint64 range. Converting it or
    // anything larger would be undefined behaviour, so this test has to precede the cast.
    if (price >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(price);
}

TEST(GameSettingsPrice, AHugeLevelFromADamagedSaveIsPricedAtOnceAndSaturates) {
    Settings growing = PriceExample();
    Settings slow;  // a factor so close to 1 that the price stays in range for many thousand levels
    slow.priceMultipliers = {{0, 1.0001f}};
    Settings shrinking;
    shrinking.priceMultipliers = {{0, 0.5f}};
    // Three courses of the price: quick growth that saturates, growth still near 170 at level
    // 12,345, and halving that falls below 1 by level 6 and so truncates to 0. The results must
    // match the plain loop exactly, on both sides of level 10,000.
    for (const Settings* s : {&growing, &slow, &shrinking}) {
        for (int level : {0, 1, 7, 100, 999, 10'000, 10'001, 12'345})
            EXPECT_EQ(s->GetUpgradePrice(level), StepByStepPrice(*s, level)) << level;
    }
    // Stepping two billion levels a call would keep this loop busy for hours.
    for (int call = 0; call < 1000; ++call) {
        ASSERT_EQ(growing.GetUpgradePrice(std::numeric_limits<int>::max()), std::numeric_limits<uint64_t>::max());
        ASSERT_EQ(shrinking.GetUpgradePrice(std::numeric_limits<int>::max() - call), 0u);
    }
    EXPECT_EQ(slow.GetUpgradePrice(std::numeric_limits<int>::max()), std::numeric_limits<uint64_t>::max());
}

TEST(GameSettingsJackpot, WeightedPickAndFallback) {
    Settings s;
    // A roll picks the first entry whose running total of weights exceeds it: 0 to 29 fall in the
    // first 30, 30 to 89 in the next 60, and 90 upwards in none.
    s.jackpotMultipliers = {{30, 2}, {60, 5}};  // adds up to 90
    EXPECT_EQ(s.GetJackpotMultiplier(0), 2);
    EXPECT_EQ(s.GetJackpotMultiplier(29), 2);
    EXPECT_EQ(s.GetJackpotMultiplier(30), 5);
    EXPECT_EQ(s.GetJackpotMultiplier(89), 5);
    EXPECT_EQ(s.GetJackpotMultiplier(99), 2);  // no entry qualifies: entry 0
    // An entry of weight 0 adds nothing to the total, so roll 0 passes it by and lands on the 3.
    s.jackpotMultipliers = {{0, 7}, {50, 3}, {50, 4}};
    EXPECT_EQ(s.GetJackpotMultiplier(0), 3);  // first entry with a positive weight
    EXPECT_EQ(s.GetJackpotMultiplier(99), 4);
}

// ---- Remote overrides ----

class GameConfigRemote : public ::testing::Test {
protected:
    // No file has been written yet, so each test starts with no remote values.
    void SetUp() override { m_remote.Open(m_dir.File("remote.json")); }
    // Replaces the whole file, so a key left out of the new values is gone after the reload. The
    // write must come first, since Reload is what makes the settings read it and notify
    // subscribers.
    void SetRemote(const nlohmann::json& values) {
        m_dir.Write("remote.json", values);
        m_remote.Reload();
    }
    ScratchDir m_dir;
    engine::RemoteSettings m_remote;
};

TEST_F(GameConfigRemote, WithoutRemoteValuesMoneyMultiplierIsThree) {
    GameConfig config;
    config.game.moneyMultiplier = 1.f;
    config.game.upgradePriceMultiplier = 2.f;  // authored values never take effect
    config.game.upgradeValueMultiplier = 2.f;
    config.Inititialize(m_remote);
    config.LoadData();
    EXPECT_FLOAT_EQ(config.game.moneyMultiplier, 3.f);
    EXPECT_FLOAT_EQ(config.game.upgradePriceMultiplier, 1.f);
    EXPECT_FLOAT_EQ(config.game.upgradeValueMultiplier, 1.f);
}

TEST_F(GameConfigRemote, RemoteValuesOverrideAndUpdatesNotify) {
    SetRemote({{"money_earning_multiplier", 5}, {"stat_upgrade_price_multiplier", 0.5}});
    GameConfig config;
    config.application.enableRemoteSettings = true;
    config.Inititialize(m_remote);
    config.LoadData();
    EXPECT_FLOAT_EQ(config.game.moneyMultiplier, 5.f);
    EXPECT_FLOAT_EQ(config.game.upgradePriceMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(config.game.upgradeValueMultiplier, 1.f);
    EXPECT_EQ(config.game.GetUpgradePrice(0), 25u);

    int loaded = 0;
    // Added after LoadData, so the count covers only the notification caused by the next reload.
    config.onDataLoaded.Add([&] { ++loaded; });
    SetRemote({{"money_earning_multiplier", 4}, {"stat_upgrade_value_multiplier", 2}});
    EXPECT_EQ(loaded, 1);
    EXPECT_FLOAT_EQ(config.game.moneyMultiplier, 4.f);
    // The second set of values has no price multiplier, so it returns to 1 rather than keeping the
    // earlier 0.5.
    EXPECT_FLOAT_EQ(config.game.upgradePriceMultiplier, 1.f);
    EXPECT_FLOAT_EQ(config.game.GetPower(0), 150.f);
}

TEST_F(GameConfigRemote, DisabledRemoteSettingsDoNotSubscribe) {
    GameConfig config;
    config.Inititialize(m_remote);
    config.LoadData();
    SetRemote({{"money_earning_multiplier", 6}});
    EXPECT_FLOAT_EQ(config.game.moneyMultiplier, 3.f);  // read at boot only
    EXPECT_EQ(m_remote.onUpdated.Count(), 0u);
}

TEST_F(GameConfigRemote, DestroyedConfigUnsubscribes) {
    {
        // The inner scope destroys the config while the remote settings live on, which lets the
        // subscriber count be checked afterwards.
        GameConfig config;
        config.application.enableRemoteSettings = true;
        config.Inititialize(m_remote);
        config.Inititialize(m_remote);  // a second call does not subscribe twice
        EXPECT_EQ(m_remote.onUpdated.Count(), 1u);
    }
    EXPECT_EQ(m_remote.onUpdated.Count(), 0u);
    SetRemote({{"money_earning_multiplier", 2}});  // must not reach the destroyed config
}

// ---- The authored configuration ----

// Fields added to the tuning after the first data files: a file without them reads as before.
TEST(GameConfigAuthored, FieldsLeftOutKeepTheirDefaults) {
    ScratchDir dir;
    json config = ReadAuthored("GameConfig.json");
    config["game"].erase("firstJackpotMultiplier");
    dir.Write("GameConfig.json", config);
    GameConfig loaded;
    std::string error;
    ASSERT_TRUE(loaded.Load(dir.str(), error)) << error;
    EXPECT_EQ(loaded.game.firstJackpotMultiplier, 30);
    // Loading into the same object again shows that a value present in the file replaces the
    // default of 30.
    config["game"]["firstJackpotMultiplier"] = 4;
    dir.Write("GameConfig.json", config);
    ASSERT_TRUE(loaded.Load(dir.str(), error)) << error;
    EXPECT_EQ(loaded.game.firstJackpotMultiplier, 4);
}

TEST(GameConfigAuthored, LoadsAndKeepsTheInvariants) {
    GameConfig config;
    std::string error;
    ASSERT_TRUE(config.Load(AuthoredDataDir(), error)) << error;
    const Settings& g = config.game;
    EXPECT_GE(config.application.targetFrameRate, 30);
    EXPECT_EQ(g.holescoreMultipliers.size(), 6u);
    EXPECT_EQ(g.wheelGifts.size(), 8u);
    EXPECT_GE(g.ballCosts.size(), 6u);
    EXPECT_GE(g.characterUnlockDistance.size(), 2u);
    for (size_t i = 1; i < g.characterUnlockDistance.size(); ++i)
        EXPECT_GT(g.characterUnlockDistance[i], g.characterUnlockDistance[i - 1]);
    int chances = 0;
    for (const auto& j : g.jackpotMultipliers) chances += j.chance;
    // With a total of 100, each roll from 0 to 99 finds an entry and the fallback to entry 0 is
    // not needed.
    EXPECT_EQ(chances, 100);
    // Every level costs more than the one before, far past what a player reaches, until the price
    // saturates at the largest balance.
    for (int level = 1; level < 300 && g.GetUpgradePrice(level - 1) < std::numeric_limits<uint64_t>::max(); ++level)
        ASSERT_GT(g.GetUpgradePrice(level), g.GetUpgradePrice(level - 1)) << level;
    // Keeps the loop above meaningful: it stops at saturation, so this guarantees that the rise
    // was checked through level 100 at least.
    EXPECT_LT(g.GetUpgradePrice(100), std::numeric_limits<uint64_t>::max());
    // Holds only while the loaded price multiplier is 1, as level 0 still goes through that
    // factor.
    EXPECT_EQ(g.GetUpgradePrice(0), static_cast<uint64_t>(g.upgradeBasePrice));
}

}  // namespace
