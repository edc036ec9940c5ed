/*
 * Runs a two-step prompt whose layouts share one frame: a question with sparkles, then a row of
 * animated stars with a rate button. Create builds the hidden hierarchy, Awake binds the buttons
 * and collects the stars, and OnEnable puts the popup back at the first step each time it is
 * shown. A yes moves on to the star step, while the other three buttons end in Close through Count
 * or Refuse. Those two share m_answered, so one showing yields at most one answer. The star
 * animation lives in seq, which is stopped on disable and on destroy.
 */
#include "Scene/MainScene/UI/Popup/RatingPopup.h"

#include <cstdlib>
#include <string>

#include "ApplicationManager.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "UI/UIParticleBurst.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Easing.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace Game::Scene::MainScene::UI {

using engine::Color;
using engine::Ease;
using Game::UI::PushButton;
using Game::UI::UIFactory;

void RatingPopup::Awake() {
    AClosablePopup::Awake();
    // Both "no" buttons lead to the same handler, so a refusal is treated alike on either step.
    const std::pair<PushButton*, void (RatingPopup::*)()> bindings[] = {
        {m_yesLikeButton, &RatingPopup::OpenRateStep},
        {m_yesRateButton, &RatingPopup::Count},
        {m_noLikeButton, &RatingPopup::Refuse},
        {m_noRateButton, &RatingPopup::Refuse}};
    for (const auto& [button, handler] : bindings) {
        if (!button) continue;
        button->onClick.Add(this, handler);
        // The instance id is kept beside the pointer so that OnDestroy can tell whether the button
        // still exists before touching it.
        m_bound.emplace_back(button, button->GetInstanceID());
    }
    // Stars are gathered in child order, which later sets the order in which they bounce. Children
    // without an Image are skipped.
    if (m_topLayout)
        for (engine::Transform* child : m_topLayout->transform()->children())
            if (auto* star = child->gameObject()->GetComponent<engine::Image>()) m_stars.push_back(star);
}

// Buttons may be destroyed before the popup, so each one is checked by id, and the pointer is used
// only when that object is still alive. Removing by owner drops the handler Awake added.
void RatingPopup::OnDestroy() {
    seq.Kill();
    for (const auto& [button, id] : m_bound)
        if (engine::Object::IsAlive(id)) button->onClick.RemoveOwner(this);
    AClosablePopup::OnDestroy();
}

// Reads the layout's own switch, so it can be true while the popup's root is hidden.
bool RatingPopup::isRateStepShown() const { return m_rateLayout && m_rateLayout->gameObject()->activeSelf(); }

void RatingPopup::OnEnable() {
    AClosablePopup::OnEnable();
    // Clearing the flag here lets the same popup instance be answered again the next time it is
    // shown.
    m_answered = false;
    if (m_likeLayout) m_likeLayout->gameObject()->SetActive(true);
    if (m_rateLayout) m_rateLayout->gameObject()->SetActive(false);
    if (m_likeParticles) {
        m_likeParticles->gameObject()->SetActive(true);
        m_likeParticles->Play();
    }
}

void RatingPopup::OnDisable() {
    // The star sequence loops without end, so it has to be stopped when the popup is hidden.
    seq.Complete();
    seq.Kill();
    AClosablePopup::OnDisable();
}

// Swaps the layouts, then rebuilds the star sequence from scratch. The old sequence is ended
// first, so two of them never drive the same stars.
void RatingPopup::OpenRateStep() {
    if (m_likeLayout) m_likeLayout->gameObject()->SetActive(false);
    if (m_rateLayout) m_rateLayout->gameObject()->SetActive(true);
    if (m_likeParticles) m_likeParticles->Stop();
    seq.Complete();
    seq.Kill();
    seq = engine::Sequence::Create();
    // Each star starts 0.05 s after the one before it, shrinks to nothing in 0.1 s and springs
    // back over 1.5 s. With five stars the last starts at 0.2 s and settles at 1.8 s, and the
    // pause appended below makes one loop 2.8 s long.
    for (size_t i = 0; i < m_stars.size(); ++i) {
        engine::Transform* t = m_stars[i]->transform();
        const float at = 0.05f * static_cast<float>(i);
        seq.Insert(at, engine::UITweens::Scale(t, 0.f, 0.1f));
        seq.Insert(at + 0.1f, engine::UITweens::Scale(t, 1.f, 1.5f).SetEase(Ease::OutElastic, 1.3f));
    }
    seq.AppendInterval(1.f);
    seq.SetLoops(-1);
}

// Rating: counted once, then the store page (an http(s) address from the configuration only).
void RatingPopup::Count() {
    // A second press while the popup is closing must not raise the counter or open the page again.
    if (m_answered) return;
    m_answered = true;
    // Without an initialized application there are no datas or config to read, so the popup just
    // closes.
    if (ApplicationManager::isInitialized()) {
        GameDatas& datas = ApplicationManager::datas();
        datas.SetRatingPromptShown(datas.ratingPromptShown() + 1);
        // The new count is saved before the page is opened, because opening it can send the game
        // to the background.
        ApplicationManager::SaveGameDatas();
        const std::string& url = ApplicationManager::config().application.storePageUrl;
        if (url.empty())
            engine::Log::Info("RatingPopup: no store page is configured");
        else
            engine::UrlOpener::OpenWebPage(url);
    }
    Close();
}

// Leaves the prompt counter and the saved data untouched. It checks the same flag as Count, so
// whichever answer comes first wins.
void RatingPopup::Refuse() {
    if (m_answered) return;
    m_answered = true;
    Close();
}

void RatingPopup::ShowSample() {
    const char* sample = std::getenv("PLANETEE_SAMPLE");
    // An unset variable gives null and is tested before the comparison. With any other value the
    // popup stays on the step it is showing.
    if (sample && std::string(sample) == "rate") OpenRateStep();
}

// Awake reads the buttons and the star layout from the popup's fields, so the popup must not be
// activated before this method has filled them in.
RatingPopup* RatingPopup::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UIFactory::Fill("RatingPopup", parent);
    root->gameObject()->SetActive(false);
    auto* popup = root->gameObject()->AddComponent<RatingPopup>();
    UIFactory::Veil(root);
    engine::RectTransform* frame = UIFactory::Frame(root, "Planetee", {900.f, 1040.f});

    popup->m_likeLayout = UIFactory::Fill("Like", frame);
    engine::RectTransform* sparkles = UIFactory::Node("LikeParticles", popup->m_likeLayout, {0.5f, 0.5f}, {0.f, 170.f}, {400.f, 300.f});
    Game::UI::UIParticleBurst::Settings hearts;
    hearts.sprite = "particle_sparkle";
    hearts.colors = {Color(1.f, 0.55f, 0.7f, 1.f), Color(1.f, 0.85f, 0.3f, 1.f)};
    hearts.particlesPerBurst = 10;
    hearts.bursts = 1;
    hearts.burstInterval = 1.4f;
    hearts.area = {260.f, 160.f};
    hearts.speedMin = 160.f;
    hearts.speedMax = 320.f;
    hearts.lifetime = 1.3f;
    hearts.gravity = -60.f;
    hearts.size = 40.f;
    hearts.loop = true;
    popup->m_likeParticles = Game::UI::UIParticleBurst::Create("Sparkles", sparkles, hearts);
    engine::RectTransform* heart = UIFactory::Node("Heart", popup->m_likeLayout, {0.5f, 0.5f}, {0.f, 170.f}, {300.f, 280.f});
    // Decorative pictures are taken out of raycasts so that they do not catch touches.
    UIFactory::Picture(heart, "ui_rating_heart")->raycastTarget = false;
    engine::RectTransform* question = UIFactory::Node("Question", popup->m_likeLayout, {0.5f, 0.5f}, {0.f, -100.f}, {780.f, 120.f});
    UIFactory::Label(question, "Do you like Planetee?", 60, UIFactory::kInk)->resizeTextForBestFit = true;
    popup->m_yesLikeButton = UIFactory::Button(popup->m_likeLayout, "YesLike", "Yes!", UIFactory::ButtonStyle::Primary,
                                               {0.5f, 0.f}, {-190.f, 160.f}, {360.f, 170.f}, "ui_icon_check");
    popup->m_noLikeButton = UIFactory::Button(popup->m_likeLayout, "NoLike", "Not really", UIFactory::ButtonStyle::Secondary,
                                              {0.5f, 0.f}, {190.f, 160.f}, {360.f, 170.f});

    popup->m_rateLayout = UIFactory::Fill("Rate", frame);
    popup->m_topLayout = UIFactory::Node("Stars", popup->m_rateLayout, {0.5f, 0.5f}, {0.f, 170.f}, {760.f, 170.f});
    // Stars sit 150 apart around the centre, at x = -300, -150, 0, 150 and 300. Even ones are
    // raised by 16, which gives a slight zigzag, and a width of 140 leaves a gap of 10.
    for (int i = 0; i < 5; ++i) {
        engine::RectTransform* star = UIFactory::Node("Star", popup->m_topLayout, {0.5f, 0.5f},
                                                      {(static_cast<float>(i) - 2.f) * 150.f, i % 2 ? 0.f : 16.f}, {140.f, 140.f});
        UIFactory::Picture(star, "ui_icon_star", UIFactory::kCoin)->raycastTarget = false;
    }
    engine::RectTransform* ask = UIFactory::Node("Ask", popup->m_rateLayout, {0.5f, 0.5f}, {0.f, -90.f}, {780.f, 150.f});
    engine::Text* text = UIFactory::Label(ask, "Thank you! Would you rate us\non the store?", 52, UIFactory::kInk);
    text->resizeTextForBestFit = true;
    popup->m_yesRateButton = UIFactory::Button(popup->m_rateLayout, "YesRate", "Rate", UIFactory::ButtonStyle::Primary,
                                               {0.5f, 0.f}, {-190.f, 160.f}, {360.f, 170.f}, "ui_icon_star");
    UIFactory::AddShine(popup->m_yesRateButton);
    popup->m_noRateButton = UIFactory::Button(popup->m_rateLayout, "NoRate", "Later", UIFactory::ButtonStyle::Secondary,
                                              {0.5f, 0.f}, {190.f, 160.f}, {360.f, 170.f});
    popup->m_rateLayout->gameObject()->SetActive(false);
    return popup;
}

}  // namespace Game::Scene::MainScene::UI
