#pragma once
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Answers that come from outside the program (an SDK's verdict, a setting of the environment)
// pass through here where they enter, so that a recorded session carries them and a replayed one
// gets the same answers back. Without a recorder or a replayer, `Take` hands back `live`.
class OutsideAnswers {
public:
    // The answer on `channel`: `live` (handed to the recorder, if any), or during a replay the
    // next recorded answer of that channel.
    static std::string Take(const std::string& channel, std::string live) {
        if (replayer)
            if (std::optional<std::string> recorded = replayer(channel)) return *recorded;
        if (recorder) recorder(channel, live);
        return live;
    }

    // Set by the runner while recording or replaying.
    static inline std::function<void(const std::string& channel, const std::string& value)> recorder;
    static inline std::function<std::optional<std::string>(const std::string& channel)> replayer;
};

}  // namespace engine
