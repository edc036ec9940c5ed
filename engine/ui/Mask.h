#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips the object's children to its rectangle (its screen-aligned bounds); the object's own
// graphic is drawn only when showMaskGraphic is set. Presses outside the rectangle miss the
// children too.
class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

}  // namespace engine
