#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips the object's children to its rectangle, without a graphic of its own (scroll views).
class RectMask2D : public Component {};

}  // namespace engine
