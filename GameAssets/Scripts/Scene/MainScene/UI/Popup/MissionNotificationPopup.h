#pragma once

#include "GameAssets.h"
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

namespace Game::Scene::MainScene::UI {

// Placeholder until the screen is built: not registered with the UI manager (Create gives null).
class MissionNotificationPopup : public engine::Component {
public:
    void CompletedMission(const GameAssets::MissionData& mission, int missionIndex);

    // The screen, hidden, under `parent` (a full-screen UI object); null while it does not exist.
    static MissionNotificationPopup* Create(engine::RectTransform* parent);
};

}  // namespace Game::Scene::MainScene::UI
