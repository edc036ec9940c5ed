#pragma once
#include <memory>
#include <vector>

#include "GameAssets.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class AnimatorController;
class AudioSource;
class RectTransform;
class Text;
}  // namespace engine

namespace Game::Scene::MainScene::UI {

// The banner that announces, during play, a mission ready to be claimed. Missions completed
// together queue up and are announced one after the other; each "Show" animation tells the
// banner when it has finished (NextMissionInQueue).
class MissionNotificationPopup : public engine::Component, public engine::AnimationEventReceiver {
public:
    // Set in the scene.
    engine::Animator* m_animator = nullptr;
    engine::Text* m_descriptionText = nullptr;
    engine::Text* m_missionNameText = nullptr;
    engine::AudioSource* m_showSound = nullptr;

    bool canCheckNextMission = false;
    std::vector<const GameAssets::MissionData*> missionClearedQueue;
    std::vector<int> missionClearedIndexQueue;
    bool isChecking = false;

    void CompletedMission(const GameAssets::MissionData& mission, int missionIndex);
    void NextMissionInQueue() { canCheckNextMission = true; }

    MissionNotificationPopup();
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Seconds of one announcement, from sliding in to gone.
    static constexpr float showSeconds = 2.6f;
    static std::shared_ptr<const engine::AnimatorController> ShowController();

    // The banner, hidden, over the top of `parent` (a full-screen UI object).
    static MissionNotificationPopup* Create(engine::RectTransform* parent);

private:
    engine::Routine CheckQueue();
    void ShowPopup(const GameAssets::MissionData& mission, int missionIndex);
};

}  // namespace Game::Scene::MainScene::UI
