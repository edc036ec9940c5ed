#pragma once
#include <functional>
#include <string>

#include "RewardedVideoEvent.h"
#include "engine/core/Component.h"

namespace AdsManagement {

// The rewarded-video contract without any ad SDK, for running where none exists: a show waits
// half a second of real time, puts up the full-screen placeholder and reports Opened; its
// "Skip" reports Failed, its "Close" Rewarded then Closed. One instance; a second removes itself.
class EditorAdAgent : public engine::Component {
public:
    static constexpr float showDelay = 0.5f;

    // Created on first use on an object that survives scene changes.
    static EditorAdAgent* Instance();
    static EditorAdAgent* singleton() { return s_singleton; }

    // The simulated agent is always ready and always asks for consent.
    bool Initialize(std::function<void(bool)> onDone);
    void InitializeAds() {}
    bool IsRewardedAdReady() const { return true; }
    void ShowRewardedVideo(std::function<void(RewardedVideoEvent)> onEvent, const std::string& placementId);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine ShowAfterDelay(std::string placementId);
    void Deliver(RewardedVideoEvent e);

    std::function<void(RewardedVideoEvent)> m_onEvent;
    static inline EditorAdAgent* s_singleton = nullptr;
};

}  // namespace AdsManagement
