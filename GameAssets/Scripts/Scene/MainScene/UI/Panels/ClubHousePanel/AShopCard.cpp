/*
 * Builds the look of a shop card, connects its parts to an AShopCard and redraws them from a
 * state. BuildLook creates the nodes, then Wire finds them by path, adds the button and puts the
 * card in the locked state. Later SetState and SetPicture change what is shown, while a press
 * leaves through onSelect with the card's id and type. The node names in BuildLook and the paths
 * in Wire have to stay in step.
 */
#include "Scene/MainScene/UI/Panels/ClubHousePanel/AShopCard.h"

#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/render/Assets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Game::Scene::MainScene::UI {

using Game::UI::UIFactory;

void AShopCard::Awake() {
    // The button must be assigned before Awake runs; without one nothing is bound and OnDestroy
    // has nothing to undo.
    if (!m_selectButton) return;
    m_selectButton->onClick.Add(this, &AShopCard::OnSelectButtonPressed);
    m_boundButtonId = m_selectButton->GetInstanceID();
}

void AShopCard::OnDestroy() {
    // The button can be destroyed before the card, so it is looked up by the id saved in Awake
    // before its pointer is used.
    if (m_selectButton && m_boundButtonId && engine::Object::IsAlive(m_boundButtonId))
        m_selectButton->onClick.Remove(this, &AShopCard::OnSelectButtonPressed);
}

void AShopCard::OnSelectButtonPressed() {
    if (onSelect.HasHandlers()) onSelect.Invoke(m_id, m_type);
}

void AShopCard::SetState(State s) {
    m_state = s;
    // Lock and outline are independent. LockedSelected shows the lock, the grey picture and the
    // outline, but no tick, since the tick is for Selected alone.
    const bool locked = s == State::Locked || s == State::LockedSelected;
    const bool outlined = s == State::Selected || s == State::LockedSelected;
    if (m_lock) m_lock->SetActive(locked);
    if (m_skinImage) m_skinImage->material = locked ? m_lockedMaterial : nullptr;
    if (m_selectOutline) m_selectOutline->SetEnabled(outlined);
    if (m_background) m_background->SetColor(locked ? m_backgroundLockColor : m_backgroundUnlockColor);
    if (m_selectTickMark) m_selectTickMark->SetActive(s == State::Selected);
    // Only a plain locked card gets the bold colour; LockedSelected takes the tick colour like the
    // unlocked states.
    if (m_stateBackground) m_stateBackground->SetColor(s == State::Locked ? m_backgroundBoldColor : m_backgroundTickColor);
    // Both icons go off first and at most one comes back, so a card given another type does not
    // keep its old icon. The type must be set before this call.
    if (m_instagramIcon) m_instagramIcon->gameObject()->SetActive(false);
    if (m_missionIcon) m_missionIcon->gameObject()->SetActive(false);
    if (m_type == Type::Instagram && m_instagramIcon) m_instagramIcon->gameObject()->SetActive(true);
    if (m_type == Type::Mission && m_missionIcon) m_missionIcon->gameObject()->SetActive(true);
}

// A sprite the art does not have leaves the picture empty rather than failing.
void AShopCard::SetPicture(const std::string& sprite) {
    if (!m_skinImage) return;
    m_skinImage->SetSprite(sprite.empty() ? nullptr : engine::Assets::GetSprite(sprite));
}

engine::RectTransform* AShopCard::BuildLook(engine::RectTransform* parent, const std::string& name) {
    engine::RectTransform* root = UIFactory::Node(name, parent, {0.5f, 0.5f}, {0.f, 0.f}, {cardSize, cardSize});
    // Square pictures on square cards: drawn whole, as nine-slicing leaves seams at the grid's scale.
    UIFactory::Picture(root, "ui_card_tile")->type = engine::Image::Type::Simple;
    engine::RectTransform* inner = UIFactory::Fill("StateBackground", root, 44.f);
    // Replaces the lower left inset only: the left edge stays at 44 and the bottom one grows from
    // 44 to 60.
    inner->SetOffsetMin({44.f, 60.f});
    engine::Image* innerImage = UIFactory::Picture(inner, "ui_card_inner");
    innerImage->type = engine::Image::Type::Simple;
    // Here and on the parts below, presses pass through to the root picture, which is the graphic
    // of the button.
    innerImage->raycastTarget = false;
    // The outline frames the card; the marks are drawn over it.
    engine::RectTransform* outline = UIFactory::Fill("Outline", root, -14.f);
    // The inset of -14 lets the outline reach 14 units beyond the card on each side.
    engine::Image* outlineImage = UIFactory::Picture(outline, "ui_card_outline");
    outlineImage->type = engine::Image::Type::Simple;
    outlineImage->raycastTarget = false;
    // The pictures and marks keep the proportions of a full-size card whatever the grid's cell.
    engine::RectTransform* look = UIFactory::Node("Look", root, {0.5f, 0.5f}, {0.f, 0.f}, {cardSize, cardSize});
    engine::RectTransform* skin = UIFactory::Node("Skin", look, {0.5f, 0.5f}, {0.f, 14.f}, {440.f, 440.f});
    engine::Image* skinImage = UIFactory::Picture(skin, "");
    skinImage->preserveAspect = true;
    skinImage->raycastTarget = false;
    // In a corner, so the grey picture still tells what is locked.
    engine::RectTransform* lock = UIFactory::Node("Lock", look, {1.f, 0.f}, {-120.f, 130.f}, {190.f, 190.f});
    UIFactory::Picture(lock, "ui_card_lock")->raycastTarget = false;
    engine::RectTransform* tick = UIFactory::Node("Tick", look, {1.f, 1.f}, {-105.f, -105.f}, {160.f, 160.f});
    UIFactory::Picture(tick, "ui_card_tick")->raycastTarget = false;
    engine::RectTransform* insta = UIFactory::Node("InstagramIcon", look, {0.f, 1.f}, {100.f, -100.f}, {150.f, 150.f});
    UIFactory::Picture(insta, "ui_icon_instagram")->raycastTarget = false;
    // Shares its corner with the Instagram icon, which works because SetState shows no more than
    // one of them.
    engine::RectTransform* mission = UIFactory::Node("MissionIcon", look, {0.f, 1.f}, {100.f, -100.f}, {150.f, 150.f});
    UIFactory::Picture(mission, "ui_icon_missions")->raycastTarget = false;
    engine::RectTransform* gold = UIFactory::Node("Gold", look, {0.f, 0.f}, {110.f, 110.f}, {150.f, 150.f});
    UIFactory::Picture(gold, "ui_icon_coin")->raycastTarget = false;
    return root;
}

void AShopCard::Wire(AShopCard* card, engine::RectTransform* root) {
    // Each path must name a node made by BuildLook, level by level, because the object found is
    // used at once.
    auto child = [root](const char* name) { return root->transform()->Find(name)->gameObject(); };
    card->m_background = root->gameObject()->GetComponent<engine::Image>();
    card->m_stateBackground = child("StateBackground")->GetComponent<engine::Image>();
    card->m_skinImage = child("Look/Skin")->GetComponent<engine::Image>();
    card->m_selectOutline = child("Outline")->GetComponent<engine::Image>();
    card->m_lock = child("Look/Lock");
    card->m_selectTickMark = child("Look/Tick");
    card->m_instagramIcon = child("Look/InstagramIcon")->GetComponent<engine::Image>();
    card->m_missionIcon = child("Look/MissionIcon")->GetComponent<engine::Image>();
    card->m_goldImage = child("Look/Gold")->GetComponent<engine::Image>();
    // SetState leaves this coin alone, so it stays hidden until other code shows it.
    card->m_goldImage->gameObject()->SetActive(false);
    // Has to exist before the SetState call below, which puts it on the picture of a locked card.
    card->m_lockedMaterial = engine::Graphic::CreateGreyscaleMaterial();
    auto* button = root->gameObject()->AddComponent<Game::UI::PushButton>();
    button->targetGraphic = card->m_background;
    button->colors.pressedColor = engine::Color(0.85f, 0.87f, 0.92f, 1.f);
    card->m_selectButton = button;
    // Comes last because SetState skips parts that are still null; called earlier it would leave
    // them as they were built.
    card->SetState(State::Locked);
}

}  // namespace Game::Scene::MainScene::UI
