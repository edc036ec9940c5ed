/*
 * Opens one SDL render target, either a window with its renderer or an off-screen surface with a
 * software renderer, and converts points between reference, output and window coordinates. The
 * handles are static, so opening a display closes the one before it. The conversions build on each
 * other: the scale gives the centred viewport, both give the reference-to-output transform, and
 * window points are first scaled to output pixels. Sizes are asked for on each call, so a resized
 * window needs no extra step.
 */
#include "engine/render/Display.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

// Either opener may fail with some handles already set; the Close on failure releases those, so
// the openers return without cleaning up.
bool Display::Open(const Options& options) {
    Close();
    // Linear filtering keeps scaled sprites smooth on the hardware renderer.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    const bool ok = options.headless ? OpenHeadless(options) : OpenWindow(options);
    if (!ok) {
        Close();
        return false;
    }
    // SDL starts with no blending for fills and lines, so translucent ones would overwrite what is
    // below them.
    SDL_SetRenderDrawBlendMode(s_renderer, SDL_BLENDMODE_BLEND);
    // Goes up on successful opens only, so each renderer opened here has its own number.
    ++s_generation;
    Log::Info(Log::Str("display: renderer ", rendererName(), options.headless ? " (headless)" : "", ", ", outputWidth(),
                       "x", outputHeight()));
    return true;
}

std::string Display::rendererName() {
    SDL_RendererInfo info{};
    if (!s_renderer || SDL_GetRendererInfo(s_renderer, &info) != 0 || !info.name) return "none";
    std::string name = info.name;
    // The OpenGL renderers run on whatever the driver provides (a GPU, or llvmpipe in software).
    if (name.rfind("opengl", 0) == 0 && SDL_GL_GetCurrentContext()) {
        if (auto getString = reinterpret_cast<const unsigned char* (*)(unsigned)>(SDL_GL_GetProcAddress("glGetString")))
            if (const unsigned char* gl = getString(0x1F01 /* GL_RENDERER */))
                name += std::string(" (") + reinterpret_cast<const char*>(gl) + ")";
    }
    return name;
}

bool Display::OpenWindow(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(Log::Str("display: cannot start the video system: ", SDL_GetError()));
        return false;
    }
    // Set only after the start succeeded, so Close gives back exactly the one reference taken on
    // SDL's counted video subsystem.
    s_videoInitialized = true;
    // High DPI lets the output have more pixels than the window has units; WindowToOutputScale
    // accounts for the difference.
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    s_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, options.width), std::max(1, options.height), flags);
    if (!s_window) {
        Log::Error(Log::Str("display: cannot open the window: ", SDL_GetError()));
        return false;
    }
    if (!options.iconPath.empty()) {
        if (SDL_Surface* icon = IMG_Load(options.iconPath.c_str())) {
            SDL_SetWindowIcon(s_window, icon);
            // SDL keeps its own copy of the icon. A missing icon only logs a warning and the
            // window still opens.
            SDL_FreeSurface(icon);
        } else {
            Log::Warning(Log::Str("display: cannot load the window icon ", options.iconPath, ": ", IMG_GetError()));
        }
    }
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED;
    if (options.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    s_renderer = SDL_CreateRenderer(s_window, -1, rendererFlags);
    if (!s_renderer) {
        Log::Warning(Log::Str("display: no hardware renderer (", SDL_GetError(), "), using software"));
        // The fallback passes only the software flag, so options.vsync is not requested here.
        s_renderer = SDL_CreateRenderer(s_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!s_renderer) {
        Log::Error(Log::Str("display: cannot create a renderer: ", SDL_GetError()));
        return false;
    }
    return true;
}

bool Display::OpenHeadless(const Options& options) {
    // The software renderer needs no video driver, so this works without any display.
    s_surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, options.width), std::max(1, options.height), 32,
                                               SDL_PIXELFORMAT_ARGB8888);
    if (!s_surface) {
        Log::Error(Log::Str("display: cannot create the off-screen surface: ", SDL_GetError()));
        return false;
    }
    s_renderer = SDL_CreateSoftwareRenderer(s_surface);
    if (!s_renderer) {
        Log::Error(Log::Str("display: cannot create the software renderer: ", SDL_GetError()));
        return false;
    }
    return true;
}

// Works from the dependent to what it depends on: textures need the renderer, and the renderer
// draws into the surface or window. Resetting the handles makes a second call harmless to them.
void Display::Close() {
    Texture::DestroyRetired();
    if (s_renderer) SDL_DestroyRenderer(s_renderer);
    if (s_surface) SDL_FreeSurface(s_surface);
    if (s_window) SDL_DestroyWindow(s_window);
    if (s_videoInitialized) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s_renderer = nullptr;
    s_surface = nullptr;
    s_window = nullptr;
    s_videoInitialized = false;
}

// Headless, the surface gives the size; otherwise the renderer gives it in pixels, not window
// units. Without either the result is 0.
int Display::outputWidth() {
    if (s_surface) return s_surface->w;
    int w = 0, h = 0;
    if (s_renderer && SDL_GetRendererOutputSize(s_renderer, &w, &h) != 0) return 0;
    return w;
}

int Display::outputHeight() {
    if (s_surface) return s_surface->h;
    int w = 0, h = 0;
    if (s_renderer && SDL_GetRendererOutputSize(s_renderer, &w, &h) != 0) return 0;
    return h;
}

// Takes the smaller ratio so the whole reference area fits. For a 1080 x 1920 reference on a 1920
// x 1080 output, the ratios are about 1.78 and 0.5625, so the scale is 0.5625.
float Display::referenceScale() {
    const float sx = static_cast<float>(outputWidth()) / referenceWidth;
    const float sy = static_cast<float>(outputHeight()) / referenceHeight;
    return std::max(0.f, std::min(sx, sy));
}

// Centres the scaled area and leaves bars around it. At scale 0.5625 on 1920 x 1080, the width
// 607.5 rounds to 608 and the height is 1080, so the corner is (656, 0).
SDL_Rect Display::viewport() {
    const float s = referenceScale();
    const int w = static_cast<int>(std::lround(referenceWidth * s));
    const int h = static_cast<int>(std::lround(referenceHeight * s));
    return SDL_Rect{(outputWidth() - w) / 2, (outputHeight() - h) / 2, w, h};
}

// Uses the viewport's whole-pixel corner, so points line up with that rectangle: with the corner
// (656, 0) and scale 0.5625, reference (100, 200) becomes (712.25, 112.5).
Affine2D Display::referenceToOutput() {
    const float s = referenceScale();
    const SDL_Rect vp = viewport();
    return Affine2D{s, 0.f, 0.f, s, static_cast<float>(vp.x), static_cast<float>(vp.y)};
}

Vector2 Display::ReferenceToOutput(Vector2 reference) { return referenceToOutput().Apply(reference); }

Vector2 Display::OutputToReference(Vector2 output) {
    // A zero-sized (minimized) target maps everything to the origin instead of dividing by zero.
    return referenceToOutput().Inverse().Apply(output);
}

// Output pixels per window unit: a window 800 units wide with a 1600 pixel output gives 2.
// Headless there is no window, and the factor is 1.
Vector2 Display::WindowToOutputScale() {
    if (!s_window) return {1.f, 1.f};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(s_window, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {1.f, 1.f};
    return {static_cast<float>(outputWidth()) / ww, static_cast<float>(outputHeight()) / wh};
}

Vector2 Display::WindowToReference(Vector2 window) {
    const Vector2 s = WindowToOutputScale();
    return OutputToReference({window.x * s.x, window.y * s.y});
}

// Undoes WindowToReference in reverse order: viewport offset and scale first, then the pixel
// density.
Vector2 Display::ReferenceToWindow(Vector2 reference) {
    const Vector2 s = WindowToOutputScale();
    const Vector2 o = ReferenceToOutput(reference);
    return {o.x / s.x, o.y / s.y};
}

void Display::Present() {
    if (s_renderer) SDL_RenderPresent(s_renderer);
}

// Saves the whole target at output size, bars included. With a window, call it after drawing and
// before Present, because SDL leaves the back buffer undefined once it is presented.
bool Display::SaveScreenshot(const std::string& path) {
    if (!s_renderer) {
        Log::Error(Log::Str("display: screenshot ", path, " requested with no display open"));
        return false;
    }
    const int w = outputWidth();
    const int h = outputHeight();
    if (w <= 0 || h <= 0) {
        Log::Error(Log::Str("display: screenshot ", path, " skipped, the target has no pixels"));
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = shot != nullptr;
    if (ok) {
        // Reading the whole target ignores the clip rectangle the frame may have left set.
        SDL_RenderSetClipRect(s_renderer, nullptr);
        ok = SDL_RenderReadPixels(s_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    }
    if (ok) ok = IMG_SavePNG(shot, path.c_str()) == 0;
    // Covers a failed surface, read or PNG write, since each step runs only if the one before
    // succeeded. SDL_image reports through SDL's error text, so one call serves all three.
    if (!ok) Log::Error(Log::Str("display: cannot write screenshot ", path, ": ", SDL_GetError()));
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
