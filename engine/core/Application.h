#pragma once
#include <string>

#include "engine/core/Event.h"

namespace engine {

// Process-wide facts and requests: the data folder, version, frame-rate target, quit request.
// Pause, resume, focus and quit notifications reach components through the runtime.
class Application {
public:
    static const std::string& persistentDataPath() { return s_dataPath; }
    static void SetPersistentDataPath(std::string path);  // creates the folder when missing
    // Folder of the authored data files (configuration, catalogs, planets).
    static const std::string& dataPath() { return s_authoredDataPath; }
    static void SetDataPath(std::string path) { s_authoredDataPath = std::move(path); }
    // Folder of the built assets: rasterized sprites under art/, sounds under audio/.
    static const std::string& assetsPath() { return s_assetsPath; }
    static void SetAssetsPath(std::string path) { s_assetsPath = std::move(path); }
    static const std::string& version() { return s_version; }
    static void SetVersion(std::string version) { s_version = std::move(version); }
    static const std::string& platform() { return s_platform; }
    static bool isEditor() { return false; }

    static int targetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }
    static int vSyncCount() { return s_vSyncCount; }
    static void SetVSyncCount(int count) { s_vSyncCount = count; }

    static void Quit() { s_quitRequested = true; }
    static bool quitRequested() { return s_quitRequested; }
    static void ClearQuitRequest() { s_quitRequested = false; }

    static bool isPaused() { return s_paused; }
    static bool isFocused() { return s_focused; }
    // Raised by the runner before components are told; the shell and services listen here.
    static inline Event<bool> onPauseChanged;
    static inline Event<> onQuitting;
    // Called by the runner when the window loses/regains focus or is minimized/restored.
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    static void NotifyQuit();

private:
    static inline std::string s_dataPath = "data";
    static inline std::string s_authoredDataPath = "GameAssets/Data";
    static inline std::string s_assetsPath = "assets";
    static inline std::string s_version = "0.1.0";
    static inline std::string s_platform = "Linux";
    static inline int s_targetFrameRate = 60;
    static inline int s_vSyncCount = 0;
    static inline bool s_quitRequested = false;
    static inline bool s_paused = false;
    static inline bool s_focused = true;
};

}  // namespace engine
