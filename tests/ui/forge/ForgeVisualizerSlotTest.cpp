/*
 * Exercises the slot that shows a blend either as an atlas or as a classic waveform, with one of
 * the two views visible at a time. Tests call its mouse, menu and buffer entry points directly and
 * then read the state of both child views. A blend goes to the classic view at once, but to the
 * atlas only while that is shown; a revision number tells the slot whether the atlas still needs
 * it. The view mode and the atlas camera are separate states, so a test has to follow both.
 */
#include "core/WavetableAtlasStructureProfile.h"
#include "ui/forge/ForgeVisualizerSlot.h"

#include "ui/support/MenuDescription.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace forge_visualizer_slot_test
{
class ForgeVisualizerSlotTest : public ::testing::Test
{
protected:
    // The bounds expected for the switch depend on this size.
    void SetUp() override { slot.setSize (300, 200); }

    // Sends a press and a release with no drag between them, so the slot has to judge the movement
    // from the release position against the press position. The button flag is set only on the
    // press, as it is up again by the release.
    void altClick (juce::Point<float> down, juce::Point<float> up)
    {
        const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);
        slot.mouseDown (orlune::test::ui::syntheticMouseEvent (slot, down, down, alt.withFlags (juce::ModifierKeys::leftButtonModifier)));
        slot.mouseUp (orlune::test::ui::syntheticMouseEvent (slot, up, down, alt));
    }

    // One full cycle at amplitude 0.5. Dividing by the length, not length - 1, leaves out the
    // repeated end point and puts the peak at a quarter: sample 512 of 2048 is exactly sin(pi / 2)
    // * 0.5 = 0.5.
    static juce::AudioBuffer<float> sine (int length)
    {
        juce::AudioBuffer<float> buffer (1, length);
        for (int i = 0; i < length; ++i)
            buffer.setSample (0, i, 0.5f * std::sin (juce::MathConstants<float>::twoPi * (float)i / (float)length));
        return buffer;
    }

    ForgeVisualizerSlot slot;
};

// A new slot shows the ATLAS view with the Dedav camera fit and the front camera; its switch
// sits in the top-right corner.
TEST_F (ForgeVisualizerSlotTest, StartsInTheAtlasViewWithTheFrontCamera)
{
    const auto& atlas = slot.atlasView;
    EXPECT_EQ (slot.viewMode, ForgeVisualizerSlot::Atlas);
    EXPECT_EQ (slot.atlasViewPreset, ForgeVisualizerSlot::Front);
    EXPECT_TRUE (atlas.isVisible());
    EXPECT_FALSE (slot.classicView.isVisible());
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::runtimeEnabled (atlas));
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::guardMode (atlas));
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::cameraOverride (atlas),
               orlune::ui::WavetableAtlasCameraOverride::Auto);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::requestedProfile (atlas),
               orlune::ui::WavetableAtlasRenderProfile::FrontReadable);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::requestedProjection (atlas),
               orlune::ui::WavetableAtlasProjection::BalancedCamera);
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::roundedBackdrop (atlas));
    EXPECT_FLOAT_EQ (WavetableAtlasVisualizerTestAccess::viewportInset (atlas), 0.0f);
    EXPECT_FLOAT_EQ (WavetableAtlasVisualizerTestAccess::hexRadiusScale (atlas), 1.0f);
    // This enlargement belongs to the front camera; the isometric one goes back to 1.0.
    EXPECT_FLOAT_EQ (WavetableAtlasVisualizerTestAccess::contentScale (atlas), 1.04f);
    const auto& fit = WavetableAtlasVisualizerTestAccess::cameraFitSettings (atlas);
    EXPECT_EQ (fit.fitTarget, juce::Point<float> (0.93f, 0.92f));
    EXPECT_FLOAT_EQ (fit.fitScaleMax, 1.56f);
    EXPECT_TRUE (fit.fitNonUniform);
    EXPECT_EQ (fit.isoFitTarget, juce::Point<float> (0.89f, 0.86f));
    EXPECT_FLOAT_EQ (fit.fitMargin, 0.018f);
    EXPECT_FLOAT_EQ (fit.fitRecentre, 1.0f);

    // Five pixels from the top and right edges: 300 - 5 - 24 = 271.
    EXPECT_EQ (slot.modeButton.getBounds(), juce::Rectangle<int> (271, 5, 24, 20));
    EXPECT_EQ (slot.modeButton.getName(), "Dedav ATLAS visualizer toggle");
    // The tooltip names the view a click leads to, not the one on screen.
    EXPECT_EQ (slot.modeButton.getTooltip(), "Show classic waveform visualizer");
    // Both start as true, so a false afterwards was really written by the call. The children let
    // clicks through because the slot itself handles double-clicks and Alt-clicks.
    bool clicks = true, childClicks = true;
    slot.atlasView.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    slot.classicView.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
}

// The switch and a double-click change the view; the menu offers the views and cameras of
// the view shown; an Alt-click flips the camera unless the pointer moved more than 4 px.
TEST_F (ForgeVisualizerSlotTest, SwitchMenuAndAltClickChangeTheView)
{
    // Each string is the item's id and text, with "---" for a separator. Front has id 4 but is
    // listed before Isometric with 3, so the ids can't be taken from the position.
    const std::vector<std::string> atlasMenu{"2 Show Classic Visualizer", "---", "4 Front View (ticked)",
                                             "3 Isometric View"};
    EXPECT_EQ (orlune::test::ui::describe (slot.buildContextMenu()), atlasMenu);

    // Calls the handler directly, so no pointer position or message pump is involved.
    slot.modeButton.onClick();
    EXPECT_EQ (slot.viewMode, ForgeVisualizerSlot::Classic);
    EXPECT_TRUE (slot.classicView.isVisible());
    EXPECT_FALSE (slot.atlasView.isVisible());
    // The hidden atlas is also switched off, not just made invisible, and has to be switched on
    // again when it returns.
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::runtimeEnabled (slot.atlasView));
    EXPECT_FALSE (slot.modeButton.atlasShown);
    EXPECT_EQ (slot.modeButton.getTooltip(), "Show ATLAS front view. Right-click for view controls.");
    // JUCE reports 0 when a menu closes without a choice, so an entry with id 0 can't be told from
    // a dismissal and carries no action.
    const std::vector<std::string> classicMenu{"1 Show ATLAS", "---", "0 ATLAS View"};
    EXPECT_EQ (orlune::test::ui::describe (slot.buildContextMenu()), classicMenu);

    slot.mouseDoubleClick (orlune::test::ui::syntheticMouseEvent (slot, {50, 50}, {50, 50}, {}, 2));
    EXPECT_EQ (slot.viewMode, ForgeVisualizerSlot::Atlas);
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::runtimeEnabled (slot.atlasView));

    // Results are the ids from the menu text above: 3 is the isometric camera.
    slot.handleMenuResult (3);
    EXPECT_EQ (slot.atlasViewPreset, ForgeVisualizerSlot::Isometric);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::cameraOverride (slot.atlasView),
               orlune::ui::WavetableAtlasCameraOverride::TrueIsometric);
    EXPECT_FLOAT_EQ (WavetableAtlasVisualizerTestAccess::contentScale (slot.atlasView), 1.0f);
    // Index 3 counts the separator as an entry.
    EXPECT_EQ (orlune::test::ui::describe (slot.buildContextMenu())[3], "3 Isometric View (ticked)");

    // 5 px is over the 4 px limit and leaves the camera alone; the 3 px that follow are within it
    // and flip it back to Front.
    altClick ({50, 50}, {55, 50});
    EXPECT_EQ (slot.atlasViewPreset, ForgeVisualizerSlot::Isometric) << "a moved Alt-click flipped the camera";
    altClick ({50, 50}, {53, 50});
    EXPECT_EQ (slot.atlasViewPreset, ForgeVisualizerSlot::Front);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::cameraOverride (slot.atlasView),
               orlune::ui::WavetableAtlasCameraOverride::Auto);

    // From the classic view, result 4 does two things: it sets the front camera and brings the
    // atlas back.
    slot.handleMenuResult (2);
    EXPECT_EQ (slot.viewMode, ForgeVisualizerSlot::Classic);
    slot.handleMenuResult (4);
    EXPECT_EQ (slot.viewMode, ForgeVisualizerSlot::Atlas);
    EXPECT_EQ (slot.atlasViewPreset, ForgeVisualizerSlot::Front);
}

// No preview before the first blend; a blend received in the classic view reaches the atlas
// once it shows, and only once; an empty buffer gives the unavailable preview.
TEST_F (ForgeVisualizerSlotTest, BlendsBecomeOneFrameAtlasPreviews)
{
    // Revision 0 stands for no blend yet, so the blends here start at 1.
    EXPECT_EQ (slot.previewRevision, 0u);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::preview (slot.atlasView).previewRevision, 0u);

    slot.toggleMode();
    // The classic view takes the samples straight away, while the atlas push waits until the next
    // toggle shows it.
    slot.setBlendBuffer (sine (2048), 1);
    EXPECT_EQ (slot.pushedRevision, 0u) << "pushed to a hidden atlas";
    EXPECT_FLOAT_EQ (slot.classicView.buffer.getSample (0, 512), 0.5f);
    slot.toggleMode();
    EXPECT_EQ (slot.pushedRevision, 1u);
    const auto& shown = WavetableAtlasVisualizerTestAccess::preview (slot.atlasView);
    EXPECT_EQ (shown.previewRevision, 1u);
    EXPECT_EQ (shown.frameCount, 1);
    EXPECT_EQ (shown.samplesPerFrame, 2048);
    EXPECT_EQ (shown.sourceLabel, "Dedav Draft");
    // A valid blend still reports too few frames: it is a single frame, which gives no structure
    // across frames to analyse.
    EXPECT_EQ (shown.structureProfile.failureReason,
               ORLUNE::Visualization::Atlas::WavetableAtlasAnalysisFailureReason::insufficientFrames);
    EXPECT_EQ (shown.structureProfile.reason, "Dedav phase-1 draft preview is a conservative single-frame waveform.");
    ASSERT_EQ (shown.frameRms.size(), 1u);
    // The RMS of a sine is its amplitude over the square root of 2, here about 0.354.
    EXPECT_NEAR (shown.frameRms[0], 0.5f / std::sqrt (2.0f), 1.0e-3f);

    // A round trip through the classic view with no new blend: the pushed revision already
    // matches, so it stays at 1.
    slot.toggleMode();
    slot.toggleMode();
    EXPECT_EQ (slot.pushedRevision, 1u);

    // One sample is too short to make a frame. JUCE doesn't clear a new buffer, so the result must
    // not depend on what that sample holds.
    const auto empty = slot.makePreviewFromBuffer (juce::AudioBuffer<float> (1, 1), 7);
    EXPECT_EQ (empty.frameCount, 0);
    EXPECT_EQ (empty.statusCode, "No valid Dedav final blend buffer");
    EXPECT_EQ (empty.structureProfile.failureReason,
               ORLUNE::Visualization::Atlas::WavetableAtlasAnalysisFailureReason::insufficientSamples);
    EXPECT_TRUE (empty.samples.empty());

    // The atlas is visible now, so the unavailable preview arrives without a toggle and replaces
    // the sine.
    slot.setBlendBuffer (juce::AudioBuffer<float>(), 2);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::preview (slot.atlasView).statusCode,
               "No valid Dedav final blend buffer");
    // The classic view must drop the old waveform as well. This overload takes the peak over all
    // channels.
    EXPECT_FLOAT_EQ (slot.classicView.buffer.getMagnitude (0, slot.classicView.buffer.getNumSamples()), 0.0f);
}
} // namespace forge_visualizer_slot_test
