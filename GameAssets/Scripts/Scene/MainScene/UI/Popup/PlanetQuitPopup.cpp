/*
 * Asks whether to travel to another planet, using one of two layouts, depending on whether goals
 * remain there. Initialize has to be called for each opening: it stores the target planet, fills
 * in the texts and pictures, and subscribes LoadWorld to onConfirm. Confirming passes the stored
 * planet to the scene manager and closes the popup. OnDisable hides both layouts and drops the
 * subscription, so no choice carries over to the next opening.
 */
#include "Scene/MainScene/UI/Popup/PlanetQuitPopup.h"

#include "ApplicationManager.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/render/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::Scene::MainScene::UI {

using Game::UI::PushButton;
using Game::UI::UIFactory;

// Each layout has its own pair of buttons, so the second pair needs handlers here in addition to
// the base class setup. The ids are stored so that OnDestroy can tell whether a button still
// exists.
void PlanetQuitPopup::Awake() {
    AConfirmPopup::Awake();
    if (m_acceptButton2) {
        m_acceptButton2->onClick.Add(this, &PlanetQuitPopup::OnAccept2);
        m_accept2Id = m_acceptButton2->GetInstanceID();
    }
    if (m_declineButton2) {
        m_declineButton2->onClick.Add(this, &PlanetQuitPopup::OnDeclineClick);
        m_decline2Id = m_declineButton2->GetInstanceID();
    }
    // The main decline button answers the question and closes the popup.
    if (m_declineButton) {
        m_declineButton->onClick.Add(this, &PlanetQuitPopup::OnDeclineClick);
        m_declineId = m_declineButton->GetInstanceID();
    }
    // Both layouts stay hidden until Initialize picks one; they fill the same frame and would
    // otherwise overlap.
    for (engine::RectTransform* body : {m_newPlanetLayout, m_otherPlanetLayout})
        if (body) body->gameObject()->SetActive(false);
}

void PlanetQuitPopup::OnDestroy() {
    // A button can be destroyed before this popup, leaving a pointer that is not null but no
    // longer valid. The id is therefore checked before the button is touched.
    if (m_acceptButton2 && engine::Object::IsAlive(m_accept2Id)) m_acceptButton2->onClick.Remove(this, &PlanetQuitPopup::OnAccept2);
    if (m_declineButton2 && engine::Object::IsAlive(m_decline2Id))
        m_declineButton2->onClick.Remove(this, &PlanetQuitPopup::OnDeclineClick);
    if (m_declineButton && engine::Object::IsAlive(m_declineId))
        m_declineButton->onClick.Remove(this, &PlanetQuitPopup::OnDeclineClick);
    AConfirmPopup::OnDestroy();
}

void PlanetQuitPopup::OnDeclineClick() {
    // Close is called only while the popup is still active, so a decline that has already hidden
    // it does not close it twice.
    if (gameObject()->activeSelf()) Close();
}

void PlanetQuitPopup::Initialize(int worldId) {
    if (!ApplicationManager::isInitialized()) return;
    const auto& planets = ApplicationManager::assets().planets;
    // Valid ids run from 0 to one less than the number of planets: with 3 planets, an id of 3 ends
    // here. This happens when the caller asks for the planet after the last one.
    if (worldId < 0 || worldId >= static_cast<int>(planets.size())) {
        // No such planet: nothing to travel to.
        if (gameObject()->activeSelf()) Close();
        return;
    }
    // Kept for LoadWorld, which runs later from onConfirm and takes no arguments.
    m_selectedPlanet = worldId;
    const auto& planet = planets[static_cast<size_t>(worldId)];
    const int goals = static_cast<int>(ApplicationManager::config().game.characterUnlockDistance.size());
    // Goals remain while the world's current goal is below the number of configured distances.
    // With 5 distances, goal 4 shows the first layout and goal 5 the second, whose text says that
    // every goal is reached.
    const bool hasGoals = ApplicationManager::datas().GetWorldCurrentGoal(worldId) < goals;
    if (m_newPlanetLayout) m_newPlanetLayout->gameObject()->SetActive(hasGoals);
    if (m_otherPlanetLayout) m_otherPlanetLayout->gameObject()->SetActive(!hasGoals);
    if (m_newPlanetText) m_newPlanetText->SetText("Want to go to the " + planet.name + " ?");
    if (m_otherPlanetText) m_otherPlanetText->SetText("Fly back to the " + planet.name + " ?\nEvery goal there is reached.");
    for (engine::Image* image : {m_newPlanetImage, m_otherPlanetImage})
        if (image) image->SetSprite(engine::Assets::GetSprite(planet.shopPreview));
    // Removing before adding keeps a single subscription when Initialize runs twice in one
    // opening; otherwise one confirmation would change the world twice.
    onConfirm.Remove(this, &PlanetQuitPopup::LoadWorld);
    onConfirm.Add(this, &PlanetQuitPopup::LoadWorld);
}

void PlanetQuitPopup::LoadWorld() {
    // If the manager is missing or of another type, no travel takes place, but the popup still
    // closes.
    auto* ui = dynamic_cast<MainSceneUIManager*>(UIManager);
    if (MainSceneManager* scene = ui ? ui->sceneManager() : nullptr) scene->OnWorldChange(m_selectedPlanet);
    // Checked after the world change, which may already have hidden the popup.
    if (gameObject()->activeSelf()) Close();
}

void PlanetQuitPopup::OnDisable() {
    for (engine::RectTransform* body : {m_newPlanetLayout, m_otherPlanetLayout})
        if (body) body->gameObject()->SetActive(false);
    // LoadWorld stays unsubscribed until Initialize is called again, so an old target cannot be
    // confirmed later.
    onConfirm.Remove(this, &PlanetQuitPopup::LoadWorld);
    AConfirmPopup::OnDisable();
}

void PlanetQuitPopup::ShowSample() {
    // Before the application is initialized this falls back to 1, and Initialize then returns
    // without changing anything. On the last planet the next id is out of range, so the popup
    // closes.
    const int next = ApplicationManager::isInitialized() ? ApplicationManager::datas().selectedWorldId() + 1 : 1;
    Initialize(next);
}

PlanetQuitPopup* PlanetQuitPopup::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UIFactory::Fill("PlanetQuitPopup", parent);
    root->gameObject()->SetActive(false);
    auto* popup = root->gameObject()->AddComponent<PlanetQuitPopup>();
    UIFactory::Veil(root);
    engine::RectTransform* frame = UIFactory::Frame(root, "Travel", {900.f, 1080.f});
    // Builds one complete layout and hands its widgets back through the pointer arguments, so the
    // same code can fill two different sets of members. The preview picture is a placeholder until
    // Initialize sets the planet's own.
    auto body = [&](const char* name, engine::Text** text, engine::Image** image, PushButton** accept, PushButton** decline,
                    const char* acceptLabel, const char* declineLabel) {
        engine::RectTransform* layout = UIFactory::Fill(name, frame);
        engine::RectTransform* picture = UIFactory::Node("Planet", layout, {0.5f, 0.5f}, {0.f, 150.f}, {420.f, 420.f});
        *image = UIFactory::Picture(picture, "planet_1_preview");
        (*image)->preserveAspect = true;
        (*image)->raycastTarget = false;
        engine::RectTransform* label = UIFactory::Node("Question", layout, {0.5f, 0.5f}, {0.f, -140.f}, {780.f, 160.f});
        *text = UIFactory::Label(label, "", 50, UIFactory::kInk);
        (*text)->resizeTextForBestFit = true;
        *accept = UIFactory::Button(layout, "Accept", acceptLabel, UIFactory::ButtonStyle::Primary, {0.5f, 0.f},
                                    {-190.f, 150.f}, {360.f, 170.f}, "ui_icon_check");
        *decline = UIFactory::Button(layout, "Decline", declineLabel, UIFactory::ButtonStyle::Secondary, {0.5f, 0.f},
                                     {190.f, 150.f}, {360.f, 170.f});
        return layout;
    };
    // The first layout fills m_acceptButton and m_declineButton, the second the separate pair that
    // Awake connects by hand.
    popup->m_newPlanetLayout = body("NewPlanet", &popup->m_newPlanetText, &popup->m_newPlanetImage, &popup->m_acceptButton,
                                    &popup->m_declineButton, "Let's go", "Not now");
    popup->m_otherPlanetLayout = body("OtherPlanet", &popup->m_otherPlanetText, &popup->m_otherPlanetImage,
                                      &popup->m_acceptButton2, &popup->m_declineButton2, "Travel", "Stay");
    return popup;
}

}  // namespace Game::Scene::MainScene::UI
