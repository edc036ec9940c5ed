/*
 * Lays out text in stages: runs are cut into measured tokens, tokens are grouped into lines, and
 * lines are aligned and merged into positioned pieces. LayoutAt does this for one font size;
 * Generate parses the markup once and calls it either for the set size or repeatedly while
 * searching for the best fit. Tokens refer back to the runs by view and index, so the runs must
 * outlive the layout pass.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>

namespace engine {

namespace {
enum class Kind { Word, Space, Break };

struct Token {
    std::string_view text;
    int run = 0;
    Kind kind = Kind::Word;
    float width = 0.f;
};

// Only the space and the newline separate words; a tab counts as part of one. Testing single bytes
// works for UTF-8, where no byte of a multi-byte character equals either.
Kind KindOf(char c) { return c == '\n' ? Kind::Break : (c == ' ' ? Kind::Space : Kind::Word); }

std::vector<Token> Tokenize(const std::vector<RichText::Run>& runs, int size, TextMeasurer& m) {
    std::vector<Token> out;
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string_view s = runs[r].text;
        size_t i = 0;
        while (i < s.size()) {
            const Kind kind = KindOf(s[i]);
            size_t j = i + 1;
            // Each newline stays a token of its own, so two in a row produce an empty line.
            if (kind != Kind::Break)
                while (j < s.size() && KindOf(s[j]) == kind) ++j;
            Token t{s.substr(i, j - i), static_cast<int>(r), kind, 0.f};
            if (kind != Kind::Break) t.width = m.Width(t.text, size);
            out.push_back(t);
            i = j;
        }
    }
    return out;
}

using Line = std::vector<Token>;

// Greedy word wrap: a word that does not fit starts a new line; the spaces before it go.
std::vector<Line> BreakLines(const std::vector<Token>& tokens, bool wrap, float maxWidth) {
    // Starts with one line, so even empty text has a line count of 1 and the height of one line.
    std::vector<Line> lines(1);
    float width = 0.f;
    size_t i = 0;
    while (i < tokens.size()) {
        if (tokens[i].kind == Kind::Break) {
            lines.emplace_back();
            width = 0.f;
            ++i;
            continue;
        }
        // A group of spaces then a word (one word may span colour runs).
        size_t j = i;
        float spaces = 0.f;
        for (; j < tokens.size() && tokens[j].kind == Kind::Space; ++j) spaces += tokens[j].width;
        size_t k = j;
        float word = 0.f;
        for (; k < tokens.size() && tokens[k].kind == Kind::Word; ++k) word += tokens[k].width;
        // No word follows, so these spaces precede a break or the end of the text.
        if (k == j) {  // spaces at the end of a line are not shown and take no room
            i = k;
            continue;
        }
        // An empty line accepts any word, even one wider than the limit, since moving it down
        // would only leave a blank line. With a limit of 100, a line at 60 plus a space of 10 and
        // a word of 40 makes 110, so the word wraps and the new line is 40 wide.
        const bool fits = !wrap || lines.back().empty() || width + spaces + word <= maxWidth + 0.01f;
        if (!fits) {
            lines.emplace_back();
            width = 0.f;
            i = j;  // drop the spaces
        }
        // If the word fits, i still points at its leading spaces and they are copied too; after a
        // wrap it starts at the word.
        for (; i < k; ++i) lines.back().push_back(tokens[i]);
        width += (fits ? spaces : 0.f) + word;
    }
    return lines;
}

float WidthOf(const Line& line) {
    float w = 0.f;
    for (const Token& t : line) w += t.width;
    return w;
}
}  // namespace

TextGenerator::Layout TextGenerator::LayoutAt(const std::vector<RichText::Run>& runs, const Settings& s, int size,
                                              TextMeasurer& m) {
    Layout out;
    out.fontSize = size;
    out.lineHeight = m.LineHeight(size);
    const std::vector<Line> lines = BreakLines(Tokenize(runs, size, m), s.wrap, s.extents.x);
    out.lineCount = static_cast<int>(lines.size());
    const float step = out.lineHeight * s.lineSpacing;
    // Spacing applies between lines, not after the last: three lines of height 20 at spacing 1.5
    // take 20 + 2 * 30 = 80. BreakLines returns at least one line, so the subtraction cannot wrap
    // around.
    out.height = out.lineHeight + step * static_cast<float>(lines.size() - 1);
    for (const Line& line : lines) out.width = std::max(out.width, WidthOf(line));
    // The free space is shared out by the alignment fraction: 100 high with 80 of text, centred
    // vertically, starts at 10. Text taller than the rectangle gives a negative top for middle and
    // lower alignment.
    const float top = (s.extents.y - out.height) * AnchorFractionY(s.alignment);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = (s.extents.x - WidthOf(line)) * AnchorFractionX(s.alignment);
        const float y = top + step * static_cast<float>(li);
        for (size_t t = 0; t < line.size(); ++t) {
            const RichText::Run& run = runs[static_cast<size_t>(line[t].run)];
            // Consecutive tokens of one run on a line become a single piece, so words are not
            // drawn one by one. A new line or another run starts a new piece.
            const bool joins = t > 0 && line[t - 1].run == line[t].run && !out.pieces.empty();
            if (joins) {
                out.pieces.back().text += line[t].text;
                out.pieces.back().width += line[t].width;
            } else {
                out.pieces.push_back({std::string(line[t].text), run.colored, run.color, x, y, line[t].width});
            }
            x += line[t].width;
        }
    }
    return out;
}

TextGenerator::Layout TextGenerator::Generate(std::string_view text, const Settings& s, TextMeasurer& m) {
    const std::vector<RichText::Run> runs =
        s.richText ? RichText::Parse(text) : std::vector<RichText::Run>{{std::string(text), false, {}}};
    if (!s.bestFit) return LayoutAt(runs, s, s.fontSize, m);
    auto fits = [&](const Layout& l) { return l.height <= s.extents.y + 0.01f && l.width <= s.extents.x + 0.01f; };
    // Largest fitting size by bisection; the minimum size when nothing fits.
    int lo = std::max(1, s.minSize);
    int hi = std::max(lo, s.maxSize);
    // Laid out first so there is a result to return if no larger size fits.
    Layout best = LayoutAt(runs, s, lo, m);
    while (lo < hi) {
        // Rounds up so the range shrinks each time: with lo 10 and hi 11 it tries 11, whereas
        // rounding down would give 10 again and loop forever if that fits.
        const int mid = (lo + hi + 1) / 2;
        Layout l = LayoutAt(runs, s, mid, m);
        if (fits(l)) {
            lo = mid;
            best = std::move(l);
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

}  // namespace engine
