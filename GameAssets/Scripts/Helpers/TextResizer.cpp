/*
 * Gives a list of texts one font size chosen by screen ratio, skipping null entries; 4:3 landscape
 * (1.33) also takes smallSize.
 */
#include "Helpers/TextResizer.h"

#include "engine/render/Screen.h"
#include "engine/ui/Text.h"

namespace Game::Helpers {

void TextResizer::Resize() const {
    const float ratio = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    const int size = ratio < 1.5f ? smallSize : bigSize;
    for (engine::Text* text : texts)
        if (text) text->fontSize = size;
}

}  // namespace Game::Helpers
