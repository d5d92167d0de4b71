#pragma once

#include "dsp/generators/IGenerator.h"
#include "dsp/generators/ScopedChildren.h"

#include <memory>

namespace ORLUNE::Generators
{
// Crossfades two child frames along the morph axis: the weight of b moves from the
// mix given at construction (0 by default) at morph 0 to 1 at morph 1.
//
// Children's parameters appear under "a." and "b."; it has no parameter of its own.
// By-id writes reach both children.
class Combiner_Mixer : public IGenerator
{
public:
    Combiner_Mixer (std::unique_ptr<IGenerator> a, std::unique_ptr<IGenerator> b, float mixAtStart = 0.0f);

    static juce::String makeScopedKey (const juce::String& scope, const juce::String& key);
    static juce::String stripScopePrefix (const juce::String& key, const juce::String& scope);

    void generateFrame (float morph, juce::AudioBuffer<float>& buffer) override;
    juce::String getRecipeName() const override;
    void mutate (float amount) override;
    std::vector<ParameterInfo> getParameterInfo() const override;
    void setParameter (int id, float value) override;
    float getParameterValue (int id) override;
    void setParameter (const juce::String& key, float value) override;
    float getParameterValue (const juce::String& key) override;
    std::vector<ParameterSnapshot> getParameterSnapshots() override;

private:
    ScopedChildren::Children children() const;

    std::unique_ptr<IGenerator> a;
    std::unique_ptr<IGenerator> b;
    float mixStart;
    float mixEnd = 1.0f;
    juce::AudioBuffer<float> bufferA;
    juce::AudioBuffer<float> bufferB;
};
} // namespace ORLUNE::Generators
