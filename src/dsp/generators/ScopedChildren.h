#pragma once

#include "dsp/generators/IGenerator.h"

#include <array>

// What the two combinators share: they own child recipes, render them into scratch
// buffers and present every child parameter under scope + "." + key, with the child's
// own id. Children are tried in the order given.
namespace ORLUNE::Generators::ScopedChildren
{
struct Child
{
    const char* scope;
    IGenerator* generator; // may be null: a missing child has no parameters and renders nothing
};
using Children = std::array<Child, 2>;

// An empty key stays empty; otherwise scope + "." + key.
juce::String makeScopedKey (const juce::String& scope, const juce::String& key);
// The rest of key after scope + "." (case-sensitive), or an empty string when the key
// is not in the scope.
juce::String stripScopePrefix (const juce::String& key, const juce::String& scope);

// Each child's entries with scoped keys and `namePrefix` + name, in child order.
void appendParameterInfo (const IGenerator* child, const char* scope, const juce::String& namePrefix,
                          std::vector<ParameterInfo>& infos);
// Each child's snapshots with scoped keys, written as schema version 2.
void appendSnapshots (IGenerator* child, const char* scope, std::vector<ParameterSnapshot>& snapshots);

// By-key access through the first child whose scope the key is in; a key in no scope
// sets nothing and reads 0.
void setByScopedKey (const Children& children, const juce::String& key, float value);
float getByScopedKey (const Children& children, const juce::String& key);

// By-id writes reach every child; a by-id read answers with the first child's value
// that is not exactly 0.
void setOnAll (const Children& children, int id, float value);
float firstNonZeroValue (const Children& children, int id);
void mutateAll (const Children& children, float amount);

// Renders a child into a one-channel scratch buffer of numSamples samples, reallocating
// it only when its shape differs; a missing child leaves silence.
void render (IGenerator* child, float morph, juce::AudioBuffer<float>& scratch, int numSamples);
} // namespace ORLUNE::Generators::ScopedChildren
