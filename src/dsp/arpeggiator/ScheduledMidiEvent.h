#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

// A note message of the arpeggiator with its time in samples on the audio block's clock.
struct ScheduledMidiEvent
{
    juce::MidiMessage message;
    double time = 0.0;
    int32_t flag = 0; // 1 for a note-on, 0 for a note-off

    // Note-ons and note-offs of the arpeggiator: channel 1, a note-off with velocity 0.
    static ScheduledMidiEvent noteOn (int note, juce::uint8 velocity, double time) noexcept;
    static ScheduledMidiEvent noteOff (int note, double time) noexcept;
};

// Sorts by time and, at equal times, note-offs before note-ons; equal events keep their
// order. Sorts in place without allocating.
void sortScheduledEvents (std::vector<ScheduledMidiEvent>& events) noexcept;

// Sorts the events and adds each to the output at sample floor(time - blockStart), limited
// to 0..numSamples - 1.
void flushBlockEvents (juce::MidiBuffer& output, std::vector<ScheduledMidiEvent>& events, double blockStart,
                       int numSamples);
