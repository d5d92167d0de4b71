/*
 * Reaches through a juce::Graphics into the software renderer's current state, so that callers can
 * write image rows directly instead of drawing through the context. A PixelTarget is available
 * only when that state is simple enough, and otherwise the caller gets nullopt and has to draw the
 * normal way. The two copying functions take such a target and walk its clip rectangles, cutting
 * each to the area, the source and the target image before touching memory.
 */
#include "ui/foundation/RendererPixels.h"

#include <cstring>

namespace orlune::ui
{
namespace
{
// Names the renderer's protected state stack.
struct SoftwareRendererState : juce::LowLevelGraphicsSoftwareRenderer
{
    static juce::RenderingHelpers::SoftwareRendererSavedState* of (juce::Graphics& g)
    {
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
        if (renderer == nullptr)
            return nullptr;
        // Protected access is allowed when the member is named through the derived struct. The
        // resulting pointer belongs to the base class, so it applies to a renderer that is not a
        // SoftwareRendererState.
        auto& stack = renderer->*(&SoftwareRendererState::stack);
        // Borrowed from the renderer's stack: use it before the graphics state is restored.
        return &*stack;
    }
};
} // namespace

std::optional<juce::AffineTransform> softwareRendererTransformOf (juce::Graphics& g)
{
    if (const auto* state = SoftwareRendererState::of (g))
        return state->transform.getTransform();
    return std::nullopt;
}

std::optional<PixelTarget> pixelTargetOf (juce::Graphics& g)
{
    const auto* state = SoftwareRendererState::of (g);
    if (state == nullptr)
        return std::nullopt;
    using Regions = juce::RenderingHelpers::ClipRegions<juce::RenderingHelpers::SoftwareRendererSavedState>;
    const auto* rectangles = dynamic_cast<const Regions::RectangleListRegion*> (state->clip.get());
    // Direct writes need a whole-pixel offset, a clip made of rectangles and an image to write to.
    // Scaling, rotation or a clip to a curved path ends here.
    if (!state->transform.isOnlyTranslated || rectangles == nullptr || !state->image.isValid())
        return std::nullopt;
    // The clip pointer refers into the renderer's state, so a target must be used before the clip
    // or the saved state changes.
    return PixelTarget{state->image, state->transform.offset, &rectangles->clip};
}

bool clipReaches (juce::Graphics& g, juce::Rectangle<int> area)
{
    // The clip list is in image pixels. With origin (100, 50), an area at (10, 10) is tested at
    // (110, 60).
    if (const auto target = pixelTargetOf (g))
        return target->clip->intersectsRectangle (area + target->origin);
    return g.clipRegionIntersects (area);
}

// Copies without blending, with the source's top left at the target's origin. Both images must
// have four-byte pixels, as the row length is counted in uint32.
void copyInPlace (const PixelTarget& target, const juce::Image& source, juce::Rectangle<int> area)
{
    const auto origin = target.origin;
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target.image, juce::Image::BitmapData::readWrite);
    // Cutting to both images' bounds keeps the row pointers inside their buffers.
    const auto inTarget = (area.getIntersection (source.getBounds()) + origin).getIntersection (target.image.getBounds());
    for (const auto& clip : *target.clip)
    {
        const auto pixels = clip.getIntersection (inTarget);
        for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
            std::memcpy (to.getPixelPointer (pixels.getX(), y), from.getPixelPointer (pixels.getX() - origin.x, y - origin.y),
                         sizeof (juce::uint32) * (size_t)pixels.getWidth());
    }
}

// Both `at` and `area` are in target image pixels, so the target's origin is not added here.
// `opaqueThere` is the caller's promise that an ARGB source has full alpha throughout the area.
void layImageInPlace (const PixelTarget& target, const juce::Image& source, juce::Point<int> at,
                      juce::Rectangle<int> area, bool opaqueThere)
{
    jassert (target.image.getFormat() == juce::Image::ARGB);
    const bool opaque = source.getFormat() == juce::Image::RGB;
    if (!opaque && source.getFormat() != juce::Image::ARGB)
        return;
    const auto inTarget = area.getIntersection (source.getBounds() + at).getIntersection (target.image.getBounds());
    if (inTarget.isEmpty())
        return;
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target.image, juce::Image::BitmapData::readWrite);
    for (const auto& clip : *target.clip)
    {
        const auto pixels = clip.getIntersection (inTarget);
        const int width = pixels.getWidth();
        for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
        {
            auto* row = reinterpret_cast<juce::uint32*> (to.getPixelPointer (pixels.getX(), y));
            const auto* src = from.getPixelPointer (pixels.getX() - at.x, y - at.y);
            // Blending a fully opaque pixel would give the source pixel anyway, so the row is
            // copied whole.
            if (opaqueThere && !opaque)
                std::memcpy (row, src, sizeof (juce::uint32) * (size_t)width);
            else if (opaque)
            {
                // An RGB pixel is blue, green, red in memory and replaces the pixel under it.
                for (int x = 0; x < width; ++x, src += from.pixelStride)
                    row[x] = 0xff000000u | ((juce::uint32)src[2] << 16) | ((juce::uint32)src[1] << 8) | (juce::uint32)src[0];
            }
            else
                blendRowOver (row, reinterpret_cast<const juce::uint32*> (src), width);
        }
    }
}
} // namespace orlune::ui
