/*
 * Builds the arpeggiator's note messages and puts them in order, using flag as the tie-breaker,
 * before writing them at block-relative positions.
 */
#include "dsp/arpeggiator/ScheduledMidiEvent.h"

#include <cmath>
#include <utility>

ScheduledMidiEvent ScheduledMidiEvent::noteOn (int note, juce::uint8 velocity, double time) noexcept
{
    return {juce::MidiMessage::noteOn (1, note, velocity), time, 1};
}

ScheduledMidiEvent ScheduledMidiEvent::noteOff (int note, double time) noexcept
{
    return {juce::MidiMessage::noteOff (1, note, (juce::uint8)0), time, 0};
}

void sortScheduledEvents (std::vector<ScheduledMidiEvent>& events) noexcept
{
    // Insertion sort: stable, in place, and the lists are short.
    auto before = [] (const ScheduledMidiEvent& a, const ScheduledMidiEvent& b)
    { return a.time < b.time || (a.time == b.time && a.flag < b.flag); };

    for (size_t i = 1; i < events.size(); ++i)
    {
        auto moving = std::move (events[i]);
        size_t j = i;
        // The strict comparison stops at an equal event, which keeps the sort stable. A note-off
        // at 512 still passes a note-on at 512.
        for (; j > 0 && before (moving, events[j - 1]); --j)
            events[j] = std::move (events[j - 1]);
        events[j] = std::move (moving);
    }
}

void flushBlockEvents (juce::MidiBuffer& output, std::vector<ScheduledMidiEvent>& events, double blockStart,
                       int numSamples)
{
    sortScheduledEvents (events);
    const int last = std::max (numSamples - 1, 0);
    for (const auto& event : events)
    {
        const double offset = std::floor (event.time - blockStart);
        // With blockStart 1000 and 512 samples, 1010.7 lands on 10 and 1600 on 511. Limits are
        // tested as doubles, so no oversized value reaches the cast.
        const int position = !(offset > 0.0) ? 0 : (offset >= (double)last ? last : (int)offset);
        output.addEvent (event.message, position);
    }
}
