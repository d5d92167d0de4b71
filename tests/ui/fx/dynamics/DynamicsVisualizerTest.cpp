/*
 * Drives a DynamicsVisualizer without a window or an audio engine: the tests write its parameters,
 * telemetry, meters and view mode straight into its fields, then look at what comes out. Results
 * are read as callback reports caught by a log, as glyphs and fills caught while painting, or as
 * pixels of rendered images. Mouse gestures go through a rig that owns the display together with
 * its log. Fields written directly do not by themselves renew the layout, so a test that changes
 * view or band mode clears layoutValid, calls rebuildLayout or paints before it relies on the
 * bounds. The expected pixel positions follow from the fixed sizes 372 x 125 and 900 x 360.
 */
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/fx/dynamics/DynamicsVisualizer.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
using DynViz = Zuzorudiv::DynamicsVisualizer;

// Kept at namespace scope because the clock function below takes no arguments and has nowhere else
// to read the time from. A test that installs the clock sets this first, in milliseconds.
juce::uint32 dynVizManualNow = 0;
juce::uint32 dynVizManualClock()
{
    return dynVizManualNow;
}

// Every call of the eight callbacks, by parameter.
struct DynVizCallLog
{
    struct Call
    {
        float value;
        DynViz::DragPhase phase;
    };
    // A parameter gets an entry when its callback first fires, so calls.count (name) == 0 means it
    // was never reported. Indexing with [] also creates an entry, which is why the tests for
    // silence use count.
    std::map<juce::String, std::vector<Call>> calls;

    // The handlers keep this log's address, so the log must stay where it is for as long as the
    // display can call them. Attaching again replaces all eight, which one test uses to put a
    // missing handler back in the middle of a gesture.
    void attach (DynViz& v)
    {
        const auto record = [this] (const char* name)
        { return [this, name] (float value, DynViz::DragPhase phase) { calls[name].push_back ({value, phase}); }; };
        v.onThresholdChange = record ("threshold");
        v.onCeilingChange = record ("ceiling");
        v.onUpDownBalanceChange = record ("balance");
        v.onLowCrossoverChange = record ("lowXover");
        v.onHighCrossoverChange = record ("highXover");
        v.onLowTrimChange = record ("lowTrim");
        v.onMidTrimChange = record ("midTrim");
        v.onHighTrimChange = record ("highTrim");
    }

    // Goes through find rather than [], so asking about a parameter that was never reported gives
    // 0 and leaves no empty entry behind.
    int count (const juce::String& name, DynViz::DragPhase phase) const
    {
        const auto found = calls.find (name);
        if (found == calls.end())
            return 0;
        int n = 0;
        for (const auto& call : found->second)
            n += call.phase == phase ? 1 : 0;
        return n;
    }

    // Needs at least one report: at() throws for an unknown name, and back() has no meaning on an
    // entry that [] created empty. The reference lasts until the next report of the same
    // parameter, which may move the vector's storage.
    const Call& last (const juce::String& name) const { return calls.at (name).back(); }
};

// A display at the card's compact size, with a call log, driven by synthesised mouse events.
struct DynVizRig
{
    explicit DynVizRig (int width = 372, int height = 125)
    {
        viz.setSize (width, height);
        log.attach (viz);
    }

    void press (juce::Point<float> at)
    {
        // Remembered because the later drag and release events must carry the position of the
        // press as well as their own.
        pressedAt = at;
        viz.mouseDown (orlune::test::ui::syntheticMouseEvent (viz, at, at, juce::ModifierKeys::leftButtonModifier));
    }
    void drag (juce::Point<float> to)
    {
        viz.mouseDrag (orlune::test::ui::syntheticMouseEvent (viz, to, pressedAt, juce::ModifierKeys::leftButtonModifier));
    }
    void release (juce::Point<float> at)
    {
        // No button modifier here: by the time of a mouse-up the button is no longer held.
        viz.mouseUp (orlune::test::ui::syntheticMouseEvent (viz, at, pressedAt, juce::ModifierKeys()));
    }
    // Exactly one drag step between press and release, so a parameter that is reported throughout
    // gets three calls: Begin, one in between, and End.
    void gesture (juce::Point<float> from, juce::Point<float> to)
    {
        press (from);
        drag (to);
        release (to);
    }

    void setThreeBands()
    {
        viz.params.mode = 3;
        viz.params.bandMode = 2;
        viz.params.multiband = true;
        // The band fields were written behind the display's back, so the layout is renewed at
        // once. chipCentre and the hit tests use the bay's rectangle before anything has been
        // painted.
        viz.layoutValid = false;
        viz.rebuildLayout();
    }

    // Repeats the display's chip arithmetic: six equal chips with five gaps between two insets. In
    // the compact view the bay is 356 px wide from x = 8, so a chip is (356 - 16 - 15) / 6 = 54.17
    // px and slot 0 has its centre at 8 + 8 + 27.08 = 43.08. The bay must already be laid out for
    // three or two bands, otherwise its rectangle is empty.
    juce::Point<float> chipCentre (int slot) const
    {
        const bool expanded = viz.viewMode == 1;
        const auto bay = viz.multibandBayBounds;
        const float inset = expanded ? 18.0f : 8.0f, gap = expanded ? 6.0f : 3.0f;
        const float width = (bay.getWidth() - 2.0f * inset - 5.0f * gap) / 6.0f;
        return {bay.getX() + inset + (float)slot * (width + gap) + width / 2.0f, bay.getCentreY()};
    }

    DynViz viz;
    DynVizCallLog log;
    juce::Point<float> pressedAt;
};

// The origins of every occurrence of `wanted` (blanks removed) among the drawn glyphs.
std::vector<juce::Point<float>> dynVizOccurrences (const orlune::test::ui::RecordedText& text, juce::String wanted)
{
    // The recorded text is searched without blanks, so expectations may be written with them for
    // legibility.
    wanted = wanted.removeCharacters (" ");
    std::vector<juce::Point<float>> found;
    const auto all = text.all();
    // An index into the joined text is used as an index into the glyph list, which holds as long
    // as each glyph gives one character. The search resumes one character after a hit, so
    // overlapping occurrences count too.
    for (int i = all.indexOf (wanted); i >= 0; i = all.indexOf (i + 1, wanted))
        found.push_back (text.glyphs[(size_t)i].origin);
    return found;
}

orlune::test::ui::RecordedText dynVizTexts (DynViz& viz)
{
    // With caching off, the static layers are drawn through the recording graphics as well,
    // instead of arriving as a finished picture without glyphs. The switch stays off on this
    // display afterwards.
    viz.cacheStaticLayers = false;
    return orlune::test::ui::recordText (viz.getWidth(), viz.getHeight(), [&] (juce::Graphics& g) { viz.paint (g); });
}

std::vector<orlune::test::ui::RecordedFill> dynVizFills (DynViz& viz)
{
    // Off for the same reason as in dynVizTexts: the fills of frame, screen and grid should reach
    // the recorder one by one.
    viz.cacheStaticLayers = false;
    return orlune::test::ui::recordFills (viz.getWidth(), viz.getHeight(), [&] (juce::Graphics& g) { viz.paint (g); });
}

int dynVizCountFills (const std::vector<orlune::test::ui::RecordedFill>& fills, juce::Colour colour)
{
    int n = 0;
    for (const auto& fill : fills)
        n += fill.isColour (colour) ? 1 : 0;
    return n;
}

// Gives the expected rectangles a type. A bare {x, y, w, h} inside EXPECT_EQ would be split at its
// commas by the preprocessor.
juce::Rectangle<float> dynVizRect (float x, float y, float w, float h)
{
    return {x, y, w, h};
}

// Spectra falling across the band (the output from `top` by `fall` with a ripple), and the band
// levels and reductions the pictures show.
void dynVizFeedBands (DynViz& viz, float top, float fall, float ripple, float rippleRate)
{
    for (int i = 0; i < DynamicsTelemetry::kNumSpectrumBands; ++i)
    {
        // At i = 0 the input stands at -30 dB and the output at `top`; at t = 1 the input has
        // fallen to -60 plus a ripple of 6 sin (9), about -57.5 dB.
        const float t = (float)i / 95.0f;
        viz.telemetry.inputSpectrum[(size_t)i] = -30.0f - 30.0f * t + 6.0f * std::sin (9.0f * t);
        viz.telemetry.outputSpectrum[(size_t)i] = top - fall * t + ripple * std::sin (rippleRate * t);
    }
    viz.telemetry.bandLevel = {0.8f, 0.55f, 0.35f};
    // Two bands turned down and one turned up, so both directions of gain appear in the pictures.
    viz.telemetry.bandGainDb = {-6.0f, -3.0f, 1.0f};
}
} // namespace

TEST (DynamicsVisualizerLayout, CompactMultibandExpandedAndEmpty)
{
    DynViz viz;
    viz.setSize (372, 125);
    viz.rebuildLayout();
    EXPECT_TRUE (viz.layoutValid);
    // Outer margins are 8 px at the sides and 6 px at top and bottom: 372 - 16 = 356 wide, and the
    // bay ends at 107 + 12 = 119 = 125 - 6.
    EXPECT_EQ (viz.headerBounds, dynVizRect (8, 6, 356, 17));
    EXPECT_EQ (viz.bayBounds, dynVizRect (8, 107, 356, 12));
    EXPECT_EQ (viz.inputMeterBounds, dynVizRect (10, 24, 14, 82));
    EXPECT_EQ (viz.outputMeterBounds, dynVizRect (348, 24, 14, 82));
    EXPECT_EQ (viz.plotBounds, dynVizRect (27, 26, 318, 78));
    EXPECT_TRUE (viz.multibandBayBounds.isEmpty());

    // The engine still splitting is enough for the multiband layout.
    viz.telemetry.multiband = true;
    viz.rebuildLayout();
    // The bay grows from 12 to 18 px with its lower edge held at 119, and the plot gives up those
    // 6 px. The gap between them stays 3 px: 107 - 104 before, 101 - 98 now.
    EXPECT_EQ (viz.bayBounds, dynVizRect (8, 101, 356, 18));
    EXPECT_EQ (viz.multibandBayBounds, viz.bayBounds);
    EXPECT_EQ (viz.plotBounds, dynVizRect (27, 26, 318, 72));

    viz.telemetry.multiband = false;
    viz.setSize (900, 360);
    viz.viewMode = 1;
    viz.rebuildLayout();
    EXPECT_EQ (viz.plotBounds, dynVizRect (74, 57, 752, 255));
    CustomLookAndFeel light;
    light.loadTheme (registry()[8]);
    viz.setLookAndFeel (&light);
    viz.rebuildLayout();
    // Under this theme the plot's left edge moves 18 px to the right, from 74 to 92, while the
    // right edge stays at 826. The left margin therefore depends on the look and feel and not just
    // on size and view.
    EXPECT_EQ (viz.plotBounds, dynVizRect (92, 57, 734, 255));
    // `light` is declared after the display and so is destroyed before it; a component must not be
    // left pointing at a look and feel that is gone.
    viz.setLookAndFeel (nullptr);

    // One dimension at a time is zero, so a check of width alone or height alone would not pass.
    // The display must drop its former bounds, offer no drag target and draw nothing.
    for (const auto size : {juce::Point<int> (0, 125), juce::Point<int> (372, 0)})
    {
        viz.setSize (size.x, size.y);
        viz.rebuildLayout();
        EXPECT_FALSE (viz.layoutValid);
        EXPECT_TRUE (viz.plotBounds.isEmpty() && viz.frameBounds.isEmpty() && viz.bayBounds.isEmpty());
        EXPECT_EQ (viz.getDragTargetAt ({0.0f, 0.0f}), DynViz::DragTarget::None);
        EXPECT_TRUE (dynVizFills (viz).empty());
    }
}

TEST (DynamicsVisualizerDrag, ThresholdAndCeilingLines)
{
    DynVizRig rig;
    rig.viz.rebuildLayout();
    // The axis runs from -60 to +6 dB over the plot. The default threshold of -18 dB lies at x =
    // 27 + 318 * 42 / 66 = 229.4, the ceiling of -1 dB at y = 26 + 78 * 7 / 66 = 34.3. The third
    // point is far from both.
    EXPECT_EQ (rig.viz.getDragTargetAt ({229.0f, 60.0f}), DynViz::DragTarget::Threshold);
    EXPECT_EQ (rig.viz.getDragTargetAt ({100.0f, 35.0f}), DynViz::DragTarget::Ceiling);
    EXPECT_EQ (rig.viz.getDragTargetAt ({100.0f, 80.0f}), DynViz::DragTarget::None);

    // Both lines at exact pixels (-27 dB is the axis' middle): the nearer wins, a tie goes
    // to the threshold.
    rig.viz.params.thresholdDb = -27.0f;
    rig.viz.params.ceilingDb = -27.0f; // x 186, y 65
    // Distances to the threshold and the ceiling: 3 and 3 px here, 3 and 2 on the next line, 1 and
    // 4 on the one after.
    EXPECT_EQ (rig.viz.getDragTargetAt ({189.0f, 68.0f}), DynViz::DragTarget::Threshold);
    EXPECT_EQ (rig.viz.getDragTargetAt ({189.0f, 67.0f}), DynViz::DragTarget::Ceiling);
    EXPECT_EQ (rig.viz.getDragTargetAt ({187.0f, 69.0f}), DynViz::DragTarget::Threshold);

    // The threshold jumps to the pointer on the press and stops at 0 dB although the axis
    // reaches +6; the ceiling stops at -24.
    rig.viz.params.thresholdDb = -18.0f;
    rig.viz.params.ceilingDb = -1.0f;
    // The press at x = 229 reads as -60 + 66 * 202 / 318 = -18.08 dB, a little off the stored -18,
    // hence the tolerance of 0.1 below. The drag ends beyond the plot and even beyond the
    // component, where the value has to be held at its limit.
    rig.gesture ({229.0f, 60.0f}, {400.0f, 60.0f});
    // Fatal on failure, because the next line indexes the list.
    ASSERT_EQ (rig.log.calls["threshold"].size(), 3u);
    EXPECT_NEAR (rig.log.calls["threshold"][0].value, -18.0f, 0.1f);
    EXPECT_FLOAT_EQ (rig.log.last ("threshold").value, 0.0f);
    EXPECT_FLOAT_EQ (rig.viz.params.thresholdDb, 0.0f);

    // y = 124 lies below the plot's lower edge at 104, which would mean -60 dB on the axis, so the
    // -24 comes from the ceiling's own range.
    rig.gesture ({100.0f, 34.3f}, {100.0f, 124.0f});
    EXPECT_FLOAT_EQ (rig.log.last ("ceiling").value, -24.0f);
    for (const char* name : {"threshold", "ceiling"})
    {
        EXPECT_EQ (rig.log.count (name, DynViz::DragPhase::Begin), 1) << name;
        EXPECT_EQ (rig.log.count (name, DynViz::DragPhase::End), 1) << name;
    }
    EXPECT_EQ (rig.viz.activeTarget, DynViz::DragTarget::None);
}

TEST (DynamicsVisualizerDrag, BandTargetsFromChipsAndPlot)
{
    DynVizRig rig;
    rig.setThreeBands();

    // The balance chip reports the unchanged value with Begin; 140 px reach +1.
    rig.press (rig.chipCentre (0));
    // A relative drag: the press alone must not move the value, unlike the threshold, which jumps
    // to the pointer. From then on the value is the start plus dx / 140, so 70 px give 0.5.
    ASSERT_EQ (rig.log.calls["balance"].size(), 1u);
    EXPECT_EQ (rig.log.last ("balance").phase, DynViz::DragPhase::Begin);
    EXPECT_FLOAT_EQ (rig.log.last ("balance").value, 0.0f);
    rig.drag (rig.chipCentre (0) + juce::Point<float> (70.0f, 0.0f));
    EXPECT_NEAR (rig.log.last ("balance").value, 0.5f, 1.0e-5f);
    rig.drag (rig.chipCentre (0) + juce::Point<float> (140.0f, 0.0f));
    EXPECT_FLOAT_EQ (rig.log.last ("balance").value, 1.0f);
    rig.release (rig.chipCentre (0) + juce::Point<float> (200.0f, 0.0f));
    EXPECT_FLOAT_EQ (rig.log.last ("balance").value, 1.0f);

    // Trims: -0.06 dB per pixel, so 50 px up give +3 dB.
    rig.gesture (rig.chipCentre (4), rig.chipCentre (4) - juce::Point<float> (0.0f, 50.0f));
    EXPECT_NEAR (rig.log.last ("midTrim").value, 3.0f, 1.0e-4f);
    // 1000 px down would be -60 dB, so this checks the lower limit of -12.
    rig.gesture (rig.chipCentre (5), rig.chipCentre (5) + juce::Point<float> (0.0f, 1000.0f));
    EXPECT_FLOAT_EQ (rig.log.last ("highTrim").value, -12.0f);

    // The same change of the high crossover takes 32 px from the bay and 42 px on the plot.
    const float expected = 800.0f * std::pow (10.0f, std::log10 (2500.0f / 800.0f) + 0.1f);
    rig.gesture (rig.chipCentre (2), rig.chipCentre (2) + juce::Point<float> (32.0f, 0.0f));
    EXPECT_NEAR (rig.log.last ("highXover").value, expected, 0.5f);
    // The first gesture left the crossover near 3147 Hz. Both gestures must start from 2500 Hz for
    // one expected value to serve them, and the line's x is read after this reset because it moves
    // with the parameter.
    rig.viz.params.highCrossoverHz = 2500.0f;
    const float x2 = rig.viz.bandGeometry (2).x2;
    const juce::Point<float> onLine (x2, rig.viz.plotBounds.getCentreY());
    // Makes sure the press really takes hold of the crossover line; otherwise the gesture would
    // move something else and the value check would mislead.
    ASSERT_EQ (rig.viz.getDragTargetAt (onLine), DynViz::DragTarget::HighCrossover);
    rig.gesture (onLine, onLine + juce::Point<float> (42.0f, 0.0f));
    EXPECT_NEAR (rig.log.last ("highXover").value, expected, 0.5f);

    for (const char* name : {"balance", "midTrim", "highTrim"})
    {
        EXPECT_EQ (rig.log.count (name, DynViz::DragPhase::Begin), 1) << name;
        EXPECT_EQ (rig.log.count (name, DynViz::DragPhase::End), 1) << name;
    }
    EXPECT_EQ (rig.log.count ("highXover", DynViz::DragPhase::Begin), 2);
    EXPECT_EQ (rig.log.count ("highXover", DynViz::DragPhase::End), 2);
    // Also shows that moving the high crossover in three-band mode leaves the low one unreported.
    EXPECT_EQ (rig.log.calls.count ("lowXover"), 0u);
}

TEST (DynamicsVisualizerDrag, TwoBandSplitMovesBothCrossovers)
{
    DynVizRig rig;
    rig.setThreeBands();
    rig.viz.params.bandMode = 1;
    rig.viz.rebuildLayout();

    // In two-band mode one chip stands for the split, so a single press opens a gesture on both
    // crossovers, each with its unchanged value.
    rig.press (rig.chipCentre (1));
    EXPECT_FLOAT_EQ (rig.log.last ("lowXover").value, 120.0f);
    EXPECT_FLOAT_EQ (rig.log.last ("highXover").value, 2500.0f);
    EXPECT_EQ (rig.log.last ("highXover").phase, DynViz::DragPhase::Begin);
    rig.drag (rig.chipCentre (1) + juce::Point<float> (10.0f, 0.0f));
    // The ratio of the two stays while neither end is reached.
    EXPECT_NEAR (rig.log.last ("highXover").value / rig.log.last ("lowXover").value, 2500.0f / 120.0f, 0.01f);
    // Each crossover stops at its own upper limit, 8000 and 400 Hz. The ratio then falls from
    // 20.83 to 20: keeping it would have put the low one at 384 Hz.
    rig.drag (rig.chipCentre (1) + juce::Point<float> (2000.0f, 0.0f));
    rig.release (rig.chipCentre (1) + juce::Point<float> (2000.0f, 0.0f));
    EXPECT_FLOAT_EQ (rig.log.last ("highXover").value, 8000.0f);
    EXPECT_NEAR (rig.log.last ("lowXover").value, 400.0f, 0.05f);
    for (const char* name : {"lowXover", "highXover"})
    {
        EXPECT_EQ (rig.log.count (name, DynViz::DragPhase::Begin), 1) << name;
        EXPECT_EQ (rig.log.count (name, DynViz::DragPhase::End), 1) << name;
    }

    // The split helper keeps the ratio and centres it on the split.
    const auto [low, high] = DynViz::linkedXoversForTwoBandSplit (600.0f, 150.0f, 1500.0f);
    EXPECT_NEAR (low * high, 600.0f * 600.0f, 1.0f);
    EXPECT_NEAR (high / low, 10.0f, 1.0e-3f);
}

// Automation may change the band picture during a drag; the gesture keeps what it began with.
TEST (DynamicsVisualizerDrag, GestureEndsWhateverChangesMidDrag)
{
    {
        DynVizRig rig;
        rig.setThreeBands();
        rig.press (rig.chipCentre (3));
        rig.drag (rig.chipCentre (3) - juce::Point<float> (0.0f, 10.0f));
        // From here on a fresh hit test would find no trim chip. The release must go by the target
        // stored at the press, or End would be lost and the host's gesture would stay open.
        rig.viz.params.multiband = false;
        rig.viz.params.bandMode = 0;
        rig.viz.telemetry.multiband = false;
        rig.release (rig.chipCentre (3) - juce::Point<float> (0.0f, 20.0f));
        EXPECT_EQ (rig.log.count ("lowTrim", DynViz::DragPhase::Begin), 1);
        EXPECT_EQ (rig.log.count ("lowTrim", DynViz::DragPhase::End), 1);
        // 20 px at 0.06 dB each: the release applies its own position and not merely the last
        // drag's, which was at 10 px.
        EXPECT_NEAR (rig.log.last ("lowTrim").value, 1.2f, 1.0e-4f);
    }
    {
        DynVizRig rig;
        rig.setThreeBands();
        rig.press (rig.chipCentre (1));
        rig.drag (rig.chipCentre (1) + juce::Point<float> (10.0f, 0.0f));
        // In two-band mode the same chip would move both crossovers. The gesture began on the low
        // one alone, so the high one must not receive changes without a Begin.
        rig.viz.params.bandMode = 1;
        rig.drag (rig.chipCentre (1) + juce::Point<float> (20.0f, 0.0f));
        rig.release (rig.chipCentre (1) + juce::Point<float> (20.0f, 0.0f));
        EXPECT_EQ (rig.log.calls.count ("highXover"), 0u);
        EXPECT_EQ (rig.log.count ("lowXover", DynViz::DragPhase::Begin), 1);
        EXPECT_EQ (rig.log.count ("lowXover", DynViz::DragPhase::End), 1);
    }
    {
        // A callback that never got Begin hears nothing of the gesture.
        DynVizRig rig;
        rig.setThreeBands();
        // Taken away before the press so that no Begin goes out. The handler attached afterwards
        // would otherwise see a gesture without a start.
        rig.viz.onLowTrimChange = nullptr;
        rig.press (rig.chipCentre (3));
        rig.log.attach (rig.viz);
        rig.drag (rig.chipCentre (3) - juce::Point<float> (0.0f, 5.0f));
        rig.release (rig.chipCentre (3) - juce::Point<float> (0.0f, 5.0f));
        EXPECT_EQ (rig.log.calls.count ("lowTrim"), 0u);
        // 5 px up at 0.06 dB per pixel: the parameter moves although nobody is told.
        EXPECT_NEAR (rig.viz.params.lowTrimDb, 0.3f, 1.0e-4f) << "the display still follows the pointer";
    }
}

TEST (DynamicsVisualizerDrag, HitTestOfTheMultibandPicture)
{
    DynVizRig rig;
    rig.setThreeBands();
    // In the compact plot the markers for 120 and 2500 Hz lie at about x = 109.5 and 249.3. A
    // point 5 px beside a marker still takes the crossover, while the middle of each band takes
    // that band's trim.
    const auto bands = rig.viz.bandGeometry (2);
    const float y = rig.viz.plotBounds.getCentreY();
    EXPECT_EQ (rig.viz.getDragTargetAt ({bands.x1 + 5.0f, y}), DynViz::DragTarget::LowCrossover);
    EXPECT_EQ (rig.viz.getDragTargetAt ({(rig.viz.plotBounds.getX() + bands.x1) / 2.0f, y}),
               DynViz::DragTarget::LowTrim);
    EXPECT_EQ (rig.viz.getDragTargetAt ({(bands.x1 + bands.x2) / 2.0f, y}), DynViz::DragTarget::MidTrim);
    EXPECT_EQ (rig.viz.getDragTargetAt ({(bands.x2 + rig.viz.plotBounds.getRight()) / 2.0f, y}),
               DynViz::DragTarget::HighTrim);
    const DynViz::DragTarget chips[] = {DynViz::DragTarget::UpDownBalance, DynViz::DragTarget::LowCrossover,
                                        DynViz::DragTarget::HighCrossover, DynViz::DragTarget::LowTrim,
                                        DynViz::DragTarget::MidTrim, DynViz::DragTarget::HighTrim};
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ (rig.viz.getDragTargetAt (rig.chipCentre (slot)), chips[slot]) << slot;

    // The engine still splitting with the parameter at full band: the plot offers nothing,
    // the balance chip still works.
    rig.viz.params.bandMode = 0;
    rig.viz.params.multiband = false;
    rig.viz.telemetry.multiband = true;
    // x = 27 + 202 = 229 is where the threshold line can be grabbed in the single-band picture.
    // Here the layout is multiband, so the line must not answer.
    EXPECT_EQ (rig.viz.getDragTargetAt ({rig.viz.plotBounds.getX() + 202.0f, 60.0f}), DynViz::DragTarget::None);
    EXPECT_EQ (rig.viz.getDragTargetAt (rig.chipCentre (0)), DynViz::DragTarget::UpDownBalance);
    EXPECT_EQ (rig.viz.getDragTargetAt (rig.chipCentre (1)), DynViz::DragTarget::None);
}

TEST (DynamicsVisualizerCurve, UnityKneeAndCeiling)
{
    DynViz viz;
    viz.params.ceilingDb = -1.0f;
    // Three ways to have no compression: a ratio of 1, a ratio so close to 1 that it counts as 1,
    // and an amount of 0. For 1.0001 an input of -6 dB would otherwise come out about 0.001 dB
    // lower, more than EXPECT_FLOAT_EQ lets through. What remains is the ceiling.
    for (const auto& [ratio, amount] : {std::pair<float, float> {1.0f, 0.5f}, {1.0001f, 1.0f}, {8.0f, 0.0f}})
    {
        viz.params.ratio = ratio;
        viz.params.amount = amount;
        for (const float v : {-60.0f, -18.0f, -6.0f, -1.0f, 3.0f, 6.0f})
            EXPECT_FLOAT_EQ (viz.transferOutputDb (v), juce::jmin (v, -1.0f)) << ratio << " " << amount << " " << v;
    }

    viz.params.ceilingDb = 0.0f;
    viz.params.ratio = 4.0f;
    viz.params.amount = 1.0f;
    viz.params.thresholdDb = -20.0f;
    // Practically a hard knee, so the plain formula can be checked: 8 dB above the threshold at 4
    // : 1 leave 2, hence -18 for an input of -12.
    viz.params.kneeDb = 0.001f;
    EXPECT_FLOAT_EQ (viz.transferOutputDb (-20.0f), -20.0f);
    EXPECT_FLOAT_EQ (viz.transferOutputDb (-20.01f), -20.01f);
    EXPECT_FLOAT_EQ (viz.transferOutputDb (-12.0f), -18.0f);
    viz.params.kneeDb = 6.0f;
    // A quadratic knee centred on the threshold: the reduction is (1 - 1 / ratio) * (x - T + W /
    // 2)^2 / (2 W), here 0.75 * 9 / 12 = 0.5625 dB. The next two lines take the knee's ends at -23
    // and -17, where it has to meet the straight parts without a step: -17 - 0.75 * 36 / 12 =
    // -19.25.
    EXPECT_NEAR (viz.transferOutputDb (-20.0f), -20.0f - 0.75f * 9.0f / 12.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (viz.transferOutputDb (-23.0f), -23.0f);
    EXPECT_NEAR (viz.transferOutputDb (-17.0f), -20.0f + 3.0f / 4.0f, 1.0e-4f);
    viz.params.amount = 0.5f;
    // The amount scales the reduction: full compression takes -12 down by 6 dB to -18, and half of
    // it stops at -15.
    EXPECT_NEAR (viz.transferOutputDb (-12.0f), -15.0f, 1.0e-4f);
    // A ceiling under the threshold flattens the curve there.
    viz.params.ceilingDb = -24.0f;
    EXPECT_FLOAT_EQ (viz.transferOutputDb (-20.0f), -24.0f);
}

TEST (DynamicsVisualizerCurve, CompressionZoneStaysOffTheRightEdge)
{
    DynViz viz;
    viz.setSize (372, 125);
    const auto zoneDrawn = [&] (float thresholdDb)
    {
        viz.params.thresholdDb = thresholdDb;
        // Same mapping as the threshold line, clamped to the plot. The zone is recognised as the
        // gradient fill that starts at this x and spans the plot's full height of 78 px from y =
        // 26. For 5.5 dB the start is 342.6, which leaves 2.4 px to the edge at 345.
        const float xt = 27.0f + 318.0f * juce::jlimit (0.0f, 1.0f, (thresholdDb + 60.0f) / 66.0f);
        for (const auto& fill : dynVizFills (viz))
            if (fill.fill.isGradient() && std::abs (fill.bounds.getX() - xt) < 0.01f && fill.bounds.getY() == 26.0f &&
                fill.bounds.getHeight() == 78.0f)
                return true;
        return false;
    };
    EXPECT_TRUE (zoneDrawn (-18.0f));
    EXPECT_TRUE (zoneDrawn (5.5f));  // 2.4 px from the edge
    EXPECT_FALSE (zoneDrawn (5.6f)); // 1.9 px
    EXPECT_FALSE (zoneDrawn (6.0f));
}

TEST (DynamicsVisualizerText, HeaderAndBayReadouts)
{
    DynViz viz;
    viz.setSize (372, 125);
    // The order is input, output, gain reduction and ceiling reduction. An output of -0.04 dB is
    // to be shown as a plain 0, without a minus sign.
    viz.smoothedMeters = {-12.0f, -0.04f, -4.0f, 0.0f};
    auto text = dynVizTexts (viz);
    EXPECT_TRUE (text.contains ("THR-18.0GR-4.0OUT0")) << text.all();
    EXPECT_TRUE (text.contains ("KNEE6.0MIX100%")) << text.all();
    EXPECT_FALSE (text.contains ("-48")) << "no grid numbers in the compact view";

    // Input at -99, output at -150 and a threshold of -99.5 must all read as -inf, while a
    // reduction of zero remains a number.
    viz.smoothedMeters = {-99.0f, -150.0f, 0.0f, 0.0f};
    viz.params.thresholdDb = -99.5f;
    EXPECT_TRUE (dynVizTexts (viz).contains ("THR-infGR0OUT-inf"));

    viz.setSize (900, 360);
    viz.viewMode = 1;
    // viewMode was written directly after the resize, so the layout is marked as outdated and the
    // next paint works it out for the expanded view.
    viz.layoutValid = false;
    viz.params.thresholdDb = -18.0f;
    viz.params.mix = -0.35f;
    text = dynVizTexts (viz);
    EXPECT_TRUE (text.contains ("THR-18.0 dBRATIO4.0 : 1CEIL-1.0 dBIN-inf dBGR0.0 dBOUT-inf dB")) << text.all();
    EXPECT_TRUE (text.contains ("KNEE6.0 dBMODECLEAN / FULLCLIPSOFTAUTOMAKEUPMIX-35%")) << text.all();
    EXPECT_TRUE (text.contains ("-48")) << "grid numbers beside a plot wider than 430 px";

    // Mode 3 adds the band count to the mode's name, taken from the default band mode. The clip
    // value has no name of its own and must give UNKNOWN instead of failing.
    viz.params.mode = 3;
    viz.params.clip = 7;
    viz.params.autoMakeup = false;
    text = dynVizTexts (viz);
    EXPECT_TRUE (text.contains ("MODEUP/DN MB / 3-BANDCLIPUNKNOWNAUTOMANUAL")) << text.all();

    viz.setSize (500, 360); // a plot of 352 px
    EXPECT_FALSE (dynVizTexts (viz).contains ("-48"));
}

TEST (DynamicsVisualizerText, MultibandMarkersChipsAndPlates)
{
    DynVizRig rig (900, 360);
    // Set before setThreeBands, which rebuilds the layout and so has to know the view already.
    rig.viz.viewMode = 1;
    rig.setThreeBands();
    rig.viz.params.highTrimDb = 3.0f;
    const auto plot = rig.viz.plotBounds, bay = rig.viz.multibandBayBounds;
    const auto text = dynVizTexts (rig.viz);
    // The marker's plate and the chip show the same text once blanks are removed, for example
    // LOW/MID120Hz. They can be told apart only by where the first glyph lies, so one lambda
    // counts inside the plot and the next inside the bay.
    const auto inPlot = [&] (const juce::String& wanted)
    {
        int n = 0;
        for (const auto& p : dynVizOccurrences (text, wanted))
            n += plot.contains (p) ? 1 : 0;
        return n;
    };
    const auto inBay = [&] (const juce::String& wanted)
    {
        int n = 0;
        for (const auto& p : dynVizOccurrences (text, wanted))
            n += bay.contains (p) ? 1 : 0;
        return n;
    };
    EXPECT_EQ (inPlot ("LOW / MID120 Hz"), 1) << text.all();
    EXPECT_EQ (inPlot ("MID / HIGH2.50 kHz"), 1);
    EXPECT_EQ (inBay ("LOW/MID120Hz"), 1);
    EXPECT_EQ (inBay ("MID/HIGH2.50k"), 1);
    // The texts of the three trim chips run together in drawing order, and a raised trim carries
    // its plus sign. The plate on the plot has none, so HIGH 3.0 cannot match the chip.
    EXPECT_EQ (inBay ("LOW0.0MID0.0HIGH+3.0"), 1);
    EXPECT_EQ (inPlot ("HIGH 3.0"), 1);
    EXPECT_EQ (inBay ("UP/DN0%"), 1);
    EXPECT_EQ (inPlot ("1.0k"), 1) << "the frequency grid";

    const auto bands = rig.viz.bandGeometry (2);
    // A logarithmic axis from 20 Hz to 20 kHz: 120 / 20 = 6 out of 1000, which is 0.2594 of the
    // width, or x = 269.1 on a plot of 752 px that starts at 74.
    EXPECT_NEAR (bands.x1, plot.getX() + plot.getWidth() * std::log (6.0f) / std::log (1000.0f), 1.0e-3f);

    // Crossovers close together, or at the ends of the axis.
    rig.viz.params.lowCrossoverHz = 400.0f;
    rig.viz.params.highCrossoverHz = 500.0f;
    auto close = rig.viz.bandGeometry (2);
    // On the axis 400 and 500 Hz are just 24 px apart on this plot. The second marker is pushed to
    // 46 px from the first so that both remain legible and can be grabbed.
    EXPECT_FLOAT_EQ (close.x2, close.x1 + 46.0f);
    rig.viz.params.lowCrossoverHz = 20.0f;
    // 20 Hz would put the marker on the plot's left edge. The markers are held inside: the low one
    // 24 px from the left and 38 px from the right, the high one 24 px from the right.
    EXPECT_FLOAT_EQ (rig.viz.bandGeometry (2).x1, plot.getX() + 24.0f);
    rig.viz.params.lowCrossoverHz = 20000.0f;
    EXPECT_FLOAT_EQ (rig.viz.bandGeometry (2).x1, plot.getRight() - 38.0f);
    rig.viz.params.lowCrossoverHz = 120.0f;
    rig.viz.params.highCrossoverHz = 20000.0f;
    EXPECT_FLOAT_EQ (rig.viz.bandGeometry (2).x2, plot.getRight() - 24.0f);
}

TEST (DynamicsVisualizerText, TwoBandsAndTheEngineStillSplitting)
{
    DynVizRig rig (900, 360);
    rig.viz.viewMode = 1;
    rig.setThreeBands();
    rig.viz.params.bandMode = 1;
    auto text = dynVizTexts (rig.viz);
    const auto splits = dynVizOccurrences (text, "SPLIT");
    ASSERT_EQ (splits.size(), 2u) << text.all(); // the marker's plate and chip 1
    // At sqrt (120 * 2500), in six significant digits.
    EXPECT_TRUE (text.contains ("SPLIT547.723 Hz")) << text.all();
    EXPECT_TRUE (text.contains ("SPLIT547.723Hz"));
    // The split lies at the geometric mean, the middle between the two crossovers on a logarithmic
    // axis.
    EXPECT_NEAR (rig.viz.bandGeometry (1).split, std::sqrt (120.0f * 2500.0f), 1.0e-3f);
    EXPECT_FALSE (text.contains ("MID"));
    // With two bands the middle chip is missing, so LOW is followed directly by HIGH.
    EXPECT_TRUE (text.contains ("LOW0.0HIGH0.0"));

    rig.viz.params.bandMode = 0;
    rig.viz.params.multiband = false;
    rig.viz.telemetry.multiband = true;
    text = dynVizTexts (rig.viz);
    for (const char* absent : {"SPLIT", "LOW", "HIGH", "UP/DN", "KNEE", "1.0k"})
        EXPECT_FALSE (text.contains (absent)) << absent << ": " << text.all();
    // The traces are still drawn: the output one in the mode's colour, over the whole plot.
    int accentStrokes = 0;
    // The mode is still 3 from setThreeBands. A single match means one continuous stroke and not
    // one piece per band.
    for (const auto& fill : dynVizFills (rig.viz))
        accentStrokes += fill.isColour (DynViz::modeAccent (3).withAlpha (0.62f)) ? 1 : 0;
    EXPECT_EQ (accentStrokes, 1);
}

TEST (DynamicsVisualizerDimming, StaleBypassLimitAndReductionBar)
{
    DynViz viz;
    viz.setSize (372, 125);
    // The manual clock makes the age of the telemetry exact; with real time the step from 500 to
    // 501 ms could not be tested.
    viz.clock = &dynVizManualClock;
    // The cast selects the overload that takes an 8-bit alpha. A plain int would be ambiguous
    // between that one and the float version.
    const auto stale = juce::Colours::black.withAlpha ((juce::uint8)0x42);
    const auto bypass = juce::Colours::black.withAlpha ((juce::uint8)0x75);

    dynVizManualNow = 100000;
    EXPECT_EQ (dynVizCountFills (dynVizFills (viz), stale), 0) << "nothing dimmed before the first record";
    viz.hasTelemetry = true;
    // An age of exactly 500 ms still counts as fresh; dimming begins at 501.
    viz.lastTelemetryMs = 100000 - 500;
    EXPECT_EQ (dynVizCountFills (dynVizFills (viz), stale), 0);
    viz.lastTelemetryMs = 100000 - 501;
    EXPECT_EQ (dynVizCountFills (dynVizFills (viz), stale), 1);

    viz.bypassed = true;
    // The telemetry is still 501 ms old, but the bypass veil replaces the stale one, so the
    // picture is not darkened twice. The two widths cover both sides of the plate's limit: 0.62 *
    // 372 = 230.6 is cut to 170, and 0.62 * 200 = 124 stays.
    for (const int width : {372, 200})
    {
        viz.setSize (width, 125);
        const auto fills = dynVizFills (viz);
        EXPECT_EQ (dynVizCountFills (fills, stale), 0);
        EXPECT_EQ (dynVizCountFills (fills, bypass), 1);
        bool plate = false;
        for (const auto& fill : fills)
            if (fill.isColour (juce::Colour (0xd9020409)))
                plate = std::abs (fill.bounds.getWidth() - juce::jmin (0.62f * (float)width, 170.0f)) < 0.01f &&
                        std::abs (fill.bounds.getHeight() - 32.0f) < 0.01f;
        EXPECT_TRUE (plate) << width;
    }
    EXPECT_TRUE (dynVizTexts (viz).contains ("RIRAR BYPASSED"));
    viz.bypassed = false;
    viz.setSize (372, 125);

    // Limit: a red ceiling 2.25 px wide with three glow lines; otherwise amber with two.
    // Line widths to a hundredth of a pixel, in drawing order.
    const auto ceilingStrokes = [&] (juce::uint32 rgb)
    {
        std::vector<int> widths;
        // Alpha is masked out because glow lines and the line itself share a colour and differ in
        // opacity. Wide and flat fills are the horizontal lines across the plot of 318 px; their
        // height is the stroke width, stored as whole hundredths so that lists compare exactly.
        for (const auto& fill : dynVizFills (viz))
            if (fill.fill.isColour() && (fill.fill.colour.getARGB() & 0xffffffu) == rgb &&
                fill.bounds.getWidth() > 300.0f && fill.bounds.getHeight() < 3.0f)
                widths.push_back (juce::roundToInt (fill.bounds.getHeight() * 100.0f));
        return widths;
    };
    viz.params.mode = 4;
    EXPECT_EQ (ceilingStrokes (0xff4a3a), (std::vector<int> {200, 200, 200, 225}));
    viz.params.mode = 0;
    // The 0 dB line first (amber too), then two glow lines and the line.
    EXPECT_EQ (ceilingStrokes (0xffb03a), (std::vector<int> {90, 125, 125, 145}));

    // The ceiling-reduction bar appears only beyond 0.18 dB.
    for (const auto& [reduction, drawn] : {std::pair<float, bool> {-0.18f, false}, {0.0f, false}, {-0.2f, true}})
    {
        // The mode is 0 again at this point, so the bar depends on the reduction and not on Limit
        // being chosen.
        viz.smoothedMeters[3] = reduction;
        EXPECT_EQ (dynVizCountFills (dynVizFills (viz), juce::Colour (0xf0ff4a3a)), drawn ? 1 : 0) << reduction;
    }
}

TEST (DynamicsVisualizerShape, ChamferedOutline)
{
    const auto path = DynViz::makeChamferedRect ({10.0f, 20.0f, 100.0f, 20.0f}, 16.0f);
    // The cut is limited to 0.45 of the height: 9.
    EXPECT_EQ (path.getBounds(), dynVizRect (10, 20, 100, 20));
    // The cut removes points whose distances from the corner add up to less than 9. This one adds
    // up to 1 and is outside; the next two add up to 10 and are inside, which a cut of the full 16
    // would not allow.
    EXPECT_FALSE (path.contains (10.5f, 20.5f));
    EXPECT_TRUE (path.contains (19.5f, 20.5f));
    EXPECT_TRUE (path.contains (10.5f, 29.5f));
    EXPECT_TRUE (path.contains (20.0f, 30.0f));
    // An empty rectangle must give an empty outline.
    EXPECT_TRUE (DynViz::makeChamferedRect ({0.0f, 0.0f, 0.0f, 0.0f}, 4.0f).getBounds().isEmpty());
}

// Rows 1 and 9: Punch compact and expanded with meters at -12 / -6 and 4 dB of reduction,
// expanded three bands with chips and spectra, and the bypass plate.
TEST (DynamicsVisualizerGallery, PunchThreeBandsAndBypass)
{
    for (const int row : {0, 8})
    {
        CustomLookAndFeel look;
        look.loadTheme (registry()[(size_t)row]);
        // Large enough for the rightmost and lowest picture: 400 + 900 = 1300 and 390 + 360 = 750.
        juce::Image sheet (juce::Image::ARGB, 1320, 760, true);
        juce::Graphics g (sheet);
        g.fillAll (look.findColour (juce::ResizableWindow::backgroundColourId));

        const auto feed = [] (DynViz& viz, int mode)
        {
            viz.params.mode = mode;
            // The ceiling reduction is fed in mode 4 only, so its bar shows up in that picture.
            viz.smoothedMeters = {-12.0f, -6.0f, -4.0f, mode == 4 ? -3.0f : 0.0f};
            viz.hasTelemetry = true;
            // Stamped with the display's own clock so that the pictures are not covered by the
            // veil for stale telemetry.
            viz.lastTelemetryMs = (std::int64_t)viz.clock();
            dynVizFeedBands (viz, -34.0f, 28.0f, 5.0f, 7.0f);
        };
        const auto place = [&] (DynViz& viz, int x, int y)
        {
            // The look is attached just for the painting and taken off again, so no display keeps
            // a pointer to it. The image is returned because some callers check its pixels.
            viz.setLookAndFeel (&look);
            const auto image = orlune::test::ui::paintToImage (viz);
            g.drawImageAt (image, x, y);
            viz.setLookAndFeel (nullptr);
            return image;
        };

        DynViz compact;
        compact.setSize (372, 125);
        feed (compact, 1);
        const auto compactImage = place (compact, 10, 10);
        // The curve in Punch's colour is drawn on the plot.
        EXPECT_LT (orlune::test::ui::nearestDistance (compactImage, compact.plotBounds.toNearestInt(),
                                                      DynViz::modeAccent (1)),
                   40);

        DynViz bypassed;
        bypassed.setSize (372, 125);
        feed (bypassed, 4);
        bypassed.bypassed = true;
        place (bypassed, 10, 145);

        DynViz compactBands;
        compactBands.setSize (372, 125);
        feed (compactBands, 3);
        compactBands.params.bandMode = 2;
        compactBands.params.multiband = true;
        compactBands.params.highTrimDb = 3.0f;
        place (compactBands, 10, 280);

        DynViz expanded;
        expanded.setSize (900, 360);
        expanded.viewMode = 1;
        feed (expanded, 1);
        place (expanded, 400, 10);

        DynViz expandedBands;
        expandedBands.setSize (900, 360);
        expandedBands.viewMode = 1;
        feed (expandedBands, 3);
        expandedBands.params.bandMode = 2;
        expandedBands.params.multiband = true;
        expandedBands.params.highTrimDb = 3.0f;
        expandedBands.params.lowTrimDb = -4.0f;
        const auto bandsImage = place (expandedBands, 400, 390);
        // The chips are drawn in the bay.
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (bandsImage, expandedBands.multibandBayBounds.toNearestInt(),
                                                               juce::Colour (0xe0020409), 40),
                   500);

        // The part of the theme's key after its first dot goes into the file name, so a key "a.b"
        // gives "b" and the two themes do not overwrite each other's sheet.
        const auto key = registry()[(size_t)row].key.fromFirstOccurrenceOf (".", false, false);
        orlune::test::ui::writeToGallery (sheet, "fx-dynamics-display-" + key + ".png");
    }
}

// The cached frame, screen and grid look as drawn directly, and follow the mode and the view.
TEST (DynamicsVisualizerShape, CachedBackdropMatchesDirectDrawing)
{
    DynViz viz;
    const auto picture = [&] (bool cached)
    {
        viz.cacheStaticLayers = cached;
        // A software image, so that both ways of painting use the same renderer and pixels can be
        // read back directly.
        juce::Image image (juce::Image::ARGB, viz.getWidth(), viz.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        viz.paint (g);
        return image;
    };
    const auto largestDifference = [] (const juce::Image& a, const juce::Image& b)
    {
        int largest = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                largest = juce::jmax (largest, std::abs ((int)p.getRed() - (int)q.getRed()),
                                      std::abs ((int)p.getGreen() - (int)q.getGreen()),
                                      std::abs ((int)p.getBlue() - (int)q.getBlue()));
            }
        return largest;
    };
    // From one state to the next either the mode or the view changes, not both. A cache that
    // ignored one of them would still show the previous state's picture and fail here.
    for (const auto& [mode, view] : {std::pair<int, int> {0, 0}, {4, 0}, {4, 1}, {2, 1}})
    {
        viz.params.mode = mode;
        viz.viewMode = view;
        viz.setSize (view == 1 ? 900 : 372, view == 1 ? 360 : 125);
        viz.layoutValid = false;
        // A statement of its own, because C++ leaves open which argument of the comparison is
        // painted first. The cached picture compared below therefore comes from a cache that is
        // already filled.
        picture (true); // fills the cache for this state
        EXPECT_LE (largestDifference (picture (true), picture (false)), 3) << mode << " " << view;
    }
}

// The multiband plot composed off-screen looks as drawn directly, in both themes, both views
// and both band counts, with the drag highlight on a chip (the cached bay follows it).
TEST (DynamicsVisualizerShape, ComposedPlotMatchesDirectDrawing)
{
    for (const int row : {0, 8})
    {
        CustomLookAndFeel look;
        look.loadTheme (registry()[(size_t)row]);
        for (const auto& [view, bands] : {std::pair<int, int> {0, 2}, {0, 1}, {1, 2}, {1, 1}})
        {
            DynViz viz;
            viz.setLookAndFeel (&look);
            viz.viewMode = view;
            viz.setSize (view == 1 ? 900 : 372, view == 1 ? 360 : 125);
            viz.params.mode = 3;
            viz.params.bandMode = bands;
            viz.params.multiband = true;
            viz.params.lowTrimDb = -4.0f;
            viz.params.highTrimDb = 3.0f;
            viz.params.lowCrossoverHz = 180.0f;
            viz.params.highCrossoverHz = 3100.0f;
            dynVizFeedBands (viz, -20.0f, 40.0f, 9.0f, 23.0f);
            // Set directly, without a press, so that the highlight is there while the layout and
            // the parameters stay as chosen.
            viz.activeTarget = DynViz::DragTarget::LowTrim;
            // Two bands with the ceiling engaged: the red zone, three glow lines, a lower ceiling.
            viz.telemetry.ceilingHit = bands == 1;
            viz.smoothedMeters = {-12.0f, -6.0f, -4.0f, bands == 1 ? -3.0f : 0.0f};
            viz.params.ceilingDb = bands == 1 ? -4.3f : -1.0f;

            // Painted whole, and inside a clip of several rectangles that leaves out a corner of
            // the frame (the plot still composed) or a piece of the plot (drawn as usual).
            viz.rebuildLayout();
            const auto plot = viz.plotBounds.toNearestInt();
            // Nothing left out, a corner outside the plot, and a piece inside it. The plot starts
            // at x = 27, y = 26 at the earliest, so the 20 x 12 corner never touches it.
            const std::array<juce::Rectangle<int>, 3> leftOut {
                juce::Rectangle<int>(), juce::Rectangle<int> (0, 0, 20, 12),
                juce::Rectangle<int> (plot.getX() + 10, plot.getY() + 10, 20, 20)};
            for (const auto& hole : leftOut)
            {
                const auto picture = [&] (bool cached)
                {
                    viz.cacheStaticLayers = cached;
                    juce::Image image (juce::Image::ARGB, viz.getWidth(), viz.getHeight(), true,
                                       juce::SoftwareImageType());
                    juce::Graphics g (image);
                    g.excludeClipRegion (hole);
                    viz.paint (g);
                    return image;
                };
                picture (true); // fills the caches for this state
                const auto composed = picture (true);
                // An empty rectangle intersects nothing, so composing is expected for the first
                // two cases. Without this check the comparison could pass simply because the plot
                // had been drawn directly both times.
                EXPECT_EQ (viz.plotComposed, !hole.intersects (plot)) << row << " " << view << " " << bands << " " << hole.toString();
                const auto direct = picture (false);
                EXPECT_FALSE (viz.plotComposed);
                int largest = 0;
                for (int y = 0; y < direct.getHeight(); ++y)
                    for (int x = 0; x < direct.getWidth(); ++x)
                    {
                        const auto p = composed.getPixelAt (x, y), q = direct.getPixelAt (x, y);
                        // Alpha is compared as well, since the left-out rectangle has to stay
                        // transparent in both pictures.
                        const int d = juce::jmax (std::abs ((int)p.getRed() - (int)q.getRed()),
                                                  std::abs ((int)p.getGreen() - (int)q.getGreen()),
                                                  std::abs ((int)p.getBlue() - (int)q.getBlue()),
                                                  std::abs ((int)p.getAlpha() - (int)q.getAlpha()));
                        largest = juce::jmax (largest, d);
                    }
                EXPECT_LE (largest, 3) << row << " " << view << " " << bands << " " << hole.toString();
            }
            viz.setLookAndFeel (nullptr);
        }
    }
}
