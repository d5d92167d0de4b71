#pragma once

#include <juce_graphics/juce_graphics.h>

// The dynamic EQ graph's scales: where the plot sits in each view, and how frequencies and
// levels map into it.
namespace Zuzorudiv::OrluneEQDisplay
{
struct GraphScale
{
    juce::Rectangle<float> plot;
    float eqTopDb = 16.0f, eqBottomDb = -24.0f;
    float spectrumTopDb = 26.0f, spectrumBottomDb = -54.0f;
    int sampleCount = 150;

    // The compact card's plot, or the focused view's for a graph `componentWidth` wide
    // (never narrower than 788 px).
    static GraphScale forView (bool compact, int componentWidth);

    // 20 Hz at the plot's left edge, 20 kHz at its right, logarithmic between; a frequency
    // outside (or not finite) sits on the nearer edge.
    float xOfFrequency (double frequencyHz) const;
    // A level on the EQ scale (the top is 0 when the scale has no height).
    float yOfDb (double db) const;
    // Curve sample i of sampleCount: its x and frequency.
    float sampleX (int i) const;
    double sampleFrequency (int i) const;
};
} // namespace Zuzorudiv::OrluneEQDisplay
