/*
 * Tests the graph's coordinate mapping on its own, then the graph as a component on a real
 * processor's parameters. The fixture hands the graph a made-up response snapshot, which decides
 * where nodes sit, while drags write to the parameter tree. A test that drags therefore has to
 * keep the two in step. Mouse handlers are called directly and the results are read back as
 * parameter values, gesture counts and picked bands. The processor is shared by the suite, so the
 * fixture resets the lane before every test.
 */
#include "FxRackTestSupport.h"

#include "core/OrluneEQSchema.h"
#include "dsp/fx/OrluneEQResponseTopology.h"
#include "ui/fx/OrluneEQDisplay.h"
#include "ui/fx/OrluneEQGraph.h"
#include "ui/fx/OrluneEQParameterResponse.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using GraphScale = Zuzorudiv::OrluneEQDisplay::GraphScale;

// A live snapshot as the engine would publish it for one reading.
ORLUNE::DSP::OrluneEQResponseSnapshot liveSnapshotOf (const Zuzorudiv::OrluneEQLaneReading& reading)
{
    return Zuzorudiv::buildOrluneEQParameterResponse (reading, 48000.0);
}

// Counts the change gestures each parameter of the lane receives.
struct EqGraphGestureCounter final : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    // Counts are kept by parameter index, so one listener can serve several parameters and still
    // tell their gestures apart.
    void parameterGestureChanged (int index, bool starting) override { (starting ? begins : ends)[index]++; }
    std::map<int, int> begins, ends;
};

class OrluneEQGraphDrag : public orlune::test::ui::FxRackEditorSuite
{
protected:
    void SetUp() override
    {
        FxRackEditorSuite::SetUp();
        auto& tree = processor->getValueTreeState();
        // Edits from an earlier test would otherwise carry over, because the processor outlives
        // the fixture.
        for (const auto& field : Orlune::OrluneEQSchema::kFields)
            if (auto* parameter = tree.getParameter (Orlune::OrluneEQSchema::makeLaneParamId (0, field.field)))
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
        // The callback records each picked band, in order, so a test can also see that none was
        // picked.
        graph = std::make_unique<Zuzorudiv::OrluneEQGraph> (tree, 0, [this] (int band) { picked.push_back (band); });
        graph->compact = false;
        graph->setSize (1040, 238);
    }

    juce::RangedAudioParameter* parameter (const char* field)
    {
        return processor->getValueTreeState().getParameter (Orlune::OrluneEQSchema::makeLaneParamId (0, field));
    }
    float valueOf (const char* field) { return parameter (field)->convertFrom0to1 (parameter (field)->getValue()); }
    // Takes a plain value such as hertz or decibels; the host interface wants it normalised to
    // 0..1.
    static void set (juce::RangedAudioParameter* p, float value) { p->setValueNotifyingHost (p->convertTo0to1 (value)); }

    // Only band `band` is on in the live snapshot.
    void showOnlyBand (int band, int type, float frequency, float gain, float q = 1.0f, int slope = 1)
    {
        Zuzorudiv::OrluneEQLaneReading reading;
        // Only the snapshot is filled in. The parameters keep their values, so a test that drags
        // sets the matching ones itself.
        reading.bands[(size_t)band] = {type, true, slope, frequency, q, gain, -12.0f, 0.0f};
        graph->liveResponse = liveSnapshotOf (reading);
        graph->liveResponseValid = true;
    }

    // Reads pressedAt as the drag's origin, so a test must set that before it builds the press or
    // any drag event.
    juce::MouseEvent at (juce::Point<float> position, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        return orlune::test::ui::dragEventAt (*graph, position, pressedAt, mods);
    }

    std::unique_ptr<Zuzorudiv::OrluneEQGraph> graph;
    std::vector<int> picked;
    juce::Point<float> pressedAt;
};
} // namespace

// The plot of each view, the frequency and level mappings and where nodes sit.
TEST (OrluneEQGraphScale, PlotsAndMappings)
{
    const auto compact = GraphScale::forView (true, 208);
    EXPECT_EQ (compact.plot, juce::Rectangle<float> (15, 6, 188, 126));
    EXPECT_FLOAT_EQ (compact.eqTopDb, 16.0f);
    EXPECT_FLOAT_EQ (compact.eqBottomDb, -24.0f);
    EXPECT_EQ (compact.sampleCount, 150);
    const auto expanded = GraphScale::forView (false, 1032);
    EXPECT_EQ (expanded.plot, juce::Rectangle<float> (32, 12, 989, 203));
    EXPECT_FLOAT_EQ (expanded.eqTopDb, 15.5f);
    EXPECT_FLOAT_EQ (expanded.eqBottomDb, -24.5f);
    EXPECT_EQ (expanded.sampleCount, 340);
    // A width of 700 less the 43 px of margins would leave 657; the expanded plot does not go
    // below 788.
    EXPECT_FLOAT_EQ (GraphScale::forView (false, 700).plot.getWidth(), 788.0f);

    for (const auto& scale : {compact, expanded})
    {
        EXPECT_FLOAT_EQ (scale.xOfFrequency (20.0), scale.plot.getX());
        EXPECT_FLOAT_EQ (scale.xOfFrequency (20000.0), scale.plot.getRight());
        // Frequencies below the range, and a value that is not a number, land on the left edge
        // instead of outside the plot.
        EXPECT_FLOAT_EQ (scale.xOfFrequency (5.0), scale.plot.getX());
        EXPECT_FLOAT_EQ (scale.xOfFrequency (std::nan ("")), scale.plot.getX());
        // This is the square root of 20 x 20000, the middle of a logarithmic axis.
        EXPECT_NEAR (scale.xOfFrequency (632.4555), scale.plot.getCentreX(), 1.0e-3f);
        EXPECT_FLOAT_EQ (scale.yOfDb (scale.eqTopDb), scale.plot.getY());
        EXPECT_FLOAT_EQ (scale.yOfDb (scale.eqBottomDb), scale.plot.getBottom());
        EXPECT_FLOAT_EQ (scale.sampleX (scale.sampleCount - 1), scale.plot.getRight());
        EXPECT_NEAR (scale.sampleFrequency (scale.sampleCount - 1), 20000.0, 1.0e-6);
    }
}

TEST_F (OrluneEQGraphDrag, NodesSitOnTheirGainOrOnTheCurve)
{
    showOnlyBand (2, 4, 1000.0f, 24.0f);
    const auto scale = GraphScale::forView (false, 1040);
    EXPECT_FLOAT_EQ (graph->nodePosition (2).y, scale.plot.getY()) << "+24 dB is above the plot";
    EXPECT_NEAR (graph->nodePosition (2).x, scale.xOfFrequency (1000.0), 1.0e-3f);

    // A gain of 12 dB would put the node well above the line if it were used; the node has to
    // follow the displayed curve instead.
    showOnlyBand (0, 0, 2000.0f, 12.0f, 0.70710678f, 0); // LowPass: its gain is not its place
    const auto node = graph->nodePosition (0);
    EXPECT_NEAR (node.y, scale.yOfDb (ORLUNE::DSP::orluneEQDisplayedLevelDb (graph->liveResponse, 2000.0)), 1.0e-3f);
    EXPECT_NEAR (node.y, scale.yOfDb (-3.0), 0.3f) << "a cut band's corner is 3 dB down";
}

// A press picks the nearest node within a 10 px square; a drag across the plot's width
// multiplies the frequency by 1000, its height spans 40 dB of gain, or Q for a cut band or
// with Shift; each parameter gets one gesture per drag.
TEST_F (OrluneEQGraphDrag, DraggingANodeEditsItsBand)
{
    const auto scale = GraphScale::forView (false, 1040);
    showOnlyBand (1, 4, 100.0f, 0.0f);
    // The node's place comes from the snapshot and the edit goes to the parameter, so both start
    // at 100 Hz. Band index 1 has the parameter prefix b2, as the names count from one.
    set (parameter ("b2_freq"), 100.0f);
    const auto node = graph->nodePosition (1);

    // Eleven pixels to the side is just outside the square, so nothing is picked and no drag
    // starts.
    pressedAt = node + juce::Point<float> (11.0f, 0.0f);
    graph->mouseDown (at (pressedAt));
    EXPECT_TRUE (picked.empty());
    EXPECT_EQ (graph->draggedBand, -1);

    EqGraphGestureCounter gestures;
    for (auto* p : {parameter ("b2_freq"), parameter ("b2_gain"), parameter ("b2_q")})
        p->addListener (&gestures);
    // The corner of the square still counts, though it is about 14 px from the node: the test is
    // on each axis, not on the distance.
    pressedAt = node + juce::Point<float> (10.0f, 10.0f);
    graph->mouseDown (at (pressedAt));
    EXPECT_EQ (picked, std::vector<int>{1});
    EXPECT_EQ (graph->selectedBand, 1);
    EXPECT_FALSE (graph->verticalDragIsQ);
    // A third of the width multiplies by ten, giving 1000 Hz. Both steps are measured from the
    // press, so the quarter height used twice ends at 10 dB, not 20.
    graph->mouseDrag (at (pressedAt + juce::Point<float> (scale.plot.getWidth() / 3.0f, -scale.plot.getHeight() / 4)));
    graph->mouseDrag (at (pressedAt + juce::Point<float> (scale.plot.getWidth(), -scale.plot.getHeight() / 4)));
    EXPECT_NEAR (valueOf ("b2_freq"), 20000.0f, 1.0f) << "100 Hz x 1000, clamped";
    EXPECT_NEAR (valueOf ("b2_gain"), 10.0f, 0.05f) << "a quarter of 40 dB";
    graph->mouseUp (at (pressedAt));
    const int freqIndex = parameter ("b2_freq")->getParameterIndex();
    const int gainIndex = parameter ("b2_gain")->getParameterIndex();
    // Two drag steps must still make one gesture, which hosts record as a single edit.
    EXPECT_EQ (gestures.begins[freqIndex], 1);
    EXPECT_EQ (gestures.ends[freqIndex], 1);
    EXPECT_EQ (gestures.begins[gainIndex], 1);
    EXPECT_EQ (gestures.ends[gainIndex], 1);

    // Shift makes the vertical motion change Q: up by a plot height is the top of its range.
    set (parameter ("b2_freq"), 1000.0f);
    showOnlyBand (1, 4, 1000.0f, 0.0f);
    pressedAt = graph->nodePosition (1);
    graph->mouseDown (at (pressedAt, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_TRUE (graph->verticalDragIsQ);
    graph->mouseDrag (at (pressedAt + juce::Point<float> (0.0f, -scale.plot.getHeight())));
    EXPECT_NEAR (valueOf ("b2_q"), 18.0f, 1.0e-3f);
    // The pointer moved straight up, so the frequency has to stay where it was.
    EXPECT_NEAR (valueOf ("b2_freq"), 1000.0f, 1.0f);
    graph->mouseUp (at (pressedAt));
    // The counter is a local object, so it must leave the parameters before the test ends.
    for (auto* p : {parameter ("b2_freq"), parameter ("b2_gain"), parameter ("b2_q")})
        p->removeListener (&gestures);

    // Two nodes in one place: the lower band wins.
    Zuzorudiv::OrluneEQLaneReading two;
    two.bands[3] = {4, true, 1, 500.0f, 1.0f, 0.0f, -12.0f, 0.0f};
    two.bands[4] = {4, true, 1, 500.0f, 1.0f, 0.0f, -12.0f, 0.0f};
    graph->liveResponse = liveSnapshotOf (two);
    picked.clear();
    // Nodes 3 and 4 share this point, so asking for the position of band 4 does not favour it.
    pressedAt = graph->nodePosition (4);
    graph->mouseDown (at (pressedAt));
    graph->mouseUp (at (pressedAt));
    EXPECT_EQ (picked, std::vector<int>{3});
}

// The status chips and what paint draws with them.
TEST_F (OrluneEQGraphDrag, ChipsFollowBypassAnalyzerAndChannelMode)
{
    EXPECT_EQ (graph->rightChipText(), "");
    graph->analyzerEnabled = true;
    EXPECT_EQ (graph->rightChipText(), "ANALYZER IDLE");
    graph->compact = true;
    EXPECT_EQ (graph->rightChipText(), "IDLE");
    // A spectrum that is both available and fresh removes the idle chip.
    graph->spectrumAvailable = graph->spectrumFresh = true;
    EXPECT_EQ (graph->rightChipText(), "");
    // Bypass is shown even though the analyzer has nothing to report, and its text is the same in
    // the compact view.
    graph->bypassed = true;
    EXPECT_EQ (graph->rightChipText(), "BYPASSED");
    graph->compact = false;
    EXPECT_EQ (graph->leftChipText(), "");
    graph->channelMode = 1;
    EXPECT_EQ (graph->leftChipText(), "MID CHANNEL RESPONSE");
    graph->channelMode = 2;
    graph->compact = true;
    EXPECT_EQ (graph->leftChipText(), "SIDE");

    // The veil covers the plot while bypassed.
    graph->compact = false;
    graph->channelMode = 0;
    const auto veiled = orlune::test::ui::paintToImage (*graph);
    // Only the bypass flag changes between the two paintings, so the differing pixel inside the
    // plot comes from it.
    graph->bypassed = false;
    const auto clear = orlune::test::ui::paintToImage (*graph);
    EXPECT_NE (veiled.getPixelAt (500, 150), clear.getPixelAt (500, 150));
}
