/*
 * Turns the authored tuning file into checked settings, computes upgrade power, bounciness, prices
 * and jackpot draws from them, and lets a remote service replace three multipliers at run time.
 * Loading fills fresh local structures, validates them and only then commits them, so the formulas
 * can index their tables without checks of their own. Loading has to come before binding the
 * remote service, because the switch that allows the subscription is itself loaded. An update from
 * that service rewrites the three multipliers in the shared game settings and then notifies the
 * listeners, so the next formula call uses the new values.
 */
#include "GameConfig.h"

#include <cmath>
#include <limits>

#include "GameAssetsReader.h"
#include "engine/core/Log.h"
#include "engine/platform/RemoteSettings.h"

namespace Game {

namespace {
// Levels priced step by step after the last factor change; beyond them the rest is one power.
constexpr int kExactPriceSteps = 10000;
}  // namespace

// ---- Formulas. Power and bounciness are single precision, prices double precision. ----

float GameConfig::GameSettings::GetPower(int level) const {
    // The closed form is powerBase + level * powerPerLevel + powerLevelMultiplier * level * level,
    // because step uses the final level and not i. With the default tuning level 2 gives 75 + 2 *
    // (2.5 + 1.6) = 83.2. Adding in steps rounds differently from one multiplication, so
    // collapsing the loop could change the low bits. Level 0 and below give the base alone.
    float a = powerBase;
    if (level >= 1) {
        const float step = powerLevelMultiplier * static_cast<float>(level);
        for (int i = 0; i < level; ++i) {
            a = a + powerPerLevel;
            a = a + step;
        }
    }
    return a * upgradeValueMultiplier;
}

// The part of GetPower that comes from levels, without powerBase: 8.2 at level 2 with the default
// tuning, and 0 at level 0 or below. A change to one loop belongs in the other too, or the two
// stop agreeing.
float GameConfig::GameSettings::GetBonusPower(int level) const {
    float sum = 0.f;
    if (level >= 1) {
        for (int i = 0; i < level; ++i) {
            sum = sum + powerPerLevel;
            sum = sum + powerLevelMultiplier * static_cast<float>(level);
        }
    }
    return sum * upgradeValueMultiplier;
}

float GameConfig::GameSettings::GetBounciness(int level) const {
    // exp overflows to infinity above level 88; 1/inf = 0 then gives maxBounciness, not NaN.
    const float a = std::pow(std::exp(static_cast<float>(level)), 0.1f);
    return minBounciness + (1.f - 1.f / a) * (maxBounciness - minBounciness);
}

uint64_t GameConfig::GameSettings::GetUpgradePrice(int level) const {
    double price = static_cast<double>(upgradeBasePrice);
    if (level >= 1) {
        // This is -1 when there are no power bonuses, which keeps i at 0 and makes the
        // short-circuit tests below skip powerBonuses entirely. CheckSettings guarantees at least
        // as many price multipliers as bonuses, so i stays valid for both tables.
        const int lastThreshold = static_cast<int>(powerBonuses.size()) - 1;
        int i = 0;
        for (int j = 0; j < level; ++j) {
            // The factor changes before the step at its start level is priced. With start levels
            // 5, 10 and 20, steps 0 to 4 use factor 0, steps 5 to 9 factor 1 and all later ones
            // factor 2; the last start level is not a threshold. The test is for equality and
            // moves i at most once per step, so only strictly rising start levels are each met.
            if (i < lastThreshold && powerBonuses[i].startLevel == j) ++i;
            const double factor = static_cast<double>(priceMultipliers[i].multiplier);
            price = price * factor;
            // Once no later threshold can be met, every remaining level applies the same factor. A
            // level far beyond any played one (a damaged save) takes them in one power instead of
            // one step per level; played levels keep the exact step-by-step product.
            const int remaining = level - 1 - j;
            // The second half covers a next threshold at or below j: j only grows, so equality can
            // no longer occur and i is final.
            const bool lastFactor = i >= lastThreshold || powerBonuses[i].startLevel <= j;
            // With a single factor, level 10001 leaves 10000 steps after the first and is still
            // multiplied out, while level 10002 takes the power.
            if (lastFactor && remaining > kExactPriceSteps) {
                price = price * std::pow(factor, static_cast<double>(remaining));
                break;
            }
        }
    }
    // If the product has overflowed to infinity and this multiplier is 0, the result is NaN. The
    // negated comparison below catches that as well and returns 0.
    price = price * static_cast<double>(upgradePriceMultiplier);
    // Converting a double outside the uint64 range is undefined; prices grow geometrically, so
    // very high levels saturate instead.
    if (!(price > 0.0)) return 0;
    // The literal is 2 to the 64th, which a double holds exactly. The largest uint64 value is not
    // representable as a double, so the bound is tested with >= against the next power of two.
    if (price >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(price);
}

// Walks the running sum of the chances and takes the first entry whose sum exceeds randValue. With
// chances 50, 30 and 20, a value of 60 passes 50 and stops at 80, the second entry. Values 0 to 99
// cover the whole table because loading requires a total of 100, and an entry of chance 0 is not
// drawn by them.
int GameConfig::GameSettings::GetJackpotMultiplier(int randValue) const {
    int sum = 0;
    for (const JackpotGain& gain : jackpotMultipliers) {
        sum += gain.chance;
        if (randValue < sum) return gain.multiplier;
    }
    // Reached when randValue is at or above the total, for example 100. It needs a non-empty
    // table, which CheckSettings enforces.
    return jackpotMultipliers[0].multiplier;
}

// ---- Remote overrides ----

GameConfig::~GameConfig() { Unsubscribe(); }

// Falls back to the application's service so that LoadData also works before a service has been
// bound.
engine::RemoteSettings& GameConfig::Remote() const { return m_remote ? *m_remote : engine::RemoteSettings::Instance(); }

void GameConfig::Inititialize() { Inititialize(engine::RemoteSettings::Instance()); }

void GameConfig::Inititialize(engine::RemoteSettings& remote) {
    // Has to run while m_remote still points to the old service, or the handler would stay
    // registered there. It also keeps a repeated call from subscribing twice.
    Unsubscribe();
    // Bound even when remote settings are disabled, so a direct LoadData call reads this service.
    // Only the pointer is kept: while subscribed, the service must outlive this object, whose
    // destructor uses it to unsubscribe.
    m_remote = &remote;
    if (!application.enableRemoteSettings) return;
    m_remote->onUpdated.Add(this, &GameConfig::OnRemoteSettingsUpdate);
    m_subscribed = true;
}

void GameConfig::Unsubscribe() {
    // The flag also protects the null pointer, since it is set only after m_remote has been bound.
    if (!m_subscribed) return;
    m_remote->onUpdated.Remove(this, &GameConfig::OnRemoteSettingsUpdate);
    m_subscribed = false;
}

namespace {
// A remote multiplier scales balances and prices: one that is negative, not finite or absurdly
// large would wrap or poison them, so it is refused in favour of the default.
constexpr float kMaxRemoteMultiplier = 1000.f;

float RemoteMultiplier(const engine::RemoteSettings& remote, const char* key, float defaultValue) {
    const float value = remote.GetFloat(key, defaultValue);
    // Both ends are accepted, so 0 and 1000 pass, while -1, 1000.5, infinity and NaN give the
    // default.
    if (std::isfinite(value) && value >= 0.f && value <= kMaxRemoteMultiplier) return value;
    engine::Log::Warning(engine::Log::Str("remote setting ", key, " = ", value, " is out of range; using ", defaultValue));
    return defaultValue;
}
}  // namespace

// The fallbacks are fixed here and not taken from GameConfig.json, so a refused earning multiplier
// becomes 3 whatever the file says. Load replaces the game settings whole, so calling it
// afterwards drops these overrides until this runs again.
void GameConfig::LoadData() {
    const engine::RemoteSettings& remote = Remote();
    game.moneyMultiplier = RemoteMultiplier(remote, "money_earning_multiplier", 3.f);
    game.upgradePriceMultiplier = RemoteMultiplier(remote, "stat_upgrade_price_multiplier", 1.f);
    game.upgradeValueMultiplier = RemoteMultiplier(remote, "stat_upgrade_value_multiplier", 1.f);
}

void GameConfig::OnRemoteSettingsUpdate() {
    // Comes before the event so that handlers already see the new multipliers.
    LoadData();
    engine::Log::Info("GameConfig - OnRemoteSettingsUpdate()");
    if (onDataLoaded.HasHandlers()) onDataLoaded.Invoke();
}

// ---- Loading GameConfig.json ----

bool GameConfig::Load(const std::string& dataDir, std::string& error) {
    // Fresh objects make a key that is absent from the file fall back to its declared default, not
    // to the value of an earlier load.
    ApplicationConfig app;
    GameSettings settings;
    const bool ok = GameAssetsReader::Read(
        dataDir, fileName,
        [&](const GameAssetsReader& root) {
            root.ExpectObject({"application", "game"});
            if (root.Has("application")) ReadApplication(root["application"], app);
            ReadSettings(root["game"], settings);
            // Runs after all tables are read because some rules compare one table with another.
            CheckSettings(root["game"], settings);
        },
        error);
    if (!ok) return false;
    application = std::move(app);
    game = std::move(settings);
    return true;
}

void GameConfig::ReadApplication(const GameAssetsReader& r, ApplicationConfig& out) {
    // This list and the reads below must stay in step: a key that is read but not listed makes any
    // file containing it fail to load.
    r.ExpectObject({"version", "targetFrameRate", "splashScreenDuration", "enableRemoteSettings", "enableAnalytics",
                    "enableAds", "enableSocialEvents", "enableOfflineEarning", "storePageUrl",
                    "instagramUrl", "privacyUrl"});
    r.Optional("version", out.version);
    r.Optional("targetFrameRate", out.targetFrameRate);
    r.Optional("splashScreenDuration", out.splashScreenDuration);
    r.Optional("enableRemoteSettings", out.enableRemoteSettings);
    r.Optional("enableAnalytics", out.enableAnalytics);
    r.Optional("enableAds", out.enableAds);
    r.Optional("enableSocialEvents", out.enableSocialEvents);
    r.Optional("enableOfflineEarning", out.enableOfflineEarning);
    r.Optional("storePageUrl", out.storePageUrl);
    r.Optional("instagramUrl", out.instagramUrl);
    r.Optional("privacyUrl", out.privacyUrl);
    // The fixed physics step is 1 / targetFrameRate.
    if (out.targetFrameRate < 1) r["targetFrameRate"].Fail("must be at least 1");
    // Indexing by key fails on a missing member, but the default of 0 passes the test, so a bad
    // value here can only have come from the file.
    if (out.splashScreenDuration < 0) r["splashScreenDuration"].Fail("must not be negative");
}

namespace {

using Settings = GameConfig::GameSettings;

// An absent key leaves the vector as it was, while an empty array in the file empties it. Callers
// name T explicitly because it cannot be deduced from a lambda or function passed as a
// std::function.
template <class T>
void OptionalArray(const GameAssetsReader& r, std::string_view key, std::vector<T>& out,
                   const std::function<T(const GameAssetsReader&)>& readOne) {
    if (r.Has(key)) out = r[key].Array<T>(readOne);
}

Settings::BallsCost ReadBallsCost(const GameAssetsReader& r) {
    r.ExpectObject({"coinsPrice", "gemPrice", "useVideo"});
    Settings::BallsCost c;
    r.Optional("coinsPrice", c.coinsPrice);
    c.gemPrice = r["gemPrice"].Int();
    r.Optional("useVideo", c.useVideo);
    if (c.gemPrice < 0) r["gemPrice"].Fail("must not be negative");
    return c;
}

Settings::PriceMultiplier ReadPriceMultiplier(const GameAssetsReader& r) {
    r.ExpectObject({"startLevel", "multiplier"});
    Settings::PriceMultiplier m;
    r.Optional("startLevel", m.startLevel);
    m.multiplier = r["multiplier"].Float();
    // The factors are multiplied together, so a single zero would turn the price of all later
    // levels into 0.
    if (!(m.multiplier > 0.f)) r["multiplier"].Fail("must be positive");
    return m;
}

Settings::PowerBonuses ReadPowerBonus(const GameAssetsReader& r) {
    r.ExpectObject({"startLevel", "bonus"});
    Settings::PowerBonuses b;
    // Required, unlike the bonus, because GetUpgradePrice uses it as a threshold.
    b.startLevel = r["startLevel"].Int();
    r.Optional("bonus", b.bonus);
    return b;
}

Settings::JackpotGain ReadJackpotGain(const GameAssetsReader& r) {
    r.ExpectObject({"chance", "multiplier"});
    Settings::JackpotGain g;
    g.chance = r["chance"].Int();
    g.multiplier = r["multiplier"].Int();
    // The total alone would not catch this: 150 and -50 add up to 100, yet the running sum in
    // GetJackpotMultiplier must not go down.
    if (g.chance < 0) r["chance"].Fail("must not be negative");
    return g;
}

Settings::WheelGift ReadWheelGift(const GameAssetsReader& r) {
    r.ExpectObject({"type", "amount"});
    Settings::WheelGift g;
    g.type = r["type"].GiftType();
    g.amount = r["amount"].Int();
    return g;
}

void ReadScalars(const GameAssetsReader& r, Settings& g) {
    r.Optional("baseCoinMultiplier", g.baseCoinMultiplier);
    r.Optional("worldDifficultyMultiplier", g.worldDifficultyMultiplier);
    r.Optional("worldEndedGoldMultiplier", g.worldEndedGoldMultiplier);
    r.Optional("upgradeBasePrice", g.upgradeBasePrice);
    r.Optional("powerBase", g.powerBase);
    r.Optional("powerPerLevel", g.powerPerLevel);
    r.Optional("powerLevelMultiplier", g.powerLevelMultiplier);
    r.Optional("minBounciness", g.minBounciness);
    r.Optional("maxBounciness", g.maxBounciness);
    r.Optional("gamesForJackpot", g.gamesForJackpot);
    r.Optional("firstJackpotMultiplier", g.firstJackpotMultiplier);
    r.Optional("moneyMultiplier", g.moneyMultiplier);
    r.Optional("upgradePriceMultiplier", g.upgradePriceMultiplier);
    r.Optional("upgradeValueMultiplier", g.upgradeValueMultiplier);
    r.Optional("ballSqrSpeedToDestroyObstacles", g.ballSqrSpeedToDestroyObstacles);
    r.Optional("minPerfectAngle", g.minPerfectAngle);
    r.Optional("maxPerfectAngle", g.maxPerfectAngle);
    r.Optional("enableInstagramPopup", g.enableInstagramPopup);
}

void ReadTables(const GameAssetsReader& r, Settings& g) {
    OptionalArray<Settings::BallsCost>(r, "ballCosts", g.ballCosts, ReadBallsCost);
    OptionalArray<float>(r, "characterUnlockDistance", g.characterUnlockDistance,
                         [](const GameAssetsReader& e) { return e.Float(); });
    OptionalArray<Settings::PriceMultiplier>(r, "priceMultipliers", g.priceMultipliers, ReadPriceMultiplier);
    OptionalArray<Settings::PowerBonuses>(r, "powerBonuses", g.powerBonuses, ReadPowerBonus);
    OptionalArray<Settings::JackpotGain>(r, "jackpotMultipliers", g.jackpotMultipliers, ReadJackpotGain);
    OptionalArray<int>(r, "holescoreMultipliers", g.holescoreMultipliers,
                       [](const GameAssetsReader& e) { return e.Int(); });
    OptionalArray<Settings::WheelGift>(r, "wheelGifts", g.wheelGifts, ReadWheelGift);
}

}  // namespace

void GameConfig::ReadSettings(const GameAssetsReader& r, GameSettings& out) {
    r.ExpectObject({"baseCoinMultiplier",
                    "ballCosts",
                    "worldDifficultyMultiplier",
                    "worldEndedGoldMultiplier",
                    "characterUnlockDistance",
                    "upgradeBasePrice",
                    "priceMultipliers",
                    "powerBase",
                    "powerPerLevel",
                    "powerLevelMultiplier",
                    "powerBonuses",
                    "minBounciness",
                    "maxBounciness",
                    "gamesForJackpot",
                    "jackpotMultipliers",
                    "firstJackpotMultiplier",
                    "holescoreMultipliers",
                    "moneyMultiplier",
                    "upgradePriceMultiplier",
                    "upgradeValueMultiplier",
                    "ballSqrSpeedToDestroyObstacles",
                    "minPerfectAngle",
                    "maxPerfectAngle",
                    "enableInstagramPopup",
                    "wheelGifts"});
    ReadScalars(r, out);
    ReadTables(r, out);
}

// The invariants of the tables that the formulas and their callers index.
void GameConfig::CheckSettings(const GameAssetsReader& r, const GameSettings& g) {
    // Names the field without looking it up, since a table that fails here may be absent from the
    // file. It throws, so only the first broken rule is reported.
    auto fail = [&](const char* field, const std::string& problem) { r.FailField(field, problem); };
    const auto count = [](size_t n) { return std::to_string(n); };
    if (g.characterUnlockDistance.empty()) fail("characterUnlockDistance", "needs at least one goal");
    // Four bonuses let the price index reach 3, which needs four multipliers.
    if (g.priceMultipliers.empty() || g.priceMultipliers.size() < g.powerBonuses.size())
        fail("priceMultipliers", "needs at least one entry and at least as many as powerBonuses (" +
                                     count(g.powerBonuses.size()) + "), has " + count(g.priceMultipliers.size()));
    if (g.jackpotMultipliers.empty()) fail("jackpotMultipliers", "must not be empty");
    long long chances = 0;  // wide enough for any authored weights
    for (const auto& gain : g.jackpotMultipliers) chances += gain.chance;
    if (chances != 100)
        fail("jackpotMultipliers", "chances must add up to 100, they add up to " + std::to_string(chances));
    if (g.holescoreMultipliers.size() != 6)
        fail("holescoreMultipliers",
             "needs 6 entries (Birdie to FlyingHigh), has " + count(g.holescoreMultipliers.size()));
    if (g.wheelGifts.size() != 8)
        fail("wheelGifts", "needs 8 entries (one per wheel card), has " + count(g.wheelGifts.size()));
    if (g.ballCosts.size() < 6)
        fail("ballCosts", "needs an entry for each ball id 0 to 5, has " + count(g.ballCosts.size()));
    if (g.gamesForJackpot < 1) fail("gamesForJackpot", "must be at least 1");
    if (g.firstJackpotMultiplier < 1) fail("firstJackpotMultiplier", "must be at least 1");
}

}  // namespace Game
