/*
 * Tests the analyzer aids that the atlas draws over its scene: the ribbon's playhead, the micro
 * spectrum, the pane's white line and the caption. The tests first paint a 300 x 300 atlas through
 * showOverlayAtlas, then overwrite chosen state through the test access class and let overlayFills
 * run the overlay drawing alone. They judge the recorded fills, the pixels of the picture, or
 * both. The overwriting has to come after that first paint, which builds the layout and caches
 * being changed.
 */
#include "AtlasTestFixtures.h"

#include "ui/support/FillRecorder.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::atlas::Class;
using orlune::test::atlas::makeRealPreview;
using orlune::test::atlas::Scan;
using orlune::test::ui::RecordedFill;
using orlune::ui::WavetableAtlasVisualizer;

// A 300 x 300 rectangular atlas with its aids on over a Structured table, painted once so that
// its layout and caches stand.
void showOverlayAtlas (WavetableAtlasVisualizer& atlas)
{
    atlas.setSize (300, 300);
    atlas.setAnalyzerAidsEnabled (true);
    atlas.setAtlasPreview (makeRealPreview (Class::Structured, 0.6f, 0.3f, 8, 64));
    orlune::test::ui::paintToImage (atlas);
}

// Calling drawAnalyzerOverlays directly keeps the scene's own fills out of the result. The tests
// read the vector in drawing order, so that order is part of what they rely on.
std::vector<RecordedFill> overlayFills (WavetableAtlasVisualizer& atlas, juce::Image* picture = nullptr)
{
    return orlune::test::ui::recordFills (
        300, 300,
        [&] (juce::Graphics& g)
        {
            WavetableAtlasVisualizerTestAccess::drawAnalyzerOverlays (
                atlas, g, WavetableAtlasVisualizerTestAccess::makeViewport (atlas));
        },
        picture);
}

// The fills in white with an alpha above `minimumAlpha` (the playhead, the pane's white line).
std::vector<RecordedFill> overlayWhiteFills (const std::vector<RecordedFill>& fills, int minimumAlpha)
{
    std::vector<RecordedFill> found;
    // Alpha is forced to 255 before the comparison so that red, green and blue alone decide
    // whether a fill is white. A fill at exactly `minimumAlpha` is left out.
    for (const auto& f : fills)
        if (f.fill.isColour() && f.fill.colour.withAlpha ((juce::uint8)255) == juce::Colours::white &&
            f.fill.colour.getAlpha() > minimumAlpha)
            found.push_back (f);
    return found;
}

TEST (WavetableAtlasOverlays, ThePlayheadStaysInsideTheRibbonPanel)
{
    WavetableAtlasVisualizer atlas;
    showOverlayAtlas (atlas);
    ASSERT_TRUE (WavetableAtlasVisualizerTestAccess::analyzerSurface (atlas).showFrameRibbon);
    // With the pane and the caption off, bright white fills can come from the playhead alone,
    // which the exact count of two below depends on.
    WavetableAtlasVisualizerTestAccess::analyzerSurface (atlas).showActiveFramePane =
        WavetableAtlasVisualizerTestAccess::analyzerSurface (atlas).showCaption = false;
    const auto r = WavetableAtlasVisualizerTestAccess::ribbonRect (atlas);

    struct Case
    {
        int records, activeFrame;
        float x; // of the playhead, from the panel's left edge in panel widths
    };
    // The expected x equals frame / (records - 1) limited to 0..1: frame 7 of 8 records gives 7 /
    // 7 = 1, and frame -3 gives 0. A single record leaves no span to divide by, so frame 5 must
    // also land on the left edge.
    for (const auto& c : {Case{1, 0, 0.0f}, Case{1, 5, 0.0f}, Case{8, 7, 1.0f}, Case{8, -3, 0.0f}})
    {
        SCOPED_TRACE (juce::String (c.records) + " records, frame " + juce::String (c.activeFrame));
        WavetableAtlasVisualizerTestAccess::frameRibbonStats (atlas).assign ((size_t)c.records, {});
        WavetableAtlasVisualizerTestAccess::resampledPreview (atlas).activeFrameIndex = c.activeFrame;
        // The cursor is at 1 in the one-record cases too, and the playhead must still stay at the
        // left edge there.
        WavetableAtlasVisualizerTestAccess::cadence (atlas).scanCursor = c.activeFrame < 0 ? 0.0f : 1.0f;
        const auto marks = overlayWhiteFills (overlayFills (atlas), 0x40);
        ASSERT_EQ (marks.size(), 2u); // the line and its dot
        for (const auto& m : marks)
            EXPECT_NEAR (m.bounds.getCentreX(), r.getX() + c.x * r.getWidth(), 0.01f);
        // The dot is drawn after the line, so it is the second mark.
        EXPECT_NEAR (marks[1].bounds.getCentreY(), r.getCentreY(), 0.01f);
        EXPECT_NEAR (marks[1].bounds.getWidth(), 4.0f, 0.01f);
    }
}

TEST (WavetableAtlasOverlays, TheMicroSpectrumShowsOnlyInsideThePane)
{
    WavetableAtlasVisualizer atlas;
    showOverlayAtlas (atlas);
    auto& an = WavetableAtlasVisualizerTestAccess::analyzerSurface (atlas);
    ASSERT_TRUE (an.showActiveFramePane);
    an.showMicroSpectrum = true;
    // The rectangle covers x 60 to 100 and y 240 to 244, so the probe at (80, 242) is its middle.
    // The image is just 12 x 3 and has to be stretched to cover that point.
    WavetableAtlasVisualizerTestAccess::microRect (atlas) = {60.0f, 240.0f, 40.0f, 4.0f};
    WavetableAtlasVisualizerTestAccess::microSpectrumImage (atlas) = juce::Image (juce::Image::ARGB, 12, 3, true);
    WavetableAtlasVisualizerTestAccess::microSpectrumImage (atlas).clear ({0, 0, 12, 3}, juce::Colours::red);

    juce::Image picture;
    overlayFills (atlas, &picture);
    EXPECT_TRUE (orlune::test::ui::pixelMatches (picture, 80, 242, juce::Colours::red));
    // showMicroSpectrum stays on, so the pane's switch is what must make the red disappear.
    an.showActiveFramePane = false;
    overlayFills (atlas, &picture);
    EXPECT_FALSE (orlune::test::ui::pixelMatches (picture, 80, 242, juce::Colours::red));
}

TEST (WavetableAtlasOverlays, ThePanesWhiteLineFollowsItsScanSource)
{
    WavetableAtlasVisualizer atlas;
    showOverlayAtlas (atlas);
    WavetableAtlasVisualizerTestAccess::analyzerSurface (atlas).emphasisScale = 0.9f;
    WavetableAtlasVisualizerTestAccess::continuityState (atlas).emphasisTarget = 0.8f; // pv 0.72
    // With 0.9 * 0.8 = 0.72 the expected alphas are 184 for the preview frame, 143 for the live
    // scan and 92 for no source. Even the lowest lies above the 0x40 (64) filter, so no case loses
    // its line there.
    for (const auto& [source, f] : {std::pair{Scan::PreviewFrame, 1.0f}, {Scan::LiveScan, 0.78f}, {Scan::None, 0.5f}})
    {
        SCOPED_TRACE ((int)source);
        WavetableAtlasVisualizerTestAccess::activeFrameScanSource (atlas) = source;
        const auto white = overlayWhiteFills (overlayFills (atlas), 0x40);
        ASSERT_FALSE (white.empty());
        // The ribbon is still on and its playhead is white as well; the pane's line is the last
        // white fill drawn.
        EXPECT_EQ (white.back().fill.colour.getAlpha(), juce::roundToInt (255.0f * f * 0.72f));
    }
}

TEST (WavetableAtlasOverlays, ACaptionWithoutARectangleTakesItsFixedBox)
{
    WavetableAtlasVisualizer atlas;
    showOverlayAtlas (atlas);
    auto& an = WavetableAtlasVisualizerTestAccess::analyzerSurface (atlas);
    // With the other two aids off, whatever is recorded or drawn below belongs to the caption.
    an.showFrameRibbon = an.showActiveFramePane = false;
    ASSERT_TRUE (an.showCaption);
    WavetableAtlasVisualizerTestAccess::captionRect (atlas) = {};
    const auto O = WavetableAtlasVisualizerTestAccess::makeViewport (atlas).bounds;
    const juce::Rectangle<float> box (O.getX() + 10.0f, O.getY() + 10.0f, 86.0f, 20.0f);

    juce::Image picture;
    const auto fills = overlayFills (atlas, &picture);
    ASSERT_EQ (fills.size(), 1u); // the underline bar; the text is drawn from glyphs
    EXPECT_NEAR (fills[0].bounds.getX(), box.getX(), 0.01f);
    EXPECT_NEAR (fills[0].bounds.getY(), box.getBottom() - 1.4f, 0.01f);
    EXPECT_NEAR (fills[0].bounds.getWidth(), 42.0f, 0.01f);
    EXPECT_NEAR (fills[0].bounds.getHeight(), 1.0f, 0.01f);

    // "WT REAL" in the bold caption font, left in the box and centred in its height, in the
    // highlight mixed towards the badge colour.
    const auto& c = WavetableAtlasVisualizerTestAccess::continuityState (atlas);
    ASSERT_EQ (c.badgeText, "WT REAL");
    juce::Image reference (juce::Image::ARGB, 300, 300, true);
    {
        juce::Graphics g (reference);
        g.setColour (
            c.paletteHighlight.interpolatedWith (WavetableAtlasVisualizerTestAccess::getTruthBadgeColour (atlas), 0.56f)
                .withAlpha ((juce::uint8)juce::roundToInt (255.0f * juce::jlimit (0.0f, 1.0f, c.captionAlpha))));
        g.setFont (juce::Font (c.captionFontSize, juce::Font::bold));
        g.drawText (c.badgeText, box.toNearestInt(), juce::Justification::centredLeft, false);
    }
    // The underline starts 1.4 above the bottom of the box and is not in the reference picture, so
    // the bottom three rows are left out of the comparison.
    const auto text = box.toNearestInt().withTrimmedBottom (3);
    int inked = 0;
    for (int y = text.getY(); y < text.getBottom(); ++y)
        for (int x = text.getX(); x < text.getRight(); ++x)
        {
            EXPECT_EQ (picture.getPixelAt (x, y), reference.getPixelAt (x, y)) << x << ", " << y;
            inked += reference.getPixelAt (x, y).getAlpha() > 0x80;
        }
    // Two blank pictures would also match pixel for pixel, so the reference must hold a fair
    // number of strongly inked pixels.
    EXPECT_GT (inked, 20);
}
} // namespace
