/*
 * Exercises the unison mode strip of an oscillator panel, first alone and then inside an open
 * editor. The lone-strip tests use a rig whose two clocks are stepped by hand and call the timer
 * and mouse handlers directly, so glide, pulse and layout can be compared with exact numbers. The
 * editor tests write parameters on the processor and read the strip, its bubble and the recorded
 * menus of the panels bound to them. Most work on the second panel and use the first to show that
 * nothing leaks across. Where a result travels by posted message, the messages must be pumped
 * before it is checked.
 */
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/panels/OscVisualizerHost.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/sample/SampleHexWaveformComponent.h"
#include "ui/support/GestureCount.h"
#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RecordedMenus.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>
#include <juce_gui_extra/juce_gui_extra.h>

namespace
{
// A strip on its own with its look, a stepped millisecond counter and a stepped clock.
struct UnisonStripRig
{
    // The default size is the one the strip gets in a panel 230 wide, as the gallery test's bounds
    // show, so the numbers found here hold there too.
    UnisonStripRig (int width = 122, int height = 24)
    {
        // Whole steps from 0 to 6 give seven values, one for each mode and segment.
        strip.setRange (0.0, 6.0, 1.0);
        strip.setSliderStyle (juce::Slider::LinearHorizontal);
        strip.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        strip.setLookAndFeel (&look);
        // Both clocks capture this, so a rig has to stay where it was built; a copy would go on
        // reading the first rig's counters.
        strip.millisecondCounter = [this] { return nowMs; };
        strip.hiResClock = [this] { return hiResMs; };
        strip.setSize (width, height);
    }
    // The strip keeps only a pointer to the look, so it is cleared before either goes. The look is
    // declared first and is therefore destroyed after the strip.
    ~UnisonStripRig() { strip.setLookAndFeel (nullptr); }

    OscillatorPanel::UnisonModeStripLookAndFeel look;
    OscillatorPanel::UnisonModeStrip strip;
    // This counter is what lastInteractionMs is measured against, while hiResMs decides how far
    // the pulse moves in a tick. Keeping them apart lets a test step one without the other.
    juce::uint32 nowMs = 100000;
    double hiResMs = 0.0;
};

// Records the panel's menus; a test chooses later through onResult.


class OscillatorUnisonPanelTest : public OpenEditorTestFixture
{
protected:
    // Both oscillators are put on engine 0, mode 0 and one voice before the base SetUp, so the
    // panels come up on known values. panel() needs the editor and can only be used after that
    // call.
    void SetUp() override
    {
        for (const char* id : {"OSC1_ENGINE_TYPE", "OSC2_ENGINE_TYPE", "osc1_forge_mode", "osc2_forge_mode",
                               "VISUALIZATION_MODE", "OSC1_UNISON_MODE", "OSC2_UNISON_MODE"})
            setParameter (id, 0.0f);
        setParameter ("OSC1_UNISON_VOICES", 1.0f);
        setParameter ("OSC2_UNISON_VOICES", 1.0f);
        OpenEditorTestFixture::SetUp();
        for (auto* p : {&panel (0), &panel (1)})
            p->setSize (230, 380);
        // Delivers what opening and resizing posted, so no late message changes a strip in the
        // middle of a test.
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
    }
    // The index counts from 0 but the parameters count from 1: panel (1) is the one tied to the
    // OSC2 parameters.
    OscillatorPanel& panel (int index)
    {
        return *PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels[(size_t)index];
    }
};
} // namespace

// A segment is the width divided by seven, and positions outside the strip clamp to the first or
// last one. A segment never counts as less than one pixel: at width 5, x 5 gives 5, whereas 5 * 7
// / 5 would give 7 and clamp to 6.
TEST (OscillatorUnisonStripTest, HitTestsSevenEqualPartsOfTheFullWidth)
{
    struct Case
    {
        int width, x, segment;
    };
    // At 70 px a segment is 10 px wide, so 9 and 10 lie on either side of the first border; at 280
    // px the same border lies between 39 and 40.
    for (const auto& c : {Case{70, 0, 0}, Case{70, 9, 0}, Case{70, 10, 1}, Case{70, 69, 6}, Case{70, 500, 6},
                          Case{70, -4, 0}, Case{5, 5, 5}, Case{5, 6, 6}, Case{280, 39, 0}, Case{280, 40, 1},
                          Case{280, 279, 6}})
    {
        UnisonStripRig rig (c.width, 28);
        EXPECT_EQ (rig.strip.segmentIndexAt (c.x), c.segment) << c.width << " px at x " << c.x;
    }
}

TEST (OscillatorUnisonStripTest, GlidesInSixTicksPulsesWithVoicesAndStopsItsTimerWhenIdle)
{
    UnisonStripRig rig;
    auto& strip = rig.strip;
    EXPECT_FALSE (strip.isTimerRunning());

    // The synchronous notification runs the strip's change handler inside this call, so the timer
    // is already on at the next line.
    strip.setValue (6.0, juce::sendNotificationSync);
    EXPECT_TRUE (strip.isTimerRunning());
    // No messages are pumped in this test, so these direct calls are the ticks. A glide takes six
    // of them whatever its length; from 0 to 6 that makes one whole position per tick.
    for (int tick = 1; tick <= 6; ++tick)
    {
        strip.timerCallback();
        EXPECT_NEAR (strip.displayedPosition, (float)tick, 1e-5f) << "tick " << tick;
    }
    // Compared exactly, unlike the steps above: the last tick has to end on the target itself, not
    // on the rounded sum of six float steps.
    EXPECT_EQ (strip.displayedPosition, 6.0f) << "lands exactly";
    EXPECT_TRUE (strip.isTimerRunning()) << "the last glide tick keeps it";
    // The idle check succeeds on the seventh tick, the first one that finds no glide left and only
    // one voice.
    strip.timerCallback();
    EXPECT_FALSE (strip.isTimerRunning()) << "one voice, no glide";
    EXPECT_EQ (strip.pulse, 0.0f);

    // Two voices pulse at 1.2 Hz; a stall advances at most 0.1 s.
    strip.setVoiceCount (2.4f);
    // 2.4 voices count as 2. More than one voice is enough to start the timer again with no glide
    // under way.
    EXPECT_EQ (strip.voiceCount, 2);
    EXPECT_TRUE (strip.isTimerRunning());
    // Lines the previous tick up with the stepped clock, so the next tick sees exactly 100 ms.
    strip.lastTickMs = rig.hiResMs;
    rig.hiResMs += 100.0;
    strip.timerCallback();
    // 0.1 s at 1.2 Hz is 0.12 of a turn, about 0.754 radians. The pulse maps the sine to the range
    // 0 to 1, here 0.5 + 0.5 * 0.685, about 0.84.
    const float quarterish = 0.1f * 1.2f * juce::MathConstants<float>::twoPi;
    EXPECT_NEAR (strip.pulsePhase, quarterish, 1e-4f);
    EXPECT_NEAR (strip.pulse, 0.5f + 0.5f * std::sin (quarterish), 1e-4f);
    // Five seconds count as 0.1 s, so the phase goes from 0.754 to about 1.508. Without the limit
    // the pulse would jump after a stall.
    rig.hiResMs += 5000.0;
    strip.timerCallback();
    EXPECT_NEAR (strip.pulsePhase, 2.0f * quarterish, 1e-4f);
    rig.hiResMs -= 1000.0;
    strip.timerCallback();
    EXPECT_NEAR (strip.pulsePhase, 2.0f * quarterish, 1e-4f) << "time running backwards adds nothing";

    // Counts are held between 1 and 16. Going back to one voice stops the timer inside
    // setVoiceCount, without waiting for another tick.
    strip.setVoiceCount (40.0f);
    EXPECT_EQ (strip.voiceCount, 16);
    strip.setVoiceCount (0.2f);
    EXPECT_EQ (strip.voiceCount, 1);
    EXPECT_FALSE (strip.isTimerRunning());
}

// Segments are 10 px wide here. The moves to 11, 15 and 19 all fall in segment 1 and report once,
// 65 reports 6, and leaving reports -1: three reports from five events.
TEST (OscillatorUnisonStripTest, ReportsHoverOncePerSegmentAndNamesTheModeInItsTooltip)
{
    UnisonStripRig rig (70, 24);
    auto& strip = rig.strip;
    std::vector<int> reported;
    strip.onHoverIndexChanged = [&] (int index) { reported.push_back (index); };
    for (float x : {11.0f, 15.0f, 19.0f, 65.0f})
        strip.mouseMove (orlune::test::ui::mouseEventAt (strip, {x, 10.0f}));
    strip.mouseExit (orlune::test::ui::mouseEventAt (strip, {80.0f, 10.0f}));
    EXPECT_EQ (reported, (std::vector<int>{1, 6, -1}));
    EXPECT_EQ (strip.hoveredIndex, -1);

    strip.setVoiceCount (7.0f);
    EXPECT_EQ (strip.tooltipText (1), "UNISON: Hyper  x7");
    // An index past the end takes the last mode, so 9 reads as Fifth, which is mode 6.
    EXPECT_EQ (strip.tooltipText (9), "UNISON: Fifth  x7");
    // Opaque ARGB values indexed by mode number, so entry 1 is Hyper's orange. The other tests
    // compare pixels with modeColours and rest on this list.
    const juce::uint32 fixed[] = {0xFF3CC8FFu, 0xFFFF8C00u, 0xFFE040FBu, 0xFF00E676u,
                                  0xFFFF1744u, 0xFF536DFEu, 0xFFFFD740u};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ (strip.modeColours[i], juce::Colour (fixed[i])) << i;
}

TEST (OscillatorUnisonStripTest, LookDrawsFromElevenPixelsAndPlacesCursorGlowAndPips)
{
    UnisonStripRig rig;
    auto& strip = rig.strip;
    using Look = OscillatorPanel::UnisonModeStripLookAndFeel;

    // The slider hands over its bounds less the thumb radius at each end.
    for (auto [height, drawn] : {std::pair{10, false}, std::pair{11, true}})
    {
        // The height limit is checked twice, in the painted pixels and in the layout's drawn flag,
        // so the two can't drift apart.
        strip.setSize (122, height);
        const auto image = orlune::test::ui::paintToImage (strip);
        // With a tolerance of 0 a single pixel that isn't transparent black counts as drawn.
        EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (image, image.getBounds(), juce::Colours::transparentBlack, 0)
                       > 0,
                   drawn)
            << height;
        EXPECT_EQ (Look::layoutFor (0, 0, 100, height, strip).drawn, drawn);
    }
    // Width has a minimum of its own: 10 px is too narrow even at a height that draws.
    EXPECT_FALSE (Look::layoutFor (0, 0, 10, 24, strip).drawn);

    // Written straight to the field, past the clamp in setVoiceCount, so the layout has to limit
    // itself to sixteen pips.
    strip.voiceCount = 40;
    EXPECT_EQ (Look::layoutFor (12, 0, 98, 24, strip).litPips, 16);
    strip.voiceCount = 16;
    strip.pulse = 1.0f;
    // The glow at sixteen voices and a full pulse, about 0.499. The next line repeats it as a
    // plain number, so a slip in the factors here would show.
    EXPECT_NEAR (Look::layoutFor (12, 0, 98, 24, strip).topGlowAlpha, 0.28f * 1.15f * 1.55f, 1e-4f);
    EXPECT_NEAR (Look::layoutFor (12, 0, 98, 24, strip).topGlowAlpha, 0.499f, 1e-3f);

    // The cursor is m narrower in the end segments, m/2 halfway into them.
    const auto widthAt = [&] (float p)
    {
        strip.displayedPosition = p;
        return Look::layoutFor (12, 0, 98, 24, strip);
    };
    // The 98 px divide into segments of 14, and 2 px of space on each side leaves a cursor 10 px
    // wide.
    const auto middle = widthAt (3.0f);
    EXPECT_NEAR (middle.cursor.getWidth(), 98.0f / 7.0f - 4.0f, 1e-4f);
    EXPECT_GT (middle.narrowing, 0.0f);
    EXPECT_NEAR (widthAt (0.0f).cursor.getWidth(), middle.cursor.getWidth() - middle.narrowing, 1e-4f);
    // Only the outer edge moves in. The cursor starts at 14 + m and is 10 - m wide, so its right
    // edge stays at 24 whatever m is.
    EXPECT_NEAR (widthAt (0.0f).cursor.getX(), 12.0f + 2.0f + middle.narrowing, 1e-4f) << "clear of the pointed end";
    EXPECT_NEAR (widthAt (6.0f).cursor.getWidth(), middle.cursor.getWidth() - middle.narrowing, 1e-4f);
    EXPECT_NEAR (widthAt (0.5f).cursor.getWidth(), middle.cursor.getWidth() - middle.narrowing / 2.0f, 1e-4f);
    // Gliding from Hyper to Diffused blends their colours.
    EXPECT_EQ (widthAt (1.25f).active, strip.modeColours[1].interpolatedWith (strip.modeColours[2], 0.25f));
}

TEST_F (OscillatorUnisonPanelTest, GalleryStripInTheFirstAndNinthThemesShowsHyperAndSevenPips)
{
    const auto& rows = registry();
    // Row 8 is read below, so a shorter registry has to stop the test here.
    ASSERT_GE (rows.size(), 9u);
    auto& p = panel (1);
    setParameter ("OSC2_UNISON_MODE", 1.0f);
    setParameter ("OSC2_UNISON_VOICES", 7.0f);
    auto& strip = OscillatorPanelTestAccess::unisonModeStrip (p);
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (49, 70, 122, 24));
    // The first panel mirrors the second: 49 px are kept free on its right instead of its left,
    // which puts the strip at x 59.
    EXPECT_EQ (OscillatorPanelTestAccess::unisonModeStrip (panel (0)).getBounds(),
               juce::Rectangle<int> (230 - 49 - 122, 70, 122, 24));
    EXPECT_EQ (strip.voiceCount, 7);
    EXPECT_EQ (strip.getTooltip(), "UNISON: Hyper  x7");
    for (size_t row : {size_t (0), size_t (8)})
    {
        const auto& theme = rows[row];
        SCOPED_TRACE (theme.key);
        editor->applyThemeByKey (theme.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        // Position and pulse are set by hand after the theme change, so the picture doesn't depend
        // on how far a glide or pulse had got. Nothing is pumped between here and the painting.
        strip.displayedPosition = 1.0f;
        strip.pulse = 0.5f;
        const auto image = orlune::test::ui::paintToImage (strip);
        orlune::test::ui::writeToGallery (image, "osc-strip-" + theme.key + ".png");

        // The strip is 122 px wide and the slider takes 12 px off each end, so these arguments
        // repeat the geometry the image was painted with. If they differed, the samples below
        // would miss the cursor and pips.
        const auto layout = OscillatorPanel::UnisonModeStripLookAndFeel::layoutFor (12, 0, 98, 24, strip);
        const auto hyper = strip.modeColours[1];
        // Drawn in by 2 px so that blended edge pixels aren't sampled.
        const auto cursorArea = layout.cursor.reduced (2.0f).toNearestInt();
        EXPECT_LT (orlune::test::ui::nearestDistance (image, cursorArea, hyper), 70) << "the cursor in Hyper's colour";
        // Nearness to Hyper isn't enough by itself; the cursor also has to be at least 20 closer
        // to it than to the colour of mode 0.
        EXPECT_LT (orlune::test::ui::nearestDistance (image, cursorArea, hyper) + 20,
                   orlune::test::ui::nearestDistance (image, cursorArea, strip.modeColours[0]));
        // Pips: count the lit ones along the band's middle row.
        const int y = juce::roundToInt (layout.band.getCentreY());
        const float pitch = (layout.well.getWidth() - 6.0f) / 16.0f;
        const auto pipCentre = [&] (int i)
        { return image.getPixelAt (juce::roundToInt (layout.well.getX() + 3.35f + ((float)i + 0.5f) * pitch), y); };
        // With seven voices only pips 0 to 6 are lit, so the last pip serves as the dark reference
        // under each theme.
        const auto unlit = pipCentre (15);
        int lit = 0;
        // A pip counts as lit when it is more than 30 closer to Hyper's colour than to the dark
        // pip. Pip 15 is at distance 0 from itself and so can't count.
        for (int i = 0; i < 16; ++i)
            lit += orlune::test::ui::colourDistance (pipCentre (i), hyper) + 30
                           < orlune::test::ui::colourDistance (pipCentre (i), unlit)
                       ? 1
                       : 0;
        EXPECT_EQ (lit, 7);
    }
}

TEST_F (OscillatorUnisonPanelTest, BubbleShowsOnlyRightAfterAUsersChangeAndTakesTheThemesText)
{
    auto& p = panel (1);
    auto& strip = OscillatorPanelTestAccess::unisonModeStrip (p);
    juce::uint32 now = 500000;
    // The clock stands still for the checks below, so the age of a touch is exactly what the test
    // writes to lastInteractionMs.
    strip.millisecondCounter = [&] { return now; };

    // A preset or automation change long after the last touch shows nothing.
    setParameter ("OSC2_UNISON_MODE", 2.0f);
    // The bubble is first created when it is needed, so a null pointer also shows that none has
    // appeared so far.
    EXPECT_EQ (OscillatorPanelTestAccess::unisonModeBubble (p), nullptr);

    // A key press within 220 ms does, and so does a wheel step at 220 ms; 221 ms does not.
    strip.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    ASSERT_NE (OscillatorPanelTestAccess::unisonModeBubble (p), nullptr);
    EXPECT_EQ (strip.getValue(), 3.0);
    // A child is clipped to its parent's bounds, so hanging the bubble on the top-level component
    // lets it reach beyond the panel.
    EXPECT_EQ (OscillatorPanelTestAccess::unisonModeBubble (p)->getParentComponent(), p.getTopLevelComponent());
    EXPECT_TRUE (OscillatorPanelTestAccess::unisonModeBubble (p)->isVisible());
    // Hidden by hand, so that the next visible check proves a new showing and not a leftover one.
    OscillatorPanelTestAccess::unisonModeBubble (p)->setVisible (false);
    strip.lastInteractionMs = now - 220;
    strip.setValue (4.0, juce::sendNotificationSync);
    EXPECT_TRUE (OscillatorPanelTestAccess::unisonModeBubble (p)->isVisible());
    OscillatorPanelTestAccess::unisonModeBubble (p)->setVisible (false);
    strip.lastInteractionMs = now - 221;
    strip.setValue (5.0, juce::sendNotificationSync);
    EXPECT_FALSE (OscillatorPanelTestAccess::unisonModeBubble (p)->isVisible());
    EXPECT_EQ (strip.getTooltip(), "UNISON: Shadow  x1") << "the tooltip follows every change";

    // Its text is the theme's bright text, or the look's label colour without an editor.
    const auto materials = buildMaterialsForDescriptor (*ThemeManager::findThemeByKey (editor->currentThemeKey()));
    EXPECT_EQ (OscillatorPanelTestAccess::bubbleTextColour (p, editor.get()),
               materials.shell.textPrimary.withAlpha ((juce::uint8)0xD9));
    // With no editor there is no theme to ask, so the colour comes from the panel's own look, at
    // the same alpha of 0xD9, about 85 %.
    EXPECT_EQ (OscillatorPanelTestAccess::bubbleTextColour (p, nullptr),
               p.getLookAndFeel().findColour (juce::Label::textColourId).withAlpha ((juce::uint8)0xD9));
    strip.lastInteractionMs = now;
    OscillatorPanelTestAccess::showUnisonModeBubble (p, nullptr);
    EXPECT_TRUE (OscillatorPanelTestAccess::unisonModeBubble (p)->isVisible()) << "shows without an editor too";
    strip.setVoiceCount (7.0f);
    // Moves the strip to Hyper without its change handler, so the showing that follows comes from
    // the direct call alone.
    strip.setValue (1.0, juce::dontSendNotification);
    OscillatorPanelTestAccess::showUnisonModeBubble (p, editor.get());
    const auto bubble = orlune::test::ui::paintToImage (*OscillatorPanelTestAccess::unisonModeBubble (p));
    orlune::test::ui::writeToGallery (bubble, "osc-strip-bubble.png");
    EXPECT_LT (orlune::test::ui::nearestDistance (bubble, bubble.getBounds(), strip.modeColours[1]), 40)
        << "the mode's name in its colour";
    // It expires on its own.
    strip.millisecondCounter = {};
    EXPECT_TRUE (orlune::test::pumpMessagesUntil (
        [&] { return !OscillatorPanelTestAccess::unisonModeBubble (p)->isVisible(); }));
    setParameter ("OSC2_UNISON_MODE", 0.0f);
}

TEST_F (OscillatorUnisonPanelTest, StripWritesItsOwnModeAndFollowsVoicesAndPresets)
{
    auto& one = panel (0);
    auto& two = panel (1);
    auto& strip = OscillatorPanelTestAccess::unisonModeStrip (two);
    EXPECT_EQ (strip.parameterId, "OSC2_UNISON_MODE");

    // A press writes the segment under it through the attachment.
    strip.mouseDown (orlune::test::ui::mouseEventAt (strip, {(float)strip.getWidth() - 2.0f, 10.0f}));
    strip.mouseUp (orlune::test::ui::mouseEventAt (strip, {(float)strip.getWidth() - 2.0f, 10.0f}));
    // The stored value is normalised to 0 to 1, so it is converted back before it is compared with
    // the mode number.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return (int)parameter ("OSC2_UNISON_MODE").convertFrom0to1 (parameter ("OSC2_UNISON_MODE").getValue()) == 6; }));
    EXPECT_EQ (OscillatorPanelTestAccess::unisonModeStrip (one).getValue(), 0.0);

    setParameter ("OSC2_UNISON_VOICES", 4.0f);
    EXPECT_EQ (strip.voiceCount, 4);
    EXPECT_TRUE (strip.isTimerRunning());
    EXPECT_EQ (strip.getTooltip(), "UNISON: Fifth  x4");
    setParameter ("OSC2_UNISON_VOICES", 1.0f);

    // A whole-sound change sets the strip without a glide.
    setParameter ("OSC2_UNISON_MODE", 2.0f);
    // Finishes the glide from the parameter change by hand. Any glide found after the change
    // message must then have been started by that message.
    strip.displayedPosition = strip.targetPosition = 2.0f;
    strip.glideStepsLeft = 0;
    // A change message is delivered asynchronously. The second pump catches anything posted while
    // the first was being handled.
    processor->sendChangeMessage();
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_EQ (strip.getValue(), 2.0);
    EXPECT_EQ (strip.glideStepsLeft, 0);
    setParameter ("OSC2_UNISON_MODE", 0.0f);

    // A panel built on mode 4 with one voice starts there and keeps no timer past a tick.
    setParameter ("OSC2_UNISON_MODE", 4.0f);
    // A second editor on the same processor, opened while the fixture's own is still up. Its strip
    // has to take mode 4 as its starting position and not glide there from 0.
    auto built = makeEditor();
    auto& fresh =
        OscillatorPanelTestAccess::unisonModeStrip (*PluginEditorTestAccess::synthPanel (*built)->oscillatorPanels[1]);
    EXPECT_EQ (fresh.displayedPosition, 4.0f);
    EXPECT_EQ (fresh.glideStepsLeft, 0);
    fresh.timerCallback();
    EXPECT_FALSE (fresh.isTimerRunning());
    // Closed before the mode is put back, so only the fixture's editor still follows the
    // parameter.
    built.reset();
    setParameter ("OSC2_UNISON_MODE", 0.0f);
}

TEST_F (OscillatorUnisonPanelTest, ContextMenuOffersVisualOptionsAndWritesTheOscillatorsOwnMode)
{
    // Keeps each menu the panel opens, together with its options and result callback; a test makes
    // its choice by calling onResult.
    orlune::test::ui::RecordedMenus menus;
    auto& two = panel (1);
    setParameter ("OSC2_UNISON_MODE", 2.0f);

    // Right button and Ctrl both open it on the panel; a plain click does not.
    two.mouseDown (orlune::test::ui::mouseEventAt (two, {5.0f, 370.0f}, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (menus.menus.empty());
    two.mouseDown (orlune::test::ui::mouseEventAt (two, {5.0f, 370.0f}, juce::ModifierKeys::rightButtonModifier));
    two.mouseDown (orlune::test::ui::mouseEventAt (
        two, {5.0f, 370.0f}, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    ASSERT_EQ (menus.menus.size(), 2u);

    // Each line is an item's id and text, then its state in brackets; headers and the submenu
    // entry have id 0.
    const std::vector<std::string> expected = {"0 VISUALIZATION (header)",
                                               "1 Boost key flashes",
                                               "10 Show FM constellation (ticked)",
                                               "11 Show warp ring (ticked)",
                                               "12 Show mutate ring (ticked)",
                                               "13 Show unison swarm (ticked)",
                                               "14 Show LFO trails (ticked)",
                                               "---",
                                               "0 UNISON MODE (header)",
                                               "0 Select Mode"};
    EXPECT_EQ (orlune::test::ui::describe (menus.menus[0].menu), expected);
    // Only one entry has a submenu, so the loop ends up with the mode list. The pointer belongs to
    // the recorded menu and is valid only as long as that is kept.
    juce::PopupMenu::MenuItemIterator it (menus.menus[0].menu);
    const juce::PopupMenu* modes = nullptr;
    while (it.next())
        if (it.getItem().subMenu != nullptr)
            modes = it.getItem().subMenu.get();
    ASSERT_NE (modes, nullptr);
    const auto modeLines = orlune::test::ui::describe (*modes);
    ASSERT_EQ (modeLines.size(), 7u);
    EXPECT_EQ (modeLines[0], "100 Classic (Linear)");
    // Mode ids are 100 plus the mode, so the tick on 102 matches the mode 2 set above.
    EXPECT_EQ (modeLines[2], "102 Diffused (Gaussian) (ticked)");
    EXPECT_EQ (modeLines[6], "106 Fifth (Power)");
    EXPECT_EQ (menus.menus[0].options.getTargetComponent(), &two);
    // The target area is one pixel wide, so the menu is placed at a point and not along the
    // panel's whole side.
    EXPECT_EQ (menus.menus[0].options.getTargetScreenArea().getWidth(), 1);

    // 103 writes the second oscillator's mode in one gesture.
    orlune::test::ui::GestureCount mode2 (parameter ("OSC2_UNISON_MODE")), mode1 (parameter ("OSC1_UNISON_MODE"));
    menus.menus[0].onResult (103);
    EXPECT_EQ (mode2.begins, 1);
    EXPECT_EQ (mode1.begins, 0);
    EXPECT_EQ (juce::roundToInt (parameter ("OSC2_UNISON_MODE").convertFrom0to1 (parameter ("OSC2_UNISON_MODE").getValue())), 3);
    // 107 would be mode 7, which doesn't exist, and 0 is what a menu returns when it is dismissed.
    // Neither may start a gesture.
    menus.menus[0].onResult (107);
    menus.menus[0].onResult (0);
    EXPECT_EQ (mode2.begins, 1) << "nothing beyond the seven modes";

    // Visual options flip; boost sets the key-flash sensitivity.
    menus.menus[1].onResult (1);
    EXPECT_TRUE (OscillatorPanelTestAccess::boostKeyFlashes (two));
    EXPECT_FLOAT_EQ (OscillatorPanelTestAccess::visualizerHost (two)->keyFlashSensitivity, 1.7f);
    menus.menus[1].onResult (1);
    EXPECT_FALSE (OscillatorPanelTestAccess::boostKeyFlashes (two));
    EXPECT_FLOAT_EQ (OscillatorPanelTestAccess::visualizerHost (two)->keyFlashSensitivity, 1.0f);
    menus.menus[1].onResult (14);
    EXPECT_FALSE (OscillatorPanelTestAccess::showLfoTrails (two));
    EXPECT_TRUE (OscillatorPanelTestAccess::showWarpRing (two));
    setParameter ("OSC2_UNISON_MODE", 0.0f);
}

TEST_F (OscillatorUnisonPanelTest, SamplePopupClickOpensOneSlotMenu)
{
    orlune::test::ui::RecordedMenus menus;
    auto& two = panel (1);
    setParameter ("OSC2_ENGINE_TYPE", 2.0f);
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    auto& waveform = *OscillatorPanelTestAccess::sampleWaveform (two);
    ASSERT_TRUE (waveform.isVisible());
    int slotMenus = 0;
    // Takes the place of the waveform's own handler, so slot menu requests are counted and no menu
    // opens.
    waveform.onSlotMenuRequested = [&] { ++slotMenus; };

    // The compact waveform answers its own popup click; the copy forwarded to the panel adds
    // no second menu.
    const auto right = juce::ModifierKeys::rightButtonModifier;
    // Stands for the waveform handling its own click, which makes the count 1.
    waveform.onSlotMenuRequested();
    // The event names the waveform as its component although the panel receives it. That is how
    // the panel can tell a forwarded copy; the next line does the same from the grain view inside
    // it.
    two.mouseDown (orlune::test::ui::mouseEventAt (waveform, {60.0f, 60.0f}, right));
    two.mouseDown (orlune::test::ui::mouseEventAt (waveform.grainView, {4.0f, 4.0f}, right));
    EXPECT_EQ (slotMenus, 1);
    EXPECT_TRUE (menus.menus.empty());

    // On a shown display in panel coordinates the slot menu comes instead of the panel's;
    // on the background the panel's menu.
    const auto inside = waveform.getBounds().getCentre().toFloat();
    two.mouseDown (orlune::test::ui::mouseEventAt (two, inside, right));
    EXPECT_EQ (slotMenus, 2);
    EXPECT_TRUE (menus.menus.empty());
    two.mouseDown (orlune::test::ui::mouseEventAt (two, {5.0f, 370.0f}, right));
    EXPECT_EQ (menus.menus.size(), 1u);
    setParameter ("OSC2_ENGINE_TYPE", 0.0f);
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
}
