/*
 * Drives the ads manager against a simulated mediation SDK, with time advanced by hand in 0.05 s
 * frames. Each test saves a consent answer, initializes the manager, starts the ads and then lets
 * the SDK's load delay pass. From there one test follows the retry delays after failed loads, and
 * the other checks which event a show reports. The manager and the runtime are reached through
 * static calls, so the fixture resets both before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "AdsManager.h"
#include "MediationAdAgent.h"
#include "SimulatedMediationSdk.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"

using namespace AdsManagement;

namespace {
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Instance().Reset();
        AdsManager::Reset();
        // The process id keeps test processes running at the same time out of each other's data.
        dir = std::filesystem::temp_directory_path() / ("planetee_ads_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::Application::SetPersistentDataPath(dir.string());
        engine::Application::SetDataPath(std::string(PLANETEE_SOURCE_DIR) + "/GameAssets/Data");
        engine::PlayerPrefs::SetFilePath("");
        sdk = SimulatedMediationSdk::Instance();
        sdk->loadDelay = 0.5f;
        sdk->initializeDelay = 0.1f;
    }
    void TearDown() override {
        engine::Runtime::Instance().Reset();
        AdsManager::Reset();
        std::filesystem::remove_all(dir);
    }
    void Seconds(double s) {
        // Adding 0.5 before the cast rounds to the nearest frame count; 0.6 / 0.05 can come out
        // just under 12 and would otherwise lose a frame.
        for (int i = 0; i < static_cast<int>(s / 0.05 + 0.5); ++i) engine::Runtime::Instance().Frame(0.05);
    }
    void InitializeWithConsent(int consent) {
        engine::PlayerPrefs::SetInt("GDPRAnswered", consent);
        bool shouldShow = false;
        // The callback writes to a local variable, so it has to fire before this method returns;
        // 0.2 s covers the 0.1 s initialize delay.
        AdsManager::Initialize([&](bool s) { shouldShow = s; });
        Seconds(0.2);
        EXPECT_TRUE(shouldShow) << "the agent always asks for the consent panel";
        AdsManager::InitializeAds();
    }
    std::filesystem::path dir;
    SimulatedMediationSdk* sdk = nullptr;
};
}  // namespace

TEST_F(AdsTest, LoadFailuresBackOffTwoFourEightAndASuccessResets) {
    // Three failures, then a success. Counted from the start of loading, the loads fail at 0.5,
    // 3.0 and 7.5 s, the retries begin at 2.5, 7.0 and 15.5 s, and the last one succeeds at 16.0
    // s.
    sdk->loadFailureScript = {true, true, true, false, true};
    InitializeWithConsent(1);
    EXPECT_TRUE(sdk->hasUserConsent());
    Seconds(0.5);  // first load fails
    EXPECT_EQ(MediationAdAgent::rewardedRetryAttempt(), 1);
    const int loadsAfterFirst = sdk->loadsRequested();
    Seconds(1.7);
    EXPECT_EQ(sdk->loadsRequested(), loadsAfterFirst) << "no retry before 2 s";
    Seconds(0.9);  // retry after 2 s, fails half a second later
    EXPECT_EQ(MediationAdAgent::rewardedRetryAttempt(), 2);
    Seconds(3.7);
    EXPECT_EQ(sdk->loadsRequested(), loadsAfterFirst + 1) << "the second retry waits 4 s";
    Seconds(0.9);
    EXPECT_EQ(MediationAdAgent::rewardedRetryAttempt(), 3);
    Seconds(8.0 + 0.6);  // third retry after 8 s succeeds
    EXPECT_EQ(MediationAdAgent::rewardedRetryAttempt(), 0);
    EXPECT_TRUE(AdsManager::isRewardedVideoAvailable());
}

TEST_F(AdsTest, EachShowGetsExactlyOneOutcome) {
    InitializeWithConsent(0);
    EXPECT_FALSE(sdk->hasUserConsent()) << "consent key 0 means no consent";

    std::vector<RewardedVideoEvent> events;
    auto record = [&](RewardedVideoEvent e) { events.push_back(e); };
    // No frame runs between this call and the check, so the failure has to be reported at once.
    AdsManager::ShowRewardedVideo("triple_collect", record);  // not loaded yet
    EXPECT_EQ(events, std::vector<RewardedVideoEvent>{RewardedVideoEvent::Failed});

    Seconds(0.6);
    ASSERT_TRUE(AdsManager::isRewardedVideoAvailable());
    events.clear();
    // This presenter finishes inside the call, so the outcome is known as soon as
    // ShowRewardedVideo returns.
    sdk->presenter = [](const std::string&, std::function<void(bool)> done) { done(true); };
    AdsManager::ShowRewardedVideo("triple_collect", record);
    EXPECT_EQ(events, std::vector<RewardedVideoEvent>{RewardedVideoEvent::Rewarded}) << "reward first, then hidden";

    Seconds(0.6);  // the next video loads after the hide
    ASSERT_TRUE(AdsManager::isRewardedVideoAvailable());
    events.clear();
    sdk->presenter = [](const std::string&, std::function<void(bool)> done) { done(false); };
    AdsManager::ShowRewardedVideo("jackpot", record);
    EXPECT_EQ(events, std::vector<RewardedVideoEvent>{RewardedVideoEvent::Closed});
    EXPECT_FALSE(AdsManager::isRewardedVideoPlacementCapped("jackpot"));
}
