#include "ui/arp/StepMatrixFixture.h"

#include "support/InertAudioProcessor.h"
#include "ui/arp/StepFocusLanes.h"
#include "ui/arp/StepMatrixGeometry.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/HeadlessWindow.h"

using Lane = StepMatrixGeometry::Lane;

TEST (StepMatrixGeometry, DefaultSizeLanesPlotFooterAndBoxes)
{
    const StepMatrixGeometry geo (1024, 498, 16);
    EXPECT_EQ (geo.footerTop, 416.0f);
    EXPECT_EQ (geo.columnWidth, 62.0f);
    const std::vector<std::pair<float, float>> lanes{{geo.headerTop, geo.stepTop}, {geo.stepTop, geo.velocityTop},
                                                     {geo.velocityTop, geo.gateTop}, {geo.gateTop, geo.pulseTop},
                                                     {geo.pulseTop, geo.plotAreaTop},
                                                     {geo.plotAreaTop, geo.plotAreaTop + geo.plotAreaHeight}};
    const std::vector<std::pair<float, float>> expected{{14, 36}, {36, 98}, {98, 192}, {192, 232}, {232, 258}, {258, 408}};
    EXPECT_EQ (lanes, expected);
    EXPECT_EQ (geo.plotTop, 267.0f);
    EXPECT_EQ (geo.plotHeight, 107.0f);
    EXPECT_FLOAT_EQ (geo.focusBoxWidth, 131.8f);
    EXPECT_FLOAT_EQ (geo.focusBoxes[0].getX(), 118.0f);
    EXPECT_EQ (geo.focusBoxes[0].getY(), 426.0f);
    EXPECT_EQ (geo.laneAt (20.0f), Lane::header);
    EXPECT_EQ (geo.laneAt (300.0f), Lane::plot);
    EXPECT_EQ (geo.laneAt (409.0f), Lane::none);

    // A tiny component keeps every size at zero or above.
    const StepMatrixGeometry tiny (10, 10, 16);
    EXPECT_EQ (tiny.matrix.getHeight(), 0.0f);
    EXPECT_GE (tiny.plotHeight, 1.0f);
}

TEST_F (StepMatrixFixture, ButtonsSitInTheFooterWithTheirTooltips)
{
    using R = juce::Rectangle<int>;
    EXPECT_EQ (matrix->getBounds(), R (0, 0, 1024, 498));
    EXPECT_EQ (matrix->randomizeButton.getBounds(), R (817, 432, 58, 34));
    EXPECT_EQ (matrix->humanizeButton.getBounds(), R (881, 432, 58, 34));
    EXPECT_EQ (matrix->clearButton.getBounds(), R (945, 432, 58, 34));
    EXPECT_EQ (matrix->randomizeButton.getTooltip(), "Randomize pattern");
    EXPECT_EQ (matrix->humanizeButton.getTooltip(), "Humanize pattern");
    EXPECT_EQ (matrix->clearButton.getTooltip(), "Clear pattern");
    EXPECT_TRUE ((bool)matrix->clearButton.getProperties()["arpCoreQuiet"]);
}

TEST_F (StepMatrixFixture, PressesToggleSelectAndDragValues)
{
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);

    // Step 1's step lane: on → off, selected alone.
    ASSERT_TRUE (helios.getDisplayStep (0).on.load());
    setReal ("ARP_STEP_1", 1.0f);
    press ({20, 50});
    release ({20, 50});
    EXPECT_EQ (real ("ARP_STEP_1"), 0.0f);
    EXPECT_FALSE (helios.getDisplayStep (0).on.load());
    EXPECT_EQ (selectedIndices(), std::vector<int> ({0}));

    // The header selects and writes nothing; a drag after it does nothing.
    const auto velocity2 = real ("ARP_VEL_2");
    stroke ({90, 20}, {90, 120});
    EXPECT_EQ (selectedIndices(), std::vector<int> ({1}));
    EXPECT_EQ (real ("ARP_VEL_2"), velocity2);

    // Shift-clicks on steps 9, 2 and 5 with nothing selected.
    matrix->selectedSteps.clear();
    for (int step : {9, 2, 5})
    {
        press ({16.0f + 62.0f * (float)(step - 1) + 30.0f, 20.0f}, shift);
        release ({16.0f, 20.0f});
    }
    EXPECT_EQ (selectedIndices(), std::vector<int> ({1, 4, 8}));

    // A plain click on the only selected step rewrites the same selection.
    matrix->selectedSteps.clear();
    press ({200, 20});
    release ({200, 20});
    int rewrites = 0;
    matrix->onSelectionChanged = [&rewrites] { ++rewrites; };
    press ({200, 20});
    EXPECT_EQ (rewrites, 1);
    EXPECT_EQ (selectedIndices(), std::vector<int> ({2}));
    release ({200, 20});

    // Velocity of step 3: a press alone writes nothing; the lane's top is 1, below it 0.
    setReal ("ARP_VEL_3", 0.3f);
    press ({200, 150});
    release ({200, 150});
    EXPECT_FLOAT_EQ (real ("ARP_VEL_3"), 0.3f);
    for (auto [y, expected] : {std::pair{98.0f, 1.0f}, std::pair{192.0f + 50.0f, 0.0f}, std::pair{148.0f, 1.0f - 50.0f / 94.0f}})
    {
        SCOPED_TRACE (y);
        stroke ({200, 150}, {200, y});
        EXPECT_NEAR (real ("ARP_VEL_3"), expected, 0.005); // the parameter keeps 0.01 steps
    }

    // Gate of step 3: 3 px into the column, and far left of it.
    stroke ({200, 210}, {16.0f + 124.0f + 3.0f, 210.0f});
    EXPECT_NEAR (real ("ARP_GATE_3"), 3.0f / 62.0f, 0.005);
    stroke ({200, 210}, {-300, 210});
    EXPECT_NEAR (real ("ARP_GATE_3"), 0.01f, 1e-4);

    // A marquee from above step 3 into step 6; a shift-marquee adds step 9.
    stroke ({170, 8}, {356, 300});
    EXPECT_EQ (selectedIndices(), std::vector<int> ({2, 3, 4, 5}));
    stroke ({546, 8}, {550, 100}, shift);
    EXPECT_EQ (selectedIndices(), std::vector<int> ({2, 3, 4, 5, 8}));
    // A press in the margin without moving selects nothing.
    stroke ({170, 8}, {170, 8});
    EXPECT_TRUE (selectedIndices().empty());

    // A press in the footer between the boxes and the buttons does nothing.
    const auto lane = matrix->focusLane;
    press ({800, 440});
    EXPECT_EQ (matrix->focusLane, lane);
}

// With the audio stopped the display keeps what the last press showed; an undo in between
// sets the parameter back, and the next press toggles from the parameter's value.
TEST_F (StepMatrixFixture, AToggleStartsFromTheParameterNotTheDisplay)
{
    setReal ("ARP_STEP_1", 1.0f);
    press ({20, 50});
    release ({20, 50});
    ASSERT_EQ (real ("ARP_STEP_1"), 0.0f);
    setReal ("ARP_STEP_1", 1.0f); // what an undo does
    press ({20, 50});
    release ({20, 50});
    EXPECT_EQ (real ("ARP_STEP_1"), 0.0f);
    EXPECT_FALSE (helios.getDisplayStep (0).on.load());
}

TEST_F (StepMatrixFixture, WithoutAControllerNothingReacts)
{
    matrix->setController (nullptr);
    const auto before = real ("ARP_STEP_1");
    stroke ({20, 50}, {20, 60});
    stroke ({20, 150}, {20, 100});
    matrix->mouseDoubleClick (orlune::test::ui::mouseEventAt (*matrix, {20, 300}));
    EXPECT_EQ (real ("ARP_STEP_1"), before);
    EXPECT_TRUE (selectedIndices().empty());

    // It still draws its sixteen default steps, on: step 16's cell is lit.
    const auto picture = orlune::test::ui::paintToImage (*matrix);
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, {960, 56, 30, 20}, picture.getPixelAt (952, 45)), 300);
}

TEST (StepFocusLanes, MappingsTextsAndIds)
{
    using namespace StepFocusLanes;
    EXPECT_EQ (parameterId (humanizeTiming, 15), "arpStepHTiming_15");
    EXPECT_EQ (parameterId (probability, 0), "arpStepProb_0");
    EXPECT_EQ (parameterId (5, 0), "");

    EXPECT_EQ (valueFromFraction (pitch, 0.51, 0.0), 0.0);
    EXPECT_EQ (valueFromFraction (pitch, 24.5 / 48.0, 0.0), 1.0);
    EXPECT_EQ (valueFromFraction (pitch, 23.5 / 48.0, 0.0), -1.0);
    EXPECT_EQ (valueFromFraction (ratchet, 1.0, 0.0), 8.0);

    // Humanised timing: ±5 % of a step at most; without a step length the raw seconds.
    EXPECT_DOUBLE_EQ (valueFromFraction (humanizeTiming, 1.0, 0.125), 0.05);
    EXPECT_DOUBLE_EQ (fractionFromValue (humanizeTiming, 0.05, 0.125), (6.25 + 50.0) / 100.0);
    EXPECT_DOUBLE_EQ (valueFromFraction (humanizeTiming, 1.0, 0.0), 0.05);
    EXPECT_EQ (valueText (humanizeTiming, 0.05, 0.0), "+50.0ms");

    struct Text
    {
        int lane;
        double value;
        const char* text;
    };
    for (const auto& t : {Text{pitch, 7, "+7"}, Text{pitch, 0, "0"}, Text{pitch, -12, "-12"}, Text{ratchet, 3, "3"},
                          Text{probability, 0.5, "50.0%"}, Text{humanizeTiming, -0.003, "-3.0ms"},
                          Text{humanizeTiming, 0.0, "0.0ms"}, Text{humanizeVelocity, 0.075, "+7.5%"},
                          Text{humanizeVelocity, -0.0, "0.0%"}})
        EXPECT_EQ (valueText (t.lane, t.value, 0.0), t.text) << t.text;
    EXPECT_EQ (juce::String (axisLabel (humanizeVelocity, 0)) + axisLabel (humanizeVelocity, 1)
                   + axisLabel (humanizeVelocity, 2),
               "+200-20");
}

TEST_F (StepMatrixFixture, FocusPlotWritesInOneGestureAndDoubleClickResets)
{
    // A press writes at once; the drag keeps writing inside the same gesture.
    matrix->focusLane = StepFocusLanes::probability;
    GestureCounter probability (parameter ("arpStepProb_1"));
    press ({90, 267.0f + 107.0f * 0.5f});
    EXPECT_NEAR (real ("arpStepProb_1"), 0.5f, 0.01f);
    drag ({90, 320}, {90, 267});
    EXPECT_NEAR (real ("arpStepProb_1"), 1.0f, 0.01f);
    release ({90, 267});
    EXPECT_EQ (probability.begins, 1);
    EXPECT_EQ (probability.ends, 1);
    EXPECT_GE (probability.writes, 2);

    // A shift press in the plot only selects.
    const auto before = real ("arpStepProb_4");
    press ({16.0f + 62.0f * 4 + 30.0f, 300}, juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    release ({16.0f + 62.0f * 4 + 30.0f, 300});
    EXPECT_EQ (real ("arpStepProb_4"), before);

    // Double click in step 4's plot under RATCHET.
    press ({118.0f + 136.8f + 20.0f, 440}); // the RATCHET box
    ASSERT_EQ (matrix->focusLane, StepFocusLanes::ratchet);
    setReal ("arpStepRatchet_3", 5.0f);
    GestureCounter ratchet (parameter ("arpStepRatchet_3"));
    matrix->mouseDoubleClick (orlune::test::ui::mouseEventAt (*matrix, {16.0f + 62.0f * 3 + 30.0f, 300}));
    EXPECT_EQ (real ("arpStepRatchet_3"), 1.0f);
    EXPECT_EQ (ratchet.begins, 1);
    EXPECT_EQ (ratchet.ends, 1);
    EXPECT_EQ (selectedIndices(), std::vector<int> ({3}));
}

// At 120 BPM the rate changes from 1/16 to 1/8 (0.125 s to 0.25 s a step): after one block
// and one tick, 5 ms of humanised timing is 0.02 of a step, not 0.04.
TEST_F (StepMatrixFixture, HumanisedTimingFollowsTheStepLength)
{
    processor.prepareToPlay (48000.0, 256);
    const auto block = [this]
    {
        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer midi;
        processor.processBlock (audio, midi);
    };
    setReal ("ARP_RATE_SYNC", 12.0f);
    block();
    matrix->timerCallback();
    ASSERT_DOUBLE_EQ (matrix->stepSeconds, 0.125);

    setReal ("ARP_RATE_SYNC", 9.0f);
    block();
    matrix->timerCallback();
    EXPECT_DOUBLE_EQ (matrix->stepSeconds, 0.25);
    matrix->focusLane = StepFocusLanes::humanizeTiming;
    ASSERT_TRUE (matrix->beginAdvancedGesture (0));
    matrix->updateAdvancedFocusFromY (0, 267.0f + 107.0f * 0.45f); // fraction 0.55: +5 ms
    EXPECT_NEAR (real ("arpStepHTiming_0"), 0.02f, 1e-4);
    processor.releaseResources();
}

TEST_F (StepMatrixFixture, PatternActions)
{
    matrix->selectedSteps.addRange ({3, 5});
    setReal ("arpStepPitch_2", 7.0f);

    matrix->randomizePattern();
    for (int n = 1; n <= 16; ++n)
    {
        const auto id = juce::String (n);
        EXPECT_GE (real ("ARP_GATE_" + id), 0.01f);
        EXPECT_LE (real ("ARP_GATE_" + id), 1.0f);
        EXPECT_GE (real ("ARP_VEL_" + id), 0.0f);
        EXPECT_LE (real ("ARP_VEL_" + id), 1.0f);
    }
    EXPECT_EQ (real ("arpStepPitch_2"), 7.0f);
    EXPECT_EQ (matrix->selectedSteps.size(), 2);

    matrix->clearPattern();
    for (int n = 1; n <= 16; ++n)
    {
        const auto id = juce::String (n);
        EXPECT_EQ (real ("ARP_STEP_" + id), 0.0f);
        EXPECT_EQ (real ("ARP_VEL_" + id), 0.0f);
        EXPECT_NEAR (real ("ARP_GATE_" + id), 0.5f, 1e-6);
    }

    // Humanize: every offset in its range, each write in its own gesture.
    std::vector<std::unique_ptr<GestureCounter>> counters;
    for (int i = 0; i < 16; ++i)
        for (auto* prefix : {"arpStepHTiming_", "arpStepHVel_"})
            counters.push_back (std::make_unique<GestureCounter> (parameter (prefix + juce::String (i))));
    matrix->humanizePattern();
    std::vector<float> first;
    for (int i = 0; i < 16; ++i)
    {
        const auto timing = real ("arpStepHTiming_" + juce::String (i));
        const auto velocity = real ("arpStepHVel_" + juce::String (i));
        EXPECT_LE (std::abs (timing), 0.05f + 1e-6f);
        EXPECT_LE (std::abs (velocity), 0.075f + 0.005f); // the parameter keeps 0.01 steps
        first.push_back (timing);
    }
    for (auto& counter : counters)
    {
        EXPECT_EQ (counter->begins, 1);
        EXPECT_EQ (counter->ends, 1);
    }
    matrix->humanizePattern();
    std::vector<float> second;
    for (int i = 0; i < 16; ++i)
        second.push_back (real ("arpStepHTiming_" + juce::String (i)));
    EXPECT_NE (first, second);

    // No controller: humanize writes nothing; clear still works.
    counters.clear();
    matrix->setController (nullptr);
    GestureCounter untouched (parameter ("arpStepHVel_0"));
    matrix->humanizePattern();
    EXPECT_EQ (untouched.writes, 0);
    setReal ("ARP_STEP_4", 1.0f);
    matrix->clearPattern();
    EXPECT_EQ (real ("ARP_STEP_4"), 0.0f);
}

TEST (StepMatrixPatternActions, HumanizeIsAllOrNothing)
{
    // A tree with every humanise parameter but the last one.
    orlune::test::InertAudioProcessor processor{"Partial"};
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (int i = 0; i < 16; ++i)
    {
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{"arpStepHTiming_" + juce::String (i), 1},
                                                                 "T", juce::NormalisableRange<float> (-0.05f, 0.05f), 0.0f));
        if (i < 15)
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{"arpStepHVel_" + juce::String (i), 1},
                                                                     "V", juce::NormalisableRange<float> (-0.2f, 0.2f), 0.0f));
    }
    juce::AudioProcessorValueTreeState parameters (processor, nullptr, "PARAMS_V2", std::move (layout));
    HeliosController helios;
    HeliosArpComponent matrix (parameters);
    matrix.setController (&helios);
    GestureCounter counter (*parameters.getParameter ("arpStepHTiming_0"));
    matrix.humanizePattern();
    EXPECT_EQ (counter.writes, 0);
    // Randomize and clear skip what is missing.
    matrix.randomizePattern();
    matrix.clearPattern();
}

TEST_F (StepMatrixFixture, DrawingRules)
{
    EXPECT_NEAR (HeliosArpComponent::pulseStrength (100.0), 0.72 * (1.0 - 100.0 / 260.0), 1e-6);
    EXPECT_NEAR (HeliosArpComponent::pulseStrength (100.0), 0.44f, 0.005f);
    EXPECT_EQ (HeliosArpComponent::pulseStrength (255.0), 0.0f);
    EXPECT_EQ (HeliosArpComponent::pulseStrength (-1.0), 0.0f);

    // Step colours follow the note each step last played.
    playSteps ({60, 67}, 2); // Up: step 1 plays 60, step 2 plays 67
    ASSERT_EQ (helios.getLastNoteOfStep (0), 60);
    ASSERT_EQ (helios.getLastNoteOfStep (1), 67);
    const OrluneUI::ArpCoreMaterial m;
    EXPECT_EQ (matrix->stepColour (0, true, m), m.accent); // colours off
    matrix->colourSteps = true;
    EXPECT_NEAR (matrix->stepColour (0, true, m).getHue(), 0.58f, 0.01f);
    EXPECT_NEAR (matrix->stepColour (1, true, m).getHue(), 0.58f + 0.4f / 12.0f, 0.01f);
    EXPECT_EQ (matrix->stepColour (1, false, m), m.textDim);

    // An off step, a step with velocity 0 and a gate of 0.01 draw no bars: only the column's
    // own wells and outlines lie in its velocity and gate lanes.
    const auto barsIn = [this] (int step)
    {
        const auto fills = orlune::test::ui::recordFills (1024, 498, [this] (juce::Graphics& g) { matrix->paint (g); });
        const StepMatrixGeometry geo (1024, 498, 16);
        const auto lanes = juce::Rectangle<float> (geo.columnLeft (step) + 10.5f, geo.velocityTop + 9.5f, 41.0f,
                                                   geo.pulseTop - geo.velocityTop - 19.0f);
        int bars = 0;
        for (const auto& f : fills)
            if (lanes.contains (f.bounds) && f.bounds.getWidth() > 1.5f && f.bounds.getHeight() > 1.5f)
                ++bars;
        return bars;
    };
    auto& step5 = helios.getDisplayStep (4);
    step5.velocity = 0.8f;
    step5.gate = 0.5f;
    EXPECT_EQ (barsIn (4), 2);
    step5.on = false;
    EXPECT_EQ (barsIn (4), 0);
    step5.on = true;
    step5.velocity = 0.0f;
    step5.gate = 0.01f;
    EXPECT_EQ (barsIn (4), 0);
}

TEST_F (StepMatrixFixture, PlayheadFlashesAfterATriggerAndFades)
{
    orlune::test::ui::HeadlessWindow window;
    window.setSize (1024, 498);
    window.addToDesktop (0);
    window.setVisible (true);
    window.addAndMakeVisible (*matrix);

    playSteps ({60}, 1);
    ASSERT_EQ (helios.getLastTriggeredStep(), 0);
    (void)orlune::test::ui::paintToImage (*matrix);
    EXPECT_EQ (matrix->flashLevel, 1.0f);
    EXPECT_EQ (matrix->flashStep, 0);

    // The same trigger seen again does not light it again.
    for (int tick = 0; tick < 12; ++tick)
        matrix->timerCallback();
    (void)orlune::test::ui::paintToImage (*matrix);
    EXPECT_GT (matrix->flashLevel, 0.0f);
    matrix->timerCallback();
    EXPECT_EQ (matrix->flashLevel, 0.0f);
    window.removeChildComponent (matrix.get());
}
