/*
 * Presents a newly unlocked character: a strip of grey previews slides until the new one is
 * centred, then that one turns to colour and the player can select it or keep the current choice.
 * Init builds the strip from characters that are still locked, so it has to run before the unlock
 * is recorded. AnimateSlide then starts the Slide coroutine, whose tween ends in OnSlideComplete.
 * m_characterUnlocked carries the ID from Slide to OnChoose and OnDisable.
 */
#include "Scene/MainScene/UI/Popup/CharacterUnlockPopup.h"

#include <string>
#include <vector>

#include "ApplicationManager.h"
#include "Game/WordAnimator.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "UI/UIParticleBurst.h"
#include "UI/UISounds.h"
#include "engine/core/GameObject.h"
#include "engine/math/Easing.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace Game::Scene::MainScene::UI {

using engine::Color;
using engine::Ease;
using Game::UI::UIFactory;

namespace {
// Distance between preview centres. Previews made from the template are 300 wide, so 30 stays free
// between them, and in the 880 wide window the neighbours of the centred one are cut off by 40 at
// the edges.
constexpr float kPreviewSpacing = 330.f;
// A selection is an ID together with a type; OnChoose compares and stores both.
constexpr int kNormalCharacter = 0;

}  // namespace

void CharacterUnlockPopup::Awake() {
    if (m_chooseGolfer) {
        m_chooseGolfer->onClick.Add(this, &CharacterUnlockPopup::OnChoose);
        // The ID is kept so that OnDestroy can check that the button is alive before it touches
        // it.
        m_chooseId = m_chooseGolfer->GetInstanceID();
    }
    if (m_keepGolfer) {
        m_keepGolfer->onClick.Add(this, &CharacterUnlockPopup::OnKeep);
        m_keepId = m_keepGolfer->GetInstanceID();
    }
}

void CharacterUnlockPopup::OnDestroy() {
    if (m_chooseGolfer && engine::Object::IsAlive(m_chooseId)) m_chooseGolfer->onClick.Remove(this, &CharacterUnlockPopup::OnChoose);
    if (m_keepGolfer && engine::Object::IsAlive(m_keepId)) m_keepGolfer->onClick.Remove(this, &CharacterUnlockPopup::OnKeep);
    if (m_characterPreviewContainer) engine::TweenManager::Instance().KillByTarget(m_characterPreviewContainer);
    // The colour tween works on a raw pointer to this material, so it has to stop before the popup
    // lets the material go.
    if (m_animationMaterial) engine::TweenManager::Instance().KillByTarget(m_animationMaterial.get());
}

void CharacterUnlockPopup::Init() {
    if (!m_characterPreviewContainer || !m_characterPreviewTemplate || !ApplicationManager::isInitialized()) return;
    // Clears the previous strip, so that a repeated Init rebuilds it instead of adding a second
    // set of previews on top.
    for (auto& [id, preview] : m_characterPreview) engine::Object::Destroy(preview->gameObject());
    m_characterPreview.clear();
    const auto& characters = ApplicationManager::assets().basketers;
    const GameDatas& datas = ApplicationManager::datas();
    const auto* model = m_characterPreviewTemplate->gameObject()->GetComponent<engine::RectTransform>();
    int slot = 0;
    for (size_t i = 0; i < characters.size(); ++i) {
        const int id = static_cast<int>(i);
        // A character's ID is its position in the list, while slots count just the previews made,
        // so the strip has no gaps. If, of five enabled characters, 0 and 2 are unlocked, then 1,
        // 3 and 4 stand at x 0, 330 and 660.
        if (!characters[i].enabled || datas.IsCharacterUnlocked(id)) continue;
        engine::RectTransform* rect = UIFactory::Node("Preview_" + characters[i].name, m_characterPreviewContainer,
                                                      {0.5f, 0.5f}, {kPreviewSpacing * static_cast<float>(slot), 0.f},
                                                      model ? model->sizeDelta() : engine::Vector2{280.f, 340.f});
        engine::Image* image = UIFactory::Picture(rect, characters[i].shopPreview);
        image->preserveAspect = true;
        image->raycastTarget = false;
        // Still locked: drawn grey until its unlock brings it to colour.
        image->material = engine::Graphic::CreateGreyscaleMaterial(1.f);
        m_characterPreview[id] = image;
        ++slot;
    }
}

void CharacterUnlockPopup::OnEnable() { AUIPopup::OnEnable(); }

void CharacterUnlockPopup::AnimateSlide(int golferId) { StartCoroutine(Slide(golferId)); }

engine::Routine CharacterUnlockPopup::Slide(int golferId) {
    co_await engine::EndOfFrame{};
    // Stored before the preview is looked up, so OnChoose can select the character even when it
    // has no preview to slide to.
    m_characterUnlocked = golferId;
    auto it = m_characterPreview.find(golferId);
    if (it == m_characterPreview.end() || !m_characterPreviewContainer) co_return;
    engine::RectTransform* strip = m_characterPreviewContainer;
    // Moving the strip by the opposite of the preview's own x brings that preview to the window's
    // centre: one at 660 needs the strip at -660.
    const float x = it->second->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x;
    // The strip still stands where the last slide left it, so it goes back to the start first.
    strip->SetAnchoredPosition({0.f, 0.5f});
    // Captured by value, so the callback can tell whether the popup still exists before using it.
    const uint64_t self = GetInstanceID();
    engine::UITweens::AnchorPositionX(strip, -x, 2.f).SetEase(Ease::InOutQuad).OnComplete([this, self, golferId] {
        if (engine::Object::IsAlive(self)) OnSlideComplete(golferId);
    });
    // Not awaited: the letters animate while the strip is sliding.
    if (m_wordAnimator) m_wordAnimator->AnimateWords(WordAnimator::Letters("New Character Unlocked !"), m_wordColor, 0.03f, 0.7f);
}

void CharacterUnlockPopup::OnSlideComplete(int golferId) {
    m_isAnimationComplete = true;
    if (ApplicationManager::isInitialized() && ApplicationManager::datas().isVibrationActive())
        engine::Haptics::Impact(engine::Haptics::Strength::Medium);
    auto it = m_characterPreview.find(golferId);
    if (it != m_characterPreview.end() && m_animationMaterial) {
        // Only this image gets the animated material; the other previews have grey ones of their
        // own and stay grey.
        it->second->material = m_animationMaterial;
        engine::Material* material = m_animationMaterial.get();
        // An earlier unlock leaves the shared material at 0, full colour, so it is set back to
        // grey before the one-second tween from 1 to 0.
        material->SetFloat(engine::Graphic::kEffectAmount, 1.f);
        engine::Tween::To([material] { return material->GetFloat(engine::Graphic::kEffectAmount); },
                          [material](float v) { material->SetFloat(engine::Graphic::kEffectAmount, v); }, 0.f, 1.f)
            .SetTarget(material);
    }
    if (m_unlockedParticles) m_unlockedParticles->Play();
    Game::UI::UISounds::PlayCongratulationSound();
}

void CharacterUnlockPopup::OnChoose() {
    // An ID of -1 means that no character has been presented, so there is nothing to select.
    if (ApplicationManager::isInitialized() && m_characterUnlocked != -1) {
        GameDatas& datas = ApplicationManager::datas();
        // The same ID under another type still counts as a new choice.
        const bool already = datas.selectedCharacterId() == m_characterUnlocked && datas.selectedCharacterType() == kNormalCharacter;
        // ShowSample can present a character that is still locked; choosing it then merely closes
        // the popup.
        if (!already && datas.IsCharacterUnlocked(m_characterUnlocked)) {
            datas.SetSelectedCharacterId(m_characterUnlocked);
            datas.SetSelectedCharacterType(kNormalCharacter);
            auto* ui = dynamic_cast<MainSceneUIManager*>(UIManager);
            if (MainSceneManager* scene = ui ? ui->sceneManager() : nullptr) scene->UpdateBasketer();
        }
    }
    Close();
}

void CharacterUnlockPopup::OnDisable() {
    if (m_characterPreviewContainer) engine::TweenManager::Instance().KillByTarget(m_characterPreviewContainer);
    // Covers a popup closed while Slide is still waiting for the end of the frame, before there is
    // a tween to kill.
    StopAllCoroutines();
    // Each character's preview is shown once.
    auto it = m_characterPreview.find(m_characterUnlocked);
    // The remaining previews keep their places, so the strip may now have a gap. Slide still
    // centres correctly, because it reads each preview's actual position and doesn't count slots.
    if (it != m_characterPreview.end()) {
        engine::Object::Destroy(it->second->gameObject());
        m_characterPreview.erase(it);
    }
    if (m_unlockedParticles) m_unlockedParticles->Stop();
    AUIPopup::OnDisable();
}

void CharacterUnlockPopup::ShowSample() {
    if (m_characterPreview.empty()) Init();
    // Takes the third preview when there are more than two, otherwise the first. After a fresh
    // Init the first may stand at x 0, where the strip has no distance to travel. If Init finds no
    // locked character, nothing is played.
    if (!m_characterPreview.empty()) AnimateSlide(std::next(m_characterPreview.begin(), m_characterPreview.size() > 2 ? 2 : 0)->first);
}

CharacterUnlockPopup* CharacterUnlockPopup::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UIFactory::Fill("CharacterUnlockPopup", parent);
    // Made inactive before the component is added, so the fields below can be filled in before the
    // popup is first active.
    root->gameObject()->SetActive(false);
    auto* popup = root->gameObject()->AddComponent<CharacterUnlockPopup>();
    UIFactory::Veil(root);
    popup->m_parentContainer = UIFactory::Frame(root, "New golfer!", {960.f, 1260.f});
    engine::RectTransform* frame = popup->m_parentContainer;

    engine::RectTransform* word = UIFactory::Node("Word", frame, {0.5f, 1.f}, {0.f, -210.f}, {880.f, 110.f});
    auto* layout = word->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->childControlHeight = false;
    engine::RectTransform* letter = UIFactory::Node("LetterTemplate", word, {0.5f, 0.5f}, {0.f, 0.f}, {40.f, 100.f});
    letter->SetPivot({0.5f, 0.2f});
    engine::Text* letterText = UIFactory::Label(letter, "A", 60, UIFactory::kInk);
    // The letter is just a model handed to WordAnimator, so it is kept out of sight.
    letter->gameObject()->SetActive(false);
    popup->m_wordAnimator = word->gameObject()->AddComponent<WordAnimator>();
    popup->m_wordAnimator->m_letterTemplate = letterText;
    // The colour keys run over the range 0 to 1, and both alpha keys are 1, so the gradient stays
    // opaque throughout.
    popup->m_wordColor.SetKeys({{Color(1.f, 0.45f, 0.35f, 1.f), 0.f}, {Color(0.55f, 0.35f, 0.95f, 1.f), 0.5f},
                                {Color(0.2f, 0.65f, 1.f, 1.f), 1.f}},
                               {{1.f, 0.f}, {1.f, 1.f}});

    // The strip, seen through a window: the new character slides to its centre, on a spotlight.
    engine::RectTransform* window = UIFactory::Node("Window", frame, {0.5f, 0.5f}, {0.f, 70.f}, {880.f, 520.f});
    window->gameObject()->AddComponent<engine::RectMask2D>();
    engine::RectTransform* light = UIFactory::Node("Spotlight", window, {0.5f, 0.5f}, {0.f, 0.f}, {500.f, 500.f});
    UIFactory::Picture(light, "ui_spotlight")->raycastTarget = false;
    // Just 10 wide, since previews are placed from its centre and reach outside it; the clipping
    // is done by the window's mask.
    popup->m_characterPreviewContainer = UIFactory::Node("Strip", window, {0.5f, 0.5f}, {0.f, 0.f}, {10.f, 460.f});
    // Never shown itself: it gives Init the size of each preview, and Init does nothing without
    // it.
    engine::RectTransform* model = UIFactory::Node("PreviewTemplate", window, {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 440.f});
    popup->m_characterPreviewTemplate = UIFactory::Picture(model, "");
    model->gameObject()->SetActive(false);
    // Made once and reused for each unlock, apart from the grey materials that Init gives the
    // previews.
    popup->m_animationMaterial = engine::Graphic::CreateGreyscaleMaterial(1.f);

    engine::RectTransform* confetti = UIFactory::Node("Confetti", frame, {0.5f, 0.5f}, {0.f, 70.f}, {700.f, 300.f});
    Game::UI::UIParticleBurst::Settings settings;
    settings.sprite = "particle_star";
    settings.colors = {Color(1.f, 0.8f, 0.2f, 1.f), Color(1.f, 0.45f, 0.6f, 1.f), Color(0.4f, 0.85f, 1.f, 1.f)};
    settings.particlesPerBurst = 30;
    settings.bursts = 2;
    settings.burstInterval = 0.25f;
    settings.area = {300.f, 120.f};
    settings.speedMin = 450.f;
    settings.speedMax = 850.f;
    settings.lifetime = 1.2f;
    settings.gravity = 700.f;
    settings.size = 40.f;
    popup->m_unlockedParticles = Game::UI::UIParticleBurst::Create("UnlockedParticles", confetti, settings);

    popup->m_chooseGolfer = UIFactory::Button(frame, "Choose", "Play with it", UIFactory::ButtonStyle::Primary, {0.5f, 0.f},
                                              {0.f, 330.f}, {640.f, 180.f}, "ui_icon_check");
    UIFactory::AddShine(popup->m_chooseGolfer);
    popup->m_keepGolfer = UIFactory::Button(frame, "Keep", "Keep mine", UIFactory::ButtonStyle::Secondary, {0.5f, 0.f},
                                            {0.f, 150.f}, {480.f, 140.f});
    return popup;
}

}  // namespace Game::Scene::MainScene::UI
