/*
 * Renders a named sound by mixing its layers, its tracks or both into one buffer and then
 * finishing the whole mix. Tracks are parsed into notes, and each note plays every layer of its
 * instrument at the note's time and pitch. Finish must come last, because it needs the complete
 * mix for reverb, loop folding and level. Seeds come from the description or fixed defaults, so a
 * sound renders the same every time.
 */
#include "SoundRenderer.h"

#include <algorithm>
#include <cmath>

#include "Layer.h"
#include "Reverb.h"
#include "Sequence.h"

namespace soundsynth {

SoundRenderer::SoundRenderer(nlohmann::json description) : m_description(std::move(description))
{
    m_sampleRate = m_description.value("sampleRate", 44100.0f);
}

bool SoundRenderer::Render(const std::string& name, std::vector<float>& out) const
{
    // The const operator[] cannot add a missing key, so "sounds" must exist; main checks this
    // before it creates the renderer.
    const auto& sounds = m_description["sounds"];
    if (!sounds.contains(name)) {
        return false;
    }
    const auto& sound = sounds[name];
    // Layers and tracks add to what the buffer holds, so leftovers from an earlier call have to go
    // first.
    out.clear();
    if (sound.contains("layers")) {
        RenderLayers(sound, out);
    }
    if (sound.contains("tracks")) {
        RenderTracks(sound, out);
    }
    Finish(sound, out);
    return true;
}

void SoundRenderer::RenderLayers(const nlohmann::json& sound, std::vector<float>& out) const
{
    uint32_t seed = sound.value("seed", 1u);
    for (const auto& desc : sound["layers"]) {
        // Zero for note and gate makes the layer use its own frequency and length. The rising seed
        // gives each layer different noise.
        Layer::FromJson(desc).Render(out, m_sampleRate, 0.0f, 0.0f, 0.0f, 1.0f, seed++);
    }
}

void SoundRenderer::RenderTracks(const nlohmann::json& sound, std::vector<float>& out) const
{
    const float secondsPerBeat = 60.0f / sound.value("bpm", 120.0f);
    // Without "bars" this is 0, which turns off both track repetition and the padding below.
    const float lengthBeats = sound.value("bars", 0.0f) * sound.value("beatsPerBar", 4.0f);
    for (const auto& track : sound["tracks"]) {
        RenderTrack(track, secondsPerBeat, lengthBeats, out);
    }
    if (lengthBeats > 0.0f) {
        // Pads a song that ends in rests to its full length and never cuts a ringing tail. Four
        // bars of four beats at 120 bpm last 8 s, or 352800 samples at 44.1 kHz.
        out.resize(std::max(out.size(), static_cast<size_t>(lengthBeats * secondsPerBeat * m_sampleRate)), 0.0f);
    }
}

void SoundRenderer::RenderTrack(const nlohmann::json& track, float secondsPerBeat, float lengthBeats,
    std::vector<float>& out) const
{
    const auto& instrument = m_description["instruments"][track.at("instrument").get<std::string>()];
    // Parsed once per track and reused for every note, which works because Render is const.
    std::vector<Layer> layers;
    for (const auto& desc : instrument["layers"]) {
        layers.push_back(Layer::FromJson(desc));
    }
    const Sequence seq = Sequence::Parse(track.at("seq").get<std::string>());
    // The gate is the share of a note's written length that is held, and the track's value
    // overrides the instrument's. One beat at 120 bpm with 0.9 is held for 0.45 s.
    const float gate = track.value("gate", instrument.value("gate", 0.9f));
    const float gain = track.value("gain", 1.0f);
    const float transpose = std::pow(2.0f, track.value("transpose", 0.0f) / 12.0f);
    const float startBeat = track.value("startBeat", 0.0f);
    // Tracks shorter than the song repeat until it ends; a song without bars plays each once.
    const bool repeat = lengthBeats > 0.0f && seq.lengthBeats > 0.0f;
    uint32_t seed = track.value("seed", 11u);
    float offset = startBeat;
    do {
        for (const auto& note : seq.notes) {
            const float beat = offset + note.beat;
            // Only the start of a note is tested, so a note begun before the end still rings out
            // past it.
            if (repeat && beat >= lengthBeats) {
                break;
            }
            const float start = beat * secondsPerBeat;
            for (const auto& layer : layers) {
                layer.Render(out, m_sampleRate, start, note.freq * transpose, note.beats * secondsPerBeat * gate,
                    note.velocity * gain, seed++);
            }
        }
        // A 4-beat sequence in a 16-beat song plays at beats 0, 4, 8 and 12. Repeating requires a
        // sequence length above 0, since otherwise the offset would never reach the end.
        offset += seq.lengthBeats;
    } while (repeat && offset < lengthBeats);
}

void SoundRenderer::Finish(const nlohmann::json& sound, std::vector<float>& out) const
{
    const bool loop = sound.value("loop", false);
    const float songSeconds = sound.value("bars", 0.0f) * sound.value("beatsPerBar", 4.0f) * 60.0f / sound.value("bpm", 120.0f);
    // Measured before the reverb, which lengthens the buffer by its tail.
    const size_t loopLength = std::min(out.size(), static_cast<size_t>(songSeconds * m_sampleRate));
    if (sound.contains("reverb")) {
        out = Reverb::FromJson(sound["reverb"]).Apply(out, m_sampleRate, sound.value("tail", 1.5f));
    }
    if (loop && loopLength > 0) {
        // Fold everything that rings past the loop's end back onto its start: the loop then
        // continues seamlessly into itself.
        for (size_t i = loopLength; i < out.size(); ++i) {
            // The modulo lets a tail longer than the loop wrap more than once: with a loop of 100
            // samples, sample 250 lands on 50.
            out[i % loopLength] += out[i];
        }
        out.resize(loopLength);
    }
    // Remove any DC offset with a gentle high-pass (one pole at about 15 Hz).
    const float r = 1.0f - 6.2831853f * 15.0f / m_sampleRate;
    float prevIn = 0.0f;
    float prevOut = 0.0f;
    for (float& s : out) {
        // A constant input cancels in s - prevIn, and what remains shrinks by r each sample, about
        // 0.998 at 44.1 kHz.
        const float y = s - prevIn + r * prevOut;
        prevIn = s;
        prevOut = y;
        s = y;
    }
    // Loops skip this step, as a fade would be heard at the seam.
    if (!loop) {
        // Drop trailing near-silence, then fade the last few milliseconds to zero.
        while (!out.empty() && std::fabs(out.back()) < 1e-5f) {
            out.pop_back();
        }
        const size_t fade = std::min(out.size(), static_cast<size_t>(0.01f * m_sampleRate));
        for (size_t i = 0; i < fade; ++i) {
            // Counts back from the end: i = 0 is the last sample and becomes exactly zero.
            out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }
    float peak = 0.0f;
    for (float s : out) {
        peak = std::max(peak, std::fabs(s));
    }
    // Scaling comes last because every earlier step changes the peak. The default of -1 dB sets it
    // to about 0.891; silence is left alone to avoid dividing by zero.
    if (peak > 0.0f) {
        const float target = std::pow(10.0f, sound.value("peak", -1.0f) / 20.0f);
        for (float& s : out) {
            s *= target / peak;
        }
    }
}

}  // namespace soundsynth
