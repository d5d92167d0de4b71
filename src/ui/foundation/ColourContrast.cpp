/*
 * Turns sRGB colours into relative luminance, luminance pairs into a contrast ratio, and uses that
 * ratio to pick the ink that stands out most on a plate.
 */
#include "ui/foundation/ColourContrast.h"

#include <cmath>

namespace OrluneUI
{
namespace
{
float linearChannel (juce::uint8 value) noexcept
{
    const float c = (float)value / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow ((c + 0.055f) / 1.055f, 2.4f);
}
} // namespace

float relativeLuminance (juce::Colour colour) noexcept
{
    return 0.2126f * linearChannel (colour.getRed()) + 0.7152f * linearChannel (colour.getGreen()) +
           0.0722f * linearChannel (colour.getBlue());
}

float contrastRatio (juce::Colour a, juce::Colour b) noexcept
{
    const float la = relativeLuminance (a), lb = relativeLuminance (b);
    return (juce::jmax (la, lb) + 0.05f) / (juce::jmin (la, lb) + 0.05f);
}

juce::Colour readableInk (juce::Colour plate, std::initializer_list<juce::Colour> candidates) noexcept
{
    const auto opaquePlate = plate.withAlpha (1.0f);
    // An empty list returns the opaque plate itself. Any ratio is at least 1, so the first
    // candidate always replaces this start value. On a plate of grey 128 (luminance about 0.216),
    // white scores about 3.9 and black about 5.3, so black wins.
    juce::Colour best = opaquePlate;
    float bestRatio = 0.0f;
    for (const auto candidate : candidates)
    {
        const auto ink = opaquePlate.overlaidWith (candidate);
        const float ratio = contrastRatio (ink, opaquePlate);
        if (ratio > bestRatio)
        {
            best = ink;
            bestRatio = ratio;
        }
    }
    return best;
}
} // namespace OrluneUI
