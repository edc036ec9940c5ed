#pragma once
#include "engine/math/Vector.h"

namespace engine {

class GameObject;

// One pointer's state as handlers see it. Positions are canvas space: reference pixels, y up,
// origin at the lower-left corner of the 1080 x 1920 screen.
struct PointerEventData {
    enum class InputButton { Left, Right, Middle };

    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vector2 position{};
    Vector2 delta{};          // since the previous event of this pointer
    Vector2 pressPosition{};
    GameObject* pointerEnter = nullptr;       // the object under the pointer
    GameObject* pointerPress = nullptr;       // the object that took the press
    GameObject* pointerDrag = nullptr;        // the object that takes the drag
    GameObject* pointerCurrentRaycast = nullptr;  // the raycast target under the pointer
    bool dragging = false;
    bool eligibleForClick = false;
    // A drag handler may clear this in OnInitializePotentialDrag to get drags from the first move.
    bool useDragThreshold = true;
};

}  // namespace engine
