#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

class MirewhelpAudioProcessor;

namespace orlune::ui
{
// One user action on the sound, recorded as one undo step. A control makes every write of an
// action (parameters here, the sound state's properties and the processor's route and rack
// edits) while an edit is open: construction opens the processor's undo bracket, destruction
// closes it, and the step is recorded when the sound changed, so an action that changes
// nothing records none. An edit opened while another is open joins that one's step, and so
// does a host change gesture begun inside it. A press-to-release drag keeps one open in a
// std::optional from the press to the release; the control's destructor closes it too.
//
// For a tree of another processor the writes happen without a step. Message thread only.
class SoundEdit
{
public:
    SoundEdit (juce::AudioProcessorValueTreeState& parameters, const juce::String& name);

    // An edit that continues the steps recorded since `historyGeneration` (the history's
    // generation at the start of the action, see currentGeneration): when nothing was undone
    // or redone meanwhile, they and this edit become one step. A double click's action
    // continues the step of its first click's press this way.
    struct Continuing
    {
        std::uint64_t historyGeneration = 0;
    };
    SoundEdit (juce::AudioProcessorValueTreeState& parameters, const juce::String& name, Continuing);
    ~SoundEdit();

    // The undo history's generation now; 0 for a tree of another processor.
    static std::uint64_t currentGeneration (juce::AudioProcessorValueTreeState& parameters);

    // Writes with host notification: a normalised value (0..1), a value in the parameter's own
    // units, and a choice by index (limited to its choices; a choice of fewer than two gets
    // index 0). A null parameter is skipped.
    void setNormalised (juce::AudioProcessorParameter* parameter, float normalised) const;
    void setValue (juce::RangedAudioParameter* parameter, float value) const;
    void setChoiceIndex (juce::AudioParameterChoice* choice, int index) const;

    juce::AudioProcessorValueTreeState& parameters;
    MirewhelpAudioProcessor* const processor; // null for a tree of another processor

    SoundEdit (const SoundEdit&) = delete;
    SoundEdit& operator= (const SoundEdit&) = delete;
};

// A user action that is one write of one parameter, as every control makes it: a SoundEdit
// named `name` around a host change gesture holding the write, so the action is one undo step
// (or part of the edit already open around it) and a host records one move. The value forms
// are SoundEdit's; a null parameter is skipped.
void writeNormalised (juce::AudioProcessorValueTreeState& parameters, const juce::String& name,
                      juce::AudioProcessorParameter* parameter, float normalised);
void writeValue (juce::AudioProcessorValueTreeState& parameters, const juce::String& name,
                 juce::RangedAudioParameter* parameter, float value);
void writeChoiceIndex (juce::AudioProcessorValueTreeState& parameters, const juce::String& name,
                       juce::AudioParameterChoice* choice, int index);
} // namespace orlune::ui
