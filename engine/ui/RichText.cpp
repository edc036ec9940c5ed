/*
 * Turns marked-up text into runs of one colour each in a single left-to-right scan. A stack holds
 * the open colours, and its top colours the text being emitted. ReadTag judges each bracketed
 * body; one it rejects, or a stack that ends non-empty, throws away the runs gathered so far and
 * returns the whole input as one uncoloured run. Strip joins the runs' text, so it shares that
 * fallback.
 */
#include "engine/ui/RichText.h"

#include <optional>

namespace engine {

namespace {
struct Tag {
    bool closing = false;
    Color color;
};

// Reads the tag body between '<' and '>'; nullopt when it is not a colour tag.
std::optional<Tag> ReadTag(std::string_view body) {
    if (body == "/color") return Tag{true, {}};
    constexpr std::string_view kOpen = "color=";
    if (body.substr(0, kOpen.size()) != kOpen) return std::nullopt;
    std::string_view value = body.substr(kOpen.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.empty() || value.front() != '#') return std::nullopt;
    Tag tag;
    if (!Color::TryParseHex(value, tag.color)) return std::nullopt;
    return tag;
}

std::vector<RichText::Run> Plain(std::string_view text) {
    if (text.empty()) return {};
    return {RichText::Run{std::string(text), false, {}}};
}

void Emit(std::vector<RichText::Run>& runs, std::string_view piece, const std::vector<Color>& stack) {
    if (piece.empty()) return;
    RichText::Run run{std::string(piece), !stack.empty(), stack.empty() ? Color{} : stack.back()};
    // Neighbours of equal colour merge, so a lone '<' or a nested tag repeating the colour does
    // not split a run.
    if (!runs.empty() && runs.back().colored == run.colored && runs.back().color == run.color)
        runs.back().text += run.text;
    else
        runs.push_back(std::move(run));
}
}  // namespace

std::vector<RichText::Run> RichText::Parse(std::string_view text) {
    std::vector<Run> runs;
    std::vector<Color> stack;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t open = text.find('<', pos);
        const size_t close = open == std::string_view::npos ? open : text.find('>', open);
        if (close == std::string_view::npos) break;  // no more tags: the rest is text
        const size_t nextOpen = text.find('<', open + 1);
        // With no further '<', nextOpen is npos, the largest size_t, and the test fails. In "1<2
        // <color=#FF0000>" it holds, so "1<2 " is emitted and scanning resumes at the second '<'.
        if (nextOpen < close) {  // a lone '<' is text
            Emit(runs, text.substr(pos, nextOpen - pos), stack);
            pos = nextOpen;
            continue;
        }
        const std::optional<Tag> tag = ReadTag(text.substr(open + 1, close - open - 1));
        if (!tag || (tag->closing && stack.empty())) return Plain(text);
        // Emitted before the stack changes, since this text still has the colour in force ahead of
        // the tag.
        Emit(runs, text.substr(pos, open - pos), stack);
        if (tag->closing)
            stack.pop_back();
        else
            stack.push_back(tag->color);
        pos = close + 1;
    }
    if (!stack.empty()) return Plain(text);
    Emit(runs, text.substr(pos), stack);
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const Run& run : Parse(text)) out += run.text;
    return out;
}

}  // namespace engine
