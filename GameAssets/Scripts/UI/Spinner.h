#pragma once
#include "engine/core/Component.h"

namespace Game::UI {

// Turns its object at a steady speed on unscaled time: the busy indicators of the loading
// screen and the processing popup, which keep turning during slow motion.
class Spinner : public engine::Component {
public:
    float degreesPerSecond = -300.f;
    void Update() override;
};

}  // namespace Game::UI
