#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

// The wheels and held keys as the played MIDI leaves them, for the performance page and the
// on-screen keyboard. The audio block follows every message of its MIDI; the message thread
// follows the on-screen keyboard's messages as it sends them, so the keys light at once. Each
// value is a single word: readers may see values of two different messages.
//
// follow: the audio thread and the message thread (the masks change with atomic or/and; for
// the wheels the last write wins). Getters: any thread.
class PerformanceTelemetry
{
public:
    // Controller 1 sets the mod wheel (value / 127); a pitch bend the bend (the 14-bit value /
    // 16383); a note-on with a velocity above 0 sets its key's bit, a note-off or a note-on at
    // velocity 0 clears it; controllers 120, 121 and 123 clear every key. Returns true when the
    // message moved the mod wheel. Anything else changes nothing.
    bool follow (const juce::MidiMessage& message) noexcept;

    // Releases every key (the arpeggiator switching on or off).
    void clearHeldNotes() noexcept;

    float getPitchBend() const noexcept { return pitchBend.load (std::memory_order_relaxed); }
    float getModWheel() const noexcept { return modWheel.load (std::memory_order_relaxed); }
    // Bit k of the low mask is note k (0..63), bit k of the high mask note 64 + k.
    uint64_t getHeldNotesLow() const noexcept { return heldLow.load (std::memory_order_relaxed); }
    uint64_t getHeldNotesHigh() const noexcept { return heldHigh.load (std::memory_order_relaxed); }
    bool isNoteHeld (int note) const noexcept;

private:
    std::atomic<float> pitchBend{0.5f};
    std::atomic<float> modWheel{0.0f};
    std::atomic<uint64_t> heldLow{0}, heldHigh{0};
};
