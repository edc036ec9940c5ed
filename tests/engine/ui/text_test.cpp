/*
 * Checks the path from marked-up text to laid-out lines: the parser cuts a string into plain and
 * coloured runs, the generator wraps and aligns those runs in a box, and the Text component
 * reports its preferred size from the result. The layout tests use a measurer with a fixed width
 * per character, so each expected position can be worked out by counting characters.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextGenerator.h"

using namespace engine;

namespace {

TEST(RichTextTest, ColourTagsSplitRunsAndAnythingElseStaysPlain) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;  // text of each run
        // With -1 no run index matches, so the loop below expects every run to be uncoloured.
        int coloredRun;                 // index of the coloured run, -1 when none
    } cases[] = {
        {"Perform a <color=#9A0E00>Perfect Shot</color> to travel!", {"Perform a ", "Perfect Shot", " to travel!"}, 1},
        {"<color=#FF0000>red</color>", {"red"}, 0},
        {"a <b>bold</b> word", {"a <b>bold</b> word"}, -1},
        {"open <color=#FF0000>never closed", {"open <color=#FF0000>never closed"}, -1},
        {"closed </color> never opened", {"closed </color> never opened"}, -1},
        {"bad <color=#GG0000>hex</color>", {"bad <color=#GG0000>hex</color>"}, -1},
        {"named <color=red>x</color>", {"named <color=red>x</color>"}, -1},
        {"3 < 4 and <color=#00FF00>ok</color>", {"3 < 4 and ", "ok"}, 1},
        {"", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto runs = RichText::Parse(c.text);
        // Stops here on a wrong count, because the loop indexes the expected list by the position
        // in the parsed one.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i]);
            EXPECT_EQ(runs[i].colored, static_cast<int>(i) == c.coloredRun);
        }
    }
    const auto runs = RichText::Parse("x <color=#9A0E00>y</color>");
    EXPECT_EQ(runs[1].color, Color::FromBytes(0x9A, 0x0E, 0x00));
}

TEST(RichTextTest, NestedColoursRestoreTheOuterOne) {
    // The inner closing tag ends only the blue run, so "c" has to take red again from the still
    // open outer tag.
    const auto runs = RichText::Parse("<color=#FF0000>a<color=#0000FF>b</color>c</color>");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].color, runs[2].color);
    EXPECT_EQ(runs[1].color, Color(0, 0, 1, 1));
    EXPECT_EQ(RichText::Strip("<color=#FF0000>a<color=#0000FF>b</color>c</color>"), "abc");
}

class TextLayoutTest : public ::testing::Test {
protected:
    uitest::MonoMeasurer measurer;  // 20 px per character at size 40, lines 40 px
    TextGenerator::Settings Box(Vector2 extents, TextAnchor alignment = TextAnchor::UpperLeft) {
        TextGenerator::Settings s;
        s.fontSize = 40;
        s.extents = extents;
        s.alignment = alignment;
        return s;
    }
};

TEST_F(TextLayoutTest, WrapsAtWordsAndAligns) {
    // "aaaa bbbb cc" is 12 characters, 240 px; 200 px wide wraps after "aaaa bbbb".
    auto l = TextGenerator::Generate("aaaa bbbb cc", Box({200, 200}, TextAnchor::LowerRight), measurer);
    // Two lines of 40 px make a block 80 high. Aligned to the bottom of 200 it starts at 120,
    // which puts the second line at 160.
    EXPECT_EQ(l.lineCount, 2);
    EXPECT_FLOAT_EQ(l.height, 80.f);
    ASSERT_EQ(l.pieces.size(), 2u);
    EXPECT_EQ(l.pieces[1].text, "cc");
    EXPECT_FLOAT_EQ(l.pieces[1].x, 160.f);  // right aligned: 200 - 40
    EXPECT_FLOAT_EQ(l.pieces[1].y, 160.f);  // bottom aligned: 200 - 40
    // Explicit breaks and colour runs across a wrap keep their colours.
    l = TextGenerator::Generate("ab <color=#FF0000>cd\nef</color>", Box({1000, 200}, TextAnchor::MiddleCenter), measurer);
    EXPECT_EQ(l.lineCount, 2);
    // The colour change splits the first line in two and the line break starts a third piece,
    // though "cd" and "ef" share one tag.
    ASSERT_EQ(l.pieces.size(), 3u);
    EXPECT_TRUE(l.pieces[1].colored && l.pieces[2].colored);
    EXPECT_FLOAT_EQ(l.pieces[2].x, 480.f);  // "ef" centred
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    TextGenerator::Settings s = Box({200, 50});
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 80;
    // One line of 10 characters: 5 px per character per 10 of size, so 40 fits 200 px exactly.
    auto l = TextGenerator::Generate("abcdefghij", s, measurer);
    // At size 41 the ten characters would need 205 px, more than the 200 available; the height of
    // 40 is within 50.
    EXPECT_EQ(l.fontSize, 40);
    s.extents = {10, 5};  // nothing fits: the minimum size
    l = TextGenerator::Generate("abcdefghij", s, measurer);
    EXPECT_EQ(l.fontSize, 10);
}

class TextComponentTest : public uitest::UITest {};

TEST_F(TextComponentTest, PreferredSizeFollowsTheTextWithoutMarkup) {
    RectTransform* rt = Box("label", root, {540, 960}, {200, 100});
    Text* text = rt->gameObject()->AddComponent<Text>();
    text->SetText("<color=#FF0000>aaaa</color> bbbb cc");
    EXPECT_FLOAT_EQ(text->preferredWidth(), 240.f);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 80.f);  // wraps at the 200 px width
    // The flag is a plain field with no setter call, so the next read of the width has to notice
    // the change. The raw string has 35 characters against 12 without tags.
    text->supportRichText = false;
    EXPECT_GT(text->preferredWidth(), 240.f);  // tags count as text
}

}  // namespace
