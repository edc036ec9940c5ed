/*
 * Builds tweens that read and write one property of a UI object through a getter and setter pair.
 * The public functions supply the pair, OnComponent turns a null component into an empty tween and
 * takes the id of its game object, and Make wraps the pair in a check of that id before each
 * access. Scale goes to Make directly with its own null test.
 */
#include "engine/ui/UITweens.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Getter and setter on a member of an object that may be destroyed mid-tween: once it is gone
// the getter returns the last value and the setter does nothing.
template <class T, class Obj, class Get, class Set>
Tween Make(Obj* obj, uint64_t id, Get get, Set set, T end, float duration, const void* target) {
    // Reads the property once right here, so obj must be alive at this call. The value sits behind
    // a shared pointer because the getter's captures are const, and copies of the getter then
    // share it: if alpha was last read as 0.4 and the object then goes, the getter keeps answering
    // 0.4.
    auto last = std::make_shared<T>(get(obj));
    Tween t = Tween::To(
        [obj, id, get, last]() -> T {
            if (Object::IsAlive(id)) *last = get(obj);
            return *last;
        },
        [obj, id, set](T v) {
            // The id is tested first because obj may dangle by now, and the pointer itself can't
            // tell.
            if (Object::IsAlive(id)) set(obj, v);
        },
        end, duration);
    t.SetTarget(target);
    return t;
}

template <class T, class C, class Get, class Set>
Tween OnComponent(C* c, Get get, Set set, T end, float duration) {
    if (!c) return {};
    return Make<T>(c, c->gameObject()->GetInstanceID(), get, set, end, duration, c);
}
}  // namespace

Tween UITweens::AnchorPosition(RectTransform* rect, Vector2 end, float duration) {
    return OnComponent<Vector2>(
        rect, [](RectTransform* r) { return r->anchoredPosition(); },
        [](RectTransform* r, Vector2 v) { r->SetAnchoredPosition(v); }, end, duration);
}

Tween UITweens::AnchorPositionX(RectTransform* rect, float end, float duration) {
    // Y is read afresh at each write, so an X and a Y tween can run on one rect together: with y
    // moved to 30 meanwhile, x = 100 writes {100, 30}.
    return OnComponent<float>(
        rect, [](RectTransform* r) { return r->anchoredPosition().x; },
        [](RectTransform* r, float x) { r->SetAnchoredPosition({x, r->anchoredPosition().y}); }, end, duration);
}

Tween UITweens::AnchorPositionY(RectTransform* rect, float end, float duration) {
    return OnComponent<float>(
        rect, [](RectTransform* r) { return r->anchoredPosition().y; },
        [](RectTransform* r, float y) { r->SetAnchoredPosition({r->anchoredPosition().x, y}); }, end, duration);
}

Tween UITweens::SizeDelta(RectTransform* rect, Vector2 end, float duration) {
    return OnComponent<Vector2>(
        rect, [](RectTransform* r) { return r->sizeDelta(); }, [](RectTransform* r, Vector2 v) { r->SetSizeDelta(v); },
        end, duration);
}

Tween UITweens::Fade(CanvasGroup* group, float end, float duration) {
    return OnComponent<float>(
        group, [](CanvasGroup* g) { return g->alpha(); }, [](CanvasGroup* g, float a) { g->SetAlpha(a); }, end,
        duration);
}

Tween UITweens::Fade(Graphic* graphic, float end, float duration) {
    return OnComponent<float>(
        graphic, [](Graphic* g) { return g->color().a; }, [](Graphic* g, float a) { g->SetAlpha(a); }, end, duration);
}

Tween UITweens::ToColor(Graphic* graphic, Color end, float duration) {
    return OnComponent<Color>(
        graphic, [](Graphic* g) { return g->color(); }, [](Graphic* g, Color c) { g->SetColor(c); }, end, duration);
}

Tween UITweens::FillAmount(Image* image, float end, float duration) {
    return OnComponent<float>(
        image, [](Image* i) { return i->fillAmount(); }, [](Image* i, float a) { i->SetFillAmount(a); }, end,
        duration);
}

Tween UITweens::Scale(Transform* transform, Vector3 end, float duration) {
    if (!transform) return {};
    return Make<Vector3>(
        transform, transform->gameObject()->GetInstanceID(), [](Transform* t) { return t->localScale(); },
        [](Transform* t, Vector3 s) { t->SetLocalScale(s); }, end, duration, transform);
}

}  // namespace engine
