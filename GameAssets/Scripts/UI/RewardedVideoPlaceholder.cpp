/*
 * Plays a fake rewarded video and turns the player's choice into one callback. Present creates the
 * placeholder and ties its three outcome events to a single done callback. Update runs the clock
 * on unscaled time until Close unlocks. Skip and Close both go through Answer, while OnDestroy
 * covers removal without a choice. The two paths share m_answered, set before handlers run, so at
 * most one outcome is reported.
 */
#include "UI/RewardedVideoPlaceholder.h"

#include <algorithm>
#include <cmath>

#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::UI {

RewardedVideoPlaceholder* RewardedVideoPlaceholder::Create(const std::string& placement) {
    engine::ConstructionScope scope;
    engine::Canvas* canvas = engine::Canvas::Create(templateName, 2000);
    engine::RectTransform* root = canvas->rectTransform();
    // Opaque and a raycast target, so it hides the game and takes presses meant for the screens
    // beneath.
    UIFactory::Veil(root, engine::Color(0.04f, 0.04f, 0.08f, 1.f));
    UIFactory::Label(UIFactory::Node("Caption", root, {0.5f, 0.5f}, {0.f, 560.f}, {980.f, 90.f}), "Rewarded video", 64,
                     engine::Color::white());
    engine::RectTransform* screen = UIFactory::Node("Video", root, {0.5f, 0.5f}, {0.f, 140.f}, {980.f, 560.f});
    UIFactory::Picture(screen, "ui_panel_dark");
    UIFactory::Picture(UIFactory::Node("Play", screen, {0.5f, 0.5f}, {0.f, 0.f}, {200.f, 200.f}), "ui_icon_play_video")
        ->preserveAspect = true;
    engine::Image* progress = UIFactory::ProgressBar(root, "Progress", {0.5f, 0.5f}, {0.f, -200.f}, {900.f, 48.f}, 0.f);
    engine::Text* countdown = UIFactory::Label(
        UIFactory::Node("Countdown", root, {0.5f, 0.5f}, {0.f, -285.f}, {980.f, 80.f}), "", 52, engine::Color::white());
    engine::Text* name = UIFactory::Label(UIFactory::Node("Placement", root, {0.5f, 0.5f}, {0.f, -375.f}, {980.f, 70.f}),
                                          placement, 40,
                                          engine::Color(0.75f, 0.78f, 0.92f, 1.f));
    auto* placeholder = canvas->gameObject()->AddComponent<RewardedVideoPlaceholder>();
    placeholder->m_placementText = name;
    placeholder->m_countdownText = countdown;
    placeholder->m_progress = progress;
    placeholder->m_skipButton = UIFactory::Button(root, "Skip", "Skip", UIFactory::ButtonStyle::Secondary, {0.5f, 0.f},
                                                  {-230.f, 260.f}, {400.f, 170.f});
    placeholder->m_closeButton = UIFactory::Button(root, "Close", "Close", UIFactory::ButtonStyle::Primary, {0.5f, 0.f},
                                                   {230.f, 260.f}, {400.f, 170.f}, "ui_icon_check");
    // Close stays greyed out until the video has played to its end.
    placeholder->m_closeButton->SetIsInteractable(false);
    // Fills in the bar and text now, so the countdown reads "Reward in 5 s" before the first
    // Update.
    placeholder->ShowProgress();
    if (onOpened.HasHandlers()) onOpened.Invoke(className);
    return placeholder;
}

// Skipping and abandoning both report false; only closing after the end reports true. Each handler
// holds its own copy of done, so it outlives this call.
void RewardedVideoPlaceholder::Present(const std::string& placement, std::function<void(bool watched)> done) {
    RewardedVideoPlaceholder* placeholder = Create(placement);
    placeholder->onSkip.Add([done] { done(false); });
    placeholder->onClose.Add([done] { done(true); });
    placeholder->onAbandon.Add([done] { done(false); });
}

void RewardedVideoPlaceholder::Awake() { s_current = this; }

// Wired here and not in Awake, because Create sets the button fields after AddComponent has
// returned.
void RewardedVideoPlaceholder::Start() {
    if (m_skipButton) m_skipButton->onClick.Add(this, &RewardedVideoPlaceholder::OnSkipPressed);
    if (m_closeButton) m_closeButton->onClick.Add(this, &RewardedVideoPlaceholder::OnClosePressed);
}

void RewardedVideoPlaceholder::Update() {
    if (hasEnded()) return;
    // Clamped to the length: 4.99 s plus a 0.02 s frame gives exactly 5. hasEnded turns true in
    // this frame, the code below unlocks Close once, and later frames leave at the top.
    m_elapsed = std::min(m_duration, m_elapsed + engine::Time::unscaledDeltaTime());
    ShowProgress();
    if (!hasEnded() || !m_closeButton) return;
    m_closeButton->SetIsInteractable(true);
    m_closeButton->StartShining();
}

void RewardedVideoPlaceholder::ShowProgress() {
    // A zero length can't be divided by, so it shows a full bar.
    if (m_progress) m_progress->SetFillAmount(m_duration > 0.f ? m_elapsed / m_duration : 1.f);
    if (!m_countdownText) return;
    // Rounded up, so the text doesn't reach 0 while time is left: 4.2 s into 5 leaves 0.8 and
    // shows 1 s.
    const int left = static_cast<int>(std::ceil(m_duration - m_elapsed));
    m_countdownText->SetText(left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned!");
}

void RewardedVideoPlaceholder::OnDestroy() {
    // Another placeholder may have become the current one since, and its pointer must stay.
    if (s_current == this) s_current = nullptr;
    // The buttons are its children and go with it, so they are still alive here.
    if (m_skipButton) m_skipButton->onClick.RemoveOwner(this);
    if (m_closeButton) m_closeButton->onClick.RemoveOwner(this);
    // Answer sets the flag before it destroys the object, so an answered placeholder stops here
    // and onAbandon stays silent.
    if (m_answered) return;
    m_answered = true;
    engine::Log::Info("rewarded video placeholder: removed unanswered, counted as closed");
    const engine::Event<> handlers = onAbandon;
    handlers.Invoke();
}

void RewardedVideoPlaceholder::OnSkipPressed() {
    engine::Log::Info("rewarded video placeholder: skipped");
    Answer(onSkip);
}

void RewardedVideoPlaceholder::OnClosePressed() {
    // Checked here as well as by the greyed-out button, so the rewarded answer can't come early.
    if (!hasEnded()) return;
    engine::Log::Info("rewarded video placeholder: watched to the end");
    Answer(onClose);
}

void RewardedVideoPlaceholder::Answer(const engine::Event<>& answer) {
    if (m_answered) return;
    m_answered = true;
    // Outside a frame the placeholder goes at once, so its handlers are taken first.
    const engine::Event<> handlers = answer;
    engine::Object::Destroy(gameObject());
    handlers.Invoke();
}

}  // namespace Game::UI
