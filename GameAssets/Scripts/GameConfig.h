#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Types/GiftType.h"
#include "engine/core/Event.h"

namespace engine {
class RemoteSettings;
}

namespace Game {

class GameAssetsReader;

// Application switches and gameplay tuning, authored in GameConfig.json. Three tuning numbers
// are overridden from the remote settings at boot and whenever fresh values arrive.
class GameConfig {
public:
    static constexpr const char* fileName = "GameConfig.json";

    class ApplicationConfig {
    public:
        std::string version = "1.0";
        int targetFrameRate = 60;
        int splashScreenDuration = 0;  // seconds
        bool enableRemoteSettings = false;
        bool enableAnalytics = false;
        bool enableAds = false;
        bool enableSocialEvents = false;
        bool enableOfflineEarning = false;
        // Web pages opened in the system browser (http or https only): the store page the rating
        // prompt opens, the social page of the club house, the privacy page of the settings.
        std::string storePageUrl;
        std::string instagramUrl;
        std::string privacyUrl;
    };

    class GameSettings {
    public:
        struct BallsCost {
            int coinsPrice = 0;
            int gemPrice = 0;
            bool useVideo = false;
        };
        struct PriceMultiplier {
            int startLevel = 0;
            float multiplier = 0.f;
        };
        struct PowerBonuses {
            int startLevel = 0;
            float bonus = 0.f;
        };
        struct JackpotGain {
            int chance = 0;  // weight in percent points
            int multiplier = 0;
        };
        struct WheelGift {
            Types::GiftType type = Types::GiftType::Diamond;
            int amount = 0;
        };

        float baseCoinMultiplier = 0.2f;
        std::vector<BallsCost> ballCosts;  // indexed by ball id
        float worldDifficultyMultiplier = 1.25f;
        int worldEndedGoldMultiplier = 3;
        std::vector<float> characterUnlockDistance;  // feet, one per goal of a planet
        int upgradeBasePrice = 50;
        std::vector<PriceMultiplier> priceMultipliers;
        float powerBase = 75.f;
        float powerPerLevel = 2.5f;
        float powerLevelMultiplier = 0.8f;
        std::vector<PowerBonuses> powerBonuses;  // start levels are the price-factor thresholds
        float minBounciness = 0.1f;
        float maxBounciness = 0.8f;
        int gamesForJackpot = 10;
        std::vector<JackpotGain> jackpotMultipliers;
        int firstJackpotMultiplier = 30;  // the multiplier of a player's first jackpot, not drawn
        std::vector<int> holescoreMultipliers;  // indexed by HoleScores - 1
        float moneyMultiplier = 1.f;
        float upgradePriceMultiplier = 1.f;
        float upgradeValueMultiplier = 1.f;
        float ballSqrSpeedToDestroyObstacles = 100.f;
        float minPerfectAngle = 28.f;  // degrees
        float maxPerfectAngle = 34.f;
        bool enableInstagramPopup = false;
        std::vector<WheelGift> wheelGifts;

        float GetPower(int level) const;
        float GetBonusPower(int level) const;
        float GetBounciness(int level) const;
        uint64_t GetUpgradePrice(int level) const;
        int GetJackpotMultiplier(int randValue) const;
    };

    ApplicationConfig application;
    GameSettings game;
    engine::Event<> onDataLoaded;

    GameConfig() = default;
    GameConfig(const GameConfig&) = delete;  // subscribed by address to the remote service
    GameConfig& operator=(const GameConfig&) = delete;
    ~GameConfig();

    // Reads dataDir/GameConfig.json into `application` and `game`. On failure nothing changes and
    // `error` holds one line naming the file and the field.
    bool Load(const std::string& dataDir, std::string& error);

    // Binds the remote service (the application's by default) and, when remote settings are
    // enabled, subscribes OnRemoteSettingsUpdate to its update event.
    void Inititialize();
    void Inititialize(engine::RemoteSettings& remote);
    // Re-reads the three remote overrides into `game`.
    void LoadData();
    void OnRemoteSettingsUpdate();

private:
    static void ReadApplication(const GameAssetsReader& r, ApplicationConfig& out);
    static void ReadSettings(const GameAssetsReader& r, GameSettings& out);
    static void CheckSettings(const GameAssetsReader& r, const GameSettings& g);

    engine::RemoteSettings& Remote() const;
    void Unsubscribe();

    engine::RemoteSettings* m_remote = nullptr;
    bool m_subscribed = false;
};

}  // namespace Game
