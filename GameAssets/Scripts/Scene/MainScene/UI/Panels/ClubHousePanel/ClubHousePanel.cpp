/*
 * Builds and runs a panel with three tabs of cards for characters, balls and planets. Create lays
 * out the hidden tree and stores the card factories, then Init, which needs both, fills the tabs
 * from the catalogs. Each time the panel is enabled it starts on the character tab. A card press
 * restores the look of the card pressed before, then updates the new card, the shared preview, the
 * hint and the action button. The pressed card is remembered apart from the saved selection, so a
 * locked character or ball can be looked at without being chosen, and planets change only through
 * the travel button.
 */
#include "Scene/MainScene/UI/Panels/ClubHousePanel/ClubHousePanel.h"

#include <algorithm>

#include "AnalyticsManager.h"
#include "ApplicationManager.h"
#include "Helpers/MathHelper.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "Scene/MainScene/UI/Panels/ClubHousePanel/SkinShopCardBall.h"
#include "Scene/MainScene/UI/Panels/ClubHousePanel/SkinShopCardCharacter.h"
#include "Scene/MainScene/UI/Panels/ClubHousePanel/SkinShopCardWorld.h"
#include "Scene/MainScene/UI/Panels/EndGamePanel.h"
#include "Scene/MainScene/UI/Panels/MissionPanel/MissionCard.h"
#include "Scene/MainScene/UI/Popup/PlanetQuitPopup.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/Easing.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Assets.h"
#include "engine/render/Display.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Game::Scene::MainScene::UI {

using Game::UI::PushButton;
using Game::UI::UIFactory;
using engine::Color;
using engine::RectTransform;
using engine::Vector2;

namespace {

// This ball is selectable without being unlocked, and the purchase code refuses it together with
// every lower id.
constexpr int kGoldenBallId = 1;
constexpr float kScrollSeconds = 0.5f;
// The tab bodies are laid out in grid units (cards of 650) and drawn at this scale.
constexpr float kBodyScale = 0.44f;
// Distance of the tab bodies' top edge from the top of the mother panel, in unscaled panel units.
constexpr float kBodyTop = -940.f;
// Dividing by the scale makes the drawn width come out at 960: the bodies are about 2182 grid
// units wide, and 2182 * 0.44 is 960.
constexpr float kBodyWidth = 960.f / kBodyScale;
constexpr Color kHintBlack{0.f, 0.f, 0.f, 1.f};

std::string FormatProgress(int value, int total) { return std::to_string(value) + " / " + std::to_string(total); }

// An empty catalog gives 0 instead of a division by zero, and a count above the total stays at a
// full bar. 3 of 12 gives 0.25.
float Ratio(int value, int total) { return total > 0 ? std::clamp(static_cast<float>(value) / total, 0.f, 1.f) : 0.f; }

// For the character maps, whose keys have gaps because disabled catalog entries get no card. An id
// without a card gives null.
AShopCard* Find(const std::map<int, AShopCard*>& cards, int id) {
    const auto it = cards.find(id);
    return it == cards.end() ? nullptr : it->second;
}

// For the ball and planet vectors, where the position is the catalog id. The sign is tested before
// the cast to size_t, so a negative id gives null and never becomes a huge index.
AShopCard* At(const std::vector<AShopCard*>& cards, int id) {
    return id >= 0 && id < static_cast<int>(cards.size()) ? cards[static_cast<size_t>(id)] : nullptr;
}

}  // namespace

// Null when the panel sits under another kind of UI manager or that manager has no main scene
// controller, so callers test the result before each use.
MainSceneManager* ClubHousePanel::scene() const {
    auto* ui = dynamic_cast<MainSceneUIManager*>(UIManager);
    return ui ? ui->sceneManager() : nullptr;
}

// ---- Building the cards ----

void ClubHousePanel::Init() {
    // A second call does nothing, which keeps cards and handlers from being added twice. When a
    // scroll rect is still unset the flag stays false, so a later call can do the work.
    if (m_initialized || !m_characterScrollRect || !m_ballScrollRect || !m_worldScrollRect) return;
    m_initialized = true;
    // Matches the tree built by Create, where the character body is the one left active. ShowPanel
    // hides whatever this points to.
    m_currentPanel = m_characterPanel;
    engine::ConstructionScope scope;
    const GameAssets& assets = ApplicationManager::assets();
    RectTransform* characters = m_characterScrollRect->content;
    // OnCharacterSelect has two overloads, so the cast is needed to pick the one for presses,
    // which ignores a drag and never forces the selection.
    const auto onCharacter = static_cast<void (ClubHousePanel::*)(int, Type)>(&ClubHousePanel::OnCharacterSelect);
    auto addCharacter = [&](int id, Type type) {
        AShopCard* card = m_characterCardTemplate(characters);
        card->Configure(id, type);
        card->onSelect.Add(this, onCharacter);
        return card;
    };
    // Cards are added to the content in the order premium, mission, Instagram, normal, and the
    // grid lays them out in that order. Each map is keyed by catalog index, not by position on
    // screen: with entry 1 disabled, entry 2 still has key 2.
    for (int i = 0; i < static_cast<int>(assets.premiumBasketers.size()); ++i)
        if (assets.premiumBasketers[static_cast<size_t>(i)].enabled) m_premiumCharacterCards[i] = addCharacter(i, Type::Premium);
    for (int i = 0; i < static_cast<int>(assets.missionBasketers.size()); ++i)
        if (assets.missionBasketers[static_cast<size_t>(i)].enabled) m_missionCharacterCards[i] = addCharacter(i, Type::Mission);
    if (ApplicationManager::config().game.enableInstagramPopup) m_instagramCharacterCard = addCharacter(0, Type::Instagram);
    for (int i = 0; i < static_cast<int>(assets.basketers.size()); ++i)
        if (assets.basketers[static_cast<size_t>(i)].enabled) m_characterCards[i] = addCharacter(i, Type::Normal);

    // Every ball gets a card, whatever its state, so that a card's position in m_ballCards equals
    // its ball id. Leaving one out would shift all the later ids; for the same reason ball 0 is
    // hidden below and not skipped.
    for (int id = 0; id < static_cast<int>(assets.balls.size()); ++id) {
        AShopCard* card = m_ballCardTemplate(m_ballScrollRect->content);
        card->Configure(id, Type::Normal);
        card->onSelect.Add([this](int ballId, Type) { OnBallSelect(ballId); }, this);
        m_ballCards.push_back(card);
    }
    // The plain ball is what every player has: it is not offered here.
    if (!m_ballCards.empty()) m_ballCards.front()->gameObject()->SetActive(false);

    // As with the balls, position in m_worldCards must equal the planet id, because WorldCard
    // looks cards up by index.
    for (int id = 0; id < static_cast<int>(assets.planets.size()); ++id) {
        AShopCard* card = m_worldCardTemplate(m_worldScrollRect->content);
        card->Configure(id, Type::Normal);
        card->onSelect.Add([this](int worldId, Type) { OnWorldSelect(worldId); }, this);
        m_worldCards.push_back(card);
    }
    // This extra card is not kept in m_worldCards, so it has no planet id, gets no press handler
    // here and does not count in the progress total.
    if (m_soonWorldCardTemplate) m_soonWorldCardTemplate(m_worldScrollRect->content);

    // Subscribed once the cards exist, so an unlock during a round updates its card even while the
    // panel is hidden.
    SubscribeUnlocks(true);
    if (m_ballPanel) m_ballPanel->SetActive(false);
    gameObject()->SetActive(false);
}

// ---- Lifecycle ----

void ClubHousePanel::Awake() {
    // Binds a button that may be missing and notes its instance id, by which OnDestroy picks the
    // buttons that were given a handler.
    auto bind = [this](PushButton* button, void (ClubHousePanel::*handler)()) {
        if (!button) return;
        button->onClick.Add(this, handler);
        m_boundButtons.push_back(button->GetInstanceID());
    };
    bind(m_characterShopButton, &ClubHousePanel::InitializeCharacterPanel);
    bind(m_ballShopButton, &ClubHousePanel::InitializeBallPanel);
    bind(m_worldShopButton, &ClubHousePanel::InitializeWorldPanel);
    bind(m_buyButton, &ClubHousePanel::OnBuyBallClick);
    bind(m_travelButton, &ClubHousePanel::OnTravelClick);
    AUIPanel::Awake();
}

void ClubHousePanel::Start() {
    if (m_shopButton) {
        m_shopButton->onClick.Add([this] {
            if (MainSceneManager* s = scene()) s->OpenShop();
        }, this);
        // Recorded by hand because this button is bound outside the bind helper in Awake; without
        // the id OnDestroy would pass over it.
        m_boundButtons.push_back(m_shopButton->GetInstanceID());
    }
    if (m_instagramLikeButton) {
        m_instagramLikeButton->onClick.Add(this, &ClubHousePanel::OpenInstagram);
        m_boundButtons.push_back(m_instagramLikeButton->GetInstanceID());
    }
    // A screen shorter than the reference shape gets the compact layout.
    if (m_motherPanel && engine::Display::isOpen() && engine::Display::outputWidth() > 0) {
        // The height the screen would have at the canvas's reference width. If it is 200 units
        // less than the reference height, the mother panel's size delta becomes -200; a taller
        // screen is held at 0 by the min. SizeLayout reads this negative value as the sign for the
        // compact layout.
        const float height = engine::Canvas::referenceWidth * engine::Display::outputHeight() / engine::Display::outputWidth();
        m_motherPanel->SetSizeDelta({0.f, std::min(0.f, height - engine::Canvas::referenceHeight)});
    }
    StartCoroutine(SizeLayout());
}

// Chooses the normal or compact sizes for the three tabs one frame after Start, which has set the
// mother panel's size delta by then. It works on the grids and layout elements that TabBody put in
// the panel's lists.
engine::Routine ClubHousePanel::SizeLayout() {
    co_await engine::NextFrame{};
    m_compact = m_motherPanel && m_motherPanel->sizeDelta().y < 0.f;
    const float cell = m_compact ? compactCellSize : cellSize;
    for (engine::GridLayoutGroup* grid : m_grids) {
        if (!grid) continue;
        grid->cellSize = {cell, cell};
        engine::Transform* content = grid->transform();
        // The grid resizes only the card itself; its pictures sit on the child "Look", drawn for a
        // side of 650, and have to be scaled along. A cell of 520 would give a scale of 0.8.
        // Children without a "Look" are left as they are.
        for (int i = 0; i < content->childCount(); ++i)
            if (engine::Transform* look = content->GetChild(i)->Find("Look"))
                look->SetLocalScale({cell / AShopCard::cardSize, cell / AShopCard::cardSize, 1.f});
    }
    for (engine::LayoutElement* layout : m_selectorLayouts)
        if (layout) layout->SetPreferredHeight(m_compact ? compactBodyHeight : bodyHeight);
}

// Runs at each opening, so currencies changed elsewhere are read again and the panel comes back on
// the character tab whichever tab was open before.
void ClubHousePanel::OnEnable() {
    RefreshCurrencies();
    if (m_worldPanel) m_worldPanel->SetActive(false);
    SetWorldPreview(ApplicationManager::datas().selectedWorldId());
    StartCoroutine(OpenCharacterTabAtEndOfFrame());
}

// Opening the tab ends in ScrollTo, which reads rect heights and card positions. Waiting for the
// end of the frame lets the newly enabled panel be laid out first.
engine::Routine ClubHousePanel::OpenCharacterTabAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    InitializeCharacterPanel();
}

void ClubHousePanel::OnDestroy() {
    engine::TweenManager::Instance().KillByTarget(this);
    for (PushButton* button : {m_characterShopButton, m_ballShopButton, m_worldShopButton, m_buyButton, m_travelButton,
                               m_shopButton, m_instagramLikeButton}) {
        if (!button) continue;
        const uint64_t id = button->GetInstanceID();
        if (std::find(m_boundButtons.begin(), m_boundButtons.end(), id) == m_boundButtons.end()) continue;
        if (engine::Object::IsAlive(id)) button->onClick.RemoveOwner(this);
    }
    // The destructor makes the same call; the flag in SubscribeUnlocks turns the second one into a
    // no-op.
    SubscribeUnlocks(false);
    AUIPanel::OnDestroy();
}

// Init runs on the hidden panel, which wakes only when first shown: a panel never shown gets no
// OnDestroy, so its class-wide subscriptions are dropped here as well.
ClubHousePanel::~ClubHousePanel() { SubscribeUnlocks(false); }

// Adds or removes both static event handlers as a pair. The flag makes repeated calls harmless,
// which matters because both OnDestroy and the destructor unsubscribe. These events outlive the
// panel, so a handler left behind would call into a destroyed object.
void ClubHousePanel::SubscribeUnlocks(bool subscribe) {
    if (subscribe == m_unlocksSubscribed) return;
    m_unlocksSubscribed = subscribe;
    if (subscribe) {
        EndGamePanel::onCharacterUnlocked.Add(this, &ClubHousePanel::OnCharacterUnlocked);
        MainSceneManager::OnMissionCharacterUnlocked.Add(this, &ClubHousePanel::OnMissionCharacterUnlocked);
    } else {
        EndGamePanel::onCharacterUnlocked.Remove(this, &ClubHousePanel::OnCharacterUnlocked);
        MainSceneManager::OnMissionCharacterUnlocked.Remove(this, &ClubHousePanel::OnMissionCharacterUnlocked);
    }
}

// Back from the browser after the follow page: the Instagram character is the reward.
void ClubHousePanel::OnApplicationPause(bool paused) {
    // Acts only on a resume that follows OpenInstagram. If the panel is not active at that moment
    // the flag is kept, and a later resume with the panel open gives the reward.
    if (paused || !m_instagramOpened || !gameObject()->activeInHierarchy()) return;
    // Cleared before the reward is given, so the next resume does not grant it again.
    m_instagramOpened = false;
    ApplicationManager::datas().SetIsInstagramCharacterUnlocked(true);
    ApplicationManager::datas().SaveDatas();
    // Forced, because the Instagram card is normally the one already pressed: without the flag the
    // same-card test would return early and leave it in its locked look.
    OnCharacterSelect(0, Type::Instagram, true);
    if (MainSceneManager* s = scene()) s->UpdateMissionValue(static_cast<int>(Types::MissionType::follow_instagram), 1, false);
}

// ---- Events from elsewhere ----

void ClubHousePanel::OnCharacterUnlocked(int characterId) {
    if (characterId < 0 || characterId >= static_cast<int>(m_characterCards.size())) return;
    if (AShopCard* card = Find(m_characterCards, characterId)) card->SetState(State::Unlocked);
}

void ClubHousePanel::OnMissionCharacterUnlocked(int characterId) {
    // A character that is disabled in the catalog has no card; Find then gives null and the event
    // has no effect here.
    if (AShopCard* card = Find(m_missionCharacterCards, characterId)) card->SetState(State::Unlocked);
}

// Brings the planet tab in line with the saved planet after it has changed. If the pressed card is
// already that planet, only the travel button has to go; otherwise the mark, the preview and the
// currencies are updated too.
void ClubHousePanel::OnWorldUpdate() {
    const int selected = ApplicationManager::datas().selectedWorldId();
    // The planet travelled to is the current one now: nothing left to travel to.
    if (m_travelButton && m_worldSelectedCard == selected) m_travelButton->gameObject()->SetActive(false);
    if (m_worldSelectedCard == selected) return;
    if (AShopCard* old = At(m_worldCards, m_worldSelectedCard)) old->SetState(State::Unlocked);
    if (AShopCard* now = At(m_worldCards, selected)) now->SetState(State::Selected);
    m_worldSelectedCard = selected;
    SetWorldPreview(selected);
    RefreshCurrencies();
}

// ---- Tabs ----

void ClubHousePanel::ShowPanel(engine::GameObject* body, PushButton* tab) {
    // Hiding comes before showing, so reopening the tab that is already open leaves its body
    // active. In the reverse order the body would be switched off again.
    if (m_currentPanel) m_currentPanel->SetActive(false);
    if (body) body->SetActive(true);
    m_currentPanel = body;
    if (!m_shopButtonsOutline || !tab) return;
    auto* tabRect = tab->gameObject()->GetComponent<RectTransform>();
    // A quick second tab press can come within the 0.15 s slide. The running tween is dropped
    // first so that two tweens do not pull the outline to different tabs.
    engine::TweenManager::Instance().KillByTarget(m_shopButtonsOutline);
    // The tab's anchored position can be used directly because Create gives the tabs and the
    // outline the same parent and the same anchor.
    engine::UITweens::AnchorPosition(m_shopButtonsOutline, tabRect->anchoredPosition(), 0.15f).SetEase(engine::Ease::OutQuad);
}

// Leaves any locked card the player was looking at and returns to the saved character. The buttons
// of the other tabs are hidden here because all action buttons share one place in the preview.
void ClubHousePanel::InitializeCharacterPanel() {
    SetWorldPreview(ApplicationManager::datas().selectedWorldId());
    if (m_ballSelectedImage) m_ballSelectedImage->gameObject()->SetActive(false);
    if (m_characterSelectedImage) m_characterSelectedImage->gameObject()->SetActive(true);
    // The hint only shows once a locked card is pressed; the selection below may leave it hidden.
    if (m_missionText) m_missionText->gameObject()->SetActive(false);
    if (m_travelButton) m_travelButton->gameObject()->SetActive(false);
    if (m_buyButton) m_buyButton->gameObject()->SetActive(false);
    ShowPanel(m_characterPanel, m_characterShopButton);
    const GameDatas& datas = ApplicationManager::datas();
    // Counts the normal characters only; premium, mission and Instagram cards are kept elsewhere
    // and do not enlarge the total.
    const int total = static_cast<int>(m_characterCards.size());
    if (m_characterProgressionText) m_characterProgressionText->SetText(FormatProgress(datas.unlockedCharacterCount(), total));
    if (m_characterProgressionFillBar) m_characterProgressionFillBar->SetFillAmount(Ratio(datas.unlockedCharacterCount(), total));
    ShowDistanceHint();
    int id = datas.selectedCharacterId();
    auto type = static_cast<Type>(datas.selectedCharacterType());
    // A selection from an old save that no card shows any more: the first character takes its place.
    const bool stale = !CharacterCard(id, type);
    if (stale) {
        id = 0;
        type = Type::Normal;
    }
    // A replaced selection is forced: character 0 of the normal type may equal the remembered
    // pressed card, and the early return would then leave the outdated selection in the save data.
    OnCharacterSelect(id, type, stale);
    // Repeated here because OnCharacterSelect returns early when the saved character is still the
    // pressed one, while the shared name label may still hold a ball's or planet's name.
    SetCharacterPreview(id, type);
    ScrollTo(m_characterScrollRect, CharacterCard(id, type));
}

// Writes the hint for the current planet's next goal without making it visible. With 4 goals, goal
// index 0 to 2 promises a character, index 3 a planet, and index 4 or more means all distances are
// reached, so the text is about travelling.
void ClubHousePanel::ShowDistanceHint() {
    const GameDatas& datas = ApplicationManager::datas();
    const auto& goals = ApplicationManager::config().game.characterUnlockDistance;
    const int g = datas.GetWorldCurrentGoal(datas.selectedWorldId());
    const int n = static_cast<int>(goals.size());
    std::string text;
    if (g < n) {
        const int distance = static_cast<int>(goals[static_cast<size_t>(std::clamp(g, 0, n - 1))]);
        text = "Score after " + std::to_string(distance) +
               (g == n - 1 ? "ft to unlock a new planet" : "ft to unlock a new character");
    } else {
        // Without a scene controller the last planet is worked out from the catalog: with 5
        // planets, planet 4 is the last, since 4 + 1 >= 5.
        const MainSceneManager* s = scene();
        const bool last = s ? s->IsLastPlanet()
                            : datas.selectedWorldId() + 1 >= static_cast<int>(ApplicationManager::assets().planets.size());
        // When the next planet is already open, or there is none, a perfect shot has nothing to
        // unlock, so the player is sent to the planet tab instead.
        text = last || datas.IsWorldUnlocked(datas.selectedWorldId() + 1)
                   ? "Open the World Tab to travel to an other planet !"
                   : "Make a Perfect Shot to travel to a new planet !";
    }
    ShowHint(text, kHintBlack);
}

// Sets text and colour only. Showing or hiding the label is up to the callers, which is why some
// of them prepare a hint that stays hidden until a locked card is pressed.
void ClubHousePanel::ShowHint(const std::string& text, Color color) {
    if (!m_missionText) return;
    m_missionText->SetText(text);
    m_missionText->SetColor(color);
}

// ---- Characters ----

AShopCard* ClubHousePanel::CharacterCard(int id, Type type) const {
    // The type can come from a cast of a saved number, so a code outside the enum is possible; it
    // falls through to the null at the end, which InitializeCharacterPanel treats as an outdated
    // selection.
    switch (type) {
        case Type::Normal: return Find(m_characterCards, id);
        case Type::Premium: return Find(m_premiumCharacterCards, id);
        // There is a single Instagram card, so only id 0 is valid. It is null when the Instagram
        // popup is switched off in the configuration.
        case Type::Instagram: return id == 0 ? m_instagramCharacterCard : nullptr;
        case Type::Mission: return Find(m_missionCharacterCards, id);
    }
    return nullptr;
}

// The entry for presses. One that arrives while the list is being dragged belongs to the scroll
// and is ignored; the panel's own calls use the other overload and skip this test.
void ClubHousePanel::OnCharacterSelect(int characterId, Type type) {
    if (Dragging(m_characterScrollRect)) return;
    OnCharacterSelect(characterId, type, false);
}

// Makes a card the pressed one. An available character is also stored as the selection and handed
// to the scene; a locked one is only previewed with a hint on how to get it, and the saved
// selection stays as it was.
void ClubHousePanel::OnCharacterSelect(int characterId, Type type, bool forceSelect) {
    // Both id and type are compared because the ids of the catalogs overlap: mission character 2
    // and normal character 2 are different cards.
    if (!forceSelect && characterId == m_characterSelectedCardId && type == m_lastCharacterType) return;
    AShopCard* card = CharacterCard(characterId, type);
    if (!card) return;
    // Has to run before the new state is set and before the remembered id and type change. In a
    // forced call the old and new card can be the same one, and restoring it later would wipe its
    // selected look.
    RestoreCharacterCard();
    if (m_instagramLikeButton) m_instagramLikeButton->gameObject()->SetActive(false);
    if (m_missionText) m_missionText->gameObject()->SetActive(false);
    GameDatas& datas = ApplicationManager::datas();
    const bool available = SkinShopCardCharacter::IsAvailable(characterId, type);
    if (available) {
        // Compared before the setters below overwrite the stored values, so the scene rebuilds its
        // character only on a real change and not each time the tab is opened.
        const bool changed = datas.selectedCharacterId() != characterId || datas.selectedCharacterType() != static_cast<int>(type);
        datas.SetSelectedCharacterId(characterId);
        datas.SetSelectedCharacterType(static_cast<int>(type));
        card->SetState(State::Selected);
        if (changed)
            if (MainSceneManager* s = scene()) s->UpdateBasketer();
        Play(m_selectSound);
    } else {
        card->SetState(State::LockedSelected);
        Play(m_lockedSound);
        if (type == Type::Instagram) {
            if (m_instagramLikeButton) m_instagramLikeButton->gameObject()->SetActive(true);
        } else if (type == Type::Mission) {
            const GameAssets& assets = ApplicationManager::assets();
            const auto it = assets.missionBasketersUnlockConditions.find(characterId);
            if (it != assets.missionBasketersUnlockConditions.end()) {
                // Type and level are checked against the mission catalog before use. The cast to
                // size_t turns a negative value into a very large one, so the upper bound test
                // alone rejects it as well.
                const auto m = static_cast<size_t>(it->second.missionType);
                const auto l = static_cast<size_t>(it->second.missionLevel);
                if (m < assets.missions.size() && l < assets.missions[m].levels.size())
                    ShowHint(MissionCard::FormatDescription(assets.missions[m].description, assets.missions[m].levels[l].quantity),
                             kHintBlack);
            }
            if (m_missionText) m_missionText->gameObject()->SetActive(true);
        } else {
            ShowDistanceHint();
            if (m_missionText) m_missionText->gameObject()->SetActive(true);
        }
    }
    // From here on this card is the one RestoreCharacterCard will put back at the next press; the
    // type, set at the end, belongs to the same pair.
    m_characterSelectedCardId = characterId;
    SetCharacterPreview(characterId, type);
    ScrollTo(m_characterScrollRect, card);
    m_lastCharacterType = type;
}

void ClubHousePanel::RestoreCharacterCard() {
    AShopCard* previous = CharacterCard(m_characterSelectedCardId, m_lastCharacterType);
    if (!previous) return;
    // Availability is asked again instead of remembering the earlier state, since the character
    // may have been unlocked while its card was the pressed one.
    previous->SetState(SkinShopCardCharacter::IsAvailable(m_characterSelectedCardId, m_lastCharacterType) ? State::Unlocked
                                                                                                          : State::Locked);
}

// Shows name and picture of a character, grey when it is not available yet. An id without a
// catalog entry clears both the name and the sprite, so the previous character does not stay on
// show.
void ClubHousePanel::SetCharacterPreview(int id, Type type) {
    const GameAssets::BasketerData* entry = SkinShopCardCharacter::Entry(id, type);
    SetPreviewName(entry ? entry->name : "");
    if (!m_characterSelectedImage) return;
    m_characterSelectedImage->SetSprite(entry ? engine::Assets::GetSprite(entry->shopPreview) : nullptr);
    const bool available = SkinShopCardCharacter::IsAvailable(id, type);
    // A null material puts the image back on its default one; without this the grey of a locked
    // character would carry over to the next one shown.
    m_characterSelectedImage->material = available ? nullptr : engine::Graphic::CreateGreyscaleMaterial();
}

void ClubHousePanel::OpenInstagram() {
    AnalyticsManager::NewDesignEvent("instagram_ch_click", true, true, false, false);
    // The follow only counts once the page could be shown.
    if (engine::UrlOpener::OpenWebPage(ApplicationManager::config().application.instagramUrl)) m_instagramOpened = true;
}

// ---- Balls ----

AShopCard* ClubHousePanel::BallCard(int id) const { return At(m_ballCards, id); }

// Price in diamonds. A ball beyond the end of the cost list gives 0 rather than a read past its
// end.
int ClubHousePanel::BallPrice(int ballId) const {
    const auto& costs = ApplicationManager::config().game.ballCosts;
    return ballId >= 0 && ballId < static_cast<int>(costs.size()) ? costs[static_cast<size_t>(ballId)].gemPrice : 0;
}

// Opens the ball tab on the saved ball. The planet picture stays behind as the backdrop of the
// preview, and the buy button stays hidden until a ball is pressed.
void ClubHousePanel::InitializeBallPanel() {
    SetWorldPreview(ApplicationManager::datas().selectedWorldId());
    if (m_ballSelectedImage) m_ballSelectedImage->gameObject()->SetActive(true);
    if (m_characterSelectedImage) m_characterSelectedImage->gameObject()->SetActive(false);
    if (m_instagramLikeButton) m_instagramLikeButton->gameObject()->SetActive(false);
    if (m_missionText) m_missionText->gameObject()->SetActive(true);
    if (m_travelButton) m_travelButton->gameObject()->SetActive(false);
    ShowPanel(m_ballPanel, m_ballShopButton);
    if (m_buyButton) m_buyButton->gameObject()->SetActive(false);
    // Configured again at each opening with the card's own id, so marks left by presses during an
    // earlier visit are not relied on. This method sets no card state itself.
    for (AShopCard* card : m_ballCards) card->Configure(card->id(), Type::Normal);
    const int selected = ApplicationManager::datas().selectedBallId();
    // The plain ball, or a ball the catalog no longer has: nothing is pressed.
    if (selected == 0 || !BallCard(selected)) {
        ShowHint("", kHintBlack);
        SetPreviewName("");
        if (m_ballSelectedImage) m_ballSelectedImage->gameObject()->SetActive(false);
        // 0 stands for no pressed ball: OnBallSelect refuses that id and OnBuyBallClick returns
        // for it.
        m_ballSelectedCard = 0;
        return;
    }
    m_ballSelectedCard = selected;
    SetBallPreview(selected);
    ScrollTo(m_ballScrollRect, BallCard(selected));
}

void ClubHousePanel::RestoreBallCard(int ballId) {
    if (AShopCard* card = BallCard(ballId)) card->SetState(SkinShopCardBall::IsAvailable(ballId) ? State::Unlocked : State::Locked);
}

// Makes a ball the pressed one, with three outcomes. A golden or unlocked ball is selected; a ball
// with none in stock is only shown, with the buy button; a ball that is not unlocked but in stock
// is selected and can still be bought.
void ClubHousePanel::OnBallSelect(int ballId) {
    if (ballId == m_ballSelectedCard || Dragging(m_ballScrollRect)) return;
    AShopCard* card = BallCard(ballId);
    if (!card || ballId == 0) return;
    if (m_buyButton) m_buyButton->gameObject()->SetActive(false);
    RestoreBallCard(m_ballSelectedCard);
    // A negative price is raised to 0 before the cast, because as an unsigned 64-bit value -1
    // would be shown as an enormous number.
    if (m_buyButton)
        m_buyButton->SetText(
            Helpers::MathHelper::ConvertToEgineeringNotation(static_cast<uint64_t>(std::max(0, BallPrice(ballId)))));
    // A provisional state: the branch for a ball that can't be used replaces it with
    // LockedSelected.
    card->SetState(State::Selected);
    GameDatas& datas = ApplicationManager::datas();
    if (ballId == kGoldenBallId || datas.IsBallUnlocked(ballId)) {
        datas.SetSelectedBallId(ballId);
        if (MainSceneManager* s = scene()) s->UpdateBall();
        Play(m_selectSound);
    } else if (datas.GetBallCount(ballId) < 1) {
        // Neither unlocked nor in stock. The saved ball is not touched, so leaving the tab without
        // buying keeps the ball used so far.
        if (m_buyButton) m_buyButton->gameObject()->SetActive(true);
        card->SetState(State::LockedSelected);
        Play(m_lockedSound);
    } else {
        // In stock but not unlocked for good, for example a count of 2: the ball can be played
        // now, and the buy button stays visible for the permanent purchase.
        datas.SetSelectedBallId(ballId);
        if (MainSceneManager* s = scene()) s->UpdateBall();
        if (m_buyButton) m_buyButton->gameObject()->SetActive(true);
        Play(m_selectSound);
    }
    // OnBuyBallClick buys the ball remembered here, so it has to be the one whose price is on the
    // button.
    m_ballSelectedCard = ballId;
    if (m_ballSelectedImage) m_ballSelectedImage->gameObject()->SetActive(true);
    SetBallPreview(ballId);
    ScrollTo(m_ballScrollRect, card);
}

// Shows the ball's name, picture and tooltip, the last in the ball's own colour. An id outside the
// catalog changes nothing.
void ClubHousePanel::SetBallPreview(int ballId) {
    const auto& balls = ApplicationManager::assets().balls;
    if (ballId < 0 || ballId >= static_cast<int>(balls.size())) return;
    const GameAssets::BallData& ball = balls[static_cast<size_t>(ballId)];
    SetPreviewName(ball.name);
    if (m_ballSelectedImage) m_ballSelectedImage->SetSprite(engine::Assets::GetSprite(ball.ballSprite));
    ShowHint(ball.modifierTooltip, ball.ballColor);
}

// Buys the pressed ball for good and selects it. It reads the ball from m_ballSelectedCard and
// looks the price up again, so the text on the button has no part in what is charged.
void ClubHousePanel::OnBuyBallClick() {
    const int ballId = m_ballSelectedCard;
    GameDatas& datas = ApplicationManager::datas();
    AShopCard* card = BallCard(ballId);
    // Only a ball on show and not owned yet can be bought, so a second press never pays twice.
    if (!card || ballId <= kGoldenBallId || datas.IsBallUnlocked(ballId)) return;
    const int price = BallPrice(ballId);
    // With 50 diamonds and a price of 80 the shop opens and nothing is spent or unlocked; the ball
    // stays pressed, so the purchase can be tried again. Exactly 80 is enough.
    if (datas.diamonds() < price) {
        if (MainSceneManager* s = scene()) s->OpenShop();
        return;
    }
    datas.SetDiamonds(datas.diamonds() - price);
    datas.UnlockBall(ballId);
    datas.SetSelectedBallId(ballId);
    // Saved after payment, unlock and selection are all in place, so one save holds the complete
    // purchase.
    datas.SaveDatas();
    card->SetState(State::Selected);
    if (m_buyButton) m_buyButton->gameObject()->SetActive(false);
    if (MainSceneManager* s = scene()) s->UpdateBall();
    RefreshCurrencies();
    Play(m_purchaseSound);
    // Indexed by ball id, so ball 2 is reported as "permanent_red". The guard above has already
    // turned away ids 0 and 1, and an id of 6 or more is reported without a colour word.
    static const char* const kWords[] = {"", "", "red", "purple", "blue", "orange"};
    const std::string word = ballId >= 0 && ballId < 6 ? kWords[ballId] : "";
    AnalyticsManager::NewDesignEvent("ball_purchase", "type", "permanent_" + word, false);
}

// ---- Planets ----

AShopCard* ClubHousePanel::WorldCard(int id) const { return At(m_worldCards, id); }

// Opens the planet tab on the planet the player is on, whichever card was pressed during the last
// visit. Unlike the ball cards, no planet card leads to an action until another planet is pressed.
void ClubHousePanel::InitializeWorldPanel() {
    if (m_ballSelectedImage) m_ballSelectedImage->gameObject()->SetActive(false);
    if (m_characterSelectedImage) m_characterSelectedImage->gameObject()->SetActive(false);
    if (m_instagramLikeButton) m_instagramLikeButton->gameObject()->SetActive(false);
    if (m_buyButton) m_buyButton->gameObject()->SetActive(false);
    ShowPanel(m_worldPanel, m_worldShopButton);
    if (m_travelButton) m_travelButton->gameObject()->SetActive(false);
    const GameDatas& datas = ApplicationManager::datas();
    m_worldSelectedCard = datas.selectedWorldId();
    const int total = static_cast<int>(m_worldCards.size());
    if (m_worldProgressionText) m_worldProgressionText->SetText(FormatProgress(datas.unlockedWorldCount(), total));
    if (m_worldProgressionFillBar) m_worldProgressionFillBar->SetFillAmount(Ratio(datas.unlockedWorldCount(), total));
    if (m_missionText) {
        m_missionText->gameObject()->SetActive(false);
        m_missionText->SetColor(kHintBlack);
    }
    for (AShopCard* card : m_worldCards) card->Configure(card->id(), Type::Normal);
    SetWorldPreview(datas.selectedWorldId());
    // Separate from SetWorldPreview because the character and ball tabs use the planet picture as
    // well, but put their own name in the label.
    SetWorldName(datas.selectedWorldId());
    ScrollTo(m_worldScrollRect, WorldCard(m_worldSelectedCard));
}

// Only browses planets: it changes marks, preview and hint but never the saved planet. Travelling
// needs the button, which OnTravelClick handles.
void ClubHousePanel::OnWorldSelect(int worldId) {
    if (worldId == m_worldSelectedCard || Dragging(m_worldScrollRect)) return;
    AShopCard* card = WorldCard(worldId);
    if (!card) return;
    const GameDatas& datas = ApplicationManager::datas();
    const bool unlocked = datas.IsWorldUnlocked(worldId);
    // Travel is offered for an unlocked planet other than the current one. Pressing the current
    // planet hides the button, and a locked planet shows the unlock hint instead.
    if (m_travelButton) m_travelButton->gameObject()->SetActive(unlocked && worldId != datas.selectedWorldId());
    if (m_missionText) m_missionText->gameObject()->SetActive(!unlocked);
    if (!unlocked) ShowHint(PlanetUnlockHint(worldId), kHintBlack);
    // Uses the old m_worldSelectedCard, so it must come before the assignment at the end. The
    // current planet also loses its selected mark here while another card is pressed.
    if (AShopCard* previous = WorldCard(m_worldSelectedCard))
        previous->SetState(datas.IsWorldUnlocked(m_worldSelectedCard) ? State::Unlocked : State::Locked);
    card->SetState(unlocked ? State::Selected : State::LockedSelected);
    Play(unlocked ? m_selectSound : m_lockedSound);
    SetWorldPreview(worldId);
    SetWorldName(worldId);
    m_worldSelectedCard = worldId;
}

// The planet-quit prompt asks first; its answer makes the main scene travel.
void ClubHousePanel::OnTravelClick() {
    const GameDatas& datas = ApplicationManager::datas();
    const int worldId = m_worldSelectedCard;
    // The conditions under which the button is shown are tested again at the press, because the
    // current planet may have changed since the card was pressed.
    if (worldId == datas.selectedWorldId() || !WorldCard(worldId) || !datas.IsWorldUnlocked(worldId)) return;
    MainSceneManager* s = scene();
    if (!s) return;
    // The offer stays while the prompt asks, so a player who stays can still change their mind.
    if (s->UI() && s->UI()->HasPopup(typeid(PlanetQuitPopup))) {
        s->OpenPlanetQuitPopup(worldId);
        return;
    }
    // Without the prompt in this scene the journey starts at once, so the offer is withdrawn
    // first.
    if (m_travelButton) m_travelButton->gameObject()->SetActive(false);
    s->OnWorldChange(worldId);
}

// Explains how to open a locked planet, judging by the one before it. For planet 2 it asks for
// planet 1 to be unlocked first; once that is open it asks for its remaining goals and a perfect
// shot, and with all goals reached only for the shot. Planet 0 and ids outside the catalog give an
// empty text.
std::string ClubHousePanel::PlanetUnlockHint(int worldId) {
    const auto& planets = ApplicationManager::assets().planets;
    if (worldId <= 0 || worldId >= static_cast<int>(planets.size())) return "";
    const GameDatas& datas = ApplicationManager::datas();
    const int previous = worldId - 1;
    const std::string& name = planets[static_cast<size_t>(previous)].name;
    if (!datas.IsWorldUnlocked(previous)) return "Unlock " + name + " first";
    const int goals = static_cast<int>(ApplicationManager::config().game.characterUnlockDistance.size());
    if (datas.GetWorldCurrentGoal(previous) < goals)
        return "Reach every distance goal on " + name + ", then make a Perfect Shot to fly here";
    return "Make a Perfect Shot on " + name + " to fly here";
}

// Sets the planet picture behind the preview, grey while the planet is locked. An unknown id
// leaves the old picture in place, whereas SetWorldName clears the name in that case.
void ClubHousePanel::SetWorldPreview(int worldId) {
    const auto& planets = ApplicationManager::assets().planets;
    if (!m_worldSelectedImage || worldId < 0 || worldId >= static_cast<int>(planets.size())) return;
    m_worldSelectedImage->SetSprite(engine::Assets::GetSprite(planets[static_cast<size_t>(worldId)].shopPreview));
    m_worldSelectedImage->material =
        ApplicationManager::datas().IsWorldUnlocked(worldId) ? nullptr : engine::Graphic::CreateGreyscaleMaterial();
}

void ClubHousePanel::SetWorldName(int worldId) {
    const auto& planets = ApplicationManager::assets().planets;
    SetPreviewName(worldId >= 0 && worldId < static_cast<int>(planets.size()) ? planets[static_cast<size_t>(worldId)].name : "");
}

// ---- Shared ----

void ClubHousePanel::SetPreviewName(const std::string& name) {
    if (m_previewNameText) m_previewNameText->SetText(name);
}

// Slides the list until the card is centred in the view, as far as the list's ends allow.
// Positions run downwards from the top as negative y: a card at -900 in a view of 1000 gives 900 -
// 500 = 400. A card at -200 would give -300 and is held at 0, the top.
void ClubHousePanel::ScrollTo(engine::ScrollRect* scroll, AShopCard* card) {
    if (!scroll || !scroll->content || !card) return;
    RectTransform* content = scroll->content;
    // TabBody sets no viewport on its scroll rects, so for those the scroll rect's own object,
    // which also carries the mask, is measured.
    RectTransform* viewport = scroll->viewport ? scroll->viewport : scroll->gameObject()->GetComponent<RectTransform>();
    auto* cardRect = card->gameObject()->GetComponent<RectTransform>();
    const float viewHeight = viewport->rect().height;
    const float contentHeight = content->rect().height;
    // The inner max keeps the upper limit from going negative when the content is shorter than the
    // view; clamp requires its lower limit not to exceed its upper one.
    const float target =
        std::clamp(-cardRect->anchoredPosition().y - viewHeight * 0.5f, 0.f, std::max(0.f, contentHeight - viewHeight));
    // Leftover inertia from a swipe and an older scroll tween would both move the content against
    // the new tween, so both are stopped first.
    scroll->StopMovement();
    engine::TweenManager::Instance().KillByTarget(content);
    engine::UITweens::AnchorPositionY(content, target, kScrollSeconds).SetEase(engine::Ease::OutQuad);
}

bool ClubHousePanel::Dragging(const engine::ScrollRect* scroll) const { return scroll && scroll->dragging(); }

void ClubHousePanel::RefreshCurrencies() {
    const GameDatas& datas = ApplicationManager::datas();
    if (m_coinCountText) m_coinCountText->SetText(Helpers::MathHelper::ConvertToEgineeringNotation(datas.coins()));
    // Diamonds are a signed int while the formatter is given an unsigned 64-bit value; a negative
    // balance is shown as 0 instead of wrapping to a huge number.
    if (m_diamondCountText)
        m_diamondCountText->SetText(Helpers::MathHelper::ConvertToEgineeringNotation(static_cast<uint64_t>(std::max(0, datas.diamonds()))));
}

// Sounds are optional: a missing source means silence, and callers need no test of their own.
void ClubHousePanel::Play(engine::AudioSource* sound) const {
    if (sound) sound->Play();
}

void ClubHousePanel::ShowSample() {}

// ---- Layout ----

namespace {

// A dark box with an icon and an amount. The label is returned so that RefreshCurrencies can
// rewrite it, and best fit shrinks longer amounts to the fixed width.
engine::Text* Pill(RectTransform* parent, const char* name, const char* icon, Vector2 at) {
    RectTransform* pill = UIFactory::Node(name, parent, {0.5f, 1.f}, at, {340.f, 110.f});
    UIFactory::Picture(pill, "ui_panel_dark");
    UIFactory::Picture(UIFactory::Node("Icon", pill, {0.f, 0.5f}, {60.f, 0.f}, {88.f, 88.f}), icon)->preserveAspect = true;
    engine::Text* text = UIFactory::Label(UIFactory::Node("Amount", pill, {0.f, 0.5f}, {215.f, 2.f}, {230.f, 80.f}), "0", 50,
                                          Color::white(), engine::TextAnchor::MiddleLeft);
    text->resizeTextForBestFit = true;
    return text;
}

// Each sound gets a child object with its own source, so one starting does not replace the clip of
// another. The clip name serves as both object name and asset name.
engine::AudioSource* Sound(RectTransform* parent, const char* clip) {
    engine::GameObject* go = engine::GameObject::Create(clip, parent->gameObject());
    auto* source = go->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClip::Load(clip);
    return source;
}

// What Create needs from a finished tab. The two progress fields stay null for a tab without a
// progression row, which here is the ball tab.
struct Body {
    engine::GameObject* body = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::Text* progressText = nullptr;
    engine::Image* progressFill = nullptr;
};

// One tab body in grid units: an optional progression row above a scrolling grid of cards.
Body TabBody(RectTransform* bodies, const char* name, const char* progressIcon, ClubHousePanel* panel) {
    Body out;
    RectTransform* body = RectTransform::Create(name, bodies);
    auto* layout = body->gameObject()->AddComponent<engine::LayoutElement>();
    layout->SetPreferredHeight(ClubHousePanel::bodyHeight);
    // Registers the body's layout element with the panel, as is done for the grid further down.
    // SizeLayout goes through these lists, so a tab missing from them would keep its normal size
    // in the compact layout.
    panel->m_selectorLayouts.push_back(layout);
    float top = 0.f;
    if (progressIcon) {
        RectTransform* row = UIFactory::Node("Progression", body, {0.5f, 1.f}, {0.f, -95.f}, {kBodyWidth - 100.f, 170.f});
        UIFactory::Picture(UIFactory::Node("Icon", row, {0.f, 0.5f}, {85.f, 0.f}, {150.f, 150.f}), progressIcon)->preserveAspect = true;
        out.progressText = UIFactory::Label(UIFactory::Node("Count", row, {0.f, 0.5f}, {380.f, 0.f}, {380.f, 140.f}), "0 / 0", 96,
                                            Color::white(), engine::TextAnchor::MiddleLeft);
        out.progressFill = UIFactory::ProgressBar(row, "Bar", {1.f, 0.5f}, {-720.f, 0.f}, {1400.f, 96.f}, 0.f, true);
        top = 200.f;
    }
    RectTransform* view = UIFactory::Fill("Scroll", body);
    // Leaves the upper 200 units free for the progression row; without a row the scroll area fills
    // the whole body.
    view->SetOffsetMax({0.f, -top});
    UIFactory::Picture(view, "ui_panel_dark", Color(1.f, 1.f, 1.f, 0.28f));
    view->gameObject()->AddComponent<engine::RectMask2D>();
    RectTransform* content = RectTransform::Create("Content", view);
    // Content stretches across the view and hangs from its top edge, so y = 0 shows the first row
    // and a larger y moves further down the list. ScrollTo calculates with exactly this
    // arrangement.
    content->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    content->SetPivot({0.5f, 1.f});
    content->SetSizeDelta({0.f, 0.f});
    auto* grid = content->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {ClubHousePanel::cellSize, ClubHousePanel::cellSize};
    grid->spacing = {60.f, 60.f};
    grid->padding = {50.f, 50.f, 60.f, 60.f};
    grid->childAlignment = engine::TextAnchor::UpperCenter;
    panel->m_grids.push_back(grid);
    // Lets the content's height follow the number of card rows. ScrollTo takes its lower limit
    // from that height.
    content->gameObject()->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->inertia = true;
    out.body = body->gameObject();
    out.scroll = scroll;
    return out;
}

}  // namespace

// Builds the tree and fills the panel's fields but makes no cards; Init does that later with the
// factories stored near the end. The panel is returned hidden.
ClubHousePanel* ClubHousePanel::Create(RectTransform* parent) {
    using Style = UIFactory::ButtonStyle;
    RectTransform* root = UIFactory::Fill("ClubHousePanel", parent);
    UIFactory::Picture(root, "ui_backdrop_club", UIFactory::kBackdrop);
    RectTransform* mother = UIFactory::Fill("MotherPanel", root);
    auto* panel = root->gameObject()->AddComponent<ClubHousePanel>();
    panel->m_motherPanel = mother;

    engine::Text* title = nullptr;
    panel->m_backButton = UIFactory::PanelHeader(mother, "Club House", 0.f, 600.f, &title);
    title->resizeTextForBestFit = true;
    panel->m_shopButton = UIFactory::Button(mother, "ShopButton", "", Style::Round, {1.f, 1.f}, {-110.f, -110.f},
                                            {150.f, 150.f}, "ui_icon_shop");
    panel->m_coinCountText = Pill(mother, "Coins", "ui_icon_coin", {-190.f, -255.f});
    panel->m_diamondCountText = Pill(mother, "Diamonds", "ui_icon_diamond", {190.f, -255.f});

    // The preview of the pressed card, its hint and its action.
    RectTransform* preview = UIFactory::Node("Preview", mother, {0.5f, 1.f}, {0.f, -555.f}, {980.f, 440.f});
    UIFactory::Picture(preview, "ui_panel");
    RectTransform* stage = UIFactory::Node("Stage", preview, {0.f, 0.5f}, {240.f, 0.f}, {400.f, 400.f});
    // The planet picture is created before the character and ball pictures, so it is drawn behind
    // them as their backdrop.
    panel->m_worldSelectedImage = UIFactory::Picture(stage, "");
    panel->m_worldSelectedImage->preserveAspect = true;
    // The preview pictures are decoration and let presses pass through them.
    panel->m_worldSelectedImage->raycastTarget = false;
    panel->m_characterSelectedImage =
        UIFactory::Picture(UIFactory::Node("Character", preview, {0.f, 0.5f}, {240.f, 30.f}, {300.f, 360.f}), "");
    panel->m_characterSelectedImage->preserveAspect = true;
    panel->m_characterSelectedImage->raycastTarget = false;
    panel->m_ballSelectedImage =
        UIFactory::Picture(UIFactory::Node("Ball", preview, {0.f, 0.5f}, {240.f, 20.f}, {170.f, 170.f}), "");
    panel->m_ballSelectedImage->preserveAspect = true;
    panel->m_ballSelectedImage->raycastTarget = false;
    panel->m_previewNameText = UIFactory::Label(UIFactory::Node("Name", preview, {1.f, 0.5f}, {-275.f, 150.f}, {470.f, 80.f}),
                                                "", 56, UIFactory::kInk);
    panel->m_previewNameText->resizeTextForBestFit = true;
    panel->m_missionText = UIFactory::Label(UIFactory::Node("Hint", preview, {1.f, 0.5f}, {-275.f, 35.f}, {470.f, 150.f}), "",
                                            40, kHintBlack);
    panel->m_missionText->resizeTextForBestFit = true;
    panel->m_missionText->lineSpacing = 1.1f;
    // The buy, travel and follow buttons occupy the same place, so at most one may be visible. The
    // tab and select methods keep to this by hiding the buttons that do not apply.
    panel->m_buyButton = UIFactory::Button(preview, "BuyButton", "0", Style::Primary, {1.f, 0.5f}, {-275.f, -120.f},
                                           {400.f, 150.f}, "ui_icon_diamond");
    UIFactory::AddShine(panel->m_buyButton);
    panel->m_travelButton = UIFactory::Button(preview, "TravelButton", "Travel", Style::Primary, {1.f, 0.5f},
                                              {-275.f, -120.f}, {400.f, 150.f}, "ui_icon_planet");
    UIFactory::AddShine(panel->m_travelButton);
    panel->m_instagramLikeButton = UIFactory::Button(preview, "InstagramButton", "Follow", Style::Primary, {1.f, 0.5f},
                                                     {-275.f, -120.f}, {400.f, 150.f}, "ui_icon_instagram");
    for (PushButton* b : {panel->m_buyButton, panel->m_travelButton, panel->m_instagramLikeButton})
        b->gameObject()->SetActive(false);

    // The tab bar; the outline marks the open tab.
    const float tabY = -865.f;
    panel->m_characterShopButton = UIFactory::Button(mother, "CharactersTab", "Golfers", Style::Secondary, {0.5f, 1.f},
                                                     {-325.f, tabY}, {310.f, 140.f}, "ui_icon_golfer");
    panel->m_ballShopButton = UIFactory::Button(mother, "BallsTab", "Balls", Style::Secondary, {0.5f, 1.f}, {0.f, tabY},
                                                {310.f, 140.f}, "ui_icon_ball");
    panel->m_worldShopButton = UIFactory::Button(mother, "WorldsTab", "Planets", Style::Secondary, {0.5f, 1.f},
                                                 {325.f, tabY}, {310.f, 140.f}, "ui_icon_planet");
    // Starts on the character tab's position and is 30 units larger than a tab each way, so it
    // shows as a frame around it.
    panel->m_shopButtonsOutline = UIFactory::Node("TabOutline", mother, {0.5f, 1.f}, {-325.f, tabY}, {340.f, 170.f});
    UIFactory::Picture(panel->m_shopButtonsOutline, "ui_tab_outline")->raycastTarget = false;

    RectTransform* bodies = UIFactory::Node("Bodies", mother, {0.5f, 1.f}, {0.f, kBodyTop}, {kBodyWidth, bodyHeight});
    // With the pivot on the top edge the scaling shrinks the bodies towards their top, and the
    // position below, set again after the pivot change, refers to that edge.
    bodies->SetPivot({0.5f, 1.f});
    bodies->SetAnchoredPosition({0.f, kBodyTop});
    bodies->transform()->SetLocalScale({kBodyScale, kBodyScale, 1.f});
    auto* column = bodies->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    // Without forced expansion a body keeps the preferred height from its layout element, which is
    // the value SizeLayout changes for the compact layout.
    column->childForceExpandHeight = false;
    const Body characters = TabBody(bodies, "CharacterPanel", "ui_icon_golfer", panel);
    const Body balls = TabBody(bodies, "BallPanel", nullptr, panel);
    const Body worlds = TabBody(bodies, "WorldPanel", "ui_icon_planet", panel);
    panel->m_characterPanel = characters.body;
    panel->m_characterScrollRect = characters.scroll;
    panel->m_characterProgressionText = characters.progressText;
    panel->m_characterProgressionFillBar = characters.progressFill;
    panel->m_ballPanel = balls.body;
    panel->m_ballScrollRect = balls.scroll;
    panel->m_worldPanel = worlds.body;
    panel->m_worldScrollRect = worlds.scroll;
    panel->m_worldProgressionText = worlds.progressText;
    panel->m_worldProgressionFillBar = worlds.progressFill;
    // Only the character body stays active, as Init expects when it takes that one as the current
    // panel.
    balls.body->SetActive(false);
    worlds.body->SetActive(false);

    // Only the factory functions are stored here; Init calls them once per card with the content
    // to put it in.
    panel->m_characterCardTemplate = &SkinShopCardCharacter::Create;
    panel->m_ballCardTemplate = &SkinShopCardBall::Create;
    panel->m_worldCardTemplate = &SkinShopCardWorld::Create;
    panel->m_soonWorldCardTemplate = &SkinShopCardWorld::CreateSoon;
    panel->m_selectSound = Sound(root, "card_select");
    panel->m_lockedSound = Sound(root, "card_locked");
    panel->m_purchaseSound = Sound(root, "purchase");
    root->gameObject()->SetActive(false);
    return panel;
}

}  // namespace Game::Scene::MainScene::UI
