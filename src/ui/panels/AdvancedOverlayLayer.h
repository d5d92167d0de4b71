#pragma once

#include "processor/feeds/VisualizerTelemetry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include "ui/foundation/timing/ShowingTimer.h"

// The overlay of an oscillator's display: a transparent layer that draws, inside a hexagon,
// the wavetable-position ring and either the head-up picture (a level core with an onset ring,
// an LFO spiral, the cutoff arc, the FM constellation, warp and mutate rings, the Dedav
// triangle, the unison swarm and LFO trails) or the clockwork picture (a turning gear with
// spokes). Its owner writes the inputs below and asks for a repaint; its 60 Hz timer repaints
// it while it shows, is active and something moved since the last paint. Message thread.
class AdvancedOverlayLayer : public juce::Component, public OrluneUI::ShowingTimer
{
public:
    AdvancedOverlayLayer();
    ~AdvancedOverlayLayer() override;

    void paint (juce::Graphics&) override;
    // Repaints while the layer shows, is active and its inputs changed since the last paint
    // or the onset ring is still fading.
    void timerCallback() override;

    // Copies the record's fields level .. unison voices and the four LFO phases.
    void takeTelemetry (const ORLUNE::Visualization::VisualizerTelemetry& telemetry);

    // The FM constellation's dots: 4 at no FM, 64 from magnitude 1.
    int constellationDotCount() const noexcept;
    // The onset ring's radius as a fraction of the outer radius (0.436 on a fresh onset).
    float onsetRingRadius() const noexcept;

    int frameRateHz = 60;
    bool ringEnabled = true;
    bool coreEnabled = false;
    bool spiralEnabled = false;
    bool cutoffArcEnabled = false;
    bool constellationEnabled = false;
    bool warpRingEnabled = false;
    bool mutateRingEnabled = false;
    bool swarmEnabled = false;
    bool lfoTrailsEnabled = false;
    bool forgeEnabled = false;

    // The telemetry copy: fields level .. unisonVoices and the four LFO phases.
    float level = 0.0f;
    float signedOffset = 0.0f;
    float cutoffHz = 20000.0f;
    float resonance = 0.0f;
    float fmAmount = 0.0f;
    float warpAmount = 0.0f;
    float mutateAmount = 0.0f;
    float unisonSpread = 0.0f;
    int unisonVoices = 1;
    std::array<float, 4> lfoPhases{};

    float activity = 0.0f; // at or below 0.001 nothing is drawn or animated
    float phase = 0.0f;
    float wavetablePosition = 0.0f;
    bool forgeActive = false;

    // Transparent means the layer's own defaults.
    juce::Colour baseColour;
    juce::Colour accentColour;
    bool clockworkStyle = false;

    // Written by paint: the core's level at the last paint and the onset flash, which falls by
    // 0.08 per paint.
    float previousCoreLevel = 0.0f;
    float onsetFlash = 0.0f;

private:
    struct Inputs
    {
        bool ring, core, spiral, cutoffArc, constellation, warpRing, mutateRing, swarm, lfoTrails, forge, forgeOn,
            clockwork;
        float level, signedOffset, cutoffHz, resonance, fmAmount, warpAmount, mutateAmount, unisonSpread;
        int unisonVoices;
        std::array<float, 4> lfoPhases;
        float activity, phase, wavetablePosition;
        juce::Colour base, accent;
        bool operator== (const Inputs&) const = default;
    };
    Inputs currentInputs() const;

    Inputs painted{};
    bool onsetRingShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdvancedOverlayLayer)
};
