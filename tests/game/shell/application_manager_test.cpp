/*
 * Checks the shell's delayed saving, its pause and resume handling, its choice of culture and its
 * time checks. The time tests set a saved record and the shell's static clock fields, choose the
 * service's answer, run a check as a coroutine and then read the same fields back. Those fields
 * are shared by the whole process, which is why the tests lean on the fixture's reset. The parsing
 * of the system version at the end needs no shell at all.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "ShellFixture.h"
#include "engine/core/Time.h"
#include "engine/platform/LocalNotifications.h"

using Game::ApplicationManager;
using shelltest::ShellTest;

namespace {
// timegm reads the fields as UTC, so the stamps do not depend on the machine's time zone. tm
// counts years from 1900 and months from 0, hence the two subtractions.
uint32_t Utc(int year, int month, int day, int hour = 12) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    return static_cast<uint32_t>(timegm(&tm));
}
}  // namespace

TEST_F(ShellTest, SaveRequestsWriteOnceOneSecondAfterTheLast) {
    ApplicationManager* app = CreateShell();
    app->m_gameDatas->SetDiamonds(7);
    ASSERT_TRUE(app->m_gameDatas->dirty);
    // Requests fall at 0, 0.5 and 1.0 s and the loop ends at 1.5 s. A delay counted from the first
    // request would have saved by then; counted from the last, half a second is still to go.
    for (int i = 0; i < 3; ++i) {
        ApplicationManager::SaveGameDatas();
        Frames(10);  // 0.5 s
    }
    Frames(9);
    EXPECT_TRUE(app->m_gameDatas->dirty) << "still waiting: 0.95 s after the last request";
    // Two more frames of 0.05 s make 1.05 s since the last request, just past the delay.
    Frames(2);
    EXPECT_FALSE(app->m_gameDatas->dirty);
}

TEST_F(ShellTest, PausingWhileOfflineEarningsWaitNeitherRecordsNorSaves) {
    ApplicationManager* app = CreateShell();
    // The clock is set by hand as if a check had succeeded, so that the waiting earnings are the
    // one thing left that can hold back the quit time.
    ApplicationManager::utcInitialized = true;
    ApplicationManager::utcLaunchTime = Utc(2026, 5, 1);
    ApplicationManager::oeNeedToBeClaimed = true;
    app->m_gameDatas->SetDiamonds(3);
    app->OnApplicationPause(true);
    EXPECT_EQ(app->m_gameDatas->lastApplicationQuitTime(), 0u);
    EXPECT_TRUE(app->m_gameDatas->dirty);

    // The same pause with the flag down does both, which shows that the flag alone made the
    // difference above.
    ApplicationManager::oeNeedToBeClaimed = false;
    app->OnApplicationPause(true);
    EXPECT_EQ(app->m_gameDatas->lastApplicationQuitTime(), ApplicationManager::utcTime());
    EXPECT_FALSE(app->m_gameDatas->dirty);
}

TEST_F(ShellTest, ResumingWithoutANetworkStartsNoCheck) {
    ApplicationManager* app = CreateShell();
    engine::DeviceInfo::SetInternetReachable(false);
    // Compared with a count taken beforehand rather than with zero, as the new shell may have
    // routines of its own running.
    const size_t before = engine::Runtime::Instance().routines().Count();
    app->OnApplicationPause(false);
    EXPECT_EQ(engine::Runtime::Instance().routines().Count(), before);
}

TEST_F(ShellTest, LanguageWithoutACultureFallsBackToTheFirstEnglishOne) {
    const char* saved = std::getenv("LC_ALL");
    // The value is copied because setenv may invalidate the pointer that getenv returned. After
    // this, saved only tells whether the variable was set at all.
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "tlh", 1);  // Klingon: no specific culture carries its name
    ApplicationManager::CheckCulture();
    // rfind with position 0 can match only at the start, so this asks whether the name begins with
    // en_, whatever the region.
    EXPECT_EQ(ApplicationManager::currentCulture().rfind("en_", 0), 0u) << ApplicationManager::currentCulture();
    setenv("LC_ALL", "fr_FR", 1);
    ApplicationManager::CheckCulture();
    EXPECT_EQ(ApplicationManager::currentCulture().rfind("fr_", 0), 0u) << ApplicationManager::currentCulture();
    // A variable that was unset is removed again instead of being left empty, since the two are
    // different states for later tests.
    if (saved) setenv("LC_ALL", keep.c_str(), 1); else unsetenv("LC_ALL");
}

// Each row gives the record before the check, the service's answer and the expected result. A
// stamp of 0 is 1 January 1970, so a first launch on 1 January expects no new day, while one on 2
// January counts as the day after and takes the total from 1 to 2. The last row expects the same
// across years: a launch on 9 January 2026 followed by 10 January 2027 raises 2 to 3, and a gift
// on the same date a year before leaves newDay false.
TEST_F(ShellTest, LaunchTimeCheckCases) {
    shelltest::FakeTimeService service;
    ApplicationManager::timeServiceUrl = service.url();
    struct Case {
        const char* name;
        uint32_t lastLaunch, lastGift, consecutive, total, now;
        bool newDay;
        uint32_t expectConsecutive, expectTotal;
    };
    const Case cases[] = {
        {"first launch", 0, 0, 0, 1, Utc(2026, 3, 10), true, 1, 1},
        {"first launch on 1 January", 0, 0, 0, 1, Utc(2026, 1, 1), false, 0, 1},
        {"first launch on 2 January", 0, 0, 0, 1, Utc(2026, 1, 2), true, 1, 2},
        {"the next day", Utc(2026, 3, 9), Utc(2026, 3, 9), 4, 9, Utc(2026, 3, 10), true, 5, 10},
        {"the same day", Utc(2026, 3, 10, 8), Utc(2026, 3, 10, 8), 4, 9, Utc(2026, 3, 10), false, 4, 9},
        {"gift day one year later", Utc(2026, 1, 9), Utc(2026, 1, 10), 2, 5, Utc(2027, 1, 10), false, 3, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row needs a fresh shell: the wait below ends on utcInitialized, so a value left
        // true by the row before would end it before any answer came. The service is a local of
        // the test and lives through all rows.
        TearDown();
        SetUp();
        ApplicationManager* app = CreateShell();
        Game::GameDatas& d = *app->m_gameDatas;
        d.SetLastApplicationLaunchTime(c.lastLaunch);
        d.SetLastDailyGiftTime(c.lastGift);
        d.SetConsecutiveDaysLaunches(c.consecutive);
        d.SetTotalDaysLaunches(c.total);
        service.Answer(200, std::to_string(c.now));
        int updates = 0;
        ApplicationManager::onUTCTimeUpdated.Add([&] { ++updates; });
        app->StartCoroutine(app->CheckAppLaunchTimes());
        ASSERT_TRUE(FramesUntil([] { return ApplicationManager::utcInitialized; }));
        EXPECT_EQ(ApplicationManager::utcLaunchTime, c.now);
        EXPECT_EQ(ApplicationManager::newDay, c.newDay);
        EXPECT_EQ(d.consecutiveDaysLaunches(), c.expectConsecutive);
        EXPECT_EQ(d.totalDaysLaunches(), c.expectTotal);
        EXPECT_EQ(d.lastApplicationLaunchTime(), c.lastLaunch) << "the launch check never records the launch";
        EXPECT_EQ(d.firstApplicationLaunchTime(), c.now) << "a fresh record has no first launch yet";
        EXPECT_TRUE(ApplicationManager::needOfflineEarningCheck);
        EXPECT_EQ(updates, 1);
    }
}

TEST_F(ShellTest, FailedOrUnreadableAnswersChangeOnlyWhatTheyShould) {
    shelltest::FakeTimeService service;
    ApplicationManager::timeServiceUrl = service.url();
    ApplicationManager* app = CreateShell();

    // Raised beforehand so that the check after the 500 proves the failure took the trust away,
    // not merely that it was never given.
    ApplicationManager::utcInitialized = true;
    service.Answer(500, "oops");
    auto h = app->StartCoroutine(app->CheckAppLaunchTimes());
    // Waits for the routine's end, because after a failure utcInitialized gives no signal to wait
    // for.
    ASSERT_TRUE(FramesUntil([&] { return !engine::Runtime::Instance().routines().IsRunning(h.id); }));
    EXPECT_FALSE(ApplicationManager::utcInitialized) << "a 500 leaves the clock untrusted";

    // Text that starts like a number, a negative number, 2^32, which is one more than a uint32_t
    // holds, and an empty body.
    for (const char* body : {"12:00", "-5", "4294967296", ""}) {
        service.Answer(200, body);
        h = app->StartCoroutine(app->CheckAppLaunchTimes());
        ASSERT_TRUE(FramesUntil([&] { return !engine::Runtime::Instance().routines().IsRunning(h.id); }));
        EXPECT_FALSE(ApplicationManager::utcInitialized) << body;
        EXPECT_EQ(ApplicationManager::utcLaunchTime, 0u) << body;
        EXPECT_FALSE(ApplicationManager::needOfflineEarningCheck) << body;
    }
}

TEST_F(ShellTest, FocusCheckRecordsTheLaunchAndLeavingSchedulesOneReminder) {
    shelltest::FakeTimeService service;
    ApplicationManager::timeServiceUrl = service.url();
    ApplicationManager* app = CreateShell();
    Game::GameDatas& d = *app->m_gameDatas;
    d.SetEnableOENotifications(true);
    d.SetLastApplicationQuitTime(Utc(2026, 6, 1, 10));
    ApplicationManager::utcInitialized = true;
    ApplicationManager::utcLaunchTime = Utc(2026, 6, 1, 9);
    // The clock started at 9:00, the player quit at 10:00 and the answer is 12:00. The span is
    // therefore two hours, counted from the quit and not from the launch.
    service.Answer(200, std::to_string(Utc(2026, 6, 1, 12)));
    auto h = app->StartCoroutine(app->CheckAppFocusTimes());
    ASSERT_TRUE(FramesUntil([&] { return !engine::Runtime::Instance().routines().IsRunning(h.id); }));
    EXPECT_EQ(d.lastApplicationLaunchTime(), Utc(2026, 6, 1, 12));
    EXPECT_EQ(ApplicationManager::timeSinceLastAppQuit, 2 * 3600);
    EXPECT_EQ(ApplicationManager::utcLaunchTime, Utc(2026, 6, 1, 9)) << "the clock keeps counting from the launch";

    // A reminder already pending shows that leaving replaces it: the one left must be the new one,
    // due in 48 hours and not in 10 seconds.
    engine::LocalNotifications::Schedule(10.0, "old", "old");
    app->SetupOffineEarningValues();
    const auto pending = engine::LocalNotifications::pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_DOUBLE_EQ(pending[0].delaySeconds, 48 * 3600.0);
}

// A quit recorded after the trusted now (a clock set back, a restored save) gives a negative span
// at both checks, which earns nothing, instead of wrapping to 136 years and the 48-hour cap.
TEST_F(ShellTest, AQuitAfterTheTrustedNowGivesANegativeSpan) {
    shelltest::FakeTimeService service;
    ApplicationManager::timeServiceUrl = service.url();
    ApplicationManager* app = CreateShell();
    Game::GameDatas& d = *app->m_gameDatas;
    d.SetLastApplicationQuitTime(Utc(2026, 6, 1, 12));
    // The quit at 12:00 and the answer of 10:00 give -7200 s. In unsigned 32-bit arithmetic the
    // same subtraction would give 4294960096.
    service.Answer(200, std::to_string(Utc(2026, 6, 1, 10)));
    auto h = app->StartCoroutine(app->CheckAppLaunchTimes());
    ASSERT_TRUE(FramesUntil([&] { return !engine::Runtime::Instance().routines().IsRunning(h.id); }));
    EXPECT_EQ(ApplicationManager::timeSinceLastAppQuit, -2 * 3600);
    service.Answer(200, std::to_string(Utc(2026, 6, 1, 11)));
    h = app->StartCoroutine(app->CheckAppFocusTimes());
    ASSERT_TRUE(FramesUntil([&] { return !engine::Runtime::Instance().routines().IsRunning(h.id); }));
    EXPECT_EQ(ApplicationManager::timeSinceLastAppQuit, -3600);
}

TEST_F(ShellTest, LeavingBeforeAnyCheckKeepsTheOldQuitTime) {
    ApplicationManager* app = CreateShell();
    // No check has run, so there is no trusted time to record, and the arbitrary 1234 has to
    // survive.
    app->m_gameDatas->SetLastApplicationQuitTime(1234);
    app->SetupOffineEarningValues();
    EXPECT_EQ(app->m_gameDatas->lastApplicationQuitTime(), 1234u);
}

TEST(ShellSdkLevelTest, ParsesTheLevelAfterTheFirstDash) {
    EXPECT_EQ(ApplicationManager::GetSDKLevel("Android OS 10 / API-29 (QKQ1.190910.002/V12.0.2.0.QFKMIXM)"), 29);
    // The later dashes in the kernel version must not count: the answer is 33, not 18. A dash with
    // no digits after it gives 0, as a missing dash does.
    EXPECT_EQ(ApplicationManager::GetSDKLevel("Linux / API-33 (x86_64 6.1.0-18-amd64)"), 33);
    EXPECT_EQ(ApplicationManager::GetSDKLevel("no level here"), 0);
    EXPECT_EQ(ApplicationManager::GetSDKLevel("x-y"), 0);
}
