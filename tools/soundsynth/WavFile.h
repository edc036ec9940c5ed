#pragma once
#include <string>
#include <vector>

namespace soundsynth {

// Writes mono samples in [-1, 1] as a 16-bit PCM RIFF/WAVE file.
class WavFile {
public:
    static bool Write(const std::string& path, const std::vector<float>& samples, int sampleRate);
};

}  // namespace soundsynth
