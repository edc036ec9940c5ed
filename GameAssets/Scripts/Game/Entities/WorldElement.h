#pragma once
#include <vector>

#include "Helpers/ObjectTemplate.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

// Tags a collider the ball reacts to. Elements the ball destroys during a round are hidden and
// remembered, and all come back together at the next reset.
class WorldElement : public engine::Component {
public:
    enum class WorldElementType {
        Fair = 0,  // fairway ground and hills
        Water = 2,
        Obstacle = 3,
        Playground = 4,  // a green's surface, and trigger areas over the cups
        Hole = 5,
        Bird = 6,
        Rebound = 7,
        SlowMo = 8,
    };

    // Shared by all elements: hidden since the last ReactivateALL.
    static inline std::vector<WorldElement*> deactivatedElements;

    WorldElementType worldElementType() const { return m_worldElementType; }
    void SetWorldElementType(WorldElementType type) { m_worldElementType = type; }
    bool isDestroyed() const { return m_isDestroyed; }
    void SetDestructionFxTemplate(Game::Helpers::ObjectTemplate fx) { m_destructionFxTemplate = std::move(fx); }

    void Start() override { m_isDestroyed = false; }
    void OnDestroy() override;

    void Deactivate(engine::Vector2 ballSpeed);
    void Reactivate();
    static void ReactivateALL();

    // The covered arc in the round's angle convention (0 at the top, clockwise), for the grounds,
    // greens and ponds; 0 for other elements.
    float GetStartAngle() const;
    float GetEndAngle() const;
    float GetHeightAtAngle(float angle) const;

private:
    Game::Helpers::ObjectTemplate m_destructionFxTemplate;
    WorldElementType m_worldElementType = WorldElementType::Fair;
    bool m_isDestroyed = false;
};
