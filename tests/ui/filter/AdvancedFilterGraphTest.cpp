/*
 * Checks the filter graph: its two draggable nodes, the response curves worked out in the
 * background, the live analyzer and the picture of modulated cutoffs. Most tests activate a graph
 * of their own and call its timer callback by hand until a result arrives, then read its fields or
 * send it made-up mouse events; one uses the graph on the editor's page. A parameter change leads
 * to a numbered request on a tick, and an accepted result becomes a target towards which the
 * display moves tick by tick. The processor is shared by the suite, so tests that alter its state
 * beyond the parameters set in SetUp put it back.
 */
#include "dsp/voice/filters/AdvancedFilterAnalyzer.h"
#include "processor/PluginProcessor.h"
#include "processor/modulation/GlobalModulation.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/filter/AdvancedFilterGraph.h"
#include "ui/filter/AdvancedFilterPanel.h"
#include "ui/filter/FilterCoreColours.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RecordingGestureAdapter.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

namespace
{
// A 1060 x 254 graph over the suite's processor (prepared at 48 kHz), with an editor open for
// its Key Seal service. Each test starts with A LP24 at 1 kHz, B HP12 at 3 kHz, serial, link
// off.
class AdvancedFilterGraphTest : public OpenEditorTestFixture
{
protected:
    void SetUp() override
    {
        // The base class comes first because it provides the processor and the editor that
        // everything below uses.
        OpenEditorTestFixture::SetUp();
        processor->prepareToPlay (48000.0, 256);
        setParameter ("FILTER1_TYPE", 0.0f);
        setParameter ("FILTER1_CUTOFF", 1000.0f);
        setParameter ("FILTER1_RESONANCE", 0.3f);
        setParameter ("FILTER2_TYPE", 2.0f);
        setParameter ("FILTER2_CUTOFF", 3000.0f);
        setParameter ("FILTER2_RESONANCE", 0.0f);
        setParameter ("FILTER1_CHARACTER", 0.0f);
        setParameter ("FILTER_ROUTING", 0.0f);
        setParameter ("FILTER_LINK", 0.0f);
        graph = std::make_unique<AdvancedFilterGraph> (*processor, processor->getValueTreeState());
        graph->setSize (1060, 254);
    }
    void TearDown() override
    {
        // The graph refers to the processor, so it goes before the base class takes anything down.
        graph.reset();
        OpenEditorTestFixture::TearDown();
    }

    // Activates the graph and ticks it (without the message loop) until a response shows.
    bool activateUntilShown()
    {
        graph->setRuntimeActive (true);
        return tickUntil ([this] { return graph->hasResponse && graph->displayValid; });
    }
    template <typename Done> bool tickUntil (Done&& done)
    {
        // The limit of 60 s keeps a result that fails to arrive from hanging the suite. The pause
        // between ticks gives the background work time to run, and asking once more at the end
        // also reports a condition met by the last tick.
        const auto end = juce::Time::getMillisecondCounterHiRes() + 60000.0;
        while (!done() && juce::Time::getMillisecondCounterHiRes() < end)
        {
            graph->timerCallback();
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        return done();
    }
    juce::MouseEvent at (juce::Point<float> p, juce::Point<float> pressed)
    {
        // The second position is where the button went down. A drag is measured from there, so a
        // press passes the same point twice.
        return orlune::test::ui::syntheticMouseEvent (*graph, p, pressed, juce::ModifierKeys::leftButtonModifier);
    }

    // Held by pointer so that SetUp can create it once the processor is ready.
    std::unique_ptr<AdvancedFilterGraph> graph;
};
} // namespace

TEST_F (AdvancedFilterGraphTest, NodesAreHitWithin15PixelsOnceAResponseShows)
{
    const auto a = graph->nodePosition (AdvancedFilterGraph::nodeA);
    EXPECT_EQ (graph->nodeAt (a), AdvancedFilterGraph::none) << "no response yet";
    ASSERT_TRUE (activateUntilShown());

    const auto nodeA = graph->nodePosition (AdvancedFilterGraph::nodeA);
    EXPECT_NEAR (nodeA.x, graph->xForFrequency (1000.0f), 1.0e-3f);
    // The reach includes its edge: 15 px still hits and 15.1 does not. The offset (9, 12) below is
    // also 15 px long, which shows that the distance is round and not measured per axis.
    EXPECT_EQ (graph->nodeAt (nodeA + juce::Point<float> (15.0f, 0.0f)), AdvancedFilterGraph::nodeA);
    EXPECT_EQ (graph->nodeAt (nodeA + juce::Point<float> (0.0f, -15.1f)), AdvancedFilterGraph::none);
    const auto nodeB = graph->nodePosition (AdvancedFilterGraph::nodeB);
    EXPECT_EQ (graph->nodeAt (nodeB + juce::Point<float> (9.0f, 12.0f)), AdvancedFilterGraph::nodeB);

    // Both within reach: A wins.
    setParameter ("FILTER2_CUTOFF", 1000.0f);
    setParameter ("FILTER2_TYPE", 0.0f);
    setParameter ("FILTER2_RESONANCE", 0.3f);
    // The number is read after the parameters have changed and before the next tick, so a later
    // accepted result is one that knows the new values. Waiting for display and target to be equal
    // also lets the blend finish; until then the nodes would still be apart.
    const auto generation = graph->lastStaticSubmitted;
    ASSERT_TRUE (tickUntil ([&] { return graph->lastStaticAccepted > generation && graph->staticDisplay.curves == graph->staticTarget.curves; }));
    EXPECT_LT (graph->nodePosition (AdvancedFilterGraph::nodeA).getDistanceFrom (graph->nodePosition (AdvancedFilterGraph::nodeB)), 1.0f);
    EXPECT_EQ (graph->nodeAt (graph->nodePosition (AdvancedFilterGraph::nodeB)), AdvancedFilterGraph::nodeA);
}

TEST_F (AdvancedFilterGraphTest, LinkRulesMapTheDrawnCutoffToTheStoredOne)
{
    using G = AdvancedFilterGraph;
    EXPECT_FLOAT_EQ (graph->storedCutoffForVisualTarget (G::nodeB, 1000.0f), 1000.0f) << "link off";

    setParameter ("FILTER_LINK", 1.0f);
    setParameter ("FILTER2_TYPE", 1.0f); // offset mode
    // Filter B stores an offset of -48 to +48 st spread over 20 Hz to 20 kHz. No offset is the
    // middle on a logarithmic scale, sqrt (20 x 20000) = 632.456 Hz. One octave up is 12 st, at
    // 0.5 + 12 / 96 = 0.625 of the range: 20 x 1000^0.625 = 1499.8 Hz.
    EXPECT_NEAR (graph->storedCutoffForVisualTarget (G::nodeB, 1000.0f), 632.456f, 0.01f);
    EXPECT_NEAR (graph->storedCutoffForVisualTarget (G::nodeB, 2000.0f), 1499.7f, 0.1f);
    // 20 Hz is about 68 st below the 1 kHz of filter A and 20 kHz about 52 st above it. Both
    // exceed the range and stop at its ends.
    EXPECT_FLOAT_EQ (graph->storedCutoffForVisualTarget (G::nodeB, 20.0f), 20.0f) << "below -48 st";
    EXPECT_FLOAT_EQ (graph->storedCutoffForVisualTarget (G::nodeB, 20000.0f), 20000.0f) << "above +48 st";
    // Filter A leads in this mode, so its drawn and stored cutoffs are the same.
    EXPECT_FLOAT_EQ (graph->storedCutoffForVisualTarget (G::nodeA, 2000.0f), 2000.0f);
    EXPECT_FALSE (graph->usesSharedLinkedResonance (G::nodeB));

    setParameter ("FILTER1_TYPE", 1.0f);
    setParameter ("FILTER2_TYPE", 2.0f); // band mode
    // Here filter B stores a spread of 0 to 60 st below the centre. 500 Hz is 12 st below 1 kHz, a
    // fifth of the range: 20 x 1000^0.2 = 79.62 Hz.
    EXPECT_NEAR (graph->storedCutoffForVisualTarget (G::nodeB, 500.0f), 79.62f, 0.05f);
    // A target above the centre would need a negative spread, so it becomes 0, stored as 20 Hz.
    EXPECT_FLOAT_EQ (graph->storedCutoffForVisualTarget (G::nodeB, 1500.0f), 20.0f) << "above the centre";
    EXPECT_TRUE (graph->usesSharedLinkedResonance (G::nodeB));
    setParameter ("FILTER2_CUTOFF", 20.0f * std::pow (1000.0f, 0.2f)); // a spread of 12 st
    // Node A is drawn above the centre by the spread, so 2 kHz less 12 st gives a centre of 1 kHz
    // to store.
    EXPECT_NEAR (graph->storedCutoffForVisualTarget (G::nodeA, 2000.0f), 1000.0f, 0.1f);
}

TEST_F (AdvancedFilterGraphTest, DraggingANodeWritesItsCutoffAndResonance)
{
    ASSERT_TRUE (activateUntilShown());
    const float h = graph->plotHeight();

    // Up by half the plot height from 0.3.
    const auto a = graph->nodePosition (AdvancedFilterGraph::nodeA);
    graph->mouseDown (at (a, a));
    ASSERT_EQ (graph->draggingNode, AdvancedFilterGraph::nodeA);
    // The full plot height stands for the whole resonance range of 1, so half of it adds 0.5: 0.3
    // becomes 0.8. The x stays put, and so does the cutoff.
    graph->mouseDrag (at (a + juce::Point<float> (0.0f, -h / 2.0f), a));
    EXPECT_NEAR (valueOf ("FILTER1_RESONANCE"), 0.8f, 1.0e-4f);
    EXPECT_NEAR (valueOf ("FILTER1_CUTOFF"), 1000.0f, 2.0f);
    // The full height would lead to 1.3, which is limited to 1.
    graph->mouseDrag (at (a + juce::Point<float> (0.0f, -h), a));
    EXPECT_NEAR (valueOf ("FILTER1_RESONANCE"), 1.0f, 1.0e-4f);
    graph->mouseUp (at (a, a));
    EXPECT_EQ (graph->draggingNode, AdvancedFilterGraph::none);

    // In linked band mode node B moves A's resonance.
    setParameter ("FILTER_LINK", 1.0f);
    setParameter ("FILTER1_RESONANCE", 0.2f);
    const auto generation = graph->lastStaticSubmitted;
    // The link moves node B, so the position to press is read after a response to the new settings
    // has been accepted.
    ASSERT_TRUE (tickUntil ([&] { return graph->lastStaticAccepted > generation; }));
    const auto b = graph->nodePosition (AdvancedFilterGraph::nodeB);
    graph->mouseDown (at (b, b));
    ASSERT_EQ (graph->draggingNode, AdvancedFilterGraph::nodeB);
    graph->mouseDrag (at (b + juce::Point<float> (0.0f, -h / 4.0f), b));
    graph->mouseUp (at (b, b));
    // A quarter of the height adds 0.25 to the 0.2 of filter A. Filter B's own resonance keeps its
    // 0.
    EXPECT_NEAR (valueOf ("FILTER1_RESONANCE"), 0.45f, 1.0e-4f);
    EXPECT_NEAR (valueOf ("FILTER2_RESONANCE"), 0.0f, 1.0e-6f);

    // The analyzer button never starts a drag.
    const auto button = graph->analyzerButtonArea();
    EXPECT_EQ (button, juce::Rectangle<float> (928.0f, 5.0f, 107.0f, 17.0f));
    // The click switches the analyzer on instead of taking hold of a node.
    graph->mouseDown (at (button.getCentre(), button.getCentre()));
    EXPECT_EQ (graph->draggingNode, AdvancedFilterGraph::none);
    EXPECT_TRUE (graph->analyzerEnabled);
}

TEST_F (AdvancedFilterGraphTest, KeySealDragsWriteLocksOnly)
{
    auto& adapter =
        orlune::test::ui::RecordingGestureAdapter::installOn (*PluginEditorTestAccess::keysealService (*editor));
    // The recording adapter answers in place of the real one. Began hands the drag to Key Seal,
    // and the value given here is where the cutoff drag starts.
    adapter.beginAnswer = KeysealGestureAdapter::Began;
    adapter.initialValue = 1000.0f;
    ASSERT_TRUE (activateUntilShown());

    const auto a = graph->nodePosition (AdvancedFilterGraph::nodeA);
    graph->mouseDown (at (a, a));
    ASSERT_TRUE (graph->keysealDrag);
    EXPECT_NEAR (graph->dragVisualHz, 1000.0f, 0.5f);
    graph->mouseDrag (at (a + juce::Point<float> (100.0f, -20.0f), a));
    graph->mouseUp (at (a, a));

    // Both parameters belong to a single gesture. It is begun once, gets one batch from the one
    // mouse move, and is ended once on release.
    ASSERT_EQ (adapter.begun.size(), 1u);
    EXPECT_EQ (adapter.begun[0], "FILTER1_CUTOFF,FILTER1_RESONANCE / Key Seal Advanced Filter Node Gesture");
    EXPECT_EQ (adapter.nativeBatches, 1);
    EXPECT_EQ (adapter.ends, 1);
    // The plain parameters keep their values: the movement of 100 px across and 20 px up went to
    // the locks alone.
    EXPECT_NEAR (valueOf ("FILTER1_CUTOFF"), 1000.0f, 1.0f);
    EXPECT_NEAR (valueOf ("FILTER1_RESONANCE"), 0.3f, 1.0e-4f);

    // A refusal ends the press. The graph does not fall back to dragging the parameters directly.
    adapter.beginAnswer = KeysealGestureAdapter::Blocked;
    graph->mouseDown (at (a, a));
    EXPECT_EQ (graph->draggingNode, AdvancedFilterGraph::none);
}

TEST_F (AdvancedFilterGraphTest, ActivationRequestsAtOnceAndResultsBlendIn)
{
    graph->setRuntimeActive (true);
    EXPECT_TRUE (graph->isTimerRunning());
    EXPECT_EQ (graph->lastStaticSubmitted, 1u) << "at once";

    // After a request the next tick sends none; a change goes out on the tick after.
    setParameter ("FILTER1_CUTOFF", 1200.0f);
    graph->timerCallback();
    EXPECT_EQ (graph->lastStaticSubmitted, 1u);
    graph->timerCallback();
    EXPECT_EQ (graph->lastStaticSubmitted, 2u);

    ASSERT_TRUE (tickUntil ([&] { return graph->hasResponse; }));
    // Timing decides whether the first result to show belongs to request 1 or request 2. The check
    // is made when it is still the first.
    if (graph->lastStaticAccepted == 1u)
    {
        EXPECT_EQ (graph->staticDisplay.curves, graph->staticTarget.curves) << "the first shows unblended";
    }
    ASSERT_TRUE (tickUntil ([&] { return graph->lastStaticAccepted == 2u; }));
    ASSERT_TRUE (tickUntil ([&] { return graph->staticDisplay.generation == 2u; }));

    // A new target moves the display by 0.56 a tick (0.70 while dragging), then snaps.
    struct Case
    {
        bool dragging;
        float factor;
    };
    for (const auto& c : {Case{false, 0.56f}, Case{true, 0.70f}})
    {
        SCOPED_TRACE (c.dragging ? "dragging" : "idle");
        // The target is the present display with one curve lowered by 10, so the movement of a
        // single tick can be computed: 5.6 when idle and 7.0 while dragging.
        auto target = graph->staticDisplay;
        for (auto& value : target.curves[2])
            value -= 10.0f;
        target.generation += 1;
        graph->staticTarget = target;
        const float before = graph->staticDisplay.curves[2][100];
        graph->draggingNode = c.dragging ? AdvancedFilterGraph::nodeA : AdvancedFilterGraph::none;
        graph->timerCallback();
        EXPECT_NEAR (graph->staticDisplay.curves[2][100], before - 10.0f * c.factor, 1.0e-3f);
        // The exact comparison holds only because the display jumps to the target at the end;
        // blending alone would merely come closer.
        EXPECT_TRUE (tickUntil ([&] { return graph->staticDisplay.curves[2][100] == target.curves[2][100]; }));
        graph->draggingNode = AdvancedFilterGraph::none;
    }
}

TEST_F (AdvancedFilterGraphTest, CurvesEndAtTheMeasuredTopBelow40kHz)
{
    processor->prepareToPlay (32000.0, 256);
    ASSERT_TRUE (activateUntilShown());
    // 15920 Hz is 0.4975 of the 32 kHz sample rate, a little below half of it.
    EXPECT_FLOAT_EQ (graph->staticDisplay.topHz, 15920.0f);
    const float w = graph->plotWidth();
    // The axis starts with 20 Hz at x = 48 and covers a ratio of 1000 over the plot width. 15920 /
    // 20 = 796, so the curve stops at about 0.967 of the width.
    EXPECT_NEAR (graph->staticPaths[0].getBounds().getRight(), 48.0f + w * std::log (796.0f) / std::log (1000.0f), 0.05f);
    EXPECT_NEAR (graph->staticPaths[0].getBounds().getX(), 48.0f, 1.0e-3f);
    // Gives the shared processor its usual sample rate back for the tests that follow.
    processor->prepareToPlay (48000.0, 256);
}

TEST_F (AdvancedFilterGraphTest, AnalyzerRunsOnlyWhileWantedAndActive)
{
    auto& analyzer = processor->getFilterAnalyzer();
    // The click records the wish, but the graph is not active yet, so the analyzer stays off until
    // it is.
    graph->mouseDown (at (graph->analyzerButtonArea().getCentre(), graph->analyzerButtonArea().getCentre()));
    EXPECT_TRUE (graph->analyzerEnabled);
    EXPECT_FALSE (graph->analyzerGateOpen) << "hidden";
    EXPECT_FALSE (analyzer.isActive());

    graph->setRuntimeActive (true);
    EXPECT_TRUE (graph->analyzerGateOpen);
    EXPECT_TRUE (analyzer.isActive());

    // Made-up levels stand in for a running spectrum. Deactivating has to set all of them to the
    // floor of -90, so that no old picture shows when the graph comes back.
    graph->spectrum.fill (-20.0f);
    graph->spectrumValid = true;
    graph->setRuntimeActive (false);
    EXPECT_FALSE (graph->isTimerRunning());
    EXPECT_FALSE (graph->analyzerGateOpen);
    EXPECT_FALSE (analyzer.isActive());
    EXPECT_FALSE (graph->spectrumValid);
    for (float level : graph->spectrum)
        ASSERT_EQ (level, -90.0f);

    // Something else switched it off while wanted: the next tick opens it again.
    graph->setRuntimeActive (true);
    analyzer.setActive (false);
    graph->timerCallback();
    EXPECT_TRUE (analyzer.isActive());
    // Writing the field does not act by itself; the gate has to be updated afterwards.
    graph->analyzerEnabled = false;
    graph->updateAnalyzerGate();
    EXPECT_FALSE (analyzer.isActive());
}

TEST_F (AdvancedFilterGraphTest, InfoBoxReadsCutoffLinkAndResonanceMeaning)
{
    using G = AdvancedFilterGraph;
    // Two lines without the drag flag. With it a third line tells what the resonance knob means
    // for the chosen filter type.
    EXPECT_EQ (graph->infoBoxLines (G::nodeA, false), juce::StringArray ({"FILTER A", "CUTOFF  1 kHz"}));

    setParameter ("FILTER1_TYPE", 6.0f); // Formant
    setParameter ("FILTER1_RESONANCE", 0.0f);
    EXPECT_EQ (graph->infoBoxLines (G::nodeA, true)[2], "FORMANT Q  Q 5.0");
    setParameter ("FILTER1_TYPE", 7.0f); // Comb
    setParameter ("FILTER1_RESONANCE", 0.5f);
    EXPECT_EQ (graph->infoBoxLines (G::nodeA, true)[2], "FEEDBACK  49%");

    setParameter ("FILTER_LINK", 1.0f);
    setParameter ("FILTER2_TYPE", 1.0f); // offset mode
    // The stored value from the offset rules: 1499.7 Hz stands for one octave up, and 632.46 Hz,
    // the middle of the range, for no offset.
    setParameter ("FILTER2_CUTOFF", 1499.7f);
    EXPECT_EQ (graph->infoBoxLines (G::nodeB, false)[1], "OFFSET  +12.0 st");
    setParameter ("FILTER2_CUTOFF", 632.46f);
    EXPECT_EQ (graph->infoBoxLines (G::nodeB, false)[1], "OFFSET  0.0 st");
    EXPECT_TRUE (graph->infoBoxLines (G::nodeA, false)[1].startsWith ("MASTER  "));

    // The box: 30 px, 44 while dragging; right of the node, left of it near the right edge.
    graph->focusNode = G::nodeA;
    graph->focusPosition = {300.0f, 120.0f};
    // The box starts 13 px to the right of the node and is centred on its height: 120 - 30 / 2 =
    // 105.
    EXPECT_EQ (graph->infoBoxArea(), juce::Rectangle<float> (313.0f, 105.0f, 132.0f, 30.0f));
    graph->draggingNode = G::nodeA;
    EXPECT_EQ (graph->infoBoxArea().getHeight(), 44.0f);
    graph->draggingNode = G::none;
    graph->focusPosition = {1000.0f, 120.0f};
    // To the right the box would reach 1000 + 13 + 132 = 1145, beyond the width of 1060. It moves
    // to the left side instead: 1000 - 13 - 132 = 855.
    EXPECT_EQ (graph->infoBoxArea().getX(), 855.0f);
}

TEST_F (AdvancedFilterGraphTest, GalleryShowsCurvesNodesSpectrumAndButton)
{
    CustomLookAndFeel look;
    look.loadTheme (ThemeManager::findThemeByKey ("orlune.harbor_dusk"));
    graph->setLookAndFeel (&look);
    ASSERT_TRUE (activateUntilShown());
    graph->analyzerEnabled = true;
    graph->updateAnalyzerGate();
    // Levels falling from -30 to -55 with a gentle ripple. They are written past
    // takeSpectrumFrame, so no gliding changes them.
    for (size_t i = 0; i < graph->spectrum.size(); ++i)
        graph->spectrum[i] = -30.0f - 25.0f * (float)i / 127.0f + 6.0f * std::sin ((float)i * 0.3f);
    graph->spectrumValid = true;
    graph->resized();
    // Hover and focus are set by hand at full strength, because no ticks run here to bring the
    // info box in.
    graph->hoveredNode = AdvancedFilterGraph::nodeB;
    graph->focusNode = AdvancedFilterGraph::nodeB;
    graph->focusPosition = graph->nodePosition (AdvancedFilterGraph::nodeB);
    graph->focusPositionValid = true;
    graph->focusStrength = 1.0f;

    const auto picture = orlune::test::ui::paintToImage (*graph);
    orlune::test::ui::writeToGallery (picture, "filter-graph.png");
    const auto colours = filterCoreColours (look.materials.filterCore);
    const juce::Rectangle<int> plot (50, 28, 980, 200);
    EXPECT_LE (orlune::test::ui::nearestDistance (picture, plot, colours.filterAAccent), 30);
    EXPECT_LE (orlune::test::ui::nearestDistance (picture, plot, colours.filterBAccent), 30);
    EXPECT_LE (orlune::test::ui::nearestDistance (picture, plot, colours.combinedAccent), 30);
    EXPECT_LE (orlune::test::ui::nearestDistance (picture, {928, 5, 85, 17}, colours.filterAAccent), 40)
        << "LIVE ANALYZER in the accent while on";
    // Two axis labels. A few pixels that differ clearly from the corner of the area are enough to
    // show that text was drawn there.
    for (const auto& label : {juce::Rectangle<int> (6, 19, 37, 14), juce::Rectangle<int> (30, 235, 36, 13)})
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, label, picture.getPixelAt (label.getX(), label.getY()), 30), 3)
            << label.toString();

    graph->analyzerEnabled = false;
    graph->updateAnalyzerGate();
    const auto off = orlune::test::ui::paintToImage (*graph);
    EXPECT_GT (orlune::test::ui::nearestDistance (off, {930, 7, 80, 13}, colours.filterAAccent), 60)
        << "off: outline and text not in the accent";
    // The graph is destroyed in TearDown, after this local look, and so has to release it first.
    graph->setLookAndFeel (nullptr);
}

TEST_F (AdvancedFilterGraphTest, LivePictureOnlyWhileRoutesMoveTheFilters)
{
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;

    // No route reaches the filters: even telemetry far from the parameters shows nothing live.
    processor->processBlock (audio, midi);
    setParameter ("FILTER1_CUTOFF", 6000.0f);
    ASSERT_TRUE (activateUntilShown());
    for (int tick = 0; tick < 10; ++tick)
        graph->timerCallback();
    EXPECT_FALSE (graph->liveActive);
    EXPECT_FALSE (graph->liveShown);
    EXPECT_EQ (graph->lastLiveSubmitted, 0u);

    // Macro 1 opens filter A's cutoff: the live curves follow, the nodes stay.
    const int slot = processor->addModulationRoute (16, 8, -1, {}, {});
    ASSERT_GE (slot, 0);
    const juce::String prefix = "MOD" + juce::String (slot + 1);
    // Slots count from 0 and parameter names from 1, so slot 0 is MOD1. The raw pointer comes from
    // a temporary string, which lives until the call has returned.
    setParameter ((prefix + "_DEPTH").toRawUTF8(), 1.0f);
    setParameter ("MACRO1", 1.0f);
    // The route and the macro take effect in the published values when a block is processed; the
    // checks below make sure that this has happened before the graph is asked.
    processor->processBlock (audio, midi);
    GlobalModulation::FilterDisplay published;
    ASSERT_TRUE (processor->getGlobalModulation().readFilterDisplay (published));
    ASSERT_NE (published.routeHash, 0u);
    ASSERT_GT (published.cutoff1, 7000.0f);

    const auto node = graph->nodePosition (AdvancedFilterGraph::nodeA);
    EXPECT_TRUE (tickUntil ([&] { return graph->liveShown && graph->lastLiveAccepted > 0; }));
    EXPECT_TRUE (graph->liveActive);
    EXPECT_NEAR (graph->liveTarget.markerHz[0], published.cutoff1, 1.0f);
    // The node marks the value set by the user, so the modulation moves the live marker and leaves
    // the node in place.
    EXPECT_EQ (graph->nodePosition (AdvancedFilterGraph::nodeA), node);

    // Removes the route and processes one more block so that the shared processor no longer
    // publishes a modulated cutoff.
    processor->clearModulationRoute (slot);
    setParameter ("MACRO1", 0.0f);
    processor->processBlock (audio, midi);
}

TEST_F (AdvancedFilterGraphTest, TheEditorRunsThePagesGraphOnlyWhileItShows)
{
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 1400, 900);
    window.addAndMakeVisible (*editor);
    window.addToDesktop (0);
    window.setVisible (true);
    auto& pageGraph = PluginEditorTestAccess::advancedFilterPanel (*editor)->graph;
    EXPECT_EQ (pageGraph.getBounds(), AdvancedFilterPanel::kAnalysis);
    // The wish is set before the page opens, so opening it has to start the analyzer as well as
    // the timer.
    pageGraph.analyzerEnabled = true;

    PluginEditorTestAccess::openAdvancedFilter (*editor);
    EXPECT_TRUE (pageGraph.isRuntimeActive());
    EXPECT_TRUE (pageGraph.isTimerRunning());
    EXPECT_TRUE (processor->getFilterAnalyzer().isActive());

    editor->setPage (2);
    EXPECT_FALSE (pageGraph.isRuntimeActive());
    EXPECT_FALSE (pageGraph.isTimerRunning());
    EXPECT_FALSE (processor->getFilterAnalyzer().isActive());
    pageGraph.analyzerEnabled = false;
    // The editor belongs to the fixture and not to the window, so it is taken out before the
    // window is destroyed.
    window.removeChildComponent (editor.get());
}

TEST_F (AdvancedFilterGraphTest, SpectrumFramesGlideAndLeaveFourTrails)
{
    graph->setRuntimeActive (true);
    std::array<float, 128> frame{};
    const auto take = [&] (float level)
    {
        // All 128 bands get the same level, so looking at a single band is enough.
        frame.fill (level);
        graph->takeSpectrumFrame (frame);
    };
    take (-120.0f);
    EXPECT_EQ (graph->spectrum[5], -90.0f) << "the first frame, clamped, directly";
    take (-40.0f);
    // Rising covers 0.46 of the distance: from -90 towards -40 it reaches -67. Falling covers just
    // 0.085, so the next frame at -80 brings it only to about -68.1. Peaks appear quickly and fade
    // slowly.
    EXPECT_NEAR (graph->spectrum[5], -90.0f + 50.0f * 0.46f, 1.0e-4f) << "rising";
    const float risen = graph->spectrum[5];
    take (-80.0f);
    EXPECT_NEAR (graph->spectrum[5], risen + (-80.0f - risen) * 0.085f, 1.0e-4f) << "falling";
    EXPECT_EQ (graph->trailCount, 0);

    // A snapshot every third frame (before frames 0, 3, 6, 9 and 12 here), newest first; the
    // fifth drops the oldest.
    std::vector<float> shownBefore;
    std::vector<int> counts;
    for (int frameIndex = 0; frameIndex < 13; ++frameIndex)
    {
        // The snapshot is taken before the new frame is blended in, so the level read here is the
        // one a trail must hold.
        shownBefore.push_back (graph->spectrum[5]);
        take (-10.0f - (float)frameIndex);
        counts.push_back (graph->trailCount);
    }
    EXPECT_EQ (counts, (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4}));
    // With snapshots before frames 0, 3, 6, 9 and 12, the newest is that of frame 12. Four places
    // are kept, which makes that of frame 3 the last one.
    EXPECT_EQ (graph->trails[0][5], shownBefore[12]);
    EXPECT_EQ (graph->trails[1][5], shownBefore[9]);
    EXPECT_EQ (graph->trails[3][5], shownBefore[3]) << "the snapshot before frame 0 was dropped";
    for (const auto& path : graph->trailPaths)
        EXPECT_FALSE (path.isEmpty());

    // Deactivating clears the trails along with their paths, so none of them shows after the next
    // activation.
    graph->setRuntimeActive (false);
    EXPECT_EQ (graph->trailCount, 0);
    EXPECT_TRUE (graph->trailPaths[0].isEmpty());
}
