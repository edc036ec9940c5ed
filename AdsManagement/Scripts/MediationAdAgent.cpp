/*
 * Keeps a rewarded ad in stock and reports how a show ended. Instance binds the agent to an SDK,
 * Initialize hands over the key from the settings file, and InitializeAds hooks up the ad
 * notifications and requests the first load. After that the notifications drive the agent: a
 * failed load schedules another, and an ad that was hidden or could not be displayed is replaced
 * at once. ShowRewarded parks the callback in rewardedEventAction, and the first outcome to arrive
 * uses it up.
 */
#include "MediationAdAgent.h"

#include <cmath>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>

#include "SimulatedMediationSdk.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AnalyticsBackends.h"
#include "engine/platform/PlayerPrefs.h"

namespace AdsManagement {

using engine::Log;

MediationAdAgent* MediationAdAgent::s_singleton = nullptr;

// The `sdk` argument counts only in the call that creates the agent; later calls return the
// existing one, whatever they pass.
MediationAdAgent* MediationAdAgent::Instance(IMediationSdk* sdk) {
    if (!s_singleton) {
        engine::GameObject* go = engine::GameObject::Create("MediationAdAgent");
        engine::Object::DontDestroyOnLoad(go);
        s_singleton = go->AddComponent<MediationAdAgent>();
        s_singleton->ReadSettings();
        s_singleton->Bind(sdk ? sdk : SimulatedMediationSdk::Instance());
    }
    return s_singleton;
}

void MediationAdAgent::OnDestroy() {
    // The SDK may be an object of the scene that went first; then there is nothing to detach from.
    const bool sdkAlive = m_sdk && (m_sdkObjectId == 0 || engine::Object::IsAlive(m_sdkObjectId));
    if (sdkAlive) {
        m_sdk->onSdkInitialized.RemoveOwner(this);
        m_sdk->onRewardedAdLoaded.RemoveOwner(this);
        m_sdk->onRewardedAdLoadFailed.RemoveOwner(this);
        m_sdk->onRewardedAdDisplayed.RemoveOwner(this);
        m_sdk->onRewardedAdDisplayFailed.RemoveOwner(this);
        m_sdk->onRewardedAdClicked.RemoveOwner(this);
        m_sdk->onRewardedAdHidden.RemoveOwner(this);
        m_sdk->onRewardedAdReceivedReward.RemoveOwner(this);
    }
    if (s_singleton == this) s_singleton = nullptr;
    // The counter is static and would outlive the agent, so the next one would start with a long
    // delay.
    _rewardedRetryAttempt = 0;
}

void MediationAdAgent::ReadSettings() {
    const std::string path = engine::Application::dataPath() + "/" + settingsFile;
    std::ifstream in(path);
    // Parsing runs without exceptions: a missing file gives null and a malformed one a discarded
    // value, and neither is an object, so both end in the warning below.
    const nlohmann::json doc = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (!doc.is_object()) {
        Log::Warning(Log::Str(path, ": cannot read the mediation settings; ads will not load"));
        return;
    }
    m_sdkKey = doc.value("sdkKey", "");
    // The agent serves the Android rewarded unit, as on the devices it ships to.
    if (doc.contains("android") && doc["android"].is_object())
        m_rewardedAdUnitId = doc["android"].value("rewardedAdUnitId", "");
}

void MediationAdAgent::Bind(IMediationSdk* sdk) {
    m_sdk = sdk;
    // An SDK that is no engine object keeps id 0. OnDestroy takes it as still alive, so it must
    // outlive the agent.
    if (auto* object = dynamic_cast<engine::Object*>(sdk)) m_sdkObjectId = object->GetInstanceID();
}

bool MediationAdAgent::Initialize(std::function<void(bool)> onDone) {
    onInitilizationDone = std::move(onDone);
    m_sdk->SetSdkKey(m_sdkKey);
    // Added before InitializeSdk, so that an SDK that answers immediately is heard too.
    m_sdk->onSdkInitialized.Add([this] {
        if (onInitilizationDone) onInitilizationDone(true);
    }, this);
    m_sdk->InitializeSdk();
    return true;
}

void MediationAdAgent::InitializeAds() {
    m_sdk->SetHasUserConsent(engine::PlayerPrefs::GetInt("GDPRAnswered", 0) == 1);
    // InitializeAds may run again with a new consent value; the flag keeps each notification from
    // being handled twice.
    if (!m_callbacksBound) {
        m_callbacksBound = true;
        m_sdk->onRewardedAdLoaded.Add(this, &MediationAdAgent::OnLoaded);
        m_sdk->onRewardedAdLoadFailed.Add(this, &MediationAdAgent::OnLoadFailed);
        m_sdk->onRewardedAdDisplayed.Add(this, &MediationAdAgent::OnDisplayed);
        m_sdk->onRewardedAdDisplayFailed.Add(this, &MediationAdAgent::OnDisplayFailed);
        m_sdk->onRewardedAdClicked.Add(this, &MediationAdAgent::OnClicked);
        m_sdk->onRewardedAdHidden.Add(this, &MediationAdAgent::OnHidden);
        m_sdk->onRewardedAdReceivedReward.Add(this, &MediationAdAgent::OnReward);
    }
    LoadRewardedAd();
}

void MediationAdAgent::LoadRewardedAd() {
    try {
        m_sdk->LoadRewardedAd(m_rewardedAdUnitId);
    } catch (const std::exception&) {
        Log::Warning("Failed Load Rewarded : Please Check Ad Unit");
    }
}

bool MediationAdAgent::IsRewardedAdReady() const { return m_sdk && m_sdk->IsRewardedAdReady(m_rewardedAdUnitId); }

void MediationAdAgent::Deliver(RewardedVideoEvent e) {
    // Emptied before the call, so the callback may start another show and the callback stored by
    // that show survives.
    auto action = std::move(rewardedEventAction);
    rewardedEventAction = nullptr;
    if (action) action(e);
}

void MediationAdAgent::ShowRewarded(std::function<void(RewardedVideoEvent)> onEvent, const std::string& placement) {
    rewardedEventAction = std::move(onEvent);
    if (!IsRewardedAdReady()) {
        Deliver(RewardedVideoEvent::Failed);
        return;
    }
    try {
        m_sdk->ShowRewardedAd(m_rewardedAdUnitId, placement);
    } catch (const std::exception& e) {
        Log::Error(Log::Str("rewarded video could not be shown: ", e.what()));
        Deliver(RewardedVideoEvent::Failed);
        // The caller gets both the Failed event and the exception.
        throw;
    }
}

engine::Routine MediationAdAgent::RetryLoad(float delay) {
    co_await engine::WaitForSeconds{delay};
    LoadRewardedAd();
}

void MediationAdAgent::OnLoaded(const std::string&) {
    _rewardedRetryAttempt = 0;
    Log::Info("Rewarded ad loaded.");
}

void MediationAdAgent::OnLoadFailed(const std::string&, const std::string&) {
    ++_rewardedRetryAttempt;
    // The wait doubles with each failure in a row: 2 seconds, then 4, then 8. A successful load
    // sets the count back to 0.
    StartCoroutine(RetryLoad(std::pow(2.f, static_cast<float>(_rewardedRetryAttempt))));
    engine::EngineAnalytics::CustomEvent("Rewarded_Failed");
    // If no show is waiting, Deliver finds no callback and does nothing.
    Deliver(RewardedVideoEvent::Failed);
}

void MediationAdAgent::OnDisplayed(const std::string&) { engine::EngineAnalytics::CustomEvent("Rewarded_Display"); }

void MediationAdAgent::OnDisplayFailed(const std::string&, const std::string&) {
    LoadRewardedAd();
    engine::EngineAnalytics::CustomEvent("Rewarded_Failed");
    Deliver(RewardedVideoEvent::Failed);
}

void MediationAdAgent::OnClicked(const std::string&) { engine::EngineAnalytics::CustomEvent("Rewarded_Clicked"); }

void MediationAdAgent::OnHidden(const std::string&) {
    LoadRewardedAd();
    Deliver(RewardedVideoEvent::Closed);
}

void MediationAdAgent::OnReward(const std::string&) {
    engine::EngineAnalytics::CustomEvent("Rewarded_Reward");
    Deliver(RewardedVideoEvent::Rewarded);
}

}  // namespace AdsManagement
