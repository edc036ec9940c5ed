#pragma once
#include "Types/GiftType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Game::Scene::MainScene::UI {

// One mission on the missions panel. Class-wide events: onClaim(amount, reward type) when a level
// is claimed (the main scene pays it) and checkMissionsCompleteLeft (the home badge recounts).
class MissionCard : public engine::Component {
public:
    static inline engine::Event<int, Types::GiftType> onClaim;
    static inline engine::Event<> checkMissionsCompleteLeft;
};

}  // namespace Game::Scene::MainScene::UI
