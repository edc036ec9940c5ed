/*
 * Starts the engine's services, drives the frames and shuts everything down again. Run parses the
 * options, opens the services, registers per-frame hooks with the Runtime and hands over to Loop,
 * which calls Step until it returns false. Each Step gathers SDL events, advances the clock, plays
 * the script input that is due, runs one Runtime frame, then takes screenshots and presents.
 * Device and script input meet in InjectPointer and InjectBack, so the game sees both the same
 * way. The options, clock and statistics are static, so they describe a single run at a time.
 */
#include "engine/app/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/render/Assets.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Http.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextCache.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void App::InjectPointer(PointerPhase phase, Vector2 referencePoint, int pointerId) {
    // Device and script input arrive between frames: an object a handler destroys goes once the
    // whole event is delivered, not under the event system's feet.
    DeliveryScope delivering;
    // Direct listeners hear the event before the UI does, so whatever they change is already in
    // effect when the event system handles the same press.
    onPointer.Invoke(phase, referencePoint, pointerId);
    EventSystem& events = EventSystem::Instance();
    switch (phase) {
        case PointerPhase::Down: events.PointerDown(referencePoint, pointerId); break;
        case PointerPhase::Move: events.PointerMove(referencePoint, pointerId); break;
        case PointerPhase::Up: events.PointerUp(referencePoint, pointerId); break;
    }
}

namespace {
// Seconds of real time an image may stay undrawn before its pixels are freed.
constexpr double kTextureIdleSeconds = 2.0;
// Lines of text are cheap to render again; a changing counter leaves a line per frame behind.
constexpr double kTextIdleSeconds = 0.5;

// Where an install puts the shared folder, relative to the binary's folder (set by the build).
#ifndef PLANETEE_SHARE_RELATIVE
#define PLANETEE_SHARE_RELATIVE "../share/planetee"
#endif

// An installed game's assets come first; a build tree keeps them beside the binary.
std::string DefaultAssetsPath() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("PLANETEE_ASSETS"); env && *env) return env;
    if (std::string installed = App::InstalledShareFolder(); !installed.empty()) return installed;
    char* base = SDL_GetBasePath();
    std::string path = base ? std::string(base) + "assets" : "assets";
    SDL_free(base);
    return path;
}

// Opens the drawing target, the sound output and the asset folders. Returns false on failure.
bool OpenServices(const AppOptions& o) {
    // The final 0 keeps a driver already named in the environment; the dummy one is just the
    // default for headless runs. It has to be set before the audio system opens.
    if (o.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    Application::SetAssetsPath(DefaultAssetsPath());
    AudioClip::SetFolder(Application::assetsPath() + "/audio");
    AudioSystem::Instance().Open();
    // Sprites load even without drawing: their sizes and pivots shape the game's objects.
    const std::string manifest = Application::assetsPath() + "/art/manifest.json";
    if (!Assets::LoadManifest(manifest)) {
        Log::Error(Log::Str("cannot load the sprite manifest '", manifest, "'"));
        return false;
    }
    // Without drawing the display is not opened here, and Run adds its render hook only when the
    // display is open.
    if (o.noRender) return true;
    Display::Options display;
    display.headless = o.headless;
    display.width = o.windowWidth;
    display.height = o.windowHeight;
    // The build's icon beside the assets (a web build has none).
    if (std::error_code ec; std::filesystem::is_regular_file(Application::assetsPath() + "/icon.png", ec))
        display.iconPath = Application::assetsPath() + "/icon.png";
    return Display::Open(display);
}
}  // namespace

void App::InjectBack() { onBack.Invoke(); }

std::string App::InstalledShareFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    // The ".." is resolved on the text alone: "/usr/games/" joined with "../share/planetee"
    // becomes "/usr/share/planetee".
    const std::filesystem::path share = (std::filesystem::path(base) / PLANETEE_SHARE_RELATIVE).lexically_normal();
    SDL_free(base);
    std::error_code ec;
    // The sprite manifest is the proof of an install; a folder without it yields an empty string,
    // and DefaultAssetsPath then falls back to the assets beside the binary.
    return std::filesystem::is_regular_file(share / "art" / "manifest.json", ec) ? share.string() : std::string();
}

// Returns 2 for a bad command line or input script, 1 when a service or the game's own setup fails
// to start, and otherwise the code from Loop.
int App::Run(int argc, const char* const* argv, const Setup& setup) {
    std::string error;
    AppOptions options;
    if (!AppOptions::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "planetee: %s\n%s", error.c_str(), AppOptions::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(AppOptions::Usage(), stdout);
        return 0;
    }
    s_options = options;
    s_stats = FrameStats{};
    s_clock = 0.0;
    s_nextScreenshot = 0;
    // TakeScreenshots walks this list with a single index that only moves forward, so the times
    // must ascend whatever order the command line gave them in.
    std::sort(s_options.screenshots.begin(), s_options.screenshots.end(),
              [](const auto& a, const auto& b) { return a.time < b.time; });

    Application::SetPersistentDataPath(options.dataDir);
    DeviceInfo::launchBrowser = !options.headless;
    Log::SetFile(options.dataDir + "/planetee.log");
    // Without --seed the low 32 bits of the steady clock are used, so runs differ from one
    // another.
    Random::InitState(options.seed.value_or(static_cast<uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFFFFu)));

    if (!options.scriptPath.empty() && !s_script.LoadFile(options.scriptPath, error)) {
        Log::Error(error);
        return 2;
    }
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(Log::Str("SDL_Init failed: ", SDL_GetError()));
        return 1;
    }
    if (!OpenServices(s_options)) {
        SDL_Quit();
        return 1;
    }
    // Both deltas are passed on, so tweens can follow either scaled or unscaled time.
    Runtime::Instance().AddHook(Phase::Update, [] {
        TweenManager::Instance().Update(Time::deltaTime(), Time::unscaledDeltaTime());
    });
    if (Display::isOpen())
        Runtime::Instance().AddHook(Phase::Render, [] {
            const bool measuring = !s_options.statsPath.empty();
            if (measuring) s_stats.BeginRender();
            RenderSystem::Instance().Render();
            // Images not drawn for a while give their pixels back (decoded again when drawn).
            static int frame = 0;
            // The sweep runs on every 30th rendered frame, about twice a second at 60 frames per
            // second, so an idle image may outlive its limit by up to that interval.
            if (++frame % 30 == 0) {
                Texture::ReleaseIdle(kTextureIdleSeconds);
                TextCache::Instance().ReleaseIdle(kTextIdleSeconds);
            }
            if (measuring) s_stats.EndRender();
        });
    // Remote settings arrive as a file in the data folder; it is looked at about once a second.
    RemoteSettings::Instance().Open(options.dataDir + "/remote_settings.json");
    Runtime::Instance().AddHook(Phase::EarlyUpdate, [] {
        static double next = 0.0;
        // The next poll is counted from the current one, not from a fixed grid: a poll at 3.02 s
        // allows the next from 4.02 s. Real time is used, so the pace does not depend on the
        // game's time scale.
        if (Time::realtimeAsDouble() < next) return;
        next = Time::realtimeAsDouble() + 1.0;
        RemoteSettings::Instance().Poll();
    });
    if (setup.initialize && !setup.initialize(s_options)) {
        SDL_Quit();
        return 1;
    }
    const int code = Loop(setup);
    // Written before the shutdown below because it asks the display for its renderer name. SDL
    // itself goes last, after the audio and the display that were opened on top of it.
    if (!s_options.statsPath.empty()) s_stats.Write(s_options.statsPath, Display::rendererName());
    Runtime::Instance().Reset();
    Http::WaitAll();
    AudioSystem::Instance().Close();
    Display::Close();
    SDL_Quit();
    Log::Info("quit");
    Log::SetFile("");
    return code;
}

// Drains the whole queue, so one frame may deliver several events. A quit request returns false at
// once and leaves the events behind it unread.
bool App::PollSystemEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_KEYDOWN:
                // Key repeats are ignored, so holding Escape goes back one step, not many.
                if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    InjectBack();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events; SDL's mouse copies of them are skipped.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                InjectPointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                              Display::WindowToReference({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                break;
            case SDL_MOUSEMOTION:
                // Motion counts only while the left button is held; plain hovering sends no Move.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
                InjectPointer(PointerPhase::Move,
                              Display::WindowToReference({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window, so they are scaled to its
                // size first: x = 0.5 in a window 540 wide is 270. With no window the size stays
                // zero and the point collapses to the origin.
                int w = 0, h = 0;
                if (Display::window()) SDL_GetWindowSize(Display::window(), &w, &h);
                const Vector2 point = Display::WindowToReference({e.tfinger.x * w, e.tfinger.y * h});
                const PointerPhase phase = e.type == SDL_FINGERDOWN   ? PointerPhase::Down
                                           : e.type == SDL_FINGERUP   ? PointerPhase::Up
                                                                      : PointerPhase::Move;
                // Fingers are numbered from 1 because the mouse and the script use pointer 0:
                // finger 0 becomes pointer 1.
                InjectPointer(phase, point, static_cast<int>(e.tfinger.fingerId & 0x7fffffff) + 1);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Focus goes before the pause on the way out, and the pause ends before
                        // focus comes back. Minimizing can raise both events, so listeners may be
                        // told the same state twice.
                        Application::NotifyFocus(false);
                        Application::NotifyPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        Application::NotifyPause(false);
                        Application::NotifyFocus(true);
                        break;
                    default: break;
                }
                break;
            default: break;
        }
    }
    return true;
}

void App::TakeScreenshots() {
    // Several shots can fall due in one frame, and all of them then show that frame. The small
    // tolerance absorbs rounding in the summed clock: ten steps of 0.1 add up to slightly less
    // than 1, yet a shot at 1.0 must still be taken on the tenth. A shot that fails is logged and
    // passed over, not tried again.
    while (s_nextScreenshot < s_options.screenshots.size() &&
           s_options.screenshots[s_nextScreenshot].time <= s_clock + 1e-9) {
        const std::string& path = s_options.screenshots[s_nextScreenshot].path;
        if (Display::isOpen() && Display::SaveScreenshot(path))
            Log::Info(Log::Str("screenshot written: ", path));
        else
            Log::Warning(Log::Str("no screenshot for '", path, "': nothing is drawn in this run"));
        ++s_nextScreenshot;
    }
}

namespace {
using LoopClock = std::chrono::steady_clock;
// What the frame loop carries from one frame to the next.
struct LoopState {
    LoopClock::time_point last;
    bool windowed = false;
    bool measuring = false;
    bool presented = false;
};
// Kept at namespace scope because the browser's frame callback takes no arguments and Step needs
// the same values.
LoopState g_loop;

#ifdef __EMSCRIPTEN__
// The browser drives the frames: one per animation frame, until the game quits.
void BrowserFrame() {
    // The browser build does not come back to the end of Loop, so the quit notice is sent from
    // here once the callback has been cancelled.
    if (App::Step()) return;
    emscripten_cancel_main_loop();
    Application::NotifyQuit();
    EM_ASM({ if (Module.onGameQuit) Module.onGameQuit(); });
}
#endif
}  // namespace

int App::Loop(const Setup& setup) {
    // The first scene boots the game; it decides where --scene leads.
    SceneManager::Instance().LoadScene(setup.firstScene);
    // Taken after the scene request, so the time spent starting up does not land in the first
    // frame's delta.
    g_loop.last = LoopClock::now();
    g_loop.windowed = !s_options.headless;
    g_loop.measuring = !s_options.statsPath.empty();
#ifdef __EMSCRIPTEN__
    // The last argument makes Emscripten abandon the calling code here, so the native loop below
    // does not run in a browser.
    emscripten_set_main_loop(BrowserFrame, 0, 1);
#endif
    while (Step()) {
        if (g_loop.windowed && Application::targetFrameRate() > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / Application::targetFrameRate());
            // Measured from the start of the frame: with a target of 60 the budget is about 16.7
            // ms, so a frame that took 5 ms sleeps for about 11.7 ms. A target of zero or less
            // turns the pacing off.
            const auto spent = LoopClock::now() - g_loop.last;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    // A normal quit: components hear about it and save.
    Application::NotifyQuit();
    return 0;
}

bool App::Step() {
    if (!PollSystemEvents()) return false;
    double dt;
    if (s_options.fixedDt) {
        dt = *s_options.fixedDt;
    } else {
        const auto now = LoopClock::now();
        dt = std::chrono::duration<double>(now - g_loop.last).count();
        g_loop.last = now;
    }
    // The clock moves before the script is asked, so input due within this frame reaches the game
    // before its Update: with steps of 0.5 s, an event at 0.5 belongs to the first frame.
    s_clock += dt;
    if (g_loop.measuring) s_stats.BeginFrame();
    for (const auto& step : s_script.TakeDue(s_clock)) {
        if (step.back)
            InjectBack();
        else
            InjectPointer(step.phase, step.point);
    }
    Runtime::Instance().Frame(dt);
    // Drawing has happened in the frame's render phase by now, and the picture is saved before it
    // is presented.
    TakeScreenshots();
    if (Display::isOpen()) {
        if (g_loop.measuring) s_stats.BeginRender();
        Display::Present();
        if (g_loop.measuring) s_stats.EndRender();
        if (!g_loop.presented) {
            g_loop.presented = true;
            Log::Info(Log::Str("first frame presented at ", s_clock, " s"));
        }
    }
    if (g_loop.measuring) s_stats.EndFrame(s_clock);
    if (Application::quitRequested()) return false;
    // Checked after the frame, so at least one always runs: --max-seconds 1 with steps of 0.5
    // gives two frames, and --max-seconds 0 gives one.
    return !(s_options.maxSeconds && s_clock >= *s_options.maxSeconds);
}

}  // namespace engine
