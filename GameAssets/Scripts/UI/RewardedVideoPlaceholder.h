#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Text;
}

namespace Game::UI {

class PushButton;

// The full-screen stand-in for a rewarded video where no ad SDK runs: the placement name and
// two answers, "Skip" (no reward) and "Close" (watched to the end). Either answer removes it.
class RewardedVideoPlaceholder : public engine::Component {
public:
    static constexpr const char* templateName = "EditorRewardedVideo";

    engine::Text* m_placementText = nullptr;
    PushButton* m_skipButton = nullptr;
    PushButton* m_closeButton = nullptr;
    engine::Event<> onSkip;
    engine::Event<> onClose;

    // A shown placeholder over everything, on its own canvas.
    static RewardedVideoPlaceholder* Create(const std::string& placement);
    // The simulated SDK's presenter: shows a placeholder and reports whether it was watched.
    static void Present(const std::string& placement, std::function<void(bool watched)> done);

    void Start() override;
    void OnDestroy() override;

private:
    void OnSkipPressed();
    void OnClosePressed();
    void Answer(const engine::Event<>& answer);
};

}  // namespace Game::UI
