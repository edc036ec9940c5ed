#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Image;
class Material;
}  // namespace engine

namespace Game::UI {
class PushButton;
}

namespace Game::Scene::MainScene::UI {

// A card of the club house: one character, ball or planet. Its state decides its look (lock,
// outline, tick mark, colours, grey picture); a press raises onSelect with the card's catalog
// index and type, and the club house decides what the press means.
class AShopCard : public engine::Component {
public:
    enum class State { Locked = 0, Unlocked = 1, Selected = 2, LockedSelected = 3 };
    // Also the stored code of the selected character's catalog.
    enum class Type { Normal = 0, Premium = 1, Instagram = 2, Mission = 3 };

    // Set in the scene (the icons are optional).
    Game::UI::PushButton* m_selectButton = nullptr;
    engine::Image* m_skinImage = nullptr;
    engine::GameObject* m_selectTickMark = nullptr;
    engine::GameObject* m_lock = nullptr;
    engine::Image* m_selectOutline = nullptr;
    engine::Image* m_background = nullptr;
    engine::Image* m_stateBackground = nullptr;
    engine::Image* m_instagramIcon = nullptr;
    engine::Image* m_missionIcon = nullptr;
    engine::Image* m_goldImage = nullptr;
    engine::Color m_backgroundLockColor{0.78f, 0.81f, 0.90f, 1.f};
    engine::Color m_backgroundUnlockColor = engine::Color::white();
    engine::Color m_backgroundTickColor{0.80f, 0.93f, 1.f, 1.f};
    engine::Color m_backgroundBoldColor{0.27f, 0.31f, 0.52f, 1.f};
    std::shared_ptr<engine::Material> m_lockedMaterial;

    engine::Event<int, Type> onSelect;

    virtual void Configure(int skinId, Type type) = 0;
    void SetState(State s);

    State state() const { return m_state; }
    int id() const { return m_id; }
    Type type() const { return m_type; }

    void Awake() override;
    void OnDestroy() override;

    // The card's side in the club house's grid units; the pictures and marks sit on the child
    // "Look", sized for this side and scaled to the grid's cell.
    static constexpr float cardSize = 650.f;

protected:
    // Builds the look shared by every card under `parent` and adds the card component `T`.
    template <class T>
    static T* Build(engine::RectTransform* parent, const std::string& name) {
        engine::RectTransform* root = BuildLook(parent, name);
        T* card = root->gameObject()->template AddComponent<T>();
        Wire(card, root);
        return card;
    }
    void OnSelectButtonPressed();
    void SetPicture(const std::string& sprite);

    Type m_type = Type::Normal;
    int m_id = 0;
    State m_state = State::Locked;

private:
    static engine::RectTransform* BuildLook(engine::RectTransform* parent, const std::string& name);
    static void Wire(AShopCard* card, engine::RectTransform* root);

    uint64_t m_boundButtonId = 0;
};

}  // namespace Game::Scene::MainScene::UI
