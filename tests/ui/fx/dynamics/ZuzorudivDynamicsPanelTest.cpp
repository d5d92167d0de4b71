/*
 * Exercises the dynamics card of the effects rack without a real window: parameter binding, the
 * segmented selectors, readout texts, layout, painted text and the telemetry feed. The fixture's
 * tests build a panel on the editor and processor inherited from the suite, change parameters
 * through the processor's value tree, and read the panel's public members or a recording of its
 * painting. That processor outlives a single test, so TearDown and some test bodies put changed
 * values back. Panels bind their controls through attachment lists owned outside them, and those
 * lists are cleared before the panel is destroyed. The feed test builds a processor and editor of
 * its own and calls the timer callback by hand, so each tick happens at a known point.
 */
#include "ui/fx/rack/FxRackTestSupport.h"

#include "core/ZuzorudivParams.h"
#include "dsp/fx/Dynamics.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/fx/rack/FXModuleComponent.h"
#include "ui/fx/dynamics/ZuzorudivDynamicsPanel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Counts the host gestures and writes of each parameter.
struct DynCardGestureLog : juce::AudioProcessorListener
{
    // A write is counted even when no gesture surrounds it, so a plain setValueNotifyingHost
    // raises writes but leaves begins and ends alone.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++writes[index]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[index]; }

    // Keyed by parameter index. Reading an absent index with [] gives 0 but also adds that key,
    // which matters wherever a map's size is checked or two maps are compared.
    std::map<int, int> begins, ends, writes;
};

class DynamicsCard : public orlune::test::ui::FxRackEditorSuite
{
protected:
    // Restores only the listed suffixes, on the two lanes the fixture's tests use. A test that
    // writes another parameter, such as low_trim, has to reset it itself or the value leaks into
    // the next test.
    void TearDown() override
    {
        for (const char* suffix : {"mode", "band_mode", "quality", "release", "ratio", "sc_hpf", "threshold", "ceiling"})
            for (int lane : {0, 2})
                if (auto* p = parameter (lane, suffix))
                    p->setValueNotifyingHost (p->getDefaultValue());
        // The gallery test leaves another theme applied, so the first registry row is put back
        // here.
        editor->applyThemeByKey (registry()[0].key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
    }

    std::unique_ptr<Zuzorudiv::ZuzorudivDynamicsPanel> makePanel (int lane)
    {
        return std::make_unique<Zuzorudiv::ZuzorudivDynamicsPanel> (*editor, *processor, processor->getValueTreeState(),
                                                                   lane, sliders, combos, buttons);
    }

    // Lanes count from 0 in the ID: lane 2 with suffix "mode" gives "zuzorudiv_2_dyn_mode". An
    // unknown ID yields null, which setRaw checks and raw and indexOf do not.
    static juce::RangedAudioParameter* parameter (int lane, const juce::String& suffix)
    {
        return processor->getValueTreeState().getParameter ("zuzorudiv_" + juce::String (lane) + "_dyn_" + suffix);
    }

    // Takes the value in the parameter's own units and normalises it for the host call. The ASSERT
    // leaves only this helper, so a wrong suffix marks the test failed but the caller runs on.
    static void setRaw (int lane, const juce::String& suffix, float value)
    {
        auto* p = parameter (lane, suffix);
        ASSERT_NE (p, nullptr) << suffix;
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    static float raw (int lane, const juce::String& suffix)
    {
        auto* p = parameter (lane, suffix);
        return p->convertFrom0to1 (p->getValue());
    }

    static int indexOf (int lane, const juce::String& suffix) { return parameter (lane, suffix)->getParameterIndex(); }

    // The attachments in these lists refer to controls inside the panel and unregister from them
    // when destroyed. They must therefore go first, which is why the tests clear the lists before
    // panel.reset().
    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
};

// Stands in for a braced rectangle inside EXPECT_EQ, because the preprocessor would split the
// commas within braces into extra macro arguments.
juce::Rectangle<int> dynCardRect (int x, int y, int w, int h)
{
    return {x, y, w, h};
}
} // namespace

TEST_F (DynamicsCard, BindsTheLaneAndFillsTheCardLists)
{
    auto panel = makePanel (2);
    EXPECT_EQ (combos.size(), 5u);
    EXPECT_EQ (buttons.size(), 1u);
    EXPECT_TRUE (sliders.empty());

    for (const auto& binding : Orlune::ZuzorudivParams::getBindingsForType ("Dynamics"))
    {
        const auto id = panel->getResolvedParamID (binding.legacyId);
        EXPECT_EQ (id, "zuzorudiv_2_dyn_" + binding.suffix);
        EXPECT_NE (processor->getValueTreeState().getParameter (id), nullptr) << id;
    }
    EXPECT_EQ (Orlune::ZuzorudivParams::getBindingsForType ("Dynamics").size(), 24u);
    // The name shown to the user counts lanes from 1, so lane 2 reads "Dynamics 3", while the
    // knob's lane field stays zero-based.
    EXPECT_EQ (panel->thresholdKnob->getDisplayName(), "Dynamics 3 / THRESH");
    EXPECT_EQ (panel->thresholdKnob->destinationId, 224);
    EXPECT_EQ (panel->thresholdKnob->lane, 2);
    EXPECT_EQ (panel->makeupKnob->destinationId, 243);

    // The hidden controls still follow their parameters.
    panel->setSize (600, 400);
    panel->setExpandedView (true);
    setRaw (2, "mode", 2.0f);
    setRaw (2, "low_trim", 3.0f);
    setRaw (2, "updown_balance", -0.5f);
    // Combo item IDs run one above the parameter value, since JUCE reserves ID 0 for no selection:
    // mode 2 is ID 3.
    EXPECT_EQ (panel->modeCombo.getSelectedId(), 3);
    EXPECT_NEAR (panel->lowTrimSlider.getValue(), 3.0, 1.0e-4);
    EXPECT_NEAR (panel->upDownBalanceKnob->getValue(), -0.5, 1.0e-4);
    for (juce::Component* hidden :
         {(juce::Component*)&panel->modeCombo, (juce::Component*)&panel->bandModeCombo,
          (juce::Component*)&panel->qualityCombo, (juce::Component*)panel->upDownBalanceKnob.get(),
          (juce::Component*)&panel->lowCrossoverSlider, (juce::Component*)&panel->highTrimSlider,
          (juce::Component*)&panel->titleLabel})
        EXPECT_FALSE (hidden->isVisible());
    // TearDown does not cover these two suffixes.
    setRaw (2, "low_trim", 0.0f);
    setRaw (2, "updown_balance", 0.0f);
    buttons.clear();
    combos.clear();
    panel.reset();
}

TEST_F (DynamicsCard, ChoiceRulesWriteOneGesturePerChoice)
{
    auto panel = makePanel (0);
    DynCardGestureLog log;
    processor->addListener (&log);
    const int mode = indexOf (0, "mode"), bands = indexOf (0, "band_mode");
    // Calls the selector's callback directly, skipping hit testing and the enabled check, so this
    // part tests the panel's rules alone. pressSegment below goes through the mouse path instead.
    const auto click = [&] (Zuzorudiv::RirarSegmentedControl& selector, int value) { selector.onSelect (value); };

    // One click changes two parameters. Mode 3 cannot run full band, so band_mode goes from 0 to
    // 2, and each of the two gets its own begin and end.
    click (panel->modeSelector, 3); // Up/Dn MB while Full
    EXPECT_EQ (raw (0, "mode"), 3.0f);
    EXPECT_EQ (raw (0, "band_mode"), 2.0f);
    EXPECT_EQ (log.begins[mode], 1);
    EXPECT_EQ (log.ends[mode], 1);
    EXPECT_EQ (log.begins[bands], 1);
    EXPECT_EQ (log.ends[bands], 1);
    // The panel remembers that it raised band_mode itself, so leaving mode 3 puts it back to 0 in
    // a second gesture.
    click (panel->modeSelector, 2); // Glue returns the raised topology
    EXPECT_EQ (raw (0, "band_mode"), 0.0f);
    EXPECT_EQ (log.begins[bands], 2);
    EXPECT_EQ (log.ends[bands], 2);

    click (panel->modeSelector, 3);
    // An explicit band choice cancels that return: leaving mode 3 now keeps the chosen 1 instead
    // of going back to 0.
    click (panel->bandModeSelector, 1); // 2-Band in between
    click (panel->modeSelector, 2);
    EXPECT_EQ (raw (0, "band_mode"), 1.0f);

    click (panel->modeSelector, 3); // Up/Dn MB while 2-Band keeps it
    EXPECT_EQ (raw (0, "band_mode"), 1.0f);
    click (panel->bandModeSelector, 0); // Full in Up/Dn MB goes to 3-Band
    EXPECT_EQ (raw (0, "band_mode"), 2.0f);
    click (panel->modeSelector, 4); // Limit while multiband
    EXPECT_EQ (raw (0, "mode"), 4.0f);
    EXPECT_EQ (raw (0, "band_mode"), 0.0f);

    // Re-clicking the selected segment writes nothing.
    const auto writes = log.writes;
    // onSelect is called directly here, so it is the panel's handler that drops a repeated choice,
    // not the strip's mouse code.
    click (panel->modeSelector, 4);
    EXPECT_EQ (log.writes, writes);
    // Comparing whole maps also catches a parameter that has a begin and no end at all, since its
    // key would be missing on one side.
    EXPECT_EQ (log.begins, log.ends);

    // Disabled segments: FULL in Up/Dn MB, the bands in Limit, O/S while multiband. A press on
    // one writes nothing.
    panel->setSize (1000, 700);
    // The strip needs a real width before a press can hit a segment, hence the resize and expanded
    // view first.
    panel->setExpandedView (true);
    auto& strip = panel->bandModeSelector;
    const auto pressSegment = [&] (int index)
    {
        // Aims at the middle of one of three equal segments; index 1 lands at half the strip's
        // width.
        const juce::Point<float> at ((float)strip.getWidth() * ((float)index + 0.5f) / 3.0f, 5.0f);
        strip.mouseDown (orlune::test::ui::syntheticMouseEvent (strip, at, at, juce::ModifierKeys::leftButtonModifier));
    };
    pressSegment (1);
    pressSegment (2);
    EXPECT_EQ (log.writes, writes);
    panel->refreshSegmentedSelectors();
    EXPECT_FALSE (panel->bandModeSelector.items[1].enabled);
    EXPECT_FALSE (panel->bandModeSelector.items[2].enabled);
    // Mode 4 has already set band_mode to 0, so the third quality choice is available again. It is
    // disabled further down, once mode 3 has made the card multiband.
    EXPECT_TRUE (panel->qualitySelector.items[2].enabled);
    EXPECT_EQ (panel->bandModeSelector.getTooltip(), "Limit is full-band only.");
    click (panel->modeSelector, 3);
    // Copied after the click, because the switch to mode 3 writes parameters of its own.
    const auto beforeFull = log.writes;
    pressSegment (0);
    EXPECT_EQ (log.writes, beforeFull) << "FULL is disabled in Up/Dn MB";
    setRaw (0, "quality", 2.0f);
    panel->refreshSegmentedSelectors();
    EXPECT_FALSE (panel->bandModeSelector.items[0].enabled);
    EXPECT_FALSE (panel->qualitySelector.items[2].enabled);
    // Only the display falls back: quality is stored as 2 while the selector shows 1.
    EXPECT_EQ (panel->qualitySelector.selectedValue, 1) << "a stored Oversampled shows HIGH while multiband";
    EXPECT_EQ (panel->bandModeSelector.selectedValue, 2);
    // The log is a local and the processor outlives the test, so it must be unregistered before it
    // goes out of scope.
    processor->removeListener (&log);
    buttons.clear();
    combos.clear();
    panel.reset();
}

TEST_F (DynamicsCard, SegmentedControlHitsTextsAndSeparators)
{
    Zuzorudiv::RirarSegmentedControl strip;
    strip.setSize (102, 20);
    for (int i = 0; i < 5; ++i)
        strip.items.push_back ({"S" + juce::String (i), i, true});
    // Five segments over 102 pixels are 20.4 wide each, so x = 20 is still segment 0 and x = 21 is
    // segment 1. Pixel 101 is the last one inside, and 102 gives -1.
    EXPECT_EQ (strip.segmentAt ({21, 5}), 1);
    EXPECT_EQ (strip.segmentAt ({20, 5}), 0);
    EXPECT_EQ (strip.segmentAt ({0, 5}), 0);
    EXPECT_EQ (strip.segmentAt ({101, 5}), 4);
    EXPECT_EQ (strip.segmentAt ({102, 5}), -1);

    int chosen = -1;
    strip.onSelect = [&] (int value) { chosen = value; };
    strip.items[2].enabled = false;
    // 50 / 20.4 is about 2.45, which falls in the disabled segment 2; the next press at 70 gives
    // about 3.43, segment 3.
    strip.mouseDown (orlune::test::ui::syntheticMouseEvent (strip, {50.0f, 5.0f}, {50.0f, 5.0f}, {}));
    EXPECT_EQ (chosen, -1) << "a disabled segment calls nothing";
    strip.mouseDown (orlune::test::ui::syntheticMouseEvent (strip, {70.0f, 5.0f}, {70.0f, 5.0f}, {}));
    EXPECT_EQ (chosen, 3);
    // mouseDown only reports the value through onSelect. The strip's own selection stays at 0
    // until the owner sets it.
    EXPECT_EQ (strip.selectedValue, 0) << "the owner sets the selection";

    const Zuzorudiv::RirarSegmentedControl::Item upDown {"UP/DN MB", 3, true};
    // The accent follows the item's text, not its value: "UP/DN MB" and "Glue" both carry value 3
    // here and get different colours.
    EXPECT_EQ (Zuzorudiv::RirarSegmentedControl::accentFor (upDown), juce::Colour (0xffa66bff));
    EXPECT_EQ (Zuzorudiv::RirarSegmentedControl::accentFor ({"Glue", 3, true}), juce::Colour (0xffffb03a));
    EXPECT_EQ (Zuzorudiv::RirarSegmentedControl::accentFor ({"3-BAND", 2, true}), juce::Colour (0xff35e7ff));

    strip.items = {{"CLEAN", 0, true}, {"PUNCH", 1, true}, {"GLUE", 2, true}, upDown, {"LIMIT", 4, true}};
    strip.compact = true;
    strip.selectedValue = 3;
    const auto text = orlune::test::ui::recordText (102, 20, [&] (juce::Graphics& g) { strip.paint (g); });
    // The recording joins the drawn texts without spaces. In compact mode the long "UP/DN MB" is
    // drawn as just "MB", the other names in full.
    EXPECT_TRUE (text.contains ("CLEANPUNCHGLUEMBLIMIT")) << text.all();
    const auto* mb = text.find ("MB");
    ASSERT_NE (mb, nullptr);
    EXPECT_EQ (mb->colour, juce::Colour (0xffa66bff).brighter (0.1f));

    // Recognises a separator by its shape, a fill one pixel wide starting at y = 3.75. Five
    // segments have four gaps, hence 4. The results fit an inset of 3.75 at top and bottom: height
    // 8 leaves 0.5 to draw, height 7 leaves nothing.
    const auto separators = [&] (int height)
    {
        strip.setSize (102, height);
        int n = 0;
        for (const auto& fill : orlune::test::ui::recordFills (102, height, [&] (juce::Graphics& g) { strip.paint (g); }))
            n += fill.bounds.getWidth() == 1.0f && fill.bounds.getY() == 3.75f ? 1 : 0;
        return n;
    };
    EXPECT_EQ (separators (20), 4);
    EXPECT_EQ (separators (8), 4);
    EXPECT_EQ (separators (7), 0);
}

TEST_F (DynamicsCard, ReadoutsChipAndSnapshot)
{
    auto panel = makePanel (0);
    // Whether a tenth is shown depends on the value before rounding: 9.96 rounds up yet keeps it
    // as "10.0 ms", while an exact 10 shows none. Near 1000 the tenth is dropped, and from 1000 on
    // the unit becomes seconds.
    const std::pair<float, const char*> attacks[] = {{9.96f, "10.0 ms"}, {10.0f, "10 ms"}, {999.4f, "999 ms"},
                                                     {1000.0f, "1.00 s"}};
    for (const auto& [ms, text] : attacks)
        EXPECT_EQ (Zuzorudiv::ZuzorudivDynamicsPanel::timeText (ms), text);
    EXPECT_EQ (Zuzorudiv::ZuzorudivDynamicsPanel::timeText (99.5f), "99.5 ms");
    setRaw (0, "ratio", 2.25f);
    setRaw (0, "sc_hpf", 80.0f);
    setRaw (0, "release", 1000.0f);
    panel->refreshKnobValueReadouts();
    EXPECT_EQ (panel->ratioReadout.getText(), "2.3 : 1");
    EXPECT_EQ (panel->releaseReadout.getText(), "1.00 s");
    // Attack and threshold are not written in this test, so these readouts rely on both still
    // being at their defaults.
    EXPECT_EQ (panel->attackReadout.getText(), "10 ms");
    EXPECT_EQ (panel->sidechainHpfReadout.getText(), "80 Hz");
    EXPECT_EQ (panel->thresholdReadout.getText(), "-18.0 dB");

    panel->setSize (400, 300);
    EXPECT_EQ (panel->autoMakeupButton.getButtonText(), "AUTO");
    // A synchronous notification lets the button's attachment write the parameter at once, without
    // a message loop. The toggle is switched back on below, which also restores the stored value.
    panel->autoMakeupButton.setToggleState (false, juce::sendNotificationSync);
    panel->refreshSystemChipTexts();
    EXPECT_EQ (panel->autoMakeupButton.getButtonText(), "MAN");
    panel->autoMakeupButton.setToggleState (true, juce::sendNotificationSync);
    panel->setExpandedView (true);
    // The chip text was not refreshed by hand after the switch, so setExpandedView has to update
    // it.
    EXPECT_EQ (panel->autoMakeupButton.getButtonText(), "AUTO MAKEUP");
    EXPECT_TRUE (panel->modeSelector.compact == false);

    // Limit with a stored 3-Band: the display gets full band, the parameter stays.
    setRaw (0, "band_mode", 2.0f);
    // setRaw bypasses the selector rules, so it can store a pair that a click would have
    // corrected, as a host or a preset might.
    setRaw (0, "mode", 4.0f);
    panel->pushVisualizerParameterSnapshot();
    EXPECT_EQ (panel->visualizer->params.bandMode, 0);
    EXPECT_FALSE (panel->visualizer->params.multiband);
    EXPECT_EQ (raw (0, "band_mode"), 2.0f);
    setRaw (0, "mode", 3.0f);
    // The reverse case: full band stored with mode 3 is shown as three-band.
    setRaw (0, "band_mode", 0.0f);
    panel->pushVisualizerParameterSnapshot();
    EXPECT_EQ (panel->visualizer->params.bandMode, 2);
    EXPECT_TRUE (panel->visualizer->params.multiband);
    // The layout is invalidated by the change from the previous snapshot, which was not multiband.
    // Without that earlier push there would be no known change to detect.
    EXPECT_FALSE (panel->visualizer->layoutValid) << "the multiband view turned on";
    buttons.clear();
    combos.clear();
    panel.reset();
}

// A card of its own processor, so its rack holds only the modules the test inserts.
TEST (DynamicsCardFeed, ReadsOnlyItsLaneOneRecordPerTick)
{
    MirewhelpAudioProcessor audio;
    auto cardEditor = std::unique_ptr<MirewhelpAudioProcessorEditor> (
        dynamic_cast<MirewhelpAudioProcessorEditor*> (audio.createEditor()));
    auto* engine = audio.getZuzorudivEngine();
    ASSERT_NE (engine, nullptr);
    // Rack position and lane differ on purpose (position 0 on lane 1, position 1 on lane 3), so a
    // card that looked its module up by position would fail.
    ASSERT_FALSE (engine->insertModuleAtWithLane (0, "Dynamics", 1).isEmpty());
    ASSERT_FALSE (engine->insertModuleAtWithLane (1, "Dynamics", 3).isEmpty());
    // Searches the engine's mirror by the lane field. Gives null when the lane has no entry or its
    // module is not a Dynamics.
    const auto moduleIn = [&] (int lane) -> Dynamics*
    {
        for (int i = 0; i < engine->getMirrorCount(); ++i)
            if (engine->getMirrorEntry (i).lane == lane)
                return dynamic_cast<Dynamics*> (engine->getMirrorEntry (i).module);
        return nullptr;
    };
    // Plays the audio side of the telemetry ring: claim a slot, fill it, publish it. The record is
    // cleared first, so that fields not set here do not keep data from an earlier use of the slot.
    const auto publish = [] (Dynamics& module, float inputDb, float outputDb)
    {
        const auto slot = module.getTelemetry().claim();
        ASSERT_GE (slot, 0);
        auto& record = module.getTelemetry().slot (slot);
        record = {};
        record.inputPeakDb = inputDb;
        record.outputPeakDb = outputDb;
        module.getTelemetry().publish (slot);
    };
    ASSERT_NE (moduleIn (1), nullptr);
    ASSERT_NE (moduleIn (3), nullptr);

    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
    auto panel = std::make_unique<Zuzorudiv::ZuzorudivDynamicsPanel> (*cardEditor, audio, audio.getValueTreeState(), 3,
                                                                     sliders, combos, buttons);
    // The card reads its ring only while visible, so it is placed in a visible window on the
    // desktop.
    orlune::test::ui::HeadlessWindow window;
    window.setSize (400, 300);
    window.addAndMakeVisible (*panel);
    window.addToDesktop (0);
    window.setVisible (true);
    panel->setSize (400, 300);
    auto& viz = *panel->visualizer;
    // Known starting values make the smoothing steps below exact.
    viz.smoothedMeters = {-60.0f, 0.0f, 0.0f, 0.0f};

    publish (*moduleIn (1), -3.0f, -3.0f);
    panel->timerCallback();
    EXPECT_FALSE (viz.hasTelemetry) << "the lane-1 record is not this card's";

    publish (*moduleIn (3), 0.0f, -60.0f);
    publish (*moduleIn (3), -30.0f, -30.0f);
    panel->timerCallback();
    EXPECT_TRUE (viz.hasTelemetry);
    // The input meter rises from -60 towards 0 and covers 65 % of the gap, reaching -21. The
    // output meter falls from 0 towards -60 and covers only 10 %, reaching -6. Rises are thus much
    // quicker than falls.
    EXPECT_FLOAT_EQ (viz.smoothedMeters[0], -21.0f);
    EXPECT_FLOAT_EQ (viz.smoothedMeters[1], -6.0f);
    EXPECT_FLOAT_EQ (viz.telemetry.inputPeakDb, 0.0f) << "one record per tick, oldest first";
    panel->timerCallback();
    EXPECT_FLOAT_EQ (viz.telemetry.inputPeakDb, -30.0f);
    const auto meters = viz.smoothedMeters;
    panel->timerCallback();
    EXPECT_EQ (viz.smoothedMeters, meters) << "no record, no change";

    // Without a notification the attachment and listeners hear nothing, so the tick must read the
    // button's state itself. It does so even with no new record waiting.
    panel->bypassButton.setToggleState (true, juce::dontSendNotification);
    panel->timerCallback();
    EXPECT_TRUE (viz.bypassed);

    // A hidden card leaves the ring alone.
    panel->setVisible (false);
    publish (*moduleIn (3), -9.0f, -9.0f);
    panel->timerCallback();
    EXPECT_FLOAT_EQ (viz.telemetry.inputPeakDb, -30.0f);
    panel->setVisible (true);
    // The record published while the card was hidden is still queued, and the first visible tick
    // picks it up.
    panel->timerCallback();
    EXPECT_FLOAT_EQ (viz.telemetry.inputPeakDb, -9.0f);

    // Takedown runs from the inside out: the panel leaves the window, its attachments go, then the
    // panel, then the editor it was built on. The processor is declared first and so outlives
    // them, as JUCE requires of an editor's processor.
    window.removeChildComponent (panel.get());
    buttons.clear();
    combos.clear();
    panel.reset();
    cardEditor.reset();
}

TEST_F (DynamicsCard, CompactAndExpandedLayout)
{
    auto panel = makePanel (0);
    panel->setSize (400, 300);
    EXPECT_EQ (panel->modeLabel.getBounds(), dynCardRect (13, 56, 39, 19));
    EXPECT_EQ (panel->modeSelector.getBounds(), dynCardRect (52, 55, 335, 19));
    EXPECT_EQ (panel->visualizer->getBounds(), dynCardRect (14, 79, 372, 125));
    EXPECT_EQ (panel->compactDeckArea, dynCardRect (15, 207, 370, 86));
    EXPECT_EQ (panel->thresholdKnob->getBounds(), dynCardRect (61, 242, 46, 46));
    EXPECT_EQ (panel->visualizer->viewMode, 0);
    EXPECT_FALSE (panel->ratioKnob->isVisible());

    panel->setSize (339, 300);
    // The remove button ends at 306 + 17 = 323, 16 pixels from the right edge; the focus button
    // sits 4 pixels to its left at the same width.
    EXPECT_EQ (panel->removeButton.getBounds(), dynCardRect (306, 16, 17, 17));
    EXPECT_EQ (panel->focusButton.getX(), 306 - 4 - 17);

    juce::Slider knob;
    juce::Label caption, readout;
    // The caption takes the top 12 pixels and the readout the bottom 11, leaving 77 between them.
    // The width decides the size here: 60 less 2 on each side is 56, below the 68 passed in.
    // Centring gives 12 + 10.5, rounded to 23.
    Zuzorudiv::ZuzorudivDynamicsPanel::placeKnob (knob, caption, &readout, {0, 0, 60, 100}, 68);
    EXPECT_EQ (caption.getBounds(), dynCardRect (0, 0, 60, 12));
    EXPECT_EQ (readout.getBounds(), dynCardRect (0, 89, 60, 11));
    EXPECT_EQ (knob.getBounds(), dynCardRect (2, 23, 56, 56));
    // The same three controls still have bounds from the call above, so this also shows that a
    // cell of zero width clears old bounds instead of leaving them.
    Zuzorudiv::ZuzorudivDynamicsPanel::placeKnob (knob, caption, &readout, {5, 5, 0, 40}, 68);
    EXPECT_TRUE (knob.getBounds().isEmpty() && caption.getBounds().isEmpty() && readout.getBounds().isEmpty());

    panel->setSize (1000, 700);
    panel->setExpandedView (true);
    EXPECT_EQ (panel->visualizer->viewMode, 1);
    EXPECT_TRUE (panel->removeButton.isVisible()) << "X stays in the expanded view";
    EXPECT_TRUE (panel->ratioKnob->isVisible());
    EXPECT_FALSE (panel->systemStripArea.isEmpty());
    EXPECT_TRUE (panel->compactDeckArea.isEmpty());
    for (const auto& area : panel->controlGroupAreas)
        EXPECT_FALSE (area.isEmpty());
    EXPECT_GT (panel->qualitySelector.getWidth(), 0);
    buttons.clear();
    combos.clear();
    panel.reset();
}

TEST_F (DynamicsCard, IdentityPlateTitles)
{
    auto panel = makePanel (0);
    // Paints the panel at a given width and returns the recorded text. Each call makes a new
    // recording, and the pointers from find() below point into one, so the recording has to stay
    // in a named local.
    const auto title = [&] (int width, bool expanded)
    {
        panel->setExpandedView (expanded);
        panel->setSize (width, 300);
        return orlune::test::ui::recordText (width, 300, [&] (juce::Graphics& g) { panel->paint (g); });
    };
    EXPECT_TRUE (title (302, false).contains ("RIRAR DYNAMICS"));
    // These are the two ends of the range for the shorter title: 302 still fits the long one, and
    // 241 drops to the first word alone.
    for (const int width : {301, 242})
    {
        const auto text = title (width, false);
        EXPECT_TRUE (text.contains ("RIRAR DYN")) << width;
        EXPECT_FALSE (text.contains ("RIRAR DYNAMICS")) << width;
    }
    EXPECT_TRUE (title (241, false).contains ("RIRAR"));
    // "RIRAR" is also part of the longer titles, so only this negative check proves that the
    // shortest one was drawn.
    EXPECT_FALSE (title (241, false).contains ("RIRAR DYN"));
    EXPECT_FALSE (title (199, false).contains ("RIRAR"));

    const auto expanded = title (900, true);
    const auto* subtitle = expanded.find ("ZUZORUDIV SHIELD PROCESSOR");
    ASSERT_NE (subtitle, nullptr);
    EXPECT_NEAR (subtitle->origin.x, 69.0f, 1.5f);
    EXPECT_GT (subtitle->origin.y, 42.0f);
    EXPECT_LT (subtitle->origin.y, 56.0f);

    // Limit turns the title red.
    setRaw (0, "mode", 4.0f);
    const auto limited = title (900, true);
    const auto* red = limited.find ("RIRAR DYNAMICS");
    ASSERT_NE (red, nullptr);
    EXPECT_EQ (red->colour, juce::Colour (0xffff4a3a));
    buttons.clear();
    combos.clear();
    panel.reset();
}

// Deleting the card during a display drag ends each begun gesture once, and no other.
TEST_F (DynamicsCard, TeardownEndsOpenDisplayGestures)
{
    auto panel = makePanel (0);
    DynCardGestureLog log;
    processor->addListener (&log);
    using Phase = Zuzorudiv::DynamicsVisualizer::DragPhase;
    panel->setParameterFromVisualizer ("DYN_THRESHOLD", -20.0f, Phase::Begin);
    panel->setParameterFromVisualizer ("DYN_THRESHOLD", -22.0f, Phase::Drag);
    // Three states at teardown: threshold begun and dragged, ceiling only begun, low_trim already
    // ended. Destroying the panel must close the first two and must not end the third again.
    panel->setParameterFromVisualizer ("DYN_CEILING", -3.0f, Phase::Begin);
    panel->setParameterFromVisualizer ("DYN_LOW_TRIM", 1.0f, Phase::Begin);
    panel->setParameterFromVisualizer ("DYN_LOW_TRIM", 2.0f, Phase::End);
    EXPECT_NEAR (raw (0, "threshold"), -22.0f, 0.06f);
    buttons.clear();
    combos.clear();
    // The remaining gesture ends arrive during this destruction, so the log stays registered until
    // after the counts are checked.
    panel.reset();
    for (const char* suffix : {"threshold", "ceiling", "low_trim"})
    {
        EXPECT_EQ (log.begins[indexOf (0, suffix)], 1) << suffix;
        EXPECT_EQ (log.ends[indexOf (0, suffix)], 1) << suffix;
    }
    // The loop touches only its three keys, so a fourth entry would mean that a gesture end was
    // sent for some other parameter.
    EXPECT_EQ (log.ends.size(), 3u);
    processor->removeListener (&log);
    // Done after the log is removed, and needed because TearDown does not reset low_trim.
    setRaw (0, "low_trim", 0.0f);
}

// Rows 1 and 9: the compact card and an expanded card, in Punch and in three-band Up/Dn MB,
// fed telemetry.
TEST_F (DynamicsCard, GalleryCardsInBothThemes)
{
    for (const int row : {0, 8})
    {
        const auto& descriptor = registry()[(size_t)row];
        editor->applyThemeByKey (descriptor.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        // Holds two columns, one per mode, 1020 pixels apart. The compact card is drawn at y = 10
        // and the expanded one at y = 410, ending at 1030.
        juce::Image sheet (juce::Image::ARGB, 2040, 1040, true);
        juce::Graphics g (sheet);
        g.fillAll (
            PluginEditorTestAccess::lookAndFeel (*editor)->findColour (juce::ResizableWindow::backgroundColourId));
        int x = 10;
        for (const int mode : {1, 3})
        {
            setRaw (0, "mode", (float)mode);
            // Full band stays stored for both modes; with mode 3 the display raises it to
            // three-band by itself.
            setRaw (0, "band_mode", 0.0f);
            auto card = std::make_unique<Zuzorudiv::FXModuleComponent> (
                *PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel, *editor, *processor,
                processor->getValueTreeState(), nullptr, 0, Zuzorudiv::Dynamics);
            auto* panel = dynamic_cast<Zuzorudiv::ZuzorudivDynamicsPanel*> (card->modulePanel.get());
            ASSERT_NE (panel, nullptr);
            orlune::test::ui::HeadlessWindow window;
            // Child components inherit the look and feel of their parent, so this makes the card
            // paint in the theme just applied.
            window.setLookAndFeel (PluginEditorTestAccess::lookAndFeel (*editor).get());
            window.setSize (1000, 620);
            window.addAndMakeVisible (*card);
            window.addToDesktop (0);
            window.setVisible (true);
            // Writes fixed display data straight into the visualizer. It runs after each
            // timerCallback, so that the tick cannot replace the values before the paint.
            const auto feed = [&]
            {
                auto& viz = *panel->visualizer;
                viz.hasTelemetry = true;
                // Stamped with the visualizer's own clock, so the data counts as just received.
                viz.lastTelemetryMs = (std::int64_t)viz.clock();
                viz.smoothedMeters = {-12.0f, -6.0f, -4.0f, 0.0f};
                viz.telemetry.multiband = mode == 3;
                for (int i = 0; i < DynamicsTelemetry::kNumSpectrumBands; ++i)
                {
                    // t reaches 1 at band 95. The input curve starts at -28 and ends near -55.5
                    // (-58 plus 6 * sin 9), a falling line with a ripple, so the two spectra can
                    // be told apart in the picture.
                    const float t = (float)i / 95.0f;
                    viz.telemetry.inputSpectrum[(size_t)i] = -28.0f - 30.0f * t + 6.0f * std::sin (9.0f * t);
                    viz.telemetry.outputSpectrum[(size_t)i] = -32.0f - 28.0f * t + 5.0f * std::sin (7.0f * t);
                }
                viz.telemetry.bandLevel = {0.8f, 0.55f, 0.35f};
                viz.telemetry.bandGainDb = {-6.0f, -3.0f, 0.0f};
            };

            card->setSize (400, 300);
            panel->timerCallback();
            feed();
            g.drawImageAt (orlune::test::ui::paintToImage (*card), x, 10);

            card->setSize (1000, 620);
            panel->setExpandedView (true);
            panel->timerCallback();
            feed();
            const auto expanded = orlune::test::ui::paintToImage (*card);
            g.drawImageAt (expanded, x, 410);
            // Takes the readout's top-left pixel as background and requires more than 5 clearly
            // different pixels, so the value text must be visible in this theme. The readout's
            // bounds are used on the card's image unshifted, which relies on both sharing an
            // origin.
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (expanded, panel->ratioReadout.getBounds(),
                                                                   expanded.getPixelAt (panel->ratioReadout.getX(),
                                                                                        panel->ratioReadout.getY()),
                                                                   40),
                       5)
                << descriptor.key;
            x += 1020;
            window.removeChildComponent (card.get());
            window.setLookAndFeel (nullptr);
        }
        // Keeps the part of the theme key after its first dot for the file name. A key without a
        // dot would give an empty part, and two such themes would write to the same file.
        const auto key = descriptor.key.fromFirstOccurrenceOf (".", false, false);
        orlune::test::ui::writeToGallery (sheet, "fx-dynamics-" + key + ".png");
    }
}
