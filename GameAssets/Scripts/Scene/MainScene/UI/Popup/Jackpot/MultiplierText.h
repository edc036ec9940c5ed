#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class LayoutElement;
class Text;
}  // namespace engine

namespace Game::Scene::MainScene::UI {

// One label of the jackpot strip: a tinted plate, its multiplier text and its row height.
class MultiplierText : public engine::Component {
public:
    engine::Image* m_image = nullptr;
    engine::Text* m_text = nullptr;
    engine::LayoutElement* m_layoutElement = nullptr;

    void SetColor(engine::Color value);
    void SetText(const std::string& value);
    float preferredHeight() const;
    void SetPreferredHeight(float value);
};

}  // namespace Game::Scene::MainScene::UI
