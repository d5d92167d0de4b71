#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

// A compact picture of a rendered sound, to tell whether a later render sounds the same: for
// every 10 ms hop of each channel (at 48 kHz), the energy in 16 bands and the peak, in dB.
// A band's energy is read from the spectrum of a Hann window over the hop and half a hop on
// either side (960 samples; the windows of neighbouring hops sum to one, so every sample
// counts), as a mean square, so a full-scale sine is -3 dB in its band.
//
// Two fingerprints match when every value is within a relative tolerance of its reference
// (0.0001, about 0.0004 dB) plus a floor 100 dB below the loudest value of its kind in the
// reference, so rounding in the last bits of quiet bands passes while a change of the whole
// sound 60 dB down, a moved envelope or a filter that glides differently does not.
namespace orlune::test
{
struct SoundFingerprint
{
    static constexpr int kHop = 480;
    static constexpr int kBands = 16;
    static constexpr int kValuesPerChannel = kBands + 1; // the band energies, then the peak
    static constexpr double kRelativeTolerance = 1.0e-4;
    static constexpr double kFloorBelowLoudestDb = 100.0;

    int channels = 0;
    int hops = 0;
    std::vector<double> valuesDb; // [hop][channel][value]

    double at (int hop, int channel, int value) const
    {
        return valuesDb[((size_t)hop * (size_t)channels + (size_t)channel) * kValuesPerChannel + (size_t)value];
    }
};

// The band a value index names ("60-100 Hz", or "peak").
juce::String describeValue (int value);

SoundFingerprint fingerprintOf (const juce::AudioBuffer<float>& audio);

// One line per hop and channel, the values with four decimals; lines starting with '#' are
// comments. Empty when the text is not a fingerprint.
juce::String toText (const SoundFingerprint& fingerprint);
std::optional<SoundFingerprint> fingerprintFromText (const juce::String& text);

// Empty when `fresh` matches `reference`; otherwise the number of values outside the
// tolerance and the worst few, with where they are.
juce::String differences (const SoundFingerprint& reference, const SoundFingerprint& fresh);
} // namespace orlune::test
