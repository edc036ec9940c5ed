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

#include "ApplicationManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlayerPrefs.h"

namespace shelltest {

// `php -S` on a free loopback port serving timestamp.php, which answers the contents of now.txt
// with the status in status.txt.
class FakeTimeService {
public:
    FakeTimeService() {
        m_root = std::filesystem::temp_directory_path() / ("planetee_time_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root);
        std::ofstream(m_root / "timestamp.php")
            << "<?php http_response_code((int)file_get_contents(__DIR__.'/status.txt'));"
               " header('Content-Type: text/plain'); echo file_get_contents(__DIR__.'/now.txt');";
        Answer(200, "0");
        m_port = FreePort();
        m_pid = fork();
        if (m_pid == 0) {
            const std::string addr = "127.0.0.1:" + std::to_string(m_port);
            // The server dies with the test and never holds the test runner's output open.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (!freopen("/dev/null", "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(126);
            execlp("php", "php", "-S", addr.c_str(), "-t", m_root.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 100 && !Accepting(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~FakeTimeService() {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        std::filesystem::remove_all(m_root);
    }
    void Answer(int status, const std::string& body) {
        std::ofstream(m_root / "status.txt") << status;
        std::ofstream(m_root / "now.txt") << body;
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    static int FreePort() {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        close(s);
        return ntohs(a.sin_port);
    }
    bool Accepting() const {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(m_port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(s);
        return ok;
    }
    std::filesystem::path m_root;
    int m_port = 0;
    pid_t m_pid = -1;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Instance().Reset();
        Game::ApplicationManager::ResetStatics();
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
            app->m_gameDatas = std::make_unique<Game::GameDatas>(assets.get());
            app->m_gameConfig = std::move(config);
            app->m_gameAssets = std::move(assets);
        }
        app->m_gameDatas->LoadDatas();
        return app;
    }

    static void Frames(int n, double dt = 0.05) {
        for (int i = 0; i < n; ++i) engine::Runtime::Instance().Frame(dt);
    }
    // Runs frames until `done` or about five seconds of wall time.
    template <typename Pred>
    static bool FramesUntil(Pred done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            engine::Runtime::Instance().Frame(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }

    std::filesystem::path m_dir;
};

}  // namespace shelltest
