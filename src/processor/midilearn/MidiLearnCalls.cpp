// The processor's MIDI-learn operations, forwarded to its manager.
#include "processor/midilearn/MidiLearnCalls.h"

#include "processor/FeatureParts.h"
#include "processor/PluginProcessor.h"
#include "processor/midilearn/MidiLearnManager.h"

MidiLearnBindingInfo MidiLearnCalls::getMidiLearnBindingInfo (const juce::String& parameterId) const
{
    const auto* manager = FeatureParts::midiLearnManager (*this).get();
    // Without a manager the caller gets the same default record as for a parameter that is not
    // found.
    return manager != nullptr ? manager->getBindingInfo (parameterId) : MidiLearnBindingInfo{};
}

bool MidiLearnCalls::armMidiLearnForParameter (const juce::String& parameterId)
{
    auto* manager = getMidiLearnManager();
    // A missing manager and a refused arm both come back as false, so the caller cannot tell them
    // apart.
    return manager != nullptr && manager->arm (parameterId);
}

bool MidiLearnCalls::removeMidiLearnForParameter (const juce::String& parameterId)
{
    auto* manager = getMidiLearnManager();
    return manager != nullptr && manager->remove (parameterId);
}

void MidiLearnCalls::cancelMidiLearn()
{
    if (auto* manager = getMidiLearnManager())
        manager->cancel();
}

MidiLearnCalls::MidiLearnManager* MidiLearnCalls::getMidiLearnManager() noexcept
{
    // The bare pointer carries no ownership: callers must not delete it or keep it beyond the
    // manager's life.
    return FeatureParts::midiLearnManager (*this).get();
}
