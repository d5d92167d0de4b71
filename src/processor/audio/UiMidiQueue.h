#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <mutex>

// MIDI from the on-screen keyboard on its way to the next audio block. Messages wait at sample
// position 0, in the order they came, until the block takes them all; a block of no samples
// leaves them for the next one, so a note-off is never lost. Both sides hold the lock only to
// append or to swap the storage; nothing allocates while the pending messages fit the
// reserved storage.
class UiMidiQueue
{
public:
    static constexpr int kReservedBytes = 4096;

    UiMidiQueue();

    // Any thread; in practice the message thread.
    void enqueue (const juce::MidiMessage& message);

    // Adds every pending message to `midi` at its position clamped into the block, and
    // empties the queue; with numSamples 0 or less the messages stay queued. Audio thread.
    void mergeInto (juce::MidiBuffer& midi, int numSamples) noexcept;

private:
    std::mutex lock;
    juce::MidiBuffer pending;
    juce::MidiBuffer taken;
};
