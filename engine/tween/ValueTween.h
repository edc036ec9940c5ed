#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/TweenBase.h"
#include "engine/tween/TweenPath.h"

namespace engine {

// Tweens a value of type T (float, Vector2, Vector3, Color) through a getter and a setter: from
// the value read when it starts (after its delay) to an end value, or along a punch/shake path
// around that start value.
template <class T>
class ValueTween final : public TweenBase {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter getter, Setter setter, T endValue, float duration);
    ValueTween(Getter getter, Setter setter, TweenPath path, float duration);

    void SetRelative(bool relative) override { m_relative = relative; }
    // Swaps the ends: the target jumps to the given value now and tweens back to where it is.
    void ApplyFrom(bool relative) override;

protected:
    void Render(int loop, float pos, bool withCallbacks) override;
    void Startup() override;

private:
    T ValueAt(int loop, float progress) const;

    Getter m_getter;
    Setter m_setter;
    T m_endInput{};
    T m_start{};
    T m_end{};
    std::optional<TweenPath> m_path;
    bool m_relative = false;
    bool m_fromApplied = false;
};

extern template class ValueTween<float>;
extern template class ValueTween<Vector2>;
extern template class ValueTween<Vector3>;
extern template class ValueTween<Color>;

}  // namespace engine
