/*
 * Turns a saved record into plain text, one field a line, and builds the outside C# program that
 * shares this format. ToText is put together from small formatters for flags, lists and maps, with
 * a Value overload for each kind of map entry. ReferenceProgram compiles its source through Run,
 * at most once in a process, and hands back the path of the result. Run is open to callers too,
 * and TempDir gives them an empty folder in the build tree.
 */
#include "save_text.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace savetest {

using SavedDatas = Game::GameDatas::SavedDatas;

namespace {

std::string B(bool v) { return v ? "true" : "false"; }

// No space follows a comma, and an empty list still prints its brackets: 3 and 5 give [3,5], no
// elements give [].
std::string List(const std::vector<int32_t>& list) {
    std::string s = "[";
    for (size_t i = 0; i < list.size(); ++i) s += (i ? "," : "") + std::to_string(list[i]);
    return s + "]";
}

std::string Value(int32_t v) { return std::to_string(v); }
// The values carry no names, so their order is the format: moving or adding one changes what the
// other side has to read.
std::string Value(const SavedDatas::WorldData& w) {
    std::ostringstream s;
    s << "(" << w.coins << "," << w.goldMultiplier << "," << w.currentGoal << "," << w.finishedGoal << ","
      << w.highScore << "," << w.strengthLevel << "," << w.speedLevel << "," << w.bounceLevel << ")";
    return s.str();
}
std::string Value(const SavedDatas::MissionData& m) {
    return "(" + std::to_string(m.level) + "," + std::to_string(m.progression) + "," + B(m.canBeClaimed) + "," +
           B(m.completed) + "," + B(m.pushed) + ")";
}

// The Value overloads must stand above this template, because ordinary lookup sees only what is
// declared before it. std::map walks its keys upwards, so the text does not depend on the order of
// insertion: {2:5,7:1}.
template <typename T>
std::string Map(const std::map<int32_t, T>& map) {
    std::string s = "{";
    bool first = true;
    for (const auto& [k, v] : map) {
        s += (first ? "" : ",") + std::to_string(k) + ":" + Value(v);
        first = false;
    }
    return s + "}";
}

}  // namespace

// Flags go through B because a stream would print them as 1 and 0, and dayTime is cast so that it
// prints as its number.
std::string ToText(const SavedDatas& d) {
    std::ostringstream s;
    s << "lastApplicationLaunchTime=" << d.lastApplicationLaunchTime << "\n"
      << "firstApplicationLaunchTime=" << d.firstApplicationLaunchTime << "\n"
      << "lastApplicationQuitTime=" << d.lastApplicationQuitTime << "\n"
      << "consecutiveDaysLaunches=" << d.consecutiveDaysLaunches << "\n"
      << "totalDaysLaunches=" << d.totalDaysLaunches << "\n"
      << "lastFreeGiftTime=" << d.lastFreeGiftTime << "\n"
      << "lastDailyGiftTime=" << d.lastDailyGiftTime << "\n"
      << "firstLaunch=" << B(d.firstLaunch) << "\n"
      << "tutorialDone=" << B(d.tutorialDone) << "\n"
      << "bestScore=" << d.bestScore << "\n"
      << "selectedCharacterId=" << d.selectedCharacterId << "\n"
      << "selectedCharacterType=" << d.selectedCharacterType << "\n"
      << "coins=" << d.coins << "\n"
      << "diamonds=" << d.diamonds << "\n"
      << "strengthLevel=" << d.strengthLevel << "\n"
      << "speedLevel=" << d.speedLevel << "\n"
      << "bounceLevel=" << d.bounceLevel << "\n"
      << "bonusLevel=" << d.bonusLevel << "\n"
      << "characterLevel=" << d.characterLevel << "\n"
      << "unlockedCharacters=" << List(d.unlockedCharacters) << "\n"
      << "unlockedMissionCharacters=" << List(d.unlockedMissionCharacters) << "\n"
      << "unlockedBalls=" << List(d.unlockedBalls) << "\n"
      << "unlockedWorlds=" << List(d.unlockedWorlds) << "\n"
      << "temporaryBallLaunches=" << Map(d.temporaryBallLaunches) << "\n"
      << "selectedWorldId=" << d.selectedWorldId << "\n"
      << "selectedBallId=" << d.selectedBallId << "\n"
      << "isFirstJackpot=" << B(d.isFirstJackpot) << "\n"
      << "jackpotProgression=" << d.jackpotProgression << "\n"
      << "goldenBallCount=" << d.goldenBallCount << "\n"
      << "lifetimeShots=" << d.lifetimeShots << "\n"
      << "worldDatas=" << Map(d.worldDatas) << "\n"
      << "dayTime=" << static_cast<int>(d.dayTime) << "\n"
      << "GDPRConsent=" << B(d.GDPRConsent) << "\n"
      << "alreadyUsedAGoldenBall=" << B(d.alreadyUsedAGoldenBall) << "\n"
      << "ratingPromptShown=" << d.ratingPromptShown << "\n"
      << "sessionCount=" << d.sessionCount << "\n"
      << "isInstagramCharacterUnlocked=" << B(d.isInstagramCharacterUnlocked) << "\n"
      << "isInstagramShown=" << B(d.isInstagramShown) << "\n"
      << "missions=" << Map(d.missions) << "\n"
      << "scoreWithCharactersMissionIDs=" << List(d.scoreWithCharactersMissionIDs) << "\n"
      << "isMissionsUpdated=" << B(d.isMissionsUpdated) << "\n";
    return s.str();
}

// The shell runs the command, so redirections work, and error output is captured only if the
// command redirects it. A status of -1 means that the pipe did not open or the shell did not exit
// normally.
std::string Run(const std::string& command, int& status) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    std::array<char, 4096> buf;
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    // The pipe is drained first: closing it while the command still writes could end the command
    // with SIGPIPE. pclose then waits for the exit status.
    const int raw = ::pclose(p);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// The static keeps a failure as well: after a failed compile later callers get the empty string
// without a second attempt.
const std::string& ReferenceProgram() {
    static const std::string program = [] {
        const std::string dir = std::string(PLANETEE_BINARY_DIR) + "/tests/save-interop";
        std::filesystem::create_directories(dir);
        // The assembly is named after the game's library, so each side finds the other's types.
        const std::string exe = dir + "/Planetee.exe";
        const std::string source = std::string(PLANETEE_SOURCE_DIR) + "/tests/game/save/SaveInterop.cs";
        std::error_code ec;
        // A program at least as new as its source is reused, so editing SaveInterop.cs is enough
        // to force a new compile.
        if (std::filesystem::exists(exe) &&
            std::filesystem::last_write_time(exe, ec) >= std::filesystem::last_write_time(source, ec))
            return exe;
        // Test processes run in parallel: each compiles apart and renames into place.
        const std::string own = dir + "/build-" + std::to_string(::getpid());
        std::filesystem::create_directories(own);
        int status = 0;
        // The output is called Planetee.exe even in the private folder, since the assembly takes
        // its name from the file it is compiled to. Joining error output to standard output puts
        // the compiler's messages into the failure below.
        const std::string out = Run("mcs -nowarn:414 -out:" + own + "/Planetee.exe " + source + " 2>&1", status);
        if (status != 0) {
            ADD_FAILURE() << "the reference program did not compile (mono-mcs and mono-runtime are required; "
                             "scripts/install-deps installs them):\n"
                          << out;
            return std::string();
        }
        // The rename swaps the whole file in at once, so a parallel process does not meet a
        // half-written program.
        std::filesystem::rename(own + "/Planetee.exe", exe, ec);
        std::filesystem::remove_all(own, ec);
        return exe;
    }();
    return program;
}

// Whatever an earlier run left under this name is deleted, so tests that may run at the same time
// need different names.
std::string TempDir(const std::string& name) {
    const std::string dir = std::string(PLANETEE_BINARY_DIR) + "/tests/save-tmp/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace savetest
