/*
 * Paints the hexagonal display in layers: a cached backdrop with its rings, drifting stars, an
 * orbiting marker and, for a while, a label with a sweeping band. One paint first works out where
 * the stars lie in device pixels, then lays the backdrop, possibly with stars already in it, then
 * the remaining stars and the marker. The star steps talk through members: the placement sets the
 * scale and origin that the box copy checks, the box copy records the device area it covered, and
 * the star pass reads that area to know what is left to lay. That order therefore has to hold
 * within each paint. Where pixels can't be reached directly, the stars fall back to ordinary
 * drawing under the frame's clip.
 */
#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"
#include "ui/foundation/pixels/RendererPixels.h"
#include "ui/foundation/pixels/LayerImages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace
{
constexpr float hostPi = juce::MathConstants<float>::pi;
constexpr float hostTwoPi = juce::MathConstants<float>::twoPi;

} // namespace

// Draws back to front. With the atlas on or in sample mode it stops after the backdrop, and no
// stars are placed for that paint.
void PrismOrreryHybrid::Impl::paint (juce::Graphics& g)
{
    const bool pictures = !(atlasEnabled || hostMode == HostMode::Sample);
    const auto frame = hexFramePath.getBounds();
    // A running host draws the stars as its last tick asked for (see timerCallback).
    const double seconds = starSeconds();
    // Has to come before paintBackdrop: it refreshes placedScale, paintOrigin and placedWhole,
    // which paintBoxWithStars compares with the current context.
    const bool straight = pictures && placeStarsFor (g, frame, seconds);
    // Cleared on each paint because only the straight pass below sets it; a stale true would skip
    // the clipped star pass and lose stars.
    edgeStarsLaid = false;
    paintBackdrop (g, straight && starsInBoxCopy, seconds);
    if (!pictures)
        return;
    // The stars wholly inside the frame go straight into the pixels (with those across its
    // edge, cut by its clip's cover, when the box is copied with its stars); the rest under its clip.
    paintStars (g, frame, seconds, true);
    const bool ghost = ghostActive && ghostLabel.isNotEmpty();
    // With the edge stars laid and no ghost to draw, the marker is the one thing left, and it can
    // clip itself, so the whole frame needs no clip.
    if (edgeStarsLaid && !ghost)
    {
        paintMarker (g, frame, true);
        return;
    }

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (hexFramePath);
    // When the straight pass could not run, this pass draws the inside stars as well as those
    // across the edge.
    if (!edgeStarsLaid)
        paintStars (g, frame, seconds, false);
    paintMarker (g, frame, false);
    if (ghost)
        paintGhost (g, frame);
}

// Copies the opaque box of the backdrop with its stars already in it. False means nothing was
// drawn and starBoxOnDevice is still empty, so the caller draws the backdrop from its caches and
// paintStars lays the stars itself.
template <typename Painter>
bool PrismOrreryHybrid::Impl::paintBoxWithStars (juce::Graphics& g, const OrluneUI::LayerKey& key, double seconds,
                                                 const Painter& paintFrame)
{
    const auto placement = OrluneUI::LayerImageCache::placeOnDevice (g, getLocalBounds().toFloat());
    if (!placement || !placement->wholePixels || placement->scale != placedScale || placement->origin != paintOrigin)
        return false;
    // Kept where it lies from the host's whole-pixel origin: the window paints each repaint
    // into an image of its own, whose origin moves with the repainted area.
    const auto device = placement->device - placedWhole;
    const auto& made = starBoxPlacement;
    // The star-free box is kept while the key, the scale and the place relative to the whole-pixel
    // origin stay the same. Moving the component by whole pixels changes placement->device and
    // placedWhole alike, so their difference stays and nothing is redrawn.
    const bool samePlace = starBoxKey == key && made.device == device &&
                           made.offsetInImage == placement->offsetInImage && made.scale == placement->scale &&
                           plainBox.isValid();
    const auto size = placement->device.withZeroOrigin();
    if (!samePlace)
    {
        // The frame as its cached image lays it over clear pixels, done once per size, colours
        // and placement, and each row's run of opaque pixels, which a copy may replace.
        plainBox = juce::Image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true, orlune::ui::layerImageType());
        {
            juce::Graphics layer (plainBox);
            layer.addTransform (placement->layerTransform());
            backdropCache.draw (layer, key, getLocalBounds().toFloat(), paintFrame);
        }
        starBox = juce::Image (juce::Image::ARGB, size.getWidth(), size.getHeight(), false, orlune::ui::layerImageType());
        const juce::Image::BitmapData pixels (plainBox, juce::Image::BitmapData::readOnly);
        // Both tables hold half-open column ranges in the box's own coordinates, one per row. The
        // pair {0, 0} means no run that may be copied.
        opaqueRows.assign ((size_t)size.getHeight(), {0, 0});
        inkedRows.assign ((size_t)size.getHeight(), {0, 0});
        for (int y = 0; y < size.getHeight(); ++y)
        {
            const auto* line = reinterpret_cast<const juce::uint32*> (pixels.getLinePointer (y));
            int left = 0, right = size.getWidth();
            while (left < right && (line[left] >> 24) != 0xffu)
                ++left;
            while (right > left && (line[right - 1] >> 24) != 0xffu)
                --right;
            // A copy needs one unbroken opaque run. With alphas ff ff 80 ff the ends give 0 to 4,
            // but the third pixel fails, so the row keeps {0, 0} and is blended throughout. A row
            // with no opaque pixel gives an empty run at its right end, which copies nothing
            // either.
            if (std::all_of (line + left, line + right, [] (juce::uint32 p) { return (p >> 24) == 0xffu; }))
                opaqueRows[(size_t)y] = {left, right};
            // Pixels are tested whole against zero, so a faint shadow still counts as ink. In a
            // fully clear row both ends meet at the width, and copyRows then skips it.
            int first = 0, last = size.getWidth();
            while (first < last && line[first] == 0)
                ++first;
            while (last > first && line[last - 1] == 0)
                --last;
            inkedRows[(size_t)y] = {first, last};
        }
        starBoxKey = key;
        starBoxPlacement = *placement;
        // Stored relative to placedWhole, since samePlace compares it with the relative rectangle
        // and not with the one in the target.
        starBoxPlacement.device = device;
        // The new box has no stars yet: the time no longer matches, which makes the step below lay
        // them, and the record of stars laid in the old box is dropped.
        starBoxSeconds = -1.0;
        boxStars.clear();
    }
    const auto target = orlune::ui::pixelTargetOf (g);
    const bool intoArgb = target && target->image.getFormat() == juce::Image::ARGB;
    // Each row's opaque run of `box` copied to the target, the rest of it blended (the frame's
    // rim, its shadow) but for the clear pixels at its ends, which leave the target as it is.
    const auto copyRows = [&] (const juce::Image& box)
    {
        const juce::Image::BitmapData from (box, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData to (target->image, juce::Image::BitmapData::readWrite);
        const auto inTarget = starBoxOnDevice.getIntersection (target->image.getBounds());
        const auto at = starBoxOnDevice.getPosition();
        for (const auto& clip : *target->clip)
        {
            const auto part = clip.getIntersection (inTarget);
            for (int y = part.getY(); y < part.getBottom(); ++y)
            {
                const auto [left, right] = opaqueRows[(size_t)(y - at.y)];
                const auto [first, last] = inkedRows[(size_t)(y - at.y)];
                // Columns in the target. With a clip part from 10 to 50, the box at x 5, ink 0 to
                // 40 and an opaque run 8 to 36, from0 is 10 and to1 is 45; columns 10 to 13 are
                // blended, 13 to 41 copied and 41 to 45 blended.
                const int from0 = std::max (part.getX(), first + at.x), to1 = std::min (part.getRight(), last + at.x);
                if (from0 >= to1)
                    continue;
                // The guard above keeps from0 below to1, as jlimit needs ordered bounds. Limiting
                // copyTo from below by copyFrom keeps the copied length from going negative when
                // the clip misses the opaque run.
                const int copyFrom = juce::jlimit (from0, to1, left + at.x);
                const int copyTo = juce::jlimit (copyFrom, to1, right + at.x);
                const auto source = [&] (int x)
                { return reinterpret_cast<const juce::uint32*> (from.getPixelPointer (x - at.x, y - at.y)); };
                const auto pixel = [&] (int x) { return reinterpret_cast<juce::uint32*> (to.getPixelPointer (x, y)); };
                orlune::ui::blendRowOver (pixel (from0), source (from0), copyFrom - from0);
                std::memcpy (pixel (copyFrom), source (copyFrom), sizeof (juce::uint32) * (size_t)(copyTo - copyFrom));
                orlune::ui::blendRowOver (pixel (copyTo), source (copyTo), to1 - copyTo);
            }
        }
    };
    // Several repaints of different areas at one time share the stars laid for it; they are laid
    // again only when the time or the box has changed.
    if (starBoxSeconds != seconds)
    {
        if (!layStarsIntoBox (device))
            return false;
        ++starBoxPaints;
        starBoxSeconds = seconds;
    }
    // Set before copyRows, which reads it, and after the last failing return, since a non-empty
    // area tells paintStars that the inside stars are already down.
    starBoxOnDevice = placement->device;
    if (intoArgb)
    {
        copyRows (starBox);
        return true;
    }
    // Targets other than ARGB can't take the rows as they are, so the image is drawn through the
    // graphics context instead.
    OrluneUI::LayerImageCache::blit (g, starBox, *placement);
    return true;
}

PrismOrreryHybrid::Impl::BackdropColours PrismOrreryHybrid::Impl::backdropColours() const
{
    const auto& display = themeMaterials.display;
    return {themedDisplays ? display.bezel : juce::Colour (0xFF131314u),
            themedDisplays ? display.screenDeep : juce::Colour (0xFF222224u),
            themedDisplays ? display.screen : juce::Colour (0xFF111213u)};
}

// The area known to be covered by the gradient, or an empty one if either gradient end lets the
// background through. The inner colour isn't tested, because a translucent fill over an opaque
// gradient leaves it opaque.
juce::Rectangle<int> PrismOrreryHybrid::Impl::opaqueArea() const
{
    const auto colours = backdropColours();
    return colours.start.isOpaque() && colours.end.isOpaque() ? opaqueBackdrop : juce::Rectangle<int>();
}

void PrismOrreryHybrid::Impl::paintBackdrop (juce::Graphics& g, bool starsIntoBox, double seconds)
{
    // Forgets the last paint's copy, so that a paint which takes another way below doesn't make
    // paintStars skip stars.
    starBoxOnDevice = {};
    const auto [start, end, inner] = backdropColours();
    const auto area = getLocalBounds().toFloat();
    const bool rings = !(atlasEnabled || hostMode == HostMode::Sample);

    // Whatever changes the look of paintFrame has to go into this key, or the caches would keep
    // showing the old picture. The ring term is 0 for no rings, 1 for the plain ring and 2 with
    // the forge ring.
    OrluneUI::LayerKey key;
    key.add (area).add (start).add (end).add (inner).add ((std::uint32_t)hexSides).add (hexInset);
    key.add ((std::uint32_t)(rings ? 1 + (forgeActive ? 1 : 0) : 0)).add (primaryColour);
    // Captures locals by reference, so it may only be called while this method runs. The caches
    // call it to make their image, not on each paint.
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
    if (opaqueArea().isEmpty())
    {
        backdropCache.draw (g, key, area, paintFrame);
        return;
    }
    if (starsIntoBox && paintBoxWithStars (g, key, seconds, paintFrame))
        return;
    // The box is cut from the whole frame's image: its shadows blur across the box's edges.
    backdropInnerCache.draw (
        g, key, opaqueBackdrop.toFloat(),
        [&] (juce::Graphics& layer) { backdropCache.draw (layer, key, area, paintFrame); }, true);
    // Draws the rest of the frame around the box, which is cut out so that its pixels aren't laid
    // twice. A repaint wholly within the box leaves an empty clip and skips this.
    const juce::Graphics::ScopedSaveState saved (g);
    g.excludeClipRegion (opaqueBackdrop);
    if (!g.isClipEmpty())
        backdropCache.draw (g, key, area, paintFrame);
}

// Gives the stroke as a fillable path centred on (0, 0), so a star is drawn by moving and scaling
// it. At depth 0 the size q is 2.1, at depth 1 it is 1.
juce::Path PrismOrreryHybrid::Impl::starOutline (const Star& s)
{
    // A triangle, a hexagon or a cross by the star's place; nearer stars are smaller.
    const float q = 1.0f + (1.0f - s.depth) * 1.1f;
    juce::Path shape;
    // The choice depends on x alone and so stays fixed while the star drifts: an x of 0.375 gives
    // 37, and 37 % 3 is 1, the hexagon.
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

// Works the positions out once for a given time, frame and number of stars. The reference is to a
// member that the next call with other inputs overwrites, so don't hold on to it across calls.
const std::vector<juce::Point<float>>& PrismOrreryHybrid::Impl::starPositionsAt (juce::Rectangle<float> frame,
                                                                                double seconds)
{
    if (seconds != starPositionsSeconds || frame != starPositionsFrame || starPositions.size() != stars.size())
    {
        starPositions.resize (stars.size());
        for (size_t i = 0; i < stars.size(); ++i)
            starPositions[i] = starPosition (stars[i], frame, (float)seconds);
        starPositionsSeconds = seconds;
        starPositionsFrame = frame;
    }
    return starPositions;
}

// The sine term swings between 0.5 and 1, so a star of brightness 1 twinkles between 0.25 and 0.5.
// Depth shifts the phase and raises the rate, which keeps stars of different depth out of step.
float PrismOrreryHybrid::Impl::starAlpha (const Star& s, float seconds) noexcept
{
    return juce::jlimit (0.0f, 1.0f,
                         (std::sin (s.depth * 11.0f + seconds * (s.depth * 0.7f + 1.5f)) * 0.25f + 0.75f) * s.brightness *
                             0.5f);
}

// A true proves that the area can be skipped; a false only means that it may touch the frame.
// Shapes with other than six sides get false, so their stars are still drawn under the clip.
bool PrismOrreryHybrid::Impl::outsideFrame (juce::Rectangle<float> area) const noexcept
{
    if (hexSides != 6)
        return false;
    // The frame is where |dy| <= h and sqrt(3) |dx| + |dy| <= sqrt(3) r; an area none of whose
    // points meets one of the two lies outside.
    const auto c = getLocalBounds().toFloat().getCentre();
    const float radius = 0.5f * (float)std::min (getWidth(), getHeight()) * hexInset;
    // The smallest distance from the centre along one axis, zero when the area spans the centre
    // line. With a radius of 100, an area no nearer than dx 90 and dy 30 gives 155.9 + 30, above
    // 173.2, and is outside.
    const auto nearest = [] (float from, float to) { return from <= 0.0f && to >= 0.0f ? 0.0f : std::min (std::abs (from), std::abs (to)); };
    const float dx = nearest (area.getX() - c.x, area.getRight() - c.x);
    const float dy = nearest (area.getY() - c.y, area.getBottom() - c.y);
    constexpr float root3 = 1.7320508f;
    return dy > 0.5f * root3 * radius || root3 * dx + dy > root3 * radius;
}

// Tests the farthest corner, which is enough because the hexagon is convex and symmetric about
// both axes. With a radius of 100, a corner at dx 80 and dy 30 gives 168.6, within 173.2; at dy 40
// it gives 178.6 and fails. Other shapes get false, which sends their stars to the clipped pass.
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


// Brings starPlacements up to date for this context and time, and returns whether the stars can be
// blended straight into the target's pixels. False covers two cases: sprites can't be used at all,
// or they can but have to be drawn as images.
bool PrismOrreryHybrid::Impl::placeStarsFor (juce::Graphics& g, juce::Rectangle<float> frame, double seconds)
{
    const auto transform = orlune::ui::softwareRendererTransformOf (g);
    // Sprites are made at one scale and laid without turning, so rotation, shear, mirroring or
    // unequal scales rule them out.
    const bool evenScale = transform && transform->mat01 == 0.0f && transform->mat10 == 0.0f &&
                           transform->mat00 == transform->mat11 && transform->mat00 > 0.0f;
    const auto target = starSprites && evenScale ? orlune::ui::pixelTargetOf (g) : std::nullopt;
    const auto format = target ? target->image.getFormat() : juce::Image::UnknownFormat;
    // Stored before the early return, because paintStars reads it to decide which pass draws which
    // stars.
    starsStraightIntoPixels = format == juce::Image::ARGB || format == juce::Image::RGB;
    if (!starSprites || !evenScale)
        return false;

    // A glyph reaches at most 2.3 units from its centre.
    const float scale = transform->mat00;
    // The stars are placed from the origin's fraction of a pixel and shifted by its whole
    // pixels on each paint.
    paintOrigin = {transform->mat02, transform->mat12};
    // An origin of (12.25, 7.5) splits into whole pixels (12, 7) and a fraction (0.25, 0.5). Floor
    // keeps the fraction from 0 up to 1 for negative origins too.
    placedWhole = {(int)std::floor (paintOrigin.x), (int)std::floor (paintOrigin.y)};
    const auto origin = paintOrigin - placedWhole.toFloat();
    const auto colour = primaryColour.interpolatedWith (juce::Colours::white, 0.78f);
    // The images are drawn in one colour and scale, so a change of either drops them. The index
    // has to be reset along with the sheet, as its entries name sprites in it.
    if (colour != starImageColour || scale != starImageScale)
    {
        for (auto& images : starImages)
            for (auto& image : images)
                image = {};
        for (auto& indices : starSheetIndex)
            indices.fill ({});
        starSheet.clear();
        starImageColour = colour;
        starImageScale = scale;
    }
    if (seconds == placedSeconds && scale == placedScale && origin == placedOrigin && frame == placedFrame &&
        starPlacements.size() == stars.size())
        return starsStraightIntoPixels;

    // Between steps of the same placement a star whose square stayed lies where it lay.
    const bool samePlacement = scale == placedScale && origin == placedOrigin && frame == placedFrame &&
                               starPlacements.size() == stars.size() && placedBounds == getLocalBounds() &&
                               placedInset == hexInset && placedSides == hexSides;
    placedSeconds = seconds;
    placedScale = scale;
    placedOrigin = origin;
    placedFrame = frame;
    placedBounds = getLocalBounds();
    placedInset = hexInset;
    placedSides = hexSides;
    // Half the side of a star's square in device pixels, with a spare pixel for the part-pixel
    // shift. A scale of 1 gives 4 and a side of 9; a scale of 2 gives 6 and a side of 13.
    starPad = (int)std::ceil (2.5f * scale) + 1;
    starPlacements.resize (stars.size());
    const float T = (float)seconds;
    constexpr float steps = (float)spriteSteps;
    const int side = 2 * starPad + 1;
    const auto& positions = starPositionsAt (frame, seconds);
    for (size_t i = 0; i < stars.size(); ++i)
    {
        auto& placed = starPlacements[i];
        placed.alpha = starAlpha (stars[i], T);
        placed.opacity = juce::Colours::black.withAlpha (placed.alpha).getAlpha();
        // In device pixels, each image to whole pixels.
        const auto p = origin + positions[i] * scale;
        // Rounds the centre to the nearest part of a pixel, then splits it into a whole pixel and
        // a step. If spriteSteps were 4, 10.6 would give 42: step 2 of pixel 10, or 10.5. The mask
        // needs a power of two and keeps the step positive left of zero: -0.3 gives -1, which is
        // step 3 of pixel -1, or -0.25.
        const int qx = (int)std::floor (p.x * steps + 0.5f), qy = (int)std::floor (p.y * steps + 0.5f);
        const int stepX = qx & (spriteSteps - 1), stepY = qy & (spriteSteps - 1);
        const juce::Rectangle<int> box ((qx - stepX) / spriteSteps - starPad, (qy - stepY) / spriteSteps - starPad,
                                        side, side);
        // starImage takes this number apart again, row by stepY and column by stepX, so the two
        // must agree. It has to fit in eight bits.
        placed.image = (std::uint8_t)(stepY * spriteSteps + stepX);
        // Alpha and image are already updated, since they can change while the square stays; the
        // skipped part depends on the square and the frame alone.
        if (samePlacement && box == placed.box)
            continue;
        placed.box = box;
        // Takes the square back to component units, the ones in which the two frame tests measure.
        const auto corner = (placed.box.getTopLeft().toFloat() - origin) / scale;
        placed.area = {corner.x, corner.y, (float)side / scale, (float)side / scale};
        placed.insideFrame = insideFrame (placed.area);
        placed.outsideFrame = outsideFrame (placed.area);
    }
    return starsStraightIntoPixels;
}

// Draws the star's image for one part-pixel step the first time it is asked for. starPad and
// starImageScale must already be those of the current placement.
const juce::Image& PrismOrreryHybrid::Impl::starImage (size_t star, int index)
{
    auto& image = starImages[star][(size_t)index];
    if (!image.isValid())
    {
        const int side = 2 * starPad + 1;
        const int stepX = index % spriteSteps, stepY = index / spriteSteps;
        constexpr float steps = (float)spriteSteps;
        image = juce::Image (juce::Image::ARGB, side, side, true, orlune::ui::layerImageType());
        juce::Graphics sprite (image);
        sprite.setColour (starImageColour);
        // Scales first and then moves, so the padding and the step count in device pixels and not
        // in scaled units.
        sprite.fillPath (stars[star].outline,
                         juce::AffineTransform::scale (starImageScale)
                             .translated ((float)starPad + (float)stepX / steps, (float)starPad + (float)stepY / steps));
    }
    return image;
}

// Copies the star's image into the shared sheet on first use; a negative sprite marks an entry not
// added yet. The inked area is kept beside it so it needn't be looked up again.
const PrismOrreryHybrid::Impl::SheetEntry& PrismOrreryHybrid::Impl::starSheetEntry (size_t star, int index)
{
    auto& entry = starSheetIndex[star][(size_t)index];
    if (entry.sprite < 0)
    {
        entry.sprite = starSheet.add (starImage (star, index));
        entry.inked = starSheet.inkedArea (entry.sprite);
    }
    return entry;
}

// Meant to be called twice: straight into the pixels for stars wholly inside the frame, then under
// the frame's clip for the others. It uses the placement made earlier in the same paint and
// doesn't place sprites itself.
void PrismOrreryHybrid::Impl::paintStars (juce::Graphics& g, juce::Rectangle<float> frame, double seconds,
                                          bool straightIntoPixels)
{
    const auto transform = orlune::ui::softwareRendererTransformOf (g);
    const bool evenScale = transform && transform->mat01 == 0.0f && transform->mat10 == 0.0f &&
                           transform->mat00 == transform->mat11 && transform->mat00 > 0.0f;
    if (straightIntoPixels && !starsStraightIntoPixels)
        return;
    // Draws the outlines as paths when sprites can't be used. This is reached only in the clipped
    // pass, since the straight one has returned above, so the caller's clip cuts the stars at the
    // edge.
    if (!starSprites || !evenScale)
    {
        const auto colour = primaryColour.interpolatedWith (juce::Colours::white, 0.78f);
        const float T = (float)seconds;
        for (const auto& s : stars)
        {
            const auto p = starPosition (s, frame, T);
            g.setColour (colour.withAlpha (starAlpha (s, T)));
            g.fillPath (s.outline, juce::AffineTransform::translation (p));
        }
        return;
    }

    const std::optional<orlune::ui::PixelTarget> target =
        straightIntoPixels ? orlune::ui::pixelTargetOf (g) : std::nullopt;
    const juce::Point<float> origin (transform->mat02, transform->mat12);
    const juce::Graphics::ScopedSaveState saved (g);
    // Undoes the scale so that an image pixel falls on one device pixel. The origin still lies at
    // `origin`, which is why it is subtracted from the device boxes below.
    g.addTransform (juce::AffineTransform::scale (1.0f / transform->mat00));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    std::optional<juce::Image::BitmapData> pixels;
    if (target)
        pixels.emplace (target->image, juce::Image::BitmapData::readWrite);
    // A repaint reaches a part of the frame: the stars elsewhere are left out. The frame's
    // copy holds all the stars inside it.
    const auto clipBox = g.getClipBounds().toFloat();
    // The copied box already holds the inside stars; laying them again would blend them twice and
    // brighten them.
    const bool boxCopied = pixels && !starBoxOnDevice.isEmpty();
    for (size_t i = 0; i < starPlacements.size() && !boxCopied; ++i)
    {
        const auto& s = starPlacements[i];
        if (s.alpha <= 0.0f)
            continue;
        // If pixels can't be reached, this is false for each star, and the clipped pass takes the
        // inside ones too.
        const bool inside = starsStraightIntoPixels && s.insideFrame;
        const auto box = s.box + placedWhole;
        if (inside != straightIntoPixels || (pixels && starBoxOnDevice.contains (box)))
            continue;
        // The outside test belongs to the second choice alone: the straight pass has only inside
        // stars here, while the clipped one can drop stars that its clip would remove entirely.
        if (pixels ? !target->clip->intersectsRectangle (box) : !clipBox.intersects (box.toFloat() - origin) || s.outsideFrame)
            continue;
        if (pixels)
        {
            const int sprite = starSprite (i, s.image);
            if (target->image.getFormat() == juce::Image::ARGB)
                starSheet.lay<juce::PixelARGB> (*pixels, *target->clip, sprite, box.getPosition(), s.opacity,
                                                starBoxOnDevice);
            else
                starSheet.lay<juce::PixelRGB> (*pixels, *target->clip, sprite, box.getPosition(), s.opacity,
                                               starBoxOnDevice);
            continue;
        }
        g.setOpacity (s.alpha);
        g.drawImageTransformed (starImage (i, s.image),
                                juce::AffineTransform::translation ((float)box.getX() - origin.x,
                                                                    (float)box.getY() - origin.y));
    }
    // After all those inside, as the pass under the frame's clip would lay them.
    if (!pixels || starBoxOnDevice.isEmpty())
        return;
    // Tells paint that no clipped star pass is needed. It is set even if no star was left out, as
    // the copy then holds the edge stars as well.
    edgeStarsLaid = true;
    // Those across the edge the copy left out.
    if (edgeStarsLeftOut.empty())
        return;
    makeEdgeCoverage();
    // The coverage was made relative to the origin's whole pixels, so it has to follow them on
    // each paint, like the boxes.
    edgeCoverage.moveTo (edgeCoverageDevice.getPosition() + placedWhole);
    for (size_t i = 0; i < starPlacements.size(); ++i)
    {
        const auto& s = starPlacements[i];
        const auto box = s.box + placedWhole;
        // Stars marked as laid are in the copied box already; this takes those across the edge
        // that are not, where the repaint reaches them.
        if (s.alpha <= 0.0f || s.insideFrame || s.outsideFrame || (i < boxStars.size() && boxStars[i].laid) ||
            !target->clip->intersectsRectangle (box))
            continue;
        const int sprite = starSprite (i, s.image);
        if (target->image.getFormat() == juce::Image::ARGB)
            starSheet.lay<juce::PixelARGB> (*pixels, *target->clip, sprite, box.getPosition(), s.opacity, {},
                                            &edgeCoverage);
        else
            starSheet.lay<juce::PixelRGB> (*pixels, *target->clip, sprite, box.getPosition(), s.opacity, {},
                                           &edgeCoverage);
    }
}

void PrismOrreryHybrid::Impl::makeEdgeCoverage()
{
    // The stars across the edge are laid as the pass under the frame's clip would draw each
    // one alone into clear pixels (of the device around the frame) and lay that at full
    // opacity: each pixel blends as it would have there.
    const int side = 2 * starPad + 1;
    // Grown by a star's full side, so that squares reaching past the component's bounds still lie
    // within the coverage.
    const auto device =
        ((getLocalBounds().toFloat() * placedScale) + placedOrigin).getSmallestIntegerContainer().expanded (side);
    // The coverage doesn't depend on the time, so drifting stars reuse it until the scale, the
    // origin's fraction or the frame changes.
    if (edgeCoverageDevice == device && edgeCoverageScale == placedScale && edgeCoverageOrigin == placedOrigin &&
        edgeCoverageFrame == hexFramePath.getBounds())
        return;
    const auto corner = device.getTopLeft().toFloat();
    edgeCoverage.make (hexFramePath, juce::AffineTransform::scale (placedScale).translated (placedOrigin - corner),
                       device);
    edgeCoverageDevice = device;
    edgeCoverageScale = placedScale;
    edgeCoverageOrigin = placedOrigin;
    edgeCoverageFrame = hexFramePath.getBounds();
}

// Runs inside the cached backdrop, so whatever it reads must be in the backdrop's key; now that is
// the frame, primaryColour and forgeActive. With the forge on, an outer ring is added and the
// inner one is dimmed.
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

// Draws a small triangle on the outer ring's radius, with its first corner pointing away from the
// centre. A phase of 0.25 puts it straight below the centre, as y grows downwards. Pass clipHere
// as false only when the frame's clip is already set.
void PrismOrreryHybrid::Impl::paintMarker (juce::Graphics& g, juce::Rectangle<float> frame, bool clipHere)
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
    // A level of 0 gives an opacity of 0.16 and a level of 1 gives 0.22; the limits catch levels
    // beyond the usual swing.
    const float level = ticking ? shownOrbitLevel : orbitLevel;
    g.setColour (primaryColour.withAlpha (juce::jlimit (0.10f, 0.26f, 0.16f + 0.06f * level)));
    if (!clipHere)
    {
        g.fillPath (marker);
        return;
    }
    // Wholly inside the frame (with its antialiased edge), the frame's clip cuts nothing of it.
    if (insideFrame (marker.getBounds().expanded (1.0f)))
    {
        g.fillPath (marker);
        return;
    }
    // The frame's clip over the marker's pixels only: an edge table of a few rows.
    const juce::Graphics::ScopedSaveState saved (g);
    // The small rectangle goes first, so the path's clip is then needed for those few rows alone.
    g.reduceClipRegion (marker.getBounds().getSmallestIntegerContainer());
    g.reduceClipRegion (hexFramePath);
    g.fillPath (marker);
}

// Expects the frame's clip from its caller. The envelope value e scales the opacity of the fill,
// band, outline and label, so they fade together.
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
        // The band's middle climbs from the bottom edge to the top as the time runs out. In a
        // frame 200 high it reaches 36 to either side, and halfway through it sits at mid-height.
        // Its clear end colours carry on beyond the band, so filling the whole frame tints nothing
        // else.
        const float yb = frame.getBottom() - p * frame.getHeight();
        const float half = 0.18f * frame.getHeight();
        juce::ColourGradient band (secondaryColour.withAlpha (0.0f), frame.getCentreX(), yb - half,
                                   secondaryColour.withAlpha (0.0f), frame.getCentreX(), yb + half, false);
        band.addColour (0.5, secondaryColour.withAlpha (0.22f * e));
        g.setGradientFill (band);
        g.fillRect (frame);
    }

    // Drawn after the clip has been restored, since that clip would cut away the outer half of the
    // outline.
    g.setColour (secondaryColour.withAlpha (0.22f * e));
    g.strokePath (ghost, juce::PathStrokeType (1.35f));
    g.setColour (juce::Colours::white.withAlpha (0.85f * e));
    g.setFont (juce::Font (22.0f, juce::Font::bold));
    g.drawFittedText (ghostLabel, frame.toNearestInt(), juce::Justification::centred, 1, 0.0f);
}
