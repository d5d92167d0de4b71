/*
 * Exercises the grain display of the sampler from its inputs to its drawing. An asset, telemetry
 * and parameter values are put into the view, some by writing its fields directly, and the tests
 * then read back the status word, the peak envelope, the callbacks a drag fires, or the fills and
 * texts one paint produces. Colours come from a style shared between components, so a test that
 * looks for a colour must sync that style before it reads the colour.
 */
#include "ui/sample/GrainFieldView.h"

#include "support/InertAudioProcessor.h"
#include "ui/sample/SamplerStyle.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/RepaintTally.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace grain_field_view_test
{
// A mono asset whose frame i holds `value (i)`.
std::shared_ptr<ORLUNE::Sampling::SampleAsset> rampAsset (int frames, const std::function<float (int)>& value)
{
    // Channel count, length and buffer size are set to agree. A view treats an asset whose length
    // and buffer differ as unplayable, which the envelope test uses on purpose.
    auto asset = std::make_shared<ORLUNE::Sampling::SampleAsset>();
    asset->numChannels = 1;
    asset->lengthSamples = frames;
    asset->buffer.setSize (1, frames);
    for (int i = 0; i < frames; ++i)
        asset->buffer.setSample (0, i, value (i));
    return asset;
}

// A live view at 306 x 120: its plot is 300 x 114 from (3, 3).
struct LiveGrainView : GrainFieldView
{
    LiveGrainView()
    {
        // The plot is inset by 3 px on each side, so x = 3 + 300 * position; the positions and
        // arrow tips expected below rest on this.
        setSize (306, 120);
        setVisible (true); // repaints reach a visible component only
        live = true;
    }
};

TEST (GrainFieldView, StatusWordFirstMatchWins)
{
    struct Case
    {
        const char* name;
        bool live, freeze, valid, telemetryFrozen, anchorPending;
        const char* status;
    };
    // Each row also sets conditions that rank lower, to show that the earlier one wins: "not live"
    // has everything else on and still reads DORMANT. In "engine frozen" the freeze parameter is
    // off and the telemetry alone reports the freeze.
    for (const auto& c : {Case{"not live", false, true, true, true, true, "DORMANT"},
                          Case{"freeze parameter", true, true, false, false, true, "FROZEN"},
                          Case{"engine frozen", true, false, true, true, true, "FROZEN"},
                          Case{"onsets not built", true, false, true, false, true, "ANCHOR PENDING"},
                          Case{"telemetry", true, false, true, false, false, "12 GRAINS  25%"},
                          Case{"no telemetry", true, false, false, false, false, "READY"}})
    {
        SCOPED_TRACE (c.name);
        GrainFieldView view;
        view.live = c.live;
        view.freeze = c.freeze;
        view.telemetryValid = c.valid;
        view.telemetry.freeze = c.telemetryFrozen ? 1 : 0;
        view.telemetry.activeCount = 12;
        // 0.245 is 24.5 %, which the text shows as 25%, so the value is rounded and not cut off.
        view.telemetry.fill = 0.245f; // rounds to 25 %
        auto asset = rampAsset (10, [] (int) { return 0.0f; });
        asset->onsetMapReady = ! c.anchorPending;
        view.setAsset (asset, 1);
        // The anchor is away from zero in every row, which leaves the onset map to decide whether
        // it is pending.
        view.anchor = 0.5f;
        EXPECT_EQ (view.makeStatusText(), c.status);
    }
    GrainFieldView view;
    EXPECT_EQ (view.getTooltip(), "GRAINFIELD - drag horizontally to set Position");
    EXPECT_EQ (view.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::LeftRightResizeCursor));
}

// Every bucket covers at least one frame: 100 frames repeat frames across neighbours, from
// frame 0 on; the same asset and revision again rebuild and repaint nothing.
TEST (GrainFieldView, EnvelopeFromTheSampleOncePerAssetAndRevision)
{
    LiveGrainView view;
    // Frame 0 is negative and the loudest, which shows that the envelope keeps magnitudes: -0.9
    // must appear as 0.9.
    auto asset = rampAsset (100, [] (int i) { return i == 0 ? -0.9f : 0.01f * (float)i; });
    int repaints = 0;
    // The component takes ownership of the tally, and the tally counts into `repaints`.
    view.setCachedComponentImage (new orlune::test::ui::RepaintTally (repaints));
    repaints = 0; // installing the tally repaints
    view.setAsset (asset, 7);
    view.setAsset (asset, 7);
    // Two identical calls give one repaint: the second finds the same asset and revision and does
    // nothing.
    EXPECT_EQ (repaints, 1);
    for (int bucket : {0, 1, 2})
        EXPECT_FLOAT_EQ (view.peakEnvelope[(size_t)bucket], 0.9f) << bucket;
    // Bucket b starts at frame b * 100 / 256, rounded down: buckets 0 to 2 give 0, bucket 3 gives
    // 1, and bucket 255 gives 99, whose value is 0.99.
    EXPECT_FLOAT_EQ (view.peakEnvelope[3], 0.01f); // frame 1
    EXPECT_FLOAT_EQ (view.peakEnvelope[255], 0.99f);
    view.setAsset (asset, 8);
    // The asset is the same object, so the new revision number alone causes this second repaint.
    EXPECT_EQ (repaints, 2);

    // A sample the players cannot read leaves the envelope flat.
    auto broken = rampAsset (100, [] (int) { return 0.5f; });
    // One frame short of the buffer's 100, so length and buffer disagree.
    broken->lengthSamples = 99;
    view.setAsset (broken, 9);
    EXPECT_FALSE (view.hasPlayableSample());
    EXPECT_EQ (view.peakEnvelope[0], 0.0f);
    // Removing the tally here deletes it while `repaints` still exists. The local counter is
    // destroyed before the view, so a tally left in place would outlive what it counts into.
    view.setCachedComponentImage (nullptr);
}

TEST (GrainFieldView, PressesAndDragsSetThePositionClampedToTheEnds)
{
    LiveGrainView view;
    view.setAsset (rampAsset (1000, [] (int) { return 0.2f; }), 1);
    // All callbacks write into one list, so their order is tested along with their values.
    std::vector<std::string> calls;
    view.onPositionGestureStart = [&] { calls.push_back ("start"); };
    view.onPositionChanged = [&] (float p) { calls.push_back (juce::String (p, 3).toStdString()); };
    view.onPositionGestureEnd = [&] { calls.push_back ("end"); };
    view.onClickWithoutSample = [&] { calls.push_back ("load"); };
    view.onPopupMenuClick = [&] { calls.push_back ("menu"); };
    using orlune::test::ui::mouseEventAt;

    // Plot x runs from 3 to 303: 1 lies left of it and clamps to 0, 153 is 3 + 150 and gives 0.5,
    // and 400 clamps to 1. The press itself already sets a position, and the release adds only
    // "end".
    view.mouseDown (mouseEventAt (view, {1.0f, 50.0f}));
    view.mouseDrag (mouseEventAt (view, {153.0f, 50.0f}));
    view.mouseDrag (mouseEventAt (view, {400.0f, 50.0f}));
    view.mouseUp (mouseEventAt (view, {400.0f, 50.0f}));
    EXPECT_EQ (calls, (std::vector<std::string>{"start", "0.000", "0.500", "1.000", "end"}));
    EXPECT_EQ (view.position, 1.0f);

    calls.clear();
    // The right button opens the menu and starts no gesture.
    view.mouseDown (mouseEventAt (view, {50.0f, 50.0f}, juce::ModifierKeys::rightButtonModifier));
    view.live = false; // dormant: no drag
    view.mouseDown (mouseEventAt (view, {50.0f, 50.0f}));
    view.live = true;
    view.setEnabled (false);
    view.mouseDown (mouseEventAt (view, {50.0f, 50.0f}));
    // No press began a gesture, so this release must not send an "end" that has no "start".
    view.mouseUp (mouseEventAt (view, {50.0f, 50.0f}));
    EXPECT_EQ (calls, (std::vector<std::string>{"menu"}));
    view.setEnabled (true);

    // No sample: the press asks for one and starts nothing.
    view.setAsset (nullptr, 2);
    // The request to load comes once, on the press; the release after it is silent.
    view.mouseDown (mouseEventAt (view, {50.0f, 50.0f}));
    view.mouseUp (mouseEventAt (view, {50.0f, 50.0f}));
    EXPECT_EQ (calls, (std::vector<std::string>{"menu", "load"}));

    // Too small for a plot: the drag starts and ends but never moves the position.
    calls.clear();
    view.setAsset (rampAsset (10, [] (int) { return 0.2f; }), 3);
    // 5 px less the 6 px of inset leaves no width to divide by. The gesture still has to be
    // closed, or its owner would stay in a drag.
    view.setSize (5, 5);
    view.mouseDown (mouseEventAt (view, {2.0f, 2.0f}));
    view.mouseUp (mouseEventAt (view, {2.0f, 2.0f}));
    EXPECT_EQ (calls, (std::vector<std::string>{"start", "end"}));
}

// The fills of one paint of the view.
std::vector<orlune::test::ui::RecordedFill> paintFills (GrainFieldView& view)
{
    // Paints at the view's current size, so a test that resizes the view gets fills for the new
    // plot.
    return orlune::test::ui::recordFills (view.getWidth(), view.getHeight(), [&view] (juce::Graphics& g) { view.paint (g); });
}

TEST (GrainFieldView, ScanArrowLengthAndDirection)
{
    // Must come before the colour is read: the material is shared, and the paint below has to use
    // the one `head` was taken from.
    SamplerStyle::syncFromComponent (juce::Component());
    const auto head = SamplerStyle::material().warmAccentHot.withAlpha ((juce::uint8)0x9E);
    struct Case
    {
        const char* name;
        int width;
        float scanRate;
        int direction;
        bool right;
        float tipX; // where the arrowhead's point lies
    };
    // Plot x 3, width = view width - 6, scan centre at half of it.
    for (const auto& c : {Case{"rate 4 on 300: 66 px", 306, 4.0f, 0, true, 153.0f + 66.0f},
                          Case{"rate -1 on 300: 30 px left", 306, -1.0f, 0, false, 153.0f - 30.0f},
                          Case{"still, reverse: left", 306, 0.0f, 1, false, 153.0f - 18.0f},
                          Case{"narrow plot: at least 8 px", 106, 0.0f, 0, true, 53.0f + 8.0f}})
    {
        SCOPED_TRACE (c.name);
        LiveGrainView view;
        view.setSize (c.width, 120);
        view.scanRate = c.scanRate;
        view.direction = c.direction;
        int heads = 0;
        for (const auto& fill : paintFills (view))
            if (fill.isColour (head) && fill.bounds.getHeight() > 5.0f) // the head, not the shaft
            {
                ++heads;
                // The tip is the outer edge of the head: its right side when pointing right, its
                // left side when pointing left.
                EXPECT_NEAR (c.right ? fill.bounds.getRight() : fill.bounds.getX(), c.tipX, 0.6f);
            }
        // Also guards the loop above, which would pass without checking anything if no fill had
        // the colour.
        EXPECT_EQ (heads, 1);
    }

    LiveGrainView frozen;
    frozen.freeze = true;
    for (const auto& fill : paintFills (frozen))
        EXPECT_FALSE (fill.isColour (head)) << "no arrow while frozen";
}

TEST (GrainFieldView, DrawsAtMost32GrainsAndNoneWithoutTelemetry)
{
    // Recognises a grain by the size of its fill, about 3.6 px square, and not by colour. Another
    // fill of that size would be counted too, and a change of the dot size needs a change here.
    const auto dots = [] (GrainFieldView& view)
    {
        int count = 0;
        for (const auto& fill : paintFills (view))
            if (std::abs (fill.bounds.getWidth() - 3.6f) < 0.3f && std::abs (fill.bounds.getHeight() - 3.6f) < 0.3f)
                ++count;
        return count;
    };
    LiveGrainView view;
    // The count claims 40 while only 32 entries are filled, so the paint has to stop at 32 and not
    // trust the count. The positions run from 0 to 0.62 in steps of 0.02.
    view.telemetry.grainCount = 40;
    for (int i = 0; i < 32; ++i)
        view.telemetry.grains[(size_t)i] = {0.02f * (float)i, 0.5f, 0.1f, 0.0f};
    view.telemetryValid = true;
    EXPECT_EQ (dots (view), 32);
    // The grains are still stored; clearing this flag alone must hide them.
    view.telemetryValid = false;
    EXPECT_EQ (dots (view), 0);
    view.telemetryValid = true;
    view.displayMode = 1; // compact: strokes only
    EXPECT_EQ (dots (view), 0);
}

TEST (GrainFieldView, TitleStatusAndTheEmptyInvitation)
{
    // Live with neither sample nor telemetry, which is why the status reads READY next to the
    // invitation.
    LiveGrainView view;
    auto drawn = orlune::test::ui::recordText (view.getWidth(), view.getHeight(), [&view] (juce::Graphics& g) { view.paint (g); });
    EXPECT_TRUE (drawn.contains ("LOAD SAMPLE SOURCE"));
    EXPECT_TRUE (drawn.contains ("GRAINFIELD"));
    EXPECT_TRUE (drawn.contains ("READY"));

    // A sample is loaded first, so the missing text is due to the compact mode and not to an empty
    // view.
    view.setAsset (rampAsset (1000, [] (int i) { return 0.001f * (float)i; }), 1);
    view.displayMode = 1;
    drawn = orlune::test::ui::recordText (view.getWidth(), view.getHeight(), [&view] (juce::Graphics& g) { view.paint (g); });
    EXPECT_TRUE (drawn.all().isEmpty()) << "compact: no title, no status";
}

// What the owners copy in: raw values clamped to the view's ranges, defaults for missing
// parameters, and whether anything changed.
TEST (GrainFieldView, ReadsTheGrainParametersClamped)
{
    orlune::test::InertAudioProcessor processor{"GrainView"};
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Spray and anchor are left out on purpose, to show what the view does about a missing
    // parameter. The range of -10 to 10 is wider than the view's own limits, so the tree passes
    // values on that the view must clamp itself.
    for (const char* suffix : {"POSITION", "SIZE_MS", "SCAN_RATE", "DIRECTION", "COHERENCE", "FREEZE"})
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{"OSC2_GRAIN_" + juce::String (suffix), 1},
                                                                 suffix, juce::NormalisableRange<float> (-10.0f, 10.0f),
                                                                 0.0f));
    juce::AudioProcessorValueTreeState tree (processor, nullptr, "PARAMS_V2", std::move (layout));
    const auto set = [&tree] (const char* suffix, float value)
    {
        auto* p = tree.getParameter ("OSC2_GRAIN_" + juce::String (suffix));
        // setValueNotifyingHost takes a normalised value: with this range 0 becomes 0.5 and 10
        // becomes 1.
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    };
    GrainFieldView view;
    struct Case
    {
        float direction, size, scan, coherence;
        int expectedDirection;
        float expectedSize, expectedScan, expectedCoherence;
    };
    // The first row passes the upper limit of scan (10 becomes 4) and the lower ones of size (2
    // becomes 5) and coherence (-1 becomes 0); 3.7 is read as direction 3. The second row passes
    // the lower limits of direction and scan and keeps size and coherence as given.
    for (const auto& c : {Case{3.7f, 2.0f, 10.0f, -1.0f, 3, 5.0f, 4.0f, 0.0f}, Case{-1.0f, 10.0f, -10.0f, 0.4f, 0, 10.0f, -4.0f, 0.4f}})
    {
        set ("DIRECTION", c.direction);
        set ("SIZE_MS", c.size);
        set ("SCAN_RATE", c.scan);
        set ("COHERENCE", c.coherence);
        // Freeze is a switch read from a float: 0.6 counts as on.
        set ("FREEZE", 0.6f);
        // The 2 selects the parameters whose names begin with "OSC2_GRAIN_". The result is true in
        // both rows because the second differs from what the first left in the view.
        EXPECT_TRUE (view.readParameters (tree, 2));
        EXPECT_EQ (view.direction, c.expectedDirection);
        EXPECT_FLOAT_EQ (view.sizeMs, c.expectedSize);
        EXPECT_FLOAT_EQ (view.scanRate, c.expectedScan);
        // Compared with a tolerance, as 0.4 goes to the 0 to 1 scale and back before the view
        // reads it.
        EXPECT_NEAR (view.coherence, c.expectedCoherence, 1.0e-5f);
        EXPECT_TRUE (view.freeze);
        EXPECT_FLOAT_EQ (view.spray, 0.08f) << "missing: its default";
        EXPECT_FLOAT_EQ (view.anchor, 0.0f);
    }
    // Reads the second row's values again. Clamped values are compared with clamped ones here:
    // were the raw -10 compared with the stored -4, every read would look like a change.
    EXPECT_FALSE (view.readParameters (tree, 2)) << "nothing changed";
}
} // namespace grain_field_view_test
