/*
 * Turns the command line into a filled options object, and works out the folder for user data from
 * the environment. Parsing runs in two stages: a loop over the arguments checks each value on its
 * own and stores it, then a block after the loop checks which options may stand together, so their
 * order on the command line does not matter. Failure is reported by returning false with a message
 * in the error string, and parsing stops at the first problem. The two number helpers are strict
 * about trailing text and leave the allowed range to the caller.
 */
#include "engine/app/AppOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace engine {

namespace {
// Succeeds only if strtod consumes the whole text, so "1.5s" and an empty text fail. The copy is
// needed because strtod wants a terminating zero, which a view such as the "2" of "2:a.png" lacks.
// The result is written to out even on failure, so use it only after a true return.
bool ToDouble(std::string_view text, double& out) {
    const std::string s(text);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a stale value would
    // reject a good number. The isfinite test is separate because strtod reads "inf" and "nan"
    // without error.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && errno == 0 && std::isfinite(out);
}

bool ToLong(std::string_view text, long long& out) {
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end == s.c_str() + s.size() && errno == 0;
}
}  // namespace

// This text is written by hand and not derived from Parse, so a new option or a changed default
// has to be entered here too.
const char* AppOptions::Usage() {
    return "usage: planetee [options]\n"
           "  --headless               no window; software rendering into an off-screen surface\n"
           "  --no-render              with --headless: simulate without drawing\n"
           "  --data-dir DIR           data folder (save file, preferences, logs);\n"
           "                           default $XDG_DATA_HOME/planetee or ~/.local/share/planetee\n"
           "  --seed N                 seeds every random source\n"
           "  --fixed-dt S             deterministic clock: each frame advances real time by S seconds\n"
           "  --script FILE            timed input events (JSON array of {t, press|drag|release: [x, y] | back: "
           "true})\n"
           "  --autoplay N             the built-in player plays N rounds, then quits normally\n"
           "  --monkey                 with --autoplay: random presses, drags, releases and back actions\n"
           "                           mixed in (from the --seed source), invariants checked every frame\n"
           "  --scene NAME             open the named scene after the boot\n"
           "  --panel NAME             after the boot, open the named panel or popup of the main scene\n"
           "  --screenshot-at T:FILE   write a PNG of the frame at time T (repeatable)\n"
           "  --max-seconds S          quit normally after S seconds of game time\n"
           "  --report FILE            write a JSON report of the rounds played\n"
           "  --stats FILE             write frame statistics at quit (CPU time per frame, memory)\n"
           "  --time-service URL       the time-stamp service\n"
           "  --window WxH             window size (default 540x960)\n"
           "  --record FILE            record the session (start state, time steps, inputs, outside answers)\n"
           "  --record-replace         with --record: replace FILE if it exists\n"
           "  --replay FILE            play a recording back exactly, in a fresh data folder unless --data-dir\n"
           "  --replay-into-existing   with --replay and --data-dir: replace the save the folder holds\n"
           "  --replay-speed X         replay at X times the recorded pace (0: as fast as it runs)\n"
           "  --replay-until FRAME     replay up to this frame, then stop (held in the window)\n"
           "  --help                   this text\n";
}

std::string AppOptions::DefaultDataDir() { return UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

// Tries the two bases in order. An unset (null) or empty variable fails the leading slash test
// just as a relative path does, and falls through to the next choice. With no XDG folder and a
// home of /home/ann the result is /home/ann/.local/share/planetee.
std::string AppOptions::UserDataFolder(const char* xdgDataHome, const char* home) {
    // Relative base directories are invalid for the freedesktop base directories and are ignored.
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/planetee";
    if (home && home[0] == '/') return std::string(home) + "/.local/share/planetee";
    // With neither base usable, the folder is relative to the current working directory.
    return "data";
}

// Writes straight into out without resetting it first, so after a false return out may hold the
// options read before the error. A repeated option overwrites its earlier value, except that
// screenshots accumulate.
bool AppOptions::Parse(int argc, const char* const* argv, AppOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Consumes the next argument by advancing the loop's own index, so the loop does not read
        // it again as an option. It is taken whatever it looks like: "--scene --headless" names a
        // scene "--headless".
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = std::string("missing value after ") + std::string(arg);
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        double d = 0.0;
        long long n = 0;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--monkey") {
            out.monkey = true;
        } else if (arg == "--record-replace") {
            out.recordReplace = true;
        } else if (arg == "--replay-into-existing") {
            out.replayIntoExisting = true;
        } else if (arg == "--no-render") {
            out.noRender = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            out.dataDir = v;
            out.dataDirGiven = true;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            // The range is checked before the narrowing cast, which would otherwise wrap: -1 would
            // become 4294967295 and 4294967296 would become 0.
            if (!ToLong(v, n) || n < 0 || n > 0xFFFFFFFFLL)
                return error = "--seed needs an unsigned 32-bit integer", false;
            out.seed = static_cast<unsigned>(n);
        } else if (arg == "--fixed-dt") {
            if (!value(v)) return false;
            if (!ToDouble(v, d) || d <= 0.0 || d > 1.0) return error = "--fixed-dt needs seconds in (0, 1]", false;
            out.fixedDt = d;
        } else if (arg == "--script") {
            if (!value(v)) return false;
            out.scriptPath = v;
        } else if (arg == "--autoplay") {
            if (!value(v)) return false;
            if (!ToLong(v, n) || n < 0 || n > 1000000) return error = "--autoplay needs a round count", false;
            out.autoplayRounds = static_cast<int>(n);
        } else if (arg == "--scene") {
            if (!value(v)) return false;
            out.scene = v;
        } else if (arg == "--panel") {
            if (!value(v)) return false;
            out.panel = v;
        } else if (arg == "--screenshot-at") {
            if (!value(v)) return false;
            // Splits at the first colon, so the file name may hold more of them:
            // "2.5:shots/a:b.png" gives time 2.5 and file "shots/a:b.png". An empty time or an
            // empty file name is refused.
            const size_t colon = v.find(':');
            if (colon == std::string_view::npos || !ToDouble(v.substr(0, colon), d) || d < 0.0 || colon + 1 == v.size())
                return error = "--screenshot-at needs T:FILE", false;
            out.screenshots.push_back({d, std::string(v.substr(colon + 1))});
        } else if (arg == "--max-seconds") {
            if (!value(v)) return false;
            if (!ToDouble(v, d) || d < 0.0) return error = "--max-seconds needs seconds", false;
            out.maxSeconds = d;
        } else if (arg == "--report") {
            if (!value(v)) return false;
            out.reportPath = v;
        } else if (arg == "--stats") {
            if (!value(v)) return false;
            out.statsPath = v;
        } else if (arg == "--time-service") {
            if (!value(v)) return false;
            out.timeServiceUrl = v;
        } else if (arg == "--window") {
            if (!value(v)) return false;
            const size_t x = v.find('x');
            long long w = 0, h = 0;
            // The missing x must be tested first, as the substr calls rely on its position.
            // "540x960" splits into 540 and 960, while "540x960x2" fails because ToLong rejects
            // the second x. The accepted range is 90 to 8192 wide and 160 to 8192 high.
            if (x == std::string_view::npos || !ToLong(v.substr(0, x), w) || !ToLong(v.substr(x + 1), h) || w < 90 ||
                h < 160 || w > 8192 || h > 8192)
                return error = "--window needs WxH", false;
            out.windowWidth = static_cast<int>(w);
            out.windowHeight = static_cast<int>(h);
        } else if (arg == "--record") {
            if (!value(v)) return false;
            // An empty path means "not given" in the checks after the loop, so it is refused here,
            // as it is for --replay.
            if (v.empty()) return error = "--record needs a file", false;
            out.recordPath = v;
        } else if (arg == "--replay") {
            if (!value(v)) return false;
            if (v.empty()) return error = "--replay needs a file", false;
            out.replayPath = v;
        } else if (arg == "--replay-speed") {
            if (!value(v)) return false;
            if (!ToDouble(v, d) || d < 0.0 || d > 1000.0)
                return error = "--replay-speed needs a factor in [0, 1000]", false;
            out.replaySpeed = d;
        } else if (arg == "--replay-until") {
            if (!value(v)) return false;
            if (!ToLong(v, n) || n < 1) return error = "--replay-until needs a frame number", false;
            out.replayUntil = static_cast<long>(n);
        } else {
            error = std::string("unknown option ") + std::string(arg);
            return false;
        }
    }
    if (out.noRender && !out.headless) return error = "--no-render needs --headless", false;
    // A replay is let through here so that --monkey with --replay gets the more fitting message of
    // the replay check below. "--autoplay 0" does not satisfy --monkey.
    if (out.monkey && out.autoplayRounds <= 0 && out.replayPath.empty())
        return error = "--monkey needs --autoplay N", false;
    if (!out.replayPath.empty()) {
        // The recording decides what is played; these would play something else.
        if (out.autoplayRounds > 0 || out.monkey || !out.scriptPath.empty() || out.seed || out.fixedDt ||
            !out.scene.empty() || !out.panel.empty() || !out.recordPath.empty())
            return error =
                       "--replay takes the session from the recording (no --autoplay, --monkey, --script, --seed, "
                       "--fixed-dt, --scene, --panel or --record)",
                   false;
        // The explicit flag is tested so that replacing an existing save takes a folder the user
        // has named.
        if (out.replayIntoExisting && !out.dataDirGiven)
            return error = "--replay-into-existing needs --data-dir DIR", false;
    } else if (out.replaySpeed || out.replayUntil || out.replayIntoExisting) {
        return error = "--replay-speed, --replay-until and --replay-into-existing need --replay FILE", false;
    }
    if (out.recordReplace && out.recordPath.empty()) return error = "--record-replace needs --record FILE", false;
    return true;
}

}  // namespace engine
