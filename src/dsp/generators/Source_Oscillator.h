#pragma once

#include "dsp/generators/IGenerator.h"

#include <cstdint>

namespace ORLUNE::Generators
{
// The elementary recipe: one band-limited saw, square, sine or triangle cycle repeated
// `ratio` times across the frame. Morph moves only the square's pulse width.
//
// Parameters: 100 "ratio" (0.1 .. 8) and 101 "pulsewidth" (0.05 .. 0.95; listed only
// for the square, but accepted by every waveform).
class Source_Oscillator : public IGenerator
{
public:
    enum class Waveform : int32_t
    {
        Saw = 0,
        Square = 1,
        Sine = 2,
        Triangle = 3
    };

    static constexpr int kRatioId = 100;
    static constexpr int kPulseWidthId = 101;
    static constexpr float kMinRatio = 0.1f;
    static constexpr float kMaxRatio = 8.0f;
    static constexpr float kMinPulseWidth = 0.05f;
    static constexpr float kMaxPulseWidth = 0.95f;

    // The ratio and the morph-0 pulse width are also the centre of mutate and the
    // parameter defaults; they never change afterwards.
    Source_Oscillator (Waveform waveform, float ratio, float pulseWidthStart = 0.5f, float pulseWidthEnd = 0.5f);

    void generateFrame (float morph, juce::AudioBuffer<float>& buffer) override;
    juce::String getRecipeName() const override;
    void mutate (float amount) override;
    std::vector<ParameterInfo> getParameterInfo() const override;
    void setParameter (int id, float value) override;
    float getParameterValue (int id) override;
    void setParameter (const juce::String& key, float value) override;
    float getParameterValue (const juce::String& key) override;
    int resolveParameterIdForKey (const juce::String& key) const override;
    std::vector<ParameterSnapshot> getParameterSnapshots() override;

private:
    Waveform waveform;
    float pulseWidthStart;
    float pulseWidthEnd;
    float ratio;
    float basePulseWidth;
    float baseRatio;
};
} // namespace ORLUNE::Generators
