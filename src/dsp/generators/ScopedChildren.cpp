/*
 * Translates between a combiner's single parameter list and the separate lists of its children.
 * Keys going out gain a scope prefix; keys coming in lose it and go to the first child whose scope
 * fits. Ids carry no scope, so a write by id goes to every child present. The child pointers are
 * borrowed, never freed here.
 */
#include "dsp/generators/ScopedChildren.h"

namespace ORLUNE::Generators::ScopedChildren
{
juce::String makeScopedKey (const juce::String& scope, const juce::String& key)
{
    return key.isEmpty() ? juce::String() : scope + "." + key;
}

juce::String stripScopePrefix (const juce::String& key, const juce::String& scope)
{
    // The dot is part of the match, so scope "a" accepts "a.ratio" but not "ab.ratio". A nested
    // key such as "a.b.ratio" leaves "b.ratio" for the child to resolve in turn.
    const auto prefix = scope + ".";
    return key.startsWith (prefix) ? key.substring (prefix.length()) : juce::String();
}

void appendParameterInfo (const IGenerator* child, const char* scope, const juce::String& namePrefix,
                          std::vector<ParameterInfo>& infos)
{
    if (child == nullptr)
        return;
    for (auto info : child->getParameterInfo())
    {
        info.key = makeScopedKey (scope, info.key);
        info.name = namePrefix + info.name;
        infos.push_back (std::move (info));
    }
}

void appendSnapshots (IGenerator* child, const char* scope, std::vector<ParameterSnapshot>& snapshots)
{
    if (child == nullptr)
        return;
    for (const auto& snapshot : child->getParameterSnapshots())
        snapshots.emplace_back (snapshot.id, makeScopedKey (scope, snapshot.key), snapshot.value);
}

void setByScopedKey (const Children& children, const juce::String& key, float value)
{
    for (const auto& child : children)
    {
        const auto childKey = stripScopePrefix (key, child.scope);
        if (childKey.isNotEmpty())
        {
            if (child.generator != nullptr)
                child.generator->setParameter (childKey, value);
            // Returns even when the child is missing: its scope claims the key, so no later child
            // is tried.
            return;
        }
    }
}

float getByScopedKey (const Children& children, const juce::String& key)
{
    for (const auto& child : children)
    {
        const auto childKey = stripScopePrefix (key, child.scope);
        if (childKey.isNotEmpty())
            return child.generator != nullptr ? child.generator->getParameterValue (childKey) : 0.0f;
    }
    return 0.0f;
}

void setOnAll (const Children& children, int id, float value)
{
    for (const auto& child : children)
        if (child.generator != nullptr)
            child.generator->setParameter (id, value);
}

float firstNonZeroValue (const Children& children, int id)
{
    for (const auto& child : children)
    {
        if (child.generator == nullptr)
            continue;
        const float value = child.generator->getParameterValue (id);
        // Zero can also mean that a child does not know the id, as in Source_Oscillator, so the
        // search goes on: values 0 and 0.3 give 0.3.
        if (value != 0.0f)
            return value;
    }
    return 0.0f;
}

void mutateAll (const Children& children, float amount)
{
    for (const auto& child : children)
        if (child.generator != nullptr)
            child.generator->mutate (amount);
}

void render (IGenerator* child, float morph, juce::AudioBuffer<float>& scratch, int numSamples)
{
    // Source_Oscillator takes its frame length from the buffer, so the size must match exactly.
    if (scratch.getNumChannels() != 1 || scratch.getNumSamples() != numSamples)
        scratch.setSize (1, numSamples);
    if (child != nullptr)
        child->generateFrame (morph, scratch);
    else
        scratch.clear();
}
} // namespace ORLUNE::Generators::ScopedChildren
