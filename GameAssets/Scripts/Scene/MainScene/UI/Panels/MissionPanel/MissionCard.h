#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameAssets.h"
#include "Types/GiftType.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

namespace engine {
class Animator;
class AnimatorController;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace Game::UI {
class PushButton;
}

namespace Game::Scene::MainScene::UI {

// One mission on the missions panel: its level, progress and reward, and the claim of a level
// whose goal is reached. Class-wide events: onClaim(amount, reward type) when a level is claimed
// (the main scene pays it) and checkMissionsCompleteLeft (the home badge recounts).
class MissionCard : public engine::Component, public engine::AnimationEventReceiver {
public:
    // A burst of reward pictures at a point of the card (reference pixels, card space).
    using ParticleTemplate = void (*)(engine::RectTransform* parent, engine::Vector2 at, const std::string& sprite);

    // Set in the scene.
    engine::Text* m_nameText = nullptr;
    engine::Text* m_levelText = nullptr;
    engine::Text* m_descriptionText = nullptr;
    engine::GameObject* m_rewardLayout = nullptr;
    engine::Text* m_rewardText = nullptr;
    engine::Image* m_rewardIcon = nullptr;
    engine::Text* m_completeText = nullptr;
    engine::Text* m_progressText = nullptr;
    engine::Slider* m_progressBar = nullptr;
    Game::UI::PushButton* m_claimButton = nullptr;
    engine::Animator* m_animator = nullptr;
    ParticleTemplate m_collectParticle = nullptr;
    std::vector<std::string> m_rewardIconList;      // sprites by GiftType
    std::vector<std::string> m_rewardParticleList;  // burst pictures by GiftType

    const GameAssets::MissionData* mission = nullptr;

    static inline engine::Event<int, Types::GiftType> onClaim;
    static inline engine::Event<> checkMissionsCompleteLeft;

    void Initialize();
    void UpdateInfosOnCard() { Initialize(); }
    void ClaimMission();
    void CanBeClaimed();
    void CantBeClaimed();

    bool canBeClaimed() const { return m_canBeClaimed; }
    int missionIndex() const { return m_missionIndex; }

    // A mission description for a quantity: "{0}" becomes the quantity with group separators, and
    // "{ball|balls}" the first word for a quantity of 1, the second for any other.
    static std::string FormatDescription(const std::string& format, int quantity);
    // A reward amount as the card writes it: 999, then 1k for 1000 to 1999, and so on.
    static std::string FormatReward(int amount);
    // "name - Level n", or "name - Level  max" at the last level.
    static std::string LevelName(const GameAssets::MissionData& mission, int level);

    MissionCard();
    void Start() override;
    void OnDestroy() override;

    // The card's look, with the level-up animation; hidden until its panel places it.
    static MissionCard* Create(engine::RectTransform* parent);
    static std::shared_ptr<const engine::AnimatorController> LevelUpController();

private:
    int m_missionIndex = 0;
    Types::GiftType m_rewardType = Types::GiftType::Diamond;
    bool m_canBeClaimed = false;
    uint64_t m_boundButtonId = 0;
};

}  // namespace Game::Scene::MainScene::UI
