/*
 * Keeps lists of live renderers, cameras, particle systems and trails and turns them into frames.
 * Render clears the output, sorts the enabled cameras and passes each to DrawCamera, which culls,
 * sorts and batches the renderers; overlays are drawn last, on top. Stepping particles and trails
 * is separate from drawing: it runs in runtime hooks installed when the first such component
 * registers. The lists hold raw pointers, so a component must unregister before it is destroyed.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Creation order as the last key keeps renderers with equal layer, order and depth from swapping
// places between frames, since std::sort is not stable.
bool DrawsBefore(const Renderer* a, const Renderer* b) {
    if (a->sortingLayerID() != b->sortingLayerID()) return a->sortingLayerID() < b->sortingLayerID();
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    const float da = a->depth();
    const float db = b->depth();
    if (da != db) return da > db;  // farther (larger z) first
    return a->creationIndex() < b->creationIndex();
}
}  // namespace

RenderSystem& RenderSystem::Instance() {
    // Never destroyed: components unregister from their destructors, which may run while the
    // runtime's own statics are torn down at exit.
    static RenderSystem* system = new RenderSystem();
    return *system;
}

void RenderSystem::Unregister(Renderer* renderer) {
    // The visible list keeps its pointers after a camera has been drawn, so the renderer has to
    // leave both lists.
    std::erase(m_renderers, renderer);
    std::erase(m_visible, renderer);
}

void RenderSystem::Unregister(Camera* camera) { std::erase(m_cameras, camera); }

void RenderSystem::Register(ParticleSystem* system) {
    m_particles.push_back(system);
    EnsureHooks();
}

void RenderSystem::Unregister(ParticleSystem* system) { std::erase(m_particles, system); }

void RenderSystem::Register(TrailRenderer* trail) {
    m_trails.push_back(trail);
    EnsureHooks();
}

void RenderSystem::Unregister(TrailRenderer* trail) { std::erase(m_trails, trail); }

void RenderSystem::EnsureHooks() {
    if (m_hooksInstalled) return;
    // The runtime drops every hook on Reset. The hooks share a token whose destruction tells us
    // so, and the next particle system or trail installs them again. Components never remove
    // hooks themselves: they may be destroyed while the runtime itself is being torn down.
    struct Token {
        bool* installed;
        ~Token() { *installed = false; }
    };
    // Each hook captures its own copy, so the flag is cleared only when the last of the two is
    // dropped.
    std::shared_ptr<Token> token(new Token{&m_hooksInstalled});
    m_hooksInstalled = true;
    Runtime& runtime = Runtime::Instance();
    runtime.AddHook(Phase::Update, [this, token] { UpdateParticles(); });
    runtime.AddHook(Phase::LateUpdate, [this, token] { UpdateTrails(); });
}

void RenderSystem::UpdateParticles() {
    // Walks a copy because a step may register or unregister systems. The search in the live list
    // comes before any dereference, so a system that left during this pass is skipped; one added
    // now waits for the next pass.
    const std::vector<ParticleSystem*> systems = m_particles;
    for (ParticleSystem* system : systems)
        if (std::find(m_particles.begin(), m_particles.end(), system) != m_particles.end() &&
            system->isActiveAndEnabled())
            system->Simulate();
}

void RenderSystem::UpdateTrails() {
    const std::vector<TrailRenderer*> trails = m_trails;
    for (TrailRenderer* trail : trails)
        if (std::find(m_trails.begin(), m_trails.end(), trail) != m_trails.end() && trail->isActiveAndEnabled())
            trail->Sample();
}

RenderSystem::OverlayId RenderSystem::AddOverlay(int order, std::function<void(SDL_Renderer*)> draw) {
    m_overlays.push_back({++m_nextOverlay, order, std::move(draw)});
    // The stable sort draws overlays of equal order in the order they were added.
    std::stable_sort(m_overlays.begin(), m_overlays.end(),
                     [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    // The counter still holds the new id, whereas the sort may have moved the entry away from the
    // back.
    return m_nextOverlay;
}

void RenderSystem::RemoveOverlay(OverlayId id) {
    std::erase_if(m_overlays, [&](const Overlay& o) { return o.id == id; });
}

void RenderSystem::Render() {
    m_stats = {};
    SDL_Renderer* renderer = Display::renderer();
    if (!renderer) return;
    Texture::DestroyRetired();
    // Cleared once per frame rather than per camera, so a renderer counts as visible if at least
    // one camera draws it.
    for (Renderer* r : m_renderers) r->m_visible = false;
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    // The clear blackens the whole output, including the bars around the viewport, before drawing
    // is clipped to it.
    SDL_RenderClear(renderer);
    const SDL_Rect viewport = Display::viewport();
    if (viewport.w <= 0 || viewport.h <= 0) return;  // minimized: nothing to draw into
    SDL_RenderSetClipRect(renderer, &viewport);

    std::vector<Camera*> cameras;
    for (Camera* c : m_cameras)
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (size_t i = 0; i < cameras.size(); ++i) DrawCamera(*cameras[i], viewport, i == 0);

    // Drawing from a copy lets an overlay add or remove overlays in its callback; such changes
    // show from the next frame. Clip and blend mode are set again for each one, as the previous
    // callback may have changed them.
    const std::vector<Overlay> overlays = m_overlays;
    for (const Overlay& overlay : overlays) {
        SDL_RenderSetClipRect(renderer, &viewport);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        overlay.draw(renderer);
    }
}

void RenderSystem::DrawCamera(Camera& camera, const SDL_Rect& viewport, bool first) {
    SDL_Renderer* renderer = Display::renderer();
    // The camera with the lowest depth fills the background whatever its clear flags; a later one
    // without SolidColor draws over what is already there.
    if (camera.clearFlags == Camera::ClearFlags::SolidColor || first) {
        const Color bg = camera.backgroundColor;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
        SDL_RenderFillRect(renderer, &viewport);
    }
    RenderContext context;
    context.renderer = renderer;
    context.worldToOutput = Display::referenceToOutput() * camera.worldToScreenMatrix();
    context.view = camera.viewBounds();
    // The orthographic size is half the view height in world units: with a scale of 0.5, a pixel
    // height of 1920 and a size of 5, this is 960 / 10 = 96. The lower limit avoids dividing by
    // zero.
    context.pixelsPerUnit =
        Display::referenceScale() * camera.pixelHeight() / (2.f * std::max(camera.orthographicSize, 1e-4f));
    context.batch = &m_batch;

    m_visible.clear();
    for (Renderer* r : m_renderers) {
        // Masking with 31 keeps the shift inside 32 bits, so layer 35 tests bit 3. Renderers
        // rejected here are not counted as culled.
        if (!r->isActiveAndEnabled() || !(camera.cullingMask & (1u << (r->gameObject()->layer() & 31)))) continue;
        if (!r->bounds().Intersects(context.view)) {
            ++m_stats.renderersCulled;
            continue;
        }
        m_visible.push_back(r);
    }
    std::sort(m_visible.begin(), m_visible.end(), DrawsBefore);
    m_batch.Begin(renderer, viewport);
    for (Renderer* r : m_visible) {
        r->m_visible = true;
        r->Draw(context);
    }
    m_batch.End();
    // Totals add up over cameras: a renderer seen by two counts twice, even if its Draw returned
    // without adding geometry.
    m_stats.renderersDrawn += static_cast<int>(m_visible.size());
    m_stats.drawCalls += m_batch.drawCalls();
    m_stats.triangles += m_batch.triangles();
}

}  // namespace engine
