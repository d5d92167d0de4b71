/*
 * Two buffers trade places under the lock, so the copy into the block runs after the lock is
 * released.
 */
#include "processor/audio/UiMidiQueue.h"

UiMidiQueue::UiMidiQueue()
{
    pending.ensureSize (kReservedBytes);
    taken.ensureSize (kReservedBytes);
}

void UiMidiQueue::enqueue (const juce::MidiMessage& message)
{
    const std::lock_guard<std::mutex> guard (lock);
    pending.addEvent (message, 0);
}

void UiMidiQueue::mergeInto (juce::MidiBuffer& midi, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    {
        const std::lock_guard<std::mutex> guard (lock);
        if (pending.isEmpty())
            return;
        pending.swapWith (taken);
    }

    for (const auto event : taken)
        midi.addEvent (event.data, event.numBytes, juce::jlimit (0, numSamples - 1, event.samplePosition));
    // Left uncleared, these events would swap back into pending and play again in a later block.
    taken.clear();
}
