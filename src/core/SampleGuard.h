#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstddef>

// The one guard for audio the app did not make itself and for audio on its way into state that
// keeps it: samples read from a file or a download (a wavetable, a sample, a preview) and the
// effects rack's input. Every non-finite sample (NaN, +inf, -inf) becomes 0 and every finite
// one is held within +-kLargestSample. A sample that is already a finite number within the
// bound is left exactly as it is, so the guard never changes a sane file: it is no
// normalisation.
//
// kLargestSample is 80 dB above full scale, beyond any real signal, yet squares of guarded
// samples (at most 1e8) summed over millions of samples, and feedback paths with a gain below
// one, stay far inside float's range (about 3.4e38): nothing computed from guarded audio
// becomes infinite or NaN.
//
// Any thread; allocates nothing, so the audio thread may call it. Branch-free (a test of the
// exponent bits, then a min and a max), so a block runs as vector instructions, about three
// per sample.
namespace orlune::SampleGuard
{
inline constexpr float kLargestSample = 1.0e4f;

// Cleans `count` samples in place.
void sanitize (float* samples, size_t count) noexcept;

// Cleans every channel of a buffer in place.
void sanitize (juce::AudioBuffer<float>& audio) noexcept;
} // namespace orlune::SampleGuard
