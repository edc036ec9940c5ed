// The trusted clock under a time service that goes back, answers late, twice or absurdly far
// ahead: no crash, no negative or oversized span, no day or gift counted twice.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using Game::ApplicationManager;
using shelltest::ShellTest;

namespace {
// With no hour given a stamp falls at noon, twelve hours from either midnight, so the few seconds
// a test takes cannot move it to another day.
uint32_t Utc(int year, int month, int day, int hour = 12) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    return static_cast<uint32_t>(timegm(&tm));
}

// Adds a time service and a ready shell to the shell fixture. The service is a member, so it is
// there before SetUp and stays up when a test calls TearDown and SetUp to restart the shell.
class TrustedTimeTest : public ShellTest {
protected:
    void Answer(int status, const std::string& body) { m_service.Answer(status, body); }
    void Answer(uint32_t now) { m_service.Answer(200, std::to_string(now)); }
    // Runs a check to its end.
    void Run(engine::Routine routine) {
        // The routine is followed by its id until it ends, whether the check succeeds or fails.
        // The ASSERT leaves only this helper, so after a timeout the test itself goes on.
        auto h = m_app->StartCoroutine(std::move(routine));
        ASSERT_TRUE(FramesUntil([&] { return !engine::Runtime::Instance().routines().IsRunning(h.id); }));
    }
    void SetUp() override {
        // The base comes first: it resets the shell's static fields, and the address and the new
        // shell must be set on top of that.
        ShellTest::SetUp();
        ApplicationManager::timeServiceUrl = m_service.url();
        m_app = CreateShell();
    }
    // What the home panel does with a new day: grant, and stamp the grant with the trusted time.
    int GrantIfNewDay() {
        // Taking the gift uses up the flag, so a second call gives 0 until another check raises
        // it. The stamp left in the record is what later checks have to compare the day with.
        if (!ApplicationManager::newDay) return 0;
        ApplicationManager::newDay = false;
        m_app->m_gameDatas->SetLastDailyGiftTime(ApplicationManager::utcTime());
        return 1;
    }
    shelltest::FakeTimeService m_service;
    // Not owned: the engine holds the component, and each SetUp puts a new pointer here.
    ApplicationManager* m_app = nullptr;
};
}  // namespace

TEST_F(TrustedTimeTest, AClockThatGoesBackGrantsNoSecondGiftAndCountsNoDay) {
    Game::GameDatas& d = *m_app->m_gameDatas;
    d.SetLastApplicationLaunchTime(Utc(2026, 4, 9));
    d.SetConsecutiveDaysLaunches(3);
    d.SetTotalDaysLaunches(7);
    // One day after the recorded launch: the consecutive days go from 3 to 4 and the total from 7
    // to 8, and the gift is stamped 10 April.
    Answer(Utc(2026, 4, 10, 9));
    Run(m_app->CheckAppLaunchTimes());
    int grants = GrantIfNewDay();
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(d.consecutiveDaysLaunches(), 4u);

    // The player leaves at 10:00; the service then answers a day earlier, then the right day.
    ApplicationManager::utcLaunchTime = Utc(2026, 4, 10, 10);
    m_app->SetupOffineEarningValues();
    const int warnings = engine::Log::CountOf(engine::Log::Level::Warning);
    // 11:00 on the day before the 10:00 quit makes the span -23 hours. It must bring no gift,
    // leave the recorded launch alone and log exactly one warning.
    Answer(Utc(2026, 4, 9, 11));
    Run(m_app->CheckAppFocusTimes());
    grants += GrantIfNewDay();
    EXPECT_LT(ApplicationManager::timeSinceLastAppQuit, 0) << "a clock gone back gives a negative span, which earns nothing";
    EXPECT_EQ(d.lastApplicationLaunchTime(), Utc(2026, 4, 9)) << "the recorded launch never moves back";
    EXPECT_EQ(engine::Log::CountOf(engine::Log::Level::Warning), warnings + 1);
    // Back on 10 April at 18:00, eight hours after the quit. The day already has its gift, so the
    // sum stays at 1 although the clock has been on another day in between.
    Answer(Utc(2026, 4, 10, 18));
    Run(m_app->CheckAppFocusTimes());
    grants += GrantIfNewDay();
    EXPECT_EQ(grants, 1) << "one daily gift for 10 April";
    EXPECT_EQ(ApplicationManager::timeSinceLastAppQuit, 8 * 3600);

    // A new launch check earlier than the recorded launch counts no day either.
    ApplicationManager::utcInitialized = false;
    Answer(Utc(2026, 4, 8));
    d.SetLastApplicationLaunchTime(Utc(2026, 4, 10));
    Run(m_app->CheckAppLaunchTimes());
    EXPECT_EQ(d.consecutiveDaysLaunches(), 4u);
    EXPECT_EQ(d.totalDaysLaunches(), 8u);
    EXPECT_FALSE(ApplicationManager::newDay);
}

TEST_F(TrustedTimeTest, ALateAnswerDoesNotPutTheClockAhead) {
    // Two minutes untrusted (no network, a failed check), then the answer arrives.
    Frames(2400);
    // The 2400 frames above make 120 s. Added to the answer they would put the clock two minutes
    // ahead, far outside the five seconds allowed below.
    Answer(Utc(2026, 7, 1));
    Run(m_app->CheckAppLaunchTimes());
    const uint32_t now = ApplicationManager::utcTime();
    EXPECT_GE(now, Utc(2026, 7, 1));
    EXPECT_LE(now, Utc(2026, 7, 1) + 5u) << "the clock counts from the answer, not from the start";
    // The clock must still run after the answer: 200 frames of 0.05 s are the ten seconds
    // expected, give or take one for whole-second stamps.
    Frames(200);  // ten seconds later
    EXPECT_NEAR(static_cast<double>(ApplicationManager::utcTime() - now), 10.0, 1.0);
}

TEST_F(TrustedTimeTest, TwoLaunchChecksInFlightCountTheDayOnce) {
    Game::GameDatas& d = *m_app->m_gameDatas;
    d.SetLastApplicationLaunchTime(Utc(2026, 2, 1));
    d.SetConsecutiveDaysLaunches(2);
    d.SetTotalDaysLaunches(2);
    Answer(Utc(2026, 2, 2));
    // Both checks start before any frame runs, so neither can see the other's result at its start.
    // Counting the day in each would give 4 instead of 3.
    auto first = m_app->StartCoroutine(m_app->CheckAppLaunchTimes());
    auto second = m_app->StartCoroutine(m_app->CheckAppLaunchTimes());  // a resume while the first waits
    ASSERT_TRUE(FramesUntil([&] {
        auto& routines = engine::Runtime::Instance().routines();
        return !routines.IsRunning(first.id) && !routines.IsRunning(second.id);
    }));
    EXPECT_EQ(d.consecutiveDaysLaunches(), 3u);
    EXPECT_EQ(d.totalDaysLaunches(), 3u);
}

TEST_F(TrustedTimeTest, FarJumpsAndAbsurdAnswersStayInRange) {
    Game::GameDatas& d = *m_app->m_gameDatas;
    d.SetLastApplicationQuitTime(Utc(2026, 1, 5));
    d.SetLastApplicationLaunchTime(Utc(2026, 1, 5));
    d.SetConsecutiveDaysLaunches(9);
    // The gap breaks the series, so the 9 consecutive days restart at 1. The span is 258 days, or
    // 22291200 s, and is compared in 64 bits as it is computed.
    Answer(Utc(2026, 9, 20));  // many days later
    Run(m_app->CheckAppLaunchTimes());
    EXPECT_TRUE(ApplicationManager::newDay);
    EXPECT_EQ(d.consecutiveDaysLaunches(), 1u);
    EXPECT_EQ(ApplicationManager::timeSinceLastAppQuit,
              static_cast<int64_t>(Utc(2026, 9, 20)) - static_cast<int64_t>(Utc(2026, 1, 5)));

    // The largest stamp there is: the clock saturates instead of wrapping to 1970.
    ApplicationManager::utcInitialized = false;
    Answer(200, "4294967295");
    Run(m_app->CheckAppLaunchTimes());
    // Five more seconds would carry a 32-bit clock past its largest value and round to about 4. It
    // has to stay at the maximum, and a cooldown started at that moment still has its full four
    // hours left.
    Frames(100);
    EXPECT_EQ(ApplicationManager::utcTime(), std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(ApplicationManager::SecondsLeft(ApplicationManager::utcTime(), 4 * 3600), 4u * 3600u);
}

TEST_F(TrustedTimeTest, CooldownsStayWithinZeroAndTheirLength) {
    constexpr uint32_t kCooldown = 4 * 3600;
    const uint32_t now = Utc(2026, 3, 3);
    struct Case {
        const char* name;
        bool trusted;
        uint32_t stamp;
        uint32_t left;
    };
    // The cooldown is 14400 s. A stamp 7200 s old leaves 7200, and one 14401 s old leaves 0. A
    // stamp 3600 s ahead would leave 18000 by plain subtraction and is held to 14400. Stamp 0
    // means free on a trusted clock, but the full length on an untrusted one.
    const Case cases[] = {
        {"untrusted clock: nothing is free", false, 0, kCooldown},
        {"never started", true, 0, 0},
        {"half way", true, now - kCooldown / 2, kCooldown / 2},
        {"just over", true, now - kCooldown - 1, 0},
        {"started ahead of the clock (it went back)", true, now + 3600, kCooldown},
        {"started far ahead", true, std::numeric_limits<uint32_t>::max(), kCooldown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationManager::utcInitialized = c.trusted;
        // The clock adds the running time to the launch time, so the time already run is taken off
        // here to make the trusted now equal to now in each row.
        ApplicationManager::utcLaunchTime = now - static_cast<uint32_t>(engine::Time::realtimeAsDouble());
        EXPECT_EQ(ApplicationManager::SecondsLeft(c.stamp, kCooldown), c.left);
    }
}

TEST_F(TrustedTimeTest, OfflineEarningsOnShowKeepTheirTimeAcrossChecks) {
    Game::GameDatas& d = *m_app->m_gameDatas;
    d.SetLastApplicationQuitTime(Utc(2026, 5, 5, 6));
    Answer(Utc(2026, 5, 5, 10));
    Run(m_app->CheckAppLaunchTimes());
    ASSERT_EQ(ApplicationManager::timeSinceLastAppQuit, 4 * 3600);
    // The popup shows four hours of earnings; the player switches away and back before collecting,
    // and the service now answers with a time before the leave.
    ApplicationManager::oeNeedToBeClaimed = true;
    ApplicationManager::needOfflineEarningCheck = false;
    Answer(Utc(2026, 5, 5, 5));
    Run(m_app->CheckAppFocusTimes());
    EXPECT_EQ(ApplicationManager::timeSinceLastAppQuit, 4 * 3600);
    EXPECT_TRUE(ApplicationManager::needOfflineEarningCheck) << "the same amount is offered again if it goes unpaid";
    EXPECT_EQ(d.lastApplicationQuitTime(), Utc(2026, 5, 5, 6));
}

TEST_F(TrustedTimeTest, DaysBackAndForthStillOneGiftADay) {
    // Steps back by a day, a few days, into another month and into the year before, since a
    // comparison of dates could go wrong at each of these borders.
    for (int back : {1, 3, 40, 400}) {
        SCOPED_TRACE(back);
        // Restarts the shell so that each distance begins with a record that has no gift in it.
        TearDown();
        SetUp();
        const uint32_t day = Utc(2026, 8, 20, 9);
        Answer(day);
        Run(m_app->CheckAppLaunchTimes());
        int grants = GrantIfNewDay();
        // The widest step, 400 days, is 34560000 s, far less than the stamp itself, so the
        // unsigned subtraction cannot wrap.
        Answer(day - static_cast<uint32_t>(back) * 86400u);
        Run(m_app->CheckAppFocusTimes());
        grants += GrantIfNewDay();
        // An hour after the first answer it is the same day again, and the excursion into the past
        // must not have reopened it.
        Answer(day + 3600);
        Run(m_app->CheckAppFocusTimes());
        grants += GrantIfNewDay();
        EXPECT_EQ(grants, 1);
        // The counterpart to the checks above: holding gifts back after a clock that moved must
        // not block the day that really follows.
        Answer(day + 86400);
        Run(m_app->CheckAppFocusTimes());
        EXPECT_EQ(GrantIfNewDay(), 1) << "the next day brings the next gift";
    }
}

TEST_F(TrustedTimeTest, AnAnswerFarFromTheStoredTimesCountsOnlyWhenASecondAgrees) {
    Game::GameDatas& d = *m_app->m_gameDatas;
    d.SetLastApplicationLaunchTime(Utc(2026, 3, 1));
    d.SetLastApplicationQuitTime(Utc(2026, 3, 1, 14));
    d.SetLastDailyGiftTime(Utc(2026, 3, 1, 9));
    // A wrong answer decades ahead, then the right one: the second does not confirm the first,
    // and, close to the stored times, it stands on its own.
    m_service.AnswerInTurn({Utc(2100, 1, 1), Utc(2026, 3, 2)});
    Run(m_app->CheckAppLaunchTimes());
    EXPECT_TRUE(ApplicationManager::utcInitialized);
    EXPECT_NEAR(static_cast<double>(ApplicationManager::utcTime()), static_cast<double>(Utc(2026, 3, 2)), 5.0);
    EXPECT_EQ(ApplicationManager::timeSinceLastAppQuit, 22 * 3600);
    EXPECT_EQ(d.lastDailyGiftTime(), Utc(2026, 3, 1, 9));
    EXPECT_EQ(GrantIfNewDay(), 1);

    // Confirmed by a second answer, it counts: the far-ahead answer the service keeps giving.
    ApplicationManager::utcInitialized = false;
    m_service.AnswerInTurn({Utc(2100, 1, 1)});
    Run(m_app->CheckAppLaunchTimes());
    EXPECT_TRUE(ApplicationManager::utcInitialized);
    EXPECT_NEAR(static_cast<double>(ApplicationManager::utcTime()), static_cast<double>(Utc(2100, 1, 1)), 5.0);
}

// Players come back after days or months: one answer later than the stored times by up to about a
// year is trusted at once (a second request would get the disagreeing answer queued behind it).
// Further ahead, or days before a stored time, it needs the second.
TEST_F(TrustedTimeTest, AReturnAfterDaysOrMonthsIsTrustedAtOnce) {
    const uint32_t left = Utc(2026, 3, 1, 14);
    const struct {
        const char* name;
        uint32_t answer;
        bool atOnce;
    } cases[] = {
        {"three days later", Utc(2026, 3, 4), true},          {"five months later", Utc(2026, 8, 1), true},
        {"eleven months later", Utc(2027, 2, 1), true},       {"two years later", Utc(2028, 3, 1), false},
        {"a week before the leave", Utc(2026, 2, 22), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Game::GameDatas& d = *m_app->m_gameDatas;
        d.SetLastApplicationLaunchTime(Utc(2026, 3, 1));
        d.SetLastApplicationQuitTime(left);
        d.SetLastDailyGiftTime(Utc(2026, 3, 1, 9));
        const uint32_t other = Utc(2030, 6, 6);
        m_service.AnswerInTurn({c.answer, other});
        Run(m_app->CheckAppLaunchTimes());
        ASSERT_TRUE(ApplicationManager::utcInitialized);
        const uint32_t trusted = c.atOnce ? c.answer : other;
        EXPECT_NEAR(static_cast<double>(ApplicationManager::utcTime()), static_cast<double>(trusted), 5.0);
        if (c.atOnce) {
            EXPECT_EQ(ApplicationManager::timeSinceLastAppQuit,
                      static_cast<int64_t>(c.answer) - static_cast<int64_t>(left));
        }
    }
}

// A confirming request that fails is asked again, so one lost request never leaves the session
// untrusted: no gift, no offline earnings, no leave time stored.
TEST_F(TrustedTimeTest, AFailedConfirmingRequestIsAskedAgain) {
    Game::GameDatas& d = *m_app->m_gameDatas;
    d.SetLastApplicationLaunchTime(Utc(2026, 3, 1));
    d.SetLastApplicationQuitTime(Utc(2026, 3, 1, 14));
    d.SetLastDailyGiftTime(Utc(2026, 3, 1, 9));
    const uint32_t back = Utc(2028, 3, 5);  // back after two years: it needs a second answer
    m_service.StatusesInTurn({{200, back}, {500, 0}, {200, back + 3}});
    auto h = m_app->StartCoroutine(m_app->CheckAppLaunchTimes());
    bool done = false;
    for (int i = 0; i < 400 && !done; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        done = !engine::Runtime::Instance().routines().IsRunning(h.id);
    }
    ASSERT_TRUE(done);
    EXPECT_TRUE(ApplicationManager::utcInitialized);
    EXPECT_NEAR(static_cast<double>(ApplicationManager::utcTime()), static_cast<double>(back), 10.0);
    EXPECT_TRUE(ApplicationManager::newDay);
    EXPECT_TRUE(ApplicationManager::needOfflineEarningCheck);
    m_app->SetupOffineEarningValues();
    EXPECT_GE(d.lastApplicationQuitTime(), back);
}

// The focus check weighs its answer as the launch check does: one far-future answer is not taken.
TEST_F(TrustedTimeTest, TheFocusCheckTakesNoLoneFarFutureAnswer) {
    Game::GameDatas& d = *m_app->m_gameDatas;
    d.SetLastApplicationQuitTime(Utc(2026, 3, 1, 14));
    Answer(Utc(2026, 3, 2, 8));
    Run(m_app->CheckAppLaunchTimes());
    ASSERT_EQ(GrantIfNewDay(), 1);
    ApplicationManager::utcLaunchTime = Utc(2026, 3, 2, 9);
    m_app->SetupOffineEarningValues();
    const struct {
        const char* name;
        std::vector<std::pair<int, uint32_t>> answers;
    } cases[] = {
        {"then the right time", {{200, Utc(2100, 1, 1)}, {200, Utc(2026, 3, 2, 10)}}},
        {"then no answer", {{200, Utc(2100, 1, 1)}, {500, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_service.StatusesInTurn(c.answers);
        Run(m_app->CheckAppFocusTimes());
        EXPECT_LT(d.lastApplicationLaunchTime(), Utc(2027, 1, 1));
        EXPECT_LE(ApplicationManager::timeSinceLastAppQuit, 3600);
        EXPECT_EQ(GrantIfNewDay(), 0);
    }
}

// A service that follows the device clock, put forward five days and back again and again, at
// launch and on return: each of the two dates gives its gift once.
TEST_F(TrustedTimeTest, AClockPutForwardAndBackGivesEachDayItsGiftOnce) {
    const uint32_t today = Utc(2026, 6, 10, 9);
    const uint32_t later = Utc(2026, 6, 15, 9);
    int grants = 0;
    for (int turn = 0; turn < 6; ++turn) {
        SCOPED_TRACE(turn);
        const bool launch = turn % 3 != 2;
        if (launch) ApplicationManager::utcInitialized = false;
        Answer(turn % 2 == 0 ? today : later);
        Run(launch ? m_app->CheckAppLaunchTimes() : m_app->CheckAppFocusTimes());
        ASSERT_TRUE(ApplicationManager::utcInitialized);
        grants += GrantIfNewDay();
    }
    EXPECT_EQ(grants, 2);
    Answer(later + 86400);
    Run(m_app->CheckAppFocusTimes());
    EXPECT_EQ(GrantIfNewDay(), 1) << "the day after the latest gift brings the next one";
}

TEST_F(TrustedTimeTest, TimesStoredFromAWrongAnswerAheadNoLongerHoldTheGiftsBack) {
    Game::GameDatas& d = *m_app->m_gameDatas;
    const uint32_t wrong = Utc(2100, 1, 1);  // an earlier answer stamped everything in 2100
    d.SetLastApplicationLaunchTime(wrong);
    d.SetLastDailyGiftTime(wrong);
    d.SetLastFreeGiftTime(wrong);
    d.SetLastApplicationQuitTime(Utc(2026, 3, 1));
    Answer(Utc(2026, 3, 2));
    Run(m_app->CheckAppLaunchTimes());
    ASSERT_TRUE(ApplicationManager::utcInitialized);
    EXPECT_EQ(GrantIfNewDay(), 0) << "the wrong stamp counts as today's gift";
    EXPECT_LE(d.lastFreeGiftTime(), Utc(2026, 3, 2) + 5u);
    EXPECT_LE(ApplicationManager::SecondsLeft(d.lastFreeGiftTime(), 4 * 3600), 4u * 3600u);
    Answer(Utc(2026, 3, 3));
    Run(m_app->CheckAppFocusTimes());
    EXPECT_EQ(GrantIfNewDay(), 1) << "the next day's gift comes, not the one of 2100";
}
