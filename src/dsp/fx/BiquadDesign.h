#pragma once

#include <juce_dsp/juce_dsp.h>

// Shelf and peak biquad designs of the FX modules. Each writes its normalised
// coefficients into an existing coefficient set, so a redesign on the audio thread
// allocates nothing (the set's storage is reserved when it is created).
namespace BiquadDesign
{
// Gain from decibels, with -100 dB and below giving 0.
float gainFromDecibels (float decibels) noexcept;

// A new second-order coefficient set that passes the signal unchanged. Message thread.
juce::dsp::IIR::Coefficients<float>::Ptr makeIdentity();

// Shelves with Q 0.707 at the given corner frequency.
void writeLowShelf (juce::dsp::IIR::Coefficients<float>& target, double sampleRate, float frequency, float gainDb) noexcept;
void writeHighShelf (juce::dsp::IIR::Coefficients<float>& target, double sampleRate, float frequency, float gainDb) noexcept;

// Peaking band at the given centre frequency and Q.
void writePeak (juce::dsp::IIR::Coefficients<float>& target, double sampleRate, float frequency, float q, float gainDb) noexcept;
} // namespace BiquadDesign
