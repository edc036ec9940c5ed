/*
 * Writes recordings as lines of text, reads them back and checks that nothing changed, that a
 * broken-off last line is dropped and that damage is refused. The text is a header line, then
 * frames, then an optional end, and RecordingReader must take the header before the first frame.
 * Its Next returns false for a normal end, a cut line and damage alike, so the tests ask the
 * reader afterwards which it was. Sample supplies the common header and frames, and ReadAll
 * gathers the outcome of one full read. The last two tests compare report rounds and end states
 * without a reader.
 */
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
    // Above 2147483647, so a seed that passed through a signed 32-bit integer would not come back
    // the same.
    h.seed = 4000000000u;
    h.fixedDt = 0.016666667;
    h.autoplayRounds = 3;
    h.monkey = true;
    h.timeServiceUrl = "http://127.0.0.1:9";
    h.windowWidth = 180;
    h.windowHeight = 320;
    // The length is given because the content starts with a zero byte, where a plain C string
    // would end. The 0xff byte is not valid UTF-8 and the newline could split a line, so the
    // content cannot go into the JSON text as it is.
    h.files["product.sav"] = std::string("\x00\x01\xff\n{", 5);
    h.files["prefs.json"] = std::nullopt;
    h.locale = "fr_FR";
    return h;
}

// Replaces the first match only. A missing match fails the test, so a case cannot pass on text
// that was never altered; EXPECT does not stop the function, and replace would throw on npos,
// hence the second check.
std::string Changed(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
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

// Leaves out the end line, so a caller can append one with FormatEnd or use the text as a
// recording that just stops.
std::string Sample() {
    std::string text = Recording::FormatHeader(SampleHeader());
    Recording::Frame f1;
    f1.number = 1;
    f1.dt = 0.1 + 0.2;  // not a short decimal: the step must come back bit for bit
    f1.inputs = {Pointer(PointerPhase::Down, 100.83207702636719f, 486.9f), Flag(Recording::Input::Kind::Back),
                 Flag(Recording::Input::Kind::Focus, false), Flag(Recording::Input::Kind::Pause, true)};
    f1.http = {{0, 200, "1700000000\n", ""}, {1, 0, "", "Couldn't connect"}};
    f1.answers = {{"rewarded-video", "watched"}};
    // The second argument is the step of the frame before. No real step is negative, so -1.0 makes
    // the first frame write its own step, without which the reader refuses it.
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

// The reader's state is asked for only after the loop, since a false from Next does not say why it
// stopped. After a bad header no frame is read, but the error is still returned.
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
    Recording::EndState end;
    end.hasReport = true;
    end.report = "00ff";
    end.rounds = {"01", "02"};
    end.files = {{"product.sav", "abc"}, {"sub/x.jsonl", "def"}};
    // The 3 is the number of the last frame. The reader checks it: an end that says 7 after frame
    // 1 is refused in the damage test.
    const std::string text = Sample() + Recording::FormatEnd("quit", 3, &end);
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
    EXPECT_EQ(h.locale, "fr_FR");
    EXPECT_EQ(*h.files["product.sav"], std::string("\x00\x01\xff\n{", 5));
    EXPECT_FALSE(h.files["prefs.json"].has_value());
    std::vector<Recording::Frame> frames;
    for (Recording::Frame f; reader.Next(f);) frames.push_back(f);
    // Damage also ends the loop above, so the error is checked before the frames are trusted.
    ASSERT_TRUE(reader.error().empty()) << reader.error();
    EXPECT_TRUE(reader.ended());
    EXPECT_EQ(reader.endReason(), "quit");
    ASSERT_TRUE(reader.endState().has_value());
    EXPECT_TRUE(*reader.endState() == end);
    ASSERT_EQ(frames.size(), 3u);
    // Compared exactly, without a tolerance: the sum is 0.30000000000000004, and a step rounded to
    // 0.3 would fail. The second frame's line has no step, so the reader must carry this one over.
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
    // The first cut removes only the final newline: the JSON is whole, yet the line counts as
    // unfinished. The second ends inside the third frame, and the third leaves just its opening
    // brace. Each time two frames remain.
    for (const size_t cut : {text.size() - 1, text.size() - 5, text.rfind("{\"f\":3") + 1}) {
        const Read r = ReadAll(text.substr(0, cut));
        ASSERT_TRUE(r.headerOk);
        EXPECT_TRUE(r.error.empty()) << r.error;
        EXPECT_TRUE(r.cut);
        EXPECT_FALSE(r.ended);
        EXPECT_EQ(r.frames.size(), 2u);
    }
    // With its last newline in place the text is not cut, even though it has no end line.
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
        {"{\"recording\":\"planetee\",\"version\":3}\n", "line 1: a recording format this build does not read"},
        {Changed(header, ",\"locale\":\"fr_FR\"", ""), "line 1: no locale"},
        {header.substr(0, header.find("\"seed\"")) + "\"seed\":-1}\n", "line 1: no seed"},
        {header + "{\"f\":1}\n", "line 2: the first frame has no time step"},
        {header + "{\"f\":1,\"dt\":0.1}\n{\"f\":3}\n", "line 3: frame 3 follows frame 1"},
        {header + "{\"f\":1,\"dt\":0.1}\n{\"f\":2,\"dt\":-1}\n", "line 3: a bad time step"},
        {header + "{\"f\":1,\"dt\":0.1}\nnot json\n{\"f\":2}\n", "line 3: not a JSON object"},
        {header + "{\"f\":1,\"dt\":0.1,\"in\":[[\"down\",1e9,0,0]]}\n", "line 2: a bad input"},
        {header + "{\"f\":1,\"dt\":0.1,\"in\":[[\"jump\"]]}\n", "line 2: a bad input"},
        {header + "{\"f\":1,\"dt\":0.1,\"http\":[[0,200,5,\"\"]]}\n", "line 2: a bad network answer"},
        {header +
             "{\"f\":1,\"dt\":0.1}\n{\"end\":\"quit\",\"f\":1,\"state\":{\"report\":null,\"files\":{}}}\n{\"f\":2}\n",
         "line 4: lines after the end"},
        {header + "{\"f\":1,\"dt\":0.1}\n{\"end\":\"quit\",\"f\":7}\n", "line 3: a bad end"},
        {header + "{\"f\":1,\"dt\":0.1,\"ans\":[[\"rewarded-vidoe\",\"watched\"]]}\n",
         "line 2: an answer on an unknown channel 'rewarded-vidoe'"},
        {header + "{\"f\":1,\"dt\":0.1,\"ans\":[[\"rewarded-video\",\"maybe\"]]}\n",
         "line 2: an answer 'maybe' that 'rewarded-video' does not give"},
        {header + "{\"f\":1,\"dt\":0.1}\n{\"end\":\"quit\",\"f\":1,\"state\":{\"report\":null,\"files\":{\"a\":7}}}\n",
         "line 3: a bad end state"},
    };
    for (const Case& c : cases) {
        const Read r = ReadAll(c.text);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << "\n-> " << r.error;
        EXPECT_FALSE(r.ended) << "a damaged recording has no end: " << c.text;
    }
    // 0001ff is the start of product.sav in hexadecimal. Putting "zz" over two digits keeps the
    // line valid JSON, so the failure comes from decoding the content and can name the file.
    std::string badHex = header;
    badHex.replace(badHex.find("0001ff"), 2, "zz");
    EXPECT_NE(ReadAll(badHex).error.find("the content of 'product.sav' is damaged"), std::string::npos);
}

// The previous format (no locale, no end state) still reads; its end holds no state to compare.
TEST(RecordingTest, TheFirstFormatStillReads) {
    // The same header without a locale is refused as version 2, so what is required depends on the
    // version number.
    std::string header = Changed(Recording::FormatHeader(SampleHeader()), "\"version\":2", "\"version\":1");
    header = Changed(header, ",\"locale\":\"fr_FR\"", "");
    std::istringstream in(header + "{\"f\":1,\"dt\":0.1}\n{\"end\":\"quit\",\"f\":1}\n");
    RecordingReader reader(in);
    Recording::Header h;
    ASSERT_TRUE(reader.ReadHeader(h)) << reader.error();
    EXPECT_EQ(reader.version(), 1);
    EXPECT_EQ(h.locale, "");
    Recording::Frame f;
    EXPECT_TRUE(reader.Next(f));
    // This call reads the end line; it returns false without an error and makes ended() true.
    EXPECT_FALSE(reader.Next(f));
    EXPECT_TRUE(reader.error().empty()) << reader.error();
    EXPECT_TRUE(reader.ended());
    EXPECT_FALSE(reader.endState().has_value());
}

// A report's rounds are found whether it is one JSON document or one entry a line, and the
// digests do not depend on the layout.
TEST(RecordingTest, ReportRoundsReadTheSameInEitherLayout) {
    // Both texts hold the same two whole rounds with different spacing, so digests of the raw text
    // would differ. The unfinished third entry is skipped, which leaves two on each side.
    const std::string document = "{\"rounds\": [\n  {\"score\":1,\"coins\":5},\n  {\"score\":2}\n]}\n";
    const std::string lines = "{\"score\": 1, \"coins\": 5}\n{\"score\":2}\n{\"score\":3";  // cut last entry
    const std::vector<std::string> a = Recording::ReportRounds(document);
    const std::vector<std::string> b = Recording::ReportRounds(lines);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a[0], a[1]);
    EXPECT_TRUE(Recording::ReportRounds("{\"rounds\": []}").empty());
}

TEST(RecordingTest, EndStateDifferencesNameTheFileOrTheRound) {
    Recording::EndState recorded;
    recorded.hasReport = true;
    recorded.report = "r";
    recorded.rounds = {"a", "b", "c"};
    recorded.files = {{"analytics.jsonl", "1"}, {"product.sav", "2"}};
    struct Case {
        const char* name;
        void (*change)(Recording::EndState&);
        std::vector<std::string> differences;
    };
    // Rounds are counted from 1 and the first difference is named: a, x, c against a, b, c gives
    // round 2. When one list is shorter and the rest agrees, it is the first missing round, so a,
    // b gives round 3. If all rounds match but the report digest does not, the change lies outside
    // them.
    const Case cases[] = {
        {"same", [](Recording::EndState&) {}, {}},
        {"round",
         [](Recording::EndState& s) { s.report = "x", s.rounds[1] = "x"; },
         {"the report differs from round 2 (3 rounds; the recording has 3)"}},
        {"fewer",
         [](Recording::EndState& s) { s.report = "x", s.rounds.pop_back(); },
         {"the report differs from round 3 (2 rounds; the recording has 3)"}},
        {"none",
         [](Recording::EndState& s) { s.report = "x", s.rounds.clear(); },
         {"the report differs from round 1 (0 rounds; the recording has 3)"}},
        {"outside", [](Recording::EndState& s) { s.report = "x"; }, {"the report differs outside its rounds"}},
        {"unwritten", [](Recording::EndState& s) { s.hasReport = false; }, {"the report was not written"}},
        {"files",
         [](Recording::EndState& s) {
             s.files.erase("analytics.jsonl");
             s.files["product.sav"] = "3";
             s.files["zz.json"] = "4";
         },
         {"analytics.jsonl was not written", "product.sav differs",
          "zz.json was written, which the recording did not write"}},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one change from adding to the next.
        Recording::EndState replayed = recorded;
        c.change(replayed);
        // The direction matters: a file found only in the argument "was not written", one found
        // only in the replayed state was written in excess.
        EXPECT_EQ(replayed.Differences(recorded), c.differences) << c.name;
    }
}
