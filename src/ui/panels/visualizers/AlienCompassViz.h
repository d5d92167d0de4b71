#pragma once

#include "processor/feeds/VisualizerTelemetry.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include "ui/foundation/timing/ShowingTimer.h"

namespace OrluneUI
{
struct ThemeMaterials;
}

// The compass: an instrument-like picture in a pointy-top hexagon. Rings of rune diamonds
// turn with the LFOs, rows of glyph blocks flicker, nested hexagons rotate, a tick ring
// thickens with the FM amount, three arrowheads orbit, a circle follows the filter cutoff and
// a needle swings with the first LFO and flares on FM changes and transients. It draws
// nothing until the host's first waveform. It smooths on its own 16 ms timer and freezes
// while hidden. Message thread.
class AlienCompassViz : public juce::Component
{
public:
    // The smoothed values paint draws.
    struct RenderState
    {
        float time = 0.0f;     // seconds of animation, 1/60 per tick
        float presence = 0.0f; // 0 .. 1, rises once a waveform exists; gates the picture
        float levelSmooth = 0.0f;
        float fmSmooth = 0.0f;
        float tension = 0.0f; // the needle's strength: instant attack, 0.92 decay per tick
        float phase = 0.0f;   // unwrapped
        float cutoffNorm = 0.0f;
        float mutateAmount = 0.0f;
        float warpAmount = 0.0f;
        float lfoPhase1 = 0.0f, lfoPhase2 = 0.0f, lfoPhase3 = 0.0f, lfoPhase4 = 0.0f;
    };

    AlienCompassViz();
    ~AlienCompassViz() override;

    // Copies level, FM, warp, mutate, cutoff, the four LFO phases, FM change and transient,
    // and notes a waveform once `waveform` has a channel and at least 2 samples. Non-finite
    // fields count as their initial values.
    void pushTelemetry (const ORLUNE::Visualization::VisualizerTelemetry& telemetry,
                        const juce::AudioBuffer<float>& waveform);
    // The theme's display colours while its display theme kind is 1, else the compass's own.
    void applyThemeMaterials (const OrluneUI::ThemeMaterials& materials);

    RenderState getRenderState() const;
    bool hasWaveform() const;
    // The main colour (runes, glyphs, rings, ticks, arrowheads), the second (cutoff ghost,
    // needle) and the screen fill.
    juce::Colour getColourA() const noexcept;
    juce::Colour getColourB() const noexcept;
    juce::Colour getBackground() const noexcept;
    // The 16 ms animation timer; its callback runs one tick.
    OrluneUI::ShowingTimer& getAnimationTimer() noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlienCompassViz)
};
