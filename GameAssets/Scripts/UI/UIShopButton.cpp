/*
 * Keeps a shop card's price, enabled look and badge in step with the player's balance, and carries
 * out the purchase when it is pressed. Refresh reads the level and price from the store, then
 * SetState compares the shown balance with m_cost and goes to EnableButton or DisableButton, which
 * also start or stop the badge. A press reaches OnClick, which takes the coin path or the diamond
 * path and raises onPurchase once the payment has been stored. Create lays out the card and fills
 * the same fields a scene would set. The cost, level and price text must be current before
 * SetState runs, as it reads them without reloading.
 */
#include "UI/UIShopButton.h"

#include <limits>

#include "AnalyticsManager.h"
#include "ApplicationManager.h"
#include "Helpers/MathHelper.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/math/Easing.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace Game::UI {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using Helpers::MathHelper;

namespace {
// Suffix of the analytics event, so a bought speed level is reported as "upgrade:speed". A value
// outside the enum gives an empty suffix.
const char* TypeName(UIShopButton::UpgradeType type) {
    switch (type) {
        case UIShopButton::UpgradeType::Strength: return "strength";
        case UIShopButton::UpgradeType::Speed: return "speed";
        case UIShopButton::UpgradeType::Bounce: return "bounce";
        case UIShopButton::UpgradeType::GoldenBall: return "golden_ball";
    }
    return "";
}
}  // namespace

// Changes the price and its text but not the enabled look, which SetState decides. The number is
// kept even when the card has no cost text.
void UIShopButton::SetCost(uint64_t value) {
    m_cost = value;
    if (m_costText) m_costText->SetText(MathHelper::ConvertToEgineeringNotation(value));
}

uint64_t UIShopButton::GetCurrencyAmount() const {
    if (!ApplicationManager::isInitialized()) return 0;
    const GameDatas& datas = ApplicationManager::datas();
    uint64_t balance = datas.coins();
    if (m_currencyType == CurrencyType::Diamonds) {
        // An old or damaged record may hold a negative balance: it pays for nothing.
        const int diamonds = datas.diamonds();
        balance = diamonds > 0 ? static_cast<uint64_t>(diamonds) : 0;
    }
    // The subtraction stops at zero because the type is unsigned: 100 stored with 30 not shown
    // gives 70, while 20 stored with 30 not shown gives 0 instead of wrapping to a huge balance.
    return balance > balanceNotShown ? balance - balanceNotShown : 0;
}

// Five percent per level: level 3 with "Power" before it reads "Power 15% ". The level is widened
// to 64 bits before multiplying, so a very high one cannot overflow.
std::string UIShopButton::GetProgressionText() const {
    return m_beforeProgressionText + " " + std::to_string(static_cast<int64_t>(level) * 5) + "% " +
           m_afterProgressionText;
}

std::string UIShopButton::notificationValue() const { return m_notificationText ? m_notificationText->text() : ""; }

// A balance equal to the price is enough. Before the application manager exists the balance counts
// as 0, so the button is then enabled only for a price of 0.
void UIShopButton::SetState() {
    if (GetCurrencyAmount() >= m_cost)
        EnableButton();
    else
        DisableButton();
}

// Adds up successive prices until the balance falls short. With prices 10, 20, 30 from `level` on
// and a balance of 35, the total goes 10, 30, 60 and the result is 2. Inside the loop `total` is
// already covered and stands for count + 1 levels, which is why the bounded exit returns count +
// 1.
int UIShopButton::AffordableLevels(const GameConfig& config, int level, uint64_t balance) {
    const GameConfig::GameSettings& game = config.game;
    uint64_t total = game.GetUpgradePrice(level);
    if (balance < total) return 0;
    int count = 0;
    do {
        // Past the last level, past what the badge shows, or past a sum that would wrap: stop.
        if (level > std::numeric_limits<int>::max() - count - 1 || count + 1 >= maxBadgeLevels) return count + 1;
        const uint64_t next = game.GetUpgradePrice(level + count + 1);
        ++count;
        // A sum beyond 64 bits is more than any balance can hold, so the levels counted so far are
        // the answer.
        if (next > std::numeric_limits<uint64_t>::max() - total) return count;
        total += next;
    } while (balance >= total);
    return count;
}

// The golden ball has no level, so its preset price is just written out again; the same happens
// before the application manager exists. For upgrades the level is read first because both the
// price and the progression text depend on it. The enum's number is the store's upgrade index, so
// renumbering UpgradeType would mix up saved levels.
void UIShopButton::Refresh() {
    if (m_upgradeType == UpgradeType::GoldenBall || !ApplicationManager::isInitialized()) {
        SetCost(m_cost);
    } else {
        level = ApplicationManager::datas().GetUpgradeLevel(static_cast<int>(m_upgradeType));
        SetCost(ApplicationManager::config().game.GetUpgradePrice(level));
        if (m_progression) m_progression->SetText(GetProgressionText());
        // Levels are stored from 0 and shown from 1: a stored 2 reads "Lv 3".
        if (m_levelText) m_levelText->SetText("Lv " + std::to_string(level + 1));
    }
    SetState();
}

// The click handler is attached only if m_button is set by the time this runs. The id is kept so
// OnDestroy can ask whether the button still exists without touching the pointer.
void UIShopButton::Awake() {
    if (m_button) {
        m_button->onClick.Add(this, &UIShopButton::OnClick);
        m_buttonId = m_button->GetInstanceID();
    }
}

void UIShopButton::OnEnable() { Refresh(); }

void UIShopButton::Start() { SetState(); }

// Whatever scale the container had when the card was hidden is dropped, so the next showing starts
// at normal size.
void UIShopButton::OnDisable() {
    if (m_shopButtonContainer) m_shopButtonContainer->transform()->SetLocalScale({1.f, 1.f, 1.f});
}

void UIShopButton::OnDestroy() {
    // The button may have gone first when the scene is torn down.
    if (m_button && m_buttonId && engine::Object::IsAlive(m_buttonId))
        m_button->onClick.Remove(this, &UIShopButton::OnClick);
    m_notificationShineSequence.Kill();
}

// Handlers of onPurchase run after the balance has been changed, and are not called when the
// payment was refused.
void UIShopButton::OnClick() {
    const bool purchased = m_upgradeType == UpgradeType::GoldenBall ? OnBonusPurchase() : OnUpgradePurchase();
    if (purchased && onPurchase.HasHandlers()) onPurchase.Invoke();
}

bool UIShopButton::OnUpgradePurchase() {
    if (!ApplicationManager::isInitialized()) return false;
    GameDatas& datas = ApplicationManager::datas();
    const uint64_t coins = datas.coins();
    // Both refusals come before anything is written, so a failed purchase leaves level and coins
    // as they were. The second one keeps the increment below from overflowing.
    if (m_cost > coins || level == std::numeric_limits<int>::max()) return false;
    level += 1;
    datas.SetUpgradeLevel(static_cast<int>(m_upgradeType), level);
    AnalyticsManager::NewDesignEvent(std::string("upgrade:") + TypeName(m_upgradeType), true, true, true, false);
    // The old price must be taken off before SetCost replaces m_cost with that of the next level:
    // 100 coins at a price of 30 leave 70.
    datas.SetCoins(coins - m_cost);
    SetCost(ApplicationManager::config().game.GetUpgradePrice(level));
    if (m_progression) m_progression->SetText(GetProgressionText());
    if (m_levelText) m_levelText->SetText("Lv " + std::to_string(level + 1));
    return true;
}

// Takes the diamonds and nothing more; giving the launches is left to whoever handles onPurchase.
// The negative check comes before the unsigned cast, which would turn a debt into an enormous
// balance. Past that check m_cost is no larger than an int, so casting it back loses nothing.
bool UIShopButton::OnBonusPurchase() {
    if (!ApplicationManager::isInitialized()) return false;
    GameDatas& datas = ApplicationManager::datas();
    const int diamonds = datas.diamonds();
    if (diamonds < 0 || m_cost > static_cast<uint64_t>(diamonds)) return false;
    datas.SetDiamonds(diamonds - static_cast<int>(m_cost));
    SetState();
    return true;
}

void UIShopButton::EnableButton() {
    m_enabled = true;
    if (m_button) {
        m_button->SetIsInteractable(true);
        m_button->Fade(1.f, 0.f);
    }
    if (!m_enableNotifications) return;
    if (m_notificationImage) m_notificationImage->gameObject()->SetActive(true);
    // This method runs again whenever SetState finds the price payable, so a running shine is
    // restarted; a second sequence would compete for the same image's alpha. After the delay one
    // loop takes 2.4 seconds: 0.8 waiting, 0.4 brightening, 0.4 fading and 0.8 waiting.
    if (m_notificationShineSequence.IsActive()) {
        m_notificationShineSequence.Restart();
    } else if (engine::Image* shine = m_notificationShineImage) {
        m_notificationShineSequence = engine::Sequence::Create();
        m_notificationShineSequence.SetDelay(0.5f)
            .AppendInterval(0.8f)
            .Append(engine::UITweens::Fade(shine, 0.8f, 0.4f).SetEase(engine::Ease::InQuad))
            .Append(engine::UITweens::Fade(shine, 0.f, 0.4f).SetEase(engine::Ease::OutQuad))
            .AppendInterval(0.8f)
            .SetLoops(-1)
            .SetTarget(this);
    }
    SetNotificationValue();
}

void UIShopButton::DisableButton() {
    m_enabled = false;
    if (m_button) {
        m_button->SetIsInteractable(false);
        m_button->Fade(0.5f, 0.f);
    }
    if (m_enableNotifications) StopNotificationAnimation();
}

// The alpha is set to 0 after the kill so that a shine stopped halfway leaves no glint on the
// badge.
void UIShopButton::StopNotificationAnimation() {
    if (m_notificationImage) m_notificationImage->gameObject()->SetActive(false);
    m_notificationShineSequence.Kill(true);
    if (m_notificationShineImage) m_notificationShineImage->SetColor(Color(1.f, 1.f, 1.f, 0.f));
}

// Counts from the balance the player sees, without the part held back in balanceNotShown, so badge
// and enabled look agree.
void UIShopButton::SetNotificationValue() {
    if (!m_notificationText || !ApplicationManager::isInitialized()) return;
    m_notificationText->SetText(
        std::to_string(AffordableLevels(ApplicationManager::config(), level, GetCurrencyAmount())));
}

// ---- Layout ----------------------------------------------------------------------------------

namespace {
struct Look {
    const char* title;
    const char* icon;
    const char* before;
    const char* after;
    Color tint;
};

// The golden ball's progression texts are empty because Create gives that card no progression
// line.
Look LookOf(UIShopButton::UpgradeType type) {
    switch (type) {
        case UIShopButton::UpgradeType::Strength: return {"Strength", "ui_icon_strength", "Power", "", {1.f, 0.55f, 0.38f, 1.f}};
        case UIShopButton::UpgradeType::Speed: return {"Speed", "ui_icon_speed", "Speed", "", {0.45f, 0.78f, 1.f, 1.f}};
        case UIShopButton::UpgradeType::Bounce: return {"Bounce", "ui_icon_bounce", "Bounce", "", {0.55f, 0.9f, 0.5f, 1.f}};
        case UIShopButton::UpgradeType::GoldenBall: return {"x10", "ui_icon_golden_ball", "", "", {1.f, 0.85f, 0.3f, 1.f}};
    }
    return {"", "", "", "", Color::white()};
}
}  // namespace

// Positions inside the card are mostly fractions of `size`, measured down from the top edge: on a
// card 300 high the disc's centre lies 81 below it. Cost and progression start empty and are
// filled by Refresh.
UIShopButton* UIShopButton::Create(RectTransform* parent, const std::string& name, UpgradeType type, Vector2 anchor,
                                   Vector2 position, Vector2 size) {
    const Look look = LookOf(type);
    const bool golden = type == UpgradeType::GoldenBall;
    PushButton* button = UIFactory::Button(parent, name, "", UIFactory::ButtonStyle::Secondary, anchor, position, size);
    auto* rect = button->gameObject()->GetComponent<RectTransform>();
    auto* shop = button->gameObject()->AddComponent<UIShopButton>();
    shop->m_upgradeType = type;
    shop->m_currencyType = golden ? CurrencyType::Diamonds : CurrencyType::Coins;
    shop->m_button = button;
    shop->m_shopButtonContainer = rect;
    shop->m_beforeProgressionText = look.before;
    shop->m_afterProgressionText = look.after;

    // The icon on a tinted disc, the title under it.
    RectTransform* disc = UIFactory::Node("IconDisc", rect, {0.5f, 1.f}, {0.f, -size.y * 0.27f}, {size.x * 0.52f, size.x * 0.52f});
    // The disc lies over the button, so it is taken out of raycasts to let presses through.
    UIFactory::Picture(disc, "ui_button_round", look.tint)->raycastTarget = false;
    UIFactory::Picture(UIFactory::Node("Icon", disc, {0.5f, 0.5f}, {0.f, 4.f}, {size.x * 0.36f, size.x * 0.36f}), look.icon)
        ->preserveAspect = true;
    engine::Text* title = UIFactory::Label(UIFactory::Node("Title", rect, {0.5f, 1.f}, {0.f, -size.y * 0.53f}, {size.x - 20.f, 48.f}),
                                           look.title, 40, Color::white());
    title->resizeTextForBestFit = true;
    if (!golden) {
        shop->m_progression = UIFactory::Label(
            UIFactory::Node("Progression", rect, {0.5f, 1.f}, {0.f, -size.y * 0.66f}, {size.x - 24.f, 38.f}), "", 30,
            Color(1.f, 1.f, 1.f, 0.85f));
        shop->m_progression->resizeTextForBestFit = true;
        RectTransform* tag = UIFactory::Node("Level", rect, {0.f, 1.f}, {58.f, -42.f}, {84.f, 42.f});
        UIFactory::Picture(tag, "ui_pill_dark", Color(1.f, 1.f, 1.f, 0.6f))->raycastTarget = false;
        shop->m_levelText = UIFactory::Label(UIFactory::Fill("Text", tag), "Lv 1", 26, Color::white());
    }
    // The price on a dark pill at the bottom, with the currency's icon.
    RectTransform* pill = UIFactory::Node("Price", rect, {0.5f, 0.f}, {0.f, 52.f}, {size.x - 28.f, 76.f});
    UIFactory::Picture(pill, "ui_pill_dark")->raycastTarget = false;
    UIFactory::Picture(UIFactory::Node("Currency", pill, {0.f, 0.5f}, {38.f, 2.f}, {52.f, 52.f}),
                       golden ? "ui_icon_diamond" : "ui_icon_coin")
        ->preserveAspect = true;
    // The shift of 26 and the width of size.x - 110 leave 3 pixels between the currency icon and
    // the price, whatever the card's width.
    shop->m_costText = UIFactory::Label(UIFactory::Node("Cost", pill, {0.5f, 0.5f}, {26.f, 2.f}, {size.x - 110.f, 60.f}), "",
                                        40, golden ? UIFactory::kDiamond : UIFactory::kCoin);
    shop->m_costText->resizeTextForBestFit = true;

    if (!golden) {
        shop->m_enableNotifications = true;
        RectTransform* badge = UIFactory::Node("Notification", rect, {1.f, 1.f}, {-14.f, -14.f}, {78.f, 78.f});
        shop->m_notificationImage = UIFactory::Picture(badge, "ui_notification");
        shop->m_notificationImage->raycastTarget = false;
        shop->m_notificationShineImage =
            UIFactory::Picture(UIFactory::Fill("Shine", badge, 10.f), "ui_shine", Color(1.f, 1.f, 1.f, 0.f));
        shop->m_notificationShineImage->raycastTarget = false;
        shop->m_notificationText = UIFactory::Label(UIFactory::Fill("Count", badge, 8.f), "0", 36, Color::white());
        shop->m_notificationText->resizeTextForBestFit = true;
        // Hidden until EnableButton finds a payable price.
        badge->gameObject()->SetActive(false);
    }
    return shop;
}

}  // namespace Game::UI
