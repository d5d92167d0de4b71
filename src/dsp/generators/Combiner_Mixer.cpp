/*
 * Renders two owned child generators at the same morph and blends their frames sample by sample.
 * generateFrame fills one scratch buffer per child before it writes the output. Mutation and
 * parameter access keep no state here: they go through the ScopedChildren helpers, which are given
 * the raw child pointers together with the scopes "a" and "b".
 */
#include "dsp/generators/Combiner_Mixer.h"

namespace ORLUNE::Generators
{
Combiner_Mixer::Combiner_Mixer (std::unique_ptr<IGenerator> first, std::unique_ptr<IGenerator> second, float mixAtStart)
    : a (std::move (first))
    , b (std::move (second))
    , mixStart (mixAtStart)
{
}

ScopedChildren::Children Combiner_Mixer::children() const
{
    // The pointers are borrowed; the unique_ptr members keep ownership, and a missing child is
    // passed on as null.
    return {{{"a", a.get()}, {"b", b.get()}}};
}

juce::String Combiner_Mixer::makeScopedKey (const juce::String& scope, const juce::String& key)
{
    return ScopedChildren::makeScopedKey (scope, key);
}

juce::String Combiner_Mixer::stripScopePrefix (const juce::String& key, const juce::String& scope)
{
    return ScopedChildren::stripScopePrefix (key, scope);
}

void Combiner_Mixer::generateFrame (float morph, juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    ScopedChildren::render (a.get(), morph, bufferA, n);
    ScopedChildren::render (b.get(), morph, bufferB, n);

    buffer.setNotClear();
    if (n <= 0 || buffer.getNumChannels() < 1)
        return;

    // With mixStart 0.25 and morph 0.5, w is 0.25 + 0.5 x 0.75 = 0.625, so the output is 0.375 of
    // a plus 0.625 of b. The two weights sum to 1, so identical child frames keep their level.
    const float w = mixStart + morph * (mixEnd - mixStart);
    const float* sa = bufferA.getReadPointer (0);
    const float* sb = bufferB.getReadPointer (0);
    float* out = buffer.getWritePointer (0);
    for (int i = 0; i < n; ++i)
        out[i] = sa[i] * (1.0f - w) + sb[i] * w;
}

juce::String Combiner_Mixer::getRecipeName() const
{
    // A missing child contributes an empty name, but the separator stays.
    return (a != nullptr ? a->getRecipeName() : juce::String()) + " + " +
           (b != nullptr ? b->getRecipeName() : juce::String());
}

void Combiner_Mixer::mutate (float amount)
{
    ScopedChildren::mutateAll (children(), amount);
}

std::vector<ParameterInfo> Combiner_Mixer::getParameterInfo() const
{
    std::vector<ParameterInfo> infos;
    ScopedChildren::appendParameterInfo (a.get(), "a", "A ", infos);
    ScopedChildren::appendParameterInfo (b.get(), "b", "B ", infos);
    return infos;
}

void Combiner_Mixer::setParameter (int id, float value)
{
    ScopedChildren::setOnAll (children(), id, value);
}

float Combiner_Mixer::getParameterValue (int id)
{
    return ScopedChildren::firstNonZeroValue (children(), id);
}

void Combiner_Mixer::setParameter (const juce::String& key, float value)
{
    ScopedChildren::setByScopedKey (children(), key, value);
}

float Combiner_Mixer::getParameterValue (const juce::String& key)
{
    return ScopedChildren::getByScopedKey (children(), key);
}

std::vector<ParameterSnapshot> Combiner_Mixer::getParameterSnapshots()
{
    std::vector<ParameterSnapshot> snapshots;
    ScopedChildren::appendSnapshots (a.get(), "a", snapshots);
    ScopedChildren::appendSnapshots (b.get(), "b", snapshots);
    return snapshots;
}
} // namespace ORLUNE::Generators
