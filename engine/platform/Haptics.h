#pragma once

namespace engine {

// Short haptic impulses. Uses SDL's haptic device when the machine has one; otherwise each
// impulse is a log line, so the feedback can still be followed.
class Haptics {
public:
    enum class Strength { Light, Medium, Heavy };
    static void Impact(Strength strength);
    static int impulsesPlayed() { return s_played; }

private:
    static inline int s_played = 0;
};

}  // namespace engine
