/*
 * Splits an environment variable at commas and queues each usable number as a note-on on channel
 * 1.
 */
#include "app/DevHeldNotes.h"

#include "processor/PluginProcessor.h"

namespace orlune::app
{
void queueHeldNotesFromEnvironment (MirewhelpAudioProcessor& processor)
{
    const auto list = juce::SystemStats::getEnvironmentVariable ("ORLUNE_DEV_HOLD_NOTES", {});
    for (const auto& token : juce::StringArray::fromTokens (list, ",", {}))
    {
        const auto text = token.trim();
        // getIntValue stops at the first non-digit, so without the digit test "6x" would sound
        // note 6.
        if (text.isEmpty() || !text.containsOnly ("0123456789"))
            continue;
        const int note = text.getIntValue();
        if (note >= 0 && note <= 127)
            processor.enqueueUiMidiMessage (juce::MidiMessage::noteOn (1, note, (juce::uint8)100));
    }
}
} // namespace orlune::app
