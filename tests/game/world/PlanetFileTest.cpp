/*
 * Checks the authored planet files, the objects built from them and the tool that writes them.
 * PlanetBuilder::LoadPlanets fills a cache that Find and Create then read, so the tests that use
 * the catalog load it first. The error test goes round that cache for its edits: it changes a copy
 * of one planet in a temporary folder and loads it directly through PlanetData. Other tests
 * compare the loaded data with the distance goals of the game config, count the built components
 * against the entries of the file, and compare the tool's output with the authored files.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Game/Entities/WorldElement.h"
#include "GameConfig.h"
#include "World/PlanetBuilder.h"
#include "World/PlaygroundMesh.h"
#include "WorldFixture.h"
#include "engine/core/Application.h"

namespace fs = std::filesystem;
using Obstacle = PlanetManager::ObstacleType;

namespace {
const std::string kData = PLANETEE_SOURCE_DIR "/GameAssets/Data";
// The order matters: the green cover of each planet is compared with that of the one before it in
// this list.
const std::vector<std::string> kPlanets{"planet_0", "planet_1", "planet_2", "planet_3"};

// A file that can't be opened gives an empty string, not an error, so a caller comparing two texts
// must also check that they aren't empty.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test a scratch folder named after the process id, so test processes running side by
// side don't write over each other's files. The folder is removed with all its contents after each
// test.
class PlanetFileTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        dir = fs::temp_directory_path() / ("planet_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        WorldTest::TearDown();
    }
    // Loads planet_0 with one edit applied; returns the error (empty when it loads).
    std::string LoadEdited(const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json j = nlohmann::json::parse(ReadText(PlanetData::PathOf(kData, "planet_0")));
        edit(j);
        // The copy keeps the name planet_0.json because the expected errors begin with the file
        // name.
        const std::string path = (dir / "planet_0.json").string();
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before Load reads it.
        std::ofstream(path) << j.dump();
        PlanetData d;
        std::string error;
        return d.Load(path, error) ? std::string() : error;
    }
    fs::path dir;
};
}  // namespace

TEST_F(PlanetFileTest, EveryCatalogPlanetLoadsAndRoundTrips) {
    std::string error;
    ASSERT_TRUE(PlanetBuilder::LoadPlanets(kPlanets, kData, error)) << error;
    for (const std::string& name : kPlanets) {
        const PlanetData* d = PlanetBuilder::Find(name);
        ASSERT_TRUE(d);
        EXPECT_FLOAT_EQ(d->radius(), 496.f);
        // The comparison is between JSON values, so spacing and key order don't count, but a field
        // lost in loading or writing does.
        EXPECT_EQ(d->ToJson(), nlohmann::json::parse(ReadText(PlanetData::PathOf(kData, name)))) << name;
    }
}

TEST_F(PlanetFileTest, ErrorsNameTheFileAndTheField) {
    using nlohmann::json;
    struct Case {
        std::function<void(json&)> edit;
        std::string expected;
    };
    // Each edit breaks one rule, and the expected text is the path to the offending field. "Hill"
    // is a real obstacle type but is refused here, as hills have a list of their own. The misspelt
    // "hieght" shows that unknown keys are refused too; there the path stops at the entry.
    const std::vector<Case> cases = {
        {[](json& j) { j.erase("greens"); }, "planet_0.json: greens"},
        {[](json& j) { j["greens"][3]["wave"] = json::array({{0, 0, 0, 0}}); }, "planet_0.json: greens[3].wave"},
        {[](json& j) { j["greens"][0]["islandIndex"] = 7; }, "planet_0.json: greens[0].islandIndex"},
        {[](json& j) { j["greens"][1]["holePos"] = 1.5; }, "planet_0.json: greens[1].holePos"},
        {[](json& j) { j["bands"][0]["precision"] = 0; }, "planet_0.json: bands[0].precision"},
        {[](json& j) { j["ponds"][0]["startRadius"] = 900; }, "planet_0.json: ponds[0].startRadius"},
        {[](json& j) { j["obstacles"][2]["type"] = "Castle"; }, "planet_0.json: obstacles[2].type"},
        {[](json& j) { j["obstacles"][2]["type"] = "Hill"; }, "planet_0.json: obstacles[2].type"},
        {[](json& j) { j["manager"]["obstacleLevels"][0][0]["weight"] = -1; }, "planet_0.json: manager.obstacleLevels[0][0].weight"},
        {[](json& j) { j["decorations"]["sewers"] = json::array(); }, "planet_0.json: decorations.sewers"},
        {[](json& j) { j["palette"]["water"] = "blue"; }, "planet_0.json: palette.water"},
        {[](json& j) { j["rebounds"][0]["hieght"] = 3; }, "planet_0.json: rebounds[0]"},
        {[](json& j) { j["slowMoAreas"][0]["width"] = 0; }, "planet_0.json: slowMoAreas[0].width"},
        {[](json& j) { j["manager"]["borderDist"] = 0; }, "planet_0.json: manager.borderDist"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadEdited(c.edit);
        // Only the start of the message is fixed; the explanation after the field path may change
        // freely.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
    }
    // The unedited copy must load, which shows that the errors above come from the edits and not
    // from rewriting the file.
    EXPECT_EQ(LoadEdited([](json&) {}), "");

    PlanetData d;
    std::string error;
    EXPECT_FALSE(d.Load((dir / "planet_9.json").string(), error));
    EXPECT_NE(error.find("planet_9.json"), std::string::npos) << error;
    std::ofstream((dir / "broken.json").string()) << "{\"name\": ";
    EXPECT_FALSE(d.Load((dir / "broken.json").string(), error));
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    // One missing planet makes the whole call fail, even though planet_0 is there.
    EXPECT_FALSE(PlanetBuilder::LoadPlanets({"planet_0", "planet_9"}, kData, error));
    EXPECT_NE(error.find("planet_9.json"), std::string::npos) << error;
}

TEST_F(PlanetFileTest, PlanetsHoldEveryKindOfElement) {
    std::string error;
    ASSERT_TRUE(PlanetBuilder::LoadPlanets(kPlanets, kData, error)) << error;
    // The planets are built for the authored goals: tools/planetbuilder writes them again after a change.
    Game::GameConfig config;
    ASSERT_TRUE(config.Load(kData, error)) << error;
    const std::vector<float> goals = config.game.characterUnlockDistance;
    // Cover is a share of the full circle, so starting at 1 only asks the first planet not to be
    // green all round.
    float previousCover = 1.f;
    for (const std::string& name : kPlanets) {
        const PlanetData& d = *PlanetBuilder::Find(name);
        std::set<int> types, islands;
        for (const auto& o : d.obstacles) types.insert(static_cast<int>(o.type));
        if (!d.hills.empty()) types.insert(static_cast<int>(Obstacle::Hill));
        // Hill is added from its own list, so the other six types must all occur among the ground
        // obstacles; air obstacles don't count towards the seven.
        EXPECT_EQ(types.size(), 7u) << name;
        float cover = 0.f;
        for (const auto& g : d.greens) {
            // Flying greens give only their island number and stay out of the cover. A ground
            // green of 36 degrees adds 0.1.
            if (g.isFlying) islands.insert(g.islandIndex);
            else cover += g.angle / 360.f;
        }
        EXPECT_EQ(islands, (std::set<int>{0, 1, 2, 3})) << name;
        EXPECT_LT(cover, previousCover) << name << ": each planet has less green than the one before";
        previousCover = cover;
        EXPECT_FALSE(d.ponds.empty());
        EXPECT_FALSE(d.airObstacles.empty());
        EXPECT_FALSE(d.rebounds.empty());
        EXPECT_FALSE(d.slowMoAreas.empty());
        // Every distance goal is followed within a few feet by a green on the ground.
        for (float goal : goals) {
            bool covered = false;
            for (const auto& g : d.greens) {
                // Angles become distance along the ground, counted from -90 degrees. At radius 496
                // one degree is about 8.66 units, so a green with startAngle -80 starts near 86.6.
                // holePos is the fraction of the green's angle at which its hole lies.
                const float start = (g.startAngle + 90.f) * 0.017453292f * d.radius();
                const float hole = start + g.holePos * g.angle * 0.017453292f * d.radius();
                // For a goal of 100 the green must start from 97 up to, but not including, 105,
                // and its hole must lie beyond 100. A green may thus begin just short of the goal,
                // but never have its hole there.
                covered |= !g.isFlying && start >= goal - 3.f && start < goal + 5.f && hole > goal;
            }
            EXPECT_TRUE(covered) << name << " goal " << goal;
        }
    }
}

TEST_F(PlanetFileTest, BuiltPlanetIsTaggedAndSized) {
    std::string error;
    ASSERT_TRUE(PlanetBuilder::LoadPlanets(kPlanets, kData, error)) << error;
    PlanetManager* m = PlanetBuilder::Create("planet_3", nullptr);
    ASSERT_TRUE(m);
    EXPECT_EQ(PlanetBuilder::Create("planet_9", nullptr), nullptr);
    // A template not read at start is read on demand from the authored data folder.
    PlanetBuilder::ClearCache();
    engine::Application::SetDataPath(kData);
    EXPECT_TRUE(PlanetBuilder::Create("planet_1", nullptr));
    // ClearCache dropped the catalog and the call above asked only for planet_1, so all planets
    // are loaded again before Find looks up planet_3.
    ASSERT_TRUE(PlanetBuilder::LoadPlanets(kPlanets, kData, error)) << error;
    Frame();
    const PlanetData& d = *PlanetBuilder::Find("planet_3");
    EXPECT_FLOAT_EQ(m->endRadius(), 496.f);
    EXPECT_EQ(m->transform()->position(), engine::Vector3(0.f, -500.f, 0.f));
    // Each green holds its surface and the two triggers of its cup.
    EXPECT_EQ(m->playgroundColliders().size(), d.greens.size() * 3);
    // The tee box is solid ground among the hills: it takes their bouncy material.
    EXPECT_EQ(m->hillColliders().size(), d.hills.size() + 1);
    std::vector<WorldElement*> elements;
    m->gameObject()->GetComponentsInChildren(elements);
    std::map<WorldElement::WorldElementType, int> byType;
    // A type with no element reads as 0 from this map, so a kind that was never built fails its
    // count below.
    for (WorldElement* e : elements) ++byType[e->worldElementType()];
    using T = WorldElement::WorldElementType;
    EXPECT_EQ(byType[T::Water], static_cast<int>(d.ponds.size()));
    EXPECT_EQ(byType[T::Hole], static_cast<int>(d.greens.size()));
    EXPECT_EQ(byType[T::Obstacle], static_cast<int>(d.obstacles.size() + d.airObstacles.size()));
    EXPECT_EQ(byType[T::Rebound], static_cast<int>(d.rebounds.size()));
    EXPECT_EQ(byType[T::SlowMo], static_cast<int>(d.slowMoAreas.size()));
    EXPECT_EQ(byType[T::Fair], static_cast<int>(d.hills.size()) + 2);  // the hills, the ground and the tee box

    // Every green on the ground reports its middle at its authored place; a hole stands on it.
    std::vector<PlaygroundMesh*> greens;
    m->gameObject()->GetComponentsInChildren(greens);
    for (PlaygroundMesh* g : greens) {
        if (g->isFlying || !g->pole()) continue;
        float angle = 0.f, width = 0.f;
        g->GetLimits(angle, width);
        // The expected middle is the start, moved by the same 90 degrees, plus half the green's
        // angle: a start of 10 and an angle of 20 give 110.
        EXPECT_NEAR(angle, g->startAngle + 90.f + g->angle * 0.5f, 1e-3f);
        EXPECT_GT(g->distToCenter(), -0.2f);
    }
    // No check follows; placing the decorations only has to run to its end on a built planet.
    m->PlaceDecorations();
}

TEST_F(PlanetFileTest, ToolIsDeterministicAndFilesAreCurrent) {
    const std::string tool = PLANETEE_BINARY_DIR "/planetbuilder";
    if (!fs::exists(tool)) GTEST_SKIP() << "planetbuilder not built";
    for (const char* sub : {"a", "b", "c"}) fs::create_directories(dir / sub);
    auto run = [&](const std::string& args) {
        const std::string cmd = tool + " " + args + " > /dev/null";
        return std::system(cmd.c_str());
    };
    // The same seed twice and a different one once: a and b must match to the byte, and c must
    // differ, which shows that the seed is really used.
    ASSERT_EQ(run("--planet 2 --seed 77 --out " + (dir / "a").string()), 0);
    ASSERT_EQ(run("--planet 2 --seed 77 --out " + (dir / "b").string()), 0);
    ASSERT_EQ(run("--planet 2 --seed 78 --out " + (dir / "c").string()), 0);
    const std::string a = ReadText((dir / "a" / "planet_2.json").string());
    // Without this, two files that were never written would both read as empty and pass as equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, ReadText((dir / "b" / "planet_2.json").string()));
    EXPECT_NE(a, ReadText((dir / "c" / "planet_2.json").string()));
    // The committed files are what the tool writes from the recipes' own seeds.
    ASSERT_EQ(run("--out " + (dir / "a").string()), 0);
    // The run above wrote into folder a again, replacing the seed 77 planet, whose text was
    // already read. Here the raw text is compared, so a change in the tool's formatting fails as
    // well as a change in the data.
    for (const std::string& name : kPlanets)
        EXPECT_EQ(ReadText((dir / "a" / (name + ".json")).string()), ReadText(PlanetData::PathOf(kData, name))) << name;
}
