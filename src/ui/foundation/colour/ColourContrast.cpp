/*
 * Measures contrast between colours and picks or adjusts inks by it. Channels are made linear,
 * weighted into a luminance and compared as a ratio, which the other colour functions build on.
 * Those functions first make the plate opaque and lay the ink over it, because the ratio ignores
 * alpha.
 */
#include "ui/foundation/colour/ColourContrast.h"

#include <cmath>

namespace OrluneUI
{
namespace
{
float linearChannel (juce::uint8 value) noexcept
{
    const float c = (float)value / 255.0f;
    // Undoes the sRGB encoding. Bytes up to 10 (10 / 255 = 0.039) take the straight part, higher
    // ones the power curve.
    return c <= 0.04045f ? c / 12.92f : std::pow ((c + 0.055f) / 1.055f, 2.4f);
}
} // namespace

float relativeLuminance (juce::Colour colour) noexcept
{
    // The weights add up to 1, so white comes out as 1.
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
    // With no candidates, the opaque plate itself is returned.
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

juce::Colour inkReaching (juce::Colour ink, juce::Colour plate, float minimum) noexcept
{
    const auto opaquePlate = plate.withAlpha (1.0f);
    const auto composite = opaquePlate.overlaidWith (ink);
    // An ink that already reaches the minimum keeps its alpha; only a changed ink becomes opaque.
    if (ink.isTransparent() || contrastRatio (composite, opaquePlate) >= minimum)
        return ink;

    // Away from the plate on the ink's own side: towards white for an ink lighter than the
    // plate, black for a darker one. When that side cannot reach the line, the other extreme
    // is as far as the ink can go.
    const auto white = juce::Colours::white, black = juce::Colours::black;
    const bool lighter = relativeLuminance (composite) >= relativeLuminance (opaquePlate);
    const auto target = lighter ? white : black;
    if (contrastRatio (target, opaquePlate) < minimum)
    {
        const auto other = lighter ? black : white;
        return contrastRatio (other, opaquePlate) > contrastRatio (target, opaquePlate) ? other : target;
    }
    // Bisects the mix towards the target. `high` always reaches the minimum, as the full target
    // was checked above. If 0.5 reaches it, 0.25 is tried next; 16 halvings narrow the gap to
    // 1/65536.
    float low = 0.0f, high = 1.0f;
    for (int step = 0; step < 16; ++step)
    {
        const float middle = 0.5f * (low + high);
        if (contrastRatio (composite.interpolatedWith (target, middle), opaquePlate) >= minimum)
            high = middle;
        else
            low = middle;
    }
    // Uses `high`, since `low` may still fall short.
    return composite.interpolatedWith (target, high);
}

juce::Colour inkReaching (juce::Colour ink, std::initializer_list<juce::Colour> plates, float minimum) noexcept
{
    // Each plate starts from the ink left by the one before, so plates alike in tone push it the
    // same way.
    for (const auto plate : plates)
        ink = inkReaching (ink, plate, minimum);
    return ink;
}
bool isLargeText (float height, bool bold) noexcept
{
    // At 20 px, bold text is large and plain text is not.
    return height >= 24.0f || (bold && height >= 18.66f);
}

float inkContrastFor (float height, bool bold) noexcept
{
    if (isLargeText (height, bold))
        return largeTextContrast + 0.3f;
    // Gives 5.0 for bold and 5.7 for plain text, against 3.3 for large text above.
    return bodyTextContrast + (bold ? 0.5f : 1.2f);
}

bool plainSmallTextReads (juce::Colour ink, juce::Colour plate) noexcept
{
    const auto opaquePlate = plate.withAlpha (1.0f);
    const auto composite = opaquePlate.overlaidWith (ink);
    // Both conditions must hold: white on black (21) passes, while black on white has the same
    // ratio but fails as the darker ink.
    return relativeLuminance (composite) > relativeLuminance (opaquePlate) && contrastRatio (composite, opaquePlate) >= 9.0f;
}
} // namespace OrluneUI
