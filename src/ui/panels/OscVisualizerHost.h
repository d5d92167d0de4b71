#pragma once

#include "processor/feeds/VisualizerTelemetry.h"

#include <array>
#include <atomic>

class MirewhelpAudioProcessor;
namespace juce
{
class AudioProcessorValueTreeState;
}

// One oscillator's visualizer record: turns the processor's display values and the
// oscillator's parameters into the telemetry frame the pictures draw, once per refresh tick.
// The level is smoothed (0.85 / 0.15) and flags an onset when it rises faster than 0.06 per
// tick (divided by the key-flash sensitivity); the cutoff's change per tick becomes its
// motion. Parameters are looked up once, so an update allocates nothing. Message thread.
struct OscVisualizerHost
{
    // Oscillator 1, else 2; the parameters come from `parameters`.
    OscVisualizerHost (int oscillator, juce::AudioProcessorValueTreeState& parameters);

    // What the processor publishes for the displays.
    struct DisplayValues
    {
        float ampEnvelope = 0.0f; // the display voice's amplitude envelope
        float cutoffHz = 0.0f;    // filter 1's modulated cutoff; 0 before the first block
        std::array<float, 4> lfoPhases{};
    };

    void updateFromProcessor (const MirewhelpAudioProcessor& processor);
    // One update from published values and the oscillator's parameters.
    void update (const DisplayValues& published);

    int oscillatorNumber;
    float smoothedLevel = 0.0f;
    float previousLevel = 0.0f;
    float previousCutoff = 20000.0f;
    float keyFlashSensitivity = 1.0f;
    ORLUNE::Visualization::VisualizerTelemetry telemetry;

private:
    const std::atomic<float>* fmAmount;
    const std::atomic<float>* warpAmount;
    const std::atomic<float>* mutateAmount;
    const std::atomic<float>* unisonSpread;
    const std::atomic<float>* unisonVoices;
    const std::atomic<float>* resonance1;
    const std::atomic<float>* resonance2;
};
