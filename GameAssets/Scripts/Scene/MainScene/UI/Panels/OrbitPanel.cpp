/*
 * Shows the prompt, animates it in and out, and passes the player's choice to the scene manager.
 * Awake binds the buttons and registers the planet names as localization parameters; OnDestroy
 * undoes both. OnEnable resets what the last answer left behind, writes the texts and starts the
 * opening tweens. Either button ends in Leave, which shrinks the frame and then calls OnNextWorld
 * or OnWorldStay. The tweens work on the transforms of the frame and the sunburst, and KillTweens
 * clears them before a new set starts.
 */
#include "Scene/MainScene/UI/Panels/OrbitPanel.h"

#include "ApplicationManager.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "UI/UISounds.h"
#include "engine/core/GameObject.h"
#include "engine/math/Easing.h"
#include "engine/platform/Localization.h"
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

namespace {

// Replaces every "{[name]}" the parameters know.
std::string Fill(std::string text, const OrbitPanel::GlobalParams& params) {
    size_t at = 0;
    while ((at = text.find("{[", at)) != std::string::npos) {
        const size_t end = text.find("]}", at);
        // An opening mark without its closing one ends the search, and the rest of the text stays
        // as written.
        if (end == std::string::npos) break;
        std::string value;
        // For "{[new_planet]}" at 0, end is 12: the name is the 10 characters from 2, and the
        // replacement covers all 14.
        if (params.TryGetParameter(text.substr(at + 2, end - at - 2), value)) {
            text.replace(at, end + 2 - at, value);
            // Continues after the inserted value, so a planet's name is not itself searched for
            // parameters.
            at += value.size();
        } else {
            // An unknown name stays in the text and must be stepped over, or find would return the
            // same place forever.
            at = end + 2;
        }
    }
    return text;
}


}  // namespace

// Leaves value untouched when it returns false, which happens for unknown names, before the
// application is initialized, and when no such planet exists.
bool OrbitPanel::GlobalParams::TryGetParameter(const std::string& name, std::string& value) const {
    if (!ApplicationManager::isInitialized()) return false;
    const auto& planets = ApplicationManager::assets().planets;
    const int selected = ApplicationManager::datas().selectedWorldId();
    const int index = name == "new_planet" ? selected + 1 : name == "leaving_planet" ? selected : -1;
    if (name != "new_planet" && name != "leaving_planet") return false;
    // On the last of five planets selected is 4, so "new_planet" asks for index 5 and gets no
    // answer.
    if (index < 0 || index >= static_cast<int>(planets.size())) return false;
    value = planets[static_cast<size_t>(index)].name;
    return true;
}

MainSceneManager* OrbitPanel::scene() const {
    // The cast gives null for a missing manager or one of another type, so callers have to check
    // the result.
    auto* ui = dynamic_cast<MainSceneUIManager*>(UIManager);
    return ui ? ui->sceneManager() : nullptr;
}

std::string OrbitPanel::Localized(const std::string& term, const std::string& fallback) const {
    const std::string text = engine::Localization::GetTranslation(term);
    // Getting the term itself back is taken as having no translation. The fallback does not pass
    // through the localization system, so its parameters are filled in here.
    return text == term ? Fill(fallback, m_params) : text;
}

void OrbitPanel::Awake() {
    AUIPanel::Awake();
    // The callback captures this panel, so it must be removed before the panel is gone; OnDestroy
    // does that first.
    engine::Localization::AddParameterSource(this, [this](const std::string& name, std::string& value) {
        return m_params.TryGetParameter(name, value);
    });
    if (m_nextWorldButton) {
        m_nextWorldButton->onClick.Add(this, &OrbitPanel::OnGoClick);
        m_goId = m_nextWorldButton->GetInstanceID();
    }
    if (m_currentWorldButton) {
        m_currentWorldButton->onClick.Add(this, &OrbitPanel::OnStayClick);
        m_stayId = m_currentWorldButton->GetInstanceID();
    }
}

void OrbitPanel::OnDestroy() {
    engine::Localization::RemoveParameterSources(this);
    if (m_nextWorldButton && engine::Object::IsAlive(m_goId)) m_nextWorldButton->onClick.Remove(this, &OrbitPanel::OnGoClick);
    if (m_currentWorldButton && engine::Object::IsAlive(m_stayId))
        m_currentWorldButton->onClick.Remove(this, &OrbitPanel::OnStayClick);
    KillTweens();
    AUIPanel::OnDestroy();
}

void OrbitPanel::KillTweens() {
    engine::TweenManager& tweens = engine::TweenManager::Instance();
    // The hand-made rotation tweens can be found here because OnEnable names the transform as
    // their target; without SetTarget the endless spin would go on.
    for (engine::RectTransform* rect : {m_panelContainer, m_sunBurst})
        if (rect) tweens.KillByTarget(rect->transform());
}

void OrbitPanel::OnEnable() {
    m_answered = false;
    // Leave switched the buttons off, so a second opening would otherwise show a prompt that
    // cannot be answered.
    for (Game::UI::PushButton* b : {m_nextWorldButton, m_currentWorldButton})
        if (b) b->SetIsInteractable(true);
    // Leftover tweens must stop before the scales and rotation are reset, or they would overwrite
    // the starting values.
    KillTweens();
    if (m_titleText) m_titleText->SetText(Localized("orbit_title", "Orbit!"));
    if (m_bodyText)
        m_bodyText->SetText(Localized("orbit_body", "{[leaving_planet]} is far below.\nFly on to {[new_planet]}?"));
    if (m_nextWorldButton) m_nextWorldButton->SetText(Localized("orbit_go", "Go to {[new_planet]}"));
    if (m_currentWorldButton) m_currentWorldButton->SetText(Localized("orbit_stay", "Stay on {[leaving_planet]}"));
    if (m_panelContainer) {
        engine::Transform* t = m_panelContainer->transform();
        t->SetLocalScale({0.f, 0.f, 1.f});
        t->SetLocalRotation(0.f);
        engine::UITweens::Scale(t, 1.f, 1.5f).SetEase(Ease::InQuad);
        // 1440 degrees is four full turns, so the frame ends upright, at the same moment as it
        // reaches full size. The sound marks that landing.
        engine::Tween::To([t] { return t->localRotation(); }, [t](float z) { t->SetLocalRotation(z); }, 1440.f, 1.5f)
            .SetRelative()
            .SetEase(Ease::Linear)
            .SetTarget(t)
            .OnComplete([] { Game::UI::UISounds::PlayCongratulationSound(); });
    }
    if (m_sunBurst) {
        engine::Transform* t = m_sunBurst->transform();
        t->SetLocalScale({0.f, 0.f, 1.f});
        // The delay equals the frame's 1.5 s entrance, so the rays spring out once it has landed.
        engine::UITweens::Scale(t, 1.f, 0.5f).SetEase(Ease::OutBack, 3.f).SetDelay(1.5f);
        // Each incremental loop continues from the angle the last one reached: one turn every 20 s
        // without a jump, until KillTweens ends it.
        engine::Tween::To([t] { return t->localRotation(); }, [t](float z) { t->SetLocalRotation(z); }, -360.f, 20.f)
            .SetRelative()
            .SetEase(Ease::Linear)
            .SetLoops(-1, engine::TweenBase::LoopType::Incremental)
            .SetTarget(t);
    }
    if (m_nextWorldImage && ApplicationManager::isInitialized()) {
        const auto& planets = ApplicationManager::assets().planets;
        const int next = ApplicationManager::datas().selectedWorldId() + 1;
        // With no next planet the image keeps the sprite it had.
        if (next >= 0 && next < static_cast<int>(planets.size()))
            m_nextWorldImage->SetSprite(engine::Assets::GetSprite(planets[static_cast<size_t>(next)].orbitButtonSprite));
    }
}

void OrbitPanel::OnDisable() {
    KillTweens();
    AUIPanel::OnDisable();
}

void OrbitPanel::OnGoClick() { Leave(true); }

void OrbitPanel::OnStayClick() { Leave(false); }

// One answer per opening, whatever is pressed after it.
void OrbitPanel::Leave(bool go) {
    if (m_answered) return;
    m_answered = true;
    for (Game::UI::PushButton* b : {m_nextWorldButton, m_currentWorldButton})
        if (b) b->SetIsInteractable(false);
    // A press during the first 1.5 s finds the opening tweens still running; they would pull
    // against the shrinking below.
    KillTweens();
    const uint64_t self = GetInstanceID();
    // The id is captured by value so that the check can run without touching the panel, which may
    // be destroyed during the 0.2 s shrink.
    auto answer = [this, self, go] {
        if (!engine::Object::IsAlive(self)) return;
        MainSceneManager* s = scene();
        if (!s) return;
        if (go)
            s->OnNextWorld();
        else
            s->OnWorldStay();
    };
    // The scene is told after the frame has shrunk away, or at once when there is no frame to
    // animate.
    if (m_panelContainer)
        engine::UITweens::Scale(m_panelContainer->transform(), 0.f, 0.2f).SetEase(Ease::InSine).OnComplete(answer);
    else
        answer();
    if (m_sunBurst) engine::UITweens::Scale(m_sunBurst->transform(), 0.f, 0.2f).SetEase(Ease::InSine);
}

OrbitPanel* OrbitPanel::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UIFactory::Fill("OrbitPanel", parent);
    // Made inactive before the component is added, so that the fields can be filled in before
    // Awake binds the buttons.
    root->gameObject()->SetActive(false);
    auto* panel = root->gameObject()->AddComponent<OrbitPanel>();
    UIFactory::Veil(root, Color(0.04f, 0.03f, 0.16f, 0.55f));
    // Created ahead of the frame, so the rays are drawn behind it.
    panel->m_sunBurst = UIFactory::Node("SunBurst", root, {0.5f, 0.5f}, {0.f, 120.f}, {1500.f, 1500.f});
    UIFactory::Picture(panel->m_sunBurst, "fx_sunburst", Color(1.f, 0.92f, 0.6f, 0.85f))->raycastTarget = false;
    panel->m_panelContainer = UIFactory::Frame(root, "Orbit!", {920.f, 1240.f}, &panel->m_titleText);
    engine::RectTransform* frame = panel->m_panelContainer;
    engine::RectTransform* body = UIFactory::Node("Body", frame, {0.5f, 1.f}, {0.f, -250.f}, {800.f, 170.f});
    panel->m_bodyText = UIFactory::Label(body, "", 50, UIFactory::kInk);
    panel->m_bodyText->resizeTextForBestFit = true;
    engine::RectTransform* planet = UIFactory::Node("NextWorld", frame, {0.5f, 0.5f}, {0.f, 60.f}, {540.f, 540.f});
    // A starting picture; OnEnable replaces it with the next planet's.
    panel->m_nextWorldImage = UIFactory::Picture(planet, "planet_1_orbit_button");
    panel->m_nextWorldImage->preserveAspect = true;
    panel->m_nextWorldImage->raycastTarget = false;
    // The captions of both buttons are placeholders too, rewritten with the planets' names at each
    // opening.
    panel->m_nextWorldButton = UIFactory::Button(frame, "Go", "Go", UIFactory::ButtonStyle::Primary, {0.5f, 0.f},
                                                 {0.f, 330.f}, {700.f, 190.f}, "ui_icon_check");
    UIFactory::AddShine(panel->m_nextWorldButton);
    panel->m_currentWorldButton = UIFactory::Button(frame, "Stay", "Stay", UIFactory::ButtonStyle::Secondary,
                                                    {0.5f, 0.f}, {0.f, 140.f}, {700.f, 150.f});
    return panel;
}

}  // namespace Game::Scene::MainScene::UI
