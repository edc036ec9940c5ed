#pragma once
#include <map>
#include <string>
#include <vector>

#include "Types/GiftType.h"
#include "Types/MissionType.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"

namespace Game {

class GameAssetsReader;

// The content catalogs, authored in GameAssets.json. Visual and audio references (sprites,
// templates, clips, the mixer) are asset names resolved by the systems that draw or play them.
class GameAssets {
public:
    static constexpr const char* fileName = "GameAssets.json";
    // Ball ids are fixed by the game: 0 plain, 1 golden, 2 to 5 the coloured balls.
    static constexpr int ballCount = 6;
    // `missions` is indexed by MissionType value, so it has a slot up to the largest one.
    static constexpr int missionSlotCount = static_cast<int>(Types::MissionType::collect_gold) + 1;

    class BasketerData {
    public:
        std::string name;
        bool enabled = true;       // false: no club-house card, never unlocked
        std::string shopPreview;   // sprite
        std::string templateName;  // the character's template ("template" in the data)
        std::string shopHead;      // sprite
        std::string ballSprite;    // sprite of the ball while this character is selected
    };

    class WorldData {
    public:
        std::string name;
        std::string shopPreview;                        // sprite
        std::string shopButtonPreview;                  // sprite
        std::string templateName;                       // the planet's template ("template" in the data)
        std::string orbitButtonSprite;                  // sprite
        std::string orbitImage;                         // sprite
        std::vector<engine::Gradient> landParticlesColor;  // 0 green, 1 sand, 2 water, 3 fairway
        engine::Gradient birdsColor;
        std::string backgroundMusic;  // audio clip
        std::string waterName;
    };

    class BallData {
    public:
        std::string name;
        engine::Color ballColor;
        std::string ballSprite;
        std::string modifierTooltip;
        int cost = 0;  // not read: prices are GameSettings::ballCosts
    };

    class MissionData {
    public:
        class MissionLevelData {
        public:
            int quantity = 0;
            Types::GiftType rewardType = Types::GiftType::Diamond;
            int rewardQuantity = 0;  // for Character: the mission character id
        };

        std::string name;
        std::string description;  // "{0}" receives the level's quantity
        Types::MissionType type = Types::MissionType::free_throw;
        std::vector<MissionLevelData> levels;

        // Slots 9 and 18 of `missions` have no MissionType; they hold no levels and screens that
        // list the missions skip them.
        bool IsReserved() const { return levels.empty(); }
    };

    class MissionCharacterRequirements {
    public:
        MissionCharacterRequirements(Types::MissionType missionType_, int missionLevel_)
            : missionType(missionType_), missionLevel(missionLevel_) {}
        Types::MissionType missionType;
        int missionLevel;  // index into that mission's levels
    };

    class ShopItemAsset {
    public:
        enum class Id { ChestOfGold = 0 };
        std::string name;
        std::string description;
        int hardCurrencyPrice = 0;   // diamonds paid
        int softCurrencyAmount = 0;  // coins received
    };

    std::string audioMixer;
    std::vector<BasketerData> basketers;         // character type 0
    std::vector<BasketerData> premiumBasketers;  // type 1
    BasketerData instagramBasketer;              // type 2
    std::vector<BasketerData> missionBasketers;  // type 3
    // Mission character id -> the mission level that awards it; filled at run time.
    std::map<int, MissionCharacterRequirements> missionBasketersUnlockConditions;
    std::vector<WorldData> planets;
    std::vector<BallData> balls;
    std::vector<ShopItemAsset> shopItems;  // indexed by ShopItemAsset::Id
    std::vector<MissionData> missions;     // indexed by MissionType value

    // Reads dataDir/GameAssets.json. On failure nothing changes and `error` holds one line
    // naming the file and the field.
    bool Load(const std::string& dataDir, std::string& error);

    // Adds, for each mission character not yet in the map, the first mission level (in catalog
    // order) that awards it. Never clears, so a second call adds nothing new.
    void UpdateMissionBasketerRequirements();

private:
    void ReadCatalogs(const GameAssetsReader& root);
    void ReadMissions(const GameAssetsReader& list);
    void CheckMissionRewards(const GameAssetsReader& list) const;
};

}  // namespace Game
