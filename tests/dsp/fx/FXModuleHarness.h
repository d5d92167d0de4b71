#pragma once

#include "dsp/fx/FXModule.h"
#include "dsp/voice/ModTargets.h"
#include "dsp/voice/ProcessorParams.h"

#include <cmath>
#include <functional>

namespace orlune::test
{
// Drives one FX module the way the rack does: per block applyModulation, updateParams
// with the harness's lane selected, then process in place.
struct FXModuleHarness
{
    explicit FXModuleHarness (FXModule& m, double rate = 48000.0, int block = 512, int channels = 2)
        : module (m), sampleRate (rate), blockSize (block), numChannels (channels)
    {
        module.prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) numChannels });
    }

    // Processes a buffer of any length in blocks of the prepared size. Like the rack, it
    // lets the module read its lane before its first modulation.
    void process (juce::AudioBuffer<float>& buffer)
    {
        if (! laneBound)
        {
            params.fxLane = lane;
            module.updateParams (params);
            laneBound = true;
        }

        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const auto length = juce::jmin (blockSize, buffer.getNumSamples() - start);
            module.applyModulation (targets);
            params.fxLane = lane;
            module.updateParams (params);
            params.fxLane = -1;

            auto block = juce::dsp::AudioBlock<float> (buffer).getSubBlock ((size_t) start, (size_t) length);
            const juce::dsp::ProcessContextReplacing<float> context (block);
            module.process (context);
        }
    }

    // Feeds every channel with generator(sample index) for a number of seconds and
    // returns the output.
    juce::AudioBuffer<float> render (double seconds, const std::function<float (int)>& generator)
    {
        juce::AudioBuffer<float> buffer (numChannels, (int) std::lround (seconds * sampleRate));
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, generator (i));

        process (buffer);
        return buffer;
    }

    // Output level of a sine at the frequency relative to its input level, in dB,
    // measured over the second half of half a second of signal.
    double sineGainDb (double frequency, float amplitude = 0.05f)
    {
        const auto sine = [&] (int i) { return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate); };
        const auto output = render (0.5, sine);
        const auto half = output.getNumSamples() / 2;
        const auto outputRms = output.getRMSLevel (0, half, half);
        return juce::Decibels::gainToDecibels ((double) outputRms / (amplitude / std::sqrt (2.0)), -200.0);
    }

    FXModule& module;
    double sampleRate;
    int blockSize;
    int numChannels;
    int lane = 0;
    bool laneBound = false;
    ProcessorParams params;
    ModTargets targets;
};
} // namespace orlune::test
