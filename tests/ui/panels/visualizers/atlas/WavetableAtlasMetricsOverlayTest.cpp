/*
 * Checks the atlas's metrics overlay in three stages: where its panel and text lie, which lines of
 * text it makes, and whether it reaches the picture. The tests go through
 * WavetableAtlasVisualizerTestAccess, which lets them write metrics and switches straight into the
 * atlas. The first two stages need no painting; the last compares two paints of one atlas that
 * differ in the overlay switch.
 */
#include "AtlasTestFixtures.h"

#include "ui/support/UiTestSupport.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::atlas::makeRealPreview;
using orlune::test::atlas::WavetableAtlasVisualizer;

TEST (WavetableAtlasMetricsOverlay, PanelSitsInTheLowerRightCornerAndNeverGrows)
{
    struct Case
    {
        juce::Rectangle<float> bounds, panel;
        juce::Rectangle<int> text;
    };
    // In the first case the panel keeps 10 from the right and bottom edges: 400 - 10 - 300 = 90
    // and 300 - 10 - 78 = 212, with the text 8 further in. At 200 wide the panel shrinks to 180,
    // and its height of 14 cannot hold two insets of 8, so the text height stops at 0 instead of
    // reaching -2. The last bounds leave no room, and both sizes must be 0.
    const Case cases[] = {
        {{0, 0, 400, 300}, {90, 212, 300, 78}, {98, 220, 284, 62}},
        {{0, 0, 200, 60}, {10, 36, 180, 14}, {18, 44, 164, 0}},
        {{5, 5, 10, 10}, {15, 15, 0, 0}, {23, 23, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bounds.toString());
        const auto layout = WavetableAtlasVisualizerTestAccess::makeMetricsOverlayLayout (c.bounds);
        EXPECT_EQ (layout.panel, c.panel);
        EXPECT_EQ (layout.text, c.text);
    }
}

TEST (WavetableAtlasMetricsOverlay, LinesFollowThePresentationAndPrintFixedDecimals)
{
    WavetableAtlasVisualizer atlas;
    atlas.setPresentationMode (orlune::ui::WavetableAtlasPresentationMode::LegacyBaseline);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::makeMetricsOverlayLines (atlas).size(), 22);
    atlas.setPresentationMode (orlune::ui::WavetableAtlasPresentationMode::FullFirstMilestone);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::makeMetricsOverlayLines (atlas).size(), 28);
    // These three strings together add three lines to the 28 above.
    WavetableAtlasVisualizerTestAccess::metrics (atlas).policyBlock = "guard";
    WavetableAtlasVisualizerTestAccess::metrics (atlas).showcaseWhy = "structured";
    WavetableAtlasVisualizerTestAccess::metrics (atlas).analysisReason = "smooth";
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::makeMetricsOverlayLines (atlas).size(), 31);

    auto preview = makeRealPreview();
    // A preview confidence of 0 must print as conf=1.00 below.
    preview.truthConfidence = 0.0f;
    atlas.setAtlasPreview (preview);
    WavetableAtlasVisualizerTestAccess::metrics (atlas).paintMs = 1.234;
    WavetableAtlasVisualizerTestAccess::metrics (atlas).policyMs = 0.5;
    WavetableAtlasVisualizerTestAccess::metrics (atlas).structureProfileUsable = false;
    WavetableAtlasVisualizerTestAccess::metrics (atlas).failureReason = 9;
    WavetableAtlasVisualizerTestAccess::metrics (atlas).classForced = true;
    WavetableAtlasVisualizerTestAccess::metrics (atlas).shownClass = 7;
    const auto lines = WavetableAtlasVisualizerTestAccess::makeMetricsOverlayLines (atlas);
    EXPECT_TRUE (lines[0].startsWith ("truth=RealPreview  conf=1.00  profile=")) << lines[0];
    EXPECT_TRUE (lines[1].startsWith ("class=Structured*  sConf=0.00")) << lines[1];
    EXPECT_TRUE (lines[1].endsWith ("  fail=featureExtractionFailed")) << lines[1];
    // Joining with newlines lets the check require that paint= starts a line. The paint time keeps
    // two decimals (1.234 gives 1.23), the policy time three (0.5 gives 0.500).
    EXPECT_TRUE (lines.joinIntoString ("\n").contains ("\npaint=1.23ms  avg=")) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines.joinIntoString ("\n").contains ("  policy=0.500ms  cont="));
    EXPECT_TRUE (lines[lines.size() - 1].endsWith ("hasPreview=0"));
}

TEST (WavetableAtlasMetricsOverlay, DrawnOnlyWithItsSwitchOn)
{
    WavetableAtlasVisualizer atlas;
    atlas.setBounds (0, 0, 400, 300);
    atlas.setRoundedBackdrop (false);
    atlas.setViewportMetrics (0.0f, 0.94f, 0.86f);
    const auto layout = WavetableAtlasVisualizerTestAccess::makeMetricsOverlayLayout (
        WavetableAtlasVisualizerTestAccess::makeViewport (atlas).bounds);
    const auto text = layout.text;
    // The text begins 8 inside the panel, so a point 4 from its left and bottom edges shows the
    // bare plate. That colour is the background against which the text pixels are counted below.
    const int px = (int)layout.panel.getX() + 4, py = (int)layout.panel.getBottom() - 4; // margin, no text

    const auto off = orlune::test::ui::paintToImage (atlas);
    WavetableAtlasVisualizerTestAccess::diagnostics (atlas).metricsOverlay = true;
    const auto on = orlune::test::ui::paintToImage (atlas);
    const auto plate = on.getPixelAt (px, py);
    EXPECT_NE (plate, off.getPixelAt (px, py)) << "the panel darkens what is under it";
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (on, text.withWidth (120), plate), 80) << "text drawn";
}
} // namespace
