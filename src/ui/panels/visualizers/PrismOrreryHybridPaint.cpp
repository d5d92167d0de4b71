#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"
#include "ui/foundation/RendererPixels.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
constexpr float hostPi = juce::MathConstants<float>::pi;
constexpr float hostTwoPi = juce::MathConstants<float>::twoPi;
} // namespace

void PrismOrreryHybrid::Impl::paint (juce::Graphics& g)
{
    paintBackdrop (g);
    const bool pictures = !(atlasEnabled || hostMode == HostMode::Sample);
    const auto frame = hexFramePath.getBounds();
    // A running host draws the stars as its last tick asked for (see timerCallback).
    const double seconds = starSeconds();
    // The stars wholly inside the frame go straight into the pixels; the rest under its clip.
    if (pictures)
        paintStars (g, frame, seconds, true);

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (hexFramePath);
    if (!pictures)
        return;

    paintStars (g, frame, seconds, false);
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
    const auto paintFrame = [&] (juce::Graphics& layer)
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
        // The rings lie well inside the frame and never move: they go under the faint stars
        // rather than over them.
        if (rings)
            paintRings (layer, hexFramePath.getBounds());
    };
    // Inside the hexagon its opaque gradient lies under everything else.
    if (opaqueBackdrop.isEmpty() || !start.isOpaque() || !end.isOpaque())
    {
        backdropCache.draw (g, key, area, paintFrame);
        return;
    }
    // The box is cut from the whole frame's image: its shadows blur across the box's edges.
    backdropInnerCache.draw (
        g, key, opaqueBackdrop.toFloat(),
        [&] (juce::Graphics& layer) { backdropCache.draw (layer, key, area, paintFrame); }, true);
    const juce::Graphics::ScopedSaveState saved (g);
    g.excludeClipRegion (opaqueBackdrop);
    if (!g.isClipEmpty())
        backdropCache.draw (g, key, area, paintFrame);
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

bool PrismOrreryHybrid::Impl::outsideFrame (juce::Rectangle<float> area) const noexcept
{
    if (hexSides != 6)
        return false;
    // The frame is where |dy| <= h and sqrt(3) |dx| + |dy| <= sqrt(3) r; an area none of whose
    // points meets one of the two lies outside.
    const auto c = getLocalBounds().toFloat().getCentre();
    const float radius = 0.5f * (float)std::min (getWidth(), getHeight()) * hexInset;
    const auto nearest = [] (float from, float to) { return from <= 0.0f && to >= 0.0f ? 0.0f : std::min (std::abs (from), std::abs (to)); };
    const float dx = nearest (area.getX() - c.x, area.getRight() - c.x);
    const float dy = nearest (area.getY() - c.y, area.getBottom() - c.y);
    constexpr float root3 = 1.7320508f;
    return dy > 0.5f * root3 * radius || root3 * dx + dy > root3 * radius;
}

bool PrismOrreryHybrid::Impl::insideFrame (juce::Rectangle<float> area) const noexcept
{
    // The frame is a hexagon with flat top and bottom edges.
    if (hexSides != 6)
        return false;
    const auto c = getLocalBounds().toFloat().getCentre();
    const float radius = 0.5f * (float)std::min (getWidth(), getHeight()) * hexInset;
    const float dx = std::max (std::abs (area.getX() - c.x), std::abs (area.getRight() - c.x));
    const float dy = std::max (std::abs (area.getY() - c.y), std::abs (area.getBottom() - c.y));
    constexpr float root3 = 1.7320508f;
    return dy <= 0.5f * root3 * radius && root3 * dx + dy <= root3 * radius;
}

namespace
{
// Lays `sprite` (premultiplied ARGB) at `alpha` (0 .. 255) over the pixels of `target` at
// `topLeft`, within its clip, as the renderer lays an image drawn with that opacity.
template <typename Pixel>
void laySprite (juce::Image::BitmapData& target, const juce::RectangleList<int>& clip, const juce::Image& sprite,
                juce::Point<int> topLeft, juce::uint8 alpha)
{
    const juce::Image::BitmapData from (sprite, juce::Image::BitmapData::readOnly);
    const auto area = juce::Rectangle<int> (topLeft.x, topLeft.y, sprite.getWidth(), sprite.getHeight())
                          .getIntersection ({target.width, target.height});
    const auto extraAlpha = (juce::uint32)alpha + 1;
    for (const auto& rectangle : clip)
    {
        const auto pixels = rectangle.getIntersection (area);
        for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
        {
            auto* to = target.getPixelPointer (pixels.getX(), y);
            const auto* source = reinterpret_cast<const juce::PixelARGB*> (
                from.getPixelPointer (pixels.getX() - topLeft.x, y - topLeft.y));
            for (int x = pixels.getX(); x < pixels.getRight(); ++x, to += target.pixelStride, ++source)
                if (source->getAlpha() != 0) // most of a glyph's square is empty
                    reinterpret_cast<Pixel*> (to)->blend (*source, extraAlpha);
        }
    }
}
} // namespace

void PrismOrreryHybrid::Impl::paintStars (juce::Graphics& g, juce::Rectangle<float> frame, double seconds,
                                          bool straightIntoPixels)
{
    const auto colour = primaryColour.interpolatedWith (juce::Colours::white, 0.78f);
    const float T = (float)seconds;
    const auto transform = orlune::ui::softwareRendererTransformOf (g);
    const bool evenScale = transform && transform->mat01 == 0.0f && transform->mat10 == 0.0f &&
                           transform->mat00 == transform->mat11 && transform->mat00 > 0.0f;
    std::optional<orlune::ui::PixelTarget> target;
    if (straightIntoPixels)
    {
        target = starSprites && evenScale ? orlune::ui::pixelTargetOf (g) : std::nullopt;
        const auto format = target ? target->image.getFormat() : juce::Image::UnknownFormat;
        starsStraightIntoPixels = format == juce::Image::ARGB || format == juce::Image::RGB;
        if (!starsStraightIntoPixels)
            return;
    }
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
    std::optional<juce::Image::BitmapData> pixels;
    if (target)
        pixels.emplace (target->image, juce::Image::BitmapData::readWrite);
    // A repaint reaches a part of the frame: the stars elsewhere are left out.
    const auto clipBox = g.getClipBounds().toFloat();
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
        const juce::Point<int> topLeft ((qx - stepX) / spriteSteps - pad, (qy - stepY) / spriteSteps - pad);
        const float side = (float)(2 * pad + 1);
        const auto corner = (topLeft.toFloat() - origin) / scale;
        const juce::Rectangle<float> area (corner.x, corner.y, side / scale, side / scale);
        const bool inside = starsStraightIntoPixels && insideFrame (area);
        if (inside != straightIntoPixels)
            continue;
        const juce::Rectangle<int> spriteBox (topLeft.x, topLeft.y, 2 * pad + 1, 2 * pad + 1);
        if (pixels ? !target->clip->intersectsRectangle (spriteBox)
                   : !clipBox.intersects (spriteBox.toFloat() - origin) || outsideFrame (area))
            continue;
        auto& image = starImages[i][(size_t)(stepY * spriteSteps + stepX)];
        if (!image.isValid())
        {
            image = juce::Image (juce::Image::ARGB, 2 * pad + 1, 2 * pad + 1, true, juce::SoftwareImageType());
            juce::Graphics sprite (image);
            sprite.setColour (colour);
            sprite.fillPath (s.outline, juce::AffineTransform::scale (scale).translated ((float)pad + (float)stepX / steps,
                                                                                       (float)pad + (float)stepY / steps));
        }
        if (pixels)
        {
            const auto opacity = juce::Colours::black.withAlpha (alpha).getAlpha();
            if (target->image.getFormat() == juce::Image::ARGB)
                laySprite<juce::PixelARGB> (*pixels, *target->clip, image, topLeft, opacity);
            else
                laySprite<juce::PixelRGB> (*pixels, *target->clip, image, topLeft, opacity);
            continue;
        }
        g.setOpacity (alpha);
        g.drawImageTransformed (image, juce::AffineTransform::translation ((float)topLeft.x - origin.x,
                                                                           (float)topLeft.y - origin.y));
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
    const bool ticking = isTimerRunning();
    const float theta = (ticking ? shownOrbitPhase : orbitPhaseSmoothedF) * hostTwoPi;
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
    const float level = ticking ? shownOrbitLevel : orbitLevel;
    g.setColour (primaryColour.withAlpha (juce::jlimit (0.10f, 0.26f, 0.16f + 0.06f * level)));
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
