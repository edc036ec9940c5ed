#include "engine/app/Recording.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using engine::PointerPhase;
using engine::Recording;
using engine::RecordingReader;

namespace {
Recording::Header SampleHeader() {
    Recording::Header h;
    h.build = "b1";
    h.data = "d1";
    h.seed = 4000000000u;
    h.fixedDt = 0.016666667;
    h.autoplayRounds = 3;
    h.monkey = true;
    h.timeServiceUrl = "http://127.0.0.1:9";
    h.windowWidth = 180;
    h.windowHeight = 320;
    h.files["product.sav"] = std::string("\x00\x01\xff\n{", 5);
    h.files["prefs.json"] = std::nullopt;
    return h;
}

Recording::Input Pointer(PointerPhase phase, float x, float y, int id = 0) {
    Recording::Input in;
    in.phase = phase;
    in.point = {x, y};
    in.pointerId = id;
    return in;
}

Recording::Input Flag(Recording::Input::Kind kind, bool flag = false) {
    Recording::Input in;
    in.kind = kind;
    in.flag = flag;
    return in;
}

std::string Sample() {
    std::string text = Recording::FormatHeader(SampleHeader());
    Recording::Frame f1;
    f1.number = 1;
    f1.dt = 0.1 + 0.2;  // not a short decimal: the step must come back bit for bit
    f1.inputs = {Pointer(PointerPhase::Down, 100.83207702636719f, 486.9f), Flag(Recording::Input::Kind::Back),
                 Flag(Recording::Input::Kind::Focus, false), Flag(Recording::Input::Kind::Pause, true)};
    f1.http = {{0, 200, "1700000000\n", ""}, {1, 0, "", "Couldn't connect"}};
    f1.answers = {{"rewarded-video", "watched"}};
    text += Recording::FormatFrame(f1, -1.0);
    Recording::Frame f2;
    f2.number = 2;
    f2.dt = f1.dt;
    f2.automated = {Pointer(PointerPhase::Up, 1.f, 2.f, 7)};
    text += Recording::FormatFrame(f2, f1.dt);
    Recording::Frame f3;
    f3.number = 3;
    f3.dt = 0.0034;
    text += Recording::FormatFrame(f3, f2.dt);
    return text;
}

struct Read {
    bool headerOk = false;
    std::vector<Recording::Frame> frames;
    std::string error;
    bool ended = false;
    bool cut = false;
};

Read ReadAll(const std::string& text) {
    std::istringstream in(text);
    RecordingReader reader(in);
    Read r;
    Recording::Header h;
    r.headerOk = reader.ReadHeader(h);
    Recording::Frame f;
    while (r.headerOk && reader.Next(f)) r.frames.push_back(f);
    r.error = reader.error();
    r.ended = reader.ended();
    r.cut = reader.cutShort();
    return r;
}
}  // namespace

TEST(RecordingTest, WhatIsWrittenReadsBackExactly) {
    const std::string text = Sample() + Recording::FormatEnd("quit", 3);
    // The second frame repeats the first one's step, which is left out of its line.
    EXPECT_NE(text.find("{\"f\":2,\"auto\""), std::string::npos) << text;
    std::istringstream in(text);
    RecordingReader reader(in);
    Recording::Header h;
    ASSERT_TRUE(reader.ReadHeader(h)) << reader.error();
    EXPECT_EQ(h.build, "b1");
    EXPECT_EQ(h.seed, 4000000000u);
    EXPECT_EQ(*h.fixedDt, 0.016666667);
    EXPECT_EQ(h.autoplayRounds, 3);
    EXPECT_TRUE(h.monkey);
    EXPECT_EQ(h.timeServiceUrl, "http://127.0.0.1:9");
    EXPECT_EQ(h.windowWidth, 180);
    EXPECT_EQ(*h.files["product.sav"], std::string("\x00\x01\xff\n{", 5));
    EXPECT_FALSE(h.files["prefs.json"].has_value());
    std::vector<Recording::Frame> frames;
    for (Recording::Frame f; reader.Next(f);) frames.push_back(f);
    ASSERT_TRUE(reader.error().empty()) << reader.error();
    EXPECT_TRUE(reader.ended());
    EXPECT_EQ(reader.endReason(), "quit");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].dt, 0.1 + 0.2);
    EXPECT_EQ(frames[1].dt, 0.1 + 0.2);
    EXPECT_EQ(frames[2].dt, 0.0034);
    ASSERT_EQ(frames[0].inputs.size(), 4u);
    EXPECT_TRUE(frames[0].inputs[0] == Pointer(PointerPhase::Down, 100.83207702636719f, 486.9f));
    EXPECT_TRUE(frames[0].inputs[3] == Flag(Recording::Input::Kind::Pause, true));
    ASSERT_EQ(frames[0].http.size(), 2u);
    EXPECT_EQ(frames[0].http[0].body, "1700000000\n");
    EXPECT_EQ(frames[0].http[1].error, "Couldn't connect");
    ASSERT_EQ(frames[0].answers.size(), 1u);
    EXPECT_EQ(frames[0].answers[0].value, "watched");
    ASSERT_EQ(frames[1].automated.size(), 1u);
    EXPECT_TRUE(frames[1].automated[0] == Pointer(PointerPhase::Up, 1.f, 2.f, 7));
}

// A writer killed inside a line leaves whole frames and a cut last line, which is dropped.
TEST(RecordingTest, ACutLastLineEndsTheFrames) {
    const std::string text = Sample();
    for (const size_t cut : {text.size() - 1, text.size() - 5, text.rfind("{\"f\":3") + 1}) {
        const Read r = ReadAll(text.substr(0, cut));
        ASSERT_TRUE(r.headerOk);
        EXPECT_TRUE(r.error.empty()) << r.error;
        EXPECT_TRUE(r.cut);
        EXPECT_FALSE(r.ended);
        EXPECT_EQ(r.frames.size(), 2u);
    }
    const Read whole = ReadAll(text);
    EXPECT_EQ(whole.frames.size(), 3u);
    EXPECT_FALSE(whole.cut);
}

TEST(RecordingTest, DamageIsRefusedWithTheLineNamed) {
    const std::string header = Recording::FormatHeader(SampleHeader());
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"", "empty"},
        {"hello\n", "line 1: not a recording of this game"},
        {"{\"recording\":\"planetee\",\"version\":2}\n", "line 1: a recording format this build does not read"},
        {header.substr(0, header.find("\"seed\"")) + "\"seed\":-1}\n", "line 1: no seed"},
        {header + "{\"f\":1}\n", "line 2: the first frame has no time step"},
        {header + "{\"f\":1,\"dt\":0.1}\n{\"f\":3}\n", "line 3: frame 3 follows frame 1"},
        {header + "{\"f\":1,\"dt\":0.1}\n{\"f\":2,\"dt\":-1}\n", "line 3: a bad time step"},
        {header + "{\"f\":1,\"dt\":0.1}\nnot json\n{\"f\":2}\n", "line 3: not a JSON object"},
        {header + "{\"f\":1,\"dt\":0.1,\"in\":[[\"down\",1e9,0,0]]}\n", "line 2: a bad input"},
        {header + "{\"f\":1,\"dt\":0.1,\"in\":[[\"jump\"]]}\n", "line 2: a bad input"},
        {header + "{\"f\":1,\"dt\":0.1,\"http\":[[0,200,5,\"\"]]}\n", "line 2: a bad network answer"},
        {header + "{\"f\":1,\"dt\":0.1}\n{\"end\":\"quit\",\"f\":1}\n{\"f\":2}\n", "line 4: lines after the end"},
        {header + "{\"f\":1,\"dt\":0.1}\n{\"end\":\"quit\",\"f\":7}\n", "line 3: a bad end"},
    };
    for (const Case& c : cases) {
        const Read r = ReadAll(c.text);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << "\n-> " << r.error;
    }
    std::string badHex = header;
    badHex.replace(badHex.find("0001ff"), 2, "zz");
    EXPECT_NE(ReadAll(badHex).error.find("the content of 'product.sav' is damaged"), std::string::npos);
}
