#include "AtlasTestFixtures.h"

#include "ui/support/UiTestSupport.h"

#include "ui/support/FillRecorder.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasPathDrawing.h"
#include "ui/support/UiTestSupport.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::atlas::Class;
using orlune::test::atlas::makeEstimatedPreview;
using orlune::test::atlas::makeRealPreview;
using orlune::test::ui::RecordedFill;
using orlune::ui::WavetableAtlasVisualizer;
using Context = orlune::ui::WavetableAtlasSliceMaterialContext;
using Slice = orlune::ui::WavetableAtlasProjectedSlice;

// An atlas whose palette tells every material colour apart, lit at full scan and surface
// strength, showing a real preview (or an estimated one) in the oscillator panel's mode.
struct MaterialBench
{
    explicit MaterialBench (bool estimated = false)
    {
        atlas.setPresentationMode (
            orlune::ui::WavetableAtlasPresentationMode::CameraV2MaterialV2SculptedFallbackRuntimeOwnership);
        WavetableAtlasVisualizerTestAccess::preview (atlas) = estimated ? makeEstimatedPreview() : makeRealPreview();
        auto& c = WavetableAtlasVisualizerTestAccess::continuityState (atlas);
        c.palettePrimary = juce::Colour (0xffff0000u);
        c.paletteSecondary = juce::Colour (0xff00ff00u);
        c.paletteHighlight = juce::Colour (0xff0000ffu);
        c.paletteBase = juce::Colour (0xff202020u);
        c.paletteShade = juce::Colour (0xffffff00u);
        c.paletteGloss = juce::Colour (0xff00ffffu);
        c.paletteFallback = juce::Colour (0xffff00ffu);
        c.scanStrength = c.surfaceStrength = 1.0f;
    }

    std::vector<RecordedFill> material (const Slice& slice, const Context& context)
    {
        return orlune::test::ui::recordFills (
            200, 200,
            [&] (juce::Graphics& g)
            { WavetableAtlasVisualizerTestAccess::drawSliceMaterial (atlas, g, slice, context); });
    }

    std::vector<RecordedFill> sculpted (const Slice& slice, const Context& context, int& ribs)
    {
        return orlune::test::ui::recordFills (
            200, 200,
            [&] (juce::Graphics& g)
            { ribs = WavetableAtlasVisualizerTestAccess::drawSculptedFallbackSurface (atlas, g, slice, context); });
    }

    WavetableAtlasVisualizer atlas;
};

// A slice through the given points, its body closed down to y = 150.
Slice materialSliceThrough (const std::vector<juce::Point<float>>& points)
{
    Slice s;
    for (size_t i = 0; i < points.size(); ++i)
    {
        s.points.push_back ({points[i].x, points[i].y, 0.5f});
        if (i == 0)
            s.wavePath.startNewSubPath (points[i]);
        else
            s.wavePath.lineTo (points[i]);
    }
    s.bodyPath = s.wavePath;
    if (!points.empty())
    {
        s.bodyPath.lineTo (points.back().x, 150.0f);
        s.bodyPath.lineTo (points.front().x, 150.0f);
        s.bodyPath.closeSubPath();
    }
    s.depthPosition = 0.5f;
    return s;
}

Slice materialSlice()
{
    return materialSliceThrough ({{20.0f, 100.0f}, {60.0f, 40.0f}, {100.0f, 120.0f}, {140.0f, 60.0f}});
}

// The recorded stroke and path fills (not the body's clip fills) in a colour, ignoring alpha.
std::vector<RecordedFill> materialPathFills (const std::vector<RecordedFill>& fills, juce::Colour rgb)
{
    std::vector<RecordedFill> found;
    for (const auto& f : fills)
        if (f.fill.isColour() && f.fill.colour.withAlpha ((juce::uint8)255) == rgb.withAlpha ((juce::uint8)255) &&
            !f.bounds.isEmpty())
            found.push_back (f);
    return found;
}

int materialAlphaOf (const std::vector<RecordedFill>& fills, juce::Colour rgb, int index)
{
    const auto found = materialPathFills (fills, rgb);
    return index < (int)found.size() ? found[(size_t)index].fill.colour.getAlpha() : -1;
}

// The distance fades, the truth, estimate and underlay factors scale the colour line against a
// real, near slice; with the underlay the line colours are the shade and gloss colours.
TEST (WavetableAtlasMaterials, FactorsOfTheColourLineFollowDistanceTruthAndUnderlay)
{
    struct Case
    {
        const char* name;
        float distance;
        bool estimated, underlay;
        Class structureClass;
        float factor; // against the reference line
    };
    const Case cases[] = {
        {"distance 2.4: no fade", 2.4f, false, false, Class::Structured, 1.0f},
        {"distance 4: near fade", 4.0f, false, false, Class::Structured, 0.78f},
        {"distance 4.01: far fade", 4.01f, false, false, Class::Structured, 0.58f},
        {"estimated", 0.0f, true, false, Class::Structured, 0.7f * 0.78f * 0.82f / 1.05f},
        {"underlay, turbulent", 0.0f, false, true, Class::Turbulent, 0.68f},
        {"underlay, dense", 0.0f, false, true, Class::Dense, 0.8f},
        {"underlay, estimated", 0.0f, true, true, Class::Structured, 0.8f * 0.7f * 0.78f * 0.82f / 1.05f},
    };
    Context reference;
    reference.stackOpacity = 14.0f; // the reference line's alpha is 236 of 255
    const auto primary = juce::Colour (0xffff0000u);
    MaterialBench real;
    const int referenceAlpha = materialAlphaOf (real.material (materialSlice(), reference), primary, 0);
    ASSERT_GT (referenceAlpha, 200);
    ASSERT_LT (referenceAlpha, 255);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MaterialBench bench (c.estimated);
        auto context = reference;
        context.distance = c.distance;
        context.densityUnderlay = c.underlay;
        context.structureClass = c.structureClass;
        const auto fills = bench.material (materialSlice(), context);
        const auto& palette = WavetableAtlasVisualizerTestAccess::continuityState (bench.atlas);
        // The colour line is the only stroke in C1; the base line the second stroke in C2 (after
        // the body's outline).
        const auto c1 = c.underlay    ? palette.paletteShade
                        : c.estimated ? palette.paletteFallback.interpolatedWith (palette.palettePrimary, 0.12f)
                                      : palette.palettePrimary;
        const auto c2 = c.underlay    ? palette.paletteGloss
                        : c.estimated ? palette.paletteSecondary.interpolatedWith (palette.paletteFallback, 0.34f)
                                      : palette.paletteSecondary;
        const int alpha = materialAlphaOf (fills, c1, 0);
        EXPECT_NEAR ((float)alpha / (float)referenceAlpha, c.factor, 0.01f);
        EXPECT_EQ (materialPathFills (fills, c2).size(), 2u); // the body's outline and the base line
    }
}

// The rim needs proximity above 0.1, nearness above 0.52 or a crisp slice; the highlight
// proximity above 0.18 or nearness above 0.62.
TEST (WavetableAtlasMaterials, RimAndHighlightFollowProximityNearnessAndCrispness)
{
    struct Case
    {
        bool crisp;
        float proximity, nearness;
        bool rim, highlight;
    };
    const Case cases[] = {{true, 0.0f, 0.0f, true, false},    {false, 0.0f, 0.0f, false, false},
                          {false, 0.11f, 0.0f, true, false},  {false, 0.18f, 0.0f, true, false},
                          {false, 0.19f, 0.0f, true, true},   {false, 0.0f, 0.53f, true, false},
                          {false, 0.0f, 0.62f, true, false},  {false, 0.0f, 0.63f, true, true},
                          {true, 0.0f, 0.63f, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int)c.crisp) + " " + juce::String (c.proximity) + " " + juce::String (c.nearness));
        MaterialBench bench;
        Context context;
        context.stackOpacity = 4.0f;
        context.crisp = c.crisp;
        context.proximity = c.proximity;
        context.meanNearness = c.nearness;
        const auto fills = bench.material (materialSlice(), context);
        const auto& palette = WavetableAtlasVisualizerTestAccess::continuityState (bench.atlas);
        // Outline and base line are in C2 always, the rim a third.
        EXPECT_EQ (materialPathFills (fills, palette.paletteSecondary).size(), c.rim ? 3u : 2u);
        EXPECT_EQ (materialPathFills (fills, palette.paletteHighlight).size(), c.highlight ? 1u : 0u);
    }
}

// A body filled once with the gradient laid over the lift looks as the lift filled first and
// the gradient over it: inside the body every pixel within three steps (each of the two fills
// rounds on its own), over a dark and a light ground, with translucent and opaque lifts.
TEST (WavetableAtlasMaterials, ABodyInOneFillMatchesTheLiftWithTheGradientOverIt)
{
    juce::Path body;
    body.addEllipse (10.0f, 8.0f, 100.0f, 60.0f);
    const juce::Colour lifts[] = {juce::Colour (0x5a2a3038u), juce::Colour (0xff303840u), juce::Colour (0x00000000u)};
    const juce::Colour grounds[] = {juce::Colour (0xff101216u), juce::Colour (0xffe8e4dcu)};
    for (const auto lift : lifts)
        for (const auto ground : grounds)
        {
            SCOPED_TRACE (lift.toDisplayString (true) + " over " + ground.toDisplayString (true));
            juce::ColourGradient gradient (juce::Colour (0x9020a0e0u), 10.0f, 8.0f, juce::Colour (0x30d05c00u), 110.0f,
                                           68.0f, false);
            gradient.addColour (0.4, juce::Colour (0x00ffffffu));
            gradient.addColour (0.7, juce::Colour (0xc0ffe0a0u));
            juce::Image once (juce::Image::ARGB, 120, 76, true), twice (juce::Image::ARGB, 120, 76, true);
            {
                juce::Graphics g (once);
                g.fillAll (ground);
                orlune::ui::WavetableAtlasPathDrawing::fillBody (g, body, lift, gradient);
            }
            {
                juce::Graphics g (twice);
                g.fillAll (ground);
                g.setColour (lift);
                g.fillPath (body);
                g.setGradientFill (gradient);
                g.fillPath (body);
            }
            int largest = 0;
            for (int y = 12; y < 64; ++y)
                for (int x = 14; x < 106; ++x)
                    if (body.contains ((float)x - 2.0f, (float)y) && body.contains ((float)x + 2.0f, (float)y) &&
                        body.contains ((float)x, (float)y - 2.0f) && body.contains ((float)x, (float)y + 2.0f))
                    {
                        const auto a = once.getPixelAt (x, y), b = twice.getPixelAt (x, y);
                        largest = juce::jmax (largest, std::abs ((int)a.getRed() - (int)b.getRed()),
                                              std::abs ((int)a.getGreen() - (int)b.getGreen()),
                                              std::abs ((int)a.getBlue() - (int)b.getBlue()));
                    }
            EXPECT_LE (largest, 3);
        }
}

TEST (WavetableAtlasMaterials, ASliceWithoutAreaDrawsOnlyItsLines)
{
    MaterialBench bench;
    Context context;
    context.stackOpacity = 4.0f;
    const auto lit = bench.material (materialSlice(), context);
    const auto bodyFills = [] (const std::vector<RecordedFill>& fills)
    {
        int n = 0;
        for (const auto& f : fills)
            n += f.fill.isGradient() || f.fill.colour.withAlpha ((juce::uint8)255) == juce::Colour (0xff202020u).brighter (0.035f);
        return n;
    };
    EXPECT_EQ (bodyFills (lit), 1); // the gradient laid over the lift
    EXPECT_EQ (lit.size(), 4u);     // ... the outline, the base and the colour line

    // A vertical slice: body and waveform bounds without width.
    const auto upright = materialSliceThrough ({{50.0f, 20.0f}, {50.0f, 90.0f}});
    auto flat = upright;
    flat.bodyPath = upright.wavePath;
    const auto lines = bench.material (flat, context);
    EXPECT_EQ (bodyFills (lines), 0);
    ASSERT_EQ (lines.size(), 2u);
    EXPECT_EQ (lines[0].fill.colour.withAlpha ((juce::uint8)255),
               WavetableAtlasVisualizerTestAccess::continuityState (bench.atlas).paletteSecondary);
    EXPECT_EQ (lines[1].fill.colour.withAlpha ((juce::uint8)255),
               WavetableAtlasVisualizerTestAccess::continuityState (bench.atlas).palettePrimary);
}

// A zigzag of n points that swings to the top of its box at every even point.
Slice materialZigzag (int n)
{
    std::vector<juce::Point<float>> points;
    for (int i = 0; i < n; ++i)
        points.push_back ({10.0f + 1.5f * (float)i, i % 2 == 0 ? 10.0f : 90.0f});
    return materialSliceThrough (points);
}

TEST (WavetableAtlasMaterials, SculptedRibsOnlyForEstimatesAtTheirPointStep)
{
    Context context;
    context.stackOpacity = 1.0f;
    context.proximity = 1.0f;
    int ribs = -1;

    // Real previews and presentations without the sculpted fallback draw nothing.
    MaterialBench real;
    EXPECT_TRUE (real.sculpted (materialZigzag (128), context, ribs).empty());
    EXPECT_EQ (ribs, 0);
    MaterialBench plain (true);
    plain.atlas.setPresentationMode (orlune::ui::WavetableAtlasPresentationMode::CameraV2MaterialV2);
    EXPECT_TRUE (plain.sculpted (materialZigzag (128), context, ribs).empty());
    EXPECT_EQ (ribs, 0);

    MaterialBench estimate (true);
    // Four points: nothing; five: the body gradient alone.
    EXPECT_TRUE (estimate.sculpted (materialZigzag (4), context, ribs).empty());
    EXPECT_EQ (ribs, 0);
    auto fills = estimate.sculpted (materialZigzag (5), context, ribs);
    EXPECT_EQ (ribs, 0);
    ASSERT_EQ (fills.size(), 1u);
    EXPECT_TRUE (fills[0].fill.isGradient());

    // Six points are tested at point 2 only; no rib where its neighbours coincide.
    fills = estimate.sculpted (materialZigzag (6), context, ribs);
    EXPECT_EQ (ribs, 1);
    EXPECT_EQ (fills.size(), 4u); // gradient, shadows, ribs, rib glint
    auto pinched = materialZigzag (6);
    pinched.points[3] = pinched.points[1];
    estimate.sculpted (pinched, context, ribs);
    EXPECT_EQ (ribs, 0);

    // 128 points: every fourth from point 2 to 122 under the Auto camera, every fifth under the
    // true-isometric one; all of them share three strokes.
    fills = estimate.sculpted (materialZigzag (128), context, ribs);
    EXPECT_EQ (ribs, 31);
    EXPECT_EQ (fills.size(), 4u);
    context.trueIsometric = true;
    estimate.sculpted (materialZigzag (128), context, ribs);
    EXPECT_EQ (ribs, 25);

    // Too faint to show: nothing.
    context.stackOpacity = 0.0f;
    EXPECT_TRUE (estimate.sculpted (materialZigzag (128), context, ribs).empty());
    EXPECT_EQ (ribs, 0);
}

// In the material presentations the frame stack lights its slices and counts the ribs of an
// estimate.
TEST (WavetableAtlasMaterials, TheFrameStackDrawsMaterialsAndCountsRibs)
{
    for (const bool estimated : {false, true})
    {
        SCOPED_TRACE (estimated ? "estimated" : "real");
        WavetableAtlasVisualizer atlas;
        atlas.setSize (300, 300);
        atlas.setPresentationMode (
            orlune::ui::WavetableAtlasPresentationMode::CameraV2MaterialV2SculptedFallbackRuntimeOwnership);
        atlas.setAtlasPreview (estimated ? makeEstimatedPreview (24, 128) : makeRealPreview (Class::Structured, 0.6f, 0.7f, 24, 128));
        const auto picture = orlune::test::ui::paintToImage (atlas);
        ASSERT_FALSE (WavetableAtlasVisualizerTestAccess::projectedSlices (atlas).empty());
        EXPECT_GT (WavetableAtlasVisualizerTestAccess::metrics (atlas).materialSlices, 0);
        if (estimated)
        {
            EXPECT_GT (WavetableAtlasVisualizerTestAccess::metrics (atlas).sculptedRibs, 0);
        }
        else
        {
            EXPECT_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).sculptedRibs, 0);
        }
        const auto content = WavetableAtlasVisualizerTestAccess::makeViewport (atlas).content.toNearestInt();
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (
                       picture, content, WavetableAtlasVisualizerTestAccess::continuityState (atlas).paletteBase, 16),
                   100);
    }
}
} // namespace
