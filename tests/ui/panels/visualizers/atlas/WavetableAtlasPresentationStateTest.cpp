/*
 * Checks the state the atlas derives before and while it paints: which analyzer aids show and
 * where they sit, which frame is active, what the performance texts say, and how the showcase and
 * continuity states follow from the policy. Most tests drive single steps through
 * WavetableAtlasVisualizerTestAccess, so they must run them in order of dependence: render policy,
 * analyzer surface, showcase surface, then continuity. Where a step is left out, its result is
 * written into the atlas by hand. The states are mostly held by reference, so one binding shows
 * the outcome of later updates too.
 */
#include "AtlasTestFixtures.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using namespace orlune::test::atlas;
using Emphasis = orlune::ui::WavetableAtlasEmphasis;
using orlune::ui::WavetableAtlasCameraOverride;

// Both emphases run because the isometric emphasisScale depends on the one in the policy, 1.18 for
// Hero and 0.886 for Minimal, while the set of hidden aids must be the same for both.
TEST (WavetableAtlasPresentationState, TheIsometricCameraKeepsOnlyThePaneAndLiftsTheEmphasis)
{
    // A Dense table with aids on: density field, ribbon, micro spectrum, pane and caption.
    for (const auto& [emphasis, expected] : {std::pair{Emphasis::Hero, 1.18f}, std::pair{Emphasis::Minimal, 0.886f}})
    {
        WavetableAtlasVisualizer atlas;
        atlas.setAnalyzerAidsEnabled (true);
        atlas.setAtlasPreview (makeRealPreview (Class::Dense, 0.8f, 0.8f));
        WavetableAtlasVisualizerTestAccess::resolveRenderPolicyIfNeeded (atlas);
        // Written after the resolve, which chooses an emphasis of its own. Nothing later in the
        // loop resolves again, so the forced value is still in place for both surface updates.
        WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).emphasis = emphasis;

        WavetableAtlasVisualizerTestAccess::updateAnalyzerSurfaceState (atlas);
        // A reference, not a copy: the checks after the camera override read the same object once
        // the second update has rewritten it.
        const auto& a = WavetableAtlasVisualizerTestAccess::analyzerSurface (atlas);
        // Everything has to be on at this point. The camera override is the only change between
        // the two updates, so the false values below can be put down to it.
        EXPECT_TRUE (a.showActiveFramePane && a.showFrameRibbon && a.showDensityField && a.showMicroSpectrum);
        EXPECT_TRUE (a.showCaption);

        atlas.setCameraOverride (WavetableAtlasCameraOverride::TrueIsometric);
        WavetableAtlasVisualizerTestAccess::updateAnalyzerSurfaceState (atlas);
        EXPECT_TRUE (a.showActiveFramePane);
        EXPECT_FALSE (a.showFrameRibbon || a.showDensityField || a.showMicroSpectrum || a.showCaption);
        // The opacities drop to exactly 0 together with the flags, so a hidden layer leaves no
        // partly faded value behind in the state.
        EXPECT_EQ (a.densityOpacity, 0.0f);
        EXPECT_EQ (a.microOpacity, 0.0f);
        EXPECT_TRUE (a.echoSuppressed && a.ghostSuppressed);
        EXPECT_NEAR (a.emphasisScale, expected, 1e-5f);
    }
}

TEST (WavetableAtlasPresentationState, TheAidsAreLaidOutInTheContentWithTheRibbonAboveThePane)
{
    WavetableAtlasVisualizer atlas;
    atlas.setSize (300, 300);
    auto& a = WavetableAtlasVisualizerTestAccess::analyzerSurface (atlas);
    // No preview is set and no surface update runs in this test, so the aids are switched on by
    // hand. The reference stays valid across the resizes below, and the flags stay on for all four
    // layouts.
    a.showCaption = a.showActiveFramePane = a.showFrameRibbon = a.showMicroSpectrum = true;
    WavetableAtlasVisualizerTestAccess::updateAnalyzerLayout (atlas,
                                                              WavetableAtlasVisualizerTestAccess::makeViewport (atlas));
    // The content is centred: a margin of 31.32 on both sides of 300 pixels leaves 237.36, which
    // puts its right and bottom edges at 268.68. The other rectangles are easiest to check as
    // insets from these edges.
    expectRect (WavetableAtlasVisualizerTestAccess::contentRect (atlas), 31.32f, 31.32f, 237.36f, 237.36f);
    expectRect (WavetableAtlasVisualizerTestAccess::captionRect (atlas), 45.32f, 44.32f, 60.0f, 14.0f);
    // The pane hangs from the lower left of the content: 31.32 + 16 = 47.32 across, and its bottom
    // at 229.68 + 24 = 253.68 is 15 pixels above the content's 268.68.
    expectRect (WavetableAtlasVisualizerTestAccess::paneRect (atlas), 47.32f, 229.68f, 132.0f, 24.0f);
    // The ribbon is right-aligned, ending at 252.68, 16 pixels inside the content. It starts at
    // 156.68 while the pane reaches 179.32, so they overlap across; the ribbon is therefore lifted
    // until its bottom, 225.68, is 4 pixels above the pane's top.
    expectRect (WavetableAtlasVisualizerTestAccess::ribbonRect (atlas), 156.68f, 217.68f, 96.0f, 8.0f);
    // A 24-pixel pane leaves a micro strip of 4 at its foot.
    expectRect (WavetableAtlasVisualizerTestAccess::microRect (atlas), 55.32f, 235.68f + 8.0f, 116.0f, 4.0f);

    // A tall atlas: a 30-pixel pane, the strip 20 below its top; the ribbon clear of it stays.
    atlas.setSize (700, 700);
    WavetableAtlasVisualizerTestAccess::updateAnalyzerLayout (atlas,
                                                              WavetableAtlasVisualizerTestAccess::makeViewport (atlas));
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::paneRect (atlas).getHeight(), 30.0f);
    // In the 24-pixel pane the strip began 14 below the top (243.68 - 229.68). The offset grows by
    // the same 6 pixels as the pane, so the strip keeps its distance of 10 from the pane's bottom.
    EXPECT_NEAR (WavetableAtlasVisualizerTestAccess::microRect (atlas).getY() -
                     WavetableAtlasVisualizerTestAccess::paneRect (atlas).getY(),
                 20.0f, 1e-4f);
    // This is the ribbon's own place, 17 pixels above the content's bottom. At 300 pixels it would
    // have ended at 251.68, inside the pane's 229.68 to 253.68, which is why it was lifted there.
    EXPECT_NEAR (WavetableAtlasVisualizerTestAccess::ribbonRect (atlas).getBottom(),
                 WavetableAtlasVisualizerTestAccess::contentRect (atlas).getBottom() - 12.0f - 5.0f, 1e-3f);

    // In the hexagon nothing is laid out; an empty content still gets the minimum sizes.
    a.prismLayout = 1;
    WavetableAtlasVisualizerTestAccess::updateAnalyzerLayout (atlas,
                                                              WavetableAtlasVisualizerTestAccess::makeViewport (atlas));
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::paneRect (atlas).isEmpty() &&
                 WavetableAtlasVisualizerTestAccess::ribbonRect (atlas).isEmpty() &&
                 WavetableAtlasVisualizerTestAccess::captionRect (atlas).isEmpty());
    // The hexagon has to be switched off again, or its empty rectangles would hide the minimum
    // sizes checked next.
    a.prismLayout = 0;
    atlas.setSize (0, 0);
    WavetableAtlasVisualizerTestAccess::updateAnalyzerLayout (atlas,
                                                              WavetableAtlasVisualizerTestAccess::makeViewport (atlas));
    // The widths equal those of the 300-pixel layout, so that layout was already resting on the
    // minimums. Code that uses these rectangles can't take a non-empty one as proof that the atlas
    // has an area.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::paneRect (atlas).getWidth(), 132.0f);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::ribbonRect (atlas).getWidth(), 96.0f);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::captionRect (atlas).getWidth(), 60.0f);
}

TEST (WavetableAtlasPresentationState, TheActiveFrameFollowsTheLiveFrameOrTheScanCursor)
{
    WavetableAtlasVisualizer atlas;
    // An atlas without a preview answers 0, not a negative marker, so a caller has to check for
    // frames before it indexes with the result.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::getActiveFrameIndex (atlas), 0); // nothing to show

    const struct
    {
        int frames;
        float cursor;
        // The cursor runs from 0 to 1 across the frames and is held to the valid range: with 48
        // frames 2.0 gives the last index, 47, and -1.0 gives 0. With two frames, 0.4 and 0.6 fall
        // on either side of the switch from frame 0 to frame 1, and a single frame gives 0
        // wherever the cursor stands.
        int expected;
    } cases[] = {{48, 0.5f, 24}, {2, 0.4f, 0}, {2, 0.6f, 1}, {1, 0.9f, 0}, {48, 2.0f, 47}, {48, -1.0f, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frames);
        // Stored straight into the resampled preview, since the frame index is taken from that
        // one. This bypasses the intake and the resample, so the frame count is exactly the one in
        // the table.
        WavetableAtlasVisualizerTestAccess::resampledPreview (atlas) =
            makeRealPreview (Class::Structured, 0.6f, 0.7f, c.frames, 4);
        WavetableAtlasVisualizerTestAccess::resampledPreview (atlas).scanSource = Scan::LiveScan; // no live frame
        WavetableAtlasVisualizerTestAccess::cadence (atlas).scanCursor = c.cursor;
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::getActiveFrameIndex (atlas), c.expected);
    }

    // A live preview frame wins unless the emphasis is minimal.
    WavetableAtlasVisualizerTestAccess::resampledPreview (atlas) =
        makeRealPreview (Class::Structured, 0.6f, 0.7f, 8, 4);
    WavetableAtlasVisualizerTestAccess::resampledPreview (atlas).activeFrameIndex = 6;
    // The cursor alone would give frame 0, so the 6 below can only come from the preview's own
    // active frame.
    WavetableAtlasVisualizerTestAccess::cadence (atlas).scanCursor = 0.0f;
    WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).emphasis = Emphasis::Guarded;
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::getActiveFrameIndex (atlas), 6);
    // Only the emphasis changes here. The live frame 6 is still stored but is passed over, and the
    // cursor at 0.0 decides.
    WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).emphasis = Emphasis::Minimal;
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::getActiveFrameIndex (atlas), 0);
}

TEST (WavetableAtlasPresentationState, PerformanceTextsDescribeTheCadencesAndAreComposedOnlyOnChange)
{
    WavetableAtlasVisualizer atlas;
    atlas.setSize (300, 300);
    // Painting goes straight into an image of the component's size, so no window or message loop
    // is needed and each paint call is one complete pass.
    juce::Image image (juce::Image::ARGB, 300, 300, true);
    juce::Graphics g (image);
    // The first paint after a change sees the surface values blended towards the continuity
    // targets (motion 0.13 here); the next ones the settled values.
    atlas.paint (g);
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::metrics (atlas).heavyFeatures.contains ("motion=0.13"));
    atlas.paint (g);
    // Also a reference: each later paint rewrites these strings in place, and the checks below
    // read the new text through the same name.
    const auto& m = WavetableAtlasVisualizerTestAccess::metrics (atlas);
    // The rates are rounded reciprocals of periods: 5.6 Hz is about 0.18 s and 10.0 Hz is 0.1 s.
    // Guard mode below stretches them, the shell to 4.0 Hz or 0.25 s, and halves the paint rate
    // from 60 to 30 Hz.
    EXPECT_EQ (m.cadenceState, "src=30Hz class=revision continuity=policy geo~18.0Hz shell~5.6Hz density~10.0Hz "
                               "paint=60Hz rebuilds=startup/startup/startup/startup");
    EXPECT_EQ (m.guardState, "normal");
    EXPECT_EQ (m.degradeReasons, "analyticReduced|atmosphereOff|shellSpecularOff|shellOff|showcaseBlocked");
    EXPECT_EQ (m.heavyFeatures,
               "shell=0 partialShell=0 density=0 ribbon=0 micro=0 pane=0 atmo=0 spec=0 motion=0.00 frontLite=0");
    EXPECT_EQ (m.hostModifiers, "viewport=1.00 breath=1.00 tempo=1.00 shellExp=1.00 atm=1.00 focus=1.00 "
                                "backdrop=off negSpace=0 heroShellBias=0 captionRail=0 camera=Auto");

    // Another paint with nothing changed keeps the very same texts.
    const auto* cadenceText = m.cadenceState.getCharPointer().getAddress();
    const auto* modifiersText = m.hostModifiers.getCharPointer().getAddress();
    atlas.paint (g);
    // Called directly as well, so the check covers the update itself and not just a paint that
    // might not have reached it.
    WavetableAtlasVisualizerTestAccess::updatePerformanceStateStrings (atlas);
    EXPECT_EQ (m.cadenceState.getCharPointer().getAddress(), cadenceText);
    EXPECT_EQ (m.hostModifiers.getCharPointer().getAddress(), modifiersText);

    atlas.setGuardMode (true);
    atlas.paint (g);
    EXPECT_EQ (m.cadenceState, "src=30Hz class=revision continuity=policy geo~10.0Hz shell~4.0Hz density~5.6Hz "
                               "paint=30Hz rebuilds=startup/startup/startup/startup");
    EXPECT_EQ (m.guardState, "guard:shell>atmo>density>motion>paint30");
    // The guard reasons come first in the list. Only the prefix is compared, which leaves the
    // reasons behind it free to vary.
    EXPECT_TRUE (m.degradeReasons.startsWith ("guard|guardMinimal|"));

    // The Prism host in guard mode: its backdrop is armed and the shell bias reads 0.
    atlas.setViewportShape (1);
    atlas.paint (g);
    EXPECT_TRUE (m.hostModifiers.startsWith ("viewport=1.18 breath=1.10 tempo=0.92 shellExp=1.10 atm=1.08 "
                                             "focus=1.08 backdrop=armed negSpace=1 heroShellBias=0"));
    atlas.setCameraOverride (WavetableAtlasCameraOverride::TrueIsometric);
    // The camera and the guard change before one shared paint. With the guard off the shell bias
    // reads 1 again, and the hexagon slows the shell from 5.6 Hz to 3.3 Hz.
    atlas.setGuardMode (false);
    atlas.paint (g);
    EXPECT_TRUE (m.cadenceState.contains (" shell~3.3Hz ")); // 0.30 s in the hexagon
    EXPECT_TRUE (m.hostModifiers.endsWith ("heroShellBias=1 captionRail=0 camera=TrueIsometric"));
}

TEST (WavetableAtlasPresentationState, ShowcasesFollowThePolicyAndTheContinuityStateItsInputs)
{
    // A strong hero in the rectangle: the full showcase hides the aids.
    WavetableAtlasVisualizer atlas;
    atlas.setAnalyzerAidsEnabled (true);
    // The preview as the resample would leave it, and the state the tick derives from it.
    const auto present = [&atlas] (const Preview& p)
    {
        // The order matters: the intake may change the stored preview, so the resampled one is
        // copied from the atlas and not from p, and the policy must be resolved before the two
        // surface updates that depend on it.
        atlas.setAtlasPreview (p);
        WavetableAtlasVisualizerTestAccess::resampledPreview (atlas) =
            WavetableAtlasVisualizerTestAccess::preview (atlas);
        WavetableAtlasVisualizerTestAccess::resolveRenderPolicyIfNeeded (atlas);
        WavetableAtlasVisualizerTestAccess::updateAnalyzerSurfaceState (atlas);
        WavetableAtlasVisualizerTestAccess::updateShowcaseSurfaceState (atlas);
    };
    present (makeRealPreview (Class::HeroSmooth, 0.8f, 0.8f));
    const auto& s = WavetableAtlasVisualizerTestAccess::showcaseSurface (atlas);
    EXPECT_TRUE (s.showcaseActive);
    EXPECT_EQ (s.showcaseLevel, orlune::ui::WavetableAtlasShowcaseLevel::FullHero);
    EXPECT_EQ (s.showcaseShellOpacity, 0.88f);
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::analyzerSurface (atlas).showActiveFramePane ||
                  WavetableAtlasVisualizerTestAccess::analyzerSurface (atlas).showCaption);

    // A Dense table never gets one, not even the isometric promotion.
    atlas.setCameraOverride (WavetableAtlasCameraOverride::TrueIsometric);
    // The same 0.8 values gave the hero a full showcase, so the refusal comes from the class
    // alone, and the reason names it.
    present (makeRealPreview (Class::Dense, 0.8f, 0.8f));
    EXPECT_FALSE (s.showcaseActive);
    EXPECT_EQ (s.showcaseReason, "denseBlocksShell");

    // A structured table without a shell under the isometric camera is promoted.
    present (makeRealPreview (Class::Structured, 0.3f, 0.3f));
    EXPECT_TRUE (s.showcaseActive);
    EXPECT_EQ (s.showcaseLevel, orlune::ui::WavetableAtlasShowcaseLevel::Restrained);
    EXPECT_EQ (s.showcaseReason, "isometricPresentationPromotion");
    // The promoted shell is dimmed to 0.32, well under the 0.88 of the full showcase.
    EXPECT_NEAR (s.showcaseShellOpacity, 0.40f * 0.80f, 1e-6f);

    // The continuity state reruns only when one of its inputs changed.
    WavetableAtlasVisualizerTestAccess::updateContinuityState (atlas);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::continuityState (atlas).badgeText, "WT REAL");
    const auto signature = WavetableAtlasVisualizerTestAccess::continuitySignature (atlas);
    // An impossible gain serves as a marker: a rerun would overwrite it, so finding -1 afterwards
    // proves that the update returned early. The surface states are derived again first, so that
    // the continuity update meets the same inputs as before.
    WavetableAtlasVisualizerTestAccess::continuityState (atlas).strokeGain = -1.0f;
    WavetableAtlasVisualizerTestAccess::updateAnalyzerSurfaceState (atlas);
    WavetableAtlasVisualizerTestAccess::updateShowcaseSurfaceState (atlas);
    WavetableAtlasVisualizerTestAccess::updateContinuityState (atlas);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::continuityState (atlas).strokeGain, -1.0f);
    // The accent colour is written directly and is the one input that differs now. The signature
    // must notice it, which replaces the marker with a computed gain and carries the colour into
    // the palette.
    WavetableAtlasVisualizerTestAccess::accentPrimary (atlas) = juce::Colours::red;
    WavetableAtlasVisualizerTestAccess::updateAnalyzerSurfaceState (atlas);
    WavetableAtlasVisualizerTestAccess::updateShowcaseSurfaceState (atlas);
    WavetableAtlasVisualizerTestAccess::updateContinuityState (atlas);
    EXPECT_NE (WavetableAtlasVisualizerTestAccess::continuitySignature (atlas), signature);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::continuityState (atlas).strokeGain, 1.54f); // a showcase
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::continuityState (atlas).palettePrimary, juce::Colours::red);
}
} // namespace
