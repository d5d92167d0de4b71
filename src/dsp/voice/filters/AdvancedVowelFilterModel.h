#pragma once

#include "dsp/voice/filters/BaseFilter.h"
#include "dsp/voice/filters/Biquad.h"
#include "dsp/voice/filters/TptSvf.h"

#include <array>

namespace ORLUNEFilters
{
// Formant frequencies in Hz of the five vowels (rows) the vowel filter moves between.
inline constexpr float formantFreqs[5][5] = { { 680.0f, 1120.0f, 2650.0f, 3100.0f, 3400.0f },
                                              { 450.0f, 1750.0f, 2550.0f, 3200.0f, 3550.0f },
                                              { 290.0f, 1850.0f, 2800.0f, 3350.0f, 3600.0f },
                                              { 430.0f, 850.0f, 2600.0f, 3150.0f, 3450.0f },
                                              { 320.0f, 750.0f, 2400.0f, 3000.0f, 3300.0f } };

// Filter type 9, "Vowel": five band-passes on the mono sum, tuned from the vowel table and
// scaled by the cutoff, panned across the stereo field and saturated. Character 0 holds the
// first vowel, 1 sweeps the vowels with the resonance, 2 and 3 feed the output back through
// a low-pass or band-pass filter. Reads and writes channels 0 and 1 only.
class AdvancedVowelFilterModel final : public BaseFilter
{
public:
    static constexpr int numFormants = 5;

    // Band Q and vowel position (0 = first row, 1 = last row) of a Character and resonance.
    struct Shape
    {
        float q;
        float position;
    };

    static Shape shapeFor (int mode, float resonance) noexcept;

    // Centre frequencies of the five bands, limited to [20 Hz, 0.48 * sampleRate].
    static std::array<float, numFormants> formantFrequencies (float position, float cutoff, double sampleRate) noexcept;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (juce::dsp::AudioBlock<float>& block) override;
    void setParams (float cutoff, float resonance, float drive, int mode, float extra) override;
    double getMagnitudeForFrequency (double frequency, double sampleRate) const override;

private:
    void updateBands (const Shape& shape) noexcept;

    std::array<BiquadCoefficients<float>, numFormants> bandCoefficients {};
    std::array<BiquadState, numFormants> bandStates {};
    double sampleRate = 44100.0;
    size_t numChannels = 0;
    float cutoff = 0.0f, resonance = 0.0f, drive = 0.0f;
    int mode = 0;
    float appliedCutoff = -1.0f, appliedQ = -1.0f, appliedMorph = -1.0f;
    bool coefficientsValid = false;
    std::array<TptSvfState, 2> lowpassFeedbackStates {}, bandpassFeedbackStates {};
    float feedbackLeft = 0.0f, feedbackRight = 0.0f;
};
} // namespace ORLUNEFilters
