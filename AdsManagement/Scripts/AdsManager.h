#pragma once
#include <functional>
#include <string>

#include "RewardedVideoEvent.h"

namespace AdsManagement {

// The game's one door to advertising: initialise, ask whether a rewarded video is available,
// show one and learn its outcome.
class AdsManager {
public:
    static void Initialize(std::function<void(bool shouldShowGDPR)> onInitialized);
    static void InitializeAds();
    static bool isInitialized() { return s_initialized; }
    static bool isRewardedVideoAvailable();
    static void ShowRewardedVideo(std::function<void(RewardedVideoEvent)> onEvent);
    static void ShowRewardedVideo(const std::string& placementId, std::function<void(RewardedVideoEvent)> onEvent);
    static bool isRewardedVideoPlacementCapped(const std::string& placementId);

    // Forgets the initialisation (a new run in tests).
    static void Reset() { s_initialized = false; }

private:
    static inline bool s_initialized = false;
};

}  // namespace AdsManagement
