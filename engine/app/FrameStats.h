#pragma once
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The runner's frame statistics (--stats FILE): the thread's CPU time of each frame split into
// update (everything but drawing) and render (drawing and presenting), the wall time of the
// render part, the resident memory
// sampled once a minute of the runner's clock, and its peak. Written as JSON at quit.
class FrameStats {
public:
    void BeginFrame();
    void BeginRender();
    void EndRender();
    // Closes the frame that ends at `clock` seconds on the runner's clock.
    void EndFrame(double clock);
    bool Write(const std::string& path, const std::string& renderer) const;

    size_t frames() const { return m_update.size(); }

    static double ThreadCpuSeconds();
    static double ProcessCpuSeconds();
    static long PeakResidentKb();
    static long ResidentKb();

private:
    double m_frameStart = 0.0;
    double m_renderStart = 0.0;
    double m_renderSeconds = 0.0;
    double m_renderWallStart = 0.0;
    double m_renderWallSeconds = 0.0;
    std::vector<float> m_update;  // milliseconds
    std::vector<float> m_render;
    std::vector<float> m_renderWall;                      // wall time: a GPU driver may draw on threads of its own
    std::vector<std::pair<double, double>> m_residentMb;  // (clock, MB)
    double m_nextSample = 0.0;
    double m_clock = 0.0;
};

}  // namespace engine
