#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Game {
class GameConfig;
}

namespace Game::UI {

class PushButton;

// The home screen's purchase button: an upgrade level of the selected planet for coins (its price
// grows with the level), or ten golden-ball launches for a fixed diamond price. It shows the price,
// a progression line and, optionally, a badge with the number of successive levels the balance pays
// for; it dims itself when the balance cannot pay.
class UIShopButton : public engine::Component {
public:
    enum class UpgradeType : int32_t { Strength = 0, Speed = 1, Bounce = 2, GoldenBall = 3 };
    enum class CurrencyType : int32_t { Coins = 0, Diamonds = 1 };

    // Set in the scene.
    UpgradeType m_upgradeType = UpgradeType::Strength;
    CurrencyType m_currencyType = CurrencyType::Coins;
    PushButton* m_button = nullptr;
    engine::RectTransform* m_shopButtonContainer = nullptr;
    engine::Text* m_costText = nullptr;
    std::string m_beforeProgressionText;
    std::string m_afterProgressionText;
    engine::Text* m_progression = nullptr;
    engine::Text* m_levelText = nullptr;  // optional: "Lv 3"
    bool m_enableNotifications = false;
    engine::Image* m_notificationImage = nullptr;
    engine::Text* m_notificationText = nullptr;
    engine::Image* m_notificationShineImage = nullptr;
    uint64_t m_cost = 0;  // for GoldenBall, the fixed diamond price
    // Part of the stored balance that the screen does not show yet (a gift waiting for its
    // popup's Collect): the button is priced against what the player sees.
    uint64_t balanceNotShown = 0;

    int level = 0;
    engine::Event<> onPurchase;

    uint64_t cost() const { return m_cost; }
    void SetCost(uint64_t value);

    void SetState();
    // Level, price and progression line from the store, then the state: what each showing does,
    // and what a change of the selected planet needs while the button stays shown.
    void Refresh();
    // The balance this button is paid from; a negative diamond balance pays for nothing.
    uint64_t GetCurrencyAmount() const;
    std::string GetProgressionText() const;
    bool isEnabled() const { return m_enabled; }
    std::string notificationValue() const;

    // How many consecutive levels from `level` on the balance pays for together. Bounded by the
    // levels that exist, by a sum that cannot wrap round, and by what the badge can show.
    static int AffordableLevels(const GameConfig& config, int level, uint64_t balance);
    static constexpr int maxBadgeLevels = 999;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A card under `parent` at `position` from `anchor`: title, icon, level, progression line,
    // price pill and (with notifications) the badge.
    static UIShopButton* Create(engine::RectTransform* parent, const std::string& name, UpgradeType type,
                                engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);

private:
    void OnClick();
    bool OnUpgradePurchase();
    bool OnBonusPurchase();
    void EnableButton();
    void DisableButton();
    void SetNotificationValue();
    void StopNotificationAnimation();

    engine::Sequence m_notificationShineSequence;
    bool m_enabled = false;
    uint64_t m_buttonId = 0;
};

}  // namespace Game::UI
