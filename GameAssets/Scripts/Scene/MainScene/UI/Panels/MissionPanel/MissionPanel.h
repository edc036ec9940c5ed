#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "UI/AUIPanel.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace Game::Scene::MainScene::UI {

class MissionCard;

// The missions: one card per mission of the catalog, rebuilt at every opening, completed ones at
// the bottom of the list. The list opens at the first card with a reward to claim.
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

    // The list's scroll offset (from its top) that brings `card` to the top of the view, within the
    // list's range; 0 for none.
    float ScrollOffsetOf(const MissionCard* card) const;

private:
    engine::Routine ScrollToFirstClaimable();

    std::vector<std::pair<engine::GameObject*, uint64_t>> m_builtCards;  // at the last opening
};

}  // namespace Game::Scene::MainScene::UI
