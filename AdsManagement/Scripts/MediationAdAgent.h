#pragma once
#include <functional>
#include <string>

#include "IMediationSdk.h"
#include "RewardedVideoEvent.h"
#include "engine/core/Component.h"

namespace AdsManagement {

// The one ad agent: initialises the mediation SDK, keeps a rewarded video loaded (retrying with
// exponential backoff) and turns the SDK's notifications into one RewardedVideoEvent per show.
class MediationAdAgent : public engine::Component {
public:
    static constexpr const char* settingsFile = "MediationSettings.json";

    // Created on first use on an object that survives scene changes, over `sdk` (the simulated
    // SDK of this platform when none is given).
    static MediationAdAgent* Instance(IMediationSdk* sdk = nullptr);
    static MediationAdAgent* s_singleton;

    bool Initialize(std::function<void(bool)> onDone);
    void InitializeAds();
    bool IsRewardedAdReady() const;
    void ShowRewarded(std::function<void(RewardedVideoEvent)> onEvent, const std::string& placement);
    void LoadRewardedAd();

    static int rewardedRetryAttempt() { return _rewardedRetryAttempt; }
    const std::string& sdkKey() const { return m_sdkKey; }
    const std::string& rewardedAdUnitId() const { return m_rewardedAdUnitId; }
    IMediationSdk* sdk() const { return m_sdk; }

    void OnDestroy() override;

private:
    void Bind(IMediationSdk* sdk);
    void ReadSettings();
    void Deliver(RewardedVideoEvent e);
    engine::Routine RetryLoad(float delay);

    void OnLoaded(const std::string& adUnit);
    void OnLoadFailed(const std::string& adUnit, const std::string& error);
    void OnDisplayed(const std::string& adUnit);
    void OnDisplayFailed(const std::string& adUnit, const std::string& error);
    void OnClicked(const std::string& adUnit);
    void OnHidden(const std::string& adUnit);
    void OnReward(const std::string& adUnit);

    IMediationSdk* m_sdk = nullptr;
    uint64_t m_sdkObjectId = 0;
    std::string m_sdkKey;
    std::string m_rewardedAdUnitId;
    std::function<void(RewardedVideoEvent)> rewardedEventAction;
    std::function<void(bool)> onInitilizationDone;
    bool m_callbacksBound = false;
    static inline int _rewardedRetryAttempt = 0;
};

}  // namespace AdsManagement
