#pragma once

#include "dsp/fx/ParallaxTelemetry.h"
#include "ui/foundation/drawing/UnitClamp.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// The colour, number and rectangle helpers the parallax field's painters share.
namespace orlune::ui::parallax
{
using Telemetry = ORLUNE::Visualization::ParallaxTelemetry;
using Rect = juce::Rectangle<float>;

// The colour with its alpha byte set from a fraction, limited to 0..1.
inline juce::Colour at (juce::Colour colour, float alpha)
{
    return colour.withAlpha ((juce::uint8)juce::roundToInt (juce::jlimit (0.0f, 1.0f, alpha) * 255.0f));
}

inline juce::Colour atByte (juce::Colour colour, int alpha)
{
    return colour.withAlpha ((juce::uint8)alpha);
}

inline const juce::Colour transparentWhite = juce::Colours::white.withAlpha ((juce::uint8)0);

inline float finiteOrZero (float value)
{
    return std::isfinite (value) ? value : 0.0f;
}

using orlune::ui::finiteClamp01;

inline float clampSigned (float value)
{
    return juce::jlimit (-1.0f, 1.0f, finiteOrZero (value));
}

// A rectangle grown by dx and dy on each side; sizes never below 0.
inline Rect grown (Rect r, float dx, float dy)
{
    return {r.getX() - dx, r.getY() - dy, juce::jmax (0.0f, r.getWidth() + 2.0f * dx),
            juce::jmax (0.0f, r.getHeight() + 2.0f * dy)};
}

inline Rect centred (float cx, float cy, float w, float h)
{
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

inline void fillHorizontalGradient (juce::Graphics& g, Rect r, juce::Colour left, juce::Colour right, float corner)
{
    g.setGradientFill (juce::ColourGradient (left, r.getX(), r.getCentreY(), right, r.getRight(), r.getCentreY(), false));
    g.fillRoundedRectangle (r, corner);
}

inline void fillVerticalGradient (juce::Graphics& g, Rect r, juce::Colour top, juce::Colour bottom, float corner)
{
    g.setGradientFill (juce::ColourGradient (top, r.getCentreX(), r.getY(), bottom, r.getCentreX(), r.getBottom(), false));
    g.fillRoundedRectangle (r, corner);
}
} // namespace orlune::ui::parallax
