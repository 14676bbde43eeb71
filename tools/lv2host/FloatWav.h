#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lv2host
{
// Interleaved 32-bit float audio, as this host writes and compares it.
struct FloatAudio
{
    int channels = 0;
    double sampleRate = 0.0;
    std::vector<float> samples; // interleaved

    size_t frames() const { return channels > 0 ? samples.size() / (size_t) channels : 0; }
};

// A plain 32-bit float WAV file (format 3).
bool writeFloatWav (const std::string& path, const FloatAudio& audio);

// The samples of a WAV file holding 32-bit floats, whatever chunks surround them; empty when the
// file is not one.
std::optional<FloatAudio> readFloatWav (const std::string& path);
} // namespace lv2host
