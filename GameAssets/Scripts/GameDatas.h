#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "DaytimeMaterial.h"
#include "Types/Language.h"
#include "engine/core/Event.h"

namespace Game {

class GameAssets;

// The player's progress for the whole run: the saved record (one binary file in the data folder)
// and the settings record (the preference store). Every change marks the store dirty; SaveDatas
// writes only when dirty. Properties read as `name()` and are written with `SetName(value)`.
class GameDatas {
public:
    // The saved record. Member order is the order in the file.
    class SavedDatas {
    public:
        class WorldData {
        public:
            WorldData() = default;
            WorldData(int32_t goldMultiplier_, int32_t currentGoal_, int32_t highScore_)
                : goldMultiplier(goldMultiplier_), currentGoal(currentGoal_), highScore(highScore_) {}
            bool operator==(const WorldData&) const = default;

            uint64_t coins = 0;
            int32_t goldMultiplier = 0;
            int32_t currentGoal = 0;
            int32_t finishedGoal = 0;
            int32_t highScore = 0;
            int32_t strengthLevel = 0;
            int32_t speedLevel = 0;
            int32_t bounceLevel = 0;
        };

        class MissionData {
        public:
            MissionData() = default;
            MissionData(int32_t level_, int32_t progression_, bool canBeClaimed_, bool completed_, bool pushed_)
                : level(level_),
                  progression(progression_),
                  canBeClaimed(canBeClaimed_),
                  completed(completed_),
                  pushed(pushed_) {}
            bool operator==(const MissionData&) const = default;

            int32_t level = 0;
            int32_t progression = 0;
            bool canBeClaimed = false;
            bool completed = false;
            bool pushed = false;
        };

        static constexpr const char* FILENAME = "product.sav";

        // The file: the data folder followed by "/product.sav".
        static std::string path();
        // The record read from the file, or the defaults when there is none or it cannot be read
        // (an unreadable file is set aside, never deleted); repaired and written back at once.
        static SavedDatas LoadDatas();
        // Replaces the file with `data`, atomically; does nothing before the first LoadDatas.
        // False when the write failed (full disk, read-only folder): the previous file stays, and
        // only the first failure of a stretch is logged.
        static bool SaveDatas(const SavedDatas& data);
        // Brings a record of an earlier version, or one with absent members, to the current shape.
        void UpdateSaveDatas();

        // The record as a serialization stream, and back. Deserialize fails (with `error`) on
        // anything but a stream whose root is a saved record with members of the right types;
        // absent members read as zero, false or empty, as the runtime's deserializer leaves them.
        std::vector<uint8_t> Serialize() const;
        static std::optional<SavedDatas> Deserialize(std::span<const uint8_t> bytes, std::string* error = nullptr);

        // Saving is allowed once a load has happened; a new data folder starts over.
        static bool dataLoaded() { return m_dataLoaded; }
        static void ResetDataLoaded() { m_dataLoaded = false; }

        bool operator==(const SavedDatas&) const = default;

        uint32_t lastApplicationLaunchTime = 0;
        uint32_t firstApplicationLaunchTime = 0;
        uint32_t lastApplicationQuitTime = 0;
        uint32_t consecutiveDaysLaunches = 0;
        uint32_t totalDaysLaunches = 1;
        uint32_t lastFreeGiftTime = 0;
        uint32_t lastDailyGiftTime = 0;
        bool firstLaunch = true;
        bool tutorialDone = false;
        int32_t bestScore = 0;
        int32_t selectedCharacterId = 0;
        int32_t selectedCharacterType = 0;
        int32_t coins = 0;
        int32_t diamonds = 0;
        int32_t strengthLevel = 0;
        int32_t speedLevel = 0;
        int32_t bounceLevel = 0;
        int32_t bonusLevel = 0;
        int32_t characterLevel = 0;
        std::vector<int32_t> unlockedCharacters{0};
        std::vector<int32_t> unlockedMissionCharacters;
        std::vector<int32_t> unlockedBalls{0};
        std::vector<int32_t> unlockedWorlds{0};
        std::map<int32_t, int32_t> temporaryBallLaunches;
        int32_t selectedWorldId = 0;
        int32_t selectedBallId = 0;
        bool isFirstJackpot = true;
        int32_t jackpotProgression = 0;
        int32_t goldenBallCount = 0;
        int32_t lifetimeShots = 0;
        std::map<int32_t, WorldData> worldDatas{{0, WorldData(1, 0, 0)}};
        DaytimeMaterial::DayTime dayTime = DaytimeMaterial::DayTime::Day;
        bool GDPRConsent = false;
        bool alreadyUsedAGoldenBall = false;
        int32_t ratingPromptShown = 0;
        int32_t sessionCount = 0;
        bool isInstagramCharacterUnlocked = false;
        bool isInstagramShown = false;
        std::map<int32_t, MissionData> missions;
        std::vector<int32_t> scoreWithCharactersMissionIDs;
        bool isMissionsUpdated = false;

    private:
        // Returns the record of `worldId`, adding a new planet record when it has none.
        WorldData& WorldRecord(int32_t worldId);
        static void SetAside(const std::string& file);

        static inline bool m_dataLoaded = false;
        static inline bool s_saveFailing = false;
    };

    // The settings record, kept in the preference store.
    class PlayerPrefDatas {
    public:
        static PlayerPrefDatas LoadDatas();
        void SaveDatas() const;

        bool soundActive = true;
        bool vibrationActive = true;  // not persisted: on at every start
        float sfxVolume = 1.0f;
        float musicVolume = 1.0f;
        Types::Language language = Types::Language::English;
        bool enableOENotifications = false;
        bool firstTimeOEPopup = true;
    };

    // Preference-store keys of the settings record.
    class PlayerPrefKey {
    public:
        static constexpr const char* SoundActive = "muM46mbgv4674mblh353";
        static constexpr const char* SfxVolume = "35ljnmh3546754jkbj078jh";
        static constexpr const char* MusicVolume = "387649jvukg3563jv2gvhjkh";
        static constexpr const char* Language = "lhzgr8762lkhgL254386hkkdf";
        static constexpr const char* EnableOENotifications = "mihsd5fg74df2gh1df5g7h";
        static constexpr const char* FirstTimeOEPopup = "sfg57d3g496z8edf32g1sdhs";
    };

    // Raised once the saved record has been loaded.
    static inline engine::Event<> onLoadComplete;

    // `assets` supplies the character and mission catalogs; it must outlive the store.
    explicit GameDatas(const GameAssets* assets = nullptr) : m_assets(assets) {}

    bool dirty = false;

    void LoadDatas();
    // Writes both records when dirty. False when a write failed: the store stays dirty, so the
    // next save writes it again.
    bool SaveDatas();
    // The last SaveDatas that wrote failed; the shell retries while this holds.
    bool saveFailing() const { return m_saveFailing; }
    void LoadSettings();

    const SavedDatas& savedDatas() const { return m_savedDatas; }
    const PlayerPrefDatas& playerPrefDatas() const { return m_playerPrefDatas; }

    // ---- settings ----
    bool isSoundActive() const { return m_playerPrefDatas.soundActive; }
    void SetIsSoundActive(bool value);
    float musicVolume() const { return m_playerPrefDatas.musicVolume; }
    void SetMusicVolume(float value);
    float sfxVolume() const { return m_playerPrefDatas.sfxVolume; }
    void SetSfxVolume(float value);
    bool isVibrationActive() const { return m_playerPrefDatas.vibrationActive; }
    void SetIsVibrationActive(bool value);
    Types::Language language() const { return m_playerPrefDatas.language; }
    void SetLanguage(Types::Language value);
    bool enableOENotifications() const { return m_playerPrefDatas.enableOENotifications; }
    void SetEnableOENotifications(bool value);
    bool firstTimeOEPopup() const { return m_playerPrefDatas.firstTimeOEPopup; }
    void SetFirstTimeOEPopup(bool value);

    // ---- currencies (coins belong to the selected planet) ----
    uint64_t coins() const;
    void SetCoins(uint64_t value);
    int diamonds() const { return m_savedDatas.diamonds; }
    void SetDiamonds(int value);

    // ---- upgrade levels of the selected planet; `type` is a UIShopButton::UpgradeType value ----
    int strengthLevel() const;
    void SetStrengthLevel(int value);
    int speedLevel() const;
    void SetSpeedLevel(int value);
    int bounceLevel() const;
    void SetBounceLevel(int value);
    int GetUpgradeLevel(int type) const;
    void SetUpgradeLevel(int type, int level);

    // ---- characters ----
    int selectedCharacterId() const { return m_savedDatas.selectedCharacterId; }
    void SetSelectedCharacterId(int value);
    int selectedCharacterType() const { return m_savedDatas.selectedCharacterType; }
    void SetSelectedCharacterType(int value);
    int unlockedCharacterCount() const { return static_cast<int>(m_savedDatas.unlockedCharacters.size()); }
    bool IsCharacterUnlocked(int characterId) const;
    void UnlockCharacter(int characterId);
    std::vector<int> UnlockableBasketers() const;
    int UnlockRandomCharacter();
    void UnlockAllCharacter();
    bool IsMissionCharacterUnlocked(int characterId) const;
    void UnlockMissionCharacter(int characterId);
    bool isInstagramCharacterUnlocked() const { return m_savedDatas.isInstagramCharacterUnlocked; }
    void SetIsInstagramCharacterUnlocked(bool value);

    // ---- balls ----
    int selectedBallId() const { return m_savedDatas.selectedBallId; }
    void SetSelectedBallId(int value);
    bool IsBallUnlocked(int ballId) const;
    void UnlockBall(int ballId);
    int GetBallCount(int ballId) const;
    void AddBalls(int ballId, int count);
    int RemoveBall(int ballId);
    bool alreadyUsedAGoldenBall() const { return m_savedDatas.alreadyUsedAGoldenBall; }
    void SetAlreadyUsedAGoldenBall(bool value);

    // ---- planets ----
    int selectedWorldId() const { return m_savedDatas.selectedWorldId; }
    void SetSelectedWorldId(int value);
    int unlockedWorldCount() const { return static_cast<int>(m_savedDatas.unlockedWorlds.size()); }
    bool IsWorldUnlocked(int worldId) const;
    void UnlockWorld(int worldId);
    int GetWorldMultiplier(int worldId) const;
    void SetWorldMultiplier(int worldId, int multiplier);
    int GetWorldCurrentGoal(int worldId) const;
    void IncrementWorldCurrentGoal(int worldId);
    int GetWorldBestScore(int worldId) const;
    void SetWorldBestScore(int worldId, int score);

    // ---- missions (`index` is the MissionType value) ----
    int GetMissionLevel(int index) const;
    int GetMissionProgression(int index) const;
    bool GetMissionClaimState(int index) const;
    bool GetMissionPushState(int index) const;
    void SetMissionPushState(int index, bool value);
    bool GetMissionCompleteState(int index) const;
    void UpdateMission(int index, int level, int progression, bool reset);
    bool isMissionsUpdated() const { return m_savedDatas.isMissionsUpdated; }
    void SetIsMissionsUpdated(bool value);
    const std::vector<int32_t>& scoreWithCharactersMissionIDs() const {
        return m_savedDatas.scoreWithCharactersMissionIDs;
    }
    void SetScoreWithCharactersMissionIDs(std::vector<int32_t> value);

    // ---- counters, flags and time stamps ----
    bool isFirstJackpot() const { return m_savedDatas.isFirstJackpot; }
    void SetIsFirstJackpot(bool value);
    int jackpotProgression() const { return m_savedDatas.jackpotProgression; }
    void SetJackpotProgression(int value);
    int lifetimeShots() const { return m_savedDatas.lifetimeShots; }
    void SetLifetimeShots(int value);
    int ratingPromptShown() const { return m_savedDatas.ratingPromptShown; }
    void SetRatingPromptShown(int value);
    int sessionCount() const { return m_savedDatas.sessionCount; }
    void SetSessionCount(int value);
    uint32_t lastFreeGiftTime() const { return m_savedDatas.lastFreeGiftTime; }
    void SetLastFreeGiftTime(uint32_t value);
    uint32_t lastDailyGiftTime() const { return m_savedDatas.lastDailyGiftTime; }
    void SetLastDailyGiftTime(uint32_t value);
    uint32_t lastApplicationLaunchTime() const { return m_savedDatas.lastApplicationLaunchTime; }
    void SetLastApplicationLaunchTime(uint32_t value);
    uint32_t firstApplicationLaunchTime() const { return m_savedDatas.firstApplicationLaunchTime; }
    void SetFirstApplicationLaunchTime(uint32_t value);
    uint32_t lastApplicationQuitTime() const { return m_savedDatas.lastApplicationQuitTime; }
    void SetLastApplicationQuitTime(uint32_t value);
    uint32_t consecutiveDaysLaunches() const { return m_savedDatas.consecutiveDaysLaunches; }
    void SetConsecutiveDaysLaunches(uint32_t value);
    uint32_t totalDaysLaunches() const { return m_savedDatas.totalDaysLaunches; }
    void SetTotalDaysLaunches(uint32_t value);

private:
    const SavedDatas::WorldData* SelectedWorld() const;
    SavedDatas::WorldData* SelectedWorld();
    const SavedDatas::WorldData* FindWorld(int worldId) const;
    SavedDatas::WorldData* FindWorld(int worldId);
    const SavedDatas::MissionData* FindMission(int index) const;
    int MissionLevelQuantity(int index, int level) const;
    template <typename T>
    void Set(T& field, T value) {
        field = std::move(value);
        dirty = true;
    }

    const GameAssets* m_assets;
    SavedDatas m_savedDatas;
    PlayerPrefDatas m_playerPrefDatas;
    bool m_saveFailing = false;
};

}  // namespace Game
