/*
 * Simulates rewarded-ad loading and showing with delayed coroutines and three flags. m_loading
 * covers the wait for a load, m_ready lasts from a successful load until the show that uses it up,
 * and m_showing lasts until the presenter reports the outcome. Nothing here reloads after a show,
 * so the caller must request the next load.
 */
#include "SimulatedMediationSdk.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideAnswers.h"

namespace AdsManagement {

SimulatedMediationSdk* SimulatedMediationSdk::Instance() {
    if (!s_instance) {
        engine::GameObject* go = engine::GameObject::Create("SimulatedMediationSdk");
        engine::Object::DontDestroyOnLoad(go);
        s_instance = go->AddComponent<SimulatedMediationSdk>();
    }
    return s_instance;
}

void SimulatedMediationSdk::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void SimulatedMediationSdk::InitializeSdk() { StartCoroutine(Initializing()); }

engine::Routine SimulatedMediationSdk::Initializing() {
    co_await engine::WaitForSeconds{initializeDelay};
    onSdkInitialized.Invoke();
}

void SimulatedMediationSdk::LoadRewardedAd(const std::string& adUnitId) {
    if (adUnitId != knownAdUnit) throw std::invalid_argument("unknown ad unit '" + adUnitId + "'");
    // Counted before the early return, so requests ignored because a load is running or an ad is
    // ready are included.
    ++m_loadsRequested;
    if (m_loading || m_ready) return;
    m_loading = true;
    StartCoroutine(Loading(adUnitId));
}

engine::Routine SimulatedMediationSdk::Loading(std::string adUnitId) {
    co_await engine::WaitForSeconds{loadDelay};
    // Cleared before either event fires, so a handler can request another load at once instead of
    // having it ignored.
    m_loading = false;
    bool fail = false;
    if (!loadFailureScript.empty()) {
        fail = loadFailureScript.front();
        loadFailureScript.pop_front();
    }
    // The script only proposes a result; the answer returned by Take decides. With a script of
    // true then false, the first load proposes "failed" and the second "loaded".
    fail = engine::OutsideAnswers::Take("rewarded-load", fail ? "failed" : "loaded") == "failed";
    if (fail) {
        onRewardedAdLoadFailed.Invoke(adUnitId, "no fill");
    } else {
        m_ready = true;
        onRewardedAdLoaded.Invoke(adUnitId);
    }
}

bool SimulatedMediationSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    return m_ready && !m_showing && adUnitId == knownAdUnit;
}

void SimulatedMediationSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    if (!IsRewardedAdReady(adUnitId)) {
        onRewardedAdDisplayFailed.Invoke(adUnitId, "not ready");
        return;
    }
    m_ready = false;
    m_showing = true;
    onRewardedAdDisplayed.Invoke(adUnitId);
    // Captures the ad unit by copy because a presenter may call this long after ShowRewardedAd has
    // returned. The reward, if earned, is announced before the ad is hidden.
    auto done = [this, adUnitId](bool watched) {
        // The video's outcome is an answer from outside: recorded, and replayed as recorded.
        watched = engine::OutsideAnswers::Take("rewarded-video", watched ? "watched" : "skipped") == "watched";
        m_showing = false;
        if (watched) onRewardedAdReceivedReward.Invoke(adUnitId);
        onRewardedAdHidden.Invoke(adUnitId);
    };
    if (presenter) {
        presenter(placement, done);
    } else {
        engine::Log::Info(engine::Log::Str("rewarded video '", placement, "' watched (no placeholder screen)"));
        done(true);
    }
}

}  // namespace AdsManagement
