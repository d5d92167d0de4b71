/*
 * Checks the camera that the atlas visualizer derives from its size, render policy and
 * presentation flags, and the free functions that project points and boxes through it. The tests
 * write the policy and flags through the test access class, call makeCamera, then read both the
 * returned camera and the fit diagnostics that the call leaves on the atlas. The inputs therefore
 * have to be in place before makeCamera, and the diagnostics describe the latest call. The last
 * test needs no atlas: it builds cameras by hand and feeds them straight to the projection and
 * measuring functions.
 */
#include "AtlasTestFixtures.h"

#include "ui/panels/visualizers/atlas/WavetableAtlasCamera.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using orlune::ui::WavetableAtlasCamera;
using orlune::ui::WavetableAtlasCameraOverride;
using orlune::ui::WavetableAtlasHostKind;
using orlune::ui::WavetableAtlasProjection;
using orlune::ui::WavetableAtlasRenderProfile;
using orlune::ui::WavetableAtlasVisualizer;

TEST (WavetableAtlasCamera, TrueIsometricPresetsForBothHostsWithAndWithoutBoost)
{
    struct Case
    {
        WavetableAtlasHostKind host;
        bool boost;
        float distance, width, height, depth, perspective;
    };
    // The first two rows are the plain presets and the last two their boosted forms. Boost moves
    // the camera closer (3.34 to 3.2, 3.48 to 3.3) and enlarges the box, while perspective stays
    // the same. The boosted widths are written out: 2.14 * 1.03 = 2.2042 and 2.12 * 1.02 = 2.1624.
    const Case cases[] = {
        {WavetableAtlasHostKind::StandardOscillator, false, 3.34f, 2.14f, 1.09f, 1.24f, 0.12f},
        {WavetableAtlasHostKind::PrismPremium, false, 3.48f, 2.12f, 1.08f, 1.2f, 0.14f},
        {WavetableAtlasHostKind::StandardOscillator, true, 3.2f, 2.2042f, 1.09f * 1.04f, 1.24f * 1.21f, 0.12f},
        {WavetableAtlasHostKind::PrismPremium, true, 3.3f, 2.1624f, 1.08f * 1.04f, 1.2f * 1.18f, 0.14f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int)c.host) + (c.boost ? " boosted" : " plain"));
        // A new atlas for each row, so no override, boost or host carries over from the row
        // before.
        WavetableAtlasVisualizer atlas;
        // The size matters for the last check of the loop: an atlas without area gets no fit.
        atlas.setSize (300, 300);
        atlas.setCameraOverride (WavetableAtlasCameraOverride::TrueIsometric);
        WavetableAtlasVisualizerTestAccess::presentation (atlas).isometricBoost = c.boost;
        WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).host = c.host;
        const auto cam = WavetableAtlasVisualizerTestAccess::makeCamera (atlas);
        EXPECT_FLOAT_EQ (cam.yawDeg, 45.0f);
        // 35.264 degrees is atan (1 / sqrt (2)), the tilt that, with a 45 degree yaw, foreshortens
        // all three axes equally.
        EXPECT_FLOAT_EQ (cam.pitchDeg, -35.264f);
        EXPECT_FLOAT_EQ (cam.rollDeg, 0.0f);
        EXPECT_FLOAT_EQ (cam.fovDeg, 24.5f);
        EXPECT_FLOAT_EQ (cam.distance, c.distance);
        EXPECT_FLOAT_EQ (cam.worldWidth, c.width);
        EXPECT_FLOAT_EQ (cam.worldHeight, c.height);
        EXPECT_FLOAT_EQ (cam.worldDepth, c.depth);
        EXPECT_FLOAT_EQ (cam.perspective, c.perspective);
        // The fit ran, yet distance and box sizes still equal the table, so fitting must not work
        // by altering the preset's own values.
        EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::fitDiagnostics (atlas).fitApplied);
    }
}

TEST (WavetableAtlasCamera, AutoFitCoversTheTargetShareOnTheFirstAxisReachedWithinTheScaleRange)
{
    // The box's size is linear in the screen scale, so the fitted occupancy is the unfitted one
    // times the chosen scale, and that scale is limited to 0.66..1.04.
    for (auto projection : {WavetableAtlasProjection::AnalyticFlat, WavetableAtlasProjection::BalancedCamera,
                            WavetableAtlasProjection::PremiumCamera})
        for (auto profile : {WavetableAtlasRenderProfile::FrontReadable, WavetableAtlasRenderProfile::DepthShowcase})
            for (auto host : {WavetableAtlasHostKind::StandardOscillator, WavetableAtlasHostKind::PrismPremium})
            {
                SCOPED_TRACE (juce::String ((int)projection) + "/" + juce::String ((int)profile) + "/" +
                              juce::String ((int)host));
                WavetableAtlasVisualizer atlas;
                atlas.setSize (300, 240);
                WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).projection = projection;
                WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).profile = profile;
                WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).host = host;
                // Read after size and policy are set. The same rectangle is the projection target
                // and the divisor for the occupancies, so both measurements below share one frame.
                const auto content = WavetableAtlasVisualizerTestAccess::makeViewport (atlas).content;
                const bool fr = profile == WavetableAtlasRenderProfile::FrontReadable;

                // The fit is switched off first to get a baseline: the expected scale is worked
                // out from this unfitted box, not from the diagnostics under test.
                WavetableAtlasVisualizerTestAccess::presentation (atlas).cameraFit = false;
                const auto unfitted = WavetableAtlasVisualizerTestAccess::makeCamera (atlas);
                EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::fitDiagnostics (atlas).fitApplied);
                const auto box = orlune::ui::measureCameraProjectedBounds (unfitted, content, fr);
                const float ox = box.getWidth() / content.getWidth(), oy = box.getHeight() / content.getHeight();

                WavetableAtlasVisualizerTestAccess::presentation (atlas).cameraFit = true;
                const auto fitted = WavetableAtlasVisualizerTestAccess::makeCamera (atlas);
                const auto& d = WavetableAtlasVisualizerTestAccess::fitDiagnostics (atlas);
                // The smaller ratio wins, so the axis that reaches its target first decides. With
                // ox = 0.95 and oy = 0.6 the ratios are 0.8 and 1.1; the scale is 0.8 and the
                // occupancies become 0.76 and 0.48.
                const float expected = juce::jlimit (0.66f, 1.04f, std::min (0.76f / ox, 0.66f / oy));
                ASSERT_TRUE (d.fitApplied);
                EXPECT_NEAR (d.fitScale.x, expected, 1e-4f);
                // One scale serves both axes, which keeps the picture's proportions.
                EXPECT_EQ (d.fitScale.x, d.fitScale.y);
                EXPECT_NEAR (fitted.scaleX, unfitted.scaleX * expected, 1e-4f);
                EXPECT_NEAR (d.fitOccupancy.x, ox * expected, 2e-3f);
                EXPECT_NEAR (d.fitOccupancy.y, oy * expected, 2e-3f);
                // Strictly inside the range no clamping took place, so one axis must land on its
                // target. At the upper limit neither need: 0.5 by 0.5 scaled by 1.04 gives 0.52 by
                // 0.52.
                if (expected > 0.66f && expected < 1.04f)
                {
                    EXPECT_TRUE (std::abs (d.fitOccupancy.x - 0.76f) < 2e-3f || std::abs (d.fitOccupancy.y - 0.66f) < 2e-3f);
                }
                // At the lower limit the box may overshoot: ox = 1.52 asks for 0.5, gets 0.66 and
                // still covers about 1.0 of the width. Above that limit both targets are upper
                // bounds.
                if (expected > 0.66f)
                {
                    EXPECT_LE (d.fitOccupancy.x, 0.76f + 2e-3f);
                    EXPECT_LE (d.fitOccupancy.y, 0.66f + 2e-3f);
                }
                // Re-centred: the fitted box sits on the content's centre.
                const auto framed = orlune::ui::measureCameraProjectedBounds (fitted, content, fr);
                EXPECT_NEAR (framed.getCentreX(), content.getCentreX(), 0.05f);
                EXPECT_NEAR (framed.getCentreY(), content.getCentreY(), 0.05f);
            }
}

TEST (WavetableAtlasCamera, AZeroSizedAtlasKeepsTheCamera)
{
    // No setSize here, so the component keeps its initial zero size and there is no content area
    // to take a share of.
    WavetableAtlasVisualizer atlas;
    WavetableAtlasVisualizerTestAccess::presentation (atlas).cameraFit = false;
    const auto unfitted = WavetableAtlasVisualizerTestAccess::makeCamera (atlas);
    WavetableAtlasVisualizerTestAccess::presentation (atlas).cameraFit = true;
    const auto cam = WavetableAtlasVisualizerTestAccess::makeCamera (atlas);
    // Comparing bytes covers the whole struct, so a change to any field of the camera fails here,
    // not just to the scale.
    EXPECT_EQ (std::memcmp (&cam, &unfitted, sizeof (cam)), 0);
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::fitDiagnostics (atlas).fitApplied);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::fitDiagnostics (atlas).fitScale, juce::Point<float> (1.0f, 1.0f));
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::fitDiagnostics (atlas).fitBounds.isEmpty());
}

TEST (WavetableAtlasCamera, ProjectionLimitsAndNonFinitePoints)
{
    const juce::Rectangle<float> target (10.0f, 20.0f, 200.0f, 100.0f);
    WavetableAtlasCamera base;
    base.yawDeg = 30.0f;
    base.pitchDeg = -20.0f;
    // Full perspective, which is also the upper limit that the second comparison below relies on.
    base.perspective = 1.0f;
    // The point is off centre on all three axes, so that a change in the projection can show in
    // both x and y.
    const auto at = [&] (const WavetableAtlasCamera& c) { return orlune::ui::projectAtlasPoint (c, target, 0.4f, 0.3f, -0.2f); };

    auto noFov = base, tenDegrees = base;
    noFov.fovDeg = 0.0f;
    tenDegrees.fovDeg = 10.0f;
    // A field of view of 0 projects like one of 10 degrees, so small angles are raised to a
    // minimum.
    EXPECT_FLOAT_EQ (at (noFov).x, at (tenDegrees).x);
    EXPECT_FLOAT_EQ (at (noFov).y, at (tenDegrees).y);

    auto over = base;
    over.perspective = 2.0f;
    // A perspective of 2 projects like the base's 1, so larger values are capped.
    EXPECT_FLOAT_EQ (at (over).x, at (base).x);
    EXPECT_FLOAT_EQ (at (over).y, at (base).y);

    // Nearness: 1 at the near plane, falling to 0 at the far one.
    auto flat = base;
    flat.yawDeg = flat.pitchDeg = 0.0f;
    flat.distance = 3.0f;
    // Without rotation the origin lies at the camera distance, 3. Planes at 0.1 and 10 give (3 -
    // 0.1) / (10 - 0.1) = 2.9 / 9.9, so the nearness is about 0.707.
    EXPECT_NEAR (orlune::ui::projectAtlasPoint (flat, target, 0.0f, 0.0f, 0.0f).nearness, 1.0f - 2.9f / 9.9f, 1e-5f);

    for (float bad : {NAN, INFINITY})
    {
        auto broken = base;
        broken.scaleX = bad;
        // Starts as true, so the false expected below has to come from the call.
        bool finite = true;
        const auto p = orlune::ui::projectAtlasPoint (broken, target, 0.4f, 0.3f, -0.2f, &finite);
        EXPECT_FALSE (finite);
        // The whole point is replaced, not just the coordinate the bad scale belongs to: it lands
        // on the target's centre, (110, 70), with nearness 0.
        EXPECT_EQ (p.x, target.getCentreX());
        EXPECT_EQ (p.y, target.getCentreY());
        EXPECT_EQ (p.nearness, 0.0f);
    }

    // A box seen as a line or a point measures empty, as does a target without area.
    auto line = flat;
    line.worldHeight = line.worldDepth = 0.0f;
    EXPECT_TRUE (orlune::ui::measureCameraProjectedBounds (line, target, false).isEmpty());
    auto dot = line;
    dot.worldWidth = 0.0f;
    EXPECT_TRUE (orlune::ui::measureCameraProjectedBounds (dot, target, true).isEmpty());
    EXPECT_TRUE (orlune::ui::measureCameraProjectedBounds (base, {}, true).isEmpty());
    // The counter-check: the same base camera measures a real area once the target has one.
    EXPECT_FALSE (orlune::ui::measureCameraProjectedBounds (base, target, true).isEmpty());
}
} // namespace
