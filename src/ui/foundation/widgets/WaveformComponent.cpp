/*
 * Draws the background and border, then joins the samples of channel 0 into one stroked line
 * spread evenly across the inset width.
 */
#include "ui/foundation/widgets/WaveformComponent.h"

#include <cmath>

WaveformComponent::WaveformComponent()
    : buffer (1, 2048)
{
    buffer.clear();
}

void WaveformComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (borderColour);
    g.drawRect (getLocalBounds().toFloat(), 1.0f);

    const int n = buffer.getNumChannels() > 0 ? buffer.getNumSamples() : 0;
    // A single sample would make n - 1 zero in the division below.
    if (n < 2)
        return;

    constexpr float inset = 4.0f;
    const float width = juce::jmax (0.0f, (float)getWidth() - 2.0f * inset);
    const float halfHeight = juce::jmax (0.0f, (float)getHeight() - 2.0f * inset) * 0.5f;
    const float middle = halfHeight + inset;
    const float* s = buffer.getReadPointer (0);
    // A sample that is not a number is drawn as 0.
    const auto value = [s] (int i) { return std::isfinite (s[i]) ? s[i] : 0.0f; };

    juce::Path trace;
    trace.preallocateSpace (3 * n);
    trace.startNewSubPath (inset, middle - value (0) * halfHeight);
    // In a 208 x 108 component the last sample lands at x = 204, +1 at y = 4 and -1 at y = 104.
    // Values beyond that range are not clamped and run past the inset.
    for (int i = 1; i < n; ++i)
        trace.lineTo (inset + (float)i / (float)(n - 1) * width, middle - value (i) * halfHeight);

    g.setColour (waveColour);
    g.strokePath (trace, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
