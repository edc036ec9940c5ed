// The game binary: checks the authored data, registers the scenes and runs the frame loop.
#include <string>

#include "Automation/AutoPlayer.h"
#include "Automation/InvariantChecker.h"
#include "Automation/RoundReportWriter.h"
#include "Scenes/AuthoredData.h"
#include "Scenes/InitScene.h"
#include "Scenes/MainSceneWorld.h"
#include "Scenes/UIGalleryScene.h"
#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Localization.h"

namespace {
// An installed game reads its own copy of the authored data; a build tree reads the sources.
std::string AuthoredDataFolder() {
    // An environment variable that is set but empty counts as unset, and the choice falls through
    // to the installed folder, then to the source tree.
    if (const char* env = std::getenv("PLANETEE_DATA"); env && *env) return env;
    if (const std::string installed = engine::App::InstalledShareFolder(); !installed.empty())
        return installed + "/data";
    return std::string(PLANETEE_SOURCE_DIR) + "/GameAssets/Data";
}

bool Initialize(const engine::AppOptions& options) {
    engine::Application::SetDataPath(AuthoredDataFolder());
    engine::Log::Info(engine::Log::Str("folders: assets ", engine::Application::assetsPath(), ", authored data ",
                                       engine::Application::dataPath(), ", data ",
                                       engine::Application::persistentDataPath()));
    std::string error;
    // The second load runs only if the first succeeds, so error holds the message of the step that
    // failed. Both read from the data path set above, which must therefore come first.
    if (!Game::Scenes::PreloadAuthoredData(engine::Application::dataPath(), error) ||
        !engine::Localization::LoadFile(engine::Application::dataPath() + "/Localization.json", error)) {
        engine::Log::Error(error);
        return false;
    }
    auto& scenes = engine::SceneManager::Instance();
    // This name must match the firstScene given in main.
    scenes.Register("Boot", Game::Scenes::BuildBootScene);
    scenes.Register("InitScene", Game::Scenes::BuildInitScene);
    scenes.Register("MainScene", BuildMainSceneWorld);
    scenes.Register("UIGallery", Game::Scenes::BuildUIGalleryScene);
    // Automation lives across scenes: the built-in player and the round report.
    if (options.autoplayRounds > 0)
        Game::Automation::AutoPlayer::Install(options.autoplayRounds, options.seed.value_or(0), options.monkey);
    // Depends on monkey alone, so the checker is installed even when autoplayRounds is zero and no
    // automatic player exists.
    if (options.monkey) Game::Automation::InvariantChecker::Install();
    if (!options.reportPath.empty()) Game::Automation::RoundReportWriter::Install(options.reportPath);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    engine::App::Setup setup;
    setup.firstScene = "Boot";
    setup.initialize = Initialize;
    // Resolves the folder by the same rule as Initialize, so the digest is taken over the folder
    // the game loads its data from. A different rule here could identify content that the run does
    // not use.
    setup.contentId = [] { return engine::App::FolderDigest(AuthoredDataFolder()); };
    return engine::App::Run(argc, argv, setup);
}
