#pragma once

#include "core/RealtimePublication.h"
#include "dsp/voice/ProcessorParams.h"
#include "processor/feeds/OscillatorTelemetryFeed.h"
#include "processor/feeds/VisualizerTelemetry.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <memory>

class DelayTelemetryFeed;
class GlobalModulation;
class Synth;
class WavetableSet;
class ZuzorudivEngine;
struct DelayTelemetry;

namespace ORLUNE::Visualization
{
struct ParallaxTelemetry;
struct RerareraTelemetry;
} // namespace ORLUNE::Visualization

// The records the audio block leaves for the interface's timers: both oscillators' display
// waveforms and telemetry records, and the delay record of each rack lane. Readers take them
// without a lock, except the display waveforms, which live under the processor's wavetable
// lock (the one that guards the loaded sets) together with the tables they draw.
//
// The audio block runs the feeds at its end; it allocates nothing and never waits for the
// wavetable lock. The message thread publishes the tables the waveforms draw.
class VisualizerFeeds
{
public:
    // Reads the block's parameters, modulation and display voice from the processor's
    // records, which outlive it. The waveforms start cleared, 1 channel x 256 samples.
    VisualizerFeeds (const juce::CriticalSection& wavetableLock, const ProcessorParams& params,
                     const GlobalModulation& modulation, const Synth& synth);
    ~VisualizerFeeds();

    // The step at the end of each audio block: the delay record of every lane of `rack` that
    // holds a delay, both display waveforms and both telemetry records. Audio thread.
    void run (double tempo, const ZuzorudivEngine& rack) noexcept;

    // The oscillator's (1, else 2) display waveform redrawn from its published table at its
    // modulated table position, when either changed since it was last drawn; nothing while
    // another thread holds the wavetable lock. Audio thread.
    void updateVisualizerBufferForUI (int osc) noexcept;

    // Makes `tables` (oscillator 1, 2) the tables the display waveforms draw: the audio block
    // reads them without the lock and never holds the last reference. The caller holds the
    // wavetable lock, so two threads publishing at once leave the newer choice in place.
    void publishTables_NoLock (std::array<std::shared_ptr<const WavetableSet>, 2> tables);

    // A copy of the oscillator's single-cycle display waveform (1 channel x 256 samples); for
    // another oscillator number `out` is cleared. Takes the wavetable lock. Any thread but the
    // audio thread.
    void copyWaveform (int osc, juce::AudioBuffer<float>& out) const;

    // The oscillator's (1, else 2) telemetry record as the last block left it. Any thread.
    ORLUNE::Visualization::VisualizerTelemetry readTelemetry (int osc) const noexcept
    {
        return oscillatorTelemetry.read (osc);
    }

    // The delay of a rack lane (0..7) as the last block that had one there left it (the initial
    // record before that); false for another lane or while that record is being rewritten (try
    // again). Each lane holds at most one delay, so each record has one reader. Any thread.
    bool readDelayTelemetry (int lane, DelayTelemetry& out) const noexcept;
    // Records written so far for a lane (0 for another lane). Any thread.
    uint32_t getDelayTelemetryWriteCount (int lane) const noexcept;

    // The oldest telemetry record of the Parallax (Rerarera) module of `rack` the editor
    // shows, taken out of its ring; false when there is no such module or nothing waits.
    // Message thread (the panels' timers).
    static bool readParallaxTelemetry (ZuzorudivEngine* rack, ORLUNE::Visualization::ParallaxTelemetry& telemetry);
    static bool readRerareraTelemetry (ZuzorudivEngine* rack, ORLUNE::Visualization::RerareraTelemetry& telemetry);

private:
    void updateDelayTelemetry (double tempo, const ZuzorudivEngine& rack) noexcept;
    void updateOscillatorTelemetry() noexcept;

    const juce::CriticalSection& wavetableLock;
    const ProcessorParams& params;
    const GlobalModulation& modulation;
    const Synth& synth;

    // Under wavetableLock.
    std::array<juce::AudioBuffer<float>, 2> waveforms;
    std::array<RealtimePublication<WavetableSet>, 2> tables;
    // Counts the publications of `tables`; the block redraws a waveform only when the table or
    // its position changed since it last drew it. Under wavetableLock.
    struct DrawnWaveform
    {
        bool valid = false;
        uint32_t tablesVersion = 0;
        float position = 0.0f;
    };
    uint32_t tablesVersion = 0;
    std::array<DrawnWaveform, 2> drawn{};

    OscillatorTelemetryFeed oscillatorTelemetry;
    std::array<std::unique_ptr<DelayTelemetryFeed>, ProcessorParams::kNumFxLanes> delayTelemetry;

    JUCE_DECLARE_NON_COPYABLE (VisualizerFeeds)
};
