/*
 * Passes the game's ad calls on to the single MediationAdAgent, creating it on demand, and keeps
 * only a flag that is set once initialisation has been requested.
 */
#include "AdsManager.h"

#include "MediationAdAgent.h"

namespace AdsManagement {

void AdsManager::Initialize(std::function<void(bool)> onInitialized) {
    MediationAdAgent::Instance()->Initialize(std::move(onInitialized));
    s_initialized = true;
}

void AdsManager::InitializeAds() { MediationAdAgent::Instance()->InitializeAds(); }

bool AdsManager::isRewardedVideoAvailable() {
    // Reads the pointer instead of calling Instance(), so asking does not create an agent; without
    // one the answer is false.
    return MediationAdAgent::s_singleton && MediationAdAgent::s_singleton->IsRewardedAdReady();
}

void AdsManager::ShowRewardedVideo(std::function<void(RewardedVideoEvent)> onEvent) {
    MediationAdAgent::Instance()->ShowRewarded(std::move(onEvent), "");
}

void AdsManager::ShowRewardedVideo(const std::string& placementId, std::function<void(RewardedVideoEvent)> onEvent) {
    MediationAdAgent::Instance()->ShowRewarded(std::move(onEvent), placementId);
}

bool AdsManager::isRewardedVideoPlacementCapped(const std::string&) { return false; }

}  // namespace AdsManagement
