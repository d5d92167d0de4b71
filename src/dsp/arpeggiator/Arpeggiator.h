#pragma once

#include "dsp/arpeggiator/ScheduledMidiEvent.h"
#include "dsp/voice/ProcessorParams.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

// The arpeggiator's 16-step grid: follows the held keys, walks the steps of the pattern on the
// host's beat grid (while the host transport advances) or on its own clock, picks each step's
// note by the mode ("Up", "Down", "Up/Down", "Random") over the octave range, and records the
// steps it triggered in the block for the HeliosController, which turns them into the notes
// that play. Its own note-ons and note-offs go to the intermediate MIDI buffer.
//
// Audio thread only; prepare runs while no audio runs. Event lists have a fixed capacity,
// reserved by prepare: a step that would not fit is skipped, so nothing allocates.
class Arpeggiator
{
public:
    enum Mode : int32_t
    {
        Up = 0,
        Down,
        UpDown,
        Random,
    };

    static constexpr int kNumSteps = ProcessorParams::kNumArpSteps;
    static constexpr int64_t kNoHostStep = std::numeric_limits<int64_t>::min();

    struct PendingNoteOff
    {
        juce::uint8 note = 0;
        double time = 0.0;
    };

    struct TriggeredStepEvent
    {
        int32_t step = 0;
        int32_t note = 0;
        juce::uint8 velocity = 0;
        int32_t samplePosition = 0; // in the block
        double time = 0.0;          // samples, block clock
    };

    // What the arpeggiator takes from the block's transport.
    struct HostSync
    {
        double lastQuarterNotePosition = 0.0;
        bool advancing = false;      // the host's beat position moves
        bool startedOrJumped = false; // the transport started or jumped in this block
    };

    Arpeggiator();

    // Seeds the random order's draws (seeded from the clock when made).
    void reseed (uint32_t seed) noexcept { randomEngine.seed (seed); }

    // The sample rate; forgets the next step time and every queued note-off and triggered
    // step, and reserves room for eventCapacity entries per list.
    void prepare (double sampleRate, size_t eventCapacity);

    // The block's settings, steps and host sync.
    void applySettings (const ProcessorParams::Arpeggiator& settings,
                        const std::array<ProcessorParams::ArpStep, kNumSteps>& steps, const HostSync& sync) noexcept;

    // The transport started or jumped: the grid restarts at step 1 on the next step boundary
    // at or after `position` (samples), and queued note-offs and triggered steps are dropped.
    void resynchronise (double position, double tempo) noexcept;

    // One block at blockStart (samples) of numSamples: follows the input's note events and,
    // while keys are held, triggers the steps that fall into the block. When the arpeggiator
    // is off it forgets the held keys and resets the grid instead.
    void process (const juce::MidiBuffer& input, juce::MidiBuffer& intermediate, double blockStart, int numSamples,
                  double tempo);

    bool isEnabled() const noexcept { return enabled; }
    int getStepIndex() const noexcept { return stepIndex; }
    int getCurrentStep() const noexcept { return currentStep; }
    int getRateIndex() const noexcept { return rateIndex; }
    float getGate() const noexcept { return gate; }
    double getSampleRate() const noexcept { return sampleRate; }
    void setSampleRate (double newRate) noexcept { sampleRate = newRate; }
    const std::vector<int32_t>& getHeldNotes() const noexcept { return heldNotes; }
    const std::vector<TriggeredStepEvent>& getTriggeredSteps() const noexcept { return triggeredSteps; }

    // The entry of the note sequence the cursor names, for count notes.
    int getNoteIndexToPlay (int count) noexcept;
    // Moves the cursor on by the mode.
    void advanceNoteCursor (int count) noexcept;

private:
    void resetGrid() noexcept;
    void followNotes (const juce::MidiBuffer& input, int numSamples) noexcept;
    void runFreeRunning (double blockStart, int numSamples, double stepLength) noexcept;
    void runHostSynced (double blockStart, int numSamples, double samplesPerBeat, double beats,
                        double stepLength) noexcept;
    void triggerStep (int step, double time, double blockStart, int numSamples, double stepLength) noexcept;
    void emitOrQueueNoteOff (int note, double time, double blockStart, int numSamples) noexcept;
    void rebuildRandomOrder (int count) noexcept;
    int octaveCount() const noexcept { return std::max (octaves, 1); }

    double sampleRate = 44100.0;
    bool enabled = false;
    int32_t mode = Up;
    int32_t octaves = 1;
    int32_t rateIndex = 10;
    float gate = 0.5f;
    float swing = 0.0f;
    bool advancing = false;
    bool resyncRequest = false;
    double hostQuarterNotePosition = 0.0;
    int64_t lastHostStep = kNoHostStep;
    double lastHostQuarterNotePosition = std::numeric_limits<double>::quiet_NaN();
    std::array<bool, kNumSteps> stepOn{};
    std::array<float, kNumSteps> stepVelocity{};
    std::array<float, kNumSteps> stepGate{};
    std::vector<int32_t> heldNotes; // ascending, no duplicates
    int32_t stepIndex = 0;
    int32_t noteCursor = 0;
    int32_t currentStep = 0;
    double nextStepTime = -1.0;
    bool goingUp = true;
    std::vector<int32_t> randomOrder;
    std::vector<PendingNoteOff> pendingNoteOffs;
    std::vector<TriggeredStepEvent> triggeredSteps;
    std::mt19937 randomEngine;

    // The block's own note events, and what the block's first key press tells the grid.
    std::vector<ScheduledMidiEvent> blockEvents;
    bool heldEmptyAtBlockStart = false;
    bool firstNoteArrived = false;
    double firstNoteTime = 0.0;
};
