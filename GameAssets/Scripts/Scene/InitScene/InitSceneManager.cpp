/*
 * Runs the boot as a chain of callbacks: Start loads the saved data, the load event leads to the
 * ad setup, and its callback either continues or waits for the consent panel. Every path that
 * completes ends in ContinueLoading, whose coroutine opens the next scene.
 */
#include "Scene/InitScene/InitSceneManager.h"

#include "AdsManager.h"
#include "ApplicationManager.h"
#include "Scene/InitScene/UI/Panels/GDPRPanel.h"
#include "UI/LoadingScreen.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"

namespace Game::InitScene {

namespace {
constexpr const char* kConsentKey = "GDPRAnswered";
}

void InitSceneManager::Awake() {
    ASceneManager::Awake();
    // Subscribed in Awake so that the handler is in place before Start triggers the load.
    GameDatas::onLoadComplete.Add(this, &InitSceneManager::OnGameDatasLoaded);
}

void InitSceneManager::OnDestroy() {
    // The event is static and outlives this object, so the handler must be removed here.
    GameDatas::onLoadComplete.Remove(this, &InitSceneManager::OnGameDatasLoaded);
    if (m_gdprPanel) m_gdprPanel->onGDPRAnswered.RemoveOwner(this);
}

void InitSceneManager::Start() {
    // Without the shell, Awake has already requested the boot scene, so there is nothing to load
    // here.
    if (!ApplicationManager::isInitialized()) return;
    ApplicationManager::datas().LoadDatas();
}

void InitSceneManager::OnGameDatasLoaded() {
    if (!ApplicationManager::isAdsEnabled()) {
        ContinueLoading();
        return;
    }
    AdsManagement::AdsManager::Initialize([this](bool shouldShowGDPR) { OnAdsInitilized(shouldShowGDPR); });
}

void InitSceneManager::OnAdsInitilized(bool shouldShowGDPR) {
    // Only the key's presence counts: a stored 0 is an answer too, so the panel is not shown
    // again.
    if (engine::PlayerPrefs::HasKey(kConsentKey)) {
        AdsManagement::AdsManager::InitializeAds();
        ContinueLoading();
    } else if (shouldShowGDPR && m_gdprPanel) {
        m_gdprPanel->gameObject()->SetActive(true);
        m_gdprPanel->onGDPRAnswered.Add(this, &InitSceneManager::OnGDPRPopupAnswered);
    } else {
        ContinueLoading();
    }
}

void InitSceneManager::OnGDPRPopupAnswered(bool answer) {
    engine::PlayerPrefs::SetInt(kConsentKey, answer ? 1 : 0);
    engine::PlayerPrefs::Save();
    m_gdprPanel->onGDPRAnswered.Remove(this, &InitSceneManager::OnGDPRPopupAnswered);
    m_gdprPanel->gameObject()->SetActive(false);
    AdsManagement::AdsManager::InitializeAds();
    ContinueLoading();
}

void InitSceneManager::ContinueLoading() {
    Game::UI::LoadingScreen::Show("");
    StartCoroutine(LoadSceneAfterDelay(0.01f));
}

engine::Routine InitSceneManager::LoadSceneAfterDelay(float delay) {
    // The shell's own boot sequence must finish before the delay starts and the next scene loads.
    co_await ApplicationManager::ContinueLoading();
    co_await engine::WaitForSeconds{delay};
    // A scene name, when set, takes precedence over the enum value.
    if (!m_sceneNameToLoadAfterInit.empty())
        ApplicationManager::LoadScene(m_sceneNameToLoadAfterInit);
    else
        ApplicationManager::LoadScene(m_sceneToLoadAfterInit);
}

}  // namespace Game::InitScene
