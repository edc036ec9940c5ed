/*
 * Registers each enabled canvas for layout in the late-update phase and for drawing as a render
 * overlay, and draws its subtree. A draw walks the transform tree depth first into a display list,
 * handing the combined alpha and the clip box down by value, and then flushes the list. A canvas
 * nested in another registers too, but Configure and Draw skip it, so its objects are drawn by the
 * root's walk. ActiveCanvases gives input code the roots in stacking order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Display.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Holds nested canvases as well; ActiveCanvases filters them out on each call, so reparenting a
// canvas needs no update here.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
// Only ever grows, so a canvas that is disabled and enabled again sorts above others of equal
// sortingOrder in ActiveCanvases.
uint64_t s_enableCounter = 0;

struct DrawState {
    UIDrawList* list;
    Affine2D canvasToScreen;
    float screenScale;
};

// The parent's value is already the product of the groups above it, so no walk up the tree is
// needed. With parentAlpha 0.5, a group of alpha 0.5 gives 0.25, or 0.5 if it ignores its parents.
float GroupAlpha(const GameObject* go, float parentAlpha) {
    float alpha = parentAlpha;
    for (const auto& owned : go->components())
        if (auto* g = ComponentCast<CanvasGroup>(owned.get()); g && g->enabled())
            alpha = g->ignoreParentGroups ? g->alpha() : alpha * g->alpha();
    return alpha;
}

// Only a Mask can hide the object's own graphic; a RectMask2D just clips. Disabled components
// count for neither.
bool Clips(const GameObject* go, bool& showOwnGraphic) {
    bool clips = false;
    showOwnGraphic = true;
    for (const auto& owned : go->components()) {
        if (!owned->enabled()) continue;
        if (auto* m = ComponentCast<Mask>(owned.get())) {
            clips = true;
            showOwnGraphic = m->showMaskGraphic;
        } else if (ComponentCast<RectMask2D>(owned.get())) {
            clips = true;
        }
    }
    return clips;
}

// The screen-aligned pixel box around a local rectangle.
SDL_Rect ScreenBox(const Affine2D& m, const Rect& r) {
    // All four corners are needed because under rotation any of them can be the extreme one.
    const Vector2 p[4] = {m.Apply(r.min()), m.Apply({r.x, r.yMax()}), m.Apply(r.max()), m.Apply({r.xMax(), r.y})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vector2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // Rounds outwards so that partly covered pixels stay inside: 10.2 to 19.5 becomes x 10, width
    // 10.
    const int ix = static_cast<int>(std::floor(x0)), iy = static_cast<int>(std::floor(y0));
    return {ix, iy, static_cast<int>(std::ceil(x1)) - ix, static_cast<int>(std::ceil(y1)) - iy};
}

void DrawNode(Transform* t, const DrawState& s, float parentAlpha, std::optional<SDL_Rect> clip) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    const float alpha = GroupAlpha(go, parentAlpha);
    if (alpha <= 0.f) return;
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (rt) rt->Sync();
    const Affine2D localToScreen = s.canvasToScreen * t->localToWorldMatrix();
    bool showOwn = true;
    const bool clips = Clips(go, showOwn);
    if (showOwn) {
        // Set again for every node, since a sibling's subtree may have left a different clip in
        // the list. This is the inherited clip: an object's own mask limits its children, not its
        // own graphics.
        s.list->SetClip(clip);
        const UIDrawContext ctx{s.list, localToScreen, alpha, s.screenScale};
        for (const auto& owned : go->components())
            if (auto* g = ComponentCast<Graphic>(owned.get()); g && g->isActiveAndEnabled()) g->Draw(ctx);
    }
    if (clips && rt) {
        SDL_Rect box = ScreenBox(localToScreen, rt->rect());
        if (clip && !SDL_IntersectRect(&box, &*clip, &box)) return;  // nothing of the children shows
        clip = box;
    }
    // Children come after the object's own graphics, and later siblings after earlier ones, which
    // puts them on top. RaycastNode in the event system relies on this same order.
    for (Transform* child : t->children()) DrawNode(child, s, alpha, clip);
}
}  // namespace

Canvas* Canvas::Create(std::string name, int sortingOrder) {
    GameObject* go = GameObject::Create(std::move(name));
    go->AddComponent<RectTransform>();
    Canvas* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

RectTransform* Canvas::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::scaleFactor() { return Display::isOpen() ? Display::referenceScale() : 1.f; }

Affine2D Canvas::CanvasToOutput() {
    // Maps y to 1920 - y, so canvas y 0 becomes reference y 1920. The flip stands on the right of
    // the product because it has to apply first.
    const Affine2D flip{1.f, 0.f, 0.f, -1.f, 0.f, referenceHeight};
    return Display::referenceToOutput() * flip;
}

void Canvas::SetSortingOrder(int order) {
    if (order == m_sortingOrder) return;
    m_sortingOrder = order;
    // The overlay was added with the old order, so it must be removed and added again. A disabled
    // canvas only stores the value, which Register uses later.
    if (m_registered) {
        Unregister();
        Register();
    }
}

void Canvas::Configure() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;
    // With the anchor at the lower-left corner and a centred pivot, position (540, 960) puts the
    // canvas's lower-left corner at the origin. This is reapplied before every layout and draw, so
    // other values set on a root's rectangle do not last.
    rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({referenceWidth, referenceHeight});
    rt->SetAnchoredPosition({referenceWidth * 0.5f, referenceHeight * 0.5f});
    transform()->SetLocalEulerAngles({});
    transform()->SetLocalScale(Vector3::one());
}

void Canvas::UpdateLayout() {
    Configure();
    m_layout.Run(rectTransform());
}

void Canvas::BuildDrawList(UIDrawList& list, const Affine2D& canvasToScreen, float screenScale) {
    Configure();
    DrawNode(transform(), DrawState{&list, canvasToScreen, screenScale}, 1.f, std::nullopt);
}

void Canvas::Draw(SDL_Renderer* renderer) {
    if (!isRootCanvas()) return;
    m_list.Clear();
    BuildDrawList(m_list, CanvasToOutput(), scaleFactor());
    m_list.Flush(renderer);
}

void Canvas::Register() {
    // Both callbacks capture this, so Unregister has to run before the canvas is destroyed.
    m_layoutHook = Runtime::Instance().AddHook(
        Phase::LateUpdate, [this] { UpdateLayout(); }, 1000);
    m_overlay = RenderSystem::Instance().AddOverlay(m_sortingOrder, [this](SDL_Renderer* r) { Draw(r); });
    m_registered = true;
}

void Canvas::Unregister() {
    Runtime::Instance().RemoveHook(m_layoutHook);
    RenderSystem::Instance().RemoveOverlay(m_overlay);
    m_registered = false;
}

void Canvas::OnEnable() {
    m_order = ++s_enableCounter;
    Registry().push_back(this);
    Configure();
    Register();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
    Unregister();
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry())
        if (c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->m_sortingOrder != b->m_sortingOrder ? a->m_sortingOrder < b->m_sortingOrder : a->m_order < b->m_order;
    });
    return out;
}

}  // namespace engine
