#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "UI/AUIPopup.h"
#include "engine/core/Routine.h"
#include "engine/math/Gradient.h"

namespace engine {
class Image;
class Material;
class RectTransform;
}  // namespace engine
class WordAnimator;

namespace Game::UI {
class PushButton;
class UIParticleBurst;
}  // namespace Game::UI

namespace Game::Scene::MainScene::UI {

// Shown at the end of a round that unlocked a character: a strip of the characters still to
// unlock slides the new one to the centre, which then comes to colour with a burst of confetti.
// The player plays with it or keeps the current one. The back action closes it only after the
// slide has finished.
class CharacterUnlockPopup : public Game::UI::AUIPopup {
public:
    // Set in the scene.
    engine::Image* m_characterPreviewTemplate = nullptr;
    engine::RectTransform* m_characterPreviewContainer = nullptr;
    engine::RectTransform* m_parentContainer = nullptr;
    Game::UI::UIParticleBurst* m_unlockedParticles = nullptr;
    std::shared_ptr<engine::Material> m_animationMaterial;  // with a float "_EffectAmount"
    WordAnimator* m_wordAnimator = nullptr;
    engine::Gradient m_wordColor;
    Game::UI::PushButton* m_chooseGolfer = nullptr;
    Game::UI::PushButton* m_keepGolfer = nullptr;

    // Builds the strip: a preview for each enabled normal character not unlocked yet.
    void Init();
    // Slides to the preview of the normal character `golferId`, just unlocked.
    void AnimateSlide(int golferId);
    bool IsClosable() override { return m_isAnimationComplete; }
    void ShowSample() override;

    bool HasPreview(int golferId) const { return m_characterPreview.count(golferId) != 0; }
    int characterUnlocked() const { return m_characterUnlocked; }
    bool isAnimationComplete() const { return m_isAnimationComplete; }

    // The screen, hidden, under `parent` (a full-screen UI object).
    static CharacterUnlockPopup* Create(engine::RectTransform* parent);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Slide(int golferId);
    void OnSlideComplete(int golferId);
    void OnChoose();
    void OnKeep() { Close(); }

    std::map<int, engine::Image*> m_characterPreview;
    int m_characterUnlocked = 0;
    bool m_isAnimationComplete = false;
    uint64_t m_chooseId = 0;
    uint64_t m_keepId = 0;
};

}  // namespace Game::Scene::MainScene::UI
