// A software-rendered 1080 x 1920 frame of about 500 rotated, alpha-blended sprites and a
// 2000-vertex textured ground band, headless, measured against the 16.7 ms budget of a 60 Hz
// frame (budget_fraction = frame time / 16.7 ms). SDL's software rasterizer blends every pixel
// of a rotated textured triangle on its generic path, so the pixel count dominates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {
constexpr double kBudgetMs = 1000.0 / 60.0;

std::shared_ptr<Texture> Disc(int n, SDL_Color c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) * 2.f / n - 1.f, dy = (y + 0.5f) * 2.f / n - 1.f;
            const Uint8 a = dx * dx + dy * dy < 1.f ? 255 : 0;
            px[y * n + x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, a);
        }
    return Texture::FromSurface(s, "disc");
}

// A ring sector below the view centre: 1000 columns of two vertices, u along the arc in world
// units so the texture repeats every unit.
void GroundBand() {
    GameObject* go = GameObject::Create("ground");
    go->transform()->SetPosition({0.f, -500.f, 1.f});
    auto mesh = std::make_shared<Mesh>("band");
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<int> tri;
    const int columns = 1000;
    for (int k = 0; k < columns; ++k) {
        const float a = (90.f - 4.f + 8.f * k / (columns - 1)) * 0.017453292f;
        for (float r : {490.f, 497.f}) {
            v.push_back({r * std::cos(a), r * std::sin(a), 0.f});
            uv.push_back({a * 497.f, (r - 490.f) / 3.5f});
        }
        if (k + 1 < columns)
            for (int i : {0, 1, 3, 0, 3, 2}) tri.push_back(2 * k + i);
    }
    mesh->SetVertices(std::move(v));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(tri));
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    auto material = std::make_shared<Material>(Disc(128, {90, 170, 80, 255}));
    go->AddComponent<MeshRenderer>()->sharedMaterial = material;
}

void BuildScene(int sprites, int width) {
    Runtime::Instance().Reset();
    Display::Options o;
    o.headless = true;
    o.width = width;
    o.height = width * 16 / 9;
    if (!Display::Open(o)) std::abort();
    GameObject* cam = GameObject::Create("camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0.f, 0.f, -10.f});
    cam->AddComponent<Camera>();
    GroundBand();
    auto sprite = Sprite::Create(Disc(96, {240, 200, 60, 255}), {0.5f, 0.5f}, 200.f);
    std::srand(1);
    for (int i = 0; i < sprites; ++i) {
        GameObject* go = GameObject::Create("s");
        go->transform()->SetPosition({(std::rand() % 560) / 100.f - 2.8f, (std::rand() % 1000) / 100.f - 5.f, 0.f});
        go->transform()->SetRotation(static_cast<float>(std::rand() % 360));
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = i % 7;
    }
}

void BM_RenderFrame(benchmark::State& state) {
    BuildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) RenderSystem::Instance().Render();
    const auto& stats = RenderSystem::Instance().stats();
    state.counters["renderers"] = stats.renderersDrawn;
    state.counters["triangles"] = stats.triangles;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["budget_fraction"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBudgetMs * 1e-3,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Runtime::Instance().Reset();
    Display::Close();
}
}  // namespace

// Arguments: sprites, output width (1080: full size; 540: the default headless size).
BENCHMARK(BM_RenderFrame)->Args({0, 1080})->Args({500, 1080})->Args({500, 540})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
