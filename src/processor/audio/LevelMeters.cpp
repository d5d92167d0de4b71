/*
 * Measures each side sample by sample in plain state that only the measuring call and the reset
 * touch, then publishes the results in dB through atomics for other threads to read.
 */
#include "processor/audio/LevelMeters.h"

#include <cmath>

namespace
{
float toDb (float gain) noexcept
{
    // Zero gain has no finite logarithm, so it goes straight to the floor.
    return gain > 0.0f ? std::max (20.0f * std::log10 (gain), LevelMeters::kFloorDb) : LevelMeters::kFloorDb;
}
} // namespace

void LevelMeters::reset() noexcept
{
    meanSquares = {};
    peaks = {};
    holdSeconds = {};
    for (size_t side = 0; side < 2; ++side)
    {
        rmsDb[side].store (kFloorDb);
        peakDb[side].store (kFloorDb);
    }
    clipped.store (false);
}

void LevelMeters::measure (const juce::AudioBuffer<float>& buffer, int numSamples, double sampleRate) noexcept
{
    const int n = std::min (numSamples, buffer.getNumSamples());
    if (n <= 0 || !(sampleRate > 0.0) || buffer.getNumChannels() < 1)
        return;

    const float t = (float)(1.0 / sampleRate);
    // The share of the old mean square kept per sample, about 0.99993 at 48000 Hz.
    const float c = std::exp (-t / kRmsTimeConstantSeconds);
    const std::array<const float*, 2> channels{buffer.getReadPointer (0),
                                               buffer.getReadPointer (buffer.getNumChannels() > 1 ? 1 : 0)};
    bool clip = false;
    for (size_t side = 0; side < 2; ++side)
    {
        const float* x = channels[side];
        float ms = meanSquares[side], peak = peaks[side], hold = holdSeconds[side];
        for (int i = 0; i < n; ++i)
        {
            const float a = std::abs (x[i]);
            ms = (1.0f - c) * x[i] * x[i] + c * ms;
            // An equal sample also restarts the hold, so a steady full-level signal never starts
            // to fall.
            if (a >= peak)
            {
                peak = a;
                hold = 0.0f;
            }
            else
            {
                hold += t;
                if (hold > kPeakHoldSeconds)
                    peak = std::max (a, peak - t);
            }
            clip = clip || a > 1.0f;
        }
        meanSquares[side] = ms;
        peaks[side] = peak;
        holdSeconds[side] = hold;
        rmsDb[side].store (toDb (std::sqrt (ms)));
        peakDb[side].store (toDb (peak));
    }
    // Only ever sets the flag, so a clean block does not erase an earlier clip.
    if (clip)
        clipped.store (true);
}
