// The command line on arbitrary arguments (NUL-separated in the input): it parses or is refused
// with a message, and a parsed one holds only values the runner can use.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"

// Cuts the input at zero bytes into arguments behind a fixed program name, parses them, and traps
// on a refusal without a message or on an accepted option outside its range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"planetee"};
    std::string current;
    // At most 64 arguments, program name included; two zero bytes in a row give an empty one.
    for (size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) args.push_back(current);
    // These pointers go into the strings of args, so args must not change from here on.
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    engine::AppOptions options;
    std::string error;
    if (!engine::AppOptions::Parse(static_cast<int>(argv.size()), argv.data(), options, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    // Written as a negated range so that NaN, which fails both comparisons, traps too.
    if (options.fixedDt && !(*options.fixedDt > 0.0 && *options.fixedDt <= 1.0)) __builtin_trap();
    if (options.maxSeconds && !(std::isfinite(*options.maxSeconds) && *options.maxSeconds >= 0.0)) __builtin_trap();
    if (options.autoplayRounds < 0 || options.windowWidth < 90 || options.windowHeight < 160) __builtin_trap();
    for (const auto& shot : options.screenshots)
        if (!std::isfinite(shot.time) || shot.time < 0.0 || shot.path.empty()) __builtin_trap();
    if (options.noRender && !options.headless) __builtin_trap();
    if (options.monkey && options.autoplayRounds <= 0) __builtin_trap();
    return 0;
}
