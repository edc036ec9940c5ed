#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The command line of the game binary. Every option is documented in README.md.
struct AppOptions {
    struct Screenshot {
        double time = 0.0;
        std::string path;
    };

    bool headless = false;
    bool noRender = false;
    std::string dataDir = DefaultDataDir();
    std::optional<unsigned> seed;
    std::optional<double> fixedDt;
    std::string scriptPath;
    int autoplayRounds = 0;
    bool monkey = false;
    std::string scene;
    std::string panel;
    std::vector<Screenshot> screenshots;
    std::optional<double> maxSeconds;
    std::string reportPath;
    std::string statsPath;
    std::string timeServiceUrl;
    int windowWidth = 540;
    int windowHeight = 960;
    bool dataDirGiven = false;
    std::string recordPath;
    bool recordReplace = false;  // --record may replace an existing file
    std::string replayPath;
    bool replayIntoExisting = false;  // a replay may replace the save in the --data-dir folder
    // Replay pace against the recorded time steps: 1 plays at the recorded speed; 0 (the default
    // headless) as fast as the frames run.
    std::optional<double> replaySpeed;
    long replayUntil = 0;  // the last frame replayed; 0: the whole recording
    bool help = false;

    // Parses argv; on a malformed command line returns false with a message in `error`.
    static bool Parse(int argc, const char* const* argv, AppOptions& out, std::string& error);
    static const char* Usage();
    // The data folder without --data-dir: the user's data folder of the freedesktop base
    // directories, $XDG_DATA_HOME/planetee (an absolute XDG_DATA_HOME only) or else
    // $HOME/.local/share/planetee; ./data when neither gives an absolute path.
    static std::string DefaultDataDir();
    static std::string UserDataFolder(const char* xdgDataHome, const char* home);
};

}  // namespace engine
