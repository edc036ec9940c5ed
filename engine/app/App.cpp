#include "engine/app/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void App::InjectPointer(PointerPhase phase, Vector2 referencePoint, int pointerId) {
    onPointer.Invoke(phase, referencePoint, pointerId);
}

void App::InjectBack() { onBack.Invoke(); }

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
    s_clock = 0.0;
    s_nextScreenshot = 0;
    std::sort(s_options.screenshots.begin(), s_options.screenshots.end(),
              [](const auto& a, const auto& b) { return a.time < b.time; });

    Application::SetPersistentDataPath(options.dataDir);
    Log::SetFile(options.dataDir + "/planetee.log");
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
    Runtime::Instance().AddHook(Phase::Update, [] {
        TweenManager::Instance().Update(Time::deltaTime(), Time::unscaledDeltaTime());
    });
    if (setup.initialize && !setup.initialize(s_options)) {
        SDL_Quit();
        return 1;
    }
    const int code = Loop(setup);
    Runtime::Instance().Reset();
    SDL_Quit();
    Log::Info("quit");
    Log::SetFile("");
    return code;
}

bool App::PollSystemEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) InjectBack();
                break;
            default: break;
        }
    }
    return true;
}

void App::TakeScreenshots() {
    // Drawing lives in the render layer; without it there is nothing to capture.
    while (s_nextScreenshot < s_options.screenshots.size() &&
           s_options.screenshots[s_nextScreenshot].time <= s_clock + 1e-9) {
        ++s_nextScreenshot;
    }
}

int App::Loop(const Setup& setup) {
    SceneManager::Instance().LoadScene(s_options.scene.empty() ? setup.firstScene : s_options.scene);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const bool windowed = !s_options.headless;
    while (true) {
        if (!PollSystemEvents()) break;
        double dt;
        if (s_options.fixedDt) {
            dt = *s_options.fixedDt;
        } else {
            const auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        s_clock += dt;
        for (const auto& step : s_script.TakeDue(s_clock)) InjectPointer(step.phase, step.point);
        Runtime::Instance().Frame(dt);
        TakeScreenshots();
        if (Application::quitRequested()) break;
        if (s_options.maxSeconds && s_clock >= *s_options.maxSeconds) break;
        if (windowed && Application::targetFrameRate() > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / Application::targetFrameRate());
            const auto spent = Clock::now() - last;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    // A normal quit: components hear about it and save.
    Application::NotifyQuit();
    return 0;
}

}  // namespace engine
