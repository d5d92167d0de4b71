#pragma once

#include "dsp/fx/DynamicsParams.h"

#include <algorithm>
#include <cmath>

// The dynamics module's gain computer: from the detector envelope (dB) to the gain (dB)
// the signal is multiplied by. Pure and allocation-free; the audio thread calls it once
// per detector and sample.
namespace DynamicsGainComputer
{
struct Settings
{
    int32_t mode = DynamicsParams::clean;
    float threshold = -18.0f; // dB
    float knee = 6.0f;        // dB
    float ratio = 4.0f;
    float amount = 0.5f;      // 0..1
    float updownBalance = 0.0f;
    bool upward = false; // the band paths of "Up/Down MB" add upward gain below the threshold
};

// Linear gain of a level in dB: 10^(dB / 20).
inline float gainOf (float decibels) noexcept
{
    return std::exp (decibels * 0.11512925f); // ln 10 / 20
}

// Downward compression above the threshold with a soft knee (widened by the amount in
// "Clean" and "Up/Down MB"), scaled by the amount; none in "Limit". With `upward`, the
// "Up/Down MB" bands also lift quiet signal, and the balance weighs the two.
inline float gainDb (const Settings& s, float envelopeDb) noexcept
{
    const auto rf = 1.0f - 1.0f / std::max (s.ratio, 1.0f);
    const auto over = envelopeDb - s.threshold;
    const auto widensKnee = s.mode == DynamicsParams::clean || s.mode == DynamicsParams::upDownMultiband;
    const auto width = widensKnee ? s.knee * (1.0f + 0.5f * s.amount) : s.knee;
    const auto h = std::max (width, 0.0f) * 0.5f;

    float reduction = 0.0f;
    if (over <= -h)
        reduction = 0.0f;
    else if (h == 0.0f)
        reduction = over > 0.0f ? over * rf : 0.0f;
    else if (over >= h)
        reduction = over * rf;
    else
    {
        const auto x = (over + h) / std::max (width, 1.0e-6f);
        reduction = rf * over * x * (x + 1.0f) * 0.5f;
    }

    const auto v = s.mode == DynamicsParams::limit ? 0.0f : reduction * s.amount;
    const auto down = v > 0.0f ? -v : 0.0f;

    if (! (s.upward && s.mode == DynamicsParams::upDownMultiband))
        return down;

    float up = 0.0f;
    if (envelopeDb < s.threshold)
    {
        const auto depth = std::clamp ((envelopeDb + 60.0f) / std::max (s.threshold + 60.0f, 1.0f), 0.0f, 1.0f);
        up = std::clamp (depth * (s.threshold - envelopeDb) * rf * s.amount, 0.0f, 24.0f);
    }

    return 0.5f * (1.0f - s.updownBalance) * down + 0.5f * (1.0f + s.updownBalance) * up;
}
} // namespace DynamicsGainComputer
