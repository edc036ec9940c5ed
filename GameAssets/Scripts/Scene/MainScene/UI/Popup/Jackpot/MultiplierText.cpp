/*
 * Passes a strip label's tint, text and row height on to the components that draw and lay it out;
 * a part left unset is skipped, and the height then reads as -1.
 */
#include "Scene/MainScene/UI/Popup/Jackpot/MultiplierText.h"

#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace Game::Scene::MainScene::UI {

void MultiplierText::SetColor(engine::Color value) {
    if (m_image) m_image->SetColor(value);
}

void MultiplierText::SetText(const std::string& value) {
    if (m_text) m_text->SetText(value);
}

float MultiplierText::preferredHeight() const { return m_layoutElement ? m_layoutElement->preferredHeight() : -1.f; }

void MultiplierText::SetPreferredHeight(float value) {
    if (m_layoutElement) m_layoutElement->SetPreferredHeight(value);
}

}  // namespace Game::Scene::MainScene::UI
