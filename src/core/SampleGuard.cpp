#include "core/SampleGuard.h"

#include <cstdint>

// GCC makes the bound's compare-and-select below MINPS and MAXPS only where it may ignore NaN and
// the sign of zero. The select never sees a NaN (those bits are cleared first) and neither bound
// is zero, so that changes no result; without it the loop costs twice the instructions. The
// function calls nothing, as GCC would not inline anything built with other options into it.
#if defined(__GNUC__) && ! defined(__clang__)
    #define ORLUNE_MINMAX_SELECTS __attribute__ ((optimize ("finite-math-only", "no-signed-zeros")))
#else
    #define ORLUNE_MINMAX_SELECTS
#endif

namespace orlune::SampleGuard
{
ORLUNE_MINMAX_SELECTS void sanitize (float* samples, size_t count) noexcept
{
    for (size_t i = 0; i < count; ++i)
    {
        // The exponent test stays on the bits, where no floating-point option reaches it.
        const auto bits = __builtin_bit_cast (uint32_t, samples[i]);
        const auto finite = (bits & 0x7f800000u) != 0x7f800000u;
        auto value = __builtin_bit_cast (float, bits & (0u - (uint32_t) finite));
        value = value < kLargestSample ? value : kLargestSample;
        value = value > -kLargestSample ? value : -kLargestSample;
        samples[i] = value;
    }
}

void sanitize (juce::AudioBuffer<float>& audio) noexcept
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        sanitize (audio.getWritePointer (channel), (size_t) audio.getNumSamples());
}
} // namespace orlune::SampleGuard

#undef ORLUNE_MINMAX_SELECTS
