#include "ui/foundation/pixels/LayerImageCache.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
using orlune::test::ui::blankImage;
using orlune::test::ui::sameImages;
using OrluneUI::LayerImageCache;
using OrluneUI::LayerKey;

// Translucent, anti-aliased and graded, so a copy placed a fraction of a pixel off, scaled
// or drawn over the wrong background shows.
void paintLayers (juce::Graphics& g)
{
    const juce::Rectangle<float> disc (10.3f, 8.6f, 41.5f, 41.5f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xC0E08020), disc.getCentre(), juce::Colour (0x402060E0),
                                             disc.getBottomRight(), true));
    g.fillEllipse (disc);
    juce::Path arc;
    arc.addCentredArc (30.0f, 30.0f, 17.2f, 17.2f, 0.0f, -2.4f, 2.4f, true);
    g.setColour (juce::Colour (0xB0FFFFFF));
    g.strokePath (arc, juce::PathStrokeType (3.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

const juce::Rectangle<float> layerArea (8.0f, 6.0f, 46.0f, 48.0f);

juce::Image paintThrough (const juce::AffineTransform& transform, LayerImageCache* cache, const LayerKey& key = {})
{
    auto image = blankImage (160, 160);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xFF30343A));
    g.addTransform (transform);
    if (cache != nullptr)
        cache->draw (g, key, layerArea, paintLayers);
    else
        paintLayers (g);
    return image;
}

TEST (LayerImageCache, CopiesMatchDirectDrawingAtEveryScaleAndSubPixelOffset)
{
    struct Case
    {
        const char* name;
        juce::AffineTransform transform;
    };
    const Case cases[] = {
        {"identity", {}},
        {"whole-pixel translation", juce::AffineTransform::translation (7.0f, 5.0f)},
        {"fractional translation", juce::AffineTransform::translation (7.5f, 5.25f)},
        {"scale 2", juce::AffineTransform::translation (3.0f, 4.0f).scaled (2.0f)},
        {"scale 1.25, origin off the pixel grid", juce::AffineTransform::translation (3.0f, 5.0f).scaled (1.25f)},
        {"scale 1.5 around a point", juce::AffineTransform::scale (1.5f, 1.5f, 11.3f, 2.7f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LayerImageCache cache;
        const auto direct = paintThrough (c.transform, nullptr);
        const auto first = paintThrough (c.transform, &cache);
        const auto again = paintThrough (c.transform, &cache);
        // Blending into a transparent image and then onto the background rounds differently
        // at a few pixels, never by more than a few steps.
        EXPECT_LE (orlune::test::ui::largestChannelDifference (direct, first), 4);
        EXPECT_TRUE (sameImages (first, again));
    }
}

TEST (LayerImageCache, PaintsOncePerKeyPlacementAndDrawsDirectlyWhenRotated)
{
    LayerImageCache cache;
    int paints = 0;
    const auto drawWith = [&] (const LayerKey& key, const juce::AffineTransform& transform)
    {
        auto image = blankImage (160, 160);
        juce::Graphics g (image);
        g.addTransform (transform);
        cache.draw (g, key, layerArea,
                    [&] (juce::Graphics& layer)
                    {
                        ++paints;
                        paintLayers (layer);
                    });
    };

    const auto a = LayerKey().add (1.0f), b = LayerKey().add (2.0f);
    drawWith (a, {});
    drawWith (a, juce::AffineTransform::translation (40.0f, 3.0f)); // whole pixels: same image
    EXPECT_EQ (paints, 1);
    drawWith (b, {});                                              // another key
    drawWith (a, juce::AffineTransform::translation (0.5f, 0.0f)); // another sub-pixel offset
    drawWith (a, juce::AffineTransform::scale (2.0f));             // another scale
    EXPECT_EQ (paints, 4);

    // A rotated context cannot take a copy: the layers are drawn every time.
    drawWith (a, juce::AffineTransform::rotation (0.3f));
    drawWith (a, juce::AffineTransform::rotation (0.3f));
    EXPECT_EQ (paints, 6);

    cache.clear();
    drawWith (a, {});
    EXPECT_EQ (paints, 7);
}

TEST (LayerImageCache, KeepsABoundedNumberOfImagesDroppingTheLeastRecentlyUsed)
{
    LayerImageCache cache;
    int paints = 0;
    const auto drawKey = [&] (int k)
    {
        auto image = blankImage (60, 60);
        juce::Graphics g (image);
        cache.draw (g, LayerKey().add ((std::uint32_t)k), layerArea, [&] (juce::Graphics&) { ++paints; });
    };

    drawKey (0);
    for (int k = 1; k <= 200; ++k)
    {
        drawKey (k);
        drawKey (0); // kept in use
    }
    EXPECT_EQ (paints, 201);
    drawKey (200); // recent: still there
    EXPECT_EQ (paints, 201);
    drawKey (1); // long unused: dropped
    EXPECT_EQ (paints, 202);
}

TEST (LayerImageCache, KeepsAsManyImagesAsItIsGiven)
{
    // A cache cycling through its images (an orb's pulse steps) paints each once, however many
    // rounds, as long as they all fit; one more than fits repaints on every round.
    for (const std::size_t capacity : {LayerImageCache::defaultMaxEntries, (std::size_t)300})
        for (const std::size_t keys : {capacity, capacity + 1})
        {
            SCOPED_TRACE (testing::Message() << capacity << " images, " << keys << " keys");
            LayerImageCache cache (capacity);
            int paints = 0;
            auto image = blankImage (60, 60);
            juce::Graphics g (image);
            for (int round = 0; round < 3; ++round)
                for (std::size_t k = 0; k < keys; ++k)
                    cache.draw (g, LayerKey().add ((std::uint32_t)k), {0.0f, 0.0f, 8.0f, 8.0f},
                                [&] (juce::Graphics&) { ++paints; });
            EXPECT_EQ (paints, keys == capacity ? (int)keys : 3 * (int)keys);
        }
}
} // namespace
