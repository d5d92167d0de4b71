/*
 * Drives a sample bay through its grain and classic presentations, its four rail knobs and the
 * popup that holds two bays. The tests set parameters by id, call refreshFromProcessor, then read
 * the bay's own members. GestureLog records host gestures in the order they arrive, and the
 * adapter's preset answers decide whether an edit goes to the host, becomes a lock or is refused.
 * The processor, adapter and bays belong to the fixture and outlive a test body, so looped cases
 * reset the adapter's counters and anything borrowed from a test's stack has to be detached before
 * it ends.
 */
#include "ui/sample/SampleBayGrainFixture.h"

#include "ui/panels/GrainTelemetry.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/sample/SampleEditorPanel.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/RepaintTally.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace sample_bay_grain_test
{
class SampleBayGrainTest : public orlune::test::ui::SampleBayGrainFixture
{
};

// One bay runs through all the cases, so each refresh also has to undo the case before it: the
// last one must hide the grain views that the third one showed.
TEST_F (SampleBayGrainTest, ThePresentationFollowsTheEngineAndTheGrainfieldFlag)
{
    auto& bay = makeBay();
    struct Case
    {
        const char* name;
        float engine, enable;
        // classicLit is not simply the opposite of grain. Engines 1 and 0 show the classic views
        // with neither button lit, and CLASSIC lights up for engine 2 with the flag at 0.
        bool grain, classicLit;
    };
    for (const auto& c : {Case{"wavetable, grainfield on: classic, nothing lit", 1.0f, 1.0f, false, false},
                          Case{"sample, grainfield off: classic", 2.0f, 0.0f, false, true},
                          Case{"sample, grainfield on: grain", 2.0f, 1.0f, true, false},
                          Case{"virtual analogue", 0.0f, 1.0f, false, false}})
    {
        SCOPED_TRACE (c.name);
        setParameter ("OSC1_ENGINE_TYPE", c.engine);
        setParameter ("OSC1_GRAINFIELD_ENABLE", c.enable);
        bay.refreshFromProcessor();
        EXPECT_EQ (bay.isGrainStoredApplicable(), c.grain);
        EXPECT_EQ (bay.grainFieldView.isVisible(), c.grain);
        EXPECT_EQ (bay.grainDeck.isVisible(), c.grain);
        EXPECT_EQ (bay.waveformEditor.isVisible(), ! c.grain);
        EXPECT_EQ (bay.overviewStrip.isVisible(), ! c.grain);
        EXPECT_EQ (bay.modeDropdown.isVisible(), ! c.grain);
        EXPECT_EQ (bay.grainFieldView.isEnabled(), c.grain);
        EXPECT_EQ (bay.grainDeck.authoringEnabled, c.grain);
        EXPECT_EQ (bay.grainButton.getToggleState(), c.grain);
        EXPECT_EQ (bay.classicButton.getToggleState(), c.classicLit);
        // A property that was never set reads as a void var, which converts to false, so an unlit
        // button may either lack the property or hold false.
        EXPECT_EQ ((bool)bay.grainButton.getProperties()["orlunePrimary"], c.grain);
        EXPECT_EQ ((bool)bay.classicButton.getProperties()["orlunePrimary"], c.classicLit);
        if (c.grain)
        {
            EXPECT_TRUE (bay.grainFieldView.live);
        }
    }

    // Without the engine or GRAINFIELD parameters: classic.
    orlune::test::ui::SampleDockParameterTree bare;
    // Declared after the tree it is given, so the bay is destroyed before those parameters.
    SampleEditorBay without (*processor, bare.parameters, 1);
    EXPECT_FALSE (without.isGrainStoredApplicable());
    EXPECT_FALSE (without.grainFieldView.isVisible());
}

TEST_F (SampleBayGrainTest, TheGrainLayoutAndBack)
{
    auto& bay = makeBay();
    setParameter ("OSC1_ENGINE_TYPE", 2.0f);
    setParameter ("OSC1_GRAINFIELD_ENABLE", 1.0f);
    bay.refreshFromProcessor();
    // The field spans x 145 to 967 and y 12 to 101. The deck starts at x 262, 6 px right of the
    // second button column, which ends at 204 + 52 = 256.
    EXPECT_EQ (bay.grainFieldView.getBounds(), juce::Rectangle<int> (145, 12, 822, 89));
    EXPECT_EQ (bay.grainDeck.getBounds(), juce::Rectangle<int> (262, 116, 702, 146));
    EXPECT_EQ (bay.overviewArea, juce::Rectangle<int>());
    // LOAD, REPLACE over LOCATE, CLEAR: 52 px columns with a gap of 4, 44 px high in 71 px rows.
    EXPECT_EQ (bay.loadButton.getBounds(), juce::Rectangle<int> (148, 129, 52, 44));
    // The rows share the deck's height: 71 + 4 + 71 = 146. A 44 px button centred in the first
    // row, y 116 to 187, starts at 129.5, cut to 129; in the second, y 191 to 262, it starts at
    // 204.5, cut to 204.
    EXPECT_EQ (bay.replaceButton.getBounds(), juce::Rectangle<int> (204, 129, 52, 44));
    EXPECT_EQ (bay.locateButton.getBounds(), juce::Rectangle<int> (148, 204, 52, 44));
    EXPECT_EQ (bay.clearButton.getBounds(), juce::Rectangle<int> (204, 204, 52, 44));
    // The casts give the braced list one element type, as the members are of different classes.
    // Classic controls must have empty bounds here, beyond being invisible.
    for (juce::Component* hidden : {(juce::Component*)&bay.waveformEditor, (juce::Component*)&bay.overviewStrip,
                                    (juce::Component*)&bay.modeDropdown, (juce::Component*)&bay.rootNoteSlider,
                                    (juce::Component*)&bay.modeLabel})
        EXPECT_TRUE (hidden->getBounds().isEmpty()) << hidden->getName();

    // The same bay goes back to classic, so stale grain bounds would show up here.
    setParameter ("OSC1_GRAINFIELD_ENABLE", 0.0f);
    bay.refreshFromProcessor();
    EXPECT_TRUE (bay.grainFieldView.getBounds().isEmpty());
    EXPECT_TRUE (bay.grainDeck.getBounds().isEmpty());
    EXPECT_FALSE (bay.waveformEditor.getBounds().isEmpty());
    EXPECT_EQ (bay.loadButton.getY(), bay.railArea.getY() + 11) << "back on the rail";
}

TEST_F (SampleBayGrainTest, GrainAndClassicWriteTheirParametersEachInOneGesture)
{
    auto& bay = makeBay();
    {
        // The ids name the parameters to watch. The enclosing block ends this log before the
        // second one is created.
        GestureLog log ({"osc1_forge_mode", "OSC1_ENGINE_TYPE", "OSC1_GRAINFIELD_ENABLE"});
        bay.grainButton.triggerClick();
        orlune::test::pumpPostedMessages(); // the click is delivered asynchronously
        // Each gesture is closed before the next one opens, and GRAINFIELD comes last, after the
        // engine has been set to 2, the value that the grain view needs.
        EXPECT_EQ (log.entries, (std::vector<std::string>{"osc1_forge_mode begin", "osc1_forge_mode 0.00",
                                                          "osc1_forge_mode end", "OSC1_ENGINE_TYPE begin",
                                                          "OSC1_ENGINE_TYPE 2.00", "OSC1_ENGINE_TYPE end",
                                                          "OSC1_GRAINFIELD_ENABLE begin", "OSC1_GRAINFIELD_ENABLE 1.00",
                                                          "OSC1_GRAINFIELD_ENABLE end"}));
    }
    EXPECT_TRUE (bay.grainFieldView.isVisible());
    // The adapter was asked about the edit as well, with id and label joined by a slash, and the
    // host gesture still went ahead.
    EXPECT_EQ (adapter->begun.back(), "OSC1_GRAINFIELD_ENABLE / Key Seal Grainfield Enable");

    // CLASSIC on the sample engine: the engine's gesture is bracketed without a write.
    GestureLog log ({"osc1_forge_mode", "OSC1_ENGINE_TYPE", "OSC1_GRAINFIELD_ENABLE"});
    // Called directly, so no messages have to be pumped as they were for the click.
    bay.setGrainMode (false);
    EXPECT_EQ (log.entries, (std::vector<std::string>{"osc1_forge_mode begin", "osc1_forge_mode 0.00",
                                                      "osc1_forge_mode end", "OSC1_ENGINE_TYPE begin",
                                                      "OSC1_ENGINE_TYPE end", "OSC1_GRAINFIELD_ENABLE begin",
                                                      "OSC1_GRAINFIELD_ENABLE 0.00", "OSC1_GRAINFIELD_ENABLE end"}));
    // Engine 2 with the flag back at 0 is the combination that lights CLASSIC.
    EXPECT_TRUE (bay.classicButton.getToggleState());
}

// While Key Seal WRITE captures, the switch locks GRAINFIELD for the note and writes nothing.
TEST_F (SampleBayGrainTest, WithKeySealTheSwitchIsALock)
{
    auto& bay = makeBay();
    struct Case
    {
        const char* name;
        // answer is what the adapter returns when a gesture begins and accepted what it returns
        // for the discrete write; the three counts are the calls expected on it.
        int answer;
        bool accepted;
        int writes, ends, cancels;
    };
    // Began with an accepted write ends the gesture. Began with a refused write cancels it
    // instead, so ends stays 0 and cancels becomes 1. Blocked stops before the write, which leaves
    // nothing to end or cancel.
    for (const auto& c : {Case{"lock gesture", KeysealGestureAdapter::Began, true, 1, 1, 0},
                          Case{"lock refused by the write", KeysealGestureAdapter::Began, false, 1, 0, 1},
                          Case{"gesture refused", KeysealGestureAdapter::Blocked, true, 0, 0, 0}})
    {
        SCOPED_TRACE (c.name);
        adapter->beginAnswer = c.answer;
        adapter->discreteAnswer = c.accepted;
        // The adapter is shared by the cases, so its record is cleared to make every case count
        // from zero.
        adapter->discreteWrites.clear();
        adapter->ends = adapter->cancels = 0;
        GestureLog log ({"osc1_forge_mode", "OSC1_ENGINE_TYPE", "OSC1_GRAINFIELD_ENABLE"});
        bay.setGrainMode (true);
        // Holds for the refused cases too: a refusal must not fall back to writing the host
        // parameters.
        EXPECT_TRUE (log.entries.empty());
        // Fatal on a mismatch, because element 0 is read just below.
        ASSERT_EQ ((int)adapter->discreteWrites.size(), c.writes);
        if (c.writes > 0)
        {
            EXPECT_EQ (adapter->discreteWrites[0], (std::pair<std::string, int> ("OSC1_GRAINFIELD_ENABLE", 1)));
        }
        EXPECT_EQ (adapter->ends, c.ends);
        EXPECT_EQ (adapter->cancels, c.cancels);
        EXPECT_FALSE (adapter->isGestureActive()) << "no gesture stays open";
    }
}

TEST_F (SampleBayGrainTest, TelemetryInterestOnlyWhileTheGrainFieldIsOnScreen)
{
    playGrainSample();
    auto& bay = makeBay();
    // Interest is keyed by slot and by the bay's address, so two bays can register independently.
    const auto interested = [&bay] { return ORLUNE::UI::GrainTelemetry::isInterested (*processor, 1, &bay); };
    bay.refreshFromProcessor();
    EXPECT_FALSE (interested()) << "grain, but not on screen";

    // A component counts as showing in JUCE only when its whole parent chain is visible and ends
    // in a desktop window, hence addToDesktop and setVisible on the window.
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 980, 276);
    window.addToDesktop (0);
    window.setVisible (true);
    window.addAndMakeVisible (bay);
    bay.refreshFromProcessor();
    EXPECT_TRUE (interested());
    // No refresh follows the two visibility changes: hiding withdraws the interest and showing
    // restores it by itself. The parameter changes further down are followed by a refresh.
    bay.setVisible (false);
    EXPECT_FALSE (interested()) << "hidden";
    bay.setVisible (true);
    EXPECT_TRUE (interested()) << "shown again";
    setParameter ("OSC1_GRAINFIELD_ENABLE", 0.0f);
    bay.refreshFromProcessor();
    EXPECT_FALSE (interested()) << "classic";
    setParameter ("OSC1_GRAINFIELD_ENABLE", 1.0f);
    bay.refreshFromProcessor();
    ASSERT_TRUE (interested());
    // The address is saved while the bay is alive. After bays.clear() it serves purely as a lookup
    // key and must not be dereferenced.
    const void* key = &bay;
    // Detached first, so the window holds no child when the fixture's bay is destroyed.
    window.removeChildComponent (&bay);
    bays.clear();
    EXPECT_FALSE (ORLUNE::UI::GrainTelemetry::isInterested (*processor, 1, key)) << "gone with the bay";
}

TEST_F (SampleBayGrainTest, EachRefreshFeedsTheGrainFieldAndRepaintsOnlyOnAChange)
{
    playGrainSample();
    setParameter ("OSC1_GRAIN_POSITION", 0.25f);
    setParameter ("OSC1_GRAIN_FREEZE", 1.0f);
    auto& bay = makeBay();
    // Published before the refresh, which is the step that hands the frame to the view.
    publishGrains (12, 0.25f);
    bay.refreshFromProcessor();
    auto& view = bay.grainFieldView;
    ASSERT_TRUE (view.telemetryValid);
    EXPECT_EQ (view.telemetry.grainCount, 12);
    EXPECT_EQ (view.asset, bay.currentAsset);
    EXPECT_EQ (view.assetRevision, bay.slotState.revision);
    EXPECT_FLOAT_EQ (view.position, 0.25f);
    EXPECT_TRUE (view.freeze);
    // Freeze takes precedence: 12 grains are present, yet the text gives no count until freeze is
    // cleared.
    EXPECT_EQ (view.makeStatusText(), "FROZEN");
    setParameter ("OSC1_GRAIN_FREEZE", 0.0f);
    bay.refreshFromProcessor();
    EXPECT_EQ (view.makeStatusText(), "12 GRAINS  25%");

    int repaints = 0;
    // The component takes ownership of the tally, so it is allocated with new and not deleted
    // here.
    view.setCachedComponentImage (new orlune::test::ui::RepaintTally (repaints));
    repaints = 0; // installing the tally repaints
    for (int tick = 0; tick < 5; ++tick)
        bay.refreshFromProcessor();
    EXPECT_EQ (repaints, 0) << "the same frame, sample and parameters";
    // One grain more is enough to make the frame differ, and the refresh must answer with a single
    // repaint.
    publishGrains (13, 0.25f);
    bay.refreshFromProcessor();
    EXPECT_EQ (repaints, 1);
    // A parameter change alone, with the frame unchanged, also costs exactly one repaint.
    setParameter ("OSC1_GRAIN_SPRAY", 0.5f);
    bay.refreshFromProcessor();
    EXPECT_EQ (repaints, 2);
    // Removes the tally before the local counter it refers to goes out of scope, since the view
    // lives on in the fixture.
    view.setCachedComponentImage (nullptr);
}

// A drag in the grain field: one host gesture on POSITION, a Key Seal lock, or nothing.
TEST_F (SampleBayGrainTest, ThePositionDragTakesOneOfThreeRoutes)
{
    playGrainSample();
    auto& bay = makeBay();
    bay.refreshFromProcessor();
    auto& view = bay.grainFieldView;
    using orlune::test::ui::mouseEventAt;
    const auto drag = [&view]
    {
        // The press lands at x 207, which maps to (207 - 3) / 816 = 0.25, and the drag at x 411,
        // which maps to 0.50.
        view.mouseDown (mouseEventAt (view, {3.0f + 0.25f * 816.0f, 40.0f})); // the plot is 816 wide from x 3
        view.mouseDrag (mouseEventAt (view, {3.0f + 0.5f * 816.0f, 40.0f}));
        view.mouseUp (mouseEventAt (view, {3.0f + 0.5f * 816.0f, 40.0f}));
    };
    struct Case
    {
        const char* name;
        int answer;
        std::vector<std::string> log;
        // Number of values sent to the adapter during a drag: one for the press and one for the
        // move. The release adds none.
        size_t lockUpdates;
        int ends;
    };
    // The press itself already writes 0.25, so the plain log has two values inside one begin and
    // end. With a lock, the same two values go to the adapter and the host log stays empty.
    for (const auto& c : {Case{"plain", KeysealGestureAdapter::NotHandled,
                               {"OSC1_GRAIN_POSITION begin", "OSC1_GRAIN_POSITION 0.25", "OSC1_GRAIN_POSITION 0.50",
                                "OSC1_GRAIN_POSITION end"},
                               0, 0},
                          Case{"lock", KeysealGestureAdapter::Began, {}, 2, 1},
                          Case{"refused", KeysealGestureAdapter::Blocked, {}, 0, 0}})
    {
        SCOPED_TRACE (c.name);
        // Reset before the log exists, so the reset is not recorded and the 0.50 left by an
        // earlier case does not carry over.
        setParameter ("OSC1_GRAIN_POSITION", 0.0f);
        adapter->beginAnswer = c.answer;
        adapter->updates.clear();
        adapter->begun.clear();
        adapter->ends = 0;
        GestureLog log ({"OSC1_GRAIN_POSITION"});
        drag();
        EXPECT_EQ (log.entries, c.log);
        EXPECT_EQ (adapter->updates.size(), c.lockUpdates);
        EXPECT_EQ (adapter->ends, c.ends);
        // The adapter is asked once per drag in all three cases, including the one it refuses; a
        // refusal must not lead to a second try on the move.
        EXPECT_EQ (adapter->begun, (std::vector<std::string>{"OSC1_GRAIN_POSITION / Key Seal Grain Position"}));
        EXPECT_EQ (bay.grainGestureActive, 0);
    }

    // A lock left open is abandoned by the popup's cancel.
    adapter->beginAnswer = KeysealGestureAdapter::Began;
    adapter->cancels = 0;
    // Pressed without a release, so the gesture is still open when the cancel arrives.
    view.mouseDown (mouseEventAt (view, {100.0f, 40.0f}));
    ASSERT_EQ (bay.grainGestureActive, 1);
    bay.cancelActiveGesture();
    EXPECT_EQ (adapter->cancels, 1);
    EXPECT_EQ (bay.grainGestureActive, 0);
}
} // namespace sample_bay_grain_test

namespace sample_bay_knobs_test
{
class SampleBayKnobsTest : public orlune::test::ui::SampleBayGrainFixture
{
};

TEST_F (SampleBayKnobsTest, TheFourRailKnobsAppearOnceUnderTheEditor)
{
    // With false as the second argument the bay gets no modulation knobs, and the title label gets
    // no space either.
    auto& lonely = makeBay (1, false);
    EXPECT_EQ (lonely.startModKnob, nullptr);
    EXPECT_TRUE (lonely.startTitleLabel.getBounds().isEmpty());

    for (int slot : {1, 2})
    {
        SCOPED_TRACE (slot);
        auto& bay = makeBay (slot, true);
        // Kept to compare addresses: a knob that was rebuilt by the repeated ensure calls below
        // would be a different object, or would raise the child count above 4.
        ModulatableKnob* first = bay.startModKnob.get();
        ASSERT_NE (first, nullptr);
        bay.ensureStartModulationControl();
        bay.ensureVarianceModulationControl();
        bay.resized();
        EXPECT_EQ (bay.startModKnob.get(), first) << "created once";
        int knobs = 0;
        for (auto* child : bay.getChildren())
            knobs += dynamic_cast<ModulatableKnob*> (child) != nullptr ? 1 : 0;
        EXPECT_EQ (knobs, 4);

        std::vector<int> destinations;
        std::vector<std::string> names;
        // This order, start, gain, crossfade and variance, fixes the order of the two expected
        // lists below.
        for (auto* knob : {bay.startModKnob.get(), bay.gainModKnob.get(), bay.xfadeModKnob.get(), bay.varianceModKnob.get()})
        {
            destinations.push_back (knob->destinationId);
            names.push_back (knob->getDisplayName().toStdString());
            EXPECT_FALSE (knob->getBounds().isEmpty());
        }
        const char* osc = slot == 1 ? "OSC A" : "OSC B";
        // The ids are no fixed offset apart: start and gain differ by 2 between the slots,
        // crossfade and variance by 1. They have to be looked up per slot, not computed.
        EXPECT_EQ (destinations, slot == 1 ? (std::vector<int>{183, 184, 187, 189}) : (std::vector<int>{185, 186, 188, 190}));
        EXPECT_EQ (names, (std::vector<std::string>{std::string (osc) + " Sample Start", std::string (osc) + " Sample Gain",
                                                    std::string (osc) + " Sample XFade", std::string (osc) + " Sample Variance"}));
        EXPECT_EQ (bay.startTitleLabel.getText(), "START");
        EXPECT_EQ (bay.varianceTitleLabel.getText(), "VAR");
        EXPECT_FALSE (bay.xfadeValueLabel.getBounds().isEmpty());
        EXPECT_LE (bay.varianceValueLabel.getRight(), bay.railArea.getRight() - 12) << "the rail's columns fit";
        EXPECT_EQ (bay.startModKnob->getTooltip(), "Sample Start modulation target (same parameter as the Start marker)");
    }
}

TEST_F (SampleBayKnobsTest, ReadoutsAndTypedValues)
{
    auto& bay = makeBay (1, true);
    struct Case
    {
        ModulatableKnob* knob;
        double value;
        const char* text;
    };
    // Percentages round halves up: 0.255 gives 26% and 0.005 gives 1%. Values out of range are
    // clamped, so -0.2 reads 0% and a gain of 3.0 reads 2x. Gain usually shows one decimal, as
    // 1.26 gives 1.3x, but 1.004 keeps all three.
    for (const auto& c : {Case{bay.startModKnob.get(), 0.255, "26%"}, Case{bay.startModKnob.get(), 0.005, "1%"},
                          Case{bay.startModKnob.get(), -0.2, "0%"}, Case{bay.gainModKnob.get(), 1.0, "1x"},
                          Case{bay.gainModKnob.get(), 0.5, "0.5x"}, Case{bay.gainModKnob.get(), 1.004, "1.004x"},
                          Case{bay.gainModKnob.get(), 1.26, "1.3x"}, Case{bay.gainModKnob.get(), 0.1, "0.1x"},
                          Case{bay.gainModKnob.get(), 3.0, "2x"}, Case{bay.xfadeModKnob.get(), 4.5, "5ms"},
                          Case{bay.xfadeModKnob.get(), 200.0, "200ms"}, Case{bay.varianceModKnob.get(), 0.5, "50%"}})
        EXPECT_EQ (c.knob->getTextFromValue (c.value), c.text) << c.value;

    // A comma works as the decimal separator, and percent knobs divide by 100: "12,5" is 12.5
    // percent, or 0.125. Text without a number gives 0. The gain knob takes its number as it
    // stands.
    EXPECT_DOUBLE_EQ (bay.startModKnob->getValueFromText ("12,5"), 0.125);
    EXPECT_DOUBLE_EQ (bay.startModKnob->getValueFromText ("start"), 0.0);
    EXPECT_DOUBLE_EQ (bay.gainModKnob->getValueFromText ("1.5x"), 1.5);
    EXPECT_DOUBLE_EQ (bay.varianceModKnob->getValueFromText ("25 %"), 0.25);

    // The readout follows the parameter, whoever moves it (here as the Start marker does).
    setParameter ("OSC1_SAMPLE_START", 0.5f);
    // There is no refreshFromProcessor between the change and this check, so the label must not
    // depend on one.
    EXPECT_EQ (bay.startValueLabel.getText(), "50%");
    setParameter ("OSC1_SAMPLE_LOOP_XFADE_MS", 12.0f);
    EXPECT_EQ (bay.xfadeValueLabel.getText(), "12ms");
    setParameter ("OSC1_SAMPLE_START", 0.0f);
    setParameter ("OSC1_SAMPLE_LOOP_XFADE_MS", 5.0f);

    // Dimmed without a playable sample; enabled with one.
    EXPECT_FALSE (bay.gainModKnob->isEnabled());
    // JUCE keeps a component's alpha in 8 bits, so 0.5 comes back about 0.00196 off, just inside
    // the tolerance.
    EXPECT_NEAR (bay.gainValueLabel.getAlpha(), 0.5f, 0.002f);
    processor->setSampleAssetForOsc (1, orlune::test::ui::makeSineSampleAsset ("kick.wav", 0.2, 48000.0, 1), nullptr);
    // The new asset reaches the knobs through this refresh.
    bay.refreshFromProcessor();
    EXPECT_TRUE (bay.gainModKnob->isEnabled());
    EXPECT_FLOAT_EQ (bay.gainValueLabel.getAlpha(), 1.0f);
}
} // namespace sample_bay_knobs_test

namespace sample_popup_grain_test
{
class SamplePopupGrainTest : public orlune::test::ui::SampleBayGrainFixture
{
};

// The popup's own showing and hiding reach its bays: closing it withdraws the interest of a
// bay in the grain presentation, opening it again registers it.
TEST_F (SamplePopupGrainTest, ClosingThePopupWithdrawsTheBaysInterest)
{
    playGrainSample();
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 1060, 670);
    window.addToDesktop (0);
    window.setVisible (true);
    SampleEditorPanel popup (*processor, processor->getValueTreeState());
    popup.setBounds (window.getLocalBounds());
    // Added without being made visible, so that open is what first shows the popup.
    window.addChildComponent (popup);
    const auto interested = [&popup] { return ORLUNE::UI::GrainTelemetry::isInterested (*processor, 1, &popup.bayA); };

    popup.open (1);
    // With the timer stopped after each open, the interest changes solely through the calls made
    // here.
    popup.stopTimer();
    EXPECT_TRUE (interested());
    EXPECT_FALSE (ORLUNE::UI::GrainTelemetry::isInterested (*processor, 2, &popup.bayB)) << "slot 2 plays no grains";
    // Hides the parent alone. The bay's own visible flag is not touched, so the bay has to notice
    // that it is no longer showing.
    popup.setVisible (false);
    EXPECT_FALSE (interested());
    popup.open (1);
    popup.stopTimer();
    EXPECT_TRUE (interested());
    // Detached before the popup and the window go out of scope.
    window.removeChildComponent (&popup);
}
} // namespace sample_popup_grain_test
