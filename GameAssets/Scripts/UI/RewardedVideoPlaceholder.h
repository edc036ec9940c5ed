#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Game::UI {

class PushButton;

// The full-screen stand-in for a rewarded video where no ad SDK runs: the placement name, a
// countdown of the video's length with its progress bar, and two answers: "Skip" at any time
// (no reward) and "Close" once the video has played to its end (rewarded). Either answer
// removes it; removed without one, it answers onAbandon.
class RewardedVideoPlaceholder : public engine::Component {
public:
    static constexpr const char* templateName = "EditorRewardedVideo";
    static constexpr const char* className = "RewardedVideoPlaceholder";

    engine::Text* m_placementText = nullptr;
    engine::Text* m_countdownText = nullptr;
    engine::Image* m_progress = nullptr;
    PushButton* m_skipButton = nullptr;
    PushButton* m_closeButton = nullptr;
    // Length of the video, seconds of real time (the game may be slowed or paused meanwhile).
    float m_duration = 5.f;
    engine::Event<> onSkip;
    engine::Event<> onClose;
    // Raised when it goes without an answer (its scene was unloaded): the video counts as closed
    // without a reward, so that whoever waits on it is never left waiting.
    engine::Event<> onAbandon;

    // Raised with `className` whenever a placeholder opens (for the round report's screens).
    static inline engine::Event<const std::string&> onOpened;

    // A shown placeholder over everything, on its own canvas.
    static RewardedVideoPlaceholder* Create(const std::string& placement);
    // The simulated SDK's presenter: shows a placeholder and reports whether it was watched.
    static void Present(const std::string& placement, std::function<void(bool watched)> done);
    // The placeholder on screen, if any.
    static RewardedVideoPlaceholder* current() { return s_current; }

    bool hasEnded() const { return m_elapsed >= m_duration; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnSkipPressed();
    void OnClosePressed();
    void Answer(const engine::Event<>& answer);
    void ShowProgress();

    float m_elapsed = 0.f;
    bool m_answered = false;
    static inline RewardedVideoPlaceholder* s_current = nullptr;
};

}  // namespace Game::UI
