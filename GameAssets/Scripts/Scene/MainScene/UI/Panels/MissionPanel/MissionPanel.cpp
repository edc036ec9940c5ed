/*
 * Builds the scrolling list of mission cards each time the panel opens, then scrolls it to a card
 * whose reward is waiting. OnEnable creates and orders the cards, and a coroutine measures them
 * one frame later, when it moves the list. OnDisable hides the cards and empties missionList,
 * while m_builtCards carries them over to the next OnEnable, which destroys them. Create wires the
 * scroll view and sets MissionCard::Create as the card template.
 */
#include "Scene/MainScene/UI/Panels/MissionPanel/MissionPanel.h"

#include <algorithm>

#include "ApplicationManager.h"
#include "Scene/MainScene/UI/Panels/MissionPanel/MissionCard.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Game::Scene::MainScene::UI {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using Game::UI::UIFactory;

void MissionPanel::OnEnable() {
    // The stored instance ID is checked before the pointer is used, since a card object may
    // already be gone by the next opening and its pointer would then dangle.
    for (const auto& [card, id] : m_builtCards)
        if (engine::Object::IsAlive(id)) engine::Object::Destroy(card);
    m_builtCards.clear();
    // Both fields are set late in Create, so an OnEnable that runs before then stops here without
    // building anything.
    if (!m_missionCardTemplate || !m_missionCardParent) return;
    {
    engine::ConstructionScope scope;
    for (const GameAssets::MissionData& mission : ApplicationManager::assets().missions) {
        if (mission.IsReserved()) continue;  // the catalog's unused slots
        MissionCard* card = m_missionCardTemplate(m_missionCardParent);
        // The card keeps a pointer into the catalog, so the missions must stay in place while
        // cards exist. It is set before Initialize so that the card has its mission by then.
        card->mission = &mission;
        card->Initialize();
        missionList.push_back(card);
        m_builtCards.emplace_back(card->gameObject(), card->gameObject()->GetInstanceID());
    }
    }
    // Completed missions sink to the bottom, keeping their order.
    const GameDatas& datas = ApplicationManager::datas();
    // Going through missionList in catalog order is what keeps the completed cards in order. With
    // A, B, C, D and A and C completed, moving A gives B, C, D, A, and moving C gives B, D, A, C.
    for (MissionCard* card : missionList)
        if (datas.GetMissionCompleteState(card->missionIndex())) card->transform()->SetAsLastSibling();
    // Shows the top of the list until the coroutine picks the final position on a later frame.
    if (auto* scroll = m_missionCardParent->gameObject()->GetComponentInParent<engine::ScrollRect>())
        scroll->SetVerticalNormalizedPosition(1.f);
    StartCoroutine(ScrollToFirstClaimable());
}

float MissionPanel::ScrollOffsetOf(const MissionCard* card) const {
    if (!card || !m_missionCardParent) return 0.f;
    auto* scroll = m_missionCardParent->gameObject()->GetComponentInParent<engine::ScrollRect>();
    if (!scroll) return 0.f;
    // Create assigns the content but no viewport; without one, the scroll object's own rect is the
    // visible area.
    const RectTransform* view =
        scroll->viewport ? scroll->viewport : scroll->gameObject()->GetComponent<RectTransform>();
    const auto* rect = card->gameObject()->GetComponent<RectTransform>();
    // Cards sit from the list's top edge down: their top is the distance to scroll.
    const float top = -rect->anchoredPosition().y - rect->rect().height * (1.f - rect->pivot().y);
    // A list shorter than the view has range 0, so the result is 0 whatever the card. For a card
    // 200 high with pivot y 0.5 at y -346, top is 346 - 100 = 246 and the offset 224, provided the
    // range is at least that.
    const float range = std::max(0.f, m_missionCardParent->rect().height - view->rect().height);
    const float spacing = 22.f;  // a sliver of the card above, so the list reads as scrolled
    return std::clamp(top - spacing, 0.f, range);
}

// Once the cards are laid out, the first claimable card in list
// order comes to the top of the view; with none the list stays at its top.
engine::Routine MissionPanel::ScrollToFirstClaimable() {
    co_await engine::NextFrame{};
    if (!m_missionCardParent) co_return;
    // ScrollOffsetOf reads card positions and the content height, so the layout has to be current
    // before it is called.
    engine::LayoutRebuilder::Rebuild(m_missionCardParent);
    const engine::Transform* list = m_missionCardParent->transform();
    const MissionCard* first = nullptr;
    // Walks the children rather than missionList because completed cards were moved among the
    // siblings. The activeSelf test passes over cards hidden by OnDisable, should any still be
    // attached.
    for (int i = 0; i < list->childCount() && !first; ++i) {
        const auto* card = list->GetChild(i)->gameObject()->GetComponent<MissionCard>();
        if (card && card->gameObject()->activeSelf() && card->canBeClaimed()) first = card;
    }
    Vector2 at = m_missionCardParent->anchoredPosition();
    at.y = ScrollOffsetOf(first);
    m_missionCardParent->SetAnchoredPosition(at);
}

void MissionPanel::OnDisable() {
    // The cards are hidden now and destroyed at the next opening: a destroy asked for while the
    // scene tears the panel down would outlive the cards it names.
    for (MissionCard* card : missionList) card->gameObject()->SetActive(false);
    // Only the working list is emptied; m_builtCards must keep its entries, or the next opening
    // could not destroy these cards.
    missionList.clear();
    AUIPanel::OnDisable();
}

MissionPanel* MissionPanel::Create(RectTransform* parent) {
    RectTransform* root = UIFactory::Fill("MissionPanel", parent);
    UIFactory::Picture(root, "ui_backdrop_club", UIFactory::kBackdrop);
    auto* panel = root->gameObject()->AddComponent<MissionPanel>();
    engine::Text* title = nullptr;
    panel->m_backButton = UIFactory::PanelHeader(root, "Missions", 40.f, 640.f, &title);
    title->resizeTextForBestFit = true;

    RectTransform* view = UIFactory::Fill("Scroll", root);
    view->SetOffsetMin({40.f, 40.f});
    view->SetOffsetMax({-40.f, -230.f});
    UIFactory::Picture(view, "ui_panel_dark", Color(1.f, 1.f, 1.f, 0.28f));
    view->gameObject()->AddComponent<engine::RectMask2D>();
    RectTransform* content = RectTransform::Create("Content", view);
    // Anchored and pivoted at the top edge, the content rests at y 0 and moves up as y grows, so
    // ScrollToFirstClaimable can use the offset directly as anchoredPosition.y.
    content->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    content->SetPivot({0.5f, 1.f});
    content->SetSizeDelta({0.f, 0.f});
    auto* column = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    column->padding = {20.f, 20.f, 24.f, 24.f};
    column->spacing = 22.f;
    column->childForceExpandHeight = false;
    // The content takes its height from the cards, which gives ScrollOffsetOf its scroll range.
    content->gameObject()->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->inertia = true;
    panel->m_missionCardParent = content;
    panel->m_missionCardTemplate = &MissionCard::Create;
    root->gameObject()->SetActive(false);
    return panel;
}

}  // namespace Game::Scene::MainScene::UI
