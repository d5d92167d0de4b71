#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

// How the source orbs read, write and follow their parameters: a parameter counts only when
// the tree holds it with the expected kind, and values go in as normalised positions. Message
// thread.
namespace SourceOrbParameters
{
// The parameter of that id and kind, or null.
template <typename Parameter>
Parameter* find (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    return dynamic_cast<Parameter*> (tree.getParameter (id));
}

// A choice at index i of n sits at i / (n - 1); 0 with fewer than two choices.
inline float choicePosition (int index, int count)
{
    return count < 2 ? 0.0f : (float)index / (float)(count - 1);
}

inline float positionOf (const juce::AudioParameterChoice& choice)
{
    return choicePosition (choice.getIndex(), choice.choices.size());
}

inline float positionOf (const juce::AudioParameterFloat& parameter)
{
    return juce::jlimit (0.0f, 1.0f, parameter.getNormalisableRange().convertTo0to1 (parameter.get()));
}

// Calls `changed` after every change of any of the parameters of these ids that the tree
// holds, whoever makes it (an undo, a preset load, the host, MIDI, another control): at once
// for a change made on the message thread, else on it soon after. The watch ends with the
// returned objects.
using Watches = std::vector<std::unique_ptr<juce::ParameterAttachment>>;
inline Watches watch (juce::AudioProcessorValueTreeState& tree, const juce::StringArray& ids,
                      const std::function<void()>& changed)
{
    Watches watches;
    for (const auto& id : ids)
        if (auto* parameter = tree.getParameter (id))
            watches.push_back (
                std::make_unique<juce::ParameterAttachment> (*parameter, [changed] (float) { changed(); }));
    return watches;
}

// A switch is on from half way up.
inline bool isOn (const juce::AudioParameterBool& parameter)
{
    return static_cast<const juce::AudioProcessorParameter&> (parameter).getValue() >= 0.5f;
}
} // namespace SourceOrbParameters
