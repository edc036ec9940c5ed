/*
 * Runs the shop screen, where diamonds are traded for coins. A press on the card arrives through
 * ShopCardHC's static event at OnBuyHCProduct, which checks the price, changes both balances in
 * the shared GameDatas, saves, and then refreshes the counters and throws the coins. Leaving takes
 * two steps: a back request starts the fade-out, and when the fade ends m_mayLeave is set and the
 * UI manager is asked to go back, which OnBackAction now allows.
 */
#include "Scene/MainScene/UI/Panels/ShopPanel/ShopPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ApplicationManager.h"
#include "Helpers/MathHelper.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "Scene/MainScene/UI/Panels/ShopPanel/ShopCardHC.h"
#include "UI/AUIManager.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "UI/UISounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Easing.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace Game::Scene::MainScene::UI {

using Game::UI::UIFactory;
using engine::Color;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Coins thrown from `from` that fly on to `to`, fading out on arrival.
void CoinFlight(RectTransform* parent, Vector2 from, Vector2 to, int count, float spread) {
    for (int i = 0; i < count; ++i) {
        RectTransform* coin = UIFactory::Node("Coin", parent, {0.5f, 0.5f}, from, {80.f, 80.f});
        engine::Image* image = UIFactory::Picture(coin, "ui_icon_coin");
        image->raycastTarget = false;
        // Spreads the coins evenly on a circle around the start. With 12 coins and a spread of
        // 190, coin 3 gets a quarter turn, so it goes 190 straight up, after a delay of 0.09 s. A
        // count of zero never enters the loop, so the division is never by zero.
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const Vector2 out{from.x + spread * std::cos(angle), from.y + spread * std::sin(angle)};
        const float delay = 0.03f * static_cast<float>(i);
        // Every step checks the coin is still there: the scene may be torn down mid-flight.
        const uint64_t id = coin->gameObject()->GetInstanceID();
        engine::UITweens::AnchorPosition(coin, out, 0.3f).SetEase(engine::Ease::OutQuad).SetDelay(delay).SetUpdate(true)
            .OnComplete([coin, to, image, id] {
                if (!engine::Object::IsAlive(id)) return;
                engine::UITweens::AnchorPosition(coin, to, 0.45f).SetEase(engine::Ease::InQuad).SetUpdate(true);
                // The fade starts 0.35 s into the 0.45 s flight and ends at 0.5 s, after the coin
                // has arrived. Destroying the coin therefore hangs on the fade, the later of the
                // two tweens.
                engine::UITweens::Fade(image, 0.f, 0.15f).SetDelay(0.35f).SetUpdate(true).OnComplete([coin, id] {
                    if (engine::Object::IsAlive(id)) engine::Object::Destroy(coin->gameObject());
                });
            });
    }
}

}  // namespace

void ShopPanel::Awake() {
    // Starts transparent so that the first OnEnable has something to fade in from.
    if (m_canvasGroup) m_canvasGroup->SetAlpha(0.f);
    AUIPanel::Awake();
}

void ShopPanel::Start() {
    // The event is static and outlives the panel, so OnDestroy must take this handler off. It also
    // stays on while the panel is hidden, which is why OnBuyHCProduct checks that the panel is
    // active.
    ShopCardHC::onBuyProduct.Add(this, &ShopPanel::OnBuyHCProduct);
    m_subscribed = true;
    StartCoroutine(ResizeAtEndOfFrame());
}

engine::Routine ShopPanel::ResizeAtEndOfFrame() {
    // Other scripts get the rest of the frame to fill in their texts before the sizes are worked
    // out.
    co_await engine::EndOfFrame{};
    for (const Helpers::TextResizer& resizer : m_textToResize) resizer.Resize();
}

void ShopPanel::OnDestroy() {
    if (m_subscribed) ShopCardHC::onBuyProduct.Remove(this, &ShopPanel::OnBuyHCProduct);
    // The fade-out's completion callback uses this panel, so no fade may outlive it.
    if (m_canvasGroup) engine::TweenManager::Instance().KillByTarget(m_canvasGroup);
    AUIPanel::OnDestroy();
}

void ShopPanel::OnEnable() {
    m_leaving = false;
    // Still true from the last completed fade-out; left so, the next back request would close the
    // shop without fading.
    m_mayLeave = false;
    UpdateDiamonds();
    UpdateCoins();
    if (!m_canvasGroup) return;
    // Ends any earlier fade, which would otherwise fight the new one over the same alpha.
    engine::TweenManager::Instance().KillByTarget(m_canvasGroup);
    engine::UITweens::Fade(m_canvasGroup, 1.f, fadeSeconds).SetUpdate(true);
}

void ShopPanel::OnDisable() {
    if (m_canvasGroup) {
        engine::TweenManager::Instance().KillByTarget(m_canvasGroup);
        // Closing in the middle of a fade would leave a partial alpha; resetting it makes the next
        // opening start from transparent.
        m_canvasGroup->SetAlpha(0.f);
    }
    m_leaving = false;
    AUIPanel::OnDisable();
}

void ShopPanel::UpdateDiamonds() {
    // A negative balance is shown as 0; cast directly to unsigned, -1 would become
    // 18446744073709551615.
    if (m_diamondText)
        m_diamondText->SetText(
            Helpers::MathHelper::ConvertToEgineeringNotation(static_cast<uint64_t>(std::max(0, ApplicationManager::datas().diamonds()))));
}

void ShopPanel::UpdateCoins() {
    if (m_coinText) m_coinText->SetText(Helpers::MathHelper::ConvertToEgineeringNotation(ApplicationManager::datas().coins()));
}

void ShopPanel::OnBuyHCProduct(GameAssets::ShopItemAsset::Id id) {
    if (id != GameAssets::ShopItemAsset::Id::ChestOfGold || !gameObject()->activeInHierarchy()) return;
    const auto& items = ApplicationManager::assets().shopItems;
    if (items.empty()) return;
    // Two presses landing in one frame are one press.
    if (m_lastExchangeFrame == engine::Time::frameCount()) return;
    // The chest is taken to be the first item, while ShopCardHC looks its offer up by ID, so the
    // price shown and the price charged agree only as long as the chest's ID is 0.
    const GameAssets::ShopItemAsset& item = items.front();
    GameDatas& datas = ApplicationManager::datas();
    // A balance equal to the price is enough. A negative price is refused because subtracting it
    // would hand out diamonds.
    if (item.hardCurrencyPrice < 0 || datas.diamonds() < item.hardCurrencyPrice) return;
    // Set only once the exchange goes ahead, so a refused press doesn't use up the frame.
    m_lastExchangeFrame = engine::Time::frameCount();
    datas.SetDiamonds(datas.diamonds() - item.hardCurrencyPrice);
    const uint64_t gain = static_cast<uint64_t>(std::max(0, item.softCurrencyAmount));
    const uint64_t coins = datas.coins();
    // The sum stops at the largest value instead of wrapping: with coins 10 below the maximum, a
    // gain of 50 adds just 10, where a plain addition would leave 39.
    datas.SetCoins(coins + std::min(gain, std::numeric_limits<uint64_t>::max() - coins));
    // Saved after both balances have changed, so the payment and the coins are stored together.
    datas.SaveDatas();
    UpdateDiamonds();
    UpdateCoins();
    PlayCoinBursts();
    Game::UI::UISounds::PlayCoinGainSound();
}

void ShopPanel::PlayCoinBursts() {
    if (!m_coinParticles || !m_coinExplosionParticles) return;
    // Both positions are used as they are for coins placed under the explosion marker's parent
    // with centre anchors, so the two markers must share that parent and those anchors.
    const Vector2 from = m_coinExplosionParticles->anchoredPosition();
    const Vector2 to = m_coinParticles->anchoredPosition();
    CoinFlight(m_coinExplosionParticles->parentRect(), from, to, 12, 190.f);
}

void ShopPanel::OnBackButtonPressed() { LeaveAfterFade(); }

bool ShopPanel::OnBackAction() {
    if (m_mayLeave) return true;
    LeaveAfterFade();
    return false;
}

void ShopPanel::LeaveAfterFade() {
    if (m_leaving) return;
    m_leaving = true;
    // The main scene's currency display is refreshed before the fade begins, so it is up to date
    // when the shop uncovers it.
    if (auto* ui = dynamic_cast<MainSceneUIManager*>(UIManager))
        if (MainSceneManager* scene = ui->sceneManager()) scene->UpdateCurrencies();
    auto leave = [this] {
        // Must be set before Back is called: a back request that found it false would end in
        // LeaveAfterFade, which returns at once while m_leaving is true, and the shop would stay
        // open.
        m_mayLeave = true;
        // Another panel may have become current during the fade, and Back would then act on that
        // one.
        if (UIManager && UIManager->currentPanel == this) UIManager->Back();
    };
    if (!m_canvasGroup) {
        leave();
        return;
    }
    engine::TweenManager::Instance().KillByTarget(m_canvasGroup);
    engine::UITweens::Fade(m_canvasGroup, 0.f, fadeSeconds).SetUpdate(true).OnComplete(leave);
}

ShopPanel* ShopPanel::Create(RectTransform* parent) {
    RectTransform* root = UIFactory::Fill("ShopPanel", parent);
    auto* group = root->gameObject()->AddComponent<engine::CanvasGroup>();
    UIFactory::Picture(root, "ui_backdrop_club", UIFactory::kBackdrop);
    auto* panel = root->gameObject()->AddComponent<ShopPanel>();
    panel->m_canvasGroup = group;
    engine::Text* titleText = nullptr;
    panel->m_backButton = UIFactory::PanelHeader(root, "Shop", 40.f, 600.f, &titleText);
    auto pill = [root](const char* name, const char* icon, Vector2 at) {
        RectTransform* node = UIFactory::Node(name, root, {0.5f, 1.f}, at, {360.f, 120.f});
        UIFactory::Picture(node, "ui_panel_dark");
        UIFactory::Picture(UIFactory::Node("Icon", node, {0.f, 0.5f}, {62.f, 0.f}, {88.f, 88.f}), icon)->preserveAspect = true;
        engine::Text* text = UIFactory::Label(UIFactory::Node("Amount", node, {0.f, 0.5f}, {225.f, 2.f}, {250.f, 80.f}), "0", 50,
                                              Color::white(), engine::TextAnchor::MiddleLeft);
        text->resizeTextForBestFit = true;
        return std::pair{node, text};
    };
    auto [coins, coinText] = pill("Coins", "ui_icon_coin", {-200.f, -290.f});
    auto [diamonds, diamondText] = pill("Diamonds", "ui_icon_diamond", {200.f, -290.f});
    panel->m_coinText = coinText;
    panel->m_diamondText = diamondText;
    (void)diamonds;
    ShopCardHC* card = ShopCardHC::Create(root);
    engine::Text* hint = UIFactory::Label(UIFactory::Node("Hint", root, {0.5f, 0.f}, {0.f, 330.f}, {900.f, 80.f}),
                                          "Trade diamonds for coins of this planet", 40, Color::white());
    hint->resizeTextForBestFit = true;
    // The coins fly from the chest to the coin counter.
    panel->m_coinExplosionParticles = UIFactory::Node("CoinExplosion", root, {0.5f, 0.5f}, {0.f, 140.f}, {10.f, 10.f});
    RectTransform* target = UIFactory::Node("CoinTarget", root, {0.5f, 0.5f}, {0.f, 0.f}, {10.f, 10.f});
    // The counter's centre in the same frame as the chest's (centre anchors).
    target->SetAnchoredPosition({-200.f - 110.f, 960.f - 290.f});
    panel->m_coinParticles = target;
    // One resizer handles the title and the card's product name together, so the card has to be
    // created before this.
    panel->m_textToResize.push_back({{titleText, card->m_productNameText}, 64, 60});
    (void)coins;
    root->gameObject()->SetActive(false);
    return panel;
}

}  // namespace Game::Scene::MainScene::UI
