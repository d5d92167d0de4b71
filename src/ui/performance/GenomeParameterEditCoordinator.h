#pragma once

#include <juce_core/juce_core.h>

#include <optional>

class MirewhelpAudioProcessor;

namespace juce
{
class AudioProcessorValueTreeState;
} // namespace juce

namespace orlune::performance
{
// Owns the one parameter edit the performance page runs on a rung: the parameter's change
// gesture, or a Key Seal lock gesture while WRITE is on. Message thread.
class GenomeParameterEditCoordinator
{
public:
    struct ActiveEdit
    {
        juce::String parameterId;
        juce::String displayName;
        juce::String gestureName;
        bool throughKeySeal = false; // the processor's Key Seal gesture adapter runs the edit
    };

    GenomeParameterEditCoordinator (MirewhelpAudioProcessor&, juce::AudioProcessorValueTreeState&);

    // Closes the running edit: a Key Seal gesture is cancelled or committed, a parameter's
    // change gesture ended (either way). Nothing without an edit.
    void endActiveGesture (bool cancel);

    bool hasActiveEdit() const noexcept { return activeEdit.has_value(); }

    MirewhelpAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& apvts;
    std::optional<ActiveEdit> activeEdit;
};
} // namespace orlune::performance
