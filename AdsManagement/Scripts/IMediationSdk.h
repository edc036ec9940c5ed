#pragma once
#include <string>

#include "engine/core/Event.h"

namespace AdsManagement {

// The operations and notifications of an ad-mediation SDK that the agent relies on. Notifications
// arrive on the main thread.
class IMediationSdk {
public:
    virtual ~IMediationSdk() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual bool hasUserConsent() const = 0;
    // May throw when the ad unit is unknown.
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    // May throw when the SDK cannot show.
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

    engine::Event<> onSdkInitialized;
    engine::Event<const std::string&> onRewardedAdLoaded;
    engine::Event<const std::string&, const std::string&> onRewardedAdLoadFailed;  // ad unit, error
    engine::Event<const std::string&> onRewardedAdDisplayed;
    engine::Event<const std::string&, const std::string&> onRewardedAdDisplayFailed;
    engine::Event<const std::string&> onRewardedAdClicked;
    engine::Event<const std::string&> onRewardedAdHidden;
    engine::Event<const std::string&> onRewardedAdReceivedReward;
};

}  // namespace AdsManagement
