#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <vector>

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
// An edit may hold host change gestures: a control whose drag a host sees as one move of
// some parameters names them at the press (or holds one later, when the drag reaches it), and
// the edit begins each after opening its step and ends them before closing it, so the host
// records one move and the history one step. The control writes nothing of the host's
// gesture itself.
//
// For a tree of another processor the writes happen without a step (held gestures still
// reach the host). Message thread only.
class SoundEdit
{
public:
    SoundEdit (juce::AudioProcessorValueTreeState& parameters, const juce::String& name);

    // The parameters an edit holds a host change gesture on from its opening; nulls and
    // repeats are skipped.
    using HostGestures = std::vector<juce::AudioProcessorParameter*>;
    SoundEdit (juce::AudioProcessorValueTreeState& parameters, const juce::String& name, const HostGestures& gestures);

    // An edit that continues the steps recorded since `historyGeneration` (the history's
    // generation at the start of the action, see currentGeneration): when nothing was undone
    // or redone meanwhile, they and this edit become one step. A double click's action
    // continues the step of its first click's press this way.
    struct Continuing
    {
        std::uint64_t historyGeneration = 0;
    };
    SoundEdit (juce::AudioProcessorValueTreeState& parameters, const juce::String& name, Continuing);

    // An edit that is a part of an action made around it rather than an action of its own
    // (a route publisher a control's edit calls; a switch that another setting implies, set
    // with that setting): its writes belong to the edit open around it, or to the step the
    // host gesture of that action is waiting to record. It opens no step, so where nothing is
    // open (a restore's or a host's write set it off) they record none.
    struct Part
    {
    };
    SoundEdit (juce::AudioProcessorValueTreeState& parameters, const juce::String& name, Part);

    // Ends the held gestures, then closes the edit (unless it was cancelled).
    ~SoundEdit();

    // Begins a host change gesture on the parameter that lasts until the edit closes or the
    // gesture is released; nothing for null or a parameter already held.
    void holdGesture (juce::AudioProcessorParameter* parameter);
    // Ends the parameter's held gesture now; nothing when the edit holds none on it.
    void releaseGesture (juce::AudioProcessorParameter* parameter);
    bool holdsGesture (const juce::AudioProcessorParameter* parameter) const;
    bool holdsAnyGesture() const noexcept { return !heldGestures.empty(); }

    // An action that turned out refused: ends the held gestures and closes the step without
    // recording it, together with the edit it joined when it joined one. What the action
    // already changed stays; the caller puts it back. The destructor then closes nothing. A
    // part leaves its action's step to that action.
    void cancel();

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

private:
    void releaseAllGestures();

    HostGestures heldGestures; // in the order they began
    bool open = true;          // a step of its own, until the destructor or a cancel closes it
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
