#pragma once

#include <cstddef>

// One half-band polyphase IIR stage's way down by two for a stereo pair of channels: each
// output sample runs the even input sample through the direct path's cascaded allpass
// sections and the odd one through the delayed path's, and averages the direct output with
// the delayed path's output of the sample before. Both channels' paths run side by side in
// the lanes of one vector, with the arithmetic of VoiceDownsampler's one-channel loop, so
// both give the same samples. Compiled for several instruction sets; runs the one SimdTargets
// picks (callers keep to the one-channel loop while SimdTargets is off).
//
// Audio thread only; allocates nothing.
namespace HalfBandKernel
{
// The most sections a path may have here.
constexpr size_t kMaxPathSections = 8;

struct Job
{
    const float* inputLeft; // 2 * numSamples each
    const float* inputRight;
    float* outputLeft; // numSamples each
    float* outputRight;
    size_t numSamples;
    const float* coefficients; // the direct path's sections, then the delayed path's
    size_t numSections;        // of both paths; the direct path has the extra one of an odd count
    float* stateLeft;          // numSections each
    float* stateRight;
    float* delayLeft; // the delayed path's last output
    float* delayRight;
};

void run (const Job& job) noexcept;

// The same for one channel, in plain code: the reference the kernel is held to.
inline void runChannel (const float* input, float* output, size_t numSamples, const float* coefficients,
                        size_t numSections, float* state, float& delay) noexcept
{
    const size_t direct = numSections - numSections / 2;
    for (size_t i = 0; i < numSamples; ++i)
    {
        float x = input[2 * i];
        for (size_t n = 0; n < direct; ++n)
        {
            const float out = coefficients[n] * x + state[n];
            state[n] = x - coefficients[n] * out;
            x = out;
        }
        const float directOut = x;
        x = input[2 * i + 1];
        for (size_t n = direct; n < numSections; ++n)
        {
            const float out = coefficients[n] * x + state[n];
            state[n] = x - coefficients[n] * out;
            x = out;
        }
        output[i] = (delay + directOut) * 0.5f;
        delay = x;
    }
}
} // namespace HalfBandKernel
