/*
 * Covers five small platform services that share no state with each other. Notifications and
 * social events run under a fixture that redirects the persistent data path to a temporary folder,
 * while device info, the rating prompt and localization need no folder. Apart from RatingPrompt,
 * which is a plain object fed with explicit times, the services are static, so what a test sets
 * can reach later tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Localization.h"
#include "engine/platform/RatingPrompt.h"
#include "engine/platform/SocialEvents.h"

using namespace engine;

namespace {
// The folder name depends on the process id alone, so tests in one process reuse it; SetUp deletes
// leftovers before pointing the data path there.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("planetee_services_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        Application::SetPersistentDataPath(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};
}  // namespace

TEST_F(ServicesTest, NotificationsAreRecordedAndCancelled) {
    LocalNotifications::Schedule(3600.0, "a", "first");
    LocalNotifications::CancelAll();
    LocalNotifications::Schedule(48 * 3600.0, "Offline earnings", "come back");
    const auto pending = LocalNotifications::pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_DOUBLE_EQ(pending[0].delaySeconds, 48 * 3600.0);
    EXPECT_EQ(pending[0].title, "Offline earnings");
}

TEST_F(ServicesTest, SocialEventsAreWrittenOnceInitialised) {
    SocialEvents::LogAppEvent("early");  // dropped with a warning
    bool called = false;
    SocialEvents::Initialize([&] { called = true; });
    SocialEvents::ActivateApp();
    EXPECT_TRUE(called);
    std::ifstream in(dir / "social_events.jsonl");
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) ++lines;
    // The single line comes from ActivateApp: the event logged before Initialize is not kept and
    // written later.
    EXPECT_EQ(lines, 1);
}

TEST(DeviceInfoTest, OperatingSystemCarriesTheApiLevelAfterTheFirstDash) {
    const std::string os = DeviceInfo::operatingSystem();
    // Takes the text after the first dash up to the next space. For example, "x API-29 (y)" yields
    // "29", which stoi turns into 29.
    const std::string second = os.substr(os.find('-') + 1);
    EXPECT_EQ(std::stoi(second.substr(0, second.find(' '))), DeviceInfo::apiLevel);
    EXPECT_FALSE(DeviceInfo::OpenURL("file:///etc/passwd"));
    DeviceInfo::launchBrowser = false;  // as in headless runs: logged, no browser started
    EXPECT_TRUE(DeviceInfo::OpenURL("https://example.org/privacy"));
    DeviceInfo::launchBrowser = true;
    EXPECT_FALSE(DeviceInfo::systemLanguage().empty());
}

TEST(RatingPromptTest, NeedsEventsDelayAndCooldown) {
    RatingPrompt p;
    // Three events, a cooldown of 8 and a launch delay of 1, in the same time unit as the
    // arguments below. Time 0.5 is before 1.0. After showing at 1.5 the cooldown runs to 9.5, so
    // 5.0 is refused and 9.6 passes.
    p.Configure({3, 8.f, 1.f});
    p.Initialize(0.0);
    for (int i = 0; i < 3; ++i) p.IncrementCustomCounter();
    EXPECT_FALSE(p.CanShow(0.5)) << "inside the launch delay";
    int shown = 0;
    EXPECT_TRUE(p.ShowIfAllowed(1.5, [&] { ++shown; }));
    // Counts three more events so that only the cooldown can be the reason for the refusal.
    for (int i = 0; i < 3; ++i) p.IncrementCustomCounter();
    EXPECT_FALSE(p.CanShow(5.0)) << "inside the cooldown";
    EXPECT_TRUE(p.CanShow(9.6));
    EXPECT_EQ(shown, 1);
}

TEST(LocalizationTest, FallsBackToEnglishThenTheTermAndFillsParameters) {
    std::string err;
    ASSERT_TRUE(Localization::LoadText(
        R"({"English": {"hello": "Hello {[NAME]}", "only_en": "E"}, "French": {"hello": "Bonjour {[NAME]}"}})", err));
    int owner = 0;
    // The address of owner serves as the key for removing the source later. Returning false tells
    // the lookup that this source does not know the name.
    Localization::AddParameterSource(&owner, [](const std::string& n, std::string& v) {
        if (n != "NAME") return false;
        v = "Ada";
        return true;
    });
    EXPECT_TRUE(Localization::SetCurrentLanguage("French"));
    EXPECT_EQ(Localization::GetTranslation("hello"), "Bonjour Ada");
    EXPECT_EQ(Localization::GetTranslation("only_en"), "E");
    EXPECT_EQ(Localization::GetTranslation("missing"), "missing");
    EXPECT_FALSE(Localization::SetCurrentLanguage("Klingon"));
    Localization::RemoveParameterSources(&owner);
    // With no source left to fill it, the placeholder stays in the text as written.
    EXPECT_EQ(Localization::GetTranslation("hello"), "Bonjour {[NAME]}");
    EXPECT_FALSE(Localization::LoadText(R"({"English": {"x": 1}})", err));
    // A term must be a string; the error names the culprit as language, dot, term.
    EXPECT_NE(err.find("English.x"), std::string::npos);
}
