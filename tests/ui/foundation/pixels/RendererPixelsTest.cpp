#include "ui/foundation/pixels/RendererPixels.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

// The painters that write pixels themselves rely on what RendererPixels.h names of JUCE's
// software renderer. When one of these fails after an update of JUCE, the renderer changed
// under them: mend RendererPixels, do not loosen the test.
namespace
{
using orlune::test::ui::blankImage;

// The contexts a painter filling paths its own way must fill them in as the renderer does: as
// made, moved by whole and by half pixels, scaled, through a clip of several rectangles and one
// cut to a path.
std::vector<std::pair<const char*, std::function<void (juce::Graphics&)>>> pathFillContexts()
{
    return {
        {"as made", [] (juce::Graphics&) {}},
        {"origin moved", [] (juce::Graphics& g) { g.setOrigin ({-4, 6}); }},
        {"half a pixel off", [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::translation (0.5f, 0.25f)); }},
        {"scaled", [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (1.3f)); }},
        {"through rectangles",
         [] (juce::Graphics& g)
         {
             juce::RectangleList<int> clip ({0, 0, 50, 25});
             clip.add ({5, 30, 60, 10});
             clip.add ({52, 44, 20, 30});
             g.reduceClipRegion (clip);
         }},
        {"cut to a path",
         [] (juce::Graphics& g)
         {
             juce::Path disc;
             disc.addEllipse (5.0f, 5.0f, 50.0f, 45.0f);
             g.reduceClipRegion (disc);
         }},
    };
}

// Pixels of every colour and alpha, for fills to be laid over.
juce::Image patternedBackground (int width, int height)
{
    auto background = blankImage (width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            background.setPixelAt (x, y, juce::Colour ((juce::uint8)(x * 3), 90, (juce::uint8)(y * 3), (juce::uint8)(2 * x + y)));
    return background;
}

TEST (RendererPixels, NameTheImageAContextDrawsOneToOne)
{
    // A painter that writes the pixels itself needs the very image, where the context's origin
    // lies on it and the rectangles it may still draw in; any other context gets nothing.
    struct Case
    {
        const char* name;
        std::function<void (juce::Graphics&)> set;
        bool named;
        juce::Point<int> origin;
        juce::Rectangle<int> clipBounds; // in the image
    };
    const Case cases[] = {
        {"as made", [] (juce::Graphics&) {}, true, {0, 0}, {0, 0, 80, 60}},
        {"origin moved, clipped",
         [] (juce::Graphics& g)
         {
             g.setOrigin ({7, 5});
             g.reduceClipRegion (10, 4, 30, 20);
         },
         true,
         {7, 5},
         {17, 9, 30, 20}},
        {"translated by whole pixels",
         [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::translation (3.0f, 2.0f)); },
         true,
         {3, 2},
         {0, 0, 80, 60}},
        {"scaled", [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (2.0f)); }, false, {}, {}},
        {"half a pixel off",
         [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::translation (0.5f, 0.0f)); },
         false,
         {},
         {}},
        {"clipped to a path",
         [] (juce::Graphics& g)
         {
             juce::Path disc;
             disc.addEllipse (5.0f, 5.0f, 30.0f, 30.0f);
             g.reduceClipRegion (disc);
         },
         false,
         {},
         {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto image = blankImage (80, 60);
        juce::Graphics g (image);
        c.set (g);
        const auto target = orlune::ui::pixelTargetOf (g);
        ASSERT_EQ (target.has_value(), c.named);
        if (!c.named)
            continue;
        EXPECT_EQ (target->image, image);
        EXPECT_EQ (target->origin, c.origin);
        ASSERT_NE (target->clip, nullptr);
        EXPECT_EQ (target->clip->getBounds(), c.clipBounds);
    }
}

TEST (RendererPixels, NameTheRenderersTransform)
{
    auto image = blankImage (40, 40);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (2.0f).translated (3.0f, 4.0f));
    const auto transform = orlune::ui::softwareRendererTransformOf (g);
    ASSERT_TRUE (transform.has_value());
    EXPECT_EQ (*transform, juce::AffineTransform::scale (2.0f).translated (3.0f, 4.0f));
}

// clipReaches answers as the renderer's own test does, for a clip of two rectangles with a
// gap between them (whose bounds cover the gap), moved by whole and by half pixels, scaled and
// cut to a path.
TEST (RendererPixels, ClipReachesAnswersAsTheRenderer)
{
    const std::pair<const char*, std::function<void (juce::Graphics&)>> contexts[] = {
        {"as made", [] (juce::Graphics&) {}},
        {"origin moved",
         [] (juce::Graphics& g) {
             g.setOrigin ({7, 5});
         }},
        {"half a pixel off",
         [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::translation (0.5f, 0.0f)); }},
        {"scaled", [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (2.0f)); }},
        {"cut to a path",
         [] (juce::Graphics& g)
         {
             juce::Path disc;
             disc.addEllipse (0.0f, 0.0f, 70.0f, 50.0f);
             g.reduceClipRegion (disc);
         }},
    };
    const juce::Rectangle<int> areas[] = {{0, 0, 4, 4},   {12, 10, 6, 6},   {20, 10, 4, 4}, {24, 10, 6, 6},
                                          {29, 30, 2, 2}, {50, 40, 10, 10}, {-5, -5, 3, 3}, {0, 0, 80, 60}};
    for (const auto& [name, set] : contexts)
    {
        SCOPED_TRACE (name);
        auto image = blankImage (80, 60);
        juce::Graphics g (image);
        set (g);
        juce::RectangleList<int> clip ({10, 8, 10, 10});
        clip.addWithoutMerging ({30, 8, 10, 30});
        g.reduceClipRegion (clip);
        int reached = 0;
        for (const auto& area : areas)
        {
            SCOPED_TRACE (area.toString());
            const bool expected = g.clipRegionIntersects (area);
            EXPECT_EQ (orlune::ui::clipReaches (g, area), expected);
            reached += expected ? 1 : 0;
        }
        EXPECT_GT (reached, 0);
        EXPECT_LT (reached, 8);
    }
}

// The premultiplied colours of the table over the backgrounds of the table, filled by the
// renderer into one pixel of an ARGB and of an RGB image, must come out as blendOver (on an
// RGB image, its colour channels) says, byte for byte; and the row forms must agree with it
// for every length, their four-pixel steps and the rest.
TEST (RendererPixels, BlendAsTheRendererFillsAColour)
{
    const juce::uint32 backgrounds[] = {0x00000000u, 0xff000000u, 0xffffffffu, 0xff204060u, 0x80402010u, 0xfff0e0d0u};
    const juce::Colour colours[] = {juce::Colour (0xff3399ccu), juce::Colour (0x80ffffffu), juce::Colour (0x01ff0000u),
                                    juce::Colour (0xfe102030u), juce::Colour (0x40c08040u), juce::Colour (0x00ffffffu)};
    for (const auto format : {juce::Image::ARGB, juce::Image::RGB})
        for (const auto background : backgrounds)
            for (const auto& colour : colours)
            {
                SCOPED_TRACE (juce::String::toHexString ((int)background) + " under " + colour.toDisplayString (true) +
                              (format == juce::Image::ARGB ? " (ARGB)" : " (RGB)"));
                juce::Image image (format, 1, 1, false, juce::SoftwareImageType());
                // A software image's pixels stay where they are for its life.
                juce::uint8* const bytes =
                    juce::Image::BitmapData (image, juce::Image::BitmapData::readWrite).getPixelPointer (0, 0);
                const auto pixel = [bytes] { return bytes; };
                // The raw bytes, premultiplied, as the painters read them.
                const auto read = [&]
                {
                    return image.getFormat() == juce::Image::ARGB
                               ? reinterpret_cast<const juce::PixelARGB*> (pixel())->getNativeARGB()
                               : reinterpret_cast<const juce::PixelRGB*> (pixel())->getNativeARGB();
                };
                const auto bits = format == juce::Image::ARGB ? background : (background | 0xff000000u);
                const juce::PixelARGB under ((juce::uint8) (bits >> 24), (juce::uint8) (bits >> 16),
                                             (juce::uint8) (bits >> 8), (juce::uint8)bits);
                if (format == juce::Image::ARGB)
                    reinterpret_cast<juce::PixelARGB*> (pixel())->set (under);
                else
                    reinterpret_cast<juce::PixelRGB*> (pixel())->set (under);
                const auto before = read();
                {
                    juce::Graphics g (image);
                    g.setColour (colour);
                    g.fillRect (0, 0, 1, 1);
                }
                const auto after = read();
                auto expected = orlune::ui::blendOver (before, colour.getPixelARGB().getNativeARGB());
                if (format == juce::Image::RGB)
                    expected |= 0xff000000u; // no alpha byte: read back opaque
                EXPECT_EQ (after, expected);
            }

    std::vector<juce::uint32> sources, row, expected;
    for (int count = 0; count <= 11; ++count)
    {
        SCOPED_TRACE (count);
        sources.clear();
        row.clear();
        for (int i = 0; i < count; ++i)
        {
            sources.push_back (colours[(size_t)i % std::size (colours)].getPixelARGB().getNativeARGB());
            row.push_back (backgrounds[(size_t)i % std::size (backgrounds)]);
        }
        expected = row;
        for (int i = 0; i < count; ++i)
            expected[(size_t)i] = orlune::ui::blendOver (row[(size_t)i], sources[(size_t)i]);
        auto many = row;
        orlune::ui::blendRowOver (many.data(), sources.data(), count);
        EXPECT_EQ (many, expected);

        const auto one = colours[0].getPixelARGB().getNativeARGB();
        for (int i = 0; i < count; ++i)
            expected[(size_t)i] = orlune::ui::blendOver (row[(size_t)i], one);
        orlune::ui::blendRowOver (row.data(), count, one);
        EXPECT_EQ (row, expected);
    }

    // Runs of clear sources (a layer round what it draws), four at a time and among others,
    // leave the pixels under them as they are.
    sources.assign (13, 0u);
    sources[5] = sources[9] = sources[12] = colours[1].getPixelARGB().getNativeARGB();
    row.clear();
    for (size_t i = 0; i < sources.size(); ++i)
        row.push_back (backgrounds[i % std::size (backgrounds)]);
    expected = row;
    for (size_t i = 0; i < sources.size(); ++i)
        expected[i] = orlune::ui::blendOver (row[i], sources[i]);
    orlune::ui::blendRowOver (row.data(), sources.data(), (int)sources.size());
    EXPECT_EQ (row, expected);
}
TEST (RendererPixels, LayAnImageAsTheRendererDrawsItOneToOne)
{
    // Graded and translucent sources over a graded, partly translucent background, through a
    // clip of several rectangles and an origin off the image's corner: every pixel as the
    // renderer's own copy lays it, the clip and the area kept.
    const auto graded = [] (juce::Image::PixelFormat format, int w, int h, juce::Colour from, juce::Colour to)
    {
        juce::Image image (format, w, h, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (from, 0.0f, 0.0f, to, (float)w, (float)h, false));
        g.fillEllipse (1.5f, 0.5f, (float)w - 2.0f, (float)h - 1.0f);
        g.setColour (juce::Colour (0x60ffffffu));
        g.fillRect (2, 3, w / 2, 2);
        return image;
    };
    const auto background = graded (juce::Image::ARGB, 64, 48, juce::Colour (0xff203040u), juce::Colour (0x40f0a000u));
    struct Case
    {
        const char* what;
        juce::Image::PixelFormat format;
        bool opaqueThere; // an ARGB source opaque throughout, its rows copied
    };
    for (const auto& c : {Case{"ARGB", juce::Image::ARGB, false}, Case{"RGB", juce::Image::RGB, false},
                          Case{"ARGB, opaque where it lands", juce::Image::ARGB, true}})
    {
        SCOPED_TRACE (c.what);
        const auto format = c.format;
        auto source = graded (format, 30, 22, juce::Colour (0xe0ff8040u), juce::Colour (0x300040ffu));
        if (c.opaqueThere)
        {
            juce::Graphics g (source);
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff40a0ffu), 0.0f, 0.0f, juce::Colour (0xffa02010u),
                                                     30.0f, 22.0f, false));
            g.fillAll();
            g.setColour (juce::Colour (0x60ffffffu));
            g.fillEllipse (3.5f, 2.5f, 12.0f, 9.0f);
        }
        const juce::Point<int> origin (5, 3), at (9, 7); // the source at (14, 10) in the image
        const juce::Rectangle<int> area (11, 12, 40, 30);
        const auto drawn = [&] (bool byRenderer)
        {
            auto image = background.createCopy();
            juce::Graphics g (image);
            g.setOrigin (origin);
            juce::RectangleList<int> clip ({0, 0, 20, 10});
            clip.add ({12, 14, 30, 6});
            clip.add ({3, 22, 8, 20});
            g.reduceClipRegion (clip);
            g.reduceClipRegion (area - origin);
            if (byRenderer)
            {
                g.setColour (juce::Colours::black);
                g.drawImageAt (source, at.x, at.y);
            }
            else
            {
                const auto target = orlune::ui::pixelTargetOf (g);
                EXPECT_TRUE (target.has_value());
                if (target)
                    orlune::ui::layImageInPlace (*target, source, origin + at, area, c.opaqueThere);
            }
            return image;
        };
        EXPECT_TRUE (orlune::test::ui::sameImages (drawn (false), drawn (true)));
        EXPECT_FALSE (orlune::test::ui::sameImages (drawn (false), background));
    }
}
// A radial gradient filled from its worked-out colours gives the pixels the renderer's own
// fill gives, fill after fill of a star turning about the gradient's centre over a patterned
// background: drawn one to one (as made, moved by whole pixels, through a clip of several
// rectangles), off the pixel grid or scaled (where it leaves the fill to the renderer), with
// two and three colours, and with the star reaching out of the area it was given.
TEST (RendererPixels, ARadialGradientFilledFromItsColoursLooksAsTheRenderersFill)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::Graphics&)> set;
        bool threeColours;
        float starRadius; // the area given holds a star of up to 26 px
    };
    const Case cases[] = {
        {"as made", [] (juce::Graphics&) {}, false, 24.0f},
        {"origin moved", [] (juce::Graphics& g) { g.setOrigin ({7, -3}); }, true, 24.0f},
        {"through rectangles",
         [] (juce::Graphics& g)
         {
             juce::RectangleList<int> clip ({0, 0, 70, 30});
             clip.add ({10, 34, 30, 12});
             clip.add ({44, 40, 30, 30});
             g.reduceClipRegion (clip);
         },
         false, 24.0f},
        {"half a pixel off", [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::translation (0.5f, 0.0f)); },
         false, 24.0f},
        {"scaled", [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (1.5f)); }, true, 24.0f},
        {"out of its area", [] (juce::Graphics&) {}, false, 34.0f},
    };
    auto background = blankImage (80, 70);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 80; ++x)
            background.setPixelAt (x, y, juce::Colour ((juce::uint8)(x * 3), (juce::uint8)(y * 3), 90, (juce::uint8)(x + y)));
    const juce::Point<float> centre (37.3f, 33.6f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::ColourGradient gradient (juce::Colour (0x9fe0c070u), centre, juce::Colour (0x30204080u),
                                       centre.translated (17.0f, 17.0f), true);
        if (c.threeColours)
            gradient.addColour (0.4, juce::Colour (0x6a40a0ffu));
        orlune::ui::RadialGradientFill fill;
        auto ours = background.createCopy(), renderers = background.createCopy();
        for (int turn = 0; turn < 6; ++turn)
        {
            SCOPED_TRACE (turn);
            juce::Path star;
            star.addStar (centre, 6, 0.6f * c.starRadius, c.starRadius, 0.13f * (float)turn);
            {
                juce::Graphics g (ours);
                c.set (g);
                fill.fillPath (g, gradient, star, juce::Rectangle<float> (52.0f, 52.0f).withCentre (centre).toNearestInt());
            }
            {
                juce::Graphics g (renderers);
                c.set (g);
                g.setGradientFill (gradient);
                g.fillPath (star);
            }
            ASSERT_TRUE (orlune::test::ui::sameImages (ours, renderers));
        }
        EXPECT_FALSE (orlune::test::ui::sameImages (ours, background));
    }
}

// clearPixels leaves an image of each format as image.clear of its bounds does.
// A layer laid by its runs of pixels that are not clear leaves the pixels laying all of it
// leaves: a sparse layer (dots, a thin ring, ink in its first and last columns, gaps shorter
// and longer than a run bridges, a translucent pixel alone) over a patterned background, at an
// offset and through a clip of several rectangles cutting runs in two; and the runs hold every
// pixel that is not clear and far fewer than the layer's.
TEST (RendererPixels, LayAnImageByItsRunsAsWhole)
{
    juce::Image layer (juce::Image::ARGB, 60, 40, true, juce::SoftwareImageType());
    {
        juce::Graphics g (layer);
        g.setColour (juce::Colour (0xc0ff8020u));
        g.drawEllipse (6.3f, 4.6f, 47.0f, 31.0f, 1.2f);
        g.setColour (juce::Colour (0x80ffffffu));
        for (int i = 0; i < 9; ++i)
            g.fillRect (juce::Rectangle<float> (3.0f + 6.3f * (float)i, 2.0f + 4.1f * (float)i, 1.6f, 1.6f));
        g.fillRect (0, 20, 1, 3);  // the first column
        g.fillRect (59, 21, 1, 3); // the last
        // Below the ring: a short gap, and one far longer than bridged.
        g.fillRect (10, 38, 2, 1);
        g.fillRect (15, 38, 1, 1);
        g.fillRect (30, 38, 2, 1);
        g.fillRect (30 + 2 + orlune::ui::InkRuns::bridged + 8, 38, 1, 1);
    }
    layer.setPixelAt (45, 12, juce::Colour (0x01000000u)); // all but clear

    orlune::ui::InkRuns runs;
    runs.measure (layer);
    ASSERT_EQ (runs.getHeight(), layer.getHeight());
    for (int y = 0; y < layer.getHeight(); ++y)
        for (int x = 0; x < layer.getWidth(); ++x)
        {
            bool inRun = false;
            for (auto* run = runs.rowBegin (y); run != runs.rowEnd (y); ++run)
                inRun = inRun || (run->begin <= x && x < run->end);
            if (layer.getPixelAt (x, y).getARGB() != 0)
            {
                ASSERT_TRUE (inRun) << x << ", " << y;
            }
        }
    EXPECT_LT (runs.pixels(), layer.getWidth() * layer.getHeight() / 3);
    const auto runsOfRow = [&] (int y) { return (int)(runs.rowEnd (y) - runs.rowBegin (y)); };
    EXPECT_EQ (runsOfRow (38), 3); // the short gap bridged, the long one not

    const auto background = patternedBackground (80, 64);
    const juce::Point<int> origin (4, 3), at (7, 9); // the layer at (11, 12) in the image
    const juce::Rectangle<int> area (0, 0, 80, 64);
    const auto laid = [&] (bool byRuns)
    {
        auto image = background.createCopy();
        juce::Graphics g (image);
        g.setOrigin (origin);
        juce::RectangleList<int> clip ({0, 0, 40, 30});
        clip.add ({20, 32, 50, 8});
        clip.add ({45, 0, 30, 20});
        g.reduceClipRegion (clip);
        const auto target = orlune::ui::pixelTargetOf (g);
        EXPECT_TRUE (target.has_value());
        if (target)
        {
            if (byRuns)
                orlune::ui::layImageInPlace (*target, layer, runs, origin + at, area);
            else
                orlune::ui::layImageInPlace (*target, layer, origin + at, area);
        }
        return image;
    };
    EXPECT_TRUE (orlune::test::ui::sameImages (laid (true), laid (false)));
    EXPECT_FALSE (orlune::test::ui::sameImages (laid (true), background));

    // An image measured anew drops the runs of the one before.
    juce::Image clear (juce::Image::ARGB, 10, 5, true, juce::SoftwareImageType());
    runs.measure (clear);
    EXPECT_EQ (runs.getHeight(), 5);
    EXPECT_EQ (runs.pixels(), 0);
}

TEST (RendererPixels, ClearPixelsAsImageClearDoes)
{
    for (const auto format : {juce::Image::ARGB, juce::Image::RGB, juce::Image::SingleChannel})
    {
        SCOPED_TRACE ((int)format);
        juce::Image image (format, 37, 11, false, juce::SoftwareImageType());
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32)(0x9f000000u + 0x010305u * (juce::uint32)(x * 7 + y))));
        auto cleared = image.createCopy();
        cleared.clear (cleared.getBounds());
        orlune::ui::clearPixels (image);
        EXPECT_TRUE (orlune::test::ui::sameImages (image, cleared));
    }
}

// A path filled again from its kept edge table gives the pixels g.fillPath gives, fill after
// fill in changing colours over a patterned background: a ring (two circles, even-odd) and a
// star, as made, moved by whole and by half pixels, scaled, through a clip of several
// rectangles and one cut to a path; and again once the path or its place changed.
TEST (RendererPixels, APathFilledFromItsKeptEdgeTableLooksAsTheRenderersFill)
{
    const auto contexts = pathFillContexts();
    const auto background = patternedBackground (80, 70);
    juce::Path ring, star;
    ring.addEllipse (juce::Rectangle<float> (44.0f, 44.0f).withCentre ({38.3f, 33.6f}).expanded (0.7f));
    ring.addEllipse (juce::Rectangle<float> (44.0f, 44.0f).withCentre ({38.3f, 33.6f}).reduced (0.7f));
    ring.setUsingNonZeroWinding (false);
    star.addStar ({35.0f, 30.0f}, 5, 8.0f, 20.0f, 0.3f);
    for (const auto& [name, set] : contexts)
    {
        SCOPED_TRACE (name);
        orlune::ui::SteadyPathFill fill;
        auto ours = background.createCopy(), renderers = background.createCopy();
        const juce::Path* shapes[] = {&ring, &ring, &ring, &star, &star, &ring};
        int step = 0;
        for (const auto* shape : shapes)
        {
            SCOPED_TRACE (step);
            const juce::Colour colour ((juce::uint32)(0x40102030u + 0x1f0a0503u * (juce::uint32)step++));
            {
                juce::Graphics g (ours);
                set (g);
                g.setColour (colour);
                fill.fillPath (g, *shape);
            }
            {
                juce::Graphics g (renderers);
                set (g);
                g.setColour (colour);
                g.fillPath (*shape);
            }
            ASSERT_TRUE (orlune::test::ui::sameImages (ours, renderers));
        }
        EXPECT_FALSE (orlune::test::ui::sameImages (ours, background));
    }
}

} // namespace

// A path filled or stroked from an edge table of the rows it reaches gives the pixels g.fillPath
// and g.strokePath give through a clip far larger than it: small dots and a ring, a thin
// rotated line, a star and an open stroked polyline, with a colour and with a gradient, as
// made, moved by half a pixel, scaled, through a clip of several rectangles (one cutting the
// shapes), cut to a path, and with the shapes reaching past the image's edge.
TEST (RendererPixels, APathFilledOverItsOwnRowsLooksAsTheRenderersFill)
{
    const auto contexts = pathFillContexts();
    const auto background = patternedBackground (80, 90);
    juce::Path dots, ring, line, star, polyline;
    for (int i = 0; i < 4; ++i)
        dots.addEllipse (juce::Rectangle<float> (4.0f, 4.0f).withCentre ({7.3f + 19.1f * (float)i, 12.6f + 17.4f * (float)i}));
    ring.addEllipse (juce::Rectangle<float> (44.0f, 44.0f).withCentre ({38.3f, 53.6f}).expanded (0.7f));
    ring.addEllipse (juce::Rectangle<float> (44.0f, 44.0f).withCentre ({38.3f, 53.6f}).reduced (0.7f));
    ring.setUsingNonZeroWinding (false);
    line.addLineSegment ({{3.2f, 80.7f}, {77.9f, 2.1f}}, 0.6f);
    star.addStar ({70.0f, 75.0f}, 5, 8.0f, 20.0f, 0.3f); // past the right and bottom edges
    polyline.startNewSubPath (10.5f, 40.0f);
    polyline.lineTo (30.2f, 47.7f);
    polyline.lineTo (22.9f, 66.3f);
    polyline.lineTo (60.1f, 71.4f);
    const juce::PathStrokeType stroke (1.75f, juce::PathStrokeType::mitered);
    for (const auto& [name, set] : contexts)
    {
        SCOPED_TRACE (name);
        auto ours = background.createCopy(), renderers = background.createCopy();
        juce::Path scratch;
        int step = 0;
        for (const auto* shape : {&dots, &ring, &line, &star, &polyline})
            for (const bool gradient : {false, true})
            {
                SCOPED_TRACE (step);
                const juce::Colour colour ((juce::uint32)(0x60102030u + 0x1f0a0503u * (juce::uint32)step++));
                const auto setFill = [&] (juce::Graphics& g)
                {
                    if (gradient)
                        g.setGradientFill (juce::ColourGradient (colour, 30.0f, 40.0f, colour.contrasting().withAlpha (0.5f),
                                                                 60.0f, 70.0f, true));
                    else
                        g.setColour (colour);
                };
                const bool stroked = shape == &polyline;
                {
                    juce::Graphics g (ours);
                    set (g);
                    setFill (g);
                    if (stroked)
                        orlune::ui::strokePathTightly (g, *shape, stroke, scratch);
                    else
                        orlune::ui::fillPathTightly (g, *shape, juce::AffineTransform::rotation (0.05f, 40.0f, 45.0f));
                }
                {
                    juce::Graphics g (renderers);
                    set (g);
                    setFill (g);
                    if (stroked)
                        g.strokePath (*shape, stroke);
                    else
                        g.fillPath (*shape, juce::AffineTransform::rotation (0.05f, 40.0f, 45.0f));
                }
                ASSERT_TRUE (orlune::test::ui::sameImages (ours, renderers));
            }
        EXPECT_FALSE (orlune::test::ui::sameImages (ours, background));
    }
}

// Rows of sources laid four at a time give blendOver's pixels one by one, for every alpha
// from clear to opaque over backgrounds of any bytes (sums over 255 limited there), scaled
// and not.
TEST (RendererPixels, BlendRowsAsPixelByPixel)
{
    juce::Random random (0x5eed);
    std::vector<juce::uint32> sources, row;
    for (int i = 0; i < 4099; ++i)
    {
        const auto alpha = (juce::uint32)(i % 257 == 256 ? 255 : i % 256);
        const auto channel = [&] { return (juce::uint32)random.nextInt ((int)alpha + 1); }; // premultiplied
        sources.push_back ((alpha << 24) | (channel() << 16) | (channel() << 8) | channel());
        row.push_back ((juce::uint32)random.nextInt());
    }
    for (const juce::uint32 extraAlpha : {0x100u, 0x80u, 0x01u})
    {
        SCOPED_TRACE ((int)extraAlpha);
        auto laid = row, expected = row;
        for (size_t i = 0; i < row.size(); ++i)
            expected[i] = orlune::ui::blendOver (row[i], extraAlpha == 0x100u ? sources[i]
                                                                              : orlune::ui::scaledPixel (sources[i], extraAlpha));
        if (extraAlpha == 0x100u)
            orlune::ui::blendRowOver (laid.data(), sources.data(), (int)laid.size());
        else
            orlune::ui::blendRowOver (laid.data(), sources.data(), (int)laid.size(), extraAlpha);
        EXPECT_EQ (laid, expected);
    }
}
