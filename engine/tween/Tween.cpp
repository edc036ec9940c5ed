/*
 * Builds the cores behind the Tween factories and hands them to the manager. The header's
 * templates deduce the value type and convert the caller's functors to std::function; the Make
 * functions here wrap those in a ValueTween, either with an end value or with a precomputed path.
 * Register then stores the core and returns a handle to it. Keeping the template bodies here
 * spares users of the header from including ValueTween.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine {

namespace {
// Paths are built in three dimensions whatever the value type, so missing axes are filled with 0:
// a Vector2 of (3, 4) becomes (3, 4, 0).
Vector3 ToVector3(float v) { return {v, 0.f, 0.f}; }
Vector3 ToVector3(Vector2 v) { return {v.x, v.y, 0.f}; }
Vector3 ToVector3(Vector3 v) { return v; }
}  // namespace

Tween Tween::Register(std::shared_ptr<TweenBase> core) {
    // The manager gets its own reference first, and the handle takes over the remaining one. The
    // tween therefore lives on when the caller drops the handle, and one registered during an
    // update first advances in the next.
    TweenManager::Instance().Add(core);
    return Tween(std::move(core));
}

template <class T>
std::shared_ptr<TweenBase> Tween::MakeTo(std::function<T()> getter, std::function<void(T)> setter, T end,
                                         float duration) {
    return std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
}

template <class T>
std::shared_ptr<TweenBase> Tween::MakePunch(std::function<T()> getter, std::function<void(T)> setter, T punch,
                                            float duration, int vibrato, float elasticity) {
    // The path is laid out now from strength and duration alone; the getter is not called here.
    TweenPath path = TweenPath::Punch(ToVector3(punch), duration, vibrato, elasticity);
    return std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), std::move(path), duration);
}

template <class T>
std::shared_ptr<TweenBase> Tween::MakeShake(std::function<T()> getter, std::function<void(T)> setter, float duration,
                                            T strength, int vibrato, float randomness, bool fadeOut) {
    TweenPath path = TweenPath::Shake(ToVector3(strength), duration, vibrato, randomness, fadeOut);
    return std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), std::move(path), duration);
}

// The bodies are visible only in this file, so each type the header accepts needs its
// instantiation here or callers fail to link. Color appears under MakeTo alone, matching
// kTweenable and kShakeable; extend both places together.
template std::shared_ptr<TweenBase> Tween::MakeTo<float>(std::function<float()>, std::function<void(float)>, float,
                                                         float);
template std::shared_ptr<TweenBase> Tween::MakeTo<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>,
                                                           Vector2, float);
template std::shared_ptr<TweenBase> Tween::MakeTo<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>,
                                                           Vector3, float);
template std::shared_ptr<TweenBase> Tween::MakeTo<Color>(std::function<Color()>, std::function<void(Color)>, Color,
                                                         float);
template std::shared_ptr<TweenBase> Tween::MakePunch<float>(std::function<float()>, std::function<void(float)>, float,
                                                            float, int, float);
template std::shared_ptr<TweenBase> Tween::MakePunch<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>,
                                                              Vector2, float, int, float);
template std::shared_ptr<TweenBase> Tween::MakePunch<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>,
                                                              Vector3, float, int, float);
template std::shared_ptr<TweenBase> Tween::MakeShake<float>(std::function<float()>, std::function<void(float)>, float,
                                                            float, int, float, bool);
template std::shared_ptr<TweenBase> Tween::MakeShake<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>,
                                                              float, Vector2, int, float, bool);
template std::shared_ptr<TweenBase> Tween::MakeShake<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>,
                                                              float, Vector3, int, float, bool);

}  // namespace engine
