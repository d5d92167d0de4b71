#include "ui/panels/PrismCoreGeometry.h"

#include <cmath>

namespace PrismCoreGeometry
{
Bands bandsFor (int w, int h)
{
    w = juce::jmax (w, 0);
    h = juce::jmax (h, 0);

    Bands b;
    b.width = w;
    b.height = h;
    b.headerHeight = juce::jmin (h, 24);
    const int footerHeight = juce::jmin (h - b.headerHeight, 65);
    b.footerTop = h - footerHeight;
    b.innerWidth = juce::jmax (w - 8, 0);
    const int innerFooterHeight = juce::jmax (footerHeight - 8, 0);
    b.selectorHeight = juce::jmin (innerFooterHeight, 20);
    b.selectorWidth = juce::jmin (b.innerWidth, 112);
    b.controlRowTop = b.footerTop + b.selectorHeight + 8;
    b.controlRowHeight = juce::jmax (innerFooterHeight - b.selectorHeight - 4, 0);

    b.frame = {4.0f, 3.0f, (float)juce::jmax (w - 8, 0), (float)juce::jmax (h - 6, 0)};
    b.innerFrame = {7.0f, 6.0f, (float)juce::jmax (w - 14, 0), (float)juce::jmax (h - 12, 0)};
    b.topStrip = {b.innerFrame.getX(), 6.0f, b.innerFrame.getWidth(), (float)juce::jmax (b.headerHeight - 2 - 6, 0)};

    const float coreTop = (float)juce::jmax (6, b.headerHeight + 4);
    const float coreBottom = juce::jmin ((float)(b.footerTop - 4), b.innerFrame.getBottom());
    b.coreArea = {b.innerFrame.getX(), coreTop, b.innerFrame.getWidth(), juce::jmax (coreBottom - coreTop, 0.0f)};
    return b;
}

juce::Rectangle<int> selectorBounds (const Bands& b)
{
    return {(b.innerWidth - b.selectorWidth) / 2 + 4, b.footerTop + 4 + (b.selectorHeight - 17) / 2, b.selectorWidth,
            17};
}

juce::Rectangle<int> centredControl (const Bands& b)
{
    return {(b.innerWidth - 28) / 2 + 4, b.controlRowTop + (b.controlRowHeight - 28) / 2, 28, 28};
}

std::array<juce::Rectangle<int>, 4> controlRow (const Bands& b)
{
    const int half = b.innerWidth / 2;
    const int y = b.controlRowTop + (b.controlRowHeight - 28) / 2;
    return {juce::Rectangle<int> (half - 61, y, 28, 28), juce::Rectangle<int> (half - 27, y, 28, 28),
            juce::Rectangle<int> (half + 7, y, 28, 28), juce::Rectangle<int> (half + 41, y, 28, 28)};
}

juce::Rectangle<int> cornerButton (int w, int h, Corner corner)
{
    const int top = juce::jmin (h, 24);
    const bool upper = corner == Corner::topLeft || corner == Corner::topRight;
    const bool left = corner == Corner::topLeft || corner == Corner::bottomLeft;
    const int y = upper ? top + 10 : h - juce::jmin (h - top, 65) - 32;
    return {left ? 12 : w - 34, y, 22, 22};
}

juce::Rectangle<int> autoBadgeBounds (const Bands& b)
{
    if (b.width <= 0 || b.height <= 0)
        return {};

    const auto core = b.coreArea;
    const float centreX = (float)(int)core.getCentreX();
    const float centreY = core.getCentreY();
    const float coreRadius = 0.45f * juce::jmin (core.getWidth(), core.getHeight());
    const float ceiling = (b.topStrip.getWidth() > 0.0f && b.topStrip.getHeight() > 0.0f)
                              ? b.topStrip.getBottom() + 4.0f
                              : 28.0f;
    const int y = juce::roundToInt (ceiling + ((centreY - coreRadius - 2.0f) - ceiling - 12.0f) / 2.0f);
    const juce::Rectangle<int> badge ((int)centreX - 19, y, 38, 12);
    const juce::Rectangle<int> allowed (4, 2, juce::jmax (b.width - 8, 0), juce::jmax (b.height - 4, 0));
    return badge.constrainedWithin (allowed);
}

Shapes shapesFor (int w, int h)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    const int available = juce::jmax (h - 89, 0);
    const juce::Point<float> centre ((float)(w / 2), (float)(available / 2 + 24));
    const float radius = 0.45f * (float)juce::jmin (available, juce::jmax (w, 0));

    Shapes s;
    s.outer.addPolygon (centre, 6, radius, pi / 6.0f);
    s.inner = s.outer;
    s.inner.applyTransform (juce::AffineTransform::scale (0.92f, 0.92f, centre.x, centre.y));

    const float core = 0.35f * radius;
    for (int i = 0; i < 6; ++i)
    {
        const float angle = (float)i * pi / 3.0f;
        const juce::Point<float> direction (std::cos (angle), std::sin (angle));
        s.spokes[(size_t)i].startNewSubPath (centre + direction * (core + 8.0f + 3.0f * (float)i));
        s.spokes[(size_t)i].lineTo (centre + direction * (core + 23.0f + 3.0f * (float)i));
    }
    return s;
}

juce::AffineTransform flipTransform (float p, float cx)
{
    const float s = std::sin (p * juce::MathConstants<float>::pi);
    const float c = std::abs (std::cos (p * juce::MathConstants<float>::pi));
    const float shear = p < 0.5f ? -0.16f * s : 0.16f * s;
    return {c, shear, (1.0f - c) * cx, 0.0f, 1.0f, 0.0f};
}

std::array<PulseRing, 4> pulseRings (float t, bool zozFlux)
{
    static constexpr float delays[] = {0.0f, 0.18f, 0.36f, 0.54f};
    static constexpr float diameters[] = {0.4f, 0.65f, 0.9f, 1.15f};
    std::array<PulseRing, 4> rings;
    for (size_t k = 0; k < rings.size(); ++k)
    {
        const float tk = juce::jlimit (0.0f, 1.0f, t - delays[k]);
        rings[k].diameterFactor = diameters[k];
        rings[k].alpha = tk <= 0.0f ? 0.0f : (1.0f - tk) * (zozFlux ? 0.36f : 0.45f);
        rings[k].colour = !zozFlux ? juce::Colour (0xffd86a00) : (k % 2 == 0 ? juce::Colour (0xff8b7bff)
                                                                             : juce::Colour (0xffd08a33));
    }
    return rings;
}

float pulseGrow (float t, juce::Rectangle<float> coreArea)
{
    const float rest = 1.0f - t;
    return (1.0f - rest * rest * rest) * 0.6f * juce::jmin (coreArea.getWidth(), coreArea.getHeight());
}

juce::Path autoBadgeShape (float w, float h)
{
    const float c = juce::jmin (0.35f * h, 5.0f);
    juce::Path p;
    p.startNewSubPath (c + 1.0f, 1.0f);
    p.lineTo (w + 1.0f - c, 1.0f);
    p.lineTo (w + 1.0f, h / 2.0f + 1.0f);
    p.lineTo (w + 1.0f - c, h + 1.0f);
    p.lineTo (c + 1.0f, h + 1.0f);
    p.lineTo (1.0f, h / 2.0f + 1.0f);
    p.closeSubPath();
    return p;
}
} // namespace PrismCoreGeometry
