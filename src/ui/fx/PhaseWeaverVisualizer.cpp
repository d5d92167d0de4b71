/*
 * Keeps recent traces in a ring buffer and draws them over one another under one shared
 * brightness, activity. Pushing a trace sets activity to full; the timer multiplies it down tick
 * by tick and, once it drops below the cut-off, empties the ring. Painting only reads that state.
 */
#include "ui/fx/PhaseWeaverVisualizer.h"

namespace Zuzorudiv
{
namespace
{
// Without a new trace, activity falls below kGoneBelow after 64 ticks, about one second at 16 ms
// each.
constexpr float kFadePerTick = 0.94f;
constexpr float kGoneBelow = 0.02f;
} // namespace

PhaseWeaverVisualizer::PhaseWeaverVisualizer()
{
    setOpaque (false);
    startTimer (frameIntervalMs);
}

PhaseWeaverVisualizer::~PhaseWeaverVisualizer()
{
    stopTimer();
}

void PhaseWeaverVisualizer::pushTrail (const juce::Path& unitPath, bool emphasised)
{
    trails[(size_t)writePosition] = {unitPath, emphasised};
    writePosition = (writePosition + 1) % maxTrails;
    trailCount = juce::jmin (trailCount + 1, maxTrails);
    activity = 1.0f;
    repaint();
}

const juce::Path& PhaseWeaverVisualizer::getNewestTrail() const noexcept
{
    static const juce::Path none;
    return trailCount > 0 ? trails[(size_t)((writePosition + maxTrails - 1) % maxTrails)].path : none;
}

void PhaseWeaverVisualizer::timerCallback()
{
    // A cleared, dark picture has nothing left to fade.
    if (activity <= 0.0f && trailCount == 0)
        return;
    activity *= kFadePerTick;
    if (activity < kGoneBelow)
    {
        activity = 0.0f;
        writePosition = 0;
        trailCount = 0;
    }
    repaint();
}

void PhaseWeaverVisualizer::paint (juce::Graphics& g)
{
    if (trailCount == 0 || activity <= 0.0f)
        return;
    const auto area = getLocalBounds().toFloat().reduced (4.0f);
    const float half = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f;
    if (half <= 0.0f)
        return;
    // The negative y factor turns the unit square's upward axis into the screen's downward one.
    const auto toScreen = juce::AffineTransform::scale (half, -half).translated (area.getCentre());

    // Oldest first, so the newest lies on top.
    for (int age = trailCount - 1; age >= 0; --age)
    {
        const auto& trail = trails[(size_t)((writePosition + maxTrails - 1 - age) % maxTrails)];
        // The newest trace has freshness 1; at age 16 it is 0.5, which squared leaves a quarter of
        // the opacity.
        const float freshness = 1.0f - (float)age / (float)maxTrails;
        const float opacity = activity * freshness * freshness * (trail.emphasised ? 1.0f : 0.8f);
        g.setColour (traceColour.withMultipliedAlpha (opacity));
        g.strokePath (trail.path, juce::PathStrokeType (age == 0 ? 1.6f : 1.0f), toScreen);
    }
}
} // namespace Zuzorudiv
