#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// The colour notation of the Key Seal page's drawing: a colour with its alpha scaled, a
// colour at a fixed alpha, and a mix of two colours.
namespace KeysealPanelColours
{
// The colour with its alpha multiplied by `factor`, rounded and capped at 255.
inline juce::Colour times (juce::Colour colour, float factor)
{
    return colour.withAlpha ((juce::uint8)juce::jlimit (0, 255, (int)std::lround ((float)colour.getAlpha() * factor)));
}

// The colour's red, green and blue at alpha `alpha` (0..255).
inline juce::Colour at (juce::Colour colour, int alpha) { return colour.withAlpha ((juce::uint8)alpha); }
inline juce::Colour at (juce::uint32 argb, int alpha) { return at (juce::Colour (argb), alpha); }

// `a` moved `t` of the way towards `b`.
inline juce::Colour mix (juce::Colour a, juce::Colour b, float t) { return a.interpolatedWith (b, t); }
} // namespace KeysealPanelColours
