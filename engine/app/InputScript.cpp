/*
 * Turns a JSON script into a checked list of steps and hands them out as time passes. LoadFile
 * reads the whole file and leaves the checking to Parse, which fills m_steps and rewinds the
 * cursor m_next; TakeDue then moves that cursor forward. Parse insists on time order, which is
 * what lets TakeDue stop at the first step still in the future.
 */
#include "engine/app/InputScript.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace {
// Reference pixels either side of the 1080 x 1920 screen that a point may lie at.
constexpr double kMaxCoordinate = 4 * 1920.0;
}  // namespace

bool InputScript::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read script '" + path + "'";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (!Parse(buffer.str(), error)) {
        error = "script '" + path + "': " + error;
        return false;
    }
    return true;
}

// Stops at the first bad event and names its zero-based index. The events accepted before it
// remain in m_steps after a false return.
bool InputScript::Parse(const std::string& text, std::string& error) {
    m_steps.clear();
    m_next = 0;
    // The last argument turns exceptions off, so bad syntax comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        error = "expected a JSON array of events";
        return false;
    }
    double last = 0.0;
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& e = doc[i];
        const std::string where = "event " + std::to_string(i);
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number()) {
            error = where + ": needs a number \"t\"";
            return false;
        }
        Step step;
        step.time = e["t"].get<double>();
        // Equal times are accepted and keep their order in the file; since `last` starts at 0, a
        // negative first time is refused.
        if (!std::isfinite(step.time) || step.time < last) {
            error = where + ": \"t\" must be finite and in time order";
            return false;
        }
        last = step.time;
        // Counts the actions in one event: both {"t": 1} with 0 and a press plus release with 2
        // are refused below.
        int kinds = 0;
        if (e.contains("back")) {
            if (!e["back"].is_boolean() || !e["back"].get<bool>()) {
                error = where + ": \"back\" must be true";
                return false;
            }
            ++kinds;
            // The phase stays Down and the point keeps its default, so a reader of steps has to
            // look at `back` first.
            step.back = true;
        }
        for (auto [key, phase] : {std::pair{"press", PointerPhase::Down}, std::pair{"drag", PointerPhase::Move},
                                  std::pair{"release", PointerPhase::Up}}) {
            if (!e.contains(key)) continue;
            ++kinds;
            const auto& p = e[key];
            // A point far off the screen (or beyond float range) is a broken script, not a touch.
            auto onScreenish = [](const nlohmann::json& v) {
                // Compared as double, before the conversion to float below; 7680 and -7680 still
                // pass.
                return v.is_number() && std::fabs(v.get<double>()) <= kMaxCoordinate;
            };
            if (!p.is_array() || p.size() != 2 || !onScreenish(p[0]) || !onScreenish(p[1])) {
                error = where + ": \"" + key + "\" needs [x, y] within the screen";
                return false;
            }
            step.phase = phase;
            step.point = {p[0].get<float>(), p[1].get<float>()};
        }
        if (kinds != 1) {
            error = where + ": needs exactly one of \"press\", \"drag\", \"release\", \"back\"";
            return false;
        }
        m_steps.push_back(step);
    }
    return true;
}

std::vector<InputScript::Step> InputScript::TakeDue(double now) {
    // The small slack absorbs rounding in a summed clock: ten steps of 0.1 add up to just under
    // 1.0, yet a step at 1.0 is still due. A large jump of `now` returns several steps at once.
    std::vector<Step> due;
    while (m_next < m_steps.size() && m_steps[m_next].time <= now + 1e-9) due.push_back(m_steps[m_next++]);
    return due;
}

}  // namespace engine
