/*
 * Passes the runner's pause, focus and quit notifications on to the runtime, dropping a pause or
 * focus state that repeats the current one; pause and quit reach event listeners before the
 * runtime.
 */
#include "engine/core/Application.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

void Application::SetPersistentDataPath(std::string path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Log::Error(Log::Str("cannot create data folder '", path, "': ", ec.message()));
    s_dataPath = std::move(path);
}

void Application::NotifyPause(bool paused) {
    if (s_paused == paused) return;
    // Stored before anyone is told, so a handler that reads isPaused() sees the new state.
    s_paused = paused;
    onPauseChanged.Invoke(paused);
    Runtime::Instance().SendApplicationPause(paused);
}

void Application::NotifyFocus(bool focused) {
    if (s_focused == focused) return;
    s_focused = focused;
    Runtime::Instance().SendApplicationFocus(focused);
}

void Application::NotifyQuit() {
    onQuitting.Invoke();
    Runtime::Instance().SendApplicationQuit();
}

}  // namespace engine
