/*
 * Turns spectra into cycles in one work vector per thread, transformed in place, so fromPolar
 * overwrites any bins a caller on the same thread has set there.
 */
#include "dsp/generators/FrameInverseFFT.h"

#include <algorithm>
#include <cmath>

namespace ORLUNE::Generators::FrameInverseFFT
{
Scratch& ofThisThread()
{
    thread_local Scratch scratch;
    return scratch;
}

void inverseInto (Scratch& scratch, float* frame) noexcept
{
    scratch.fft.performRealOnlyInverseTransform (scratch.work.data());
    std::copy_n (scratch.work.begin(), kFrameSize, frame);
}

void fromPolar (const float* magnitudes, const float* phases, float* frame) noexcept
{
    auto& scratch = ofThisThread();
    auto& work = scratch.work;
    // The previous transform left its output here; bins 0 and 1024 are not written below and rely
    // on this clearing.
    std::fill (work.begin(), work.end(), 0.0f);
    for (size_t b = 1; b < (size_t)kFrameSize / 2; ++b)
    {
        work[2 * b] = magnitudes[b] * std::cos (phases[b]);
        work[2 * b + 1] = magnitudes[b] * std::sin (phases[b]);
    }
    inverseInto (scratch, frame);
}
} // namespace ORLUNE::Generators::FrameInverseFFT
