#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <vector>

// The oscillator's current waveform as a six-fold picture: each 60-degree sector of a
// hexagonal screen draws the whole cycle once, in two counter-rotating rings of petals (the
// primary ring turns clockwise at 0.5 rad/s out to the hexagon, the secondary the other way
// at half the speed within about 60 % of it), inside a pulsing outline. Passive: the owner
// writes the public members and repaints from its own timer. Message thread.
class WavetableVisualizer : public juce::Component
{
public:
    WavetableVisualizer();

    void paint (juce::Graphics&) override;

    // One cycle of the waveform, nominally -1..1 (1 channel x 1024 samples, cleared).
    juce::AudioBuffer<float> waveform;
    juce::Colour primaryColour{0xFF20A0E0u};   // the clockwise rings
    juce::Colour secondaryColour{0xFFD05C00u}; // the counter-clockwise rings and the outline
    // The current theme's screen colours; the screen is filled only when `themed`.
    OrluneUI::DisplayScreenPalette display;
    bool themed = false;
    // Set (exchanged) by the owner once `waveform` holds a waveform; nothing is drawn before.
    std::atomic<bool> hasWaveform{false};
    // Set by the owner while an opaque layer lies over the whole picture: nothing is drawn
    // then, so the layer's own animation does not pay for a picture no one sees.
    bool coveredByLayer = false;

private:
    // Fills `path` with the six sectors of one petal layer: the ring scaled by `scale`, turned
    // by `phase` radians, each sector closed into a wedge at the centre when `wedges`.
    void buildPetals (juce::Path& path, float scale, float phase, bool wedges) const;
    // Refreshes the per-sample angles and radii from the waveform.
    void prepareSamples (int numSamples);

    // Kept between paints so that their memory is allocated once.
    juce::Path layerPaths[6];
    std::vector<float> cosines, sines; // of each sample's angle within its sector
    std::vector<float> radii;          // of each sample, as a fraction of the ring's radius
    juce::Point<float> centre;
    float ringRadius = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableVisualizer)
};
