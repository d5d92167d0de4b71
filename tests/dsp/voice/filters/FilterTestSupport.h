#pragma once

#include "dsp/voice/filters/FilterModelFactory.h"

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

// Helpers for measuring filter models and the dual filter offline.
namespace orlune::test
{
// Chunk length the voice drives its filters with.
inline constexpr int kChunk = 16;

struct ModelParams
{
    float cutoff = 1000.0f;
    float resonance = 0.0f;
    float drive = 0.0f;
    int character = 0;
    float note = 261.62558f;
};

inline std::unique_ptr<ORLUNEFilters::BaseFilter> makePreparedModel (int type, double sampleRate, int channels = 2)
{
    auto model = ORLUNEFilters::createFilterModel (type);
    model->prepare ({ sampleRate, static_cast<juce::uint32> (kChunk), static_cast<juce::uint32> (channels) });
    model->reset();
    return model;
}

// Runs the buffer through the model in voice-sized chunks, calling setParams before each.
inline void processInChunks (ORLUNEFilters::BaseFilter& model, juce::AudioBuffer<float>& buffer, const ModelParams& p)
{
    for (int start = 0; start < buffer.getNumSamples(); start += kChunk)
    {
        const int length = juce::jmin (kChunk, buffer.getNumSamples() - start);
        juce::dsp::AudioBlock<float> block (buffer);
        auto chunk = block.getSubBlock (static_cast<size_t> (start), static_cast<size_t> (length));
        model.setParams (p.cutoff, p.resonance, p.drive, p.character, p.note);
        model.process (chunk);
    }
}

// Response of channel 0 to an impulse of the given height after `preRoll` samples of silence
// (so parameter glides have settled), divided by that height.
inline std::vector<float> impulseResponse (ORLUNEFilters::BaseFilter& model, const ModelParams& p, int length,
                                           float height = 1.0e-3f, int preRoll = 4096)
{
    juce::AudioBuffer<float> buffer (2, preRoll + length);
    buffer.clear();
    buffer.setSample (0, preRoll, height);
    buffer.setSample (1, preRoll, height);
    processInChunks (model, buffer, p);

    std::vector<float> response (static_cast<size_t> (length));
    for (int i = 0; i < length; ++i)
        response[static_cast<size_t> (i)] = buffer.getSample (0, preRoll + i) / height;
    return response;
}

// |DFT| of a finite response at one frequency: the magnitude of the filter's frequency response
// when the response has decayed within the window.
inline double magnitudeAt (const std::vector<float>& response, double frequency, double sampleRate)
{
    const double w = juce::MathConstants<double>::twoPi * frequency / sampleRate;
    std::complex<double> sum;
    for (size_t n = 0; n < response.size(); ++n)
        sum += static_cast<double> (response[n]) * std::polar (1.0, -w * static_cast<double> (n));
    return std::abs (sum);
}

// Frequency in [low, high] (step 1 Hz) where the response is largest.
inline double peakFrequency (const std::vector<float>& response, double low, double high, double sampleRate)
{
    double best = low, bestMagnitude = -1.0;
    for (double f = low; f <= high; f += 1.0)
        if (const double m = magnitudeAt (response, f, sampleRate); m > bestMagnitude)
        {
            bestMagnitude = m;
            best = f;
        }
    return best;
}

inline double toDecibels (double gain)
{
    return 20.0 * std::log10 (gain);
}

inline void fillNoise (juce::AudioBuffer<float>& buffer, float amplitude, int seed = 1)
{
    juce::Random random (seed);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
}
} // namespace orlune::test
