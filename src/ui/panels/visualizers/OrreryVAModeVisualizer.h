#pragma once

#include "processor/atlas/AtlasClock.h"
#include "processor/feeds/VisualizerTelemetry.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include "ui/foundation/timing/ShowingTimer.h"

// The picture of a virtual-analog oscillator: a small orrery in a hexagonal window. A sun in
// the centre, a tilted diamond in front of it carrying a live trace of the waveform, up to six
// elliptical orbits (one per unison voice) modulated by the same waveform, two sweeping arcs
// (time and filter cutoff) and FM satellites. The host feeds it on its own timer; it smooths
// its inputs and animates on a 16 ms timer. Message thread.
class OrreryVAModeVisualizer : public juce::Component, public OrluneUI::ShowingTimer
{
public:
    // The clock gives milliseconds; empty means the high-resolution counter.
    explicit OrreryVAModeVisualizer (orlune::ui::AtlasMillisecondClock clock = {});
    ~OrreryVAModeVisualizer() override;
    // Another clock from now on (empty: the high-resolution counter).
    void setClock (orlune::ui::AtlasMillisecondClock newClock)
    {
        clock = newClock ? std::move (newClock) : orlune::ui::makeHighResolutionAtlasClock();
    }

    // Takes the telemetry as the smoothing targets, and channel 0 of the waveform, resampled
    // to 256 points, at most once every 16 ms. Non-finite inputs count as their initial
    // values (samples as 0).
    void pushTelemetry (const ORLUNE::Visualization::VisualizerTelemetry& telemetry,
                        const juce::AudioBuffer<float>& waveform);
    // Stores both and repaints when either changed.
    void setThemeColours (juce::Colour primary, juce::Colour secondary);

    bool hasWaveform() const noexcept { return hasData; }
    const juce::AudioBuffer<float>& getDisplayBuffer() const noexcept { return displayBuffer; }

    void paint (juce::Graphics&) override;
    void resized() override {}
    // Advances the smoothing and the animation one frame; nothing while not showing.
    void timerCallback() override;
    void stoppedShowing() override { lastTickSeconds = -1.0; }

    juce::Colour primaryColour{0xFF1CA3F7u};
    juce::Colour secondaryColour{0xFFE39A28u};

private:
    enum Input
    {
        level,
        detune,
        swarmSpread,
        swarmDrive,
        spread,
        warp,
        mutate,
        logCutoff,
        resonance,
        fm,
        fmMagnitude,
        transient,
        cutoffMotion,
        transpose,
        auxLevel,
        voices,
        numInputs
    };

    void paintDiamond (juce::Graphics&, juce::Point<float> c, float L, float phi, float G0, float G1, juce::Colour core,
                       const std::array<float, numInputs>& v);
    void paintOrbits (juce::Graphics&, juce::Point<float> c, float m, float V, const std::array<float, numInputs>& v);

    orlune::ui::AtlasMillisecondClock clock;
    juce::AudioBuffer<float> displayBuffer{1, 256};
    juce::AudioBuffer<float> resampleBuffer;
    std::uint32_t lastWaveformMs = 0;
    bool hasData = false;
    std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, numInputs> inputs;
    std::array<float, 4> lfoPhases{};
    double lastTickSeconds = -1.0;
    float orbitAngle = 0.0f;
    float arcPhase = 0.0f;
    float drift = 0.0f;
    float energy = 0.0f;

    // Geometry refilled in place by every paint.
    juce::Path hexPath, shapePath, linePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrreryVAModeVisualizer)
};
