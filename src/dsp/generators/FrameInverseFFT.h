#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

// One 2048-sample cycle from its spectrum, through the calling thread's inverse transform.
namespace ORLUNE::Generators::FrameInverseFFT
{
inline constexpr int kFrameSize = 2048;

// The inverse transform and its work vector (2048 interleaved complex values) of the calling
// thread: created by its first use, reused by every later one, freed when the thread ends.
struct Scratch
{
    juce::dsp::FFT fft{11};
    std::vector<float> work = std::vector<float> (2 * (size_t)kFrameSize);
};

Scratch& ofThisThread();

// Inverse transform of the work vector, whose bins the caller has set, into frame.
void inverseInto (Scratch& scratch, float* frame) noexcept;

// The cycle of bins 1 .. 1023 given as magnitudes and phases (indexed by bin); DC and Nyquist
// stay at 0.
void fromPolar (const float* magnitudes, const float* phases, float* frame) noexcept;
} // namespace ORLUNE::Generators::FrameInverseFFT
