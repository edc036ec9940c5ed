// Layout and drawing of a UI screen of 200 widgets (40 rows of a sliced panel, an icon, a
// label, a filled gauge and a button with its label), software-rendered at 1080 x 1920 headless,
// measured against the 16.7 ms budget of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Display.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {
// About 16.67 ms. The benchmarks scale it to seconds for budget_fraction, where a frame that takes
// 8.33 ms comes out as 0.5 and anything above 1 misses the frame rate.
constexpr double kBudgetMs = 1000.0 / 60.0;

// The preferred width goes through a LayoutElement because the row's HorizontalLayoutGroup places
// these children; the caller adds the visible component to the returned object.
RectTransform* Widget(const char* name, RectTransform* parent, float width) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(width);
    return rt;
}

// The text goes on the parent's own object, not on a new child, so the caller passes the rectangle
// that the text should fill.
Text* Label(RectTransform* parent, const std::string& s) {
    Text* t = parent->gameObject()->AddComponent<Text>();
    t->SetText(s);
    t->fontSize = 30;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

// Resets the runtime before building, so each benchmark starts from its own scene. The caller has
// to reset the runtime and close the display when done; a display that fails to open ends the
// process.
Canvas* BuildScreen(int rows) {
    Runtime::Instance().Reset();
    Display::Options o;
    o.headless = true;
    o.width = 1080;
    o.height = 1920;
    if (!Display::Open(o)) std::abort();
    // Borders of 20 on each side of a 64 pixel texture leave a 24 pixel centre to stretch.
    auto panel = Sprite::Create(Texture::Solid(64, 64, {255, 255, 255, 255}, "panel"), SDL_Rect{0, 0, 64, 64},
                                {0.5f, 0.5f}, 100.f, SpriteBorder{20, 20, 20, 20});
    auto icon = Sprite::Create(Texture::Solid(32, 32, {240, 200, 60, 255}, "icon"));
    Canvas* canvas = Canvas::Create("Canvas");
    RectTransform* list = RectTransform::Create("list", canvas->rectTransform());
    list->SetAnchors({0, 0}, {1, 1});
    // With the anchors on the parent's corners, the negative size makes the list 40 units smaller
    // than the canvas on both axes.
    list->SetSizeDelta({-40, -40});
    auto* column = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->spacing = 4;
    for (int i = 0; i < rows; ++i) {
        RectTransform* row = RectTransform::Create("row", list);
        Image* bg = row->gameObject()->AddComponent<Image>();
        bg->SetSprite(panel);
        bg->type = Image::Type::Sliced;
        bg->SetColor(Color::FromBytes(250, 240, 220));
        auto* line = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        line->padding = {10, 10, 4, 4};
        line->spacing = 10;
        Widget("icon", row, 40)->gameObject()->AddComponent<Image>()->SetSprite(icon);
        Label(Widget("label", row, 400), "Mission " + std::to_string(i + 1) + ": <color=#9A0E00>12.3K</color>");
        Image* gauge = Widget("gauge", row, 200)->gameObject()->AddComponent<Image>();
        gauge->type = Image::Type::Filled;
        // Fill runs through 0, 0.1 and so on up to 0.9 and repeats every ten rows, so the gauges
        // cover different widths.
        gauge->SetFillAmount(static_cast<float>(i % 10) / 10.f);
        RectTransform* button = Widget("button", row, 220);
        Image* face = button->gameObject()->AddComponent<Image>();
        face->SetSprite(panel);
        face->type = Image::Type::Sliced;
        face->SetColor(Color::FromBytes(90, 190, 90));
        button->gameObject()->AddComponent<Button>();
        // The caption is a child of the button, outside the row's own layout, and its anchors
        // stretch it over the button's face.
        Label(RectTransform::Create("caption", button), "Claim")->rectTransform()->SetAnchors({0, 0}, {1, 1});
    }
    return canvas;
}

void BM_UIFrame(benchmark::State& state) {
    // The screen is built ahead of the timed loop, so creating objects and textures is not part of
    // the result.
    Canvas* canvas = BuildScreen(static_cast<int>(state.range(0)));
    SDL_Renderer* renderer = Display::renderer();
    for (auto _ : state) {
        // Layout runs first so that drawing uses the rectangles of the same frame.
        canvas->UpdateLayout();
        canvas->Draw(renderer);
    }
    // Five widgets per row: 40 rows count as 200. The row's panel is one of them, and a button
    // counts once together with its caption.
    state.counters["widgets"] = static_cast<double>(state.range(0) * 5);
    // Seconds per frame over the budget: iterations x budget, as a rate, inverted.
    state.counters["budget_fraction"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBudgetMs * 1e-3,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The scene goes before the display it was drawn to; the canvas pointer must not be used after
    // this.
    Runtime::Instance().Reset();
    Display::Close();
}

// The same screen without drawing, so the gap to BM_UIFrame is roughly the cost of rendering.
void BM_UILayoutOnly(benchmark::State& state) {
    Canvas* canvas = BuildScreen(static_cast<int>(state.range(0)));
    for (auto _ : state) canvas->UpdateLayout();
    // Seconds per frame over the budget: iterations x budget, as a rate, inverted.
    state.counters["budget_fraction"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBudgetMs * 1e-3,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Runtime::Instance().Reset();
    Display::Close();
}
}  // namespace

// The argument is the number of rows, not of widgets.
BENCHMARK(BM_UIFrame)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UILayoutOnly)->Arg(40)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
