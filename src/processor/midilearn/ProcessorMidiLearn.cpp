// The processor's MIDI-learn operations, forwarded to its manager.
#include "processor/PluginProcessor.h"

#include "processor/midilearn/MidiLearnManager.h"

// Without a manager the caller gets a default-constructed record instead of a null dereference.
MidiLearnBindingInfo MirewhelpAudioProcessor::getMidiLearnBindingInfo (const juce::String& parameterId) const
{
    return midiLearnManager != nullptr ? midiLearnManager->getBindingInfo (parameterId) : MidiLearnBindingInfo{};
}

bool MirewhelpAudioProcessor::armMidiLearnForParameter (const juce::String& parameterId)
{
    // False stands for both a missing manager and a refused arm; the caller cannot tell them
    // apart.
    return midiLearnManager != nullptr && midiLearnManager->arm (parameterId);
}

bool MirewhelpAudioProcessor::removeMidiLearnForParameter (const juce::String& parameterId)
{
    // The null test short-circuits, so remove() runs only on an existing manager.
    return midiLearnManager != nullptr && midiLearnManager->remove (parameterId);
}

void MirewhelpAudioProcessor::cancelMidiLearn()
{
    if (midiLearnManager != nullptr)
        midiLearnManager->cancel();
}
