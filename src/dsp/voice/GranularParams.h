#pragma once

#include <array>
#include <cstdint>

namespace ORLUNE::Granular
{
// The grain settings of one oscillator slot, as the parameter push fills them.
struct Params
{
    float position = 0.5f;
    float scanRate = 0.0f;
    float sizeMs = 90.0f;
    float density = 12.0f;
    float spray = 0.08f;
    float pitchSpread = 0.0f;
    float coherence = 0.72f;
    float stereoField = 0.55f;
    float anchor = 0.0f;
    float seed = 0.5f;
    int32_t direction = 0; // 0..3: Forward, Reverse, Alternating, Random
    int32_t window = 0;    // 0..2: Hann, Blackman-Harris, Tukey
    bool freeze = false;
};

// Modulation added to the first nine grain settings, position to anchor, in the order of the
// modulation matrix's grain destinations.
struct ModOffsets
{
    float position = 0.0f;
    float scanRate = 0.0f;
    float sizeMs = 0.0f;
    float density = 0.0f;
    float spray = 0.0f;
    float pitchSpread = 0.0f;
    float coherence = 0.0f;
    float stereoField = 0.0f;
    float anchor = 0.0f;

    static ModOffsets fromArray (const std::array<float, 9>& v) noexcept
    {
        return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
    }
};
} // namespace ORLUNE::Granular
