// The --script file on arbitrary text: it loads or is refused with a reason, and a loaded script
// holds only steps in time order at finite times and finite points.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::InputScript script;
    std::string error;
    if (!script.Parse(std::string(reinterpret_cast<const char*>(data), size), error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    double last = 0.0;
    for (const auto& step : script.steps()) {
        if (!std::isfinite(step.time) || step.time < last) __builtin_trap();
        if (!std::isfinite(step.point.x) || !std::isfinite(step.point.y)) __builtin_trap();
        last = step.time;
    }
    while (!script.finished()) script.TakeDue(last + 1.0);
    return 0;
}
