#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace soundsynth {

// Renders one named entry of a sounds description into mono samples in [-1, 1].
// An entry is either a set of layers (a sound effect) or a set of note tracks played by
// the description's instruments (a jingle or, with "loop", a seamless music loop).
class SoundRenderer {
public:
    explicit SoundRenderer(nlohmann::json description);

    float SampleRate() const { return m_sampleRate; }
    // False when the name is not in the description.
    bool Render(const std::string& name, std::vector<float>& out) const;

private:
    void RenderLayers(const nlohmann::json& sound, std::vector<float>& out) const;
    void RenderTracks(const nlohmann::json& sound, std::vector<float>& out) const;
    void RenderTrack(const nlohmann::json& track, float secondsPerBeat, float lengthBeats,
        std::vector<float>& out) const;
    void Finish(const nlohmann::json& sound, std::vector<float>& out) const;

    nlohmann::json m_description;
    float m_sampleRate = 44100.0f;
};

}  // namespace soundsynth
