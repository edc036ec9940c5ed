// The monkey's random input: the same seed gives the same actions, every point lies on the
// screen, and no back action is sent where it would leave the game.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Automation/Monkey.h"
#include "engine/ui/Canvas.h"

using Game::Automation::Monkey;

namespace {

std::vector<Monkey::Step> Play(uint32_t seed, bool mayGoBack, int frames = 6000) {
    std::mt19937 random(seed);
    std::vector<Monkey::Step> steps;
    Monkey monkey(random, [&](const Monkey::Step& s) { steps.push_back(s); }, [&] { return mayGoBack; });
    for (int i = 0; i < frames; ++i) monkey.Update(1.f / 60.f);
    return steps;
}

TEST(MonkeyTest, SameSeedSameActionsAllOnTheScreen) {
    const auto a = Play(11, true), b = Play(11, true), c = Play(12, true);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].back, b[i].back);
        EXPECT_EQ(a[i].phase, b[i].phase);
        EXPECT_EQ(a[i].point.x, b[i].point.x);
        EXPECT_EQ(a[i].point.y, b[i].point.y);
    }
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(c.empty());
    EXPECT_FALSE(a[0].point.x == c[0].point.x && a[0].point.y == c[0].point.y) << "another seed, another run";
    int presses = 0, releases = 0, moves = 0, backs = 0;
    for (const auto& s : a) {
        if (s.back) {
            ++backs;
            continue;
        }
        EXPECT_GE(s.point.x, 0.f);
        EXPECT_LE(s.point.x, engine::Canvas::referenceWidth);
        EXPECT_GE(s.point.y, 0.f);
        EXPECT_LE(s.point.y, engine::Canvas::referenceHeight);
        presses += s.phase == engine::PointerPhase::Down;
        releases += s.phase == engine::PointerPhase::Up;
        moves += s.phase == engine::PointerPhase::Move;
    }
    // A hundred seconds at about one action a second gives every kind of action.
    EXPECT_GT(presses, 30);
    EXPECT_GT(releases, presses) << "lone releases come on top of the pressed ones";
    EXPECT_GT(moves, 0);
    EXPECT_GT(backs, 0);
}

TEST(MonkeyTest, NoBackWhereItWouldLeaveTheGame) {
    for (const auto& s : Play(11, false)) EXPECT_FALSE(s.back);
}

}  // namespace
