#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/foundation/timing/ShowingTimer.h"

namespace OrluneUI::ArpCore
{
// The arpeggiator page's small animated emblem: a chamfered badge with two slowly turning,
// breathing rose curves, six spokes, a hexagon and a pulsing dot. It shows no data and
// takes no clicks. Its owner copies the page's material into `material` when it paints and
// starts the timer (41 ms); the phase moves only while the emblem shows, so a hidden emblem
// neither animates nor catches up later. Message thread.
class MiniRozevorozuCore : public juce::Component, public OrluneUI::ShowingTimer
{
public:
    MiniRozevorozuCore();
    ~MiniRozevorozuCore() override;

    void paint (juce::Graphics&) override;

    // The sizes a paint derives from the component's bounds.
    struct Geometry
    {
        float width, height, side, radius, cornerCut;
        juce::Point<float> centre;
    };
    static Geometry geometryFor (int width, int height) noexcept;

    // One closed rose curve of 73 points around `centre`: radius
    // scale × (0.74 + 0.16 sin (6θ + a) + 0.045 sin (12θ + b)), turned by `turn`.
    static juce::Path roseCurve (juce::Point<float> centre, float scale, float a, float b, float turn);

    // One timer step at `nowMs`: the time since the last step, at most 250 ms, moves the
    // phase by 0.55 per second and repaints, only while the emblem shows.
    void advanceTo (double nowMs);

    double getPhase() const noexcept { return phase; }

    void timerCallback() override;

    ArpCoreMaterial material;

private:
    // The chamfered badge and its bevel: what does not move.
    void paintBadge (juce::Graphics&, const Geometry&) const;

    OrluneUI::LayerImageCache badgeCache;
    double phase = 0.0;
    double lastTick;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MiniRozevorozuCore)
};
} // namespace OrluneUI::ArpCore
