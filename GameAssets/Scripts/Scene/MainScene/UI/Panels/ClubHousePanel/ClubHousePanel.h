#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Scene/MainScene/UI/Panels/ClubHousePanel/AShopCard.h"
#include "UI/AUIPanel.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class GridLayoutGroup;
class Image;
class LayoutElement;
class RectTransform;
class ScrollRect;
class Text;
class AudioSource;
}  // namespace engine

namespace Game::UI {
class PushButton;
}

namespace Game::Scene::MainScene {
class MainSceneManager;
}

namespace Game::Scene::MainScene::UI {

// Forward declarations are enough for the function pointer types below. Storing one of these cards
// as an AShopCard* needs its full header, because an incomplete type does not show its base class.
class SkinShopCardCharacter;
class SkinShopCardBall;
class SkinShopCardWorld;

// The collection screen: three tabs of cards (characters, balls, planets) under a preview of the
// pressed card. The player picks the character who shoots, picks or buys a ball, and picks a
// planet already reached and travels to it. Cards are built once (Init) and live with the panel.
class ClubHousePanel : public Game::UI::AUIPanel {
public:
    using Type = AShopCard::Type;
    using State = AShopCard::State;
    using CharacterCardTemplate = SkinShopCardCharacter* (*)(engine::RectTransform*);
    using BallCardTemplate = SkinShopCardBall* (*)(engine::RectTransform*);
    using WorldCardTemplate = SkinShopCardWorld* (*)(engine::RectTransform*);
    using SoonCardTemplate = engine::GameObject* (*)(engine::RectTransform*);

    // Set in the scene.
    engine::RectTransform* m_motherPanel = nullptr;
    engine::Text* m_coinCountText = nullptr;
    engine::Text* m_diamondCountText = nullptr;
    engine::RectTransform* m_shopButtonsOutline = nullptr;
    engine::Text* m_missionText = nullptr;
    Game::UI::PushButton* m_shopButton = nullptr;
    Game::UI::PushButton* m_buyButton = nullptr;
    std::vector<engine::GridLayoutGroup*> m_grids;
    std::vector<engine::LayoutElement*> m_selectorLayouts;
    // Character tab.
    Game::UI::PushButton* m_characterShopButton = nullptr;
    // Has the signature of SkinShopCardCharacter::Create. It is a plain function pointer, so a
    // static function fits but a lambda with captures does not. It starts null.
    CharacterCardTemplate m_characterCardTemplate = nullptr;
    engine::GameObject* m_characterPanel = nullptr;
    engine::Text* m_characterProgressionText = nullptr;
    engine::Image* m_characterProgressionFillBar = nullptr;
    engine::Image* m_characterSelectedImage = nullptr;
    engine::ScrollRect* m_characterScrollRect = nullptr;
    Game::UI::PushButton* m_instagramLikeButton = nullptr;
    // World tab.
    Game::UI::PushButton* m_worldShopButton = nullptr;
    WorldCardTemplate m_worldCardTemplate = nullptr;
    // Returns a GameObject and not an AShopCard, like SkinShopCardWorld::CreateSoon, so the
    // placeholder has no id or state and cannot go into m_worldCards.
    SoonCardTemplate m_soonWorldCardTemplate = nullptr;
    engine::GameObject* m_worldPanel = nullptr;
    engine::Text* m_worldProgressionText = nullptr;
    engine::Image* m_worldProgressionFillBar = nullptr;
    engine::Image* m_worldSelectedImage = nullptr;
    engine::ScrollRect* m_worldScrollRect = nullptr;
    Game::UI::PushButton* m_travelButton = nullptr;
    // Ball tab.
    Game::UI::PushButton* m_ballShopButton = nullptr;
    BallCardTemplate m_ballCardTemplate = nullptr;
    engine::GameObject* m_ballPanel = nullptr;
    engine::Image* m_ballSelectedImage = nullptr;
    engine::ScrollRect* m_ballScrollRect = nullptr;
    // Sounds of a card press: a free card, a locked one, a purchase.
    engine::AudioSource* m_selectSound = nullptr;
    engine::AudioSource* m_lockedSound = nullptr;
    engine::AudioSource* m_purchaseSound = nullptr;
    // The pressed card's name over the hint.
    engine::Text* m_previewNameText = nullptr;

    void Init();
    void OnCharacterUnlocked(int characterId);
    void OnMissionCharacterUnlocked(int characterId);
    void OnWorldUpdate();
    void OnCharacterSelect(int characterId, Type type);
    void OnCharacterSelect(int characterId, Type type, bool forceSelect);
    void OnBallSelect(int ballId);
    void OnWorldSelect(int worldId);
    // How a locked planet is reached: from the planet before it, once every distance goal there is
    // reached, with a perfect drive into orbit.
    static std::string PlanetUnlockHint(int worldId);
    void OnBuyBallClick();
    void OnTravelClick();
    void OpenInstagram();
    void InitializeCharacterPanel();
    void InitializeBallPanel();
    void InitializeWorldPanel();

    // What the screen shows, for tests and the built-in player.
    engine::GameObject* currentPanel() const { return m_currentPanel; }
    // The id alone is ambiguous: id 0 exists in the normal, premium and mission catalogs as well
    // as for the Instagram character, so the type has to choose the container first.
    AShopCard* CharacterCard(int id, Type type) const;
    AShopCard* BallCard(int id) const;
    AShopCard* WorldCard(int id) const;
    // Starts at 0, which is also the index of the first planet, so the value alone cannot tell
    // "nothing pressed yet" from "planet 0 pressed".
    int worldSelectedCard() const { return m_worldSelectedCard; }
    int ballSelectedCard() const { return m_ballSelectedCard; }
    bool instagramOpened() const { return m_instagramOpened; }
    bool compactLayout() const { return m_compact; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    // The empty body replaces any handler of the base class, so nothing runs for this panel on
    // disable.
    void OnDisable() override {}
    void OnApplicationPause(bool paused) override;
    void ShowSample() override;

    // The grid sizes of the regular and the compact (short screen) layouts.
    static constexpr float cellSize = 650.f;
    // Change the cell size and body height together: for square cells and leaving out spacing,
    // 2230 / 650 gives about 3.4 rows and 1500 / 480 about 3.1, so both layouts show a little over
    // three.
    static constexpr float compactCellSize = 480.f;
    static constexpr float bodyHeight = 2230.f;
    static constexpr float compactBodyHeight = 1500.f;

    static ClubHousePanel* Create(engine::RectTransform* parent);
    ~ClubHousePanel() override;

private:
    MainSceneManager* scene() const;
    // The end-of-round and mission character unlocks, subscribed once by Init.
    void SubscribeUnlocks(bool subscribe);
    void ShowPanel(engine::GameObject* body, Game::UI::PushButton* tab);
    void RestoreCharacterCard();
    void ShowDistanceHint();
    void ShowHint(const std::string& text, engine::Color color);
    void SetCharacterPreview(int id, Type type);
    void SetBallPreview(int ballId);
    void SetWorldPreview(int worldId);
    void SetPreviewName(const std::string& name);
    void SetWorldName(int worldId);
    void ScrollTo(engine::ScrollRect* scroll, AShopCard* card);
    void RefreshCurrencies();
    void RestoreBallCard(int ballId);
    bool Dragging(const engine::ScrollRect* scroll) const;
    int BallPrice(int ballId) const;
    void Play(engine::AudioSource* sound) const;
    engine::Routine SizeLayout();
    engine::Routine OpenCharacterTabAtEndOfFrame();

    std::map<int, AShopCard*> m_characterCards;
    std::map<int, AShopCard*> m_premiumCharacterCards;
    std::map<int, AShopCard*> m_missionCharacterCards;
    AShopCard* m_instagramCharacterCard = nullptr;
    std::vector<AShopCard*> m_worldCards;
    std::vector<AShopCard*> m_ballCards;
    engine::GameObject* m_currentPanel = nullptr;
    int m_worldSelectedCard = 0;
    int m_characterSelectedCardId = 0;
    Type m_lastCharacterType = Type::Normal;
    int m_ballSelectedCard = 0;
    bool m_instagramOpened = false;
    bool m_initialized = false;
    bool m_unlocksSubscribed = false;
    bool m_compact = false;
    // Numbers and not pointers: an id can still be checked after its button has been destroyed, as
    // DebugPanel does with its own list.
    std::vector<uint64_t> m_boundButtons;
};

}  // namespace Game::Scene::MainScene::UI
