/*
 * Decodes raw MIDI bytes into atomic wheel values and two 64-bit masks of held keys.
 */
#include "processor/feeds/PerformanceTelemetry.h"

#include <algorithm>

namespace
{
constexpr uint64_t bitOf (int note) noexcept
{
    // The low six bits pick the place within a mask, so notes 0 and 64 both give bit 0.
    return uint64_t{1} << (note & 63);
}
} // namespace

bool PerformanceTelemetry::follow (const juce::MidiMessage& message) noexcept
{
    const auto* data = message.getRawData();
    if (message.getRawDataSize() < 3)
        return false;

    // Dropping the channel bits makes all channels share the same wheels and keys.
    const int status = data[0] & 0xf0;
    const int first = data[1] & 0x7f;
    const int second = data[2] & 0x7f;

    if (status == 0xb0 && first == 1)
    {
        modWheel.store (std::min ((float)second / 127.0f, 1.0f), std::memory_order_relaxed);
        return true;
    }
    if (status == 0xe0)
    {
        // The second data byte is the high half: 64 and 0 give 8192, or about 0.5.
        pitchBend.store (std::min ((float)((second << 7) | first) / 16383.0f, 1.0f), std::memory_order_relaxed);
        return false;
    }
    if (status == 0x90 || status == 0x80)
    {
        auto& mask = first < 64 ? heldLow : heldHigh;
        if (status == 0x90 && second > 0)
            mask.fetch_or (bitOf (first), std::memory_order_relaxed);
        else
            mask.fetch_and (~bitOf (first), std::memory_order_relaxed);
        return false;
    }
    if (status == 0xb0 && (first == 120 || first == 121 || first == 123))
        clearHeldNotes();
    return false;
}

void PerformanceTelemetry::clearHeldNotes() noexcept
{
    heldLow.store (0, std::memory_order_relaxed);
    heldHigh.store (0, std::memory_order_relaxed);
}

bool PerformanceTelemetry::isNoteHeld (int note) const noexcept
{
    // Without this check the masking in bitOf would make note 128 answer for note 64.
    if (note < 0 || note > 127)
        return false;
    return ((note < 64 ? getHeldNotesLow() : getHeldNotesHigh()) & bitOf (note)) != 0;
}
