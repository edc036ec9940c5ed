// Shakes, engineering notation, interface sounds and text sizes.
#include <limits>

#include "ApplicationManager.h"
#include "Game/ScreenShake.h"
#include "Helpers/MathHelper.h"
#include "Helpers/TextResizer.h"
#include "UI/UISounds.h"
#include "UIFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

class ShakeTest : public UIFixture {};

TEST_F(ShakeTest, APositionShakeEndsAtItsOrigin) {
    ScreenShake* shake;
    {
        engine::ConstructionScope scope;
        engine::GameObject* go = engine::GameObject::Create("Camera");
        go->transform()->SetLocalPosition({3.f, -2.f, -10.f});
        shake = go->AddComponent<ScreenShake>();
    }
    Frames(1);
    shake->ShakePosition(0.5f, 20.f, 2.f);
    bool moved = false;
    // Ten frames of 0.02 s cover 0.2 s of the 0.5 s shake. The result is gathered over all ten, so
    // a single frame whose offset happens to be zero does not fail the test.
    for (int i = 0; i < 10; ++i) {
        Frames(1, 0.02);
        moved |= shake->transform()->localPosition().x != 3.f;
    }
    EXPECT_TRUE(moved);
    // 0.6 s more brings the total to 0.8 s, past the end of the shake. The comparisons are exact
    // because the shake must put the origin back, not just come close to it.
    Frames(30, 0.02);
    const engine::Vector3 p = shake->transform()->localPosition();
    EXPECT_EQ(p.x, 3.f);
    EXPECT_EQ(p.y, -2.f);
    EXPECT_EQ(p.z, -10.f);

    shake->shake = true;  // the debug switch shakes with the fields
    Frames(2, 0.02);
    EXPECT_FALSE(shake->shake);
    EXPECT_NE(shake->transform()->localPosition().x, 3.f);
}

// The check at 0.5 rules out a curve that drops early and then stays flat near 0.33.
TEST(ShakeDamper, FallsTo33PercentAt90PercentAndToZeroAtTheEnd) {
    const engine::AnimationCurve damper = ScreenShake::DefaultDamper();
    EXPECT_FLOAT_EQ(damper.Evaluate(0.f), 1.f);
    EXPECT_NEAR(damper.Evaluate(0.9f), 0.33f, 1e-6f);
    EXPECT_NEAR(damper.Evaluate(1.f), 0.f, 1e-6f);
    EXPECT_GT(damper.Evaluate(0.5f), 0.33f);
}

TEST(EngineeringNotation, EnglishCulture) {
    struct Case {
        uint64_t value;
        const char* text;
    };
    // Three digits are kept in general, and the number of decimals is chosen before rounding. 9999
    // is 9.999K, which at two decimals becomes 10.00K and not 10.0K; 999999 is 999.999K, which at
    // none becomes 1,000K and does not move on to M. Qa is the last suffix, so the largest 64-bit
    // value, over 18,000 Qa, is written as plain digits.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.00K"},
        {1234, "1.23K"},
        {9999, "10.00K"},
        {12345, "12.3K"},
        {123456, "123K"},
        {999999, "1,000K"},
        {1500000, "1.50M"},
        {25300000, "25.3M"},
        {4560000000ULL, "4.56B"},
        {7000000000000ULL, "7.00T"},
        {2500000000000000ULL, "2.50Qa"},
        {999000000000000000ULL, "999Qa"},
        {std::numeric_limits<uint64_t>::max(), "18446744073709551615"},
    };
    for (const Case& c : cases) EXPECT_EQ(Game::Helpers::MathHelper::ConvertToEgineeringNotation(c.value), c.text) << c.value;
}

TEST(EngineeringNotation, FollowsTheCulture) {
    Game::ApplicationManager::SetCurrentCulture("fr_FR");
    const std::string text = Game::Helpers::MathHelper::ConvertToEgineeringNotation(1234);
    // The culture is shared by the whole process, so it is put back before the check; the English
    // cases depend on the decimal point.
    Game::ApplicationManager::SetCurrentCulture("en_US");
    EXPECT_EQ(text, "1,23K");
}

class SoundsTest : public UIFixture {};

TEST_F(SoundsTest, BirdSoundTakesTheHoleClipAndOtherScoresReplayIt) {
    Game::UI::UISounds* sounds;
    {
        engine::ConstructionScope scope;
        engine::AudioClip::SetFolder(std::string(PLANETEE_BINARY_DIR) + "/assets/audio");
        sounds = Game::UI::UISounds::Create();
    }
    ASSERT_EQ(Game::UI::UISounds::singleton(), sounds);
    Game::UI::UISounds::PlayBirdSound(GameManager::HoleScores::Eagle);
    EXPECT_EQ(sounds->m_birdSound->clip, sounds->m_eagleClip);
    EXPECT_TRUE(sounds->m_birdSound->isPlaying());
    // None brings no clip of its own, so the source keeps the one the Eagle call gave it.
    Game::UI::UISounds::PlayBirdSound(GameManager::HoleScores::None);
    EXPECT_EQ(sounds->m_birdSound->clip, sounds->m_eagleClip);
    Game::UI::UISounds::PlayClickSound();
    EXPECT_TRUE(sounds->m_clicSound->isPlaying());

    {
        engine::ConstructionScope scope;
        Game::UI::UISounds::Create();  // a second one removes itself
    }
    // The instances are counted after a frame, once the second one's removal has taken effect. The
    // first must remain the singleton.
    Frames(1);
    EXPECT_EQ(Game::UI::UISounds::singleton(), sounds);
    EXPECT_EQ(engine::Runtime::Instance().FindObjectsOfType<Game::UI::UISounds>().size(), 1u);
}

TEST_F(SoundsTest, PortraitScreensTakeTheSmallSize) {
    engine::Text* text = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    // The large size comes first and the small one second. The test sets no screen size, so it
    // relies on the display reporting portrait.
    Game::Helpers::TextResizer resizer{{text}, 60, 40};
    resizer.Resize();
    EXPECT_EQ(text->fontSize, 40);
}

}  // namespace
}  // namespace uitest
