#include "engine/app/App.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef __EMSCRIPTEN__
#include <elf.h>
#include <link.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/app/Session.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/LateFiles.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideAnswers.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Http.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/render/Assets.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextCache.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GreyTextures.h"

namespace engine {

namespace {
SessionRecorder g_recorder;
std::unique_ptr<SessionReplayer> g_replayer;
// The state of the data folder at start, kept for the recording's header.
Recording::Header g_startState;
// Why the recording stops (the first reason given); it is closed once the game has shut down,
// with the end state.
std::string g_stopReason;
EndStateProbe g_endProbe;

struct ReplayState {
    Recording::Frame next;
    bool hasNext = false;
    // Outside answers still to be taken, with the frame each was recorded in.
    std::deque<std::pair<long, Recording::Answer>> answers;
    // The inputs the built-in player made in the frame being replayed, to compare with its own.
    std::deque<Recording::Input> automated;
    bool diverged = false;
    long divergedAt = 0;
    // No more recorded frames are played (the end, the cut, --replay-until or a closed window):
    // what the game asks for after this is not in the recording.
    bool finished = false;
    std::string stoppedBy;  // why it finished before the recording's end, in words
    bool holding = false;
    // Folders and files the replay made for itself, removed at the end.
    std::string temporaryDataDir;
    std::string temporaryReport;
    double speed = 0.0;
    double recordedSeconds = 0.0;
    std::chrono::steady_clock::time_point wallStart;
    std::chrono::steady_clock::time_point wallEnd;
};
ReplayState g_replay;

// One warning for the first difference: after it the session is no longer the recorded one.
void Diverged(const std::string& what) {
    if (g_replay.diverged) return;
    g_replay.diverged = true;
    g_replay.divergedAt = App::frame();
    Log::Warning(Log::Str("replay: diverged at frame ", App::frame(), ": ", what));
}

void ReadNextFrame() {
    g_replay.hasNext = g_replayer->Next(g_replay.next);
    if (!g_replay.hasNext) return;
    for (Recording::Answer& a : g_replay.next.answers)
        g_replay.answers.emplace_back(g_replay.next.number, std::move(a));
    g_replay.next.answers.clear();
}

// The frame an outside answer taken now belongs to: the one running, or the next one.
long AnswerFrame() { return Runtime::Instance().inFrame() ? App::frame() : App::frame() + 1; }

std::optional<std::string> ReplayedAnswer(const std::string& channel) {
    // Past the recorded frames (the end, a cut, --replay-until) the recording has nothing to say:
    // the session ends on the live answer, as it did when recorded.
    if (g_replay.finished || (g_replay.answers.empty() && AnswerFrame() > g_replayer->frames())) return std::nullopt;
    if (g_replay.answers.empty() || g_replay.answers.front().second.channel != channel) {
        Diverged("the game asks for '" + channel + "', which the recording does not answer here");
        return std::nullopt;
    }
    auto [frame, answer] = std::move(g_replay.answers.front());
    g_replay.answers.pop_front();
    if (frame != AnswerFrame())
        Diverged(Log::Str("'", channel, "' was answered at frame ", frame, " in the recording"));
    return std::move(answer.value);
}

// A pointer or back input made inside a frame comes from the built-in player: recorded to be
// compared on replay, where the player makes it again.
void Automated(const Recording::Input& in) {
    if (g_recorder.isOpen()) g_recorder.Automated(in);
    if (!g_replayer) return;
    if (g_replay.automated.empty() || !(g_replay.automated.front() == in)) {
        Diverged(
            "the built-in player made " + Recording::FormatInput(in) + ", the recording has " +
            (g_replay.automated.empty() ? std::string("none") : Recording::FormatInput(g_replay.automated.front())));
        return;
    }
    g_replay.automated.pop_front();
}

void Observe(const Recording::Input& in) {
    if (Runtime::Instance().inFrame())
        Automated(in);
    else if (g_recorder.isOpen())
        g_recorder.Input(in);
}

void Fnv(uint64_t& h, const std::string& bytes) {
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
}

std::string HexId(uint64_t h) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}
}  // namespace

void App::InjectPointer(PointerPhase phase, Vector2 referencePoint, int pointerId) {
    Recording::Input in;
    in.phase = phase;
    in.point = referencePoint;
    in.pointerId = pointerId;
    Observe(in);
    // Device and script input arrive between frames: an object a handler destroys goes once the
    // whole event is delivered, not under the event system's feet.
    DeliveryScope delivering;
    onPointer.Invoke(phase, referencePoint, pointerId);
    EventSystem& events = EventSystem::Instance();
    switch (phase) {
        case PointerPhase::Down:
            events.PointerDown(referencePoint, pointerId);
            break;
        case PointerPhase::Move:
            events.PointerMove(referencePoint, pointerId);
            break;
        case PointerPhase::Up:
            events.PointerUp(referencePoint, pointerId);
            break;
    }
}

namespace {
// Seconds of real time an image may stay undrawn before its pixels are freed.
constexpr double kTextureIdleSeconds = 2.0;
// Lines of text are cheap to render again; a changing counter leaves a line per frame behind.
constexpr double kTextIdleSeconds = 0.5;

// Pixel buffers (hundreds of kilobytes to megabytes) come and go as images are drawn and
// released. glibc raises its mmap threshold after each such buffer is freed, after which they
// come from the heap and their pages stay with the process; a fixed threshold keeps them mapped
// on their own, given back whole when freed.
void KeepLargeBlocksMapped() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

// Hands the heap's free pages back to the system: images and lines of text come and go, and
// the allocator otherwise keeps the high-water mark for good.
void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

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
    if (o.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    Application::SetAssetsPath(DefaultAssetsPath());
    AudioClip::SetFolder(Application::assetsPath() + "/audio");
    AudioSystem::Instance().Open();
    // Files delivered after the start (the web build's background download) are listed beside
    // the assets; the desktop has no such list.
    LateFiles::AnnounceList(Application::assetsPath() + "/late.json");
    // Sprites load even without drawing: their sizes and pivots shape the game's objects.
    const std::string manifest = Application::assetsPath() + "/art/manifest.json";
    if (!Assets::LoadManifest(manifest)) {
        Log::Error(Log::Str("cannot load the sprite manifest '", manifest, "'"));
        return false;
    }
    if (o.noRender) return true;
    Display::Options display;
    display.headless = o.headless;
    display.width = o.windowWidth;
    display.height = o.windowHeight;
    // A replay faster than recorded must not wait for the screen's refresh at every frame.
    if (!o.replayPath.empty() && o.replaySpeed.value_or(1.0) != 1.0) display.vsync = false;
    // The build's icon beside the assets (a web build has none).
    if (std::error_code ec; std::filesystem::is_regular_file(Application::assetsPath() + "/icon.png", ec))
        display.iconPath = Application::assetsPath() + "/icon.png";
    return Display::Open(display);
}
}  // namespace

namespace {
Recording::Input WindowInput(Recording::Input::Kind kind, bool flag = false) {
    Recording::Input in;
    in.kind = kind;
    in.flag = flag;
    return in;
}
}  // namespace

void App::InjectBack() {
    Observe(WindowInput(Recording::Input::Kind::Back));
    onBack.Invoke();
}

void App::InjectFocus(bool focused) {
    Observe(WindowInput(Recording::Input::Kind::Focus, focused));
    Application::NotifyFocus(focused);
}

void App::InjectPause(bool paused) {
    Observe(WindowInput(Recording::Input::Kind::Pause, paused));
    Application::NotifyPause(paused);
}

void App::Deliver(const Recording::Input& in) {
    switch (in.kind) {
        case Recording::Input::Kind::Pointer:
            InjectPointer(in.phase, in.point, in.pointerId);
            break;
        case Recording::Input::Kind::Back:
            InjectBack();
            break;
        case Recording::Input::Kind::Focus:
            InjectFocus(in.flag);
            break;
        case Recording::Input::Kind::Pause:
            InjectPause(in.flag);
            break;
    }
}

std::string App::BuildId() {
    std::string id;
#ifndef __EMSCRIPTEN__
    // The linker's build id note of the program (the first object dl_iterate_phdr reports).
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* out = static_cast<std::string*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_NOTE) continue;
                const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
                const char* end = p + ph.p_memsz;
                while (p + sizeof(ElfW(Nhdr)) <= end) {
                    const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
                    const char* name = p + sizeof(ElfW(Nhdr));
                    const char* desc = name + ((note->n_namesz + 3u) & ~3u);
                    if (desc + note->n_descsz > end) break;
                    if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                        *out = Recording::Hex(std::string(desc, note->n_descsz));
                        return 1;
                    }
                    p = desc + ((note->n_descsz + 3u) & ~3u);
                }
            }
            return 1;
        },
        &id);
    // Without the note, a digest of the binary itself.
    if (id.empty()) id = "exe-" + FolderDigest("/proc/self/exe");
#else
    id = "web-" + Application::version();
#endif
    return id;
}

std::string App::FolderDigest(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    if (fs::is_regular_file(folder, ec)) {
        files.push_back(folder);
    } else {
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    uint64_t h = 1469598103934665603ull;
    for (const fs::path& file : files) {
        std::string bytes;
        Fnv(h, fs::relative(file, folder, ec).generic_string() + '\0');
        if (ReadWholeFile(file.string(), bytes)) Fnv(h, bytes);
        Fnv(h, std::string(1, '\0'));
    }
    return HexId(h);
}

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

namespace {
bool SamePath(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::equivalent(a, b, ec) && !ec) return true;
    const fs::path ca = fs::weakly_canonical(a, ec);
    if (ec) return false;
    const fs::path cb = fs::weakly_canonical(b, ec);
    return !ec && ca == cb;
}

// Refuses a command line whose outputs would overwrite the recording it records or replays, or
// whose data folder is not a folder. Empty when all is well.
std::string RefusedPaths(const AppOptions& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if ((o.dataDirGiven || o.replayPath.empty()) && fs::exists(o.dataDir, ec) && !fs::is_directory(o.dataDir, ec))
        return "the data folder '" + o.dataDir + "' is a file, not a folder; give a folder with --data-dir";
    if (!o.recordPath.empty() && !o.recordReplace && fs::exists(o.recordPath, ec))
        return "cannot record into '" + o.recordPath +
               "': the file already exists; give another name, or --record-replace to replace it";
    const std::string& recording = !o.replayPath.empty() ? o.replayPath : o.recordPath;
    if (recording.empty()) return {};
    std::vector<std::pair<std::string, std::string>> outputs = {{"--report", o.reportPath}, {"--stats", o.statsPath}};
    for (const auto& shot : o.screenshots) outputs.push_back({"--screenshot-at", shot.path});
    for (const auto& [option, path] : outputs)
        if (!path.empty() && SamePath(path, recording))
            return option + " '" + path + "' names the recording itself, which it would overwrite; give another file";
    return {};
}

// The data folder's files a replay would replace, by name ("product.sav, prefs.json").
std::string StateFilesIn(const std::string& folder) {
    std::string names;
    for (const std::string& name : Recording::stateFiles()) {
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::path(folder) / name, ec)) continue;
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

// The last line of a replay: how far it went and whether it went as recorded, the end state
// compared when the whole recording was played. Returns the exit status (3 for a divergence).
int ReplaySummary(const SessionReplayer& replayer, const Recording::EndState& end) {
    std::string text = Log::Str("replay: ", App::frame(), " of ", replayer.frames(), " recorded frames replayed");
    std::vector<std::string> differences;
    const bool whole = g_replay.stoppedBy.empty() && replayer.ended();
    if (whole && replayer.endState()) differences = end.Differences(*replayer.endState());
    std::string atEnd;
    for (size_t i = 0; i < differences.size(); ++i) atEnd += (i ? "; " : "") + differences[i];
    if (g_replay.diverged) {
        text += Log::Str(", diverged at frame ", g_replay.divergedAt, " (see above)");
        if (!atEnd.empty()) text += "; at the end " + atEnd;
    } else if (!differences.empty()) {
        text += ", diverged at the end: " + atEnd;
    } else if (!g_replay.stoppedBy.empty()) {
        text +=
            Log::Str(", as recorded up to frame ", App::frame(), " (", g_replay.stoppedBy, "); the end is not checked");
    } else if (!replayer.ended()) {
        text += Log::Str(", as recorded up to the cut at frame ", App::frame(),
                         "; the end cannot be checked (the recording was cut short)");
    } else if (!replayer.endState()) {
        text += replayer.version() < 2
                    ? ", as recorded; the end cannot be checked (the recording is of an older format, without its end)"
                    : ", as recorded; the end cannot be checked (the recording holds no end state)";
    } else {
        text += ", as recorded, to the same end state";
    }
    if (g_replay.diverged || !differences.empty()) {
        Log::Warning(text);
        return 3;
    }
    Log::Info(text);
    return 0;
}

// A run that stops before its loop leaves no temporary folder or replay state behind.
void AbandonReplay() {
    if (!g_replayer) return;
    std::error_code ec;
    if (!g_replay.temporaryDataDir.empty()) std::filesystem::remove_all(g_replay.temporaryDataDir, ec);
    if (!g_replay.temporaryReport.empty()) std::filesystem::remove(g_replay.temporaryReport, ec);
    g_replayer.reset();
    g_replay = ReplayState{};
    DeviceInfo::localeOverride.reset();
}

// A pace asked for but not reached: the frames took longer to run and draw than it allows.
void ReportPace() {
    if (g_replay.speed <= 0.0 || g_replay.recordedSeconds < 1.0) return;
    const double wall = std::chrono::duration<double>(g_replay.wallEnd - g_replay.wallStart).count();
    if (wall <= 0.0) return;
    const double reached = g_replay.recordedSeconds / wall;
    if (reached >= g_replay.speed * 0.9) return;
    char text[160];
    std::snprintf(text, sizeof text,
                  "replay: ran at %.1f times the recorded pace, not the %g asked: the frames took longer than that "
                  "to run and draw",
                  reached, g_replay.speed);
    Log::Warning(text);
}
}  // namespace

int App::Run(int argc, const char* const* argv, const Setup& setup) {
    KeepLargeBlocksMapped();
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
    s_frame = 0;
    s_nextScreenshot = 0;
    std::sort(s_options.screenshots.begin(), s_options.screenshots.end(),
              [](const auto& a, const auto& b) { return a.time < b.time; });
    if (const std::string refused = RefusedPaths(s_options); !refused.empty()) {
        std::fprintf(stderr, "planetee: %s\n", refused.c_str());
        return 2;
    }
    if (!s_options.scriptPath.empty())
        if (const std::string why = CannotRead(s_options.scriptPath); !why.empty()) {
            std::fprintf(stderr, "planetee: cannot read the script '%s': %s\n", s_options.scriptPath.c_str(),
                         why.c_str());
            return 2;
        }
    g_stopReason.clear();
    // Answers reach the game at frame starts only, so their frame is the same in every run.
    Http::SetFrameLocked(true);
    if (!s_options.replayPath.empty() && !StartReplay(setup, error)) {
        std::fprintf(stderr, "planetee: cannot replay '%s': %s\n", s_options.replayPath.c_str(), error.c_str());
        Http::SetFrameLocked(false);
        return 2;
    }
    // On the virtual clock an answer comes a tenth of a second of game time after its request,
    // whatever the machine's load, so fixed-step runs (tests, soaks, balance runs) repeat exactly.
    if (s_options.fixedDt && s_options.replayPath.empty())
        Http::SetAnswerFrames(static_cast<uint64_t>(std::ceil(0.1 / *s_options.fixedDt)));
    // A recorded session's seed is known, so the built-in player draws from it too.
    if (!s_options.recordPath.empty() && !s_options.seed)
        s_options.seed =
            static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFFFFu);

    Application::SetPersistentDataPath(s_options.dataDir);
    DeviceInfo::launchBrowser = !s_options.headless;
    Log::SetFile(s_options.dataDir + "/planetee.log");
    Random::InitState(s_options.seed.value_or(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFFFFu)));
    if (g_replayer)
        Log::Info(Log::Str("replay: '", s_options.replayPath, "', ", g_replayer->frames(), " frames, data folder ",
                           s_options.dataDir));
    // The data folder as it is before the game touches it (for a recording's or a replay's end).
    const bool checksEnd = !s_options.recordPath.empty() || g_replayer;
    if (checksEnd) {
        std::vector<std::string> outputs = {s_options.reportPath, s_options.statsPath};
        for (const auto& shot : s_options.screenshots) outputs.push_back(shot.path);
        g_endProbe.Mark(s_options.dataDir, outputs);
    }
    if (!s_options.recordPath.empty()) {
        g_startState.files.clear();
        for (const std::string& name : Recording::stateFiles()) {
            std::string bytes;
            if (ReadWholeFile((std::filesystem::path(s_options.dataDir) / name).string(), bytes))
                g_startState.files[name] = std::move(bytes);
            else
                g_startState.files[name] = std::nullopt;
        }
    }

    if (!s_options.scriptPath.empty() && !s_script.LoadFile(s_options.scriptPath, error)) {
        Log::Error(error);
        return 2;
    }
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(Log::Str("SDL_Init failed: ", SDL_GetError()));
        AbandonReplay();
        return 1;
    }
    if (!OpenServices(s_options)) {
        AbandonReplay();
        SDL_Quit();
        return 1;
    }
    Runtime::Instance().AddHook(Phase::Update,
                                [] { TweenManager::Instance().Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
    if (Display::isOpen())
        Runtime::Instance().AddHook(Phase::Render, [] {
            const bool measuring = !s_options.statsPath.empty();
            if (measuring) s_stats.BeginRender();
            RenderSystem::Instance().Render();
            // Images not drawn for a while give their pixels back (decoded again when drawn).
            static int frame = 0;
            if (++frame % 30 == 0) {
                Texture::ReleaseIdle(kTextureIdleSeconds);
                TextCache::Instance().ReleaseIdle(kTextIdleSeconds);
                GreyTextures::ReleaseIdle(kTextureIdleSeconds);
            }
            if (frame % 600 == 0) ReturnFreedMemory();
            if (measuring) s_stats.EndRender();
        });
    // Remote settings arrive as a file in the data folder; it is looked at about once a second.
    RemoteSettings::Instance().Open(s_options.dataDir + "/remote_settings.json");
    Runtime::Instance().AddHook(Phase::EarlyUpdate, [] {
        static double next = 0.0;
        if (Time::realtimeAsDouble() < next) return;
        next = Time::realtimeAsDouble() + 1.0;
        RemoteSettings::Instance().Poll();
    });
    if (!s_options.recordPath.empty() && !StartRecording(setup, error)) {
        Log::Error(error);
        SDL_Quit();
        return 2;
    }
    if (setup.initialize && !setup.initialize(s_options)) {
        g_recorder.Close("start failed");
        AbandonReplay();
        SDL_Quit();
        return 1;
    }
    int code = Loop(setup);
    StopRecording("quit");
    if (!s_options.statsPath.empty()) s_stats.Write(s_options.statsPath, Display::rendererName());
    Runtime::Instance().Reset();
    Http::WaitAll();
    // Every save has been written: the end state is what the session leaves.
    const Recording::EndState endState = checksEnd ? g_endProbe.Take(s_options.reportPath) : Recording::EndState{};
    if (g_recorder.isOpen()) g_recorder.Close(g_stopReason, &endState);
    OutsideAnswers::recorder = nullptr;
    OutsideAnswers::replayer = nullptr;
    Http::onDelivered = nullptr;
    Http::SetReplaying(false);
    Http::SetFrameLocked(false);
    Http::ResetDelivery();
    DeviceInfo::localeOverride.reset();
    AudioSystem::Instance().Close();
    Display::Close();
    SDL_Quit();
    Log::Info("quit");
    if (g_replayer) {
        ReportPace();
        if (!g_replay.temporaryDataDir.empty())
            Log::Info(Log::Str("replay: the temporary data folder ", g_replay.temporaryDataDir, " is removed"));
        // The summary is the last line.
        const int status = ReplaySummary(*g_replayer, endState);
        if (code == 0) code = status;
    }
    Log::SetFile("");
    if (g_replayer) {
        std::error_code ec;
        if (!g_replay.temporaryDataDir.empty()) std::filesystem::remove_all(g_replay.temporaryDataDir, ec);
        if (!g_replay.temporaryReport.empty()) std::filesystem::remove(g_replay.temporaryReport, ec);
    }
    g_replayer.reset();
    g_replay = ReplayState{};
    return code;
}

bool App::PollSystemEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_KEYDOWN:
                if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    InjectBack();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events; SDL's mouse copies of them are skipped.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                InjectPointer(
                    e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                    Display::WindowToReference({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
                InjectPointer(PointerPhase::Move, Display::WindowToReference({static_cast<float>(e.motion.x),
                                                                              static_cast<float>(e.motion.y)}));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int w = 0, h = 0;
                if (Display::window()) SDL_GetWindowSize(Display::window(), &w, &h);
                const Vector2 point = Display::WindowToReference({e.tfinger.x * w, e.tfinger.y * h});
                const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                           : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Move;
                InjectPointer(phase, point, static_cast<int>(e.tfinger.fingerId & 0x7fffffff) + 1);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        InjectFocus(false);
                        InjectPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        InjectPause(false);
                        InjectFocus(true);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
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
LoopState g_loop;

#ifdef __EMSCRIPTEN__
// The browser drives the frames: one per animation frame, until the game quits.
void BrowserFrame() {
    if (App::Step()) {
        // A frame that needed a file still on its way: the page holds the frames with a
        // progress mark until the next file arrives.
        if (LateFiles::TakeWanted())
            EM_ASM({
                if (Module.onWaitingForFiles) Module.onWaitingForFiles();
            });
        return;
    }
    emscripten_cancel_main_loop();
    // The game's own quit (back on the home screen), or the page going away (SDL hears the
    // page's unload as the window closing): the page leaves only for the first.
    const int own = Application::quitRequested() ? 1 : 0;
    Application::NotifyQuit();
    EM_ASM(
        {
            if (Module.onGameQuit) Module.onGameQuit($0);
        },
        own);
}
#endif
}  // namespace

#ifdef __EMSCRIPTEN__
// The page writes each late file into the file system, then says so here.
extern "C" EMSCRIPTEN_KEEPALIVE void planetee_file_arrived(const char* path) { LateFiles::Arrived(path); }
// The browser's view of the network (navigator.onLine and its online and offline events).
extern "C" EMSCRIPTEN_KEEPALIVE void planetee_set_online(int online) { DeviceInfo::SetInternetReachable(online != 0); }
#endif

int App::Loop(const Setup& setup) {
    // The first scene boots the game; it decides where --scene leads.
    SceneManager::Instance().LoadScene(setup.firstScene);
    g_loop.last = LoopClock::now();
    g_loop.windowed = !s_options.headless;
    g_loop.measuring = !s_options.statsPath.empty();
#ifdef __EMSCRIPTEN__
    emscripten_set_main_loop(BrowserFrame, 0, 1);
#endif
    while (Step()) {
        if (g_loop.windowed && !g_replayer && Application::targetFrameRate() > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / Application::targetFrameRate());
            const auto spent = LoopClock::now() - g_loop.last;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    // A normal quit: components hear about it and save.
    Application::NotifyQuit();
    return 0;
}

bool App::Step() {
    if (g_replayer) return ReplayStep();
    if (!PollSystemEvents()) {
        StopRecording("window closed");
        return false;
    }
    double dt;
    if (s_options.fixedDt) {
        dt = *s_options.fixedDt;
    } else {
        const auto now = LoopClock::now();
        dt = std::chrono::duration<double>(now - g_loop.last).count();
        g_loop.last = now;
    }
    s_clock += dt;
    if (g_loop.measuring) s_stats.BeginFrame();
    for (const auto& step : s_script.TakeDue(s_clock)) {
        if (step.back)
            InjectBack();
        else
            InjectPointer(step.phase, step.point);
    }
    Http::DeliverFinished();
    ++s_frame;
    Runtime::Instance().Frame(dt);
    g_recorder.EndFrame(s_frame, dt);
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
    if (Application::quitRequested()) {
        StopRecording("quit");
        return false;
    }
    if (s_options.maxSeconds && s_clock >= *s_options.maxSeconds) {
        StopRecording("max-seconds");
        return false;
    }
    return true;
}

// The first reason counts; the file is closed by Run once the game has shut down.
void App::StopRecording(const std::string& reason) {
    if (g_stopReason.empty()) g_stopReason = reason;
#ifdef __EMSCRIPTEN__
    // The browser's loop never returns to Run: the file is closed here, without an end state.
    g_recorder.Close(reason);
#endif
}

bool App::StartRecording(const Setup& setup, std::string& error) {
    Recording::Header h = g_startState;
    h.build = BuildId();
    h.data = FolderDigest(Application::assetsPath() + "/art/manifest.json") + "-" +
             (setup.contentId ? setup.contentId() : "");
    h.seed = s_options.seed.value_or(0);
    h.fixedDt = s_options.fixedDt;
    h.autoplayRounds = s_options.autoplayRounds;
    h.monkey = s_options.monkey;
    h.scene = s_options.scene;
    h.panel = s_options.panel;
    h.timeServiceUrl = s_options.timeServiceUrl;
    h.windowWidth = s_options.windowWidth;
    h.windowHeight = s_options.windowHeight;
    h.locale = DeviceInfo::systemLocale();
    if (!g_recorder.Open(s_options.recordPath, h, s_options.recordReplace, error)) return false;
    OutsideAnswers::recorder = [](const std::string& channel, const std::string& value) {
        g_recorder.Answer(channel, value);
    };
    Http::onDelivered = [](const HttpRequest& r) {
        g_recorder.Http({r.number(), r.responseCode(), r.text(), r.error()});
    };
    Log::Info(Log::Str("recording: the session goes to '", s_options.recordPath, "'"));
    return true;
}

bool App::StartReplay(const Setup& setup, std::string& error) {
    g_replayer = std::make_unique<SessionReplayer>();
    g_replay = ReplayState{};
    auto fail = [&](std::string why) {
        error = std::move(why);
        g_replayer.reset();
        DeviceInfo::localeOverride.reset();
        std::error_code ignored;
        if (!g_replay.temporaryDataDir.empty()) std::filesystem::remove_all(g_replay.temporaryDataDir, ignored);
        if (!g_replay.temporaryReport.empty()) std::filesystem::remove(g_replay.temporaryReport, ignored);
        g_replay = ReplayState{};
        return false;
    };
    if (!g_replayer->Open(s_options.replayPath, error)) return fail(error);
    const Recording::Header& h = g_replayer->header();
    if (const std::string build = BuildId(); h.build != build)
        return fail("it was recorded by another build (" + h.build + "; this is " + build +
                    "); replay it with the build that recorded it");
    const std::string data =
        FolderDigest(DefaultAssetsPath() + "/art/manifest.json") + "-" + (setup.contentId ? setup.contentId() : "");
    if (h.data != data)
        return fail("it was recorded with other game data (" + h.data + "; this has " + data +
                    "); replay it with the game data it was recorded with");
    if (s_options.replayUntil > g_replayer->frames())
        return fail(Log::Str("--replay-until ", s_options.replayUntil, " is past its last frame (",
                             g_replayer->frames(), "); give a frame up to that"));
    namespace fs = std::filesystem;
    std::error_code ec;
    if (s_options.dataDirGiven && !s_options.replayIntoExisting)
        if (const std::string held = StateFilesIn(s_options.dataDir); !held.empty())
            return fail("the data folder '" + s_options.dataDir + "' holds a save (" + held +
                        "), which the replay would replace; give an empty folder, or --replay-into-existing to "
                        "replace it");
    // The recorded locale, so texts and numbers read as they did.
    if (!h.locale.empty()) DeviceInfo::localeOverride = h.locale;
    s_options.seed = h.seed;
    s_options.fixedDt = h.fixedDt;
    s_options.autoplayRounds = h.autoplayRounds;
    s_options.monkey = h.monkey;
    s_options.scene = h.scene;
    s_options.panel = h.panel;
    s_options.timeServiceUrl = h.timeServiceUrl;
    s_options.windowWidth = h.windowWidth;
    s_options.windowHeight = h.windowHeight;
    s_options.maxSeconds.reset();
    // A fresh folder unless one is given; the start state goes into it either way.
    if (!s_options.dataDirGiven) {
        std::string pattern = (fs::temp_directory_path(ec) / "planetee-replay-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return fail("cannot make a temporary data folder: " + std::string(std::strerror(errno)));
        s_options.dataDir = pattern;
        g_replay.temporaryDataDir = pattern;
    }
    // The recorded end includes the report: one is written (to a file of its own) to compare.
    if (s_options.reportPath.empty() && g_replayer->endState() && g_replayer->endState()->hasReport) {
        std::string pattern = (fs::temp_directory_path(ec) / "planetee-replay-report-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0) return fail("cannot make a temporary report file: " + std::string(std::strerror(errno)));
        ::close(fd);
        fs::remove(pattern, ec);
        s_options.reportPath = pattern;
        g_replay.temporaryReport = pattern;
    }
    fs::create_directories(s_options.dataDir, ec);
    for (const std::string& name : Recording::stateFiles()) {
        const fs::path path = fs::path(s_options.dataDir) / name;
        const auto it = h.files.find(name);
        if (it == h.files.end() || !it->second) {
            fs::remove(path, ec);
            continue;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(it->second->data(), static_cast<std::streamsize>(it->second->size()));
        if (!out) return fail("cannot write '" + path.string() + "': " + std::strerror(errno));
    }
    g_replay.speed = s_options.replaySpeed.value_or(s_options.headless ? 0.0 : 1.0);
    g_replay.wallStart = std::chrono::steady_clock::now();
    ReadNextFrame();
    OutsideAnswers::replayer = ReplayedAnswer;
    Http::SetReplaying(true);
    return true;
}

bool App::ReplayStep() {
    // Only closing the window counts: every input comes from the recording.
    bool closed = false;
    for (SDL_Event e; SDL_PollEvent(&e);)
        if (e.type == SDL_QUIT) closed = true;
    if (closed) {
        if (!g_replay.finished) {
            g_replay.finished = true;
            g_replay.wallEnd = std::chrono::steady_clock::now();
            if (g_replay.hasNext) g_replay.stoppedBy = "the window was closed";
        }
        return false;
    }
    if (g_replay.holding) {
        if (Display::isOpen()) Display::Present();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return true;
    }
    const bool untilReached = s_options.replayUntil > 0 && s_frame >= s_options.replayUntil;
    if (untilReached || !g_replay.hasNext) {
        g_replay.finished = true;
        g_replay.wallEnd = std::chrono::steady_clock::now();
        if (untilReached && g_replay.hasNext) g_replay.stoppedBy = "--replay-until";
        if (untilReached)
            Log::Info(Log::Str("replay: stopped at frame ", s_frame, " (--replay-until)"));
        else if (g_replayer->ended())
            Log::Info(Log::Str("replay: the recording ends at frame ", s_frame, " (", g_replayer->endReason(), ")"));
        else
            Log::Info(Log::Str("replay: the recording ends at frame ", s_frame, " (cut short)"));
        if (untilReached && !s_options.headless) {
            g_replay.holding = true;
            Log::Info(Log::Str("replay: holding frame ", s_frame, "; close the window to quit"));
            return true;
        }
        return false;
    }
    Recording::Frame frame = std::move(g_replay.next);
    ReadNextFrame();
    s_clock += frame.dt;
    if (g_loop.measuring) s_stats.BeginFrame();
    for (const Recording::Input& in : frame.inputs) Deliver(in);
    for (Recording::HttpAnswer& a : frame.http)
        if (!Http::Answer(a.request, a.status, std::move(a.body), std::move(a.error)))
            Diverged(Log::Str("the recording answers request ", a.request, ", which the game has not made"));
    g_replay.automated.assign(frame.automated.begin(), frame.automated.end());
    s_frame = frame.number;
    Runtime::Instance().Frame(frame.dt);
    if (!g_replay.automated.empty())
        Diverged("the built-in player did not make " + Recording::FormatInput(g_replay.automated.front()));
    TakeScreenshots();
    if (Display::isOpen()) Display::Present();
    if (g_loop.measuring) s_stats.EndFrame(s_clock);
    if (g_replay.speed > 0.0) {
        g_replay.recordedSeconds += frame.dt;
        std::this_thread::sleep_until(g_replay.wallStart +
                                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(g_replay.recordedSeconds / g_replay.speed)));
    }
    if (Application::quitRequested()) {
        if (g_replay.hasNext)
            Diverged(Log::Str("the game quit; the recording goes on to frame ", g_replayer->frames()));
        g_replay.finished = true;
        g_replay.wallEnd = std::chrono::steady_clock::now();
        return false;
    }
    return true;
}

}  // namespace engine
