#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Reads and writes one per-step lane (pitch, ratchet, probability, humanised timing or
// velocity) over every step selected in the arpeggiator page's "ArpSelection" tree. Values
// are in the parameters' own units; the bus keeps no state: the selection lives in the tree
// it shares with the page, the values in the parameters, looked up by id on every call. A
// step without the lane's parameter is skipped; an invalid tree is an empty selection.
// Message thread.
class StepEditBus
{
public:
    StepEditBus (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree selection);

    // Calls fn (int step) for each "Step" of "SelectedSteps" that has an "index", in order.
    template <typename Fn>
    void forEachSelected (Fn&& fn) const
    {
        if (! selectionTree.isValid())
            return;
        for (const auto& step : selectionTree.getChildWithName ("SelectedSteps"))
            if (step.hasProperty ("index"))
                fn ((int)step["index"]);
    }

    // True when at least one selected step has the lane's parameter and all such steps hold
    // the same value (floats within 1e-6 of the first); `out` gets the first step's value,
    // and stays as it was when no step has the parameter. Int lanes round halves away from 0.
    bool readIntForSelection (const juce::String& prefix, int& out) const;
    bool readFloatForSelection (const juce::String& prefix, float& out) const;

    // Writes the value to every selected step as one edit: all gestures begin, then every
    // value is set (clamped to the parameter's range), then all gestures end.
    void setIntAll (const juce::String& prefix, int value);
    void setFloatAll (const juce::String& prefix, float value);

    void setPitchForAllSelected (int semitones) { setIntAll ("arpStepPitch_", semitones); }
    void setRatchetForAllSelected (int count) { setIntAll ("arpStepRatchet_", count); }
    void setProbabilityForAllSelected (float p) { setFloatAll ("arpStepProb_", p); }
    void setHumanizeTimingForAllSelected (float fraction) { setFloatAll ("arpStepHTiming_", fraction); }
    void setHumanizeVelocityForAllSelected (float offset) { setFloatAll ("arpStepHVel_", offset); }

private:
    juce::RangedAudioParameter* parameterFor (const juce::String& prefix, int step) const;
    // The selected steps' values of the lane, first to last, skipping steps without it.
    template <typename Visit>
    void forEachValue (const juce::String& prefix, Visit&& visit) const;

    juce::AudioProcessorValueTreeState& apvts;
    juce::ValueTree selectionTree;
};
