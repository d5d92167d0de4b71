/*
 * Checks the delay card and its tap display separately and together. The card tests build a panel
 * on a lane, move controls or parameters, and read the other side of the binding, the bounds or
 * the tooltips. The display tests need no editor: they set taps and timing on a bare display, call
 * its timer callback by hand, and inspect the grid numbers, the recorded fills or the repaint
 * count. One test joins the two by passing telemetry records to the panel and reading what its
 * display holds. The processor is shared by the card tests, so parameters written by one test have
 * to be restored before the next.
 */
#include "ui/fx/rack/FxRackTestSupport.h"

#include "processor/feeds/DelayTelemetryFeed.h"
#include "ui/foundation/menus/CanonicalMenuLookAndFeel.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/fx/delay/DelayVisualizer.h"
#include "ui/fx/delay/ZuzorudivDelayPanel.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RepaintTally.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class DelayCard : public orlune::test::ui::FxRackEditorSuite
{
protected:
    // The processor is static in the suite and keeps its values from test to test. This puts back
    // the readout mode and the parameters that the tests write on lanes 2 and 7. A test that
    // writes another field has to add it here or restore it itself, as the binding test does for
    // rate_sync.
    void TearDown() override
    {
        OrluneReadouts::modeStorage() = OrluneReadouts::native;
        for (int lane : {2, 7})
            for (const char* field : {"sync", "tap_time_mult_1", "tap_pan_1", "tap_level_1", "mod_rate", "mod_depth"})
                if (auto* p = parameter (lane, field))
                    p->setValueNotifyingHost (p->getDefaultValue());
    }

    std::unique_ptr<Zuzorudiv::ZuzorudivDelayPanel> makePanel (int lane)
    {
        return std::make_unique<Zuzorudiv::ZuzorudivDelayPanel> (*editor, *processor, processor->getValueTreeState(),
                                                                 lane, sliders, combos, buttons);
    }

    // The result is null when no parameter has the composed ID, so callers check it before use.
    // The function can be static because the suite's processor is.
    static juce::RangedAudioParameter* parameter (int lane, const char* field)
    {
        return processor->getValueTreeState().getParameter ("zuzorudiv_" + juce::String (lane) + "_delay_" + field);
    }

    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
};

juce::Rectangle<int> delayRect (int x, int y, int w, int h)
{
    return {x, y, w, h};
}

// A record of `count` taps spread over the first 0.9 s, panned from left to right.
DelayTelemetry delayTapRecord (int count, bool sync, int onsets)
{
    // With eight taps the times run from 0.1 to 0.8 s, the levels from 1.0 down to 0.3 and the
    // pans from -1 to +1. The pan step is fixed for eight taps, so a shorter record stops before
    // the right side: three taps end at about -0.43.
    DelayTelemetry record;
    record.tapCount = count;
    for (int t = 0; t < count; ++t)
        record.taps[(size_t)t] = {0.1f * (float)(t + 1), 1.0f - 0.1f * (float)t, -1.0f + 2.0f * (float)t / 7.0f};
    record.sync = sync ? 1 : 0;
    record.tempo = 120.0;
    record.tone = 0.3f;
    record.lineSeconds = 1.0;
    record.onsetCount = onsets;
    return record;
}
} // namespace

TEST_F (DelayCard, BindsEveryControlToItsLane)
{
    auto panel = makePanel (2);
    EXPECT_EQ (panel->titleLabel.getText(), "Delay");
    struct KnobCase
    {
        int knob;
        const char* field;
        const char* name;
        int destination;
        const char* tooltip;
    };
    using P = Zuzorudiv::ZuzorudivDelayPanel;
    // Each row names its knob through the panel's enum, so the order of the rows is free. The lane
    // is 0-based in the IDs and 1-based in the display name, so lane 2 reads "Delay 3".
    const KnobCase cases[] = {
        {P::timeKnob, "time", "Time", 134, ""},
        {P::feedbackKnob, "feedback", "Feedback", 135, ""},
        {P::mixKnob, "mix", "Mix", 136, ""},
        {P::toneKnob, "tone", "Tone", 137, ""},
        {P::rhythmKnob, "rhythm", "Rhythm", 244, "Rhythmic pattern: 1/4, 1/8, dotted, triplets, gallop"},
        {P::spreadKnob, "spread", "Spread", 245, "Stereo width of taps"},
        {P::characterKnob, "character", "Character", 246,
         "Delay character: clean \xe2\x86\x92 smeared / saturated"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& knob = *panel->knobs[(size_t)c.knob];
        EXPECT_EQ (knob.getParameterId(), juce::String ("zuzorudiv_2_delay_") + c.field);
        EXPECT_EQ (knob.getDisplayName(), "Delay 3" + juce::String::fromUTF8 (" \xc2\xb7 ") + c.name);
        EXPECT_EQ (knob.destinationId, c.destination);
        EXPECT_EQ (knob.lane, 2);
        EXPECT_EQ (knob.getTooltip(), juce::String::fromUTF8 (c.tooltip));
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    }

    // The mod sliders are plain rotaries on their lane parameters; the toggles too.
    const std::pair<juce::Slider*, const char*> plain[] = {{&panel->modRateSlider, "mod_rate"},
                                                           {&panel->modDepthSlider, "mod_depth"}};
    for (const auto& [slider, field] : plain)
    {
        // The cast must fail: these two sliders are not the modulatable kind that the knobs above
        // are, and they have a different drag style.
        EXPECT_EQ (dynamic_cast<ModulatableKnob*> (slider), nullptr);
        EXPECT_EQ (slider->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        const auto range = slider->getRange();
        // Three quarters of the range is a value unlikely to be the default, so a match below
        // means that the slider wrote it. The synchronous notification lets the attachment update
        // the parameter before the next line reads it.
        slider->setValue (range.getStart() + range.getLength() * 0.75, juce::sendNotificationSync);
        auto* p = parameter (2, field);
        ASSERT_NE (p, nullptr);
        // The parameter stores a normalised 0 to 1 value while the slider shows real units, so the
        // value is converted before the two are compared.
        EXPECT_NEAR (p->convertFrom0to1 (p->getValue()), slider->getValue(), 1.0e-3) << field;
    }
    EXPECT_EQ (panel->syncButton.getButtonText(), "Sync");
    EXPECT_EQ (panel->pingPongButton.getButtonText(), "Ping-Pong");
    panel->syncButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_GE (parameter (2, "sync")->getValue(), 0.5f);

    // The division box: sixteen items, choice i shown as item i + 1.
    const char* divisions[] = {"4 Bars", "2 Bars", "1 Bar", "1/2",  "1/2D", "1/2T",  "1/4",   "1/4D",
                               "1/4T",   "1/8",    "1/8D",  "1/8T", "1/16", "1/16D", "1/16T", "1/32"};
    ASSERT_EQ (panel->rateSyncBox.getNumItems(), 16);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (panel->rateSyncBox.getItemText (i), divisions[i]);
        // Item IDs start at 1 because a JUCE ComboBox uses 0 for "nothing selected".
        EXPECT_EQ (panel->rateSyncBox.getItemId (i), i + 1);
    }
    auto* rateSync = parameter (2, "rate_sync");
    ASSERT_NE (rateSync, nullptr);
    // Choice 9 of 0 to 15 is 9 / 15 = 0.6 when normalised, and the box must answer with ID 10, the
    // entry "1/8". This checks the direction from parameter to control, while the toggle above
    // checked the opposite one.
    rateSync->setValueNotifyingHost (rateSync->convertTo0to1 (9.0f));
    EXPECT_EQ (panel->rateSyncBox.getSelectedId(), 10);
    rateSync->setValueNotifyingHost (rateSync->getDefaultValue());

    // The captions have their own order, with RHYTHM in fourth place and TONE in seventh, and they
    // include the two plain sliders. They are therefore checked by label index and not together
    // with the knob cases.
    const char* captions[] = {"TIME", "FDBK", "MIX", "RHYTHM", "SPREAD", "CHAR", "TONE", "MOD RT", "MOD DP"};
    for (size_t i = 0; i < panel->labels.size(); ++i)
    {
        const auto& label = panel->labels[i];
        EXPECT_EQ (label.getText(), captions[i]);
        EXPECT_EQ (label.getFont().getTypefaceName(), "Orbitron");
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 11.0f);
        EXPECT_FALSE (label.getFont().isBold());
        EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::white.withAlpha ((juce::uint8)0xB8));
    }
    // Both flags start as true, so the false values expected below can only come from the call.
    // With both off, mouse clicks pass through the display to what lies behind it.
    bool clicks = true, childClicks = true;
    panel->visualizer->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);
}

// The value pop-up follows the readout mode the card was built in, whatever it is at the press.
TEST_F (DelayCard, KnobPopupsFollowTheReadoutModeAtConstruction)
{
    for (const bool legacy : {true, false})
    {
        SCOPED_TRACE (legacy ? "legacy" : "native");
        OrluneReadouts::modeStorage() = legacy ? OrluneReadouts::legacy : OrluneReadouts::native;
        auto panel = makePanel (2);
        panel->setSize (400, 300);
        // The mode is switched to the opposite after the card is built. A card that read the mode
        // at the press would then show a pop-up in exactly the wrong case.
        OrluneReadouts::modeStorage() = legacy ? OrluneReadouts::native : OrluneReadouts::legacy;
        auto& knob = *panel->knobs[Zuzorudiv::ZuzorudivDelayPanel::feedbackKnob];
        // The pop-up belongs to the drag, so it is looked up between the press and the release.
        // The release ends the drag before the panel is destroyed.
        knob.mouseDown (orlune::test::ui::mouseEventAt (knob, knob.getLocalBounds().getCentre().toFloat()));
        auto* popup = knob.getCurrentPopupDisplay();
        EXPECT_EQ (popup != nullptr, legacy);
        if (popup != nullptr)
        {
            // The pop-up has to be a child of the card and not a window of its own on the desktop.
            EXPECT_EQ (popup->getParentComponent(), panel.get());
        }
        knob.mouseUp (orlune::test::ui::mouseEventAt (knob, knob.getLocalBounds().getCentre().toFloat()));
    }
}

TEST_F (DelayCard, TapHandlersWriteTheLanesTapParameters)
{
    auto panel = makePanel (7);
    auto* time = parameter (7, "tap_time_mult_1");
    auto* pan = parameter (7, "tap_pan_1");
    auto* level = parameter (7, "tap_level_1");
    ASSERT_TRUE (time != nullptr && pan != nullptr && level != nullptr);

    // Tap indices count from 0 while the parameter names count from 1, so index 0 writes the
    // fields ending in _1. The time of 1.7 is too large and must stop at the top of the range; pan
    // -1 is the bottom of its range and normalises to 0.
    panel->visualizer->onTapMoved (0, 1.7f, -1.0f);
    EXPECT_FLOAT_EQ (time->getValue(), 1.0f);
    EXPECT_FLOAT_EQ (pan->getValue(), 0.0f);
    panel->visualizer->onTapMoved (0, -0.5f, 0.5f);
    EXPECT_FLOAT_EQ (time->getValue(), 0.0f);
    EXPECT_NEAR (pan->convertFrom0to1 (pan->getValue()), 0.5f, 1.0e-4);
    // The level handler takes real units, so the test converts 0.25 first and expects to find 0.25
    // again as the normalised value.
    panel->visualizer->onTapLevelChanged (0, level->convertFrom0to1 (0.25f));
    EXPECT_NEAR (level->getValue(), 0.25f, 1.0e-4);

    // Taps 9 and -1 do not exist: nothing moves on any lane.
    std::vector<float> before;
    // The snapshot covers the whole processor and not just lane 7, so a write that strays to
    // another lane or module is noticed too.
    for (auto* p : processor->getParameters())
        before.push_back (p->getValue());
    // Index 8 is the ninth tap, one past the last, and -1 lies below the first, so both ends of
    // the range check are tested.
    for (const int index : {8, -1})
    {
        panel->visualizer->onTapMoved (index, 0.5f, 0.5f);
        panel->visualizer->onTapLevelChanged (index, 0.5f);
    }
    const auto& after = processor->getParameters();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (after[(int)i]->getValue(), before[i]) << i;
}

TEST_F (DelayCard, LaysOutCompactAndExpandedAndFollowsSync)
{
    using P = Zuzorudiv::ZuzorudivDelayPanel;
    auto panel = makePanel (2);
    panel->setSize (400, 300);
    // The compact knob row splits the 360 px display width into three columns of 120. Each knob is
    // inset by 4 px on both sides, which gives 112 px at x = 24, 144 and 264. Its caption lies
    // below, starting at 184 + 62 = 246.
    EXPECT_EQ (panel->visualizer->getBounds(), delayRect (20, 44, 360, 128));
    EXPECT_EQ (panel->visualizer->viewMode, 0);
    EXPECT_EQ (panel->knobs[P::timeKnob]->getBounds(), delayRect (24, 184, 112, 62));
    EXPECT_EQ (panel->knobs[P::feedbackKnob]->getBounds(), delayRect (144, 184, 112, 62));
    EXPECT_EQ (panel->knobs[P::mixKnob]->getBounds(), delayRect (264, 184, 112, 62));
    EXPECT_EQ (panel->labels[P::mixLabel].getBounds(), delayRect (264, 246, 112, 14));
    for (auto k : {P::toneKnob, P::rhythmKnob, P::spreadKnob, P::characterKnob})
        EXPECT_FALSE (panel->knobs[(size_t)k]->isVisible());
    // The controls have different types, so the list is spelled out as Component pointers to let
    // one loop visit them.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&panel->modRateSlider, &panel->syncButton,
                                                                      &panel->rateSyncBox, &panel->pingPongButton,
                                                                      &panel->labels[P::toneLabel]})
        EXPECT_FALSE (c->isVisible());

    panel->setSize (600, 400);
    panel->setExpandedView (true);
    EXPECT_EQ (panel->visualizer->getBounds(), delayRect (16, 42, 568, 200));
    EXPECT_EQ (panel->visualizer->viewMode, 1);
    // This is the order on screen from left to right, which differs from the order of the knob
    // cases above.
    const P::Knob firstRow[] = {P::timeKnob, P::rhythmKnob, P::spreadKnob, P::characterKnob, P::feedbackKnob,
                                P::mixKnob};
    // The row is 560 px wide and 560 / 6 truncates to 93, so the last column collects the
    // remainder: 560 - 5 x 93 = 95. Each knob then gives up 8 px of its column.
    for (int i = 0; i < 6; ++i) // five columns of 93 px, the last one takes the 95 left
        EXPECT_EQ (panel->knobs[(size_t)firstRow[i]]->getBounds(), delayRect (24 + 93 * i, 264, i < 5 ? 85 : 87, 44))
            << i;
    // The second row also steps by 93 px, but with 6 px between cells. Its cells are 42 px high: a
    // slider takes 28 and its caption 14, a button fills the whole height, and the division box
    // gets 30.
    EXPECT_EQ (panel->knobs[P::toneKnob]->getBounds(), delayRect (23, 339, 87, 28));
    EXPECT_EQ (panel->labels[P::toneLabel].getBounds(), delayRect (23, 367, 87, 14));
    EXPECT_EQ (panel->modRateSlider.getBounds(), delayRect (116, 339, 87, 28));
    EXPECT_EQ (panel->labels[P::modDepthLabel].getBounds(), delayRect (209, 367, 87, 14));
    EXPECT_EQ (panel->syncButton.getBounds(), delayRect (302, 339, 87, 42));
    EXPECT_EQ (panel->rateSyncBox.getBounds(), delayRect (395, 343, 87, 30));
    EXPECT_EQ (panel->pingPongButton.getBounds(), delayRect (488, 339, 89, 42));

    // Sync off: the box has its bounds but is hidden; the parameter shows it at once.
    EXPECT_FALSE (panel->rateSyncBox.isVisible());
    auto* sync = parameter (2, "sync");
    // Sync is changed through the parameter and not the button, as host automation would do it.
    // The box must appear without a new layout, and so it needs its bounds already.
    sync->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (panel->rateSyncBox.isVisible());
    EXPECT_EQ (panel->rateSyncBox.getBounds(), delayRect (395, 343, 87, 30));
    sync->setValueNotifyingHost (0.0f);
    EXPECT_FALSE (panel->rateSyncBox.isVisible());
    // Sync is left on, so only the view can be hiding the box below. It also stays on for the
    // short layouts that follow.
    sync->setValueNotifyingHost (1.0f);
    panel->setExpandedView (false);
    EXPECT_FALSE (panel->rateSyncBox.isVisible()) << "the compact view hides it whatever the sync";

    // Short second rows: the sliders lose their height first, then the box, then the cells.
    panel->setExpandedView (true);
    struct Case
    {
        int height, sliders, box, cells;
    };
    // F = B - trunc(0.6 B) - 12 - 76 with B = H - 40.
    for (const auto& c : {Case{330, 0, 2, 14}, Case{325, 0, 0, 12}, Case{310, 0, 0, 6}, Case{295, 0, 0, 0}})
    {
        SCOPED_TRACE (c.height);
        panel->setSize (600, c.height);
        EXPECT_EQ (panel->modRateSlider.getHeight(), c.sliders);
        EXPECT_EQ (panel->rateSyncBox.getHeight(), c.box);
        EXPECT_EQ (panel->syncButton.getHeight(), c.cells);
    }

    // No room under the header: nothing moves.
    panel->setSize (600, 400);
    // The bounds of the last good layout are kept as the reference. Each of the next two sizes is
    // too small in one direction only, so both early exits are covered.
    const auto display = panel->visualizer->getBounds();
    panel->setSize (16, 400);
    EXPECT_EQ (panel->visualizer->getBounds(), display);
    panel->setSize (300, 30);
    EXPECT_EQ (panel->visualizer->getBounds(), display);

    // A narrow compact card: columns under 9 px get no knob (26 px: 8, 8 and 10).
    panel->setExpandedView (false);
    panel->setSize (66, 300);
    EXPECT_EQ (panel->knobs[P::timeKnob]->getBounds(), delayRect (0, 0, 0, 0));
    EXPECT_EQ (panel->labels[P::timeLabel].getBounds(), delayRect (0, 0, 0, 0));
    EXPECT_EQ (panel->knobs[P::feedbackKnob]->getBounds(), delayRect (0, 0, 0, 0));
    // The last column starts at 20 + 8 + 8 = 36, and the 4 px inset puts the knob at 40. Of its 10
    // px, 8 go to the insets, so 2 px remain. The columns of 8 px have nothing left and get empty
    // bounds.
    EXPECT_EQ (panel->knobs[P::mixKnob]->getBounds(), delayRect (40, 184, 2, 62));
    // A short one: no knob row, the display keeps its place.
    panel->setSize (400, 90);
    EXPECT_EQ (panel->knobs[P::mixKnob]->getBounds(), delayRect (0, 0, 0, 0));
    EXPECT_GT (panel->visualizer->getHeight(), 0);
}

TEST (DelayDisplay, GridSpacingAndWrap)
{
    Zuzorudiv::DelayVisualizer display;
    // The plot is 14 px smaller than the component on every side, hence 328 - 28 = 300.
    display.setSize (328, 200); // a 300 px plot
    ASSERT_EQ (display.getGeometry().plot.getWidth(), 300.0f);
    // A free-running grid has a line every 0.1 s: over a range of 1 s, 300 px gives 30 px. Its
    // drift wraps at a fixed 80 px.
    EXPECT_FLOAT_EQ (display.getGridSpacing(), 30.0f);
    EXPECT_FLOAT_EQ (display.getGridWrap(), 80.0f);
    // The grid drifts by half a pixel per tick, so 170 ticks make 85 px.
    for (int i = 0; i < 170; ++i)
        display.timerCallback();
    EXPECT_FLOAT_EQ (display.gridPhase, 5.0f) << "85 px of drift wraps at 80";

    display.setTiming (120.0, true, 1.0, 0.0f);
    // In sync a line marks a quarter of a beat. At 120 BPM a beat is 0.5 s, a quarter of it 0.125
    // s, and 0.125 x 300 = 37.5 px. The drift then wraps at one spacing, so the lines repeat
    // without a jump.
    EXPECT_FLOAT_EQ (display.getGridSpacing(), 37.5f);
    EXPECT_FLOAT_EQ (display.getGridWrap(), 37.5f);
    display.setTiming (0.0, true, 1.0, 0.0f);
    EXPECT_FLOAT_EQ (display.getGridSpacing(), 30.0f) << "no tempo: the free-running grid";
    EXPECT_FLOAT_EQ (display.getGridWrap(), 80.0f);

    display.setSize (128, 200); // 100 px
    display.setTiming (120.0, false, 20.0, 0.0f);
    // A long range squeezes the lines: 100 px over 20 s is 5 px per second, and 0.1 s of that is
    // 0.5 px.
    EXPECT_FLOAT_EQ (display.getGridSpacing(), 0.5f);
    display.setTiming (120.0, false, 0.0, 0.0f);
    // A range of zero is raised to 0.01 s, since positions on the plot are found by dividing by
    // the range.
    EXPECT_EQ (display.rangeSeconds, 0.01);
    display.setSize (28, 200);
    display.setTiming (120.0, true, 1.0, 0.0f);
    EXPECT_EQ (display.getGeometry().plot.getWidth(), 0.0f);
    // With no plot width the synced spacing would be 0, which is no distance to wrap at, so the
    // free-running value takes over.
    EXPECT_FLOAT_EQ (display.getGridWrap(), 80.0f) << "no plot width keeps the 80 px wrap in sync";
}

// What a paint draws, found among the fills: the grid lines, a disc's halo and core, and the
// flash.
TEST (DelayDisplay, DrawsGridTapsAndFlash)
{
    Zuzorudiv::DelayVisualizer display;
    display.setSize (328, 122); // plot 300 x 94 at (14, 14), baseline 61
    const auto paint = [&display] (juce::Graphics& g) { display.paint (g); };
    const juce::Colour accent (0xff00ffffu);

    auto fills = orlune::test::ui::recordFills (328, 122, paint);
    std::vector<float> lines;
    // Grid lines are picked out of the fills by their exact colour, the accent with alpha 0x29.
    for (const auto& f : fills)
        if (f.isColour (accent.withAlpha ((juce::uint8)0x29)))
            lines.push_back (f.bounds.getX());
    // No tick has run, so the drift is 0 and the first line sits on the plot's left edge at 14.
    // The lines stop before the right edge at 314.
    EXPECT_EQ (lines, (std::vector<float>{14.0f, 44.0f, 74.0f, 104.0f, 134.0f, 164.0f, 194.0f, 224.0f, 254.0f,
                                          284.0f}));

    display.setTaps ({{0.5, 1.0f, 1.0f}, {0.25, 0.01f, 0.0f}, {2.0, 0.5f, -1.0f}});
    display.setTiming (120.0, false, 1.0, 0.5f);
    fills = orlune::test::ui::recordFills (328, 122, paint);
    // With the tone at 0.5, the discs use the accent with its hue turned by a tenth of the circle.
    // This keeps them apart from the grid lines, and the width test below drops anything as thin
    // as a line.
    const auto tapColour = accent.withRotatedHue (0.1f);
    std::vector<juce::Rectangle<float>> discs;
    std::vector<juce::uint8> alphas;
    for (const auto& f : fills)
        if (f.fill.isColour() && f.fill.colour.withAlpha (1.0f) == tapColour && f.bounds.getWidth() > 1.0f)
        {
            discs.push_back (f.bounds);
            alphas.push_back (f.fill.colour.getAlpha());
        }
    // Activity 1 at 0.5 s, pan +1: 0.45 ph above the baseline; activity 0.01 is not drawn; a
    // tap past the range sits on the right edge, pan -1 below the baseline.
    ASSERT_EQ (discs.size(), 4u);
    // Each visible tap adds two discs, the halo first and the core on top of it, so indices 0 and
    // 1 belong to the first tap and 2 and 3 to the last.
    const auto expectDisc = [] (juce::Rectangle<float> disc, float x, float y, float diameter)
    {
        EXPECT_NEAR (disc.getCentreX(), x, 0.01f);
        EXPECT_NEAR (disc.getCentreY(), y, 0.01f);
        EXPECT_NEAR (disc.getWidth(), diameter, 0.01f);
        EXPECT_NEAR (disc.getHeight(), diameter, 0.01f);
    };
    // The tap at 0.5 s of a 1 s range lands at 14 + 150 = 164. Full right pan raises it by 0.45 x
    // 94 = 42.3 px, to y = 18.7.
    expectDisc (discs[0], 164.0f, 61.0f - 0.45f * 94.0f, 26.0f);
    expectDisc (discs[1], 164.0f, 61.0f - 0.45f * 94.0f, 20.0f);
    EXPECT_NEAR (alphas[0], 0.54 * 255.0, 1.0);
    EXPECT_NEAR (alphas[1], 0.9 * 255.0, 1.0);
    // The tap at 2 s is past the 1 s range and is held at 14 + 300 = 314. Its activity of 0.5
    // shrinks the core from 20 to 13 px.
    expectDisc (discs[3], 314.0f, 61.0f + 0.45f * 94.0f, 13.0f);

    bool flashDrawn = false;
    display.triggerOnsetFlash();
    // The flash is recognised as a gradient fill, 18 px wide and as high as the plot, at the
    // plot's left edge.
    for (const auto& f : orlune::test::ui::recordFills (328, 122, paint))
        flashDrawn = flashDrawn || (f.fill.isGradient() && f.bounds == juce::Rectangle<float> (14.0f, 14.0f, 18.0f, 94.0f));
    EXPECT_TRUE (flashDrawn);

    // Too small to draw anything.
    display.setSize (0, 40);
    EXPECT_TRUE (orlune::test::ui::recordFills (10, 40, paint).empty());
}

// Repaints only for new values and while a flash fades (25 ticks); a still display stays still.
TEST (DelayDisplay, RepaintsOnlyOnChangeAndWhileFlashing)
{
    // The display has to be showing in a visible window, because JUCE drops repaint requests from
    // components that are not.
    orlune::test::ui::HeadlessWindow window;
    window.setSize (400, 200);
    Zuzorudiv::DelayVisualizer display;
    display.setBounds (0, 0, 400, 200);
    window.addAndMakeVisible (display);
    window.addToDesktop (0);
    window.setVisible (true);
    int repaints = 0;
    // The display takes ownership of the tally, which counts into the local variable.
    display.setCachedComponentImage (new orlune::test::ui::RepaintTally (repaints));
    // One tick settles whatever adding and showing the display left pending. The count then starts
    // from zero.
    display.timerCallback();
    repaints = 0;

    const std::vector<Zuzorudiv::DelayVisualizer::TapInfo> taps{{0.2, 0.5f, 0.0f}, {0.4, 0.4f, 0.3f}};
    display.setTaps (taps);
    display.setTiming (120.0, true, 1.0, 0.2f);
    display.timerCallback();
    // Two setters and one tick add up to a single repaint, so new values are gathered until the
    // tick and do not each cause a paint.
    EXPECT_EQ (repaints, 1);
    for (int i = 0; i < 5; ++i)
    {
        display.setTaps (taps);
        display.setTiming (120.0, true, 1.0, 0.2f);
        display.timerCallback();
    }
    EXPECT_EQ (repaints, 1) << "the same values again";

    display.triggerOnsetFlash();
    int ticks = 0;
    // The limit of 100 ticks makes a flash that does not fade fail the test instead of hanging it.
    while (display.onsetFlash > 0.0f && ticks < 100)
    {
        display.timerCallback();
        ++ticks;
    }
    EXPECT_EQ (ticks, 25);
    // One repaint came from the first data and one from each of the 25 fading ticks. Starting the
    // flash adds none of its own.
    EXPECT_EQ (repaints, 26);
    for (int i = 0; i < 10; ++i)
        display.timerCallback();
    EXPECT_EQ (repaints, 26) << "after the flash, no repaint until new data";
    display.setTaps ({{0.3, 0.5f, 0.0f}});
    display.timerCallback();
    EXPECT_EQ (repaints, 27);
    // The tally is removed while its counter still exists. The counter is declared after the
    // display and so would be destroyed before it.
    display.setCachedComponentImage (nullptr);
}

// The card hands its lane's record to the display; every change of the onset count flashes.
TEST_F (DelayCard, TickFeedsTheDisplayAndFlashesOnEveryCountChange)
{
    auto panel = makePanel (2);
    auto& display = *panel->visualizer;

    // The first record has an onset count of 0, which equals the panel's starting count, so no
    // flash is expected yet.
    panel->showRecord (delayTapRecord (8, true, 0));
    ASSERT_EQ (display.taps.size(), 8u);
    // The record stores floats and the display doubles, so the expected value is the float 0.3
    // widened. The double 0.3 differs from it by about 1e-8, too much for this comparison.
    EXPECT_DOUBLE_EQ (display.taps[2].timeSeconds, (double)0.3f);
    EXPECT_FLOAT_EQ (display.taps[2].activity, 0.8f);
    EXPECT_TRUE (display.tempoSync);
    EXPECT_EQ (display.bpm, 120.0);
    EXPECT_FLOAT_EQ (display.tone, 0.3f);
    EXPECT_EQ (display.onsetFlash, 0.0f);

    struct Step
    {
        int onsets;
        bool flashes;
    };
    // The count is compared for inequality and not for growth. Going from 500 down to 1, or below
    // zero, therefore flashes as well, and only the repeated 500 does not.
    for (const auto& step : {Step{500, true}, Step{500, false}, Step{1, true}, Step{-1, true}, Step{0, true}})
    {
        SCOPED_TRACE (step.onsets);
        // The flash is cleared by hand before each step, or the one from the previous step would
        // still be visible.
        display.onsetFlash = 0.0f;
        panel->showRecord (delayTapRecord (8, true, step.onsets));
        EXPECT_EQ (display.onsetFlash > 0.0f, step.flashes);
    }

    // A record with no taps and a line length of 0 must empty the display, and the range must stay
    // at its 0.01 s floor.
    auto empty = delayTapRecord (0, false, 0);
    empty.lineSeconds = 0.0;
    panel->showRecord (empty);
    EXPECT_TRUE (display.taps.empty());
    EXPECT_EQ (display.rangeSeconds, 0.01);
    EXPECT_GE (display.taps.capacity(), 8u) << "the tap vector keeps its storage";

    // Hidden, the tick reads nothing.
    panel->showRecord (delayTapRecord (3, false, 0));
    // The panel was never made visible, and a JUCE component starts out hidden. The three taps
    // from the record must therefore survive the tick.
    panel->timerCallback();
    EXPECT_EQ (display.taps.size(), 3u);
}

// The Character tooltip's arrow is drawn: neither embedded face has it, so a tooltip with a
// character Rajdhani lacks takes it from an installed face; other tooltips stay in Rajdhani.
TEST_F (DelayCard, TooltipsDrawEveryCharacter)
{
    auto panel = makePanel (0);
    const auto character = panel->knobs[Zuzorudiv::ZuzorudivDelayPanel::characterKnob]->getTooltip();
    const auto spread = panel->knobs[Zuzorudiv::ZuzorudivDelayPanel::spreadKnob]->getTooltip();
    // These checks establish the starting point: the arrow is missing from both embedded faces,
    // while the Spread text is fully covered. If a font update added the arrow, the fallback
    // tested below would no longer be exercised.
    EXPECT_FALSE (OrluneFonts::covers (*OrluneFonts::getBoldTypeface(), character));
    EXPECT_FALSE (OrluneFonts::covers (*OrluneFonts::getDisplayRegularTypeface(), character));
    EXPECT_TRUE (OrluneFonts::covers (*OrluneFonts::getBoldTypeface(), spread));

    const auto arrowFont = OrluneFonts::tooltipFont (character);
    EXPECT_NE (arrowFont.getTypefacePtr(), OrluneFonts::getBoldTypeface());
    // The fallback face has to keep the bold style, so that the tooltip looks like the others.
    EXPECT_TRUE (arrowFont.isBold());
    EXPECT_TRUE (OrluneFonts::covers (*arrowFont.getTypefacePtr(), character));
    EXPECT_EQ (OrluneFonts::tooltipFont (spread).getTypefacePtr(), OrluneFonts::getBoldTypeface());

    // Both looks that draw tooltips draw this one, arrow and all, inside bounds that hold it.
    for (auto* look : {static_cast<juce::LookAndFeel*> (PluginEditorTestAccess::lookAndFeel (*editor).get()),
                       &juce::LookAndFeel::getDefaultLookAndFeel()})
    {
        const auto bounds = look->getTooltipBounds (character, {100, 100}, {0, 0, 1920, 1200});
        EXPECT_GT (bounds.getWidth(), (int)arrowFont.getStringWidthFloat (character));
        auto image = orlune::test::ui::blankImage (bounds.getWidth(), bounds.getHeight());
        {
            // The Graphics object has its own scope, so drawing has finished before any pixel is
            // read.
            juce::Graphics g (image);
            look->drawTooltip (g, character, bounds.getWidth(), bounds.getHeight());
        }
        // The arrow sits between "clean" and "smeared": its column of the text has ink.
        const float arrowX = (bounds.getWidth() - arrowFont.getStringWidthFloat (character)) * 0.5f +
                             arrowFont.getStringWidthFloat ("Delay character: clean ");
        // The text is centred, so the arrow starts at half the spare width plus the width of the
        // words before it. The strip is trimmed by a pixel on each side to keep ink from the
        // neighbouring characters out of the count.
        const auto arrowArea = juce::Rectangle<int> ((int)arrowX + 1, 0, (int)arrowFont.getStringWidthFloat (
                                                                            juce::String::fromUTF8 ("\xe2\x86\x92")) - 2,
                                                     bounds.getHeight());
        // The background colour is taken 2 px from the left edge at mid height, in the margin
        // before the centred text.
        const auto plate = image.getPixelAt (2, bounds.getHeight() / 2);
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, arrowArea, plate, 60), 6);
    }
}
