#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Transform;

// Tweens of UI properties. Each tween's target is the component (or transform) it changes, so
// TweenManager::KillByTarget(component) stops it; a tween whose object is destroyed stops
// touching it.
class UITweens {
public:
    static Tween AnchorPosition(RectTransform* rect, Vector2 end, float duration);
    static Tween AnchorPositionX(RectTransform* rect, float end, float duration);
    static Tween AnchorPositionY(RectTransform* rect, float end, float duration);
    static Tween SizeDelta(RectTransform* rect, Vector2 end, float duration);
    static Tween Fade(CanvasGroup* group, float end, float duration);
    static Tween Fade(Graphic* graphic, float end, float duration);
    static Tween ToColor(Graphic* graphic, Color end, float duration);
    static Tween FillAmount(Image* image, float end, float duration);
    // Scale of the object's Transform.
    static Tween Scale(Transform* transform, Vector3 end, float duration);
    static Tween Scale(Transform* transform, float end, float duration) { return Scale(transform, Vector3{end, end, end}, duration); }
};

}  // namespace engine
