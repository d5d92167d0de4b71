#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The head-up overlay of an oscillator's display: a transparent layer that draws rings, arcs
// and trails from a copy of the oscillator's telemetry and repaints itself at 60 Hz while it
// is visible and active. Its owner writes the inputs below and asks for a repaint; its drawing
// comes with the overlay visualization modes. Message thread.
class AdvancedOverlayLayer : public juce::Component, public juce::Timer
{
public:
    AdvancedOverlayLayer();
    ~AdvancedOverlayLayer() override;

    void paint (juce::Graphics&) override {}
    // Repaints while the layer's own visible flag is set and it is active.
    void timerCallback() override;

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

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdvancedOverlayLayer)
};
