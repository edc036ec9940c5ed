// The golfer: the order of its swing hooks and the art anchors it is built on.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Game/Basketer.h"
#include "Game/GolferBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

// Runs a golfer alone, without the round or its scene. Each hook appends a word to calls, so one
// vector comparison checks which hooks ran, how often and in what order.
class GolferTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Instance().Reset();
        golfer = GolferBuilder::Template("golfer_03").Instantiate(nullptr);
        ASSERT_NE(golfer, nullptr);
        basketer = golfer->GetComponent<Basketer>();
        ASSERT_NE(basketer, nullptr);
        // onShoot and onStartWoosh are static and outlive the golfer, so they are registered with
        // this fixture as owner and TearDown can remove them. The two events below belong to the
        // golfer itself.
        Basketer::onShoot.Add([this] { calls.push_back("Shoot"); }, this);
        Basketer::onStartWoosh.Add([this] { calls.push_back("Woosh"); }, this);
        basketer->onPreparePerfectClub.Add([this] { calls.push_back("Club"); });
        basketer->onPreparePerfectBall.Add([this] { calls.push_back("Ball"); });
        Run(0.5);
    }
    void TearDown() override {
        Basketer::onShoot.RemoveOwner(this);
        Basketer::onStartWoosh.RemoveOwner(this);
        engine::Runtime::Instance().Reset();
    }
    void Run(double seconds) {
        // Cuts off a partial frame; the 0.5 and 3.0 used here give exactly 30 and 180 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) engine::Runtime::Instance().Frame(1.0 / 60.0);
    }
    std::string State() const { return basketer->m_animator->GetCurrentState().name; }

    engine::GameObject* golfer = nullptr;
    Basketer* basketer = nullptr;
    std::vector<std::string> calls;
};

TEST_F(GolferTest, SwingsCallTheirHooksInOrder) {
    const struct {
        void (Basketer::*play)();
        std::vector<std::string> hooks;
        const char* endState;
    } cases[] = {
        {&Basketer::PlayShootAnimation, {"Woosh", "Shoot"}, "Idle"},
        {&Basketer::PlayPerfectShootAnimation, {"Club", "Ball", "Woosh", "Shoot"}, "Idle"},
        {&Basketer::PlayPuttAnimation, {"Woosh", "Shoot"}, "PuttEnd"},
    };
    // The swings share one golfer, each starting in the state the last one ended in. The putt
    // comes last because it stays in PuttEnd instead of returning to Idle.
    for (const auto& c : cases) {
        calls.clear();
        std::invoke(c.play, basketer);  // GCC 12's null check misfires on `(basketer->*c.play)()`
        Run(3.0);
        EXPECT_EQ(calls, c.hooks) << c.endState;
        EXPECT_EQ(State(), c.endState);
    }
    // The putt's end pose held until the end of its 3 s run; this call is what brings the golfer
    // back to Idle.
    basketer->PlayRestartAnimation();
    Run(0.5);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(GolferTest, PerfectShotSpeedPacesThePerfectSwing) {
    basketer->SetPerfectShotSpeed(0.1f);
    EXPECT_FLOAT_EQ(basketer->GetPerfectShotSpeed(), 0.1f);
    basketer->PlayPerfectShootAnimation();
    Run(3.0);  // 0.3 s of clip time: before the club's charge
    EXPECT_TRUE(calls.empty());
    // Speeds up the swing already under way, without playing it again. Each hook then appears
    // once, so the change neither restarts the clip nor skips a hook.
    basketer->SetPerfectShotSpeed(1.f);
    Run(3.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"Club", "Ball", "Woosh", "Shoot"}));
}

// The manifest gives anchors as fractions of a sprite's size, while the builder's constants are in
// world units. An anchor at 0.5 on a sprite 200 pixels high with 100 pixels per unit lies at 1
// unit.
TEST(GolferArt, AnchorsMatchTheArtManifest) {
    std::ifstream in(std::string(PLANETEE_SOURCE_DIR) + "/GameAssets/Art/manifest.json");
    const nlohmann::json manifest = nlohmann::json::parse(in);
    auto find = [&](const std::string& name) {
        for (const auto& e : manifest["sprites"])
            if (e["name"] == name) return e;
        // An unknown name yields a null value, which the assert below catches before any field is
        // read.
        return nlohmann::json();
    };
    const auto body = find("golfer_00_body"), arms = find("golfer_00_arms"), club = find("club");
    ASSERT_FALSE(body.is_null() || arms.is_null() || club.is_null());
    auto units = [](const nlohmann::json& e, const char* axis) {
        return e[axis].get<float>() / e["pixelsPerUnit"].get<float>();
    };
    const float bodyH = units(body, "height");
    EXPECT_NEAR(GolferBuilder::neckHeight, body["anchors"]["neck"][1].get<float>() * bodyH, 1e-3f);
    EXPECT_NEAR(GolferBuilder::shoulderHeight, body["anchors"]["shoulders"][1].get<float>() * bodyH, 1e-3f);
    // Hands and club head are measured from their sprite's pivot, so the pivot's fraction is
    // subtracted first; neck and shoulders above are measured from the zero of the body's
    // fractions.
    EXPECT_NEAR(GolferBuilder::handsOffset,
                (arms["anchors"]["hands"][1].get<float>() - arms["pivot"][1].get<float>()) * units(arms, "height"), 1e-3f);
    EXPECT_NEAR(GolferBuilder::clubHeadX,
                (club["anchors"]["head"][0].get<float>() - club["pivot"][0].get<float>()) * units(club, "width"), 1e-3f);
    EXPECT_NEAR(GolferBuilder::clubHeadY,
                (club["anchors"]["head"][1].get<float>() - club["pivot"][1].get<float>()) * units(club, "height"), 1e-3f);
    EXPECT_FALSE(GolferBuilder::IsGolferTemplate("golfer_x1"));
    EXPECT_EQ(GolferBuilder::Template("planet_0").Instantiate(nullptr), nullptr);
}

}  // namespace
