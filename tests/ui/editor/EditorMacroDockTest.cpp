/*
 * Slides a real editor's macro dock open and shut and checks the window size, the panels and the
 * saved open flag on the way. The phase goes 0 (closed), 1 (opening), 2 (open), 3 (closing) and
 * back to 0. A toggle starts a slide and writes the flag at once; the editor's timer then moves
 * the progress between 0 and 1 and ends the slide. These slide tests call timerCallback() by hand
 * and pump no messages, so they count ticks, not time. The layout and paint tests write progress
 * or phase directly and then call resized() or paint().
 */
#include "ui/arp/HeliosMiniPanel.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/header/HeaderPanel.h"
#include "ui/master/MasterMacroOverlay.h"
#include "ui/master/MasterReactorPanel.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/synth/SynthPanel.h"

#include "support/MessagePump.h"
#include "ui/support/ListenerCensus.h"

namespace
{
class EditorMacroDockTest : public EditorTestFixture
{
};

// Gives the alpha back as a whole number from 0 to 255, so that tests can compare it exactly: an
// alpha of 128/255 gives 127.
int transparencyOf (const juce::Component& component)
{
    return juce::roundToInt ((1.0f - component.getAlpha()) * 255.0f);
}
} // namespace

TEST_F (EditorMacroDockTest, ClosingKeepsTheWindowWideUntilTheDockHasSlidOut)
{
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    // The dock must start open, or the button below would open it instead of closing it.
    ASSERT_EQ (PluginEditorTestAccess::macroDockPhase (*editor), 2);

    // The master section's button is the toggle.
    PluginEditorTestAccess::masterReactorPanel (*editor)->macroExpandButton.onClick();
    EXPECT_EQ (PluginEditorTestAccess::macroDockPhase (*editor), 3);
    EXPECT_FALSE (PluginEditorTestAccess::macroDockOpen (*editor));
    // The saved flag turns false when the slide starts, not when it ends: an editor made in the
    // middle of the slide would read the state the user asked for.
    EXPECT_FALSE ((bool)uiState()["uiMacroOpen"]);
    EXPECT_TRUE (editor->isTimerRunning());

    PluginEditorTestAccess::toggleMacroDock (*editor); // ignored while the dock moves
    EXPECT_EQ (PluginEditorTestAccess::macroDockPhase (*editor), 3);
    EXPECT_FALSE ((bool)uiState()["uiMacroOpen"]);

    // Eight ticks leave the window at its open width of 1340 and the ninth ends the slide.
    // Shrinking earlier would cut off the strip while it is still on screen.
    for (int tick = 1; tick <= 8; ++tick)
    {
        editor->timerCallback();
        ASSERT_EQ (PluginEditorTestAccess::macroDockPhase (*editor), 3) << tick;
        ASSERT_EQ (editor->getWidth(), 1340) << tick;
    }
    editor->timerCallback();
    EXPECT_EQ (PluginEditorTestAccess::macroDockPhase (*editor), 0);
    // Exactly 0, not merely close to it: the last tick has to land on the end value, because the
    // layout is computed from the progress.
    EXPECT_EQ (PluginEditorTestAccess::macroDockProgress (*editor), 0.0f);
    // The window gives up the dock's 170 pixels, from 1340 to 1170, and keeps its height.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1170, 832));
    EXPECT_FALSE (editor->isTimerRunning());
    EXPECT_FALSE (PluginEditorTestAccess::masterMacroOverlay (*editor)->isVisible());
    EXPECT_EQ (PluginEditorTestAccess::masterReactorPanel (*editor)->getX(), 1075);
}

TEST_F (EditorMacroDockTest, OpeningWidensTheWindowFirstAndSettlesOnTheSixtyFifthTick)
{
    for (const float scale : {1.0f, 1.25f})
    {
        SCOPED_TRACE (scale);
        // Written before the editor is made, so that it starts closed. The second scale needs it
        // again, because the toggle of the first leaves the flag true.
        uiState().setProperty ("uiMacroOpen", false, nullptr);
        const auto editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        editor->setUiScale (scale);
        // At 1.25 the closed width is 1462.5, half way between two pixels, so the expected value
        // is rounded with juce::roundToInt.
        ASSERT_EQ (editor->getWidth(), juce::roundToInt (1170 * scale));

        PluginEditorTestAccess::toggleMacroDock (*editor);
        // The full open size is there before the first tick, 1675 by 1040 at scale 1.25, so the
        // dock slides into space that already exists.
        EXPECT_EQ (editor->getBounds(),
                   juce::Rectangle<int> (0, 0, juce::roundToInt (1340 * scale), juce::roundToInt (832 * scale)));
        EXPECT_EQ (PluginEditorTestAccess::macroDockPhase (*editor), 1);
        EXPECT_TRUE ((bool)uiState()["uiMacroOpen"]);

        PluginEditorTestAccess::toggleMacroDock (*editor); // ignored while the dock moves
        EXPECT_EQ (PluginEditorTestAccess::macroDockPhase (*editor), 1);
        EXPECT_TRUE (PluginEditorTestAccess::macroDockOpen (*editor));

        // Opening takes 65 ticks where closing takes 9. Progress has to stay below 1 through the
        // 64th, so the dock neither settles early nor stands finished in phase 1.
        for (int tick = 1; tick <= 64; ++tick)
        {
            editor->timerCallback();
            ASSERT_EQ (PluginEditorTestAccess::macroDockPhase (*editor), 1) << tick;
            ASSERT_LT (PluginEditorTestAccess::macroDockProgress (*editor), 1.0f) << tick;
        }
        editor->timerCallback();
        EXPECT_EQ (PluginEditorTestAccess::macroDockPhase (*editor), 2);
        EXPECT_EQ (PluginEditorTestAccess::macroDockProgress (*editor), 1.0f);
        EXPECT_FALSE (editor->isTimerRunning());
        EXPECT_EQ (editor->getWidth(), juce::roundToInt (1340 * scale));
        EXPECT_TRUE (PluginEditorTestAccess::masterMacroOverlay (*editor)->isVisible());
    }
}

TEST_F (EditorMacroDockTest, LaysOutTheDockWhileItMoves)
{
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);

    // The accessor returns a reference, so this puts the dock half way without a timer; the phase
    // is left alone, as the layout follows the progress.
    PluginEditorTestAccess::macroDockProgress (*editor) = 0.5f;
    editor->resized();
    EXPECT_EQ (PluginEditorTestAccess::headerPanel (*editor)->getWidth(), 1150);
    // Half of the dock's 170 pixels is 85, so the reactor stands at 1075 + 85 = 1160, where 1075
    // is its place with the dock closed.
    EXPECT_EQ (PluginEditorTestAccess::masterReactorPanel (*editor)->getX(), 1160);
    for (const juce::Component* strip :
         {static_cast<const juce::Component*> (PluginEditorTestAccess::masterMacroOverlay (*editor).get()),
          static_cast<const juce::Component*> (PluginEditorTestAccess::heliosMiniPanel (*editor).get())})
    {
        EXPECT_TRUE (strip->isVisible());
        EXPECT_EQ (strip->getX(), 1078);
        EXPECT_EQ (strip->getWidth(), 69);
        // The strips fade as they slide: at half progress 127 of 255 is transparent.
        EXPECT_EQ (transparencyOf (*strip), 127);
    }

    PluginEditorTestAccess::macroDockProgress (*editor) = 0.05f;
    editor->resized();
    EXPECT_TRUE (PluginEditorTestAccess::masterMacroOverlay (*editor)->isVisible());
    // So early in the slide there is no room for the strip yet: its width stops at 0 instead of
    // going negative, and it stays visible so that it can grow from there.
    EXPECT_EQ (PluginEditorTestAccess::masterMacroOverlay (*editor)->getWidth(), 0);
    EXPECT_TRUE (PluginEditorTestAccess::heliosMiniPanel (*editor)->isVisible());
    EXPECT_EQ (PluginEditorTestAccess::synthPanel (*editor)->getWidth(), 1068);
}

TEST_F (EditorMacroDockTest, VeilsTheBackgroundOnlyWhileTheDockMoves)
{
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);

    juce::Image plain (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (plain);
        PluginEditorTestAccess::macroDockPhase (*editor) = 2;
        editor->paint (g);
    }
    const auto background = plain.getPixelAt (20, 20);
    // The veil is black at alpha 0x4C, 76 of 255 or about 30 percent, laid over the pixel of the
    // settled dock.
    const auto veiled = background.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8)0x4C));
    // On a black background the veil would change nothing and the loop below would pass without
    // one.
    ASSERT_NE (background, veiled);

    for (const int phase : {0, 1, 2, 3})
    {
        SCOPED_TRACE (phase);
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        PluginEditorTestAccess::macroDockPhase (*editor) = phase;
        editor->paint (g);
        const auto pixel = image.getPixelAt (20, 20);
        const auto expected = phase == 1 || phase == 3 ? veiled : background;
        // One step of tolerance per channel, because blending in the renderer may round
        // differently from overlaidWith().
        EXPECT_NEAR (pixel.getRed(), expected.getRed(), 1);
        EXPECT_NEAR (pixel.getGreen(), expected.getGreen(), 1);
        EXPECT_NEAR (pixel.getBlue(), expected.getBlue(), 1);
    }
    PluginEditorTestAccess::macroDockPhase (*editor) = 2;
}

TEST_F (EditorMacroDockTest, LabelEditsAfterTheEditorClosedReachNothing)
{
    const auto census = [] { return orlune::test::ui::takeListenerCensus (*processor, processor->getValueTreeState()); };
    // Counted before the editor exists, so an equal census after closing means that it took back
    // every listener it had added.
    const auto beforeOpening = census();
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    uiState().setProperty ("MACRO1_LABEL", "BEFORE", nullptr);
    // No messages are pumped between the edit and this line, so a refresh queued by the edit is
    // still waiting when the strip is destroyed.
    editor.reset();
    EXPECT_EQ (census(), beforeOpening);

    // The strip left the sound state's listeners; the queued refresh finds no strip.
    uiState().setProperty ("MACRO1_LABEL", "AFTER", nullptr);
    orlune::test::pumpMessagesFor (50);
    EXPECT_EQ (uiState()["MACRO1_LABEL"].toString(), "AFTER");
    EXPECT_EQ (census(), beforeOpening);
    // The processor is shared by the tests of the fixture, so the label goes back to its default
    // text.
    uiState().setProperty ("MACRO1_LABEL", "MACRO 1", nullptr);
}
