#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;
class Transform;

// Routes pointer input to UI objects. The app feeds it points in reference pixels (origin top
// left, y down, as scripts and the display give them); handlers receive canvas-space positions
// (y up). The target is the top-most raycast target under the pointer: the highest canvas
// sorting order, then the last drawn in hierarchy order; inactive objects, graphics that are not
// raycast targets, subtrees under a canvas group that does not block raycasts and the parts of
// children outside their masks are skipped. A press goes to the nearest down handler upwards; a
// release over the same object's click handler clicks it, unless the pointer was dragged past
// the threshold onto something else or a drag went to another object (a scroll view).
class EventSystem {
public:
    static EventSystem& Instance();

    void PointerDown(Vector2 referencePoint, int pointerId = 0);
    void PointerMove(Vector2 referencePoint, int pointerId = 0);
    void PointerUp(Vector2 referencePoint, int pointerId = 0);

    // Whether the pointer (any pointer for -1) is over a UI raycast target.
    bool IsPointerOverGameObject(int pointerId = -1);
    // The top-most raycast target at a canvas-space point, or null.
    GameObject* Raycast(Vector2 canvasPoint) const;
    // Forgets every pointer (scene changes, tests).
    void Reset() { m_pointers.clear(); }

    // Reference pixels a pressed pointer moves before a drag begins.
    float dragThreshold = 10.f;

private:
    struct Pointer {
        PointerEventData data;
        bool down = false;
        uint64_t enterId = 0, pressId = 0, dragId = 0, raycastId = 0;
    };
    EventSystem() = default;

    Pointer& Get(int pointerId);
    void Refresh(Pointer& p);  // drops references to destroyed objects
    void Track(Pointer& p);     // remembers the ids of the referenced objects
    void Move(Pointer& p, Vector2 canvasPoint);
    void UpdateHover(Pointer& p, GameObject* target);
    void ProcessDrag(Pointer& p);

    std::map<int, Pointer> m_pointers;
};

}  // namespace engine
