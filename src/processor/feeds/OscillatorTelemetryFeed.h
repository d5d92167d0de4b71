#pragma once

#include "processor/feeds/VisualizerTelemetry.h"

#include <array>
#include <cstdint>

// Fills the two oscillators' VisualizerTelemetry records once per audio block from the voice
// the processor follows for its displays (the most recently started one), and remembers what
// it needs of this block to measure the next block's changes.
//
// update: the audio thread. read: any thread.
class OscillatorTelemetryFeed
{
public:
    // What the block shows of the display voice.
    struct DisplayVoice
    {
        bool exists = false; // false before the first note
        bool active = false;
        float amplitudeEnvelope = 0.0f;
        // The voice's five visual values: pitch offset, cutoff (Hz), resonance, FM amount and
        // warp amount.
        std::array<float, 5> visualValues{};
    };

    // One oscillator's settings of the block.
    struct Oscillator
    {
        float unisonSpread = 0.0f;
        int32_t unisonVoices = 1;
        float zozFluxAmount = 0.0f;
    };

    // With an active voice both records take its envelope and visual values, their own
    // oscillator's unison settings and the changes since the previous block; an inactive one
    // zeroes the level, the pitch offset, the four change fields and the transient; without
    // a voice they stay. Either way both records take the phases of LFOs 1..4.
    void update (const DisplayVoice& voice, const std::array<Oscillator, 2>& oscillators,
                 const std::array<float, 4>& lfoPhases) noexcept;

    // Oscillator 1's record for osc 1, oscillator 2's for any other value.
    ORLUNE::Visualization::VisualizerTelemetry read (int osc) const noexcept
    {
        return published[osc == 1 ? 0 : 1].load();
    }

private:
    static constexpr float kTransientLevel = 0.01f;
    static constexpr float kCutoffMotionScale = 0.0001f;

    std::array<ORLUNE::Visualization::PublishedVisualizerTelemetry, 2> published;
    std::array<ORLUNE::Visualization::VisualizerTelemetry, 2> records; // the audio thread's copies

    // The previous block's values the changes are measured against.
    float previousLevel = 0.0f;
    float previousCutoff = 20000.0f;
    float previousFm = 0.0f;
    float previousWarp = 0.0f;
    std::array<float, 2> previousFlux{};
};
