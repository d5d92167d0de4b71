#pragma once

#include "processor/midilearn/MidiLearnBindingInfo.h"

#include <juce_core/juce_core.h>

class MirewhelpAudioProcessor;

class MidiLearnManager;

// The processor's MIDI-learn calls, forwarded to its manager (MidiLearnManager.h).
// MirewhelpAudioProcessor inherits it (MidiLearnCalls.cpp). Message thread only.
class MidiLearnCalls
{
public:
    using MidiLearnManager = ::MidiLearnManager;

    MidiLearnBindingInfo getMidiLearnBindingInfo (const juce::String& parameterId) const;
    bool armMidiLearnForParameter (const juce::String& parameterId);
    bool removeMidiLearnForParameter (const juce::String& parameterId);
    void cancelMidiLearn();
    // The manager itself, for tests and the state code; null only during teardown.
    MidiLearnManager* getMidiLearnManager() noexcept;

private:
    // Only the processor derives from and builds a feature's calls, and nothing copies them
    // (FeatureCalls.h casts them to it).
    friend class ::MirewhelpAudioProcessor;
    MidiLearnCalls() = default;
    ~MidiLearnCalls() = default;
    MidiLearnCalls (const MidiLearnCalls&) = delete;
    MidiLearnCalls& operator= (const MidiLearnCalls&) = delete;
};
