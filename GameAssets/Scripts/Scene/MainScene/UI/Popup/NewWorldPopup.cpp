/*
 * Shows the next planet with a panel and a sunburst that pop in when the popup is enabled and
 * shrink away when it is dismissed. Create builds the hidden screen and fills the pointers that
 * the other methods animate. OnEnable starts the tweens and picks the picture, and
 * OnCloseButtonPressed runs the shrink whose completion calls Close. The tweens are tied to the
 * two transforms, so KillTweens has to run before each new opening and whenever the popup is
 * disabled or destroyed.
 */
#include "Scene/MainScene/UI/Popup/NewWorldPopup.h"

#include "ApplicationManager.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "UI/UISounds.h"
#include "engine/core/GameObject.h"
#include "engine/math/Easing.h"
#include "engine/render/Assets.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace Game::Scene::MainScene::UI {

using engine::Color;
using engine::Ease;
using Game::UI::UIFactory;

// Stops tweens by their target transform, so no handles need to be stored. This also ends the
// sunburst's spin, which loops forever and has no end of its own.
void NewWorldPopup::KillTweens() {
    engine::TweenManager& tweens = engine::TweenManager::Instance();
    for (engine::RectTransform* rect : {m_panelContainer, m_sunBurst})
        if (rect) tweens.KillByTarget(rect->transform());
}

void NewWorldPopup::OnEnable() {
    AClosablePopup::OnEnable();
    // The flag stays true after a close, so without this reset the close button would do nothing
    // on the next opening.
    m_closing = false;
    KillTweens();
    for (engine::RectTransform* rect : {m_panelContainer, m_sunBurst}) {
        if (!rect) continue;
        // Only x and y start from zero; z is kept at 1 for the flat UI.
        rect->transform()->SetLocalScale({0.f, 0.f, 1.f});
        engine::UITweens::Scale(rect->transform(), 1.f, 0.4f).SetEase(Ease::OutBack);
    }
    if (m_sunBurst) {
        engine::Transform* t = m_sunBurst->transform();
        // The turn is relative and adds 1500 over 100 seconds, or 15 per second. Incremental loops
        // carry on from where the last one ended, so the rotation doesn't jump back at each
        // restart.
        engine::Tween::To([t] { return t->localRotation(); }, [t](float z) { t->SetLocalRotation(z); }, 1500.f, 100.f)
            .SetRelative()
            .SetEase(Ease::Linear)
            .SetLoops(-1, engine::TweenBase::LoopType::Incremental)
            .SetTarget(t);
    }
    if (m_worldOverviewImage && ApplicationManager::isInitialized()) {
        const auto& planets = ApplicationManager::assets().planets;
        const int next = ApplicationManager::datas().selectedWorldId() + 1;
        // On the last planet there is no next one and the picture is left as it was: with 3
        // planets and world 2 selected, next is 3 and fails the test.
        if (next >= 0 && next < static_cast<int>(planets.size()))
            m_worldOverviewImage->SetSprite(engine::Assets::GetSprite(planets[static_cast<size_t>(next)].shopPreview));
    }
    Game::UI::UISounds::PlayCongratulationSound();
}

void NewWorldPopup::OnDisable() {
    KillTweens();
    AClosablePopup::OnDisable();
}

void NewWorldPopup::OnDestroy() {
    KillTweens();
    AClosablePopup::OnDestroy();
}

// Shrinks away, then closes; a second press during the animation changes nothing.
void NewWorldPopup::OnCloseButtonPressed() {
    if (m_closing) return;
    m_closing = true;
    // The id is captured next to the pointer so the callback can check that the popup still exists
    // before touching it.
    const uint64_t self = GetInstanceID();
    auto close = [this, self] {
        if (engine::Object::IsAlive(self) && gameObject()->activeSelf()) Close();
    };
    // Only the panel's tween carries the close callback, so Close runs once even though two
    // objects shrink. Without a panel the popup closes immediately.
    if (m_sunBurst) engine::UITweens::Scale(m_sunBurst->transform(), 0.f, 0.2f).SetEase(Ease::InSine);
    if (m_panelContainer)
        engine::UITweens::Scale(m_panelContainer->transform(), 0.f, 0.2f).SetEase(Ease::InSine).OnComplete(close);
    else
        close();
}

NewWorldPopup* NewWorldPopup::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UIFactory::Fill("NewWorldPopup", parent);
    root->gameObject()->SetActive(false);
    auto* popup = root->gameObject()->AddComponent<NewWorldPopup>();
    UIFactory::Veil(root);
    popup->m_sunBurst = UIFactory::Node("SunBurst", root, {0.5f, 0.5f}, {0.f, 140.f}, {1400.f, 1400.f});
    UIFactory::Picture(popup->m_sunBurst, "fx_sunburst", Color(1.f, 0.93f, 0.6f, 0.8f))->raycastTarget = false;
    popup->m_panelContainer = UIFactory::Frame(root, "New planet!", {900.f, 1160.f});
    engine::RectTransform* frame = popup->m_panelContainer;
    engine::RectTransform* title = UIFactory::Node("Unlocked", frame, {0.5f, 1.f}, {0.f, -200.f}, {780.f, 90.f});
    UIFactory::Label(title, "A new planet is unlocked", 54, UIFactory::kInk)->resizeTextForBestFit = true;
    engine::RectTransform* image = UIFactory::Node("WorldOverview", frame, {0.5f, 0.5f}, {0.f, 60.f}, {560.f, 560.f});
    popup->m_worldOverviewImage = UIFactory::Picture(image, "planet_1_preview");
    popup->m_worldOverviewImage->preserveAspect = true;
    popup->m_worldOverviewImage->raycastTarget = false;
    engine::RectTransform* hint = UIFactory::Node("Hint", frame, {0.5f, 0.f}, {0.f, 330.f}, {780.f, 110.f});
    UIFactory::Label(hint, "Hit a perfect drive into orbit to fly there!", 40, UIFactory::kInkSoft)->resizeTextForBestFit = true;
    popup->m_closeButton = UIFactory::Button(frame, "Close", "Great!", UIFactory::ButtonStyle::Primary, {0.5f, 0.f},
                                             {0.f, 170.f}, {560.f, 180.f}, "ui_icon_check");
    return popup;
}

}  // namespace Game::Scene::MainScene::UI
