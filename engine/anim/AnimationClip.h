#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/AnimationCurve.h"

namespace engine {

class GameObject;

// Keyframed animation of an object and its children, plus named events at times. Each curve
// drives one float property of the object at `path` below the animated object ("" is the object
// itself, "Body/Arm" a grandchild, as Transform::Find reads it). Properties other than the
// transform and the active flag (a sprite's colour, a material value, ...) use a custom setter,
// which keeps this module free of renderer types.
class AnimationClip {
public:
    enum class Property { PositionX, PositionY, PositionZ, RotationX, RotationY, RotationZ, ScaleX, ScaleY, ScaleZ, Active, Custom };
    using Setter = std::function<void(GameObject&, float)>;

    struct Curve {
        std::string path;
        Property property = Property::PositionX;
        Setter setter;  // only for Property::Custom
        AnimationCurve curve;
    };
    // At `time` (seconds into the clip) the animator calls the hook `name` on the animated object.
    struct Event {
        float time = 0.f;
        std::string name;
    };

    AnimationClip(std::string name, float length, bool loop = false);

    AnimationClip& AddCurve(std::string path, Property property, AnimationCurve curve);
    AnimationClip& AddCustomCurve(std::string path, Setter setter, AnimationCurve curve);
    // Events keep time order; events at the same time keep the order they were added in.
    AnimationClip& AddEvent(float time, std::string name);

    // Straight segments through (time, value) keys.
    static AnimationCurve LinearCurve(std::initializer_list<std::pair<float, float>> keys);
    // Each value holds until the next key (for the active flag and other switches).
    static AnimationCurve StepCurve(std::initializer_list<std::pair<float, float>> keys);

    const std::string& name() const { return m_name; }
    float length() const { return m_length; }
    bool loop() const { return m_loop; }
    const std::vector<Curve>& curves() const { return m_curves; }
    const std::vector<Event>& events() const { return m_events; }

    // Writes every curve's value at `time` (wrapped or clamped into the clip) to `targets`, one
    // object per curve (null where the path did not resolve).
    void Sample(float time, const std::vector<GameObject*>& targets) const;

private:
    static void Apply(const Curve& curve, GameObject& target, float value);

    std::string m_name;
    float m_length;
    bool m_loop;
    std::vector<Curve> m_curves;
    std::vector<Event> m_events;
};

}  // namespace engine
