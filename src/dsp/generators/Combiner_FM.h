#pragma once

#include "dsp/generators/IGenerator.h"
#include "dsp/generators/ScopedChildren.h"

#include <memory>

namespace ORLUNE::Generators
{
// Reads the carrier's frame through a phase offset taken from the modulator's frame:
// output[i] = carrier at (modulator[i] x index x 0.1 + i / n) cycles. The index moves
// from its morph-0 to its morph-1 value.
//
// Children's parameters appear under "carrier." and "modulator."; its own parameter is
// 200 "fm.index" (0 .. 16). By-id writes reach both children.
class Combiner_FM : public IGenerator
{
public:
    static constexpr int kIndexId = 200;
    static constexpr float kMaxIndex = 16.0f;

    Combiner_FM (std::unique_ptr<IGenerator> carrier, std::unique_ptr<IGenerator> modulator, float indexAtStart,
                 float indexAtEnd);

    static juce::String makeScopedKey (const juce::String& scope, const juce::String& key);
    static juce::String stripScopePrefix (const juce::String& key, const juce::String& scope);

    void generateFrame (float morph, juce::AudioBuffer<float>& buffer) override;
    juce::String getRecipeName() const override;
    // Mutates both children, then draws one index used for every morph.
    void mutate (float amount) override;
    std::vector<ParameterInfo> getParameterInfo() const override;
    void setParameter (int id, float value) override;
    float getParameterValue (int id) override;
    void setParameter (const juce::String& key, float value) override;
    float getParameterValue (const juce::String& key) override;
    std::vector<ParameterSnapshot> getParameterSnapshots() override;

private:
    ScopedChildren::Children children() const;

    std::unique_ptr<IGenerator> carrier;
    std::unique_ptr<IGenerator> modulator;
    float indexStart;
    float indexEnd;
    float baseIndexStart;
    juce::AudioBuffer<float> carrierBuffer;
    juce::AudioBuffer<float> modulatorBuffer;
};
} // namespace ORLUNE::Generators
