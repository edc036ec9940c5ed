/*
 * Loads the content catalogs from one data file and checks them while reading, so the rest of the
 * game can index them directly. Load fills a separate object through ReadCatalogs, which calls a
 * small reader function per entry type, and replaces the current catalogs only on success.
 * Missions come last because their character rewards are checked against the mission characters
 * already read. The map from mission character to awarding level is built by a separate call after
 * loading.
 */
#include "GameAssets.h"

#include <utility>

#include "GameAssetsReader.h"

namespace Game {

namespace {

using Types::GiftType;
using Types::MissionType;

// Keep the key list in step with the fields read below. It includes the optional "enabled", whose
// default of true stands when the data leaves it out.
GameAssets::BasketerData ReadBasketer(const GameAssetsReader& r) {
    r.ExpectObject({"name", "enabled", "shopPreview", "template", "shopHead", "ballSprite"});
    GameAssets::BasketerData b;
    b.name = r["name"].NonEmptyString();
    r.Optional("enabled", b.enabled);
    b.shopPreview = r["shopPreview"].NonEmptyString();
    b.templateName = r["template"].NonEmptyString();
    b.shopHead = r["shopHead"].NonEmptyString();
    b.ballSprite = r["ballSprite"].NonEmptyString();
    return b;
}

GameAssets::WorldData ReadWorld(const GameAssetsReader& r) {
    r.ExpectObject({"name", "shopPreview", "shopButtonPreview", "template", "orbitButtonSprite", "orbitImage",
                    "landParticlesColor", "birdsColor", "backgroundMusic", "waterName"});
    GameAssets::WorldData w;
    w.name = r["name"].NonEmptyString();
    w.shopPreview = r["shopPreview"].NonEmptyString();
    w.shopButtonPreview = r["shopButtonPreview"].NonEmptyString();
    w.templateName = r["template"].NonEmptyString();
    w.orbitButtonSprite = r["orbitButtonSprite"].NonEmptyString();
    w.orbitImage = r["orbitImage"].NonEmptyString();
    w.landParticlesColor =
        r["landParticlesColor"].Array<engine::Gradient>([](const GameAssetsReader& e) { return e.Gradient(); });
    // Landing effects index 0 green, 1 sand, 2 water, 3 fairway.
    if (w.landParticlesColor.size() < 4)
        r["landParticlesColor"].Fail("needs 4 gradients (green, sand, water, fairway), has " +
                                     std::to_string(w.landParticlesColor.size()));
    w.birdsColor = r["birdsColor"].Gradient();
    w.backgroundMusic = r["backgroundMusic"].NonEmptyString();
    w.waterName = r["waterName"].NonEmptyString();
    return w;
}

GameAssets::BallData ReadBall(const GameAssetsReader& r) {
    r.ExpectObject({"name", "ballColor", "ballSprite", "modifierTooltip", "cost"});
    GameAssets::BallData b;
    b.name = r["name"].NonEmptyString();
    b.ballColor = r["ballColor"].Color();
    b.ballSprite = r["ballSprite"].NonEmptyString();
    // Read with String rather than NonEmptyString, unlike the names and sprites here.
    b.modifierTooltip = r["modifierTooltip"].String();
    r.Optional("cost", b.cost);
    return b;
}

GameAssets::ShopItemAsset ReadShopItem(const GameAssetsReader& r) {
    r.ExpectObject({"name", "description", "hardCurrencyPrice", "softCurrencyAmount"});
    GameAssets::ShopItemAsset s;
    s.name = r["name"].NonEmptyString();
    s.description = r["description"].String();
    s.hardCurrencyPrice = r["hardCurrencyPrice"].Int();
    s.softCurrencyAmount = r["softCurrencyAmount"].Int();
    // The price and the amount are both at least 1, so no item is free and none pays out nothing.
    if (s.hardCurrencyPrice < 1) r["hardCurrencyPrice"].Fail("must be at least 1");
    if (s.softCurrencyAmount < 1) r["softCurrencyAmount"].Fail("must be at least 1");
    return s;
}

// Rewards that pay something when a mission level is claimed (ball gifts other than the golden
// ball are paid nothing by the mission screen).
bool IsMissionReward(GiftType t) {
    return t == GiftType::Diamond || t == GiftType::Gold || t == GiftType::GoldenBall || t == GiftType::Character;
}

GameAssets::MissionData::MissionLevelData ReadMissionLevel(const GameAssetsReader& r) {
    r.ExpectObject({"quantity", "rewardType", "rewardQuantity"});
    GameAssets::MissionData::MissionLevelData l;
    l.quantity = r["quantity"].Int();
    l.rewardType = r["rewardType"].GiftType();
    l.rewardQuantity = r["rewardQuantity"].Int();
    // A quantity of 0 never becomes claimable.
    if (l.quantity < 1) r["quantity"].Fail("must be at least 1");
    if (!IsMissionReward(l.rewardType))
        r["rewardType"].Fail("a mission pays Diamond, Gold, GoldenBall or Character only");
    // For a character the quantity is an id, where 0 is valid. Its range is checked later in
    // CheckMissionRewards, since the character list is out of reach here.
    if (l.rewardType != GiftType::Character && l.rewardQuantity < 1) r["rewardQuantity"].Fail("must be at least 1");
    return l;
}

GameAssets::MissionData ReadMission(const GameAssetsReader& r) {
    r.ExpectObject({"name", "description", "type", "levels"});
    GameAssets::MissionData m;
    m.name = r["name"].NonEmptyString();
    m.description = r["description"].NonEmptyString();
    m.type = r["type"].MissionType();
    m.levels = r["levels"].Array<GameAssets::MissionData::MissionLevelData>(ReadMissionLevel);
    // An empty level list is how IsReserved recognises an unused slot, so an authored mission must
    // have a level to be told apart from one.
    if (m.levels.empty()) r["levels"].Fail("needs at least one level");
    return m;
}

// MissionType has no values 9 and 18.
constexpr bool IsUnusedMissionValue(int value) { return value == 9 || value == 18; }

std::vector<GameAssets::BasketerData> ReadBasketers(const GameAssetsReader& r) {
    return r.Array<GameAssets::BasketerData>(ReadBasketer);
}

}  // namespace

bool GameAssets::Load(const std::string& dataDir, std::string& error) {
    // Reading into a local object keeps the current catalogs whole when any field fails halfway.
    GameAssets loaded;
    if (!GameAssetsReader::Read(
            dataDir, fileName, [&](const GameAssetsReader& root) { loaded.ReadCatalogs(root); }, error))
        return false;
    *this = std::move(loaded);
    return true;
}

void GameAssets::ReadCatalogs(const GameAssetsReader& root) {
    root.ExpectObject({"audioMixer", "basketers", "premiumBasketers", "instagramBasketer", "missionBasketers",
                       "planets", "balls", "shopItems", "missions"});
    audioMixer = root["audioMixer"].NonEmptyString();
    basketers = ReadBasketers(root["basketers"]);
    // Character 0 is unlocked on a new record.
    if (basketers.empty()) root["basketers"].Fail("needs at least one character");
    premiumBasketers = ReadBasketers(root["premiumBasketers"]);
    instagramBasketer = ReadBasketer(root["instagramBasketer"]);
    missionBasketers = ReadBasketers(root["missionBasketers"]);
    planets = root["planets"].Array<WorldData>(ReadWorld);
    if (planets.empty()) root["planets"].Fail("needs at least one planet");
    balls = root["balls"].Array<BallData>(ReadBall);
    // The count must match exactly, because a ball's place in the list is its id.
    if (balls.size() != ballCount)
        root["balls"].Fail("needs the 6 balls of ids 0 to 5, has " + std::to_string(balls.size()));
    shopItems = root["shopItems"].Array<ShopItemAsset>(ReadShopItem);
    if (shopItems.empty()) root["shopItems"].Fail("needs entry 0, the chest of gold");
    // Must follow the reading of missionBasketers: with that list still empty, every character
    // reward would be out of range.
    ReadMissions(root["missions"]);
}

// The data lists the missions in MissionType order; each lands in the slot of its value, and
// the two values MissionType skips stay reserved (no levels).
void GameAssets::ReadMissions(const GameAssetsReader& list) {
    const std::vector<MissionData> authored = list.Array<MissionData>(ReadMission);
    missions.assign(missionSlotCount, MissionData());
    // Gives the reserved slots a type equal to their index; the other slots are overwritten whole
    // by the loop below.
    for (int i = 0; i < missionSlotCount; ++i) missions[i].type = static_cast<MissionType>(i);
    // Runs over the authored list while slot runs over the values, and falls behind by one at each
    // reserved slot: authored entry 9 lands in slot 10, and entry 17 in slot 19.
    size_t next = 0;
    for (int slot = 0; slot < missionSlotCount; ++slot) {
        if (IsUnusedMissionValue(slot)) continue;
        const auto expected = static_cast<MissionType>(slot);
        // The indexing below relies on Fail not returning.
        if (next >= authored.size())
            list.Fail(std::string("missing the mission \"") + GameAssetsReader::NameOf(expected) +
                      "\" (all 18 MissionType values are needed, in order)");
        // Comparing each type with its slot catches swapped, repeated and skipped missions at the
        // first entry out of place.
        if (authored[next].type != expected)
            list.At(next)["type"].Fail(std::string("expected \"") + GameAssetsReader::NameOf(expected) + "\", got \"" +
                                       GameAssetsReader::NameOf(authored[next].type) +
                                       "\" (missions must follow MissionType order)");
        missions[slot] = authored[next++];
    }
    // Entries left over after the last slot are an error, reported at the first extra one.
    if (next != authored.size()) list.At(next).Fail("more missions than MissionType values");
    CheckMissionRewards(list);
}

void GameAssets::CheckMissionRewards(const GameAssetsReader& list) const {
    // Counts only missions with levels, which turns a slot back into its place in the data, so the
    // error names the right entry: slot 10 is reported as entry 9.
    size_t authoredIndex = 0;
    for (const MissionData& mission : missions) {
        if (mission.IsReserved()) continue;
        for (size_t j = 0; j < mission.levels.size(); ++j) {
            const auto& level = mission.levels[j];
            if (level.rewardType != GiftType::Character) continue;
            // Ids index missionBasketers, so with three characters 0 to 2 pass. Negative ids are
            // rejected here too, as the level reader lets them through for characters.
            if (level.rewardQuantity < 0 || level.rewardQuantity >= static_cast<int>(missionBasketers.size()))
                list.At(authoredIndex)["levels"].At(j)["rewardQuantity"].Fail(
                    "no mission character " + std::to_string(level.rewardQuantity) + " (missionBasketers has " +
                    std::to_string(missionBasketers.size()) + ")");
        }
        ++authoredIndex;
    }
}

void GameAssets::UpdateMissionBasketerRequirements() {
    for (const MissionData& mission : missions) {
        for (size_t j = 0; j < mission.levels.size(); ++j) {
            const auto& level = mission.levels[j];
            if (level.rewardType != GiftType::Character) continue;
            // try_emplace leaves an existing entry alone, so the earliest award wins: a character
            // given by slot 3 and again by slot 7 keeps slot 3. The level is stored as a
            // zero-based index. The map's operator[] would not compile here, as the requirement
            // type has no default constructor.
            missionBasketersUnlockConditions.try_emplace(level.rewardQuantity, mission.type, static_cast<int>(j));
        }
    }
}

}  // namespace Game
