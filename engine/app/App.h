#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/app/AppOptions.h"
#include "engine/app/FrameStats.h"
#include "engine/app/InputScript.h"
#include "engine/app/Recording.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

namespace engine {

// The runner: parses the command line, opens the window (or the headless surface), and runs the
// frame loop on the real or the virtual clock until the game quits. Pointer input, whether from
// SDL or from a script, reaches the game through `onPointer` in reference pixels.
class App {
public:
    struct Setup {
        // Registers the scenes; returns false (after logging why) to stop the start.
        std::function<bool(const AppOptions&)> initialize;
        // The scene opened first.
        std::string firstScene;
        // An id of what the game reads at run time beside the binary (its authored data), for
        // recordings: a recording made with other content is not replayed.
        std::function<std::string()> contentId;
    };

    static int Run(int argc, const char* const* argv, const Setup& setup);

    // The shared folder of an installed game (sprites under art/, sounds under audio/, authored
    // data under data/), found from the binary's own folder, e.g. /usr/share/planetee beside
    // /usr/games/planetee; empty when the binary does not run from an install.
    static std::string InstalledShareFolder();

    static const AppOptions& options() { return s_options; }
    // Seconds since start on the runner's clock (the virtual one with --fixed-dt).
    static double clock() { return s_clock; }

    // Input entry points; the built-in player uses them too, so all input takes the same path.
    static void InjectPointer(PointerPhase phase, Vector2 referencePoint, int pointerId = 0);
    static void InjectBack();
    // Focus and pause changes of the window, as the runner sees them (recorded like input).
    static void InjectFocus(bool focused);
    static void InjectPause(bool paused);

    // The build's id: the binary's own (its linker build id), so a recording names the program
    // that made it.
    static std::string BuildId();
    // A digest of files under a folder (names and contents, in name order), hex.
    static std::string FolderDigest(const std::string& folder);
    // The frame the runner is at: the one running, or between frames the last one run.
    static long frame() { return s_frame; }

    static inline Event<PointerPhase, Vector2, int> onPointer;
    static inline Event<> onBack;  // Escape key or the platform back key

private:
    static int Loop(const Setup& setup);

public:
    // One frame of the loop; false once the game should stop (quit, window closed, --max-seconds).
    static bool Step();

private:
    static bool PollSystemEvents();
    static void TakeScreenshots();
    static bool ReplayStep();
    static bool StartRecording(const Setup& setup, std::string& error);
    static bool StartReplay(const Setup& setup, std::string& error);
    static void Deliver(const Recording::Input& input);
    static void StopRecording(const std::string& reason);

    static inline AppOptions s_options;
    static inline double s_clock = 0.0;
    static inline InputScript s_script;
    static inline size_t s_nextScreenshot = 0;
    static inline FrameStats s_stats;
    static inline long s_frame = 0;
};

}  // namespace engine
