#pragma once
// A running application shell over a fresh data folder, with a local time service whose answer
// the test chooses.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ApplicationManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/PhpServer.h"

namespace shelltest {

// A time service whose answer the test chooses: timestamp.php answers the contents of now.txt
// with the status in status.txt, one line of each per request while more than one is left.
class FakeTimeService {
public:
    FakeTimeService() : m_root(MakeRoot()), m_server(m_root.string()) {}
    ~FakeTimeService() { std::filesystem::remove_all(m_root); }
    void Answer(int status, const std::string& body) {
        std::ofstream(m_root / "status.txt") << status;
        std::ofstream(m_root / "now.txt") << body;
    }
    // One answer per request, in order; the last one stays for every later request.
    void AnswerInTurn(const std::vector<uint32_t>& answers) {
        std::ofstream(m_root / "status.txt") << 200;
        std::ofstream out(m_root / "now.txt");
        for (uint32_t a : answers) out << a << "\n";
    }
    // The same with a status per request (the body of a failed one is left empty).
    void StatusesInTurn(const std::vector<std::pair<int, uint32_t>>& answers) {
        std::ofstream status(m_root / "status.txt");
        std::ofstream out(m_root / "now.txt");
        for (const auto& [code, now] : answers) {
            status << code << "\n";
            out << (code == 200 ? std::to_string(now) : std::string("-")) << "\n";
        }
    }
    std::string url() const { return m_server.url(); }

private:
    static std::filesystem::path MakeRoot() {
        const auto root = std::filesystem::temp_directory_path() / ("planetee_time_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        std::ofstream(root / "timestamp.php")
            << "<?php function turn($f) { $lines = file($f, FILE_IGNORE_NEW_LINES | FILE_SKIP_EMPTY_LINES);"
               " if (count($lines) > 1) { file_put_contents($f, implode(\"\\n\", array_slice($lines, 1)).\"\\n\"); }"
               " return count($lines) > 0 ? $lines[0] : ''; }"
               " http_response_code((int)turn(__DIR__.'/status.txt'));"
               " header('Content-Type: text/plain'); $now = turn(__DIR__.'/now.txt');"
               " echo $now === '-' ? '' : $now;";
        std::ofstream(root / "status.txt") << 200;
        std::ofstream(root / "now.txt") << 0;
        return root;
    }
    std::filesystem::path m_root;
    testsupport::PhpServer m_server;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Instance().Reset();
        Game::ApplicationManager::ResetStatics();
        // Process id and test name together keep tests that run in parallel out of each other's
        // saved data.
        m_dir = std::filesystem::temp_directory_path() /
                ("planetee_shell_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        engine::Application::SetPersistentDataPath(m_dir.string());
        engine::Application::SetDataPath(std::string(PLANETEE_SOURCE_DIR) + "/GameAssets/Data");
        engine::PlayerPrefs::SetFilePath("");
        Game::GameDatas::SavedDatas::ResetDataLoaded();
        engine::DeviceInfo::SetInternetReachable(true);
    }
    // Some tests call this and SetUp themselves to restart the shell between cases, so the pair
    // has to work more than once in a test.
    void TearDown() override {
        engine::Runtime::Instance().Reset();
        Game::ApplicationManager::ResetStatics();
        std::filesystem::remove_all(m_dir);
    }

    // Builds the shell as the start-up scene does and loads the saved data.
    Game::ApplicationManager* CreateShell() {
        auto config = std::make_unique<Game::GameConfig>();
        auto assets = std::make_unique<Game::GameAssets>();
        std::string error;
        EXPECT_TRUE(config->Load(engine::Application::dataPath(), error)) << error;
        EXPECT_TRUE(assets->Load(engine::Application::dataPath(), error)) << error;
        Game::ApplicationManager* app;
        {
            engine::ConstructionScope scope;
            app = engine::GameObject::Create("ApplicationManager")->AddComponent<Game::ApplicationManager>();
            // Takes the raw pointer before assets is moved below; after the move assets.get()
            // would be null. The object itself stays where it is, so the pointer remains good
            // while the shell owns it.
            app->m_gameDatas = std::make_unique<Game::GameDatas>(assets.get());
            app->m_gameConfig = std::move(config);
            app->m_gameAssets = std::move(assets);
        }
        app->m_gameDatas->LoadDatas();
        return app;
    }

    // Simulated time only, without sleeping: at the default step 20 frames make one second.
    static void Frames(int n, double dt = 0.05) {
        for (int i = 0; i < n; ++i) engine::Runtime::Instance().Frame(dt);
    }
    // Runs frames until `done` or about five seconds of wall time.
    template <typename Pred>
    static bool FramesUntil(Pred done) {
        // The sleep gives the server, a separate process, real time to answer, while game time
        // advances by the same 0.01 s. The closing done() also counts a condition met in the last
        // frame.
        for (int i = 0; i < 500 && !done(); ++i) {
            engine::Runtime::Instance().Frame(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }

    std::filesystem::path m_dir;
};

}  // namespace shelltest
