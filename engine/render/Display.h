#pragma once
#include <string>

#include <SDL.h>

#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace engine {

// The drawing target: a resizable portrait window with the hardware renderer (software as a
// fallback), or, headless, the software renderer on an off-screen surface. The game is laid out
// on a 1080 x 1920 reference screen that is scaled to fit the target and letterboxed.
// Coordinates named "reference" are reference pixels (origin top left, y down); "output" are
// pixels of the render target; "window" are the window coordinates SDL reports for the mouse.
// The runner polls SDL events; this class never does.
class Display {
public:
    static constexpr int referenceWidth = 1080;
    static constexpr int referenceHeight = 1920;

    struct Options {
        bool headless = false;
        int width = 540;  // window size, or the off-screen surface size when headless
        int height = 960;
        bool resizable = true;
        bool vsync = true;
        std::string title = "Planetee";
        std::string iconPath;  // a PNG shown as the window's icon, when given
    };

    // Opens the target, closing any previous one. Returns false (after logging why) on failure.
    static bool Open(const Options& options);
    static void Close();
    static bool isOpen() { return s_renderer != nullptr; }
    static bool isHeadless() { return s_surface != nullptr; }

    static SDL_Renderer* renderer() { return s_renderer; }
    // SDL's name of the renderer in use ("software", "opengl", ...), with the OpenGL driver's
    // own renderer string when there is one; "none" while closed.
    static std::string rendererName();
    static SDL_Window* window() { return s_window; }
    // Bumped by every Open, so cached GPU textures know they belong to an older renderer.
    static int generation() { return s_generation; }

    // Size of the render target in pixels (0 x 0 while a window is minimized).
    static int outputWidth();
    static int outputHeight();
    // The letterboxed rectangle of the reference screen inside the output.
    static SDL_Rect viewport();
    // Output pixels per reference pixel.
    static float referenceScale();
    static Affine2D referenceToOutput();

    static Vector2 ReferenceToOutput(Vector2 reference);
    static Vector2 OutputToReference(Vector2 output);
    // Window coordinates (mouse and touch positions as SDL reports them) to and from reference.
    static Vector2 WindowToReference(Vector2 window);
    static Vector2 ReferenceToWindow(Vector2 reference);

    static void Present();
    // Writes the current frame as a PNG of the output size. Returns false (and logs) on failure.
    static bool SaveScreenshot(const std::string& path);

private:
    static bool OpenWindow(const Options& options);
    static bool OpenHeadless(const Options& options);
    static Vector2 WindowToOutputScale();

    static inline SDL_Window* s_window = nullptr;
    static inline SDL_Renderer* s_renderer = nullptr;
    static inline SDL_Surface* s_surface = nullptr;
    static inline bool s_videoInitialized = false;
    static inline int s_generation = 0;
};

}  // namespace engine
