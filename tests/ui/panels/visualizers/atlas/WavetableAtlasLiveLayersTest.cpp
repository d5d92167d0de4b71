/*
 * Paints an atlas for real and counts the scan plates among the recorded fills, which ties the
 * planned number of plates to what is drawn. A plate is recognised by its gradient alone, so the
 * count depends on the painting and the test using the same content rectangle.
 */
#include "AtlasTestFixtures.h"

#include "ui/support/UiTestSupport.h"

#include "ui/support/FillRecorder.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::atlas::Class;
using orlune::test::atlas::makeRealPreview;
using orlune::ui::WavetableAtlasCameraOverride;
using orlune::ui::WavetableAtlasRenderProfile;
using orlune::ui::WavetableAtlasVisualizer;

// The scan plates one paint fills: their gradient runs across the content at its middle.
int scanPlatesPainted (WavetableAtlasVisualizer& atlas)
{
    const auto fills = orlune::test::ui::recordFills (atlas.getWidth(), atlas.getHeight(),
                                                      [&atlas] (juce::Graphics& g) { atlas.paint (g); });
    const auto area = WavetableAtlasVisualizerTestAccess::contentRect (atlas);
    int plates = 0;
    // isGradient is asked first because a plain colour fill has no gradient to point into. The end
    // points are compared exactly, so a plate drawn with shifted ends would not be counted.
    for (const auto& f : fills)
        if (f.fill.isGradient() && f.fill.gradient->point1 == juce::Point<float> (area.getX(), area.getCentreY()) &&
            f.fill.gradient->point2 == juce::Point<float> (area.getRight(), area.getCentreY()))
            ++plates;
    return plates;
}

TEST (WavetableAtlasLiveLayers, ThePaintedScanPlatesFollowTheCameraAndProfile)
{
    struct Case
    {
        WavetableAtlasCameraOverride camera;
        WavetableAtlasRenderProfile profile;
        int plates;
    };
    const Case cases[] = {{WavetableAtlasCameraOverride::TrueIsometric, WavetableAtlasRenderProfile::DepthShowcase, 1},
                          {WavetableAtlasCameraOverride::Auto, WavetableAtlasRenderProfile::FrontReadable, 2},
                          {WavetableAtlasCameraOverride::Auto, WavetableAtlasRenderProfile::DepthShowcase, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int)c.camera) + "/" + juce::String ((int)c.profile));
        WavetableAtlasVisualizer atlas;
        atlas.setSize (300, 300);
        atlas.setCameraOverride (c.camera);
        atlas.setAtlasPreview (makeRealPreview (Class::Structured, 0.6f, 0.7f, 16, 64));
        // The first paint settles the policy and builds the slices; a profile or cadence written
        // before it could be overwritten.
        orlune::test::ui::paintToImage (atlas);
        WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).profile = c.profile;
        // Mid-range, so that the trailing echoes are not clamped at an end.
        WavetableAtlasVisualizerTestAccess::cadence (atlas).scanCursor = 0.5f;
        WavetableAtlasVisualizerTestAccess::cadence (atlas).scanWake = 0.6f;
        EXPECT_EQ (scanPlatesPainted (atlas), c.plates);
    }

    // Without slices there is no plane.
    WavetableAtlasVisualizer empty;
    empty.setSize (300, 300);
    EXPECT_EQ (scanPlatesPainted (empty), 0);
}
} // namespace
