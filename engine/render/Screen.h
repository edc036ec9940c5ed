#pragma once
#include "engine/render/Display.h"

namespace engine {

// The screen as the game sees it: the 1080 x 1920 reference screen, whatever the window size,
// because the letterboxed view always shows exactly that area and input arrives in its pixels.
class Screen {
public:
    static int width() { return Display::referenceWidth; }
    static int height() { return Display::referenceHeight; }
};

}  // namespace engine
