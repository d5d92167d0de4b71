/*
 * Drives an EQ graph directly, without an engine: tests turn a hand-written band reading into a
 * live response, put it into the graph and check node places, drags, chips, tints, labels, the
 * halo and the spectra. Where a node sits comes from that snapshot, while a drag edits the lane's
 * parameters, so a drag test sets both to the same frequency first. Curves and tints come from
 * rebuildCurves(); the halo is rendered on paint and kept with its scale. Flags set on the graph
 * carry on within a test, and the next test gets a new graph.
 */
#include "ui/fx/rack/FxRackTestSupport.h"

#include "core/OrluneEQSchema.h"
#include "dsp/fx/OrluneEQResponseTopology.h"
#include "ui/fx/orluneeq/OrluneEQDisplay.h"
#include "ui/fx/orluneeq/OrluneEQGraph.h"
#include "ui/fx/orluneeq/OrluneEQParameterResponse.h"
#include "ui/support/GlyphRecorder.h"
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
    // Counts are kept by parameter index, the number JUCE hands the listener, so one counter can
    // listen to several parameters.
    void parameterGestureChanged (int index, bool starting) override { (starting ? begins : ends)[index]++; }
    std::map<int, int> begins, ends;
};

// Each test starts with lane 0 at its defaults and a new focused graph of 1040 by 238, whose plot
// spans x 32 to 1029 and y 12 to 215.
class OrluneEQGraphDrag : public orlune::test::ui::FxRackEditorSuite
{
protected:
    void SetUp() override
    {
        FxRackEditorSuite::SetUp();
        auto& tree = processor->getValueTreeState();
        // The processor is reused from test to test, so values left by an earlier drag are cleared
        // before the graph is built. A schema field without a parameter is skipped.
        for (const auto& field : Orlune::OrluneEQSchema::kFields)
            if (auto* parameter = tree.getParameter (Orlune::OrluneEQSchema::makeLaneParamId (0, field.field)))
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
        // The callback records picked bands in order, so a press that hits nothing leaves picked
        // empty.
        graph = std::make_unique<Zuzorudiv::OrluneEQGraph> (tree, 0, [this] (int band) { picked.push_back (band); });
        graph->compact = false;
        graph->setSize (1040, 238);
    }

    juce::RangedAudioParameter* parameter (const char* field)
    {
        return processor->getValueTreeState().getParameter (Orlune::OrluneEQSchema::makeLaneParamId (0, field));
    }
    float valueOf (const char* field) { return parameter (field)->convertFrom0to1 (parameter (field)->getValue()); }
    static void set (juce::RangedAudioParameter* p, float value) { p->setValueNotifyingHost (p->convertTo0to1 (value)); }

    // Only band `band` is on in the live snapshot.
    void showOnlyBand (int band, int type, float frequency, float gain, float q = 1.0f, int slope = 1)
    {
        Zuzorudiv::OrluneEQLaneReading reading;
        // The reading's order is not this function's: slope comes third, and Q stands before gain.
        // Swapping those two would still compile, as both are floats.
        reading.bands[(size_t)band] = {type, true, slope, frequency, q, gain, -12.0f, 0.0f};
        graph->liveResponse = liveSnapshotOf (reading);
        // Without this flag a rebuild ignores the snapshot's bands and gives the base tint.
        graph->liveResponseValid = true;
    }

    juce::MouseEvent at (juce::Point<float> position, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // The event carries both the position and pressedAt, so a test sets pressedAt before it
        // calls this; a stale press point would give a wrong drag distance.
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
    // A focused plot is 43 px narrower than its view, as 1032 gives 989. 700 would leave only 657,
    // so here a minimum width of 788 takes over.
    EXPECT_FLOAT_EQ (GraphScale::forView (false, 700).plot.getWidth(), 788.0f);

    for (const auto& scale : {compact, expanded})
    {
        EXPECT_FLOAT_EQ (scale.xOfFrequency (20.0), scale.plot.getX());
        EXPECT_FLOAT_EQ (scale.xOfFrequency (20000.0), scale.plot.getRight());
        EXPECT_FLOAT_EQ (scale.xOfFrequency (5.0), scale.plot.getX());
        EXPECT_FLOAT_EQ (scale.xOfFrequency (std::nan ("")), scale.plot.getX());
        // 632.4555 is the square root of 20 * 20000, the middle of a logarithmic axis.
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
    // The scale ends at +15.5 dB, so a gain of 24 is held at the edge and the node stays on the
    // plot.
    EXPECT_FLOAT_EQ (graph->nodePosition (2).y, scale.plot.getY()) << "+24 dB is above the plot";
    EXPECT_NEAR (graph->nodePosition (2).x, scale.xOfFrequency (1000.0), 1.0e-3f);

    showOnlyBand (0, 0, 2000.0f, 12.0f, 0.70710678f, 0); // LowPass: its gain is not its place
    const auto node = graph->nodePosition (0);
    EXPECT_NEAR (node.y, scale.yOfDb (ORLUNE::DSP::orluneEQDisplayedLevelDb (graph->liveResponse, 2000.0)), 1.0e-3f);
    // One dB is 203 / 40 = 5.075 px here, so 0.3 px allows for a difference of about 0.06 dB.
    EXPECT_NEAR (node.y, scale.yOfDb (-3.0), 0.3f) << "a cut band's corner is 3 dB down";
}

// A press picks the nearest node within a 10 px square; a drag across the plot's width
// multiplies the frequency by 1000, its height spans 40 dB of gain, or Q for a cut band or
// with Shift; each parameter gets one gesture per drag.
TEST_F (OrluneEQGraphDrag, DraggingANodeEditsItsBand)
{
    const auto scale = GraphScale::forView (false, 1040);
    showOnlyBand (1, 4, 100.0f, 0.0f);
    // The node's place comes from the snapshot and the drag's starting value from the parameter,
    // so both need 100 Hz. Parameter names count bands from one: b2 is band 1.
    set (parameter ("b2_freq"), 100.0f);
    const auto node = graph->nodePosition (1);

    // 11 px to the side is one too many, so the press picks nothing and starts no drag.
    pressedAt = node + juce::Point<float> (11.0f, 0.0f);
    graph->mouseDown (at (pressedAt));
    EXPECT_TRUE (picked.empty());
    EXPECT_EQ (graph->draggedBand, -1);

    EqGraphGestureCounter gestures;
    // Listening starts after the missed press. The listeners are removed again before the local
    // counter goes out of scope, since the parameters live on.
    for (auto* p : {parameter ("b2_freq"), parameter ("b2_gain"), parameter ("b2_q")})
        p->addListener (&gestures);
    // The corner at (10, 10) is 14.1 px away but still a hit, which tells a square from a circle.
    pressedAt = node + juce::Point<float> (10.0f, 10.0f);
    graph->mouseDown (at (pressedAt));
    EXPECT_EQ (picked, std::vector<int>{1});
    EXPECT_EQ (graph->selectedBand, 1);
    EXPECT_FALSE (graph->verticalDragIsQ);
    // A third of the width is a factor of 10, from 100 Hz to 1 kHz. Both moves are measured from
    // the press: after two moves at the same height the gain is 10 dB, not 20.
    graph->mouseDrag (at (pressedAt + juce::Point<float> (scale.plot.getWidth() / 3.0f, -scale.plot.getHeight() / 4)));
    graph->mouseDrag (at (pressedAt + juce::Point<float> (scale.plot.getWidth(), -scale.plot.getHeight() / 4)));
    EXPECT_NEAR (valueOf ("b2_freq"), 20000.0f, 1.0f) << "100 Hz x 1000, clamped";
    EXPECT_NEAR (valueOf ("b2_gain"), 10.0f, 0.05f) << "a quarter of 40 dB";
    graph->mouseUp (at (pressedAt));
    const int freqIndex = parameter ("b2_freq")->getParameterIndex();
    const int gainIndex = parameter ("b2_gain")->getParameterIndex();
    // Two moves, yet one begin and one end, so a host sees the drag as a single edit.
    EXPECT_EQ (gestures.begins[freqIndex], 1);
    EXPECT_EQ (gestures.ends[freqIndex], 1);
    EXPECT_EQ (gestures.begins[gainIndex], 1);
    EXPECT_EQ (gestures.ends[gainIndex], 1);

    // Shift makes the vertical motion change Q: up by a plot height is the top of its range.
    set (parameter ("b2_freq"), 1000.0f);
    // The last drag left the frequency at 20 kHz, so parameter and snapshot are both at 1 kHz
    // before the next press.
    showOnlyBand (1, 4, 1000.0f, 0.0f);
    pressedAt = graph->nodePosition (1);
    graph->mouseDown (at (pressedAt, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_TRUE (graph->verticalDragIsQ);
    // This move carries no Shift; the press alone decides between gain and Q, so releasing the key
    // in mid-drag changes nothing.
    graph->mouseDrag (at (pressedAt + juce::Point<float> (0.0f, -scale.plot.getHeight())));
    EXPECT_NEAR (valueOf ("b2_q"), 18.0f, 1.0e-3f);
    EXPECT_NEAR (valueOf ("b2_freq"), 1000.0f, 1.0f);
    graph->mouseUp (at (pressedAt));
    for (auto* p : {parameter ("b2_freq"), parameter ("b2_gain"), parameter ("b2_q")})
        p->removeListener (&gestures);

    // Two nodes in one place: the lower band wins.
    Zuzorudiv::OrluneEQLaneReading two;
    two.bands[3] = {4, true, 1, 500.0f, 1.0f, 0.0f, -12.0f, 0.0f};
    two.bands[4] = {4, true, 1, 500.0f, 1.0f, 0.0f, -12.0f, 0.0f};
    graph->liveResponse = liveSnapshotOf (two);
    picked.clear();
    // The press is aimed at band 4, yet band 3 answers, because both nodes are equally near.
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
    // A fresh frame needs no chip, and below, bypass outranks the analyzer's state.
    graph->spectrumAvailable = graph->spectrumFresh = true;
    EXPECT_EQ (graph->rightChipText(), "");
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
    graph->bypassed = false;
    const auto clear = orlune::test::ui::paintToImage (*graph);
    EXPECT_NE (veiled.getPixelAt (500, 150), clear.getPixelAt (500, 150));
}

namespace
{
// The curve sample nearest a frequency.
size_t eqGraphSampleAt (const GraphScale& scale, double frequency)
{
    // Sample i lies at 20 * 1000^(i / (count - 1)) Hz. With 340 samples, 200 Hz is a third of the
    // way along: 339 / 3 = 113.
    return (size_t)juce::roundToInt (std::log (frequency / 20.0) / std::log (1000.0) * (scale.sampleCount - 1));
}
} // namespace

// The live curve takes the colours of the bands that shape it, each by how much it acts
// there (full from 2.5 dB); the smoothed tint and its signature follow, and the signature
// reports only a change.
TEST_F (OrluneEQGraphDrag, TheLiveCurveIsTintedByTheBandsThatShapeIt)
{
    const auto scale = GraphScale::forView (false, 1040);
    const juce::Colour red (0xFFFF0000u), blue (0xFF0000FFu);
    // Pure red and pure blue share no channel, so a mix shows the part of each, and green could
    // only come from elsewhere.
    graph->material.bandColours[0] = red;
    graph->material.bandColours[3] = blue;
    Zuzorudiv::OrluneEQLaneReading reading;
    reading.bands[0] = {4, true, 1, 60.0f, 4.0f, 12.0f, -12.0f, 0.0f};
    // A cut of 12 dB tints just as a boost does: what counts is the size of the change.
    reading.bands[3] = {4, true, 1, 4000.0f, 4.0f, -12.0f, -12.0f, 0.0f};
    graph->liveResponse = liveSnapshotOf (reading);
    graph->liveResponseValid = true;
    int tintChanges = 0;
    graph->onTintChanged = [&tintChanges] { ++tintChanges; };
    graph->rebuildCurves();

    const auto low = eqGraphSampleAt (scale, 60.0), high = eqGraphSampleAt (scale, 4000.0),
               between = eqGraphSampleAt (scale, 600.0), top = eqGraphSampleAt (scale, 20000.0);
    EXPECT_FLOAT_EQ (graph->bandInfluence[low], 1.0f);
    EXPECT_EQ (graph->pointTint[low], red);
    EXPECT_EQ (graph->pointTint[high], blue);
    EXPECT_LT (graph->bandInfluence[top], 0.1f) << "two octaves above a narrow peak";
    const auto mixed = graph->pointTint[between];
    EXPECT_GT (mixed.getRed(), 0);
    EXPECT_GT (mixed.getBlue(), 0) << "both bands act a little there";
    EXPECT_EQ (mixed.getGreen(), 0);

    EXPECT_EQ (graph->smoothedTint[low], red);
    EXPECT_GT (graph->tintIntensity[low], 0.9f);
    EXPECT_LT (graph->tintIntensity[top], 0.1f);
    for (const float intensity : graph->tintIntensity)
        EXPECT_TRUE (intensity >= 0.0f && intensity <= 1.0f);
    EXPECT_EQ (tintChanges, 1);
    EXPECT_TRUE (graph->glowImageStale);

    graph->rebuildCurves();
    EXPECT_EQ (tintChanges, 1) << "equal inputs, equal tint";
    // At 4 kHz the cut is still past 2.5 dB, but its skirts get weaker, so the tint differs and is
    // reported.
    reading.bands[3].gain = -4.0f;
    graph->liveResponse = liveSnapshotOf (reading);
    graph->rebuildCurves();
    EXPECT_EQ (tintChanges, 2);

    // Without a live snapshot there is no tint: the curve keeps its base colour.
    graph->liveResponseValid = false;
    // The tint of the last rebuild must be overwritten, not left standing, once the snapshot is
    // invalid.
    graph->rebuildCurves();
    EXPECT_EQ (graph->pointTint[low], graph->material.curveTintBase);
    EXPECT_FLOAT_EQ (graph->bandInfluence[low], 0.0f);
}

// The gradients along the plot: the curve's every second sample, the post field's every
// third past 200 samples plus its end, and a plain field before any curve was sampled.
TEST_F (OrluneEQGraphDrag, GradientsFollowTheTint)
{
    const auto scale = GraphScale::forView (false, 1040);
    // Taken before any rebuild, so there are no samples to colour it and it has two stops. An
    // opacity of 0.5 becomes 128 of 255.
    const auto plainField = graph->makePostFieldGradient (10.0f, 50.0f, 5.0f, 0.5f);
    ASSERT_EQ (plainField.getNumColours(), 2);
    EXPECT_EQ (plainField.getColour (0), graph->material.spectrumPostBase.withAlpha ((juce::uint8)128));

    graph->material.bandColours[1] = juce::Colour (0xFF00FF00u);
    showOnlyBand (1, 4, 200.0f, 12.0f, 2.0f);
    graph->rebuildCurves();
    const auto primary = graph->makeTintGradient (0.0f, 1.0f, true);
    // Samples 0, 2 and so on up to 338 of the 340 give 170 stops.
    EXPECT_EQ (primary.getNumColours(), 170);
    EXPECT_FLOAT_EQ (primary.point1.x, scale.plot.getX());
    EXPECT_FLOAT_EQ (primary.point2.x, scale.plot.getRight());
    for (int i = 0; i < primary.getNumColours(); ++i)
        ASSERT_EQ (primary.getColour (i), graph->material.curveTintBase) << "no tint at amount 0";

    const auto glow = graph->makeTintGradient (1.0f, 0.5f, false);
    // 200 Hz is sample 113, which has no stop of its own; the integer division steps back to 112,
    // stop 56.
    const auto peak = eqGraphSampleAt (scale, 200.0) / 2 * 2;
    EXPECT_EQ (glow.getColour ((int)peak / 2), juce::Colour (0xFF00FF00u).withAlpha ((juce::uint8)128));

    const auto field = graph->makePostFieldGradient (scale.plot.getX(), scale.plot.getRight(), 100.0f, 1.0f);
    // Samples 0, 3 and so on up to 339 give 114 stops, and one more closes the gradient at its
    // end.
    EXPECT_EQ (field.getNumColours(), 114 + 1);
    EXPECT_DOUBLE_EQ (field.getColourPosition (field.getNumColours() - 1), 1.0);
}

// "20k" and "Hz" share the right edge when they fit after "10k"; otherwise "Hz" goes and
// "20k" keeps its distance from "10k", narrowed to the plot.
TEST_F (OrluneEQGraphDrag, TheEdgeLabelsAvoidTenKilohertz)
{
    // Focused, "Hz" ends 4 px past 1029, so it starts at 1019 and "20k", with a 4 px gap before
    // it, at 995. Compact, "20k" ends at 205. There "10k" ends at 184.15 + 5.5 = 189.65, so "20k"
    // starts no earlier than 191.65: an 11 px label fits from 194, a 16 px one is narrowed to 205
    // - 191.65 = 13.35.
    struct Case
    {
        bool compact;
        float w10k, w20k, wHz;
        bool showsHz;
        float left, width;
    };
    // Focused at 1040 the plot ends at 1029; compact at 203 with 10 kHz at 184.15.
    for (const auto& c : {Case{false, 20.0f, 20.0f, 14.0f, true, 995.0f, 20.0f},
                          Case{true, 11.0f, 11.0f, 7.0f, false, 194.0f, 11.0f},
                          Case{true, 11.0f, 16.0f, 7.0f, false, 191.65f, 13.35f}})
    {
        // The graph itself stays 1040 wide in this loop, yet its compact plot ends at 203, just as
        // it does for a width of 208.
        graph->compact = c.compact;
        const auto labels = graph->placeEdgeLabels (c.w10k, c.w20k, c.wHz);
        EXPECT_EQ (labels.showsHz, c.showsHz);
        EXPECT_NEAR (labels.left20k, c.left, 0.02f);
        EXPECT_NEAR (labels.width20k, c.width, 0.02f);
        if (c.showsHz)
        {
            EXPECT_NEAR (labels.leftHz, c.left + c.w20k + 4.0f, 0.02f);
        }
    }

    graph->compact = false;
    const auto text = orlune::test::ui::recordText (1040, 238, [this] (juce::Graphics& g) { graph->paintStaticLayer (g); });
    for (const auto* label : {"dB", "+12", "+6", "0", "-6", "-24", "20", "500", "1k", "10k", "20k", "Hz"})
        EXPECT_TRUE (text.contains (label)) << label << " in " << text.all();
    graph->compact = true;
    graph->setSize (208, 147);
    const auto compactText =
        orlune::test::ui::recordText (208, 147, [this] (juce::Graphics& g) { graph->paintStaticLayer (g); });
    EXPECT_TRUE (compactText.contains ("20k"));
    EXPECT_FALSE (compactText.contains ("Hz")) << compactText.all();
}

// The halo under the live curve: rendered at the context's pixel scale, lit only below the
// curve and only where bands act, and kept until the curves change.
TEST_F (OrluneEQGraphDrag, TheHaloGlowsBelowTheCurveAndIsKept)
{
    const auto scale = GraphScale::forView (false, 1040);
    showOnlyBand (2, 4, 1000.0f, 9.0f, 3.0f);
    // No rebuildCurves() is called first: painting has to refresh the curves and render the halo
    // itself.
    orlune::test::ui::paintToImage (*graph);
    ASSERT_TRUE (graph->glowImage.isValid());
    EXPECT_EQ (graph->glowImage.getWidth(), 997);
    EXPECT_EQ (graph->glowImage.getHeight(), 203);
    EXPECT_EQ (graph->haloRenders, 1);

    const auto node = graph->nodePosition (2);
    // The image starts at the plot's corner, not the graph's. At +9 dB the node is (15.5 - 9) *
    // 5.075 = 33 px down, so the probes are at rows 45 and 29.
    const int column = juce::roundToInt (node.x - scale.plot.getX());
    const int row = juce::roundToInt (node.y - scale.plot.getY());
    EXPECT_GT (graph->glowImage.getPixelAt (column, row + 12).getAlpha(), 0) << "below the curve";
    EXPECT_EQ (graph->glowImage.getPixelAt (column, row - 4).getAlpha(), 0) << "above it";
    const int quiet = juce::roundToInt (scale.xOfFrequency (30.0) - scale.plot.getX());
    EXPECT_EQ (graph->glowImage.getPixelAt (quiet, row + 12).getAlpha(), 0) << "no band acts at 30 Hz";

    orlune::test::ui::paintToImage (*graph);
    EXPECT_EQ (graph->haloRenders, 1) << "nothing changed";
    // The halo holds device pixels, so a new scale calls for a new one: 997 * 2 = 1994.
    orlune::test::ui::paintToImage (*graph, 2.0f);
    EXPECT_EQ (graph->haloRenders, 2);
    EXPECT_EQ (graph->glowImage.getWidth(), 1994);
    EXPECT_FLOAT_EQ (graph->glowImageScale, 2.0f);
}

// Spectra show only with the analyzer on, a fresh frame and the module not bypassed.
TEST_F (OrluneEQGraphDrag, SpectraNeedAFreshFrameAndNoBypass)
{
    graph->spectrumFrame.inputDb.fill (-10.0f);
    graph->spectrumFrame.outputDb.fill (0.0f);
    // One NaN bin must not stop the rest of the spectrum from being drawn.
    graph->spectrumFrame.inputDb[40] = std::nanf ("");
    const auto plain = orlune::test::ui::paintToImage (*graph);
    graph->analyzerEnabled = graph->spectrumAvailable = graph->spectrumFresh = true;
    const auto shown = orlune::test::ui::paintToImage (*graph);
    const juce::Rectangle<int> lower (40, 150, 900, 60);
    // The region has 900 * 60 = 54000 pixels, so the spectra must change a good part of it, not
    // just a thin line.
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (shown, lower, plain.getPixelAt (500, 200), 4), 10000);

    // The unary plus turns each lambda into a plain function pointer; two lambdas have different
    // types and could not share one braced list.
    for (const auto hide : {+[] (Zuzorudiv::OrluneEQGraph& g) { g.spectrumFresh = false; },
                            +[] (Zuzorudiv::OrluneEQGraph& g) { g.analyzerEnabled = false; }})
    {
        hide (*graph);
        const auto hidden = orlune::test::ui::paintToImage (*graph);
        EXPECT_EQ (hidden.getPixelAt (500, 200), plain.getPixelAt (500, 200));
        // Puts both flags back, so that the next round tests one missing condition alone.
        graph->analyzerEnabled = graph->spectrumFresh = true;
    }
    graph->bypassed = true;
    const auto veiled = orlune::test::ui::paintToImage (*graph);
    graph->analyzerEnabled = false;
    // Under bypass, turning the analyzer off changes nothing at this pixel, so no spectrum shows
    // through the veil.
    EXPECT_EQ (veiled.getPixelAt (500, 200), orlune::test::ui::paintToImage (*graph).getPixelAt (500, 200));
}
