#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

namespace tween_detail {
template <class Getter>
using ValueOf = std::decay_t<std::invoke_result_t<Getter&>>;
template <class T>
inline constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Color>;
template <class T>
inline constexpr bool kShakeable = std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3>;
}  // namespace tween_detail

// Handle to a value tween (or to any tween, such as a Sequence passed around as a Tween).
// The value type follows the getter's return type: float, Vector2, Vector3 or Color.
//
//   Tween::To([&] { return alpha; }, [&](float a) { alpha = a; }, 1.f, 0.5f)
//       .SetEase(Ease::OutBack).SetTarget(this).OnComplete([&] { ... });
//
// New tweens play at once and are owned by TweenManager; the caller need not keep the handle.
// Whoever tweens a member of an object sets that object as the target and kills by target when
// the object goes away, so that no setter runs on a dead object.
class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenBase> core) : TweenHandle(std::move(core)) {}

    template <class Getter, class Setter>
    static Tween To(Getter getter, Setter setter, tween_detail::ValueOf<Getter> endValue, float duration) {
        using T = tween_detail::ValueOf<Getter>;
        static_assert(tween_detail::kTweenable<T>, "tweens take float, Vector2, Vector3 or Color");
        return Register(MakeTo<T>(std::move(getter), std::move(setter), endValue, duration));
    }

    // A hit in direction `punch` that springs back to the start value, ending exactly on it.
    // `vibrato`: swings per second; `elasticity` 0..1: how far the swings pass the start.
    template <class Getter, class Setter>
    static Tween Punch(Getter getter, Setter setter, tween_detail::ValueOf<Getter> punch, float duration,
                       int vibrato = 10, float elasticity = 1.f) {
        using T = tween_detail::ValueOf<Getter>;
        static_assert(tween_detail::kShakeable<T>, "punches take float, Vector2 or Vector3");
        return Register(MakePunch<T>(std::move(getter), std::move(setter), punch, duration, vibrato, elasticity));
    }

    // A random jitter within `strength` around the start value, ending exactly on it.
    // `vibrato`: moves per second; `randomness` 0..180; `fadeOut` shrinks the moves towards the end.
    template <class Getter, class Setter>
    static Tween Shake(Getter getter, Setter setter, float duration, tween_detail::ValueOf<Getter> strength,
                       int vibrato = 10, float randomness = 90.f, bool fadeOut = true) {
        using T = tween_detail::ValueOf<Getter>;
        static_assert(tween_detail::kShakeable<T>, "shakes take float, Vector2 or Vector3");
        return Register(
            MakeShake<T>(std::move(getter), std::move(setter), duration, strength, vibrato, randomness, fadeOut));
    }

    // The end value is an offset from the start value read when the tween starts.
    Tween& SetRelative(bool relative = true) {
        return Apply([&](TweenBase& t) { t.SetRelative(relative); });
    }
    // Plays from the given end value back to the current value; sets the from value at once.
    Tween& From(bool relative = false) {
        return Apply([&](TweenBase& t) { t.ApplyFrom(relative); });
    }

private:
    static Tween Register(std::shared_ptr<TweenBase> core);

    template <class T>
    static std::shared_ptr<TweenBase> MakeTo(std::function<T()> getter, std::function<void(T)> setter, T end,
                                             float duration);
    template <class T>
    static std::shared_ptr<TweenBase> MakePunch(std::function<T()> getter, std::function<void(T)> setter, T punch,
                                                float duration, int vibrato, float elasticity);
    template <class T>
    static std::shared_ptr<TweenBase> MakeShake(std::function<T()> getter, std::function<void(T)> setter,
                                                float duration, T strength, int vibrato, float randomness,
                                                bool fadeOut);
};

}  // namespace engine
