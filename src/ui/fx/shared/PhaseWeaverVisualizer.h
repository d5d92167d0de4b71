#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include "ui/foundation/timing/ShowingTimer.h"

namespace Zuzorudiv
{
// The phase trace of the FX visualizer host: the stereo image of a module's output as the
// last 32 left/right trails inside a hexagon, each a path in unit coordinates (-1..1 on both
// axes, left across, right up), the newest brightest. A new trail lights the picture; on its
// own 16 ms timer the light fades and, once gone, the ring is cleared. Each trail's three
// strokes are rasterised once, when it arrives or the size changes, so a paint only fills
// them. Not opaque. Message thread.
class PhaseWeaverVisualizer : public juce::Component, public OrluneUI::ShowingTimer
{
public:
    static constexpr int maxTrails = 32;
    static constexpr int frameIntervalMs = 16;
    // Fine decimation: a trail takes every (samples / 512)-th sample, else every (samples / 256)-th.
    static constexpr int finePointsPerTrail = 512;
    static constexpr int coarsePointsPerTrail = 256;

    PhaseWeaverVisualizer();
    ~PhaseWeaverVisualizer() override;

    // The trail of one block: left (channel 0) against right (channel 1, or channel 0 again for
    // one channel), both divided by the block's peak and limited to -1..1, from every
    // max(1, samples / pointsPerTrail)-th sample. Empty for a silent block or one that gives
    // fewer than two points.
    static juce::Path trailFromBlock (const juce::AudioBuffer<float>& block, int pointsPerTrail);

    // Adds the block's trail (every (samples / 512)-th sample); a silent or one-sample block
    // adds nothing.
    void pushSnapshot (const juce::AudioBuffer<float>& block);
    // Stores the trail as the newest (the oldest of 32 goes) and lights the picture; a path
    // without a segment is ignored. `emphasised` is the host's transient mark; trails are
    // drawn by their age alone.
    void pushTrail (const juce::Path& unitPath, bool emphasised);
    int getTrailCount() const noexcept { return trailCount; }
    // The newest trail, or an empty path when there is none.
    const juce::Path& getNewestTrail() const noexcept;
    // The picture's light, 0..1.
    float getActivity() const noexcept { return activity; }

    // One 16 ms fade step: the light falls by 0.94 and, below 0.02, the ring is emptied.
    // Repaints every second step (and when the ring empties).
    void advanceFade();

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Colour traceColour{juce::Colours::magenta};
    bool fineDecimation = true;

private:
    // The ring slot's trail and its three strokes (4, 2 and 1 px) in device pixels, clipped
    // to the hexagon; the strokes are null while the component has no size.
    struct Trail
    {
        juce::Path path;
        std::array<std::unique_ptr<juce::EdgeTable>, 3> strokes;
    };

    void timerCallback() override;
    void stoppedShowing() override;
    juce::Rectangle<int> rasterBounds() const;
    void rebuildCoverage();
    void rasterise (Trail& trail) const;

    std::array<Trail, maxTrails> trails;
    int writePosition = 0;
    int trailCount = 0;
    float activity = 1.0f;
    int fadeSteps = 0;
    juce::Path clipHexagon;
    std::unique_ptr<juce::EdgeTable> hexagonCoverage;
    float rasterScale = 1.0f; // device pixels per component pixel of the cached strokes
    juce::Image trailLayer;   // reused by every paint

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhaseWeaverVisualizer)
};
} // namespace Zuzorudiv
