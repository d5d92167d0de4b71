#include "AtlasTestFixtures.h"

#include "ui/foundation/ThemeMaterials.h"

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

    WavetableAtlasVisualizer atlas;
    EXPECT_TRUE (atlas.runtimeEnabled);
    EXPECT_FALSE (atlas.timerActive);
    window.addChildComponent (atlas); // hidden
    atlas.setBounds (0, 0, 300, 300);
    atlas.setRuntimeEnabled (false);
    atlas.setRuntimeEnabled (true);
    EXPECT_FALSE (atlas.isTimerRunning());
    EXPECT_FALSE (atlas.timerActive);

    atlas.setVisible (true);
    EXPECT_TRUE (atlas.timerActive);
    EXPECT_TRUE (atlas.isTimerRunning());
    EXPECT_EQ (atlas.getTimerInterval(), 16);

    atlas.setGuardMode (true);
    EXPECT_EQ (atlas.getTimerInterval(), 33);
    atlas.setGuardMode (false);
    EXPECT_EQ (atlas.getTimerInterval(), 16);

    atlas.setRuntimeEnabled (false);
    EXPECT_FALSE (atlas.isTimerRunning());
    EXPECT_FALSE (atlas.timerActive);

    // In guard mode the timer starts at 30 Hz; hiding stops it.
    atlas.setGuardMode (true);
    EXPECT_FALSE (atlas.isTimerRunning());
    atlas.setRuntimeEnabled (true);
    EXPECT_EQ (atlas.getTimerInterval(), 33);
    atlas.setVisible (false);
    EXPECT_FALSE (atlas.isTimerRunning());

    // Taken out of the window it no longer shows.
    atlas.setVisible (true);
    EXPECT_TRUE (atlas.isTimerRunning());
    window.removeChildComponent (&atlas);
    EXPECT_FALSE (atlas.isTimerRunning());
    EXPECT_FALSE (atlas.timerActive);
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
    EXPECT_FALSE (atlas.isTimerRunning()); // no window on the desktop yet

    window.addToDesktop (0);
    window.setVisible (true);
    EXPECT_TRUE (atlas.isTimerRunning());
    page.setVisible (false);
    EXPECT_FALSE (atlas.isTimerRunning());
    EXPECT_FALSE (atlas.timerActive);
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
    atlas.cadence.lastTickTime = 12.0;
    atlas.cadence.lastMotionTime = 11.0;
    atlas.cadence.breathPhase = 0.3f;
    atlas.smoothedTelemetry.level = 0.6f;
    atlas.setRuntimeEnabled (false);
    EXPECT_EQ (atlas.cadence.lastTickTime, 0.0);
    EXPECT_EQ (atlas.cadence.lastMotionTime, 0.0);
    EXPECT_EQ (atlas.cadence.motionSnapshot[0], 0.3f);
    EXPECT_EQ (atlas.cadence.motionSnapshot[4], 0.6f);
    EXPECT_EQ (atlas.cadence.breathPhase, 0.3f);
}

TEST (WavetableAtlasRuntime, ResizingAndTelemetryMarkButDoNotRepaint)
{
    ShownAtlas shown;
    auto& atlas = shown.atlas;
    atlas.projectedPathsDirty = atlas.shellMeshDirty = atlas.activeFramePaneDirty = false;
    atlas.frameRibbonDirty = atlas.densityFieldDirty = atlas.microSpectrumDirty = false;
    atlas.frontLiteValid = true;
    // (Moving a component repaints the area it leaves and enters; the atlas adds nothing.)
    atlas.setBounds (0, 0, 200, 180);
    atlas.projectedPathsDirty = atlas.shellMeshDirty = atlas.activeFramePaneDirty = false;
    atlas.frameRibbonDirty = atlas.densityFieldDirty = atlas.microSpectrumDirty = false;
    atlas.frontLiteValid = true;
    EXPECT_EQ (shown.repaintsDuring ([&] { atlas.resized(); }), 0);
    EXPECT_TRUE (atlas.projectedPathsDirty && atlas.shellMeshDirty && atlas.activeFramePaneDirty);
    EXPECT_TRUE (atlas.frameRibbonDirty && atlas.densityFieldDirty && atlas.microSpectrumDirty);
    EXPECT_FALSE (atlas.frontLiteValid);

    ORLUNE::Visualization::Atlas::WavetableVizTelemetry telemetry;
    telemetry.level = 0.8f;
    EXPECT_EQ (shown.repaintsDuring ([&] { atlas.setAtlasTelemetry (telemetry); }), 0);
    EXPECT_EQ (atlas.targetTelemetry.level, 0.8f);
}

TEST (WavetableAtlasRuntime, ThemesGiveTheBaseAndAccentsAndRepaintOnlyWhenTheseChange)
{
    OrluneUI::ThemeMaterials dark;
    dark.shell.background = juce::Colour (0xFF101820u);
    OrluneUI::ThemeMaterials light = dark;
    light.shell.tone = 1;
    light.display.screen = juce::Colour (0xFFE8ECF2u);
    light.oscillatorVisuals.atlasTrace = juce::Colour (0xFF1060A0u);
    light.oscillatorVisuals.atlasTraceAlt = juce::Colour (0xFFB05010u);

    ShownAtlas shown;
    auto& atlas = shown.atlas;
    EXPECT_EQ (shown.repaintsDuring ([&] { atlas.applyThemeMaterials (light); }), 1);
    EXPECT_EQ (atlas.screenBase, light.display.screen);
    EXPECT_EQ (atlas.accentPrimary, light.oscillatorVisuals.atlasTrace);
    EXPECT_EQ (atlas.accentSecondary, light.oscillatorVisuals.atlasTraceAlt);

    EXPECT_EQ (shown.repaintsDuring ([&] { atlas.applyThemeMaterials (dark); }), 1);
    EXPECT_EQ (atlas.screenBase, dark.shell.background);
    EXPECT_EQ (atlas.accentPrimary, juce::Colour (0xFF1CA3F7u));
    EXPECT_EQ (atlas.accentSecondary, juce::Colour (0xFFE39A28u));

    // Another dark theme with the same background: the materials are taken, nothing repaints.
    auto sameColours = dark;
    sameColours.display.glassEdge = juce::Colour (0x33FFFFFFu);
    sameColours.oscillatorVisuals.atlasTrace = juce::Colour (0xFF00FF00u); // unused outside the light look
    atlas.frontLiteValid = true;
    EXPECT_EQ (shown.repaintsDuring ([&] { atlas.applyThemeMaterials (sameColours); }), 0);
    EXPECT_EQ (atlas.materials, sameColours);
    EXPECT_TRUE (atlas.frontLiteValid);
}
} // namespace
