#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The voice's plain loops over a run of samples, a vector of samples at a time: the amplitude
// gains made safe, the one-pass mix of the two slots, a channel added into the output at a
// gain, and the test for a non-finite sample.
// Each kernel has the arithmetic of the plain loop beside it, operation for operation, so both
// give the same samples. Compiled for several instruction sets; the entry points run the one
// SimdTargets picks, and the plain loops while SimdTargets is off.
//
// Any thread; allocates nothing.
namespace VoiceRunKernel
{
// The gain a sample of the amplitude envelope gives: 0 for a non-finite value, else the value
// limited to 0..1.
inline float gainOf (float value) noexcept
{
    return std::clamp (std::isfinite (value) ? value : 0.0f, 0.0f, 1.0f);
}

inline void limitGainsPlainly (float* gains, size_t count) noexcept
{
    for (size_t k = 0; k < count; ++k)
        gains[k] = gainOf (gains[k]);
}

// Makes every gain gainOf the value it held.
void limitGains (float* gains, size_t count) noexcept;

// The slots' samples of a run mixed and taken through the amplitude gains: slot A's at levelA
// and weight 1 - mix, slot B's at levelB and weight mix (with the silent sub and noise added,
// as the sample loop adds them). outRight may be null (one channel).
struct Mix
{
    const float* aLeft;
    const float* aRight;
    const float* bLeft;
    const float* bRight;
    const float* gains;
    float levelA, levelB, mix;
    float* outLeft;
    float* outRight;
    size_t count;
};

inline void mixPlainly (const Mix& m, size_t from = 0) noexcept
{
    const float silentSubAndNoise = 0.0f;
    for (size_t n = from; n < m.count; ++n)
    {
        const float l = m.aLeft[n] * m.levelA * (1.0f - m.mix) + m.bLeft[n] * m.levelB * m.mix + silentSubAndNoise;
        m.outLeft[n] = l * m.gains[n];
        if (m.outRight != nullptr)
        {
            const float r = m.aRight[n] * m.levelA * (1.0f - m.mix) + m.bRight[n] * m.levelB * m.mix + silentSubAndNoise;
            m.outRight[n] = r * m.gains[n];
        }
    }
}

void mix (const Mix& m) noexcept;

// Adds source times gain to every destination sample.
inline void addScaledPlainly (float* destination, const float* source, float gain, size_t count) noexcept
{
    for (size_t i = 0; i < count; ++i)
        destination[i] += source[i] * gain;
}

void addScaled (float* destination, const float* source, float gain, size_t count) noexcept;

// True when no sample's exponent bits are all set (no infinity, no NaN).
inline bool allFinitePlainly (const float* samples, size_t count) noexcept
{
    constexpr uint32_t exponentMask = 0x7f800000u;
    uint32_t nonFinite = 0;
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t bits;
        std::memcpy (&bits, samples + i, sizeof (bits));
        nonFinite |= (uint32_t)((bits & exponentMask) == exponentMask);
    }
    return nonFinite == 0;
}

bool allFinite (const float* samples, size_t count) noexcept;
} // namespace VoiceRunKernel
