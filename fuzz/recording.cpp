// The --replay file on arbitrary bytes: it reads or is refused with a reason; what is read holds
// frames numbered from 1 without gaps, with finite time steps and finite points, and an end state
// that writes back the same.
#include "engine/app/Recording.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    engine::RecordingReader reader(in);
    engine::Recording::Header header;
    if (!reader.ReadHeader(header)) {
        if (reader.error().empty()) __builtin_trap();
        return 0;
    }
    long expected = 1;
    engine::Recording::Frame frame;
    while (reader.Next(frame)) {
        if (frame.number != expected++) __builtin_trap();
        if (!std::isfinite(frame.dt) || frame.dt < 0.0) __builtin_trap();
        for (const auto* list : {&frame.inputs, &frame.automated})
            for (const auto& input : *list)
                if (!std::isfinite(input.point.x) || !std::isfinite(input.point.y)) __builtin_trap();
        // What is read writes back to lines that read the same.
        engine::Recording::Frame first = frame;
        first.number = 1;
        std::istringstream again(engine::Recording::FormatHeader(header) + engine::Recording::FormatFrame(first, -1.0));
        engine::RecordingReader check(again);
        engine::Recording::Header h2;
        engine::Recording::Frame f2;
        if (!check.ReadHeader(h2) || !check.Next(f2)) __builtin_trap();
        if (f2.dt != first.dt || f2.inputs.size() != first.inputs.size() || f2.http.size() != first.http.size() ||
            f2.answers.size() != first.answers.size() || f2.automated.size() != first.automated.size())
            __builtin_trap();
    }
    if (reader.ended() && !reader.error().empty()) __builtin_trap();
    // An end state writes back to an end that reads the same.
    if (reader.ended() && reader.endState()) {
        std::istringstream again(engine::Recording::FormatHeader(header) +
                                 engine::Recording::FormatEnd("quit", 0, &*reader.endState()));
        engine::RecordingReader check(again);
        engine::Recording::Header h2;
        engine::Recording::Frame f2;
        if (!check.ReadHeader(h2) || check.Next(f2) || !check.ended() || !check.endState() ||
            !(*check.endState() == *reader.endState()))
            __builtin_trap();
    }
    return 0;
}
