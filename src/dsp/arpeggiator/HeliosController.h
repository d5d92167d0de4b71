#pragma once

#include "dsp/arpeggiator/Arpeggiator.h"
#include "dsp/arpeggiator/ScheduledMidiEvent.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <random>
#include <vector>

// The arpeggiator as the audio block runs it: the step grid (Arpeggiator) picks the steps and
// notes, and this stage turns each triggered step into what plays, with the step's probability,
// pitch offset, humanised timing and velocity, gate and ratchets, and schedules the note-ons
// and note-offs, carrying those after the block into later blocks. While it runs, the block's
// MIDI is replaced by its output; the input's other events (pitch bend, sustain and other
// controllers) pass through to the voices.
//
// Audio thread only; prepare runs while no audio runs. The step display values (last note and
// trigger time per step, the last triggered step, the display copy of each step) may be read
// from any thread. Event lists
// and MIDI buffers have a fixed capacity, reserved by prepare: an event pair that would not
// fit is dropped whole, so nothing allocates and no note-on loses its note-off.
class HeliosController
{
public:
    static constexpr int kNumSteps = Arpeggiator::kNumSteps;
    // Events per list and block; far beyond what a musical pattern schedules.
    static constexpr size_t kEventCapacity = 1024;
    // Room in the MIDI buffers for the input's other events passing through.
    static constexpr int kPassThroughBytes = 8192;
    // Ratchets per step are limited to this.
    static constexpr int kMaxRatchets = 64;

    using ScheduledMidiEvent = ::ScheduledMidiEvent;

    // One step as this stage plays it: on, velocity, gate, probability, ratchets, pitch offset
    // and humanised timing and velocity.
    using Step = ProcessorParams::ArpStep;

    HeliosController();

    // Seeds the steps' chance and humanising draws and the grid's random order (seeded from
    // the clock when made).
    void reseed (uint32_t seed) noexcept
    {
        randomEngine.seed (seed);
        arpeggiator.reseed (seed ^ 0x9e3779b9u);
    }

    // Both sample rates; forgets the grid's next step time and every queued event; reserves
    // the event lists and MIDI buffers.
    void prepare (double sampleRate);

    // The block's settings and steps, and the transport the grid follows.
    void applySettings (const ProcessorParams& params, const Arpeggiator::HostSync& sync) noexcept;

    // The transport started or jumped at `position` (samples): queued note-offs sound at that
    // position, queued note-ons are dropped, and the grid restarts.
    void resynchronise (double position, double tempo) noexcept;

    // Drops every queued event (the arpeggiator was switched on or off).
    void discardPendingEvents() noexcept { pendingEvents.clear(); }

    // One block at blockStart (samples) of numSamples. Returns the MIDI the voices play: the
    // arpeggiator's output while it is on, else the input unchanged.
    const juce::MidiBuffer& process (const juce::MidiBuffer& input, double blockStart, int numSamples, double tempo);

    Arpeggiator& getArpeggiator() noexcept { return arpeggiator; }
    const Arpeggiator& getArpeggiator() const noexcept { return arpeggiator; }
    const std::vector<ScheduledMidiEvent>& getPendingEvents() const noexcept { return pendingEvents; }

    // A step's values as the step display shows them: refreshed from the parameters by every
    // block, and written by the step editor while the user drags, so the picture follows the
    // mouse before the next block. Single values, relaxed; the steps that play stay the
    // block's own.
    struct DisplayStep
    {
        std::atomic<bool> on{true};
        std::atomic<float> velocity{0.8f};
        std::atomic<float> gate{0.5f};
        std::atomic<float> probability{1.0f};
        std::atomic<int32_t> ratchet{1};
        std::atomic<int32_t> pitchOffset{0};
        std::atomic<float> humanizeTiming{0.0f};
        std::atomic<float> humanizeVelocity{0.0f};
    };

    // Step display. Any thread; the display copy is writable through a const controller, as
    // the editor only ever holds one.
    DisplayStep& getDisplayStep (int step) const noexcept { return displaySteps[(size_t)step]; }
    int getLastTriggeredStep() const noexcept { return lastTriggeredStep.load(); }
    int getLastNoteOfStep (int step) const noexcept { return lastNotePerStep[(size_t)step].load(); }
    // Milliseconds of the high-resolution counter.
    double getLastTriggerTimeOfStep (int step) const noexcept { return lastTriggerTimes[(size_t)step].load(); }

private:
    void takeDuePendingEvents (double blockStart, double blockEnd) noexcept;
    // Keeps the queued events for which keep (which may change or take them) returns true.
    template <typename Keep>
    void keepPendingEvents (Keep&& keep) noexcept;
    void playTriggeredSteps (double stepLength, double blockStart, double blockEnd);
    void schedulePair (int note, juce::uint8 velocity, double onTime, double offTime, double blockStart,
                       double blockEnd) noexcept;
    void scheduleOrEmit (ScheduledMidiEvent event, double blockStart, double blockEnd) noexcept;
    double nextUnitRandom() noexcept;

    Arpeggiator arpeggiator;
    std::array<Step, kNumSteps> steps{};
    mutable std::array<DisplayStep, kNumSteps> displaySteps;
    std::array<std::atomic<int32_t>, kNumSteps> lastNotePerStep{};
    std::array<std::atomic<double>, kNumSteps> lastTriggerTimes{};
    std::vector<ScheduledMidiEvent> pendingEvents;
    std::mt19937 randomEngine;
    std::atomic<int32_t> lastTriggeredStep{-1};
    double sampleRate = 44100.0;

    std::vector<ScheduledMidiEvent> blockEvents;
    juce::MidiBuffer intermediate;
    juce::MidiBuffer output;
};
