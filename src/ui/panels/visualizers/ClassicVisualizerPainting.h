#pragma once

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/drawing/UnitClamp.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// The small drawing vocabulary the oscillator pictures share: limits, the nearest integer,
// the hash noise, alpha fractions, the two stroke styles and circles by centre and radius.
namespace OrluneUI::ClassicVisualizerPainting
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

using orlune::ui::clamp01;

// The integer nearest to x, halves away from zero.
inline int nearestInt (float x) noexcept
{
    return (int)std::round (x);
}

inline float fractionalPart (float x) noexcept
{
    return x - std::floor (x);
}

// A fixed pseudo-random value in -0.5 .. 0.5 for each x.
inline float hashNoise (float x) noexcept
{
    return fractionalPart (std::sin (x * 12.9898f) * 43758.547f) - 0.5f;
}

// The colour with its alpha replaced by a fraction (0 at or below 0, 255 at or above 1).
inline juce::Colour at (juce::Colour colour, float alpha) noexcept
{
    return withAlphaAmount (colour, alpha);
}

inline juce::PathStrokeType sharpStroke (float width)
{
    return juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}

inline juce::PathStrokeType roundStroke (float width)
{
    return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

inline juce::Rectangle<float> circleBox (juce::Point<float> c, float radius) noexcept
{
    return juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (c);
}

inline void strokeCircle (juce::Graphics& g, juce::Point<float> c, float radius, float width)
{
    g.drawEllipse (circleBox (c, radius), width);
}

inline void fillCircle (juce::Graphics& g, juce::Point<float> c, float radius)
{
    g.fillEllipse (circleBox (c, radius));
}

inline juce::Point<float> polar (juce::Point<float> c, float radius, float angle) noexcept
{
    return {c.x + radius * std::cos (angle), c.y + radius * std::sin (angle)};
}

// The six corners c + r (cos a, sin a) at 30, 90, ... 330 degrees: a corner at the top and
// one at the bottom.
inline void addPointyHexagon (juce::Path& path, juce::Point<float> c, float r)
{
    for (int k = 0; k < 6; ++k)
    {
        const auto p = polar (c, r, pi / 6.0f + (float)k * pi / 3.0f);
        if (k == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    path.closeSubPath();
}
} // namespace OrluneUI::ClassicVisualizerPainting
