/*
 * Shows the daily gift and plays its collect animation; the amounts are display constants, and
 * nothing here adds them to the player's balance. Awake binds the button and records the panel's
 * resting and off-screen positions, which OnEnable and OnCloseClick then use to reset the panel
 * and slide it away. A press refreshes the currencies, starts the particle bursts and slides the
 * panel out, and the end of that slide calls Close. m_closing spans the time from the press to the
 * next opening, so one opening is collected once.
 */
#include "Scene/MainScene/UI/Popup/DailyGiftPopup.h"

#include "ApplicationManager.h"
#include "Helpers/MathHelper.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "UI/UIParticleBurst.h"
#include "UI/UISounds.h"
#include "engine/core/GameObject.h"
#include "engine/math/Easing.h"
#include "engine/tween/Sequence.h"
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
constexpr float kBackgroundAlpha = 0.45f;
}

void DailyGiftPopup::Awake() {
    AClosablePopup::Awake();
    FirstRun();
}

// A quit time of 0 stands for a player with no recorded exit; any other value gives the returning
// greeting.
std::string DailyGiftPopup::Greeting(uint32_t lastApplicationQuitTime) {
    return lastApplicationQuitTime == 0 ? "Welcome! Here is a gift to start with"
                                        : "Welcome back! Here is today's gift";
}

void DailyGiftPopup::FirstRun() {
    if (m_closeAnimButton) {
        m_closeAnimButton->onClick.Add(this, &DailyGiftPopup::OnCloseClick);
        m_closeAnimId = m_closeAnimButton->GetInstanceID();
    }
    // The slide target is one full popup height below the panel's centre anchor. In a popup 1920
    // high, the 1140 high panel ends centred at -1920 with its top at -1350, below the bottom edge
    // at -960.
    if (const auto* rect = gameObject()->GetComponent<engine::RectTransform>())
        m_panelContainerScreenYDelta = -rect->rect().height;
    // Read once, before any slide has moved the panel; reading it at a later opening could record
    // the off-screen position instead.
    if (m_panel) m_panelBaseY = m_panel->anchoredPosition().y;
}

// Every opening starts from the panel in place and the backdrop fading in: the closing
// animation leaves both off screen, and a later gift (a new day while the game stays open)
// must show again.
void DailyGiftPopup::OnEnable() {
    AClosablePopup::OnEnable();
    m_closing = false;
    // Runs before the position and alpha are reset, because a tween still running from an earlier
    // opening would overwrite them.
    KillTweens();
    if (m_closeAnimButton) m_closeAnimButton->SetIsInteractable(true);
    if (m_greetingText && ApplicationManager::isInitialized())
        m_greetingText->SetText(Greeting(ApplicationManager::datas().lastApplicationQuitTime()));
    if (m_panel) m_panel->SetAnchoredPosition({m_panel->anchoredPosition().x, m_panelBaseY});
    if (m_background) {
        Color c = m_background->color();
        c.a = 0.f;
        m_background->SetColor(c);
        engine::UITweens::Fade(m_background, kBackgroundAlpha, 0.5f).SetEase(Ease::OutQuint);
    }
}

// Tweens are found by their target, so no handles are kept; a new tween on another object needs
// its own line here.
void DailyGiftPopup::KillTweens() {
    engine::TweenManager& tweens = engine::TweenManager::Instance();
    if (m_panel) tweens.KillByTarget(m_panel);
    if (m_background) tweens.KillByTarget(m_background);
}

void DailyGiftPopup::OnDisable() {
    KillTweens();
    for (Game::UI::UIParticleBurst* p : m_particles)
        if (p) p->Stop();
    AClosablePopup::OnDisable();
}

void DailyGiftPopup::OnDestroy() {
    // The button can be destroyed before the popup during teardown, so its stored ID is checked
    // before the pointer is followed.
    if (m_closeAnimButton && engine::Object::IsAlive(m_closeAnimId))
        m_closeAnimButton->onClick.Remove(this, &DailyGiftPopup::OnCloseClick);
    KillTweens();
    AClosablePopup::OnDestroy();
}

void DailyGiftPopup::OnCloseClick() {
    if (m_closing) return;  // a second press while it slides away
    m_closing = true;
    if (m_closeAnimButton) m_closeAnimButton->SetIsInteractable(false);
    // The cast gives null when the manager is not the main scene's; the currency refresh is then
    // skipped and the rest of the closing still runs.
    auto* ui = dynamic_cast<MainSceneUIManager*>(UIManager);
    if (MainSceneManager* scene = ui ? ui->sceneManager() : nullptr) scene->UpdateCurrencies();
    Game::UI::UISounds::PlayCoinGainSound();
    for (Game::UI::UIParticleBurst* p : m_particles)
        if (p) p->Play();
    const uint64_t self = GetInstanceID();
    // The callback fires after a delay, when the popup may be gone. The ID is captured by value
    // and tested first, so gameObject() is reached only on a live popup, and one that is already
    // hidden is not closed again.
    auto close = [this, self] {
        if (engine::Object::IsAlive(self) && gameObject()->activeSelf()) Close();
    };
    // The 0.7 s delay leaves the bursts visible before the 0.5 s slide, so Close comes about 1.2 s
    // after the press. Without a panel there is no tween to wait for, and Close is called at once.
    if (m_panel)
        engine::UITweens::AnchorPositionY(m_panel, m_panelContainerScreenYDelta, 0.5f)
            .SetEase(Ease::InBack)
            .SetDelay(0.7f)
            .OnComplete(close);
    else
        close();
    // Uses the same delay and duration as the slide, so backdrop and panel finish together.
    if (m_background) engine::UITweens::Fade(m_background, 0.f, 0.5f).SetEase(Ease::InQuint).SetDelay(0.7f);
}

DailyGiftPopup* DailyGiftPopup::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UIFactory::Fill("DailyGiftPopup", parent);
    // Hidden before the component is added: FirstRun reads the button and panel fields, which are
    // assigned further down, and would skip its setup if Awake ran while they were null.
    root->gameObject()->SetActive(false);
    auto* popup = root->gameObject()->AddComponent<DailyGiftPopup>();
    popup->m_background = UIFactory::Veil(root, Color(0.05f, 0.06f, 0.16f, 0.f));
    popup->m_panel = UIFactory::Node("Panel", root, {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 1140.f});
    engine::RectTransform* frame = UIFactory::Frame(popup->m_panel, "Daily gift!", {900.f, 1140.f});
    engine::RectTransform* hello = UIFactory::Node("Hello", frame, {0.5f, 1.f}, {0.f, -200.f}, {780.f, 90.f});
    // The 1 is just a nonzero placeholder; OnEnable replaces the text using the real quit time
    // once the application is initialized.
    popup->m_greetingText = UIFactory::Label(hello, Greeting(1), 46, UIFactory::kInk);
    popup->m_greetingText->resizeTextForBestFit = true;
    engine::RectTransform* box = UIFactory::Node("Gift", frame, {0.5f, 0.5f}, {0.f, 120.f}, {400.f, 400.f});
    UIFactory::Picture(box, "ui_gift_box")->raycastTarget = false;
    // Builds one reward row and returns it so that a burst can be attached. Centred at x -200 and
    // 200, the 360 wide rows leave a gap of 40 between them.
    auto amount = [&](const char* name, const char* icon, const std::string& text, float x, Color color) {
        engine::RectTransform* row = UIFactory::Node(name, frame, {0.5f, 0.5f}, {x, -180.f}, {360.f, 120.f});
        UIFactory::Picture(row, "ui_panel_dark", Color(0.45f, 0.48f, 0.9f, 1.f))->raycastTarget = false;
        UIFactory::Picture(UIFactory::Node("Icon", row, {0.f, 0.5f}, {70.f, 0.f}, {96.f, 96.f}), icon)->raycastTarget = false;
        engine::RectTransform* label = UIFactory::Node("Amount", row, {0.5f, 0.5f}, {40.f, 4.f}, {230.f, 100.f});
        UIFactory::Label(label, text, 56, color)->resizeTextForBestFit = true;
        return row;
    };
    engine::RectTransform* coins =
        amount("Coins", "ui_icon_coin", Game::Helpers::MathHelper::ConvertToEgineeringNotation(giftCoins), -200.f,
               UIFactory::kCoin);
    engine::RectTransform* diamonds =
        amount("Diamonds", "ui_icon_diamond", std::to_string(giftDiamonds), 200.f, UIFactory::kDiamond);
    // Each row gets 2 bursts of 16 particles, 32 in all. A second burst 0.2 s after the first,
    // living 1 s, fades at about the time the slide ends.
    auto burst = [](engine::RectTransform* at, const char* sprite) {
        Game::UI::UIParticleBurst::Settings s;
        s.sprite = sprite;
        s.particlesPerBurst = 16;
        s.bursts = 2;
        s.burstInterval = 0.2f;
        s.speedMin = 500.f;
        s.speedMax = 900.f;
        s.lifetime = 1.f;
        s.gravity = 1200.f;
        s.size = 64.f;
        return Game::UI::UIParticleBurst::Create("Burst", at, s);
    };
    popup->m_particles = {burst(coins, "particle_coin"), burst(diamonds, "particle_diamond")};
    popup->m_closeAnimButton = UIFactory::Button(frame, "Collect", "Collect", UIFactory::ButtonStyle::Primary,
                                                 {0.5f, 0.f}, {0.f, 170.f}, {560.f, 180.f}, "ui_icon_check");
    UIFactory::AddShine(popup->m_closeAnimButton);
    return popup;
}

}  // namespace Game::Scene::MainScene::UI
