#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <SDL.h>

#include "engine/core/Runtime.h"
#include "engine/render/GeometryBatch.h"

namespace engine {

class Camera;
class Renderer;
class ParticleSystem;
class TrailRenderer;

// Draws a frame: for each enabled camera (ascending depth) its background, then every active
// renderer in the camera's culling mask whose bounds meet the view, in draw order (sorting layer,
// order, depth, creation); then the overlays (the UI canvases) by ascending order. The same
// order holds in the window and headless. Also steps particles (Update phase) and trails
// (LateUpdate phase) through runtime hooks that exist while such components do.
class RenderSystem {
public:
    static RenderSystem& Instance();

    // Draws into the open display; does nothing without one. The caller presents.
    void Render();

    using OverlayId = unsigned long;
    // `draw` receives the renderer with the clip rectangle set to the letterboxed reference screen.
    OverlayId AddOverlay(int order, std::function<void(SDL_Renderer*)> draw);
    void RemoveOverlay(OverlayId id);

    struct Stats {
        int renderersDrawn = 0;
        int renderersCulled = 0;
        int drawCalls = 0;
        int triangles = 0;
    };
    const Stats& stats() const { return m_stats; }

    const std::vector<Camera*>& cameras() const { return m_cameras; }

    // Called by the components themselves.
    uint64_t NextCreationIndex() { return ++m_creationCounter; }
    void Register(Renderer* renderer) { m_renderers.push_back(renderer); }
    void Unregister(Renderer* renderer);
    void Register(Camera* camera) { m_cameras.push_back(camera); }
    void Unregister(Camera* camera);
    void Register(ParticleSystem* system);
    void Unregister(ParticleSystem* system);
    void Register(TrailRenderer* trail);
    void Unregister(TrailRenderer* trail);

private:
    void DrawCamera(Camera& camera, const SDL_Rect& viewport, bool first);
    void UpdateParticles();
    void UpdateTrails();
    void EnsureHooks();

    struct Overlay {
        OverlayId id;
        int order;
        std::function<void(SDL_Renderer*)> draw;
    };
    std::vector<Renderer*> m_renderers;
    std::vector<Camera*> m_cameras;
    std::vector<ParticleSystem*> m_particles;
    std::vector<TrailRenderer*> m_trails;
    std::vector<Overlay> m_overlays;
    std::vector<Renderer*> m_visible;
    GeometryBatch m_batch;
    Stats m_stats;
    OverlayId m_nextOverlay = 0;
    uint64_t m_creationCounter = 0;
    bool m_hooksInstalled = false;
};

}  // namespace engine
