#pragma once

#include "processor/feeds/VisualizerTelemetry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>
#include "ui/foundation/timing/ShowingTimer.h"

namespace OrluneUI
{
struct ThemeMaterials;
}

// The unison swarm: up to 16 glowing particles that spread out like an oscillator's unison
// voices, over a seed-of-life pattern of rotating circles, spokes and a pulsing core. Hosts
// push an input record from their timers; the swarm moves its particles on its own 16 ms
// timer with spring physics and a little random jitter, and freezes while hidden. Layout 0
// is the oscillator panel's hexagonal screen, 1 the master section's rectangular one.
// Message thread; pushInput, pushTelemetry, setColours and applyThemeMaterials take the
// input lock.
class HyperUnisonViz : public juce::Component
{
public:
    // What the host pushes.
    struct Input
    {
        float spread = 0.0f;      // how far the voices fan out sideways, 0 .. 1
        float swarmSpread = 0.0f; // how far they lift off the line
        float swarmDrive = 0.0f;  // the seed-of-life's rings, spokes and turn
        int voices = 1;
        float level = 0.0f;
        float warp = 0.0f;
        float motion = 0.0f; // 0 .. 1: speed, jitter and glow
    };

    struct Particle
    {
        float x = 0.0f, y = 0.0f;   // normalised, about -1 .. 1
        float vx = 0.0f, vy = 0.0f; // velocity
        float targetX = 0.0f, targetY = 0.0f;
        float size = 0.0f; // below 0.05 a particle is not drawn
        float baseAngle = 0.0f;
        bool orbiting = false; // idling on a Lissajous orbit rather than standing for a voice
    };

    HyperUnisonViz();
    ~HyperUnisonViz() override;

    void pushInput (const Input& input);
    // The oscillator panel's feed: unison spread and voices, the swarm fields, level, warp, and
    // motion = clamp (0.5 |warp| + |mutate| + |FM|, 0, 1). Non-finite fields count as their
    // initial values.
    void pushTelemetry (const ORLUNE::Visualization::VisualizerTelemetry& telemetry);
    Input getInput() const;

    // A host's own colours, which themes then leave alone.
    void setColours (juce::Colour primary, juce::Colour secondary);
    // The theme's display colours while its display theme kind is 1, else the swarm's own.
    void applyThemeMaterials (const OrluneUI::ThemeMaterials& materials);

    // 0 hexagonal screen, 1 rectangular screen.
    void setLayoutMode (int mode);
    int getLayoutMode() const noexcept;

    const std::vector<Particle>& getParticles() const noexcept;
    // The 16 ms animation timer; its callback runs one tick.
    OrluneUI::ShowingTimer& getAnimationTimer() noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HyperUnisonViz)
};
