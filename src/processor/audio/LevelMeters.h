#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

// The output level meters of the master section: per channel a 300 ms mean-square RMS and a
// peak that holds for 2 s and then falls by 1.0 per second, published in dB (floored at
// -100 dB), and a clip flag set by any sample above 1.0 that stays until it is cleared.
//
// measure is audio thread only, reset runs while no audio runs; the getters and clearClip are
// for any thread.
class LevelMeters
{
public:
    static constexpr float kFloorDb = -100.0f;
    static constexpr float kRmsTimeConstantSeconds = 0.3f;
    static constexpr float kPeakHoldSeconds = 2.0f;

    // Back to silence: mean squares, peaks, hold timers, published levels and the clip flag.
    void reset() noexcept;

    // Measures the first numSamples of the buffer (a mono buffer counts for both sides).
    void measure (const juce::AudioBuffer<float>& buffer, int numSamples, double sampleRate) noexcept;

    float getRmsDb (int channel) const noexcept { return rmsDb[channel == 0 ? 0 : 1].load(); }
    float getPeakDb (int channel) const noexcept { return peakDb[channel == 0 ? 0 : 1].load(); }
    bool hasClipped() const noexcept { return clipped.load(); }

    // Clears the clip flag (a click on the meter); returns whether it was set.
    bool clearClip() noexcept { return clipped.exchange (false); }

private:
    std::array<float, 2> meanSquares{};
    std::array<float, 2> peaks{};
    std::array<float, 2> holdSeconds{};
    // Silence until the first block is measured.
    std::array<std::atomic<float>, 2> rmsDb{kFloorDb, kFloorDb};
    std::array<std::atomic<float>, 2> peakDb{kFloorDb, kFloorDb};
    std::atomic<bool> clipped{false};
};
