#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "GameAssets.h"
#include "GameConfig.h"
#include "GameDatas.h"
#include "Scene/ASceneManager.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/platform/RatingPrompt.h"

namespace Game {

// The application shell: the one component that lives for the whole run. It owns the
// configuration, the catalogs and the progress store, boots the application, loads scenes
// behind the loading screen, keeps the trusted UTC clock, and saves on a short delay and
// whenever the application pauses, quits or is destroyed.
class ApplicationManager : public engine::Component {
public:
    // Set in the start-up scene.
    std::unique_ptr<GameConfig> m_gameConfig;
    std::unique_ptr<GameAssets> m_gameAssets;
    std::unique_ptr<GameDatas> m_gameDatas;
    std::unique_ptr<engine::RatingPrompt> m_ratingPrompt;

    static ApplicationManager* singleton() { return s_singleton; }
    static bool isInitialized() { return s_singleton != nullptr; }
    static GameConfig& config() { return *s_singleton->m_gameConfig; }
    static GameAssets& assets() { return *s_singleton->m_gameAssets; }
    static GameDatas& datas() { return *s_singleton->m_gameDatas; }
    static engine::RatingPrompt& ratingPrompt() { return *s_singleton->m_ratingPrompt; }

    static Scene::ASceneManager* currentSceneManager() { return s_currentSceneManager; }
    static void SetCurrentSceneManager(Scene::ASceneManager* current) { s_currentSceneManager = current; }

    static bool networkReachable();
    static bool isAnalyticsEnabled() { return isInitialized() && config().application.enableAnalytics; }
    static bool isAdsEnabled() { return isInitialized() && config().application.enableAds; }
    static bool isSocialEventsEnabled() { return isInitialized() && config().application.enableSocialEvents; }
    static const std::string& applicationVersion() { return config().application.version; }
    static bool canWatchRewardedVideo();
    // ICU locale id used to format numbers ("en_US", "fr_FR", ...).
    static const std::string& currentCulture() { return s_currentCulture; }
    static void SetCurrentCulture(std::string culture) { s_currentCulture = std::move(culture); }

    // The time-stamp service (its path "/timestamp.php" is added to this URL).
    static inline std::string timeServiceUrl = "http://127.0.0.1:8787";

    static inline bool lastRewardedVideoAvailable = false;
    static inline engine::Event<bool> onRewardedVideoAvailabilityChange;

    // Trusted time.
    static inline bool utcInitialized = false;
    static inline uint32_t utcLaunchTime = 0;
    // The launch answer plus the real seconds since that answer arrived (since start before
    // any), so a slow or late answer does not put the clock ahead; saturates rather than wraps.
    static uint32_t utcTime();
    // Seconds from a stored trusted stamp to utcTime: 0 when the stamp lies ahead (the clock
    // went back), so no countdown built on it is ever negative.
    static uint32_t SecondsSince(uint32_t stamp);
    // Seconds left of a cooldown of `cooldown` seconds started at `stamp`, within [0, cooldown];
    // the whole cooldown while the clock is not trusted, so nothing is granted on the device's
    // word or granted twice after the clock went back.
    static uint32_t SecondsLeft(uint32_t stamp, uint32_t cooldown);
    static inline bool newDay = false;
    static inline int64_t timeSinceLastAppQuit = 0;  // seconds; negative when the quit is later than now
    static inline bool needOfflineEarningCheck = false;
    static inline bool oeNeedToBeClaimed = false;
    static inline engine::Event<> onUTCTimeUpdated;

    static void LoadScene(Scene::ASceneManager::Scene scene);
    static void LoadScene(const std::string& name);
    static void SaveGameDatas() { s_timeBeforeSave = 1.f; }
    static float timeBeforeSave() { return s_timeBeforeSave; }
    static void Quit();
    static void MuteSound();
    static void UnMuteSound();
    static engine::Routine ContinueLoading();
    static void CheckCulture();
    static int GetSDKLevel();
    static int GetSDKLevel(const std::string& operatingSystem);

    engine::Routine CheckAppLaunchTimes();
    engine::Routine CheckAppFocusTimes();
    void SetupOffineEarningValues();

    // Calendar day of the year (1..366) of a UTC time stamp.
    static int DayOfYear(uint32_t utcSeconds);

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Clears the class-wide state (a new run in tests).
    static void ResetStatics();

private:
    engine::Routine Load();
    engine::Routine RewardedVideoAvailabilityPoll();
    void OnSceneReady();
    void PrepareLeave();

    // Applies an answer of the time service; `launch` for the launch-time check.
    void ApplyTrustedTime(uint32_t now, bool launch);
    // False when an answer lies days before a stored time or more than about a year after the
    // latest one (then it is asked again).
    bool PlausibleAgainstStoredTimes(uint32_t now) const;
    void ForgetTimesAhead(uint32_t now);

    static inline ApplicationManager* s_singleton = nullptr;
    static inline double s_utcLaunchRealtime = 0.0;
    static inline bool s_launchCheckRunning = false;
    static inline Scene::ASceneManager* s_currentSceneManager = nullptr;
    static inline float s_timeBeforeSave = 0.f;
    static inline float s_timeBeforeNotificationRetry = 0.f;  // counts down while a notification write waits
    static inline std::string s_currentCulture = "en_US";
};

}  // namespace Game
