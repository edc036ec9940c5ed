/*
 * Measures the time and memory a run spends per frame and writes a JSON summary. Each frame runs
 * BeginFrame, any number of BeginRender/EndRender pairs, then EndFrame, all on one thread, because
 * the CPU clock read is that of the calling thread. EndFrame adds one entry to each of three
 * parallel vectors, so an index means the same frame in all of them. Write summarises copies of
 * these and leaves the object unchanged.
 */
#include "engine/app/FrameStats.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
double Seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Takes the samples by value because it sorts them, while the caller's vector must keep frame
// order. An empty list gives zeros throughout, since ms.back() needs at least one element.
nlohmann::json Summary(std::vector<float> ms) {
    double total = 0.0;
    for (float v : ms) total += v;
    nlohmann::json out = {{"median", 0.0}, {"p95", 0.0}, {"p99", 0.0}, {"max", 0.0}, {"total", total}};
    if (ms.empty()) return out;
    std::sort(ms.begin(), ms.end());
    // Picks the sample at the nearest rank, without interpolating. With 10 samples p95 is index
    // 0.95 * 9 + 0.5 = 9.05, cut to 9, the largest; the median is index 5, the upper of the middle
    // two.
    const auto at = [&](double q) {
        return static_cast<double>(ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1) + 0.5)]);
    };
    out["median"] = at(0.5);
    out["p95"] = at(0.95);
    out["p99"] = at(0.99);
    out["max"] = static_cast<double>(ms.back());
    return out;
}
}  // namespace

double FrameStats::ThreadCpuSeconds() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }
double FrameStats::ProcessCpuSeconds() { return Seconds(CLOCK_PROCESS_CPUTIME_ID); }

long FrameStats::PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The second field of statm is the resident size in pages, so with 4096-byte pages 1000 pages give
// 4000 KB. Returns 0 when the file cannot be opened or parsed.
long FrameStats::ResidentKb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

void FrameStats::BeginFrame() {
    m_frameStart = ThreadCpuSeconds();
    m_renderSeconds = 0.0;
    m_renderWallSeconds = 0.0;
}

void FrameStats::BeginRender() {
    m_renderStart = ThreadCpuSeconds();
    m_renderWallStart = Seconds(CLOCK_MONOTONIC);
}

void FrameStats::EndRender() {
    // Adds to the sums, so a frame that draws in several parts counts them all; BeginFrame sets
    // them back to zero.
    m_renderSeconds += ThreadCpuSeconds() - m_renderStart;
    m_renderWallSeconds += Seconds(CLOCK_MONOTONIC) - m_renderWallStart;
}

void FrameStats::EndFrame(double clock) {
    const double total = ThreadCpuSeconds() - m_frameStart;
    m_update.push_back(static_cast<float>(std::max(0.0, total - m_renderSeconds) * 1000.0));
    m_render.push_back(static_cast<float>(m_renderSeconds * 1000.0));
    m_renderWall.push_back(static_cast<float>(m_renderWallSeconds * 1000.0));
    m_clock = clock;
    // The first sample falls on the first frame, as m_nextSample starts at 0. Later ones are
    // spaced from the previous sample, not from a fixed grid: one taken at 60.4 puts the next at
    // 120.4 or later.
    if (clock >= m_nextSample) {
        m_residentMb.emplace_back(clock, static_cast<double>(ResidentKb()) / 1024.0);
        m_nextSample = clock + 60.0;
    }
}

bool FrameStats::Write(const std::string& path, const std::string& renderer) const {
    nlohmann::json samples = nlohmann::json::array();
    for (const auto& [t, mb] : m_residentMb) samples.push_back({t, mb});
    const nlohmann::json doc = {
        {"frames", m_update.size()},
        {"clockSeconds", m_clock},
        {"cpuSeconds", ProcessCpuSeconds()},
        {"updateMs", Summary(m_update)},
        {"renderMs", Summary(m_render)},
        {"renderWallMs", Summary(m_renderWall)},
        {"peakResidentMb", static_cast<double>(PeakResidentKb()) / 1024.0},
        {"residentMb", static_cast<double>(ResidentKb()) / 1024.0},
        {"residentMbByMinute", samples},
        {"textureMb", static_cast<double>(Texture::residentBytes()) / (1024.0 * 1024.0)},
        {"renderer", renderer},
    };
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << doc.dump(2) << '\n';
    if (!out) {
        Log::Error(Log::Str("stats: cannot write ", path));
        return false;
    }
    return true;
}

}  // namespace engine
