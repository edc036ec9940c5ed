#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Automation/ReportFile.h"
#include "Automation/RoundReportWriter.h"

using Game::Automation::ReportFile;
using Game::Automation::RoundReportWriter;

namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReportFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("planetee-report-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "report.json").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string path;
};

// One write of the sequence: the items the run knows so far, how many are final.
struct Step {
    std::vector<std::string> items;
    size_t settled;
};

// After every write the file is the whole document of the items so far, byte for byte, and
// parses: a process killed right after any write leaves every round it reported readable.
TEST_F(ReportFileTest, EveryWriteLeavesTheWholeDocument) {
    const std::vector<std::vector<Step>> runs = {
        // rounds closed one by one, the open one growing
        {{{}, 0},
         {{R"({"score": 1})"}, 0},
         {{R"({"score": 1, "coins": 10})"}, 1},
         {{R"({"score": 1, "coins": 10})", R"({"score": 2})"}, 1},
         {{R"({"score": 1, "coins": 10})", R"({"score": 2, "coins": 20})"}, 2}},
        // the open round's text gets shorter: the tail is padded over, then cut
        {{{R"({"score": 1})", R"({"score": 2, "screens": ["EndGamePanel", "GiftWheelPopup"]})"}, 1},
         {{R"({"score": 1})", R"({"score": 2})"}, 1},
         {{R"({"score": 1})", R"({"score": 2})", R"({"score": 3})"}, 3}},
        // a run that takes rounds back is written whole again
        {{{R"({"score": 1})", R"({"score": 2})"}, 2}, {{R"({"score": 9})"}, 0}, {{}, 0}},
    };
    for (size_t r = 0; r < runs.size(); ++r) {
        std::filesystem::remove(path);
        {
            std::ofstream stale(path);  // an older run's longer report is replaced
            stale << std::string(500, 'x');
        }
        ReportFile file(path, "rounds");
        for (size_t s = 0; s < runs[r].size(); ++s) {
            SCOPED_TRACE(testing::Message() << "run " << r << " write " << s);
            const Step& step = runs[r][s];
            const auto item = [&](size_t i) { return step.items[i]; };
            std::string error;
            ASSERT_TRUE(file.Write(step.items.size(), step.settled, item, &error)) << error;
            const std::string text = ReadAll(path);
            EXPECT_EQ(text, ReportFile::Document("rounds", step.items.size(), item));
            const auto doc = nlohmann::json::parse(text, nullptr, false);
            ASSERT_FALSE(doc.is_discarded()) << text;
            EXPECT_EQ(doc["rounds"].size(), step.items.size());
        }
    }
}

TEST_F(ReportFileTest, WritesOnlyWhatChangedAndRecoversAfterAFailure) {
    const auto item = [](size_t i) { return "{\"score\": " + std::to_string(i) + "}"; };
    std::vector<size_t> asked;
    const auto counted = [&](size_t i) {
        asked.push_back(i);
        return item(i);
    };
    std::string error;
    // A folder that is not there yet: the write fails, and once it exists the next is whole.
    const std::string later = (dir / "later" / "report.json").string();
    ReportFile file(later, "rounds");
    EXPECT_FALSE(file.Write(2, 1, counted, &error));
    EXPECT_FALSE(error.empty());
    std::filesystem::create_directories(dir / "later");
    ASSERT_TRUE(file.Write(3, 2, counted, &error)) << error;
    asked.clear();
    ASSERT_TRUE(file.Write(4, 3, counted, &error));
    EXPECT_EQ(asked, (std::vector<size_t>{2, 3})) << "final rounds are not formatted again";
    // Removed behind the writer's back: written whole at the path again.
    std::filesystem::remove(later);
    asked.clear();
    ASSERT_TRUE(file.Write(5, 4, counted, &error)) << error;
    EXPECT_EQ(asked.size(), 5u);
    EXPECT_EQ(ReadAll(later), ReportFile::Document("rounds", 5, item));
}

// The round report's file is the documented format: the same bytes as the whole report.
TEST_F(ReportFileTest, RoundEntriesReadAsTheWholeReport) {
    std::vector<RoundReportWriter::Entry> entries(2);
    entries[0].report.score = 412;
    entries[0].stop = "StopInHole";
    entries[0].screens = {"GamePanel", "EndGamePanel"};
    entries[1].report.score = 87;
    entries[1].stop = "Stop";
    ReportFile file(path, "rounds");
    std::string error;
    ASSERT_TRUE(file.Write(
        entries.size(), 1, [&](size_t i) { return RoundReportWriter::FormatEntry(entries[i]); }, &error));
    const std::string text = ReadAll(path);
    EXPECT_EQ(text, RoundReportWriter::Format(entries));
    const auto doc = nlohmann::json::parse(text);
    EXPECT_EQ(doc["rounds"][0]["score"], 412);
    EXPECT_EQ(doc["rounds"][0]["screens"][1], "EndGamePanel");
    EXPECT_EQ(doc["rounds"][1]["stop"], "Stop");
}

}  // namespace
