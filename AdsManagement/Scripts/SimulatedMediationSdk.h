#pragma once
#include <deque>
#include <functional>
#include <string>

#include "IMediationSdk.h"
#include "engine/core/Component.h"

namespace AdsManagement {

// The mediation SDK of this platform: loads succeed after `loadDelay` seconds of scaled time
// unless the failure script says otherwise; a shown video is handed to `presenter`, which shows
// the full-screen placeholder and reports whether the player watched to the end.
class SimulatedMediationSdk : public engine::Component, public IMediationSdk {
public:
    using Presenter = std::function<void(const std::string& placement, std::function<void(bool watched)> done)>;

    static SimulatedMediationSdk* Instance();  // created on first use; survives scene changes

    float loadDelay = 1.f;
    float initializeDelay = 0.2f;
    // Outcome of each coming load, front first: true fails it. Empty: loads succeed.
    std::deque<bool> loadFailureScript;
    Presenter presenter;
    std::string knownAdUnit = "rewarded";

    void SetSdkKey(const std::string& key) override { m_sdkKey = key; }
    void InitializeSdk() override;
    void SetHasUserConsent(bool consent) override { m_consent = consent; }
    bool hasUserConsent() const override { return m_consent; }
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;

    const std::string& sdkKey() const { return m_sdkKey; }
    int loadsRequested() const { return m_loadsRequested; }
    void OnDestroy() override;

private:
    engine::Routine Initializing();
    engine::Routine Loading(std::string adUnitId);

    std::string m_sdkKey;
    bool m_consent = false;
    bool m_ready = false;
    bool m_loading = false;
    bool m_showing = false;
    int m_loadsRequested = 0;
    static inline SimulatedMediationSdk* s_instance = nullptr;
};

}  // namespace AdsManagement
