#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

// Timed pointer events read from a JSON array such as
// [{"t": 1.5, "press": [540, 1300]}, {"t": 1.6, "drag": [560, 1200]}, {"t": 1.7, "release": [560, 1200]},
//  {"t": 2.0, "back": true}].
// Times are seconds of real time since start; points are reference pixels (1080x1920, y down),
// finite and within a few screens of it; "back" is the platform back action.
class InputScript {
public:
    struct Step {
        double time = 0.0;
        PointerPhase phase = PointerPhase::Down;
        Vector2 point;
        bool back = false;
    };

    bool LoadFile(const std::string& path, std::string& error);
    bool Parse(const std::string& text, std::string& error);

    // Steps whose time has come, in order; each is handed out once.
    std::vector<Step> TakeDue(double now);
    bool finished() const { return m_next >= m_steps.size(); }
    const std::vector<Step>& steps() const { return m_steps; }

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
};

}  // namespace engine
