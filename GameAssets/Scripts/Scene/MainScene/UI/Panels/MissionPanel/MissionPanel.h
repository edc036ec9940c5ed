#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "UI/AUIPanel.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace Game::Scene::MainScene::UI {

class MissionCard;

// The missions: one card per mission of the catalog, rebuilt at every opening, completed ones at
// the bottom of the list.
class MissionPanel : public Game::UI::AUIPanel {
public:
    using CardTemplate = MissionCard* (*)(engine::RectTransform*);

    // Set in the scene.
    CardTemplate m_missionCardTemplate = nullptr;
    engine::RectTransform* m_missionCardParent = nullptr;

    std::vector<MissionCard*> missionList;

    void OnEnable() override;
    void OnDisable() override;

    static MissionPanel* Create(engine::RectTransform* parent);

private:
    std::vector<std::pair<engine::GameObject*, uint64_t>> m_builtCards;  // at the last opening
};

}  // namespace Game::Scene::MainScene::UI
