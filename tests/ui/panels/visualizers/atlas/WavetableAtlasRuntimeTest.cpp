/*
 * Checks when the atlas runs its timer, what stopping it resets, and which calls repaint the
 * component. A headless window gives the atlas a place to show, and the test access class reads
 * and sets its private flags, cadence and colours. Resizing and new telemetry leave work marked
 * for a later tick, while a theme repaints at once if it changes the colours in use. Several tests
 * first put known values or clean flags into the atlas, so a later difference can come only from
 * the call under test.
 */
#include "AtlasTestFixtures.h"

#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using namespace orlune::test::atlas;

// The atlas runs its timer exactly while its runtime is on and it shows: 60 Hz, 30 Hz in guard
// mode.
TEST (WavetableAtlasRuntime, TheTimerRunsOnlyWhileEnabledAndShowingAtTheGuardRate)
{
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 300, 300);
    window.addToDesktop (0);
    window.setVisible (true);

    // Declared after the window, so it is destroyed first and leaves its parent while that parent
    // still exists.
    WavetableAtlasVisualizer atlas;
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::runtimeEnabled (atlas));
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::timerActive (atlas));
    window.addChildComponent (atlas); // hidden
    atlas.setBounds (0, 0, 300, 300);
    // Switching the runtime off and on while hidden tries the start path once more: enabling alone
    // must not start a timer for a component that does not show.
    atlas.setRuntimeEnabled (false);
    atlas.setRuntimeEnabled (true);
    EXPECT_FALSE (atlas.isTimerRunning());
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::timerActive (atlas));

    atlas.setVisible (true);
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::timerActive (atlas));
    EXPECT_TRUE (atlas.isTimerRunning());
    // Intervals are whole milliseconds, so 60 Hz reads as 16 (1000 / 60 = 16.67, cut down) and 30
    // Hz as 33.
    EXPECT_EQ (atlas.getTimerInterval(), 16);

    atlas.setGuardMode (true);
    EXPECT_EQ (atlas.getTimerInterval(), 33);
    atlas.setGuardMode (false);
    EXPECT_EQ (atlas.getTimerInterval(), 16);

    atlas.setRuntimeEnabled (false);
    EXPECT_FALSE (atlas.isTimerRunning());
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::timerActive (atlas));

    // In guard mode the timer starts at 30 Hz; hiding stops it.
    atlas.setGuardMode (true);
    // Changing guard mode sets the rate for the next start; it must not start a timer while the
    // runtime is off.
    EXPECT_FALSE (atlas.isTimerRunning());
    atlas.setRuntimeEnabled (true);
    EXPECT_EQ (atlas.getTimerInterval(), 33);
    atlas.setVisible (false);
    EXPECT_FALSE (atlas.isTimerRunning());

    // Taken out of the window it no longer shows.
    atlas.setVisible (true);
    EXPECT_TRUE (atlas.isTimerRunning());
    // Removal leaves the atlas's own visible flag true, so a check of isVisible() would keep the
    // timer running. The state that counts is isShowing(), which is false without a parent or a
    // desktop window.
    window.removeChildComponent (&atlas);
    EXPECT_FALSE (atlas.isTimerRunning());
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::timerActive (atlas));
}

// A page that hides or shows takes its atlas's timer with it.
TEST (WavetableAtlasRuntime, HidingOrShowingAnAncestorStopsOrStartsTheTimer)
{
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 300, 300);
    juce::Component page;
    window.addAndMakeVisible (page);
    page.setBounds (window.getLocalBounds());
    WavetableAtlasVisualizer atlas;
    page.addAndMakeVisible (atlas);
    atlas.setBounds (page.getLocalBounds());
    // Page and atlas are both marked visible here, but JUCE counts a component as showing only
    // when its top-level parent is on the desktop.
    EXPECT_FALSE (atlas.isTimerRunning()); // no window on the desktop yet

    window.addToDesktop (0);
    window.setVisible (true);
    EXPECT_TRUE (atlas.isTimerRunning());
    // The atlas's own visible flag does not change when its page hides, so the atlas has to notice
    // the change in its ancestors. The window below is the same case one level further up.
    page.setVisible (false);
    EXPECT_FALSE (atlas.isTimerRunning());
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::timerActive (atlas));
    page.setVisible (true);
    EXPECT_TRUE (atlas.isTimerRunning());
    window.setVisible (false);
    EXPECT_FALSE (atlas.isTimerRunning());
    window.setVisible (true);
    EXPECT_TRUE (atlas.isTimerRunning());
}

TEST (WavetableAtlasRuntime, StartingAndStoppingResetsTheCadenceClock)
{
    ShownAtlas shown;
    auto& atlas = shown.atlas;
    // Nonzero times, in seconds, make the reset to zero visible. A last tick time of 0 then stands
    // for no earlier tick, which makes the next tick count as one nominal frame instead of the
    // whole pause.
    WavetableAtlasVisualizerTestAccess::cadence (atlas).lastTickTime = 12.0;
    WavetableAtlasVisualizerTestAccess::cadence (atlas).lastMotionTime = 11.0;
    WavetableAtlasVisualizerTestAccess::cadence (atlas).breathPhase = 0.3f;
    WavetableAtlasVisualizerTestAccess::smoothedTelemetry (atlas).level = 0.6f;
    atlas.setRuntimeEnabled (false);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::cadence (atlas).lastTickTime, 0.0);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::cadence (atlas).lastMotionTime, 0.0);
    // Stopping also records the present motion values: slot 0 takes the breath phase and slot 4
    // the smoothed level. The breath phase itself is kept, so the animation goes on from 0.3 after
    // a restart and does not jump.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::cadence (atlas).motionSnapshot[0], 0.3f);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::cadence (atlas).motionSnapshot[4], 0.6f);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::cadence (atlas).breathPhase, 0.3f);
}

TEST (WavetableAtlasRuntime, ResizingAndTelemetryMarkButDoNotRepaint)
{
    ShownAtlas shown;
    auto& atlas = shown.atlas;
    using Access = WavetableAtlasVisualizerTestAccess;
    // Sets each cache to its up-to-date state. Note the opposite sense of the last flag: the six
    // dirty flags are clean when false, frontLiteValid when true.
    const auto markEverythingClean = [&]
    {
        for (auto* flag : {&Access::projectedPathsDirty (atlas), &Access::shellMeshDirty (atlas),
                           &Access::activeFramePaneDirty (atlas), &Access::frameRibbonDirty (atlas),
                           &Access::densityFieldDirty (atlas), &Access::microSpectrumDirty (atlas)})
            *flag = false;
        Access::frontLiteValid (atlas) = true;
    };
    markEverythingClean();
    // (Moving a component repaints the area it leaves and enters; the atlas adds nothing.)
    atlas.setBounds (0, 0, 200, 180);
    // The new bounds have already run resized() once and marked the caches, so they are cleaned
    // again before the direct call below.
    markEverythingClean();
    EXPECT_EQ (shown.repaintsDuring ([&] { atlas.resized(); }), 0);
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::projectedPathsDirty (atlas) &&
                 WavetableAtlasVisualizerTestAccess::shellMeshDirty (atlas) &&
                 WavetableAtlasVisualizerTestAccess::activeFramePaneDirty (atlas));
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::frameRibbonDirty (atlas) &&
                 WavetableAtlasVisualizerTestAccess::densityFieldDirty (atlas) &&
                 WavetableAtlasVisualizerTestAccess::microSpectrumDirty (atlas));
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::frontLiteValid (atlas));

    ORLUNE::Visualization::Atlas::WavetableVizTelemetry telemetry;
    telemetry.level = 0.8f;
    // New telemetry is stored as the target and nothing more. The drawn values move toward it in
    // the timer callback, which also decides about the repaint, so frequent updates cost no extra
    // paints.
    EXPECT_EQ (shown.repaintsDuring ([&] { atlas.setAtlasTelemetry (telemetry); }), 0);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::targetTelemetry (atlas).level, 0.8f);
}

TEST (WavetableAtlasRuntime, ThemesGiveTheBaseAndAccentsAndRepaintOnlyWhenTheseChange)
{
    OrluneUI::ThemeMaterials dark;
    dark.shell.background = juce::Colour (0xFF101820u);
    OrluneUI::ThemeMaterials light = dark;
    // The tone selects the look. With 1 the base comes from display.screen and the accents from
    // the two atlas trace colours; with the default tone of the dark theme the base is
    // shell.background and the accents are fixed colours.
    light.shell.tone = 1;
    light.display.screen = juce::Colour (0xFFE8ECF2u);
    light.oscillatorVisuals.atlasTrace = juce::Colour (0xFF1060A0u);
    light.oscillatorVisuals.atlasTraceAlt = juce::Colour (0xFFB05010u);

    ShownAtlas shown;
    auto& atlas = shown.atlas;
    EXPECT_EQ (shown.repaintsDuring ([&] { atlas.applyThemeMaterials (light); }), 1);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::screenBase (atlas), light.display.screen);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::accentPrimary (atlas), light.oscillatorVisuals.atlasTrace);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::accentSecondary (atlas), light.oscillatorVisuals.atlasTraceAlt);

    EXPECT_EQ (shown.repaintsDuring ([&] { atlas.applyThemeMaterials (dark); }), 1);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::screenBase (atlas), dark.shell.background);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::accentPrimary (atlas), juce::Colour (0xFF1CA3F7u));
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::accentSecondary (atlas), juce::Colour (0xFFE39A28u));

    // Another dark theme with the same background: the materials are taken, nothing repaints.
    auto sameColours = dark;
    sameColours.display.glassEdge = juce::Colour (0x33FFFFFFu);
    sameColours.oscillatorVisuals.atlasTrace = juce::Colour (0xFF00FF00u); // unused outside the light look
    // Set by hand so the check below can tell whether the call dropped the cached front image. It
    // must survive, because neither the base nor the accents in use have changed.
    WavetableAtlasVisualizerTestAccess::frontLiteValid (atlas) = true;
    EXPECT_EQ (shown.repaintsDuring ([&] { atlas.applyThemeMaterials (sameColours); }), 0);
    // The new materials are stored even though nothing repaints. Otherwise a later comparison or a
    // switch of look would work from old values.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::materials (atlas), sameColours);
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::frontLiteValid (atlas));
}
} // namespace
