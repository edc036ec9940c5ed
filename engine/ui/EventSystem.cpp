/*
 * Turns pointer downs, moves and ups into hover, press, click and drag calls on UI objects. Each
 * pointer id has its own record, holding the event data that handlers receive and the instance ids
 * of the objects named in it. Every step raycasts for the top-most object, updates the hover and
 * then notifies handlers. Since a handler may destroy objects, Refresh uses the stored ids to null
 * pointers to dead ones, and Track stores the ids again after the pointers change.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Works down the tree like the alpha of a canvas: a blocking group under a non-blocking parent
// stays non-blocking, unless it ignores its parents, which turns blocking back on.
bool GroupBlocks(const GameObject* go, bool parentBlocks) {
    bool blocks = parentBlocks;
    for (const auto& owned : go->components())
        if (auto* g = ComponentCast<CanvasGroup>(owned.get()); g && g->enabled())
            blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    return blocks;
}

bool ClipsChildren(const GameObject* go) {
    for (const auto& owned : go->components())
        if (owned->enabled() && (ComponentCast<Mask>(owned.get()) || ComponentCast<RectMask2D>(owned.get())))
            return true;
    return false;
}

// The top-most target in the subtree: children (drawn later, so on top) before the object.
GameObject* RaycastNode(Transform* t, Vector2 point, bool parentBlocks) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return nullptr;
    const bool blocks = GroupBlocks(go, parentBlocks);
    const RectTransform* rt = go->GetComponent<RectTransform>();
    // A mask hides its children outside its rectangle, so they must not be hit there either. The
    // object's own graphics are still tested below.
    const bool childrenReachable = !ClipsChildren(go) || (rt && rt->ContainsCanvasPoint(point));
    if (childrenReachable) {
        const auto& children = t->children();
        // Reverse of the drawing order, so the sibling drawn last is tried first.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (GameObject* hit = RaycastNode(*it, point, blocks)) return hit;
    }
    // Checked only after the children, because a group further down may ignore its parents and
    // block again.
    if (!blocks) return nullptr;
    for (const auto& owned : go->components())
        if (auto* g = ComponentCast<Graphic>(owned.get());
            g && g->raycastTarget && g->isActiveAndEnabled() && g->Raycast(point))
            return go;
    return nullptr;
}

// Runs from the object itself up to its root, and is empty for null, so hovering nothing needs no
// special case in UpdateHover.
std::vector<GameObject*> Chain(GameObject* go) {
    std::vector<GameObject*> out;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) out.push_back(t->gameObject());
    return out;
}

bool Contains(const std::vector<GameObject*>& v, const GameObject* go) {
    return std::find(v.begin(), v.end(), go) != v.end();
}

uint64_t IdOf(const GameObject* go) { return go ? go->GetInstanceID() : 0; }
// Asks by the stored id, so a pointer to a destroyed object is never dereferenced here.
GameObject* Alive(GameObject* go, uint64_t id) { return go && Object::IsAlive(id) ? go : nullptr; }
}  // namespace

EventSystem& EventSystem::Instance() {
    static EventSystem instance;
    return instance;
}

GameObject* EventSystem::Raycast(Vector2 canvasPoint) const {
    const std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
    // ActiveCanvases lists the bottom canvas first, so it is walked backwards and the top-most hit
    // wins.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (GameObject* hit = RaycastNode((*it)->transform(), canvasPoint, true)) return hit;
    return nullptr;
}

// The first use of an id creates its record. Refreshing here means each entry point starts without
// pointers to objects destroyed since the last event.
EventSystem::Pointer& EventSystem::Get(int pointerId) {
    Pointer& p = m_pointers[pointerId];
    p.data.pointerId = pointerId;
    Refresh(p);
    return p;
}

void EventSystem::Refresh(Pointer& p) {
    p.data.pointerEnter = Alive(p.data.pointerEnter, p.enterId);
    p.data.pointerPress = Alive(p.data.pointerPress, p.pressId);
    p.data.pointerDrag = Alive(p.data.pointerDrag, p.dragId);
    p.data.pointerCurrentRaycast = Alive(p.data.pointerCurrentRaycast, p.raycastId);
}

// Reads the objects themselves, so each stored pointer must be null or alive when this runs.
void EventSystem::Track(Pointer& p) {
    p.enterId = IdOf(p.data.pointerEnter);
    p.pressId = IdOf(p.data.pointerPress);
    p.dragId = IdOf(p.data.pointerDrag);
    p.raycastId = IdOf(p.data.pointerCurrentRaycast);
}

void EventSystem::Move(Pointer& p, Vector2 canvasPoint) {
    p.data.delta = canvasPoint - p.data.position;
    p.data.position = canvasPoint;
    p.data.pointerCurrentRaycast = Raycast(canvasPoint);
    p.raycastId = IdOf(p.data.pointerCurrentRaycast);
}

void EventSystem::UpdateHover(Pointer& p, GameObject* target) {
    if (target == p.data.pointerEnter) return;
    const std::vector<GameObject*> oldChain = Chain(p.data.pointerEnter);
    const std::vector<GameObject*> newChain = Chain(target);
    // Only the difference between the two ancestor chains is notified. Moving from one child of a
    // panel to another exits the first child and enters the second, while the panel gets neither
    // call. Exits go out before pointerEnter changes, so those handlers still see the old object.
    for (GameObject* go : oldChain)
        if (!Contains(newChain, go) && Object::IsAlive(go->GetInstanceID()))
            ExecuteEvents::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    p.data.pointerEnter = target;
    p.enterId = IdOf(target);
    for (GameObject* go : newChain)
        if (!Contains(oldChain, go))
            ExecuteEvents::Execute<IPointerEnterHandler>(go,
                                                         [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

void EventSystem::PointerDown(Vector2 referencePoint, int pointerId) {
    // A second press without a release first ends the old one, so its up and end-drag calls are
    // not lost.
    if (Get(pointerId).down) PointerUp(referencePoint, pointerId);
    Pointer& p = Get(pointerId);
    Move(p, Canvas::CanvasPoint(referencePoint));
    // The distance from the pointer's previous position is not a drag movement; a finger may land
    // anywhere.
    p.data.delta = {};
    p.data.pressPosition = p.data.position;
    p.data.eligibleForClick = true;
    p.data.dragging = false;
    p.data.useDragThreshold = true;
    p.down = true;
    GameObject* hit = p.data.pointerCurrentRaycast;
    // A finger can land without any move before it, so the hover is brought up to date before the
    // press is sent.
    UpdateHover(p, hit);
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
    // An object that handles clicks but not presses still has to be remembered, or PointerUp could
    // not match its click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    p.data.pointerPress = pressed;
    // Looked up separately from the press, so a button inside a scroll view can be the press
    // target while the scroll view is the drag target.
    p.data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    // The ids must be stored before the next handler runs; otherwise the Refresh after it could
    // not tell which of these objects were destroyed.
    Track(p);
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        p.data.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p.data); });
    Refresh(p);
    Track(p);
}

void EventSystem::PointerMove(Vector2 referencePoint, int pointerId) {
    Pointer& p = Get(pointerId);
    Move(p, Canvas::CanvasPoint(referencePoint));
    UpdateHover(p, p.data.pointerCurrentRaycast);
    Refresh(p);
    if (!p.down) return;
    // Measured from where the press began, not from the last move, so many small moves add up to a
    // drag.
    const bool pastThreshold = Vector2::Distance(p.data.position, p.data.pressPosition) >= dragThreshold;
    // Sliding off the pressed object far enough takes its click away for good.
    if (pastThreshold &&
        ExecuteEvents::GetEventHandler<IPointerClickHandler>(p.data.pointerCurrentRaycast) != p.data.pointerPress)
        p.data.eligibleForClick = false;
    ProcessDrag(p);
    Refresh(p);
    Track(p);
}

void EventSystem::ProcessDrag(Pointer& p) {
    if (!p.data.pointerDrag) return;
    if (!p.data.dragging) {
        const bool pastThreshold = Vector2::Distance(p.data.position, p.data.pressPosition) >= dragThreshold;
        if (p.data.useDragThreshold && !pastThreshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(p.data.pointerDrag,
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
        // Stays set until the release, so moving back inside the threshold does not stop the drag.
        // OnBeginDrag itself still sees false.
        p.data.dragging = true;
        Refresh(p);
    }
    // A drag taken by another object (a scroll view under a button) cancels the press.
    if (p.data.pointerPress && p.data.pointerPress != p.data.pointerDrag) {
        GameObject* press = p.data.pointerPress;
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        p.data.eligibleForClick = false;
        // Cleared after OnPointerUp, so that handler still sees its press. Without this, each
        // further drag move would send another OnPointerUp.
        p.data.pointerPress = nullptr;
        p.pressId = 0;
    }
    ExecuteEvents::Execute<IDragHandler>(p.data.pointerDrag, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void EventSystem::PointerUp(Vector2 referencePoint, int pointerId) {
    Pointer& p = Get(pointerId);
    if (!p.down) return;
    Move(p, Canvas::CanvasPoint(referencePoint));
    p.down = false;
    GameObject* press = p.data.pointerPress;
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    Refresh(p);
    // A click needs the release to resolve to the same object as the press: pressing one button
    // and letting go over another clicks neither.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(p.data.pointerCurrentRaycast);
    if (p.data.pointerPress && p.data.pointerPress == clickHandler && p.data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(clickHandler,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    Refresh(p);
    if (p.data.pointerDrag && p.data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(p.data.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    Refresh(p);
    // Reset only now, so that the up, click and end-drag handlers still see the state of the
    // press.
    p.data.eligibleForClick = false;
    p.data.dragging = false;
    p.data.pointerPress = nullptr;
    p.data.pointerDrag = nullptr;
    // A finger that lifts leaves whatever it was over.
    UpdateHover(p, nullptr);
    Track(p);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    for (auto& [id, p] : m_pointers) {
        // An id of -1 accepts any pointer. A specific id must also be down or hovering, so a
        // lifted finger no longer counts although its last raycast is kept. An unknown id gives
        // false without creating a record.
        if (pointerId != -1 && id != pointerId) continue;
        Refresh(p);
        if (p.data.pointerCurrentRaycast && (p.down || pointerId == -1 || p.data.pointerEnter)) return true;
    }
    return false;
}

}  // namespace engine
