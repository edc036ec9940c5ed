#include "UI/RewardedVideoPlaceholder.h"

#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::UI {

RewardedVideoPlaceholder* RewardedVideoPlaceholder::Create(const std::string& placement) {
    engine::ConstructionScope scope;
    engine::Canvas* canvas = engine::Canvas::Create(templateName, 2000);
    engine::RectTransform* root = canvas->rectTransform();
    UIFactory::Veil(root, engine::Color(0.04f, 0.04f, 0.08f, 1.f));
    engine::RectTransform* screen = UIFactory::Node("Video", root, {0.5f, 0.5f}, {0.f, 120.f}, {980.f, 560.f});
    UIFactory::Picture(screen, "ui_panel_dark");
    UIFactory::Picture(UIFactory::Node("Play", screen, {0.5f, 0.5f}, {0.f, 0.f}, {200.f, 200.f}), "ui_icon_play_video")
        ->preserveAspect = true;
    UIFactory::Label(UIFactory::Node("Caption", root, {0.5f, 0.5f}, {0.f, 520.f}, {980.f, 90.f}), "Rewarded video", 64,
                     engine::Color::white());
    engine::Text* name = UIFactory::Label(UIFactory::Node("Placement", root, {0.5f, 0.5f}, {0.f, -260.f}, {980.f, 80.f}),
                                          placement.empty() ? "(no placement)" : placement, 44,
                                          engine::Color(0.75f, 0.78f, 0.92f, 1.f));
    auto* placeholder = canvas->gameObject()->AddComponent<RewardedVideoPlaceholder>();
    placeholder->m_placementText = name;
    placeholder->m_skipButton = UIFactory::Button(root, "Skip", "Skip", UIFactory::ButtonStyle::Secondary, {0.5f, 0.f},
                                                  {-230.f, 260.f}, {400.f, 170.f});
    placeholder->m_closeButton = UIFactory::Button(root, "Close", "Close", UIFactory::ButtonStyle::Primary, {0.5f, 0.f},
                                                   {230.f, 260.f}, {400.f, 170.f}, "ui_icon_check");
    return placeholder;
}

void RewardedVideoPlaceholder::Present(const std::string& placement, std::function<void(bool watched)> done) {
    RewardedVideoPlaceholder* placeholder = Create(placement);
    placeholder->onSkip.Add([done] { done(false); });
    placeholder->onClose.Add([done] { done(true); });
}

void RewardedVideoPlaceholder::Start() {
    if (m_skipButton) m_skipButton->onClick.Add(this, &RewardedVideoPlaceholder::OnSkipPressed);
    if (m_closeButton) m_closeButton->onClick.Add(this, &RewardedVideoPlaceholder::OnClosePressed);
}

void RewardedVideoPlaceholder::OnDestroy() {
    // The buttons are its children and go with it, so they are still alive here.
    if (m_skipButton) m_skipButton->onClick.RemoveOwner(this);
    if (m_closeButton) m_closeButton->onClick.RemoveOwner(this);
}

void RewardedVideoPlaceholder::OnSkipPressed() { Answer(onSkip); }

void RewardedVideoPlaceholder::OnClosePressed() { Answer(onClose); }

void RewardedVideoPlaceholder::Answer(const engine::Event<>& answer) {
    // Outside a frame the placeholder goes at once, so its handlers are taken first.
    const engine::Event<> handlers = answer;
    engine::Object::Destroy(gameObject());
    handlers.Invoke();
}

}  // namespace Game::UI
