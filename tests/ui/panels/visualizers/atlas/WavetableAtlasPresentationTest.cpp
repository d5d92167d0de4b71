/*
 * Pins down what each presentation mode switches on and what a change of mode throws away. The
 * first test sets the modes one by one and compares the resulting flags, label and painted metrics
 * with a table, including numbers outside the range. The second starts from clean caches and
 * filled-in diagnostics, so that any flag raised or value reset must come from the setter under
 * test. It also counts repaints, because setting the current mode again must cost nothing.
 */
#include "AtlasTestFixtures.h"

#include "ui/panels/visualizers/atlas/WavetableAtlasLabels.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using namespace orlune::test::atlas;
using orlune::ui::WavetableAtlasPresentationFlags;
using orlune::ui::WavetableAtlasPresentationMode;

// cameraV2, cameraFit, frontDepthBoost, isometricBoost, stableFallback, instrumentation,
// materialV2, sculptedFallback, frontLite, runtimeOwnership.
WavetableAtlasPresentationFlags flagsOf (const char* row)
{
    // The row must hold at least ten characters, since the loop reads that many without looking
    // for the end. Anything but '1' counts as off. The braces below fill the flags by position, so
    // the order of the characters has to follow the order of the fields.
    bool f[10];
    for (int i = 0; i < 10; ++i)
        f[i] = row[i] == '1';
    return {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9]};
}

TEST (WavetableAtlasPresentation, EachModeSelectsItsRowAndOutOfRangeModesTakeModeFourWithTheLastLabel)
{
    // Read the rows as differences. Mode 3 adds the fifth flag to mode 2, mode 4 has the same
    // flags as mode 3 and differs only in its label, modes 5 and 6 add the seventh and eighth,
    // mode 7 adds the tenth but not the ninth, and mode 8 has them all. The last three rows
    // combine the flags of mode 4 with the label of mode 8.
    const struct
    {
        int mode;
        const char* flags;
        const char* label;
    } rows[] = {
        {1, "0000000000", "Legacy Baseline"},
        {2, "1111010000", "Camera V2"},
        {3, "1111110000", "Camera V2 + Stable Fallback Revision"},
        {4, "1111110000", "Full First Milestone"},
        {5, "1111111000", "Camera V2 + Material V2"},
        {6, "1111111100", "Camera V2 + Material V2 + Sculpted Fallback"},
        {7, "1111111101", "Camera V2 + Material V2 + Sculpted Fallback + Runtime Ownership"},
        {8, "1111111111", "Full Presentation V2"},
        {0, "1111110000", "Full Presentation V2"},
        {9, "1111110000", "Full Presentation V2"},
        {-3, "1111110000", "Full Presentation V2"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.mode);
        WavetableAtlasVisualizer atlas;
        // From mode 1 so that every row is a change.
        atlas.setPresentationMode (WavetableAtlasPresentationMode::LegacyBaseline);
        // The cast lets numbers outside 1 to 8 reach the setter and the label lookup, as a stored
        // or computed mode might. The two fall back separately, which is why flags and label are
        // checked apart.
        atlas.setPresentationMode ((WavetableAtlasPresentationMode)row.mode);
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::presentation (atlas), flagsOf (row.flags));
        EXPECT_EQ (orlune::ui::getPresentationLabel ((WavetableAtlasPresentationMode)row.mode), row.label);

        // Paint copies the label into the metrics.
        atlas.setSize (40, 40);
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        atlas.paint (g);
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).presentationLabel, row.label);
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).materialV2,
                   WavetableAtlasVisualizerTestAccess::presentation (atlas).materialV2);
    }

    // A new atlas starts in mode 4.
    WavetableAtlasVisualizer atlas;
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::presentationMode (atlas),
               WavetableAtlasPresentationMode::FullFirstMilestone);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::presentation (atlas), flagsOf ("1111110000"));
}

TEST (WavetableAtlasPresentation, ChangingOnlyTheMaterialKeepsTheGeometryButNotTheFrontSceneOrTheFit)
{
    // The atlas is still in its starting mode, 4. The step to mode 5 turns "1111110000" into
    // "1111111000", so the material flag is the only one that changes.
    ShownAtlas shown;
    auto& atlas = shown.atlas;
    // Cleared first, so that a flag found raised later must have been raised by the mode change.
    WavetableAtlasVisualizerTestAccess::projectedPathsDirty (atlas) =
        WavetableAtlasVisualizerTestAccess::shellMeshDirty (atlas) = false;
    WavetableAtlasVisualizerTestAccess::frontLiteValid (atlas) = true;
    // The signature and the fit values below are set away from their reset values; otherwise a
    // setter that reset nothing would pass as well.
    WavetableAtlasVisualizerTestAccess::frontLiteSignature (atlas) = 42;
    WavetableAtlasVisualizerTestAccess::fitDiagnostics (atlas).fitApplied = true;
    WavetableAtlasVisualizerTestAccess::fitDiagnostics (atlas).fitTargetUsed = {0.7f, 0.6f};
    WavetableAtlasVisualizerTestAccess::fitDiagnostics (atlas).fitOccupancy = {0.5f, 0.4f};
    WavetableAtlasVisualizerTestAccess::fitDiagnostics (atlas).fitScale = {0.9f, 0.8f};
    WavetableAtlasVisualizerTestAccess::fitDiagnostics (atlas).fitBounds = {1.0f, 2.0f, 3.0f, 4.0f};
    WavetableAtlasVisualizerTestAccess::fitDiagnostics (atlas).fitCostMs = 0.25;

    EXPECT_EQ (
        shown.repaintsDuring ([&] { atlas.setPresentationMode (WavetableAtlasPresentationMode::CameraV2MaterialV2); }),
        1);
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::presentation (atlas).materialV2);
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::projectedPathsDirty (atlas));
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::shellMeshDirty (atlas));
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::frontLiteValid (atlas));
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::frontLiteSignature (atlas), 0u);
    const auto& fit = WavetableAtlasVisualizerTestAccess::fitDiagnostics (atlas);
    EXPECT_FALSE (fit.fitApplied);
    EXPECT_EQ (fit.fitTargetUsed, juce::Point<float>());
    EXPECT_EQ (fit.fitOccupancy, juce::Point<float>());
    // The neutral scale is 1 in both directions, not 0: it is a factor, while the target,
    // occupancy and bounds go back to empty.
    EXPECT_EQ (fit.fitScale, juce::Point<float> (1.0f, 1.0f));
    EXPECT_TRUE (fit.fitBounds.isEmpty());
    // The measured cost survives a change of mode although the rest of the fit diagnostics is
    // reset. New fit settings, at the end of the test, clear it too.
    EXPECT_EQ (fit.fitCostMs, 0.25);

    // The same mode again changes nothing; back to mode 1 the camera changes.
    EXPECT_EQ (
        shown.repaintsDuring ([&] { atlas.setPresentationMode (WavetableAtlasPresentationMode::CameraV2MaterialV2); }),
        0);
    atlas.setPresentationMode (WavetableAtlasPresentationMode::LegacyBaseline);
    // Mode 1 turns the camera flags off, so the projected paths and the shell mesh no longer match
    // the view and both have to be rebuilt.
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::projectedPathsDirty (atlas));
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::shellMeshDirty (atlas));

    // New fit settings reset the diagnostics, cost included.
    WavetableAtlasVisualizerTestAccess::fitDiagnostics (atlas).fitCostMs = 0.25;
    atlas.setCameraFitSettings ({});
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::fitDiagnostics (atlas).fitCostMs, 0.0);
}
} // namespace
