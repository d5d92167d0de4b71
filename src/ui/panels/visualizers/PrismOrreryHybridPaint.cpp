#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"
#include "ui/foundation/RendererPixels.h"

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
    paintMarker (g, frame);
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
    const bool rings = !(atlasEnabled || hostMode == HostMode::Sample);

    OrluneUI::LayerKey key;
    key.add (area).add (start).add (end).add (inner).add ((std::uint32_t)hexSides).add (hexInset);
    key.add ((std::uint32_t)(rings ? 1 + (forgeActive ? 1 : 0) : 0)).add (primaryColour);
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
                            // The rings lie well inside the frame and never move: they go under
                            // the faint stars rather than over them.
                            if (rings)
                                paintRings (layer, hexFramePath.getBounds());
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

juce::Point<float> PrismOrreryHybrid::Impl::starPosition (const Star& s, juce::Rectangle<float> frame,
                                                          float seconds) const noexcept
{
    const float a = seconds * 0.3f * s.depth;
    return {frame.getX() + s.x * frame.getWidth() + std::cos (a) * 10.0f * s.depth,
            frame.getY() + s.y * frame.getHeight() + std::sin (a) * 10.0f * s.depth};
}

float PrismOrreryHybrid::Impl::starAlpha (const Star& s, float seconds) noexcept
{
    return juce::jlimit (0.0f, 1.0f,
                         (std::sin (s.depth * 11.0f + seconds * (s.depth * 0.7f + 1.5f)) * 0.25f + 0.75f) * s.brightness *
                             0.5f);
}

void PrismOrreryHybrid::Impl::paintStars (juce::Graphics& g, juce::Rectangle<float> frame, double seconds)
{
    const auto colour = primaryColour.interpolatedWith (juce::Colours::white, 0.78f);
    const float T = (float)seconds;
    const auto transform = orlune::ui::softwareRendererTransformOf (g);
    const bool evenScale = transform && transform->mat01 == 0.0f && transform->mat10 == 0.0f &&
                           transform->mat00 == transform->mat11 && transform->mat00 > 0.0f;
    if (!starSprites || !evenScale)
    {
        for (const auto& s : stars)
        {
            const auto p = starPosition (s, frame, T);
            g.setColour (colour.withAlpha (starAlpha (s, T)));
            g.fillPath (s.outline, juce::AffineTransform::translation (p));
        }
        return;
    }

    // A glyph reaches at most 2.3 units from its centre.
    const float scale = transform->mat00;
    const juce::Point<float> origin (transform->mat02, transform->mat12);
    const int pad = (int)std::ceil (2.5f * scale) + 1;
    if (colour != starImageColour || scale != starImageScale)
    {
        for (auto& images : starImages)
            for (auto& image : images)
                image = {};
        starImageColour = colour;
        starImageScale = scale;
    }

    // In device pixels, each image to whole pixels.
    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / scale));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    constexpr float steps = (float)spriteSteps;
    for (size_t i = 0; i < stars.size(); ++i)
    {
        const auto& s = stars[i];
        const float alpha = starAlpha (s, T);
        if (alpha <= 0.0f)
            continue;
        const auto p = origin + starPosition (s, frame, T) * scale;
        const int qx = (int)std::floor (p.x * steps + 0.5f), qy = (int)std::floor (p.y * steps + 0.5f);
        const int stepX = qx & (spriteSteps - 1), stepY = qy & (spriteSteps - 1);
        auto& image = starImages[i][(size_t)(stepY * spriteSteps + stepX)];
        if (!image.isValid())
        {
            image = juce::Image (juce::Image::ARGB, 2 * pad + 1, 2 * pad + 1, true, juce::SoftwareImageType());
            juce::Graphics sprite (image);
            sprite.setColour (colour);
            sprite.fillPath (s.outline, juce::AffineTransform::scale (scale).translated ((float)pad + (float)stepX / steps,
                                                                                       (float)pad + (float)stepY / steps));
        }
        g.setOpacity (alpha);
        g.drawImageTransformed (image, juce::AffineTransform::translation ((float)((qx - stepX) / spriteSteps - pad) - origin.x,
                                                                           (float)((qy - stepY) / spriteSteps - pad) - origin.y));
    }
}

void PrismOrreryHybrid::Impl::paintRings (juce::Graphics& g, juce::Rectangle<float> frame) const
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
}

void PrismOrreryHybrid::Impl::paintMarker (juce::Graphics& g, juce::Rectangle<float> frame)
{
    const auto c = frame.getCentre();
    const float r2 = 0.47f * std::min (frame.getWidth(), frame.getHeight());
    const float theta = orbitPhaseSmoothedF * hostTwoPi;
    const juce::Point<float> p (c.x + r2 * std::cos (theta), c.y + r2 * std::sin (theta));
    marker.clear();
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
