// Residency of planet art: a planet's images are decoded when first drawn and given back once
// they go undrawn, so after a travel only the new planet's art stays in memory.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "World/PlanetBuilder.h"
#include "WorldFixture.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace {
const std::string kData = PLANETEE_SOURCE_DIR "/GameAssets/Data";
const std::string kManifest = PLANETEE_BINARY_DIR "/assets/art/manifest.json";
// The sweep and the travel test share this limit, so the test's waiting time follows it when it
// changes.
constexpr double kIdleSeconds = 2.0;  // as the runner sweeps

class PlanetArtTest : public WorldTest {
protected:
    // The asset table is emptied before the manifest is loaded, so sprites left by an earlier test
    // can't count as resident here. The display is headless and small because the tests read only
    // draw counts, residency and sizes, not pixels.
    void SetUp() override {
        WorldTest::SetUp();
        engine::Assets::Clear();
        ASSERT_TRUE(engine::Assets::LoadManifest(kManifest));
        engine::Display::Options options;
        options.headless = true;
        options.width = 180;
        options.height = 320;
        ASSERT_TRUE(engine::Display::Open(options));
        engine::GameObject* go = Make("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0.f, 2.f, -10.f});
        go->AddComponent<engine::Camera>();
        std::string error;
        ASSERT_TRUE(PlanetBuilder::LoadPlanets({"planet_0", "planet_1"}, kData, error)) << error;
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::Display::Close();
        engine::Assets::Clear();
    }
    // Frames drawn for `seconds`, with the runner's sweep of idle images.
    static void Play(double seconds) {
        // Every 0.1 s step updates, draws and then sweeps. Sweeping after the draw matters: an
        // image drawn in this step has just been used when its idle time is judged. Play(0.5)
        // makes five steps.
        for (double t = 0.0; t < seconds; t += 0.1) {
            engine::Runtime::Instance().Frame(0.1);
            engine::RenderSystem::Instance().Render();
            engine::Texture::ReleaseIdle(kIdleSeconds);
        }
    }
    // Names are matched from their start, so the empty prefix takes in every sprite. The trailing
    // underscore that callers pass keeps "planet_1_" from matching a name like "planet_10_x".
    static std::set<std::string> Resident(const std::string& prefix) {
        std::set<std::string> out;
        for (const auto& [name, sprite] : engine::Assets::sprites())
            if (name.rfind(prefix, 0) == 0 && sprite && sprite->texture()->resident()) out.insert(name);
        return out;
    }
};
}  // namespace

TEST_F(PlanetArtTest, TravellingReleasesThePreviousPlanetsArtAndTheNewPlanetDraws) {
    EXPECT_TRUE(Resident("").empty()) << "images load when first drawn";
    PlanetManager* first = PlanetBuilder::Create("planet_0", nullptr);
    ASSERT_TRUE(first);
    first->PlaceDecorations();
    Play(0.5);
    EXPECT_FALSE(Resident("planet_0_").empty());
    const int drawnOnFirst = engine::RenderSystem::Instance().stats().renderersDrawn;
    EXPECT_GT(drawnOnFirst, 0);

    // The first planet is gone before the second is played for 3 s, one second past the idle
    // limit. Its images therefore go undrawn long enough to be swept, while those of the second
    // are drawn again and stay.
    engine::Object::Destroy(first->gameObject());
    PlanetManager* second = PlanetBuilder::Create("planet_1", nullptr);
    ASSERT_TRUE(second);
    second->PlaceDecorations();
    Play(kIdleSeconds + 1.0);
    // Comparing with an empty set, rather than asking for empty(), prints the names of the images
    // still held when it fails.
    EXPECT_EQ(Resident("planet_0_"), std::set<std::string>{});
    EXPECT_FALSE(Resident("planet_1_").empty());
    EXPECT_GT(engine::RenderSystem::Instance().stats().renderersDrawn, 0);
}

// The ground signs land at random angles; the ones shown never overlap one another, and most of
// them still show.
TEST_F(PlanetArtTest, GroundSignsNeverOverlap) {
    for (const char* name : {"planet_0", "planet_1"}) {
        SCOPED_TRACE(name);
        PlanetManager* planet = PlanetBuilder::Create(name, nullptr);
        ASSERT_TRUE(planet);
        planet->PlaceDecorations();
        // Both values are in degrees around the planet, so signs can be compared without their
        // positions.
        struct Sign {
            float angle, halfWidth;
        };
        std::vector<Sign> shown;
        const auto& signs = planet->textGroundParent->children();
        for (engine::Transform* sign : signs) {
            if (!sign->gameObject()->activeSelf()) continue;
            const auto* renderer = sign->gameObject()->GetComponentInChildren<engine::SpriteRenderer>();
            ASSERT_TRUE(renderer && renderer->sprite);
            // The renderer's local height serves as its distance from the centre. Half the width
            // over that radius is the angle in radians, then turned to degrees: a sprite 10 wide
            // at radius 500 gives 5 / 500 = 0.01, about 0.57 degrees.
            const float radius = renderer->transform()->localPosition().y;
            shown.push_back({sign->localRotation() + sign->GetChild(0)->localRotation(),
                             renderer->sprite->size().x * 0.5f / radius * 57.29578f});
        }
        ASSERT_FALSE(signs.empty());
        // Hiding every sign would satisfy the pair check below, so more than a quarter must show:
        // of 20 signs, at least 6.
        EXPECT_GT(shown.size(), signs.size() / 4);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                // The difference is taken the short way round: 350 and 10 degrees give 340, then
                // 20. Signs that just touch pass.
                float d = std::fmod(std::abs(shown[i].angle - shown[j].angle), 360.f);
                if (d > 180.f) d = 360.f - d;
                EXPECT_GE(d, shown[i].halfWidth + shown[j].halfWidth) << i << " and " << j;
            }
        engine::Object::Destroy(planet->gameObject());
        Play(0.1);
    }
}
