#include "ApplicationManager.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <sstream>

#include "AdsManager.h"
#include "UI/LoadingScreen.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/AnalyticsBackends.h"
#include "engine/platform/Culture.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Http.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Localization.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/platform/SocialEvents.h"

namespace Game {

using engine::Log;

namespace {
// Spaces out the attempts while saving keeps failing.
constexpr float kSaveRetrySeconds = 5.f;
// Remote keys that tune the rating prompt.
constexpr const char* kRatingMinEventsKey = "rating_prompt_min_events";
constexpr const char* kRatingCooldownKey = "rating_prompt_cooldown_hours";
constexpr const char* kRatingDelayKey = "rating_prompt_delay_after_launch";

// An answer later than every stored time by up to this much is an ordinary return after a long
// absence; further ahead, or earlier than a stored time by more than kBehindToleranceSeconds, it
// is asked again before it is trusted.
constexpr uint32_t kPlausibleAheadSeconds = 366 * 86400;
constexpr uint32_t kBehindToleranceSeconds = 2 * 86400;
// How far the second answer may stray from the first plus the time between them.
constexpr double kConfirmToleranceSeconds = 30.0;
constexpr float kConfirmDelaySeconds = 1.f;
// A confirming request that fails is asked again after a pause that doubles up to this.
constexpr float kConfirmRetryMaxSeconds = 30.f;

// Waits for an HTTP request on the main thread and hands back the parsed time, if any.
struct TimeAnswer {
    long status = 0;
    // `now` has a meaning only when this is true; a 200 answer with an unreadable body leaves it
    // false.
    bool parsed = false;
    uint32_t now = 0;
};

engine::Routine AskTime(TimeAnswer* out) {
    auto request = engine::Http::Get(ApplicationManager::timeServiceUrl + "/timestamp.php");
    co_await engine::WaitUntil{[r = request.get()] { return r->isDone(); }};  // the frame keeps `request`
    out->status = request->responseCode();
    if (out->status == 200) out->parsed = engine::ParseUnsigned32(request->text(), out->now);
    if (out->status != 200)
        Log::Warning(Log::Str("time service: no answer (", out->status, ") ", request->error()));
    else if (!out->parsed)
        Log::Warning("time service: the answer is not a time stamp");
}

struct TrustedAnswer {
    bool trusted = false;
    bool confirmed = false;  // a second answer was needed and agreed
    uint32_t now = 0;
};

// From a first answer to one that can be trusted: an answer plausible against the stored times
// stands alone; any other must be confirmed by a second one a moment later that agrees with it
// by the monotonic clock. A second answer that disagrees is checked in turn as a first one. With
// `keepTrying`, a confirming request that fails is asked again after a growing pause, so a session
// never stays untrusted for one lost request; otherwise the first failure gives up.
engine::Routine ConfirmTime(uint32_t first, bool keepTrying, std::function<bool(uint32_t)> plausible,
                            TrustedAnswer* out) {
    uint32_t now = first;
    double answeredAt = engine::Time::realtimeAsDouble();
    while (!plausible(now)) {
        float pause = kConfirmDelaySeconds;
        TimeAnswer again;
        for (;;) {
            co_await engine::WaitForSecondsRealtime{pause};
            again = TimeAnswer{};
            co_await AskTime(&again);
            if (again.status == 200 && again.parsed) break;
            if (!keepTrying) {
                Log::Warning(Log::Str("time service: ", now, " is far from the stored times and is not confirmed"));
                co_return;
            }
            pause = std::min(pause * 2.f, kConfirmRetryMaxSeconds);
        }
        const double expected = static_cast<double>(now) + (engine::Time::realtimeAsDouble() - answeredAt);
        if (std::abs(static_cast<double>(again.now) - expected) <= kConfirmToleranceSeconds) {
            out->confirmed = true;
            now = again.now;
            break;
        }
        Log::Warning(Log::Str("time service: ", now, " is far from the stored times and a second answer (", again.now,
                              ") does not confirm it; the second is checked instead"));
        now = again.now;
        answeredAt = engine::Time::realtimeAsDouble();
    }
    out->trusted = true;
    out->now = now;
}
}  // namespace

bool ApplicationManager::networkReachable() { return engine::DeviceInfo::internetReachable(); }

bool ApplicationManager::canWatchRewardedVideo() {
    return isAdsEnabled() && networkReachable() && AdsManagement::AdsManager::isInitialized() &&
           AdsManagement::AdsManager::isRewardedVideoAvailable();
}

uint32_t ApplicationManager::utcTime() {
    // Before the first answer both launch values are 0, so the result is simply the seconds since
    // start.
    const double since = std::max(0.0, engine::Time::realtimeAsDouble() - s_utcLaunchRealtime);
    // Whole seconds only: an answer of 1000 that arrived 2.7 seconds ago gives 1002.
    const double now = static_cast<double>(utcLaunchTime) + std::floor(since);
    // Clamped before the cast, because converting a double beyond the range of uint32_t is
    // undefined behaviour.
    return now >= 4294967295.0 ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(now);
}

uint32_t ApplicationManager::SecondsSince(uint32_t stamp) {
    const uint32_t now = utcTime();
    // Compared before subtracting, since the type is unsigned: now 90 and stamp 100 would
    // otherwise wrap to a huge span instead of giving 0.
    return now > stamp ? now - stamp : 0u;
}

uint32_t ApplicationManager::SecondsLeft(uint32_t stamp, uint32_t cooldown) {
    if (!utcInitialized) return cooldown;
    const uint32_t since = SecondsSince(stamp);
    // With a stamp of 1000, a cooldown of 300 and a clock at 1120, 120 seconds have passed and 180
    // are left. The comparison keeps the subtraction from wrapping once the cooldown is over.
    return since >= cooldown ? 0u : cooldown - since;
}

int ApplicationManager::DayOfYear(uint32_t utcSeconds) {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    // tm_yday counts from 0, hence the 1 added: stamp 0 is day 1 and stamp 86400 is day 2.
    return tm.tm_yday + 1;
}

void ApplicationManager::Awake() {
    // A second instance, for example after the start-up scene is loaded again, removes itself
    // before it subscribes to events or loads anything.
    if (s_singleton && s_singleton != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    s_singleton = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    Scene::ASceneManager::onSceneReady.Add(this, &ApplicationManager::OnSceneReady);
    UI::LoadingScreen::ShowSplashScreen();
    UI::LoadingScreen::HideSplashScreen();
    CheckCulture();
    m_gameConfig->Inititialize();
    m_gameConfig->LoadData();
    // A prompt that was already set is kept. Load uses this pointer without a check, so it must
    // exist by the end of Awake.
    if (!m_ratingPrompt) m_ratingPrompt = std::make_unique<engine::RatingPrompt>();
}

// Ends the loading screen that LoadScene put up, once the new scene reports that it is ready.
void ApplicationManager::OnSceneReady() { UI::LoadingScreen::Hide(); }

void ApplicationManager::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here; it must neither save nor clear the
    // pointer to the real instance.
    if (s_singleton != this) return;
    Scene::ASceneManager::onSceneReady.Remove(this, &ApplicationManager::OnSceneReady);
    m_gameDatas->SaveDatas();
    s_singleton = nullptr;
}

void ApplicationManager::ResetStatics() {
    s_singleton = nullptr;
    s_currentSceneManager = nullptr;
    s_timeBeforeSave = 0.f;
    s_utcLaunchRealtime = 0.0;
    s_launchCheckRunning = false;
    lastRewardedVideoAvailable = false;
    onRewardedVideoAvailabilityChange.Clear();
    utcInitialized = false;
    utcLaunchTime = 0;
    newDay = false;
    timeSinceLastAppQuit = 0;
    needOfflineEarningCheck = false;
    oeNeedToBeClaimed = false;
    onUTCTimeUpdated.Clear();
}

void ApplicationManager::LoadScene(Scene::ASceneManager::Scene scene) { LoadScene(Scene::ASceneManager::SceneName(scene)); }

void ApplicationManager::LoadScene(const std::string& name) {
    // Only arms the save timer. This object outlives the scene change, so its Update still writes
    // the progress about a second later.
    SaveGameDatas();
    UI::LoadingScreen::Show("");
    engine::SceneManager::Instance().LoadSceneAsync(name, engine::LoadSceneMode::Single);
}

void ApplicationManager::Quit() { engine::Application::Quit(); }

void ApplicationManager::MuteSound() {
    engine::AudioMixer::main().SetFloat("Master", engine::AudioMixer::kSilentDecibels);
}

void ApplicationManager::UnMuteSound() {
    // Unmuting restores the player's own setting rather than forcing sound on. isInitialized is
    // tested first because datas() dereferences the singleton.
    const bool on = isInitialized() && datas().isSoundActive();
    engine::AudioMixer::main().SetFloat("Master", on ? 0.f : engine::AudioMixer::kSilentDecibels);
}

// Takes the first culture whose English name contains the system language. The first English
// culture met on the way is remembered as the fallback, and "en_US" serves when neither turns up.
void ApplicationManager::CheckCulture() {
    const std::string language = engine::DeviceInfo::systemLanguage();
    std::string english;
    std::string found;
    for (const engine::Culture::Entry& culture : engine::Culture::SpecificCultures()) {
        if (culture.englishName.find(language) != std::string::npos) found = culture.tag;
        if (english.empty() && culture.englishName.find("English") != std::string::npos) english = culture.tag;
        if (!found.empty()) break;
    }
    s_currentCulture = !found.empty() ? found : (!english.empty() ? english : "en_US");
    Log::Info(Log::Str("culture: ", s_currentCulture, " (system language ", language, ")"));
}

int ApplicationManager::GetSDKLevel() { return GetSDKLevel(engine::DeviceInfo::operatingSystem()); }

// Reads the number after the first dash, so "API-33" gives 33; text without a dash gives 0.
int ApplicationManager::GetSDKLevel(const std::string& operatingSystem) {
    const size_t dash = operatingSystem.find('-');
    if (dash == std::string::npos) return 0;
    std::istringstream in(operatingSystem.substr(dash + 1));
    int level = 0;
    // A description without a number there yields 0 rather than failing the caller.
    if (!(in >> level)) return 0;
    return level;
}

engine::Routine ApplicationManager::ContinueLoading() {
    if (!s_singleton) co_return;
    co_await s_singleton->Load();
}

// Needs Awake to have run, since it uses the rating prompt made there. The poll and the time check
// are started as separate coroutines, so a slow time service does not hold up loading.
engine::Routine ApplicationManager::Load() {
    if (isAdsEnabled()) StartCoroutine(RewardedVideoAvailabilityPoll());

    engine::RemoteSettings& remote = engine::RemoteSettings::Instance();
    engine::RatingPrompt::Settings rating;
    rating.minimumEvents = remote.GetInt(kRatingMinEventsKey, 11);
    rating.cooldownHours = remote.GetFloat(kRatingCooldownKey, 8.f);
    rating.delayAfterLaunchHours = remote.GetFloat(kRatingDelayKey, 0.03333334f) / 60.f;
    m_ratingPrompt->Configure(rating);
    // The prompt counts in hours, so 5400 seconds since start become 1.5.
    m_ratingPrompt->Initialize(engine::Time::realtimeSinceStartup() / 3600.0);

    if (isAnalyticsEnabled()) engine::AnalyticsSdk::Initialize();
    m_gameDatas->SetSessionCount(m_gameDatas->sessionCount() + 1);
    m_gameDatas->LoadSettings();

    engine::Application::SetTargetFrameRate(m_gameConfig->application.targetFrameRate);
    engine::Application::SetVSyncCount(1);
    // One physics step per target frame: 60 frames a second give a step of about 0.0167 seconds.
    // The configured rate must therefore be above zero.
    engine::Time::fixedDeltaTime = 1.f / static_cast<float>(engine::Application::targetFrameRate());

    // When the launch happens offline, a later resume with a network makes this check instead,
    // because utcInitialized is still false.
    if (networkReachable()) StartCoroutine(CheckAppLaunchTimes());
    if (isSocialEventsEnabled()) engine::SocialEvents::Initialize([] { engine::SocialEvents::ActivateApp(); });
    co_return;
}

engine::Routine ApplicationManager::RewardedVideoAvailabilityPoll() {
    while (true) {
        co_await engine::WaitForSeconds{1.f};
        const bool available = canWatchRewardedVideo();
        if (available != lastRewardedVideoAvailable) {
            // Stored before the event is raised, so a handler that reads the static sees the new
            // value. The event fires on changes only, not on each poll.
            lastRewardedVideoAvailable = available;
            onRewardedVideoAvailabilityChange.Invoke(available);
        }
    }
}

void ApplicationManager::Update() {
    // So is a refused write of the pending notification.
    if (engine::LocalNotifications::writeFailing()) {
        s_timeBeforeNotificationRetry -= engine::Time::unscaledDeltaTime();
        if (s_timeBeforeNotificationRetry <= 0.f) {
            s_timeBeforeNotificationRetry = kSaveRetrySeconds;
            engine::LocalNotifications::RetryWrite();
        }
    } else {
        s_timeBeforeNotificationRetry = kSaveRetrySeconds;
    }
    // A save that failed (full disk, read-only folder) is tried again a few seconds later.
    if (s_timeBeforeSave <= 0.f && m_gameDatas->saveFailing() && m_gameDatas->dirty) s_timeBeforeSave = kSaveRetrySeconds;
    if (s_timeBeforeSave <= 0.f) return;
    s_timeBeforeSave -= engine::Time::unscaledDeltaTime();
    if (s_timeBeforeSave <= 0.f) {
        s_timeBeforeSave = 0.f;
        m_gameDatas->SaveDatas();
    }
}

void ApplicationManager::PrepareLeave() {
    // While offline earnings wait to be collected, the stored quit time must stay as it is:
    // recording a new one would lose the span they were computed from.
    if (oeNeedToBeClaimed) return;
    SetupOffineEarningValues();
    m_gameDatas->SaveDatas();
}

void ApplicationManager::OnApplicationPause(bool paused) {
    Log::Info(Log::Str("OnApplicationPause : ", paused ? "True" : "False"));
    if (paused) {
        PrepareLeave();
        return;
    }
    if (!networkReachable()) return;
    // The first successful answer has to come from the launch check, which sets the clock's base;
    // after that a resume needs only the lighter focus check.
    StartCoroutine(utcInitialized ? CheckAppFocusTimes() : CheckAppLaunchTimes());
}

void ApplicationManager::OnApplicationQuit() {
    Log::Info("OnApplicationQuit");
    PrepareLeave();
}

engine::Routine ApplicationManager::CheckAppLaunchTimes() {
    // One launch check at a time: a slow service must not have two answers count the day twice.
    if (s_launchCheckRunning) co_return;
    s_launchCheckRunning = true;
    struct Running {
        ~Running() { s_launchCheckRunning = false; }
    } running;
    TimeAnswer answer;
    co_await AskTime(&answer);
    if (answer.status != 200) {
        utcInitialized = false;
        co_return;
    }
    if (!answer.parsed) co_return;
    TrustedAnswer trusted;
    co_await ConfirmTime(
        answer.now, true, [this](uint32_t t) { return PlausibleAgainstStoredTimes(t); }, &trusted);
    if (!trusted.trusted) co_return;
    if (trusted.confirmed) ForgetTimesAhead(trusted.now);
    ApplyTrustedTime(trusted.now, true);
    utcInitialized = true;
}

bool ApplicationManager::PlausibleAgainstStoredTimes(uint32_t now) const {
    const GameDatas& d = *m_gameDatas;
    uint32_t latest = 0;
    for (uint32_t t : {d.lastDailyGiftTime(), d.lastApplicationLaunchTime(), d.lastApplicationQuitTime(),
                       d.firstApplicationLaunchTime(), d.lastFreeGiftTime()})
        latest = std::max(latest, t);
    if (latest == 0) return true;  // nothing stored yet: the first answer stands alone
    return now >= latest ? now - latest <= kPlausibleAheadSeconds : latest - now <= kBehindToleranceSeconds;
}

// Stored times well ahead of a confirmed answer came from an earlier wrong answer, or from a clock
// that was put forward and back; left alone they would hold the wheel and offline earnings back
// until that date. They become now. The daily gift's stamp stays when it is no further ahead than
// a trusted answer can be: that gift was given for a day the player has had, and pulling it back
// would give it again on that day. Only a stamp beyond that came from a wrong answer, and becomes
// now, so the next UTC day brings the next gift.
void ApplicationManager::ForgetTimesAhead(uint32_t now) {
    GameDatas& d = *m_gameDatas;
    bool changed = false;
    auto pullBack = [&](uint32_t stored, void (GameDatas::*set)(uint32_t), uint32_t tolerance) {
        if (stored <= now || stored - now <= tolerance) return;
        (d.*set)(now);
        changed = true;
    };
    pullBack(d.lastDailyGiftTime(), &GameDatas::SetLastDailyGiftTime, kPlausibleAheadSeconds);
    pullBack(d.lastApplicationLaunchTime(), &GameDatas::SetLastApplicationLaunchTime, kBehindToleranceSeconds);
    pullBack(d.lastApplicationQuitTime(), &GameDatas::SetLastApplicationQuitTime, kBehindToleranceSeconds);
    pullBack(d.firstApplicationLaunchTime(), &GameDatas::SetFirstApplicationLaunchTime, kBehindToleranceSeconds);
    pullBack(d.lastFreeGiftTime(), &GameDatas::SetLastFreeGiftTime, kBehindToleranceSeconds);
    if (changed)
        Log::Warning(Log::Str("trusted time: stored times ahead of ", now, " came from a wrong answer; set to it"));
}

engine::Routine ApplicationManager::CheckAppFocusTimes() {
    if (!utcInitialized) co_return;
    TimeAnswer answer;
    co_await AskTime(&answer);
    if (answer.status != 200 || !answer.parsed) co_return;
    // Checked as at launch; the session is trusted already, so an unconfirmed answer changes nothing.
    TrustedAnswer trusted;
    co_await ConfirmTime(
        answer.now, false, [this](uint32_t t) { return PlausibleAgainstStoredTimes(t); }, &trusted);
    if (!trusted.trusted) co_return;
    ApplyTrustedTime(trusted.now, false);
}

// A trusted time earlier than a stored one means the clock went back (or an earlier answer was
// wrong): it never makes a new day, never counts launch days, never moves the recorded launch
// back and never gives a negative time away.
void ApplicationManager::ApplyTrustedTime(uint32_t now, bool launch) {
    GameDatas& d = *m_gameDatas;
    if (launch) {
        if (d.firstApplicationLaunchTime() == 0) d.SetFirstApplicationLaunchTime(now);
        utcLaunchTime = now;
        s_utcLaunchRealtime = engine::Time::realtimeAsDouble();
    } else if (now >= d.lastApplicationLaunchTime()) {
        d.SetLastApplicationLaunchTime(now);
    }
    if (now < d.lastDailyGiftTime() || now < d.lastApplicationLaunchTime())
        Log::Warning(Log::Str("trusted time ", now, " is earlier than a stored time: the clock went back"));
    if (now >= d.lastDailyGiftTime() && DayOfYear(d.lastDailyGiftTime()) != DayOfYear(now)) newDay = true;
    if (launch && now >= d.lastApplicationLaunchTime()) {
        const int days = DayOfYear(now) - DayOfYear(d.lastApplicationLaunchTime());
        if (days == 1) {
            d.SetConsecutiveDaysLaunches(d.consecutiveDaysLaunches() + 1);
            d.SetTotalDaysLaunches(d.totalDaysLaunches() + 1);
        } else if (days >= 2) {
            d.SetConsecutiveDaysLaunches(1);
        }
    }
    // Offline earnings not yet collected keep the time they were computed from until they are, so
    // an amount closed unpaid is offered again as it was.
    if (!oeNeedToBeClaimed) {
        const uint32_t quit = d.lastApplicationQuitTime();
        // Signed on purpose: a quit recorded after the trusted now (a clock set back, a restored
        // save) gives a negative span, which earns nothing, where unsigned seconds would wrap to
        // 136 years and pay the full 48 hours of offline earnings.
        timeSinceLastAppQuit = quit == 0 ? 0 : static_cast<int64_t>(now) - static_cast<int64_t>(quit);
    }
    needOfflineEarningCheck = true;
    onUTCTimeUpdated.Invoke();
}

void ApplicationManager::SetupOffineEarningValues() {
    // Without a trusted clock no quit time is written, which keeps the device's own clock out of
    // the offline earnings.
    if (!utcInitialized) return;
    m_gameDatas->SetLastApplicationQuitTime(utcTime());
    const int hours = engine::RemoteSettings::Instance().GetInt("OfflineEarningNotificationTime", 48);
    // From here on only the reminder is at stake; the quit time above is recorded even when the
    // player has turned notifications off.
    if (!m_gameDatas->enableOENotifications()) return;
    const int level = GetSDKLevel();
    Log::Info(Log::Str("SDK level: ", level));
    if (level < 23) return;
    // Clears the reminder left by an earlier pause; otherwise each pause would add one more.
    engine::LocalNotifications::CancelAll();
    // The delay is in seconds, so the default of 48 hours becomes 172800.
    engine::LocalNotifications::Schedule(hours * 3600.0, engine::Localization::GetTranslation("offline_earnings"),
                                         engine::Localization::GetTranslation("notification_content"), "app_icon");
}

}  // namespace Game
