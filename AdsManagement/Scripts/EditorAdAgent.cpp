/*
 * Plays out a rewarded-video show without an ad SDK, on a component that keeps a single instance.
 * ShowRewardedVideo stores the caller's callback and starts a coroutine, which waits, creates the
 * placeholder and ties its events to Deliver, where the callback is invoked. Awake and OnDestroy
 * maintain the singleton pointer that Instance reads.
 */
#include "EditorAdAgent.h"

#include "UI/RewardedVideoPlaceholder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace AdsManagement {

EditorAdAgent* EditorAdAgent::Instance() {
    if (s_singleton) return s_singleton;
    engine::ConstructionScope scope;
    engine::GameObject* go = engine::GameObject::Create("EditorAdAgent");
    engine::Object::DontDestroyOnLoad(go);
    return go->AddComponent<EditorAdAgent>();
}

void EditorAdAgent::Awake() {
    if (s_singleton && s_singleton != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    s_singleton = this;
}

void EditorAdAgent::OnDestroy() {
    // A duplicate rejected by Awake also ends up here, and it must not clear the pointer to the
    // surviving instance.
    if (s_singleton == this) s_singleton = nullptr;
}

bool EditorAdAgent::Initialize(std::function<void(bool)> onDone) {
    if (onDone) onDone(true);
    return true;
}

void EditorAdAgent::ShowRewardedVideo(std::function<void(RewardedVideoEvent)> onEvent, const std::string& placementId) {
    m_onEvent = std::move(onEvent);
    StartCoroutine(ShowAfterDelay(placementId));
}

// Takes the placement by value because the coroutine resumes after the caller's reference may have
// gone.
engine::Routine EditorAdAgent::ShowAfterDelay(std::string placementId) {
    co_await engine::WaitForSecondsRealtime{showDelay};
    auto* placeholder = Game::UI::RewardedVideoPlaceholder::Create(placementId);
    placeholder->onSkip.Add([this] { Deliver(RewardedVideoEvent::Failed); }, this);
    placeholder->onClose.Add(
        [this] {
            Deliver(RewardedVideoEvent::Rewarded);
            Deliver(RewardedVideoEvent::Closed);
        },
        this);
    placeholder->onAbandon.Add([this] { Deliver(RewardedVideoEvent::Closed); }, this);
    Deliver(RewardedVideoEvent::Opened);
}

void EditorAdAgent::Deliver(RewardedVideoEvent e) {
    if (m_onEvent) m_onEvent(e);
}

}  // namespace AdsManagement
