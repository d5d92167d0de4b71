#pragma once

#include "processor/midilearn/MidiLearnBindingInfo.h"

#include <juce_core/juce_core.h>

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

protected:
    MidiLearnCalls() = default;
    ~MidiLearnCalls() = default;
};
