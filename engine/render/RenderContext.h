#pragma once
#include <SDL.h>

#include "engine/core/Transform.h"
#include "engine/render/Bounds.h"
#include "engine/render/GeometryBatch.h"

namespace engine {

// What a renderer needs to draw itself for one camera.
struct RenderContext {
    SDL_Renderer* renderer = nullptr;
    Affine2D worldToOutput;      // world units to output pixels
    Bounds view;                 // the world area the camera shows
    float pixelsPerUnit = 1.f;   // output pixels per world unit
    GeometryBatch* batch = nullptr;
};

}  // namespace engine
