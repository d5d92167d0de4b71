#pragma once

#include <juce_graphics/juce_graphics.h>

// Alpha-byte replacement as the palettes and materials write it ("white α 1A", "accent α 80"):
// the colour keeps its red, green and blue and takes the given alpha byte.
namespace OrluneUI
{
inline juce::Colour withAlphaByte (juce::Colour colour, juce::uint8 alpha) noexcept
{
    return colour.withAlpha (alpha);
}

inline juce::Colour whiteWithAlpha (juce::uint8 alpha) noexcept
{
    return juce::Colours::white.withAlpha (alpha);
}

// The colour with its alpha multiplied by a factor, rounded, at most 255.
inline juce::Colour withScaledAlpha (juce::Colour colour, float factor) noexcept
{
    return colour.withAlpha ((juce::uint8)juce::jmin (255, juce::roundToInt ((float)colour.getAlpha() * factor)));
}

// The colour with its alpha replaced by an amount: 0 at or below 0, 255 at or above 1 (NaN
// counts as 0), else 255 x amount rounded.
inline juce::Colour withAlphaAmount (juce::Colour colour, float amount) noexcept
{
    const int alpha = amount > 0.0f ? (amount >= 1.0f ? 255 : juce::roundToInt (amount * 255.0f)) : 0;
    return colour.withAlpha ((juce::uint8)alpha);
}

inline juce::Colour blackWithAlpha (juce::uint8 alpha) noexcept
{
    return juce::Colours::black.withAlpha (alpha);
}
} // namespace OrluneUI
