/*
 * Shows one shop offer and reports presses on its buy button. Awake looks the offer up in the
 * application's shopItems and fills in the name, price and coin amount. A press goes through OnBuy
 * to onBuyProduct, a static event shared by all cards that carries just the product ID. The card
 * neither checks nor takes the price; that is left to the listener, ShopPanel.
 */
#include "Scene/MainScene/UI/Panels/ShopPanel/ShopCardHC.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <memory>

#include "ApplicationManager.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::Scene::MainScene::UI {

using Game::UI::UIFactory;
using engine::Color;
using engine::RectTransform;

std::string ShopCardHC::FormatN0(int64_t value) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createInstance(icu::Locale(ApplicationManager::currentCulture().c_str()), status));
    // Without a usable ICU formatter the number falls back to plain digits, so 1500 reads 1500
    // with no separator.
    if (U_FAILURE(status) || !format) return std::to_string(value);
    format->setMaximumFractionDigits(0);
    icu::UnicodeString text;
    format->format(value, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

void ShopCardHC::Awake() {
    if (m_buyButton) {
        m_buyButton->onClick.Add(this, &ShopCardHC::OnBuy);
        // Kept so that OnDestroy can ask whether the button still exists without touching its
        // pointer; 0 means no handler was added.
        m_boundButtonId = m_buyButton->GetInstanceID();
    }
    const auto& items = ApplicationManager::assets().shopItems;
    // The ID doubles as a position in the list, so the order of shopItems must follow the enum. An
    // ID outside the list, or a negative one that the cast turns into a huge number, leaves the
    // texts as they are.
    const auto index = static_cast<size_t>(m_productID);
    if (index >= items.size()) return;
    const GameAssets::ShopItemAsset& item = items[index];
    if (m_productNameText) m_productNameText->SetText(item.name);
    if (m_priceText) m_priceText->SetText(FormatN0(item.hardCurrencyPrice));
    if (m_softCurrencyAmountText) m_softCurrencyAmountText->SetText(FormatN0(item.softCurrencyAmount));
}

void ShopCardHC::OnDestroy() {
    if (m_boundButtonId && engine::Object::IsAlive(m_boundButtonId)) m_buyButton->onClick.Remove(this, &ShopCardHC::OnBuy);
}

void ShopCardHC::OnBuy() {
    if (onBuyProduct.HasHandlers()) onBuyProduct.Invoke(m_productID);
}

ShopCardHC* ShopCardHC::Create(RectTransform* parent) {
    using Style = UIFactory::ButtonStyle;
    RectTransform* root = UIFactory::Node("ChestOfGold", parent, {0.5f, 0.5f}, {0.f, 60.f}, {800.f, 980.f});
    UIFactory::Picture(root, "ui_card");
    auto* card = root->gameObject()->AddComponent<ShopCardHC>();
    card->m_productNameText = UIFactory::Label(UIFactory::Node("Name", root, {0.5f, 1.f}, {0.f, -90.f}, {640.f, 80.f}), "",
                                               58, UIFactory::kInk);
    card->m_productNameText->resizeTextForBestFit = true;
    // The glow and the chest are decoration and take no raycasts, so they can't catch a press.
    UIFactory::Picture(UIFactory::Node("Glow", root, {0.5f, 0.5f}, {0.f, 90.f}, {520.f, 520.f}), "fx_sunburst",
                       Color(1.f, 0.86f, 0.4f, 0.55f))
        ->raycastTarget = false;
    UIFactory::Picture(UIFactory::Node("Chest", root, {0.5f, 0.5f}, {0.f, 80.f}, {400.f, 340.f}), "ui_chest")->raycastTarget =
        false;
    RectTransform* amount = UIFactory::Node("Amount", root, {0.5f, 0.f}, {0.f, 300.f}, {560.f, 100.f});
    UIFactory::Picture(UIFactory::Node("Coin", amount, {0.f, 0.5f}, {60.f, 0.f}, {90.f, 90.f}), "ui_icon_coin")
        ->preserveAspect = true;
    card->m_softCurrencyAmountText = UIFactory::Label(UIFactory::Node("Text", amount, {0.f, 0.5f}, {330.f, 0.f}, {420.f, 90.f}),
                                                      "", 64, UIFactory::kInk, engine::TextAnchor::MiddleLeft);
    card->m_buyButton = UIFactory::Button(root, "BuyButton", "0", Style::Primary, {0.5f, 0.f}, {0.f, 140.f}, {480.f, 170.f},
                                          "ui_icon_diamond");
    UIFactory::AddShine(card->m_buyButton);
    // The price is the button's own label; its "0" is a placeholder until Awake writes the real
    // price.
    card->m_priceText = card->m_buyButton->m_text;
    return card;
}

}  // namespace Game::Scene::MainScene::UI
