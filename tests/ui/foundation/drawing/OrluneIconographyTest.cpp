/*
 * Renders glyphs into blank images with drawGlyph and reads the unit-sized paths behind them with
 * getCachedPath, then checks pixels, point counts and the identity of the cached paths. Nearly
 * every picture comes from drawOne, so two calls that differ in one argument can be compared as
 * whole images: opacity 2 against 1, a wide area against a square one, one phase against another.
 * The path checks go through subPaths, which flattens a path into lists of points. The last test
 * draws all glyphs on a dark and a light sheet and writes the picture to the gallery.
 */
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/drawing/OrluneIconography.h"
#include "ui/foundation/drawing/OrluneIconographyPaths.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
using orlune::test::ui::blankImage;
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::pixelMatches;
using orlune::test::ui::sameImages;
using OrluneIconography::drawGlyph;
using OrluneIconography::getCachedPath;
using OrluneIconography::GlyphArchetype;

constexpr float pi = juce::MathConstants<float>::pi;
// 0.9 x pi / 1.8 is pi / 2, at a phase of about 1.745. The sine repeats every 2 pi / 0.9, about
// 6.98, so the next peak is near 8.73.
constexpr float largestPulsePhase = pi / 1.8f; // sin (0.9 phase) = 1
const juce::Colour orange{0xFFFF8C00u};

// The area may reach past the image, whose edges then cut the glyph; the breathing test uses this
// with an area that starts at -2.5.
juce::Image drawOne (GlyphArchetype glyph, juce::Rectangle<float> area, float opacity = 1.0f, float phase = 0.0f,
                     juce::Colour colour = orange, int width = 100, int height = 100)
{
    auto image = blankImage (width, height);
    juce::Graphics g (image);
    drawGlyph (g, area, glyph, colour, opacity, phase);
    return image;
}

// Counts even the faintest anti-aliased pixel, so 0 means that the image is still blank.
int countDrawn (const juce::Image& image)
{
    return countPixelsDifferingFrom (image, image.getBounds(), juce::Colours::transparentBlack, 0);
}

// The points of each sub-path of a path, in order.
std::vector<std::vector<juce::Point<float>>> subPaths (const juce::Path& path)
{
    std::vector<std::vector<juce::Point<float>>> result;
    for (juce::Path::Iterator it (path); it.next();)
    {
        // A start opens a new list and, through the second condition, is also its first point.
        // Curves and closing elements add no point, so a list's size counts only the start and the
        // straight lines.
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            result.emplace_back();
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            result.back().push_back ({it.x1, it.y1});
    }
    return result;
}

// Runs the inputs that must draw nothing beside one that must draw. Without that last case the
// zero counts would also pass if drawGlyph never drew at all.
TEST (OrluneIconography, NothingToDrawLeavesImageAndContextAsTheyWere)
{
    const juce::Rectangle<float> inside (40.0f, 40.0f, 50.0f, 50.0f);
    struct Case
    {
        const char* name;
        juce::Rectangle<float> area;
        float opacity;
        bool draws;
    };
    const Case cases[] = {
        {"opacity 0", inside, 0.0f, false},
        {"negative opacity", inside, -0.5f, false},
        {"no width", inside.withWidth (0.0f), 1.0f, false},
        {"no height", inside.withHeight (0.0f), 1.0f, false},
        {"a drawn glyph", inside, 1.0f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto image = blankImage (100, 100);
        juce::Graphics g (image);
        // The shifted origin makes a lost state visible: the red square filled at (0, 0) later
        // must land on image pixels 2 to 5, so (2, 2) is red and (1, 1) stays empty.
        g.setOrigin (2, 2);
        g.setColour (juce::Colours::red);
        drawGlyph (g, c.area, GlyphArchetype::macro, orange, c.opacity, 1.3f);
        // Counted before the red square is filled, which would otherwise count as drawn. The
        // glyph's area, moved to 42..92, stays clear of that square.
        EXPECT_EQ (countDrawn (image) > 0, c.draws);

        // The caller's origin and colour are still in force.
        g.fillRect (0, 0, 4, 4);
        EXPECT_TRUE (pixelMatches (image, 2, 2, juce::Colours::red));
        EXPECT_TRUE (pixelMatches (image, 1, 1, juce::Colours::transparentBlack));
    }
}

TEST (OrluneIconography, OpacityAboveOneDrawsAsOne)
{
    const juce::Rectangle<float> area (10.0f, 10.0f, 80.0f, 80.0f);
    // The three glyphs are drawn in different ways. An opacity of 2 passed on unlimited would show
    // most where only a fraction of it is used: the dock hexagon's 0.3 would become 0.6.
    for (const auto glyph : {GlyphArchetype::wave, GlyphArchetype::generic, GlyphArchetype::dockOpen})
        EXPECT_TRUE (sameImages (drawOne (glyph, area, 2.0f, 0.4f), drawOne (glyph, area, 1.0f, 0.4f)));
}

TEST (OrluneIconography, GenericIsFilledAndOutOfRangeValuesDrawItsOutline)
{
    // At phase 0 the circle has radius 0.4 x 0.4 x 100 = 16 about (50, 50).
    const juce::Rectangle<float> area (0.0f, 0.0f, 100.0f, 100.0f);
    const auto filled = drawOne (GlyphArchetype::generic, area);
    // 165.75 rounds to 166, the alpha of the fill alone at the centre, far from the ring. Pixel
    // (50, 30) lies about 20 px above the centre and so outside the circle of 16.
    const auto shade = orange.darker (0.65f).withAlpha ((juce::uint8)166); // 0.65 x 255
    EXPECT_TRUE (pixelMatches (filled, 50, 50, shade, 2));
    EXPECT_TRUE (pixelMatches (filled, 50, 30, juce::Colours::transparentBlack));

    for (const int value : {99, -1})
    {
        // A value outside the enumeration gets the same path as generic but not its fill, so the
        // centre stays empty while pixel (50, 34), about 15.5 px from the centre, lies on the
        // stroke.
        const auto outline = drawOne ((GlyphArchetype)value, area);
        EXPECT_TRUE (pixelMatches (outline, 50, 50, juce::Colours::transparentBlack)) << value;
        EXPECT_GT (outline.getPixelAt (50, 34).getAlpha(), 100) << value; // on the ring
    }
}

TEST (OrluneIconography, WideAreaFitsTheGlyphToItsShortSideAndCentresIt)
{
    for (const auto glyph : {GlyphArchetype::wave, GlyphArchetype::chaos, GlyphArchetype::dockClose})
    {
        SCOPED_TRACE ((int)glyph);
        // The short side is 40, so the glyph belongs in a 40 px square about (100, 20), which is
        // the area {80, 0, 40, 40} of the second drawing. The phase of 1.7 is near the peak, so
        // the breath must scale about that centre too.
        const auto wide = drawOne (glyph, {0.0f, 0.0f, 200.0f, 40.0f}, 1.0f, 1.7f, orange, 200, 40);
        const auto square = drawOne (glyph, {80.0f, 0.0f, 40.0f, 40.0f}, 1.0f, 1.7f, orange, 200, 40);
        EXPECT_GT (countDrawn (square), 0);
        EXPECT_TRUE (sameImages (wide, square));
    }
}

TEST (OrluneIconography, DockBadgesStandStillAndShowTheirHexagonWithoutColour)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, 100.0f, 100.0f);
    for (const auto glyph : {GlyphArchetype::dockOpen, GlyphArchetype::dockClose})
    {
        SCOPED_TRACE ((int)glyph);
        const auto still = drawOne (glyph, area);
        // One of these phases is the peak of the breath, where a badge that did breathe would
        // differ most from the one at rest.
        for (const float phase : {0.9f, largestPulsePhase, 7.3f, 1000.0f})
            EXPECT_TRUE (sameImages (drawOne (glyph, area, 1.0f, phase), still)) << phase;

        // A transparent colour still leaves the black hexagon, at 0.3 of the opacity alone.
        const auto clear = drawOne (glyph, area, 0.5f, 0.0f, juce::Colours::transparentBlack);
        // 0.5 x 0.3 gives the alpha 0.15. The coloured strokes add nothing here, so the hexagon is
        // seen alone; (50, 2) lies outside it.
        EXPECT_TRUE (pixelMatches (clear, 50, 25, juce::Colours::black.withAlpha (0.15f), 1));
        EXPECT_TRUE (pixelMatches (clear, 50, 2, juce::Colours::transparentBlack));
    }
}

TEST (OrluneIconography, BreathingPeaksAtPhasePiOver1Point8)
{
    // The filled circle's edge reaches 16.55 px from the centre at rest and 17.35 px at +5 %.
    const juce::Rectangle<float> area (0.0f, 0.0f, 100.0f, 100.0f);
    // Pixel row 32 lies 17 to 18 px above the centre: an edge at 16.55 px does not reach it, one
    // at 16 x 1.05 + 0.55 = 17.35 px covers part of it.
    EXPECT_EQ (drawOne (GlyphArchetype::generic, area).getPixelAt (50, 32).getAlpha(), 0);
    EXPECT_GT (drawOne (GlyphArchetype::generic, area, 1.0f, largestPulsePhase).getPixelAt (50, 32).getAlpha(), 0);

    const int largest = countDrawn (drawOne (GlyphArchetype::generic, area, 1.0f, largestPulsePhase));
    // Steps of 0.25 up to 6.75 cover nearly the whole period of 6.98. The step at 1.75 is almost
    // the peak itself, hence "at most" and not "less than".
    for (float phase = 0.0f; phase < 7.0f; phase += 0.25f)
        EXPECT_LE (countDrawn (drawOne (GlyphArchetype::generic, area, 1.0f, phase)), largest) << phase;

    // The largest breath is exactly +5 %: the glyph at rest in an area 5 % larger, about the
    // same centre, has the same pixels (strokes keep their widths in pixels).
    const juce::Rectangle<float> larger (-2.5f, -2.5f, 105.0f, 105.0f);
    for (const auto glyph : {GlyphArchetype::wave, GlyphArchetype::fbk, GlyphArchetype::helix, GlyphArchetype::generic})
    {
        SCOPED_TRACE ((int)glyph);
        const auto breathing = drawOne (glyph, area, 1.0f, largestPulsePhase);
        const auto scaledUp = drawOne (glyph, larger);
        int differing = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
            {
                const auto a = breathing.getPixelAt (x, y), b = scaledUp.getPixelAt (x, y);
                // A difference of up to 2 in alpha is allowed, as the two drawings reach the same
                // outline through different arithmetic and may round differently.
                differing += std::abs (a.getAlpha() - b.getAlpha()) > 2 ? 1 : 0;
            }
        EXPECT_EQ (differing, 0);
        EXPECT_FALSE (sameImages (breathing, drawOne (glyph, area))); // and it did grow
    }
}

TEST (OrluneIconography, SampledGlyphsHaveTheirPointCounts)
{
    const auto wave = subPaths (getCachedPath (GlyphArchetype::wave));
    // The count is asserted, not just expected, because the next lines index into the list and
    // would read past its end.
    ASSERT_EQ (wave.size(), 1u);
    EXPECT_EQ (wave[0].size(), 32u);
    EXPECT_EQ (wave[0].front(), juce::Point<float> (-0.5f, 0.0f));
    // 32 points make 31 steps from -0.5 to 0.5; the last x is compared with a tolerance because it
    // is computed in floats.
    EXPECT_NEAR (wave[0].back().x, 0.5f, 1e-6f);

    const auto spiral = subPaths (getCachedPath (GlyphArchetype::fbk));
    ASSERT_EQ (spiral.size(), 1u);
    EXPECT_EQ (spiral[0].size(), 24u);
    EXPECT_NEAR (spiral[0].back().getDistanceFromOrigin(), 0.45f, 1e-5f);

    // Five rungs, then the left and the right strand of 18 points each.
    const auto helix = subPaths (getCachedPath (GlyphArchetype::helix));
    ASSERT_EQ (helix.size(), 7u);
    for (size_t rung = 0; rung < 5; ++rung)
    {
        ASSERT_EQ (helix[rung].size(), 2u);
        EXPECT_FLOAT_EQ (helix[rung][0].x, -helix[rung][1].x);
        // 18 points make 17 steps over the height 0.8, and a rung sits at every third point: the
        // first at -0.4 + 0.8 x 3 / 17 = -0.259, the fifth at 0.306. Its ends mirror each other in
        // x.
        EXPECT_FLOAT_EQ (helix[rung][0].y, -0.4f + 0.8f * (float)(3 * (rung + 1)) / 17.0f);
    }
    EXPECT_EQ (helix[5].size(), 18u);
    EXPECT_EQ (helix[6].size(), 18u);
    EXPECT_EQ (helix[5].front(), juce::Point<float> (-0.22f, -0.4f));
    EXPECT_EQ (helix[6].front(), juce::Point<float> (0.22f, -0.4f));

    // The third spoke of `structure` ends at the lower satellite's box corner.
    const auto structure = subPaths (getCachedPath (GlyphArchetype::structure));
    ASSERT_FALSE (structure.empty());
    EXPECT_EQ (structure.back().back(), juce::Point<float> (0.0f, 0.3f));
}

TEST (OrluneIconography, EveryArchetypeHasItsOwnPathAndOtherValuesShareGenerics)
{
    // Held by reference because the comparisons below are of addresses: a copy would have an
    // address of its own.
    const auto& generic = getCachedPath (GlyphArchetype::generic);
    // Values 0 to 22 are the glyphs with paths of their own and 23 is generic itself, so it stands
    // with the out-of-range values below.
    for (int value = 0; value < 23; ++value)
    {
        const auto& path = getCachedPath ((GlyphArchetype)value);
        EXPECT_FALSE (path.isEmpty()) << value;
        EXPECT_NE (&path, &generic) << value;
        EXPECT_EQ (&path, &getCachedPath ((GlyphArchetype)value)) << value; // built once
    }
    for (const int value : {23, 24, -1, 1000})
        EXPECT_EQ (&getCachedPath ((GlyphArchetype)value), &generic) << value;
}

// All 24 glyphs, each at rest and at its largest breath, in orange and in cyan, on a dark
// surface and on the light theme's.
TEST (OrluneIconography, GalleryShowsEveryGlyph)
{
    // Indexed by the archetype's value, so the order must follow the enumeration; a name out of
    // place would put a wrong caption over a glyph.
    static const char* const names[] = {"wave",       "sample",     "curve",   "time",     "fbk",       "level",
                                        "macro",      "mod",        "analog",  "digital",  "chaos",     "structure",
                                        "particles",  "pack",       "helix",   "dockOpen", "dockClose", "sampleOneShot",
                                        "sampleGate", "sampleLoop", "forward", "reverse",  "guide",     "generic"};
    // Four glyphs at a pitch of 66 after a margin of 8 take 272 of a cell's 280 px, and 24 glyphs
    // in 6 columns need the 4 rows in sheetHeight.
    constexpr int columns = 6, cellWidth = 280, cellHeight = 110, glyphSize = 58, sheetHeight = 4 * cellHeight;
    const juce::Colour cyan{0xFF20A0E0u};
    const auto light = buildMaterialsForDescriptor (registry().at (8));
    struct Surface
    {
        juce::Colour background, text;
    };
    const Surface surfaces[] = {{juce::Colour (0xFF101216u), juce::Colours::white.withAlpha (0.85f)},
                                {light.shell.background, light.shell.textPrimary}};

    juce::Image image (juce::Image::ARGB, columns * cellWidth, 2 * sheetHeight, true);
    juce::Graphics g (image);
    for (int half = 0; half < 2; ++half)
    {
        const auto& surface = surfaces[half];
        const int top = half * sheetHeight;
        g.setColour (surface.background);
        g.fillRect (0, top, columns * cellWidth, sheetHeight);
        for (int value = 0; value < 24; ++value)
        {
            // Value 7, for example, goes to column 1 and row 1, so its cell starts at x = 280 and
            // y = top + 110.
            const int x = (value % columns) * cellWidth, y = top + (value / columns) * cellHeight;
            g.setColour (surface.text);
            g.setFont (OrluneFonts::bold (15.0f));
            g.drawText (juce::String (value) + "  " + names[value], x + 8, y + 4, cellWidth - 16, 20,
                        juce::Justification::centredLeft);
            // Counts through the four drawings of a cell, at offsets 0, 66, 132 and 198: orange at
            // rest and at the peak, then cyan the same way.
            int column = 0;
            for (const auto colour : {orange, cyan})
                for (const float phase : {0.0f, largestPulsePhase})
                    drawGlyph (g, juce::Rectangle<int> (x + 8 + 66 * column++, y + 32, glyphSize, glyphSize).toFloat(),
                               (GlyphArchetype)value, colour, 1.0f, phase);
        }

        // Every cell shows its caption and its glyph.
        for (int value = 0; value < 24; ++value)
        {
            const int x = (value % columns) * cellWidth + 8, y = top + (value / columns) * cellHeight;
            SCOPED_TRACE (juce::String (names[value]) + (half == 0 ? ", dark" : ", light"));
            EXPECT_GT (countPixelsDifferingFrom (image, {x, y + 4, 100, 20}, surface.background), 20);
            // Looks at the first of the cell's four drawings, orange at rest, and at the first 100
            // px of the caption. Both are measured against this half's own background.
            EXPECT_GT (countPixelsDifferingFrom (image, {x, y + 32, glyphSize, glyphSize}, surface.background), 20);
        }
    }
    // Failed expectations do not end the test, so the sheet is written even when a cell came out
    // empty and can be looked at.
    orlune::test::ui::writeToGallery (image, "glyphs.png");
}
} // namespace
