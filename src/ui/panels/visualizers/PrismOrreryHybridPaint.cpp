#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float hostPi = juce::MathConstants<float>::pi;
constexpr float hostTwoPi = juce::MathConstants<float>::twoPi;
} // namespace

void PrismOrreryHybrid::Impl::paint (juce::Graphics& g)
{
    paintBackdrop (g);

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (hexFramePath);
    if (atlasEnabled || hostMode == HostMode::Sample)
        return;

    const auto frame = hexFramePath.getBounds();
    paintStars (g, frame, nowSeconds());
    paintRingsAndMarker (g, frame);
    if (ghostActive && ghostLabel.isNotEmpty())
        paintGhost (g, frame);
}

void PrismOrreryHybrid::Impl::paintBackdrop (juce::Graphics& g)
{
    const auto& display = themeMaterials.display;
    const juce::Colour start = themedDisplays ? display.bezel : juce::Colour (0xFF131314u);
    const juce::Colour end = themedDisplays ? display.screenDeep : juce::Colour (0xFF222224u);
    const juce::Colour inner = themedDisplays ? display.screen : juce::Colour (0xFF111213u);
    const auto area = getLocalBounds().toFloat();

    OrluneUI::LayerKey key;
    key.add (area).add (start).add (end).add (inner).add ((std::uint32_t)hexSides).add (hexInset);
    backdropCache.draw (g, key, area,
                        [&] (juce::Graphics& layer)
                        {
                            ++backdropPaints;
                            layer.fillAll (juce::Colours::transparentBlack);
                            juce::DropShadow (juce::Colour (0xB2000000u), 8, {0, 4}).drawForPath (layer, hexPath);
                            const auto b = hexPath.getBounds();
                            layer.setGradientFill (juce::ColourGradient (start, b.getTopLeft(), end, b.getBottomRight(), false));
                            layer.fillPath (hexPath);
                            layer.setColour (inner);
                            layer.fillPath (hexFramePath);
                            juce::DropShadow (juce::Colour (0x80000000u), 4, {0, 2}).drawForPath (layer, hexFramePath);
                        });
}

juce::Path PrismOrreryHybrid::Impl::starOutline (const Star& s)
{
    // A triangle, a hexagon or a cross by the star's place; nearer stars are smaller.
    const float q = 1.0f + (1.0f - s.depth) * 1.1f;
    juce::Path shape;
    switch ((int)(s.x * 100.0f) % 3)
    {
        case 0:
            shape.startNewSubPath (0.0f, -0.8f * q);
            shape.lineTo (0.7f * q, 0.4f * q);
            shape.lineTo (-0.7f * q, 0.4f * q);
            shape.closeSubPath();
            break;
        case 1: shape.addPolygon ({}, 6, q, hostPi / 6.0f); break;
        default:
            shape.startNewSubPath (0.0f, -q);
            shape.lineTo (0.0f, q);
            shape.startNewSubPath (-q, 0.0f);
            shape.lineTo (q, 0.0f);
            break;
    }
    juce::Path outline;
    juce::PathStrokeType (0.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (outline, shape);
    return outline;
}

void PrismOrreryHybrid::Impl::paintStars (juce::Graphics& g, juce::Rectangle<float> frame, double seconds) const
{
    // Each star's glyph is stroked once when the star is made: a frame only moves and fades it.
    const auto colour = primaryColour.interpolatedWith (juce::Colours::white, 0.78f);
    const float T = (float)seconds;
    for (const auto& s : stars)
    {
        const float alpha =
            juce::jlimit (0.0f, 1.0f,
                          (std::sin (s.depth * 11.0f + T * (s.depth * 0.7f + 1.5f)) * 0.25f + 0.75f) * s.brightness * 0.5f);
        const float a = T * 0.3f * s.depth;
        const float px = frame.getX() + s.x * frame.getWidth() + std::cos (a) * 10.0f * s.depth;
        const float py = frame.getY() + s.y * frame.getHeight() + std::sin (a) * 10.0f * s.depth;
        g.setColour (colour.withAlpha (alpha));
        g.fillPath (s.outline, juce::AffineTransform::translation (px, py));
    }
}

void PrismOrreryHybrid::Impl::paintRingsAndMarker (juce::Graphics& g, juce::Rectangle<float> frame) const
{
    const auto c = frame.getCentre();
    const float R = std::min (frame.getWidth(), frame.getHeight());
    const float r1 = 0.45f * R, r2 = 0.47f * R;

    g.setColour (primaryColour.withAlpha ((juce::uint8)0x38));
    if (forgeActive)
    {
        g.drawEllipse (c.x - r2, c.y - r2, 2.0f * r2, 2.0f * r2, 2.0f);
        g.setColour (primaryColour.withAlpha ((juce::uint8)0x24));
    }
    g.drawEllipse (c.x - r1, c.y - r1, 2.0f * r1, 2.0f * r1, 1.0f);

    const float theta = orbitPhaseSmoothedF * hostTwoPi;
    const juce::Point<float> p (c.x + r2 * std::cos (theta), c.y + r2 * std::sin (theta));
    juce::Path marker;
    for (int k = 0; k < 3; ++k)
    {
        const float angle = theta + (float)k * hostTwoPi / 3.0f;
        const juce::Point<float> v (p.x + 5.0f * std::cos (angle), p.y + 5.0f * std::sin (angle));
        if (k == 0)
            marker.startNewSubPath (v);
        else
            marker.lineTo (v);
    }
    marker.closeSubPath();
    g.setColour (primaryColour.withAlpha (juce::jlimit (0.10f, 0.26f, 0.16f + 0.06f * orbitLevel)));
    g.fillPath (marker);
}

void PrismOrreryHybrid::Impl::paintGhost (juce::Graphics& g, juce::Rectangle<float> frame) const
{
    const float e = ghostEnvelope (ghostTime);
    const auto box = hexFramePath.getBounds();
    juce::Path ghost (hexFramePath);
    ghost.applyTransform (juce::AffineTransform::scale (0.88f, 0.88f, box.getCentreX(), box.getCentreY()));

    {
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (ghost);
        g.setColour (secondaryColour.withAlpha (0.06f * e));
        g.fillPath (ghost);

        const float p = juce::jlimit (0.0f, 1.0f, ghostTime / ghostDuration);
        const float yb = frame.getBottom() - p * frame.getHeight();
        const float half = 0.18f * frame.getHeight();
        juce::ColourGradient band (secondaryColour.withAlpha (0.0f), frame.getCentreX(), yb - half,
                                   secondaryColour.withAlpha (0.0f), frame.getCentreX(), yb + half, false);
        band.addColour (0.5, secondaryColour.withAlpha (0.22f * e));
        g.setGradientFill (band);
        g.fillRect (frame);
    }

    g.setColour (secondaryColour.withAlpha (0.22f * e));
    g.strokePath (ghost, juce::PathStrokeType (1.35f));
    g.setColour (juce::Colours::white.withAlpha (0.85f * e));
    g.setFont (juce::Font (22.0f, juce::Font::bold));
    g.drawFittedText (ghostLabel, frame.toNearestInt(), juce::Justification::centred, 1, 0.0f);
}
