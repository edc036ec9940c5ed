/*
 * Sets up planet cards from the planet catalog and the progress in GameDatas, and builds the
 * separate "Soon" placeholder. Configure works out picture, coin and state afresh on each call, so
 * it can be repeated on the same card after progress changes. The placeholder is plain UI nodes
 * without a card component, so Configure never applies to it.
 */
#include "Scene/MainScene/UI/Panels/ClubHousePanel/SkinShopCardWorld.h"

#include "ApplicationManager.h"
#include "UI/UIFactory.h"
#include "engine/render/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Game::Scene::MainScene::UI {

using Game::UI::UIFactory;

void SkinShopCardWorld::Configure(int skinId, Type /*type*/) {
    m_type = Type::Normal;
    m_id = skinId;
    const auto& planets = ApplicationManager::assets().planets;
    const bool known = skinId >= 0 && skinId < static_cast<int>(planets.size());
    if (known) {
        const GameAssets::WorldData& planet = planets[static_cast<size_t>(skinId)];
        // The card picture falls back to the big preview when the art has no button picture.
        SetPicture(engine::Assets::GetSprite(planet.shopButtonPreview) ? planet.shopButtonPreview : planet.shopPreview);
    } else {
        SetPicture("");
    }
    // Hidden first and shown again only in the selected and unlocked branches, so a card
    // configured earlier as reached does not keep its coin when it becomes locked.
    if (m_goldImage) m_goldImage->gameObject()->SetActive(false);
    const GameDatas& datas = ApplicationManager::datas();
    if (datas.selectedWorldId() == skinId) {
        if (m_goldImage) m_goldImage->gameObject()->SetActive(true);
        SetState(State::Selected);
    } else if (!known || !datas.IsWorldUnlocked(skinId)) {
        // The range test comes first, so IsWorldUnlocked is not asked about an index outside the
        // catalog.
        SetState(State::Locked);
    } else {
        if (m_goldImage) m_goldImage->gameObject()->SetActive(true);
        SetState(State::Unlocked);
    }
}

SkinShopCardWorld* SkinShopCardWorld::Create(engine::RectTransform* parent) {
    SkinShopCardWorld* card = Build<SkinShopCardWorld>(parent, "WorldCard");
    if (engine::Image* skin = card->m_skinImage) skin->rectTransform()->SetSizeDelta({470.f, 470.f});
    return card;
}

engine::GameObject* SkinShopCardWorld::CreateSoon(engine::RectTransform* parent) {
    engine::RectTransform* root = UIFactory::Node("SoonWorldCard", parent, {0.5f, 0.5f}, {0.f, 0.f}, {cardSize, cardSize});
    UIFactory::Picture(root, "ui_card_tile", engine::Color(0.78f, 0.81f, 0.90f, 1.f))->type = engine::Image::Type::Simple;
    engine::RectTransform* inner = UIFactory::Fill("Inner", root, 44.f);
    // Moves the lower left corner to 44 across and 60 up, leaving a deeper strip of the tile
    // visible below the inner face than at its left side.
    inner->SetOffsetMin({44.f, 60.f});
    engine::Image* innerImage = UIFactory::Picture(inner, "ui_card_inner", engine::Color(0.27f, 0.31f, 0.52f, 1.f));
    innerImage->type = engine::Image::Type::Simple;
    // Decoration only: with raycasts off, the inner face does not catch touches meant for what
    // lies under it, such as a scroll drag.
    innerImage->raycastTarget = false;
    engine::RectTransform* look = UIFactory::Node("Look", root, {0.5f, 0.5f}, {0.f, 0.f}, {cardSize, cardSize});
    UIFactory::Picture(UIFactory::Node("Planet", look, {0.5f, 0.5f}, {0.f, 60.f}, {330.f, 330.f}), "ui_card_soon")
        ->raycastTarget = false;
    engine::Text* label = UIFactory::Label(UIFactory::Node("Label", look, {0.5f, 0.f}, {0.f, 150.f}, {520.f, 110.f}),
                                           "Soon", 90, engine::Color::white());
    // Lets the text size adapt to the 520 by 110 box, so a longer word in place of "Soon" can
    // still fit.
    label->resizeTextForBestFit = true;
    return root->gameObject();
}

}  // namespace Game::Scene::MainScene::UI
