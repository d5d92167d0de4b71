#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>

namespace orlune::test
{
// A canonical 16-bit PCM WAV (a 44-byte header, then the samples) of `frames` frames in
// `channels` channels at `sampleRate`: a 440 Hz sine at half scale on the first channel, the
// others silent. Its size is exactly 44 + 2 * channels * frames bytes.
inline juce::MemoryBlock makePreviewWav (int sampleRate, int channels, std::int64_t frames)
{
    const auto dataBytes = (std::uint32_t) (frames * channels * 2);
    juce::MemoryOutputStream out;
    const auto tag = [&out] (const char* id) { out.write (id, 4); };
    tag ("RIFF");
    out.writeInt ((int) (36 + dataBytes));
    tag ("WAVE");
    tag ("fmt ");
    out.writeInt (16);
    out.writeShort (1); // PCM
    out.writeShort ((short) channels);
    out.writeInt (sampleRate);
    out.writeInt (sampleRate * channels * 2);
    out.writeShort ((short) (channels * 2));
    out.writeShort (16);
    tag ("data");
    out.writeInt ((int) dataBytes);
    out.preallocate ((size_t) dataBytes + 44);
    const double step = 2.0 * juce::MathConstants<double>::pi * 440.0 / sampleRate;
    for (std::int64_t i = 0; i < frames; ++i)
    {
        out.writeShort ((short) std::lround (16383.0 * std::sin (step * (double) i)));
        for (int channel = 1; channel < channels; ++channel)
            out.writeShort (0);
    }
    return out.getMemoryBlock();
}
} // namespace orlune::test
