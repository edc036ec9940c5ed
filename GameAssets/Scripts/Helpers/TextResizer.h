#pragma once
#include <vector>

namespace engine {
class Text;
}

namespace Game::Helpers {

// Font sizes by screen shape, held by a screen: narrow (portrait) screens take smallSize.
struct TextResizer {
    std::vector<engine::Text*> texts;
    int bigSize = 0;
    int smallSize = 0;

    void Resize() const;
};

}  // namespace Game::Helpers
