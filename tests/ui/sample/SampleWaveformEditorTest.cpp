/*
 * Drives the waveform editor and the overview strip with synthetic mouse, wheel and file drag
 * events and checks what reaches the marker parameters, the view range and the callbacks. The
 * fixture waits for the peaks of a sample with known zero crossings before it hands the sample to
 * the editor, because snapping depends on them. Its helpers turn sample positions into pixels of
 * the full view, so a test can state a drag in values. The parameters and the readout mode outlive
 * a single test and are therefore reset before and after each one.
 */
#include "ui/editor/EditorTestFixture.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/sample/SampleOverviewStrip.h"
#include "ui/sample/SampleWaveformEditor.h"
#include "ui/support/ContrastCensus.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RecordingGestureAdapter.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace sample_waveform_editor_test
{
// Counts the writes and gestures of one parameter.
struct ParameterWrites final : juce::AudioProcessorParameter::Listener
{
    // Listens from construction to destruction, so the parameter must outlive it. It counts each
    // notified change, those of setMarkers included, which is why the tests set the markers first
    // and create it afterwards.
    explicit ParameterWrites (juce::AudioProcessorParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }
    ~ParameterWrites() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override { ++writes; }
    void parameterGestureChanged (int, bool starting) override { starting ? ++begins : ++ends; }

    juce::AudioProcessorParameter& parameter;
    int writes = 0, begins = 0, ends = 0;
};

// An editor at 420 x 200 (waveform area x 10 .. 410) on slot 1 of the suite's processor, with
// the marker parameters at their defaults and a loaded sample of 48000 frames at 48 kHz whose
// signal is positive but for zeros at frames 10000 and 30000.
class SampleWaveformEditorTest : public EditorTestFixture
{
protected:
    // The base fixture runs first. A failed wait for the peaks is fatal, so the test body is then
    // skipped and does not run on an editor without peaks.
    void SetUp() override
    {
        EditorTestFixture::SetUp();
        setMarkers (0.0f, 1.0f, 0.0f, 1.0f);
        OrluneReadouts::modeStorage() = OrluneReadouts::native;
        cache.startThread();
        auto built = std::make_shared<ORLUNE::Sampling::SampleAsset>();
        built->numChannels = 1;
        built->lengthSamples = 48000;
        built->sampleRate = 48000.0;
        built->buffer.setSize (1, 48000);
        for (int i = 0; i < 48000; ++i)
            built->buffer.setSample (0, i, (i == 10000 || i == 30000) ? 0.0f : 0.5f);
        asset = built;
        cache.setAsset (asset);
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return cache.isReady(); }));
        editor.setSize (420, 200);
        editor.setSlotState (loadedState (48000, 1), asset);
    }

    // The gesture is cancelled first, so that no open drag is left while the markers go back to
    // their defaults.
    void TearDown() override
    {
        editor.cancelActiveGesture();
        setMarkers (0.0f, 1.0f, 0.0f, 1.0f);
        OrluneReadouts::modeStorage() = OrluneReadouts::native;
    }

    static MirewhelpAudioProcessor::SampleSlotUIState loadedState (int64_t frames, int channels)
    {
        MirewhelpAudioProcessor::SampleSlotUIState state;
        state.status = MirewhelpAudioProcessor::SampleSlotUIState::Loaded;
        state.lengthSamples = frames;
        state.numChannels = channels;
        state.sourceSampleRate = 48000.0;
        state.revision = 1;
        return state;
    }

    // Dereferenced without a check: the id must name an existing parameter.
    static juce::RangedAudioParameter& parameter (const char* id) { return *processor->getValueTreeState().getParameter (id); }
    // The value in the parameter's own range, not normalised.
    static float value (const char* id) { return processor->getValueTreeState().getRawParameterValue (id)->load(); }
    static void setMarkers (float s, float e, float ls, float le)
    {
        for (auto [id, v] : {std::pair{"OSC1_SAMPLE_START", s}, {"OSC1_SAMPLE_END", e}, {"OSC1_SAMPLE_LOOP_START", ls},
                             {"OSC1_SAMPLE_LOOP_END", le}})
            parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (v));
    }

    // Holds for the full, unmirrored view only: 0 gives 10, 0.25 gives 110 and 1 gives 410.
    static float xOf (float v) { return 10.0f + v * 400.0f; }
    // Divides by the last frame's index, not by the frame count, so frame 47999 falls exactly on x
    // 410. Frame 10500 is 0.21875 of the sample and lands near x 97.5.
    static float xOfFrame (int64_t frame) { return xOf ((float)frame / 47999.0f); }

    // Presses at `from`, drags to each x and releases there.
    void drag (float from, std::initializer_list<float> to, juce::ModifierKeys mods = {})
    {
        using orlune::test::ui::syntheticMouseEvent;
        const juce::Point<float> press (from, 100.0f);
        // The press carries no modifiers; `mods` applies to the moves and the release only.
        editor.mouseDown (syntheticMouseEvent (editor, press, press, {}));
        juce::Point<float> at = press;
        for (float x : to)
        {
            at = {x, 100.0f};
            editor.mouseDrag (syntheticMouseEvent (editor, at, press, mods));
        }
        editor.mouseUp (syntheticMouseEvent (editor, at, press, mods));
    }

    // Declared before the editor, which holds a pointer to it, so that it is destroyed later.
    SamplePeakCache cache;
    // Built together with the fixture object, before SetUp runs, so the suite's processor has to
    // exist by then.
    SampleWaveformEditor editor{*processor, processor->getValueTreeState(), 1, &cache};
    std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset;
};

// Start and end keep 0.001 between them: with the end at 0.6 the start stops at 0.599. The loop
// markers keep 0.0006 from each other, so 0.5 gives 0.4994, and the loop start keeps the same gap
// below the end. Two limits have no gap: the loop start may lie on the start, 0.2, and the loop
// end on the end, 0.7.
TEST_F (SampleWaveformEditorTest, DragsClampEachMarkerAgainstTheOthers)
{
    struct Case
    {
        const char* name;
        float s, e, ls, le;
        const char* id;
        float from, to, expected;
    };
    // Alt keeps zero crossings and whole frames out of the expected values, so that only the clamp
    // shows.
    const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);
    const Case cases[] = {
        {"start past the end", 0.1f, 0.6f, 0.3f, 0.5f, "OSC1_SAMPLE_START", 0.1f, 0.9f, 0.599f},
        {"end below the start", 0.4f, 0.9f, 0.5f, 0.7f, "OSC1_SAMPLE_END", 0.9f, 0.05f, 0.401f},
        {"loop start past the loop end", 0.1f, 0.8f, 0.3f, 0.5f, "OSC1_SAMPLE_LOOP_START", 0.3f, 0.95f, 0.4994f},
        {"loop start past the end", 0.1f, 0.45f, 0.3f, 0.7f, "OSC1_SAMPLE_LOOP_START", 0.3f, 0.95f, 0.4494f},
        {"loop start under the start", 0.2f, 0.8f, 0.4f, 0.6f, "OSC1_SAMPLE_LOOP_START", 0.4f, 0.0f, 0.2f},
        {"loop end under the loop start", 0.1f, 0.7f, 0.3f, 0.5f, "OSC1_SAMPLE_LOOP_END", 0.5f, 0.0f, 0.3006f},
        {"loop end past the end", 0.1f, 0.7f, 0.3f, 0.5f, "OSC1_SAMPLE_LOOP_END", 0.5f, 0.99f, 0.7f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setMarkers (c.s, c.e, c.ls, c.le);
        ParameterWrites writes (parameter (c.id));
        // Goes halfway first and then to the target, so the clamp is met over two moves while the
        // begin and end counts must still be one each.
        drag (xOf (c.from), {xOf ((c.from + c.to) * 0.5f), xOf (c.to)}, alt);
        EXPECT_NEAR (value (c.id), c.expected, 2.0e-5f);
        EXPECT_EQ (writes.begins, 1);
        EXPECT_EQ (writes.ends, 1);
    }
}

// Frame 10000 is zero and 10001 is the first frame after it, and both count as crossings; the same
// holds at 30000. The end and the loop end stand on the same spot in these drags, and the press
// takes the end.
TEST_F (SampleWaveformEditorTest, DragsSnapToZeroCrossingsUnlessAltAndShiftMovesAFifthOfTheWay)
{
    const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier), alt (juce::ModifierKeys::altModifier);
    // The crossings are 10000, 10001, 30000 and 30001.
    drag (xOf (1.0f), {xOfFrame (10500)});
    // 10500 lies 500 frames from 10000 and 499 from 10001, so the later one wins.
    EXPECT_NEAR (value ("OSC1_SAMPLE_END"), 10001.0f / 47999.0f, 1.0e-6f);

    setMarkers (0.0f, 1.0f, 0.0f, 1.0f);
    // The nearest crossing, 10001, is 2499 frames away, so the marker stays on the pointer's
    // frame.
    drag (xOf (1.0f), {xOfFrame (12500)});
    EXPECT_NEAR (value ("OSC1_SAMPLE_END"), 12500.0f / 47999.0f, 1.0e-6f); // beyond 2048 frames

    // Shift: snaps only within 512 frames and moves 22 % of the way per event.
    setMarkers (0.0f, 1.0f, 0.0f, 1.0f);
    drag (xOf (1.0f), {xOfFrame (10600)}, shift);
    // 10600 is 599 frames from 10001 and stays unsnapped. The marker then goes 22 % of the way
    // from 1.0 to 0.2208 and ends near 0.8286.
    EXPECT_NEAR (value ("OSC1_SAMPLE_END"), 1.0f + (10600.0f / 47999.0f - 1.0f) * 0.22f, 1.0e-5f);
    setMarkers (0.0f, 0.25f, 0.0f, 0.25f);
    drag (xOf (0.25f), {xOfFrame (30300)}, shift);
    // 30300 is 299 frames from 30001 and snaps. The snap comes before the 22 % step, so the marker
    // ends near 0.3325 and not on a crossing itself.
    EXPECT_NEAR (value ("OSC1_SAMPLE_END"), 0.25f + (30001.0f / 47999.0f - 0.25f) * 0.22f, 1.0e-5f);

    // Alt: the pointer's own value, neither snapped nor whole frames.
    setMarkers (0.0f, 1.0f, 0.0f, 1.0f);
    drag (xOf (1.0f), {xOf (0.2083333f)}, alt);
    // The value lies a fraction of a frame below frame 10000, which is 0.2083377. Rounding to that
    // frame would be off by about 4.4e-6 and fail the tolerance.
    EXPECT_NEAR (value ("OSC1_SAMPLE_END"), 0.2083333f, 1.0e-6f);

    // Snapping off (SNAP ZERO): the pointer's own value.
    editor.snapToZeroCrossings = false;
    setMarkers (0.0f, 1.0f, 0.0f, 1.0f);
    // 0.003 px is 7.5e-6 of the sample, about a third of a frame: too little to reach the next
    // frame, but enough to tell the pointer's own value from a whole frame.
    drag (xOf (1.0f), {xOfFrame (10500) + 0.003f});
    EXPECT_NEAR (value ("OSC1_SAMPLE_END"), (xOfFrame (10500) + 0.003f - 10.0f) / 400.0f, 1.0e-6f);

    // Peaks not built yet: whole frames without snapping.
    editor.snapToZeroCrossings = true;
    // The cache stops being ready as soon as this is called, so the drag can follow without a
    // wait.
    cache.setAsset (nullptr);
    setMarkers (0.0f, 1.0f, 0.0f, 1.0f);
    drag (xOf (1.0f), {xOfFrame (10500) + 0.003f});
    EXPECT_NEAR (value ("OSC1_SAMPLE_END"), 10500.0f / 47999.0f, 1.0e-6f);
}

// A reversed slot is mirrored: the start sits on the right and a drag to the left raises it;
// zooming keeps the point under the pointer.
TEST_F (SampleWaveformEditorTest, ReversedDisplayMirrorsMarkersDragsAndZoom)
{
    const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);
    editor.setReversedDisplay (true);
    // In the mirror a value v stands at 1 - v across the well: the start at 0 is on the right edge
    // and the end at 0.9 is a tenth in from the left.
    setMarkers (0.0f, 0.9f, 0.2f, 0.8f);
    EXPECT_EQ (editor.hitTestMarker ({xOf (1.0f), 100.0f}), SampleWaveformEditor::SampleStart);
    EXPECT_EQ (editor.hitTestMarker ({xOf (0.1f), 100.0f}), SampleWaveformEditor::SampleEnd);
    drag (xOf (1.0f), {xOf (0.85f), xOf (0.7f)}, alt);
    EXPECT_NEAR (value ("OSC1_SAMPLE_START"), 0.3f, 1.0e-5f);

    juce::MouseWheelDetails up{};
    up.deltaY = 1.0f;
    const float x = xOf (0.7f); // the start, at 0.3 of the sample
    editor.mouseWheelMove (orlune::test::ui::syntheticMouseEvent (editor, {x, 100.0f}, {x, 100.0f},
                                                                  juce::ModifierKeys (juce::ModifierKeys::ctrlModifier)),
                           up);
    // The view range runs along the displayed axis, not along the sample. The pointer is at 0.7 of
    // the well, so the point 0.7 of that axis must still be there after the zoom. In the sample it
    // is 1 - 0.7 = 0.3, where the start marker is.
    EXPECT_NEAR (editor.getViewStart() + (editor.getViewEnd() - editor.getViewStart()) * 0.7f, 0.7f, 1.0e-5f);
    EXPECT_EQ (editor.hitTestMarker ({x, 100.0f}), SampleWaveformEditor::SampleStart);
}

// A zoomed view draws the bins of its part of the sample, mirrored for a reversed slot: with a
// silent first half, a view on it shows no trace and a view on the second half a full one.
TEST_F (SampleWaveformEditorTest, ZoomedViewsDrawTheirOwnBins)
{
    auto halves = std::make_shared<ORLUNE::Sampling::SampleAsset>();
    halves->numChannels = 1;
    halves->lengthSamples = 48000;
    halves->sampleRate = 48000.0;
    halves->buffer.setSize (1, 48000);
    // The second half alternates between 0.8 and -0.8 from frame to frame, so two neighbouring
    // frames in a bin already span the full trace.
    for (int i = 0; i < 48000; ++i)
        halves->buffer.setSample (0, i, i < 24000 ? 0.0f : (i % 2 == 0 ? 0.8f : -0.8f));
    const std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset2 = halves;
    cache.setAsset (asset2);
    // Setting the asset clears the old peaks at once, so ready can only mean the new ones here.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return cache.isReady(); }));
    editor.setSlotState (loadedState (48000, 1), asset2);

    // Above the lane's centre, inside a 0.8 trace, clear of the marker tabs.
    const juce::Rectangle<int> upperLane (60, 62, 300, 26);
    // The background is sampled at (60, 175) of the same picture, below the measured lane, so it
    // follows from each painting and not from a fixed colour.
    const auto traceInk = [&] (float start, float end, bool reversed)
    {
        editor.setReversedDisplay (reversed);
        editor.setViewRange (start, end);
        const auto picture = orlune::test::ui::paintToImage (editor);
        return orlune::test::ui::countPixelsDifferingFrom (picture, upperLane, picture.getPixelAt (60, 175), 24);
    };
    // 7800 pixels: a silent view may show fewer than 390 that differ, a full trace must show more
    // than 2600. The views stop at 0.49 and begin at 0.51 to keep clear of the border between the
    // halves.
    const int all = upperLane.getWidth() * upperLane.getHeight();
    EXPECT_LT (traceInk (0.0f, 0.49f, false), all / 20);
    EXPECT_GT (traceInk (0.51f, 1.0f, false), all / 3);
    EXPECT_LT (traceInk (0.51f, 1.0f, true), all / 20);
    EXPECT_GT (traceInk (0.0f, 0.49f, true), all / 3);
}

// The first drag changes the value by 0.000015 and writes nothing, the second by 0.00004 and does
// write, so the threshold lies between the two. As the first leaves the parameter alone, both
// start from 0.5.
TEST_F (SampleWaveformEditorTest, WritesOnlyChangesAboveTheThreshold)
{
    const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);
    setMarkers (0.0f, 0.5f, 0.0f, 0.5f);
    ParameterWrites writes (parameter ("OSC1_SAMPLE_END"));
    drag (xOf (0.5f), {xOf (0.500015f)}, alt);
    EXPECT_EQ (writes.writes, 0);
    drag (xOf (0.5f), {xOf (0.50004f)}, alt);
    EXPECT_GE (writes.writes, 1);
    EXPECT_NEAR (value ("OSC1_SAMPLE_END"), 0.50004f, 2.0e-6f);
}

TEST_F (SampleWaveformEditorTest, HitTestRadiusTiesAndTheDraggedMarker)
{
    setMarkers (0.25f, 0.75f, 0.25f, 0.5f);
    struct Case
    {
        float x;
        SampleWaveformEditor::MarkerKind expected;
    };
    // The reach is 9 px, the limit included: 119 still hits the marker at x 110, while 119.5 does
    // not.
    const Case cases[] = {
        {xOf (0.25f), SampleWaveformEditor::SampleStart}, // start and loop start coincide: the earlier kind
        {xOf (0.25f) + 9.0f, SampleWaveformEditor::SampleStart},
        {xOf (0.25f) + 9.5f, SampleWaveformEditor::None},
        {xOf (0.5f) - 4.0f, SampleWaveformEditor::LoopEnd},
        {xOf (0.75f) + 2.0f, SampleWaveformEditor::SampleEnd},
    };
    for (const auto& c : cases)
        EXPECT_EQ (editor.hitTestMarker ({c.x, 100.0f}), c.expected) << c.x;
    // The area that takes hits reaches a little below the component's own height of 200.
    EXPECT_EQ (editor.hitTestMarker ({xOf (0.25f), 204.0f}), SampleWaveformEditor::None); // below the grown area
    EXPECT_EQ (editor.hitTestMarker ({xOf (0.25f), 203.5f}), SampleWaveformEditor::SampleStart);

    // While the loop end is dragged it keeps the hit 12 px away, even nearer another marker.
    setMarkers (0.25f, 0.75f, 0.25f, 0.53f);
    const juce::Point<float> press (xOf (0.53f), 100.0f);
    editor.mouseDown (orlune::test::ui::syntheticMouseEvent (editor, press, press, {}));
    ASSERT_EQ (editor.getDraggedMarker(), SampleWaveformEditor::LoopEnd);
    // The marker stands at x 222, so this point is 11.5 px away, beyond the 9 px that hold without
    // a drag.
    EXPECT_EQ (editor.hitTestMarker ({xOf (0.53f) + 11.5f, 100.0f}), SampleWaveformEditor::LoopEnd);
    EXPECT_EQ (editor.hitTestMarker ({xOf (0.53f) + 12.5f, 100.0f}), SampleWaveformEditor::None);
    editor.cancelActiveGesture();

    // The state still says loaded, but without an asset no marker can be hit.
    editor.setSlotState (loadedState (48000, 1), nullptr);
    EXPECT_EQ (editor.hitTestMarker ({xOf (0.25f), 100.0f}), SampleWaveformEditor::None);
}

TEST_F (SampleWaveformEditorTest, KeySealCapturesOrRefusesTheMarkerGesture)
{
    // The adapter is installed on the service of a whole plugin editor. The drags below act on the
    // fixture's own waveform editor, which is not placed inside that one, and still have to reach
    // the adapter.
    auto pluginEditor = makeEditor();
    ASSERT_NE (pluginEditor, nullptr);
    auto& adapter =
        orlune::test::ui::RecordingGestureAdapter::installOn (*PluginEditorTestAccess::keysealService (*pluginEditor));
    const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);
    ParameterWrites writes (parameter ("OSC1_SAMPLE_END"));

    adapter.beginAnswer = KeysealGestureAdapter::Began;
    drag (xOf (1.0f), {xOf (0.6f)}, alt);
    ASSERT_EQ (adapter.begun.size(), 1u);
    EXPECT_EQ (adapter.begun[0], "OSC1_SAMPLE_END / Key Seal Sample Marker");
    ASSERT_FALSE (adapter.updates.empty());
    EXPECT_EQ (adapter.updates.back().first, "OSC1_SAMPLE_END");
    EXPECT_NEAR (adapter.updates.back().second, 0.6f, 1.0e-5f);
    EXPECT_EQ (adapter.ends, 1);
    // A captured gesture goes to the adapter alone: the parameter sees no value and no begin or
    // end. The sum is zero only if all three counts are.
    EXPECT_EQ (writes.writes + writes.begins + writes.ends, 0);

    // Only the updates are cleared; `begun` and `ends` keep adding up over the test.
    adapter.updates.clear();
    // A refusal stops the gesture altogether. It must not fall back to writing the parameter
    // directly, so the end stays at 1.0.
    adapter.beginAnswer = KeysealGestureAdapter::Blocked;
    drag (xOf (1.0f), {xOf (0.3f)}, alt);
    EXPECT_TRUE (adapter.updates.empty());
    EXPECT_EQ (writes.writes + writes.begins + writes.ends, 0);
    EXPECT_FLOAT_EQ (value ("OSC1_SAMPLE_END"), 1.0f);

    // A cancelled lock gesture is given back to the adapter.
    adapter.beginAnswer = KeysealGestureAdapter::Began;
    const juce::Point<float> press (xOf (1.0f), 100.0f);
    editor.mouseDown (orlune::test::ui::syntheticMouseEvent (editor, press, press, {}));
    editor.cancelActiveGesture();
    EXPECT_EQ (adapter.cancels, 1);
    // `adapter` is a reference obtained through this editor's service, so the editor is let go
    // only after its last use.
    pluginEditor.reset();
}

TEST_F (SampleWaveformEditorTest, WheelZoomsAroundThePointerAndScrollsWithinTheSample)
{
    std::vector<std::pair<float, float>> reported;
    editor.onViewRangeChanged = [&] (float s, float e) { reported.emplace_back (s, e); };
    juce::MouseWheelDetails up{};
    up.deltaY = 1.0f;
    const auto at = [&] (float x, juce::ModifierKeys mods)
    { return orlune::test::ui::syntheticMouseEvent (editor, {x, 100.0f}, {x, 100.0f}, mods); };
    const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);

    editor.mouseWheelMove (at (xOf (0.25f), ctrl), up);
    // One notch shrinks the view to 0.82 of its width. With the pointer at 0.25 the start becomes
    // 0.25 - 0.25 * 0.82 = 0.045 and the end 0.045 + 0.82 = 0.865.
    EXPECT_NEAR (editor.getViewStart(), 0.045f, 1.0e-4f);
    EXPECT_NEAR (editor.getViewEnd(), 0.865f, 1.0e-4f);
    ASSERT_EQ (reported.size(), 1u);

    // Forty more notches would shrink the view to about 0.0003 of the sample, so the lower limit
    // of 0.01 must have stopped it.
    for (int i = 0; i < 40; ++i)
        editor.mouseWheelMove (at (xOf (0.5f), ctrl), up);
    EXPECT_NEAR (editor.getViewEnd() - editor.getViewStart(), 0.01f, 1.0e-5f);

    juce::MouseWheelDetails scroll{};
    // Far more than the sample is long, so the view has to stop at the start, and with the
    // opposite sign at the end.
    scroll.deltaY = 1000.0f;
    editor.mouseWheelMove (at (xOf (0.5f), {}), scroll);
    EXPECT_FLOAT_EQ (editor.getViewStart(), 0.0f);
    scroll.deltaY = -1000.0f;
    editor.mouseWheelMove (at (xOf (0.5f), {}), scroll);
    EXPECT_NEAR (editor.getViewEnd(), 1.0f, 1.0e-6f);

    reported.clear();
    editor.fitView();
    // The second call finds the view already whole and must not report it again.
    editor.fitView();
    ASSERT_EQ (reported.size(), 1u);
    EXPECT_EQ (reported[0], std::make_pair (0.0f, 1.0f));
}

TEST_F (SampleWaveformEditorTest, FileDragsAndDrops)
{
    orlune::test::TempFolder folder;
    // The upper case extension is deliberate: it has to be accepted as well.
    const auto wav = folder / "x.WAV", mp3 = folder / "a.mp3", subfolder = folder / "sounds";
    ASSERT_TRUE (wav.create().wasOk());
    ASSERT_TRUE (mp3.create().wasOk());
    ASSERT_TRUE (subfolder.createDirectory().wasOk());
    juce::File dropped, refused;
    editor.onSampleFileDropped = [&] (const juce::File& f) { dropped = f; };
    editor.onUnsupportedFileDropped = [&] (const juce::File& f) { refused = f; };

    EXPECT_TRUE (editor.isInterestedInFileDrag ({wav.getFullPathName()}));
    editor.fileDragEnter ({wav.getFullPathName()}, 5, 5);
    EXPECT_TRUE (editor.isDragHovering());
    EXPECT_TRUE (editor.isDragSupported());
    editor.filesDropped ({wav.getFullPathName()}, 5, 5);
    EXPECT_EQ (dropped, wav);
    EXPECT_FALSE (editor.isDragHovering());

    // An unsupported file still hovers and can be dropped, but it goes to the other callback, and
    // `dropped` keeps the earlier file.
    editor.fileDragEnter ({mp3.getFullPathName()}, 5, 5);
    EXPECT_FALSE (editor.isDragSupported());
    editor.filesDropped ({mp3.getFullPathName()}, 5, 5);
    EXPECT_EQ (refused, mp3);

    EXPECT_FALSE (editor.isInterestedInFileDrag ({subfolder.getFullPathName()}));
    // Both are emptied, or the files of the earlier drops would hide whether a callback ran.
    dropped = refused = juce::File();
    // A folder and a file that does not exist: neither callback may be called for them.
    editor.filesDropped ({subfolder.getFullPathName(), (folder / "gone.wav").getFullPathName()}, 5, 5);
    EXPECT_EQ (dropped, juce::File());
    EXPECT_EQ (refused, juce::File());
}

TEST_F (SampleWaveformEditorTest, StatusCardsAndReadouts)
{
    using Status = MirewhelpAudioProcessor::SampleSlotUIState;
    auto state = loadedState (48000, 1);
    state.status = Status::Empty;
    editor.setSlotState (state, nullptr);
    EXPECT_EQ (editor.getStatusCardTexts(), std::make_pair (juce::String ("DROP OR LOAD SAMPLE"),
                                                           juce::String ("OSC A sample slot is empty")));
    state.status = Status::Missing;
    state.originalPath = "/samples/gone.wav";
    editor.setSlotState (state, nullptr);
    EXPECT_EQ (editor.getStatusCardTexts(), std::make_pair (juce::String ("MISSING SAMPLE"), state.originalPath));
    editor.setSlotState (loadedState (48000, 1), asset);
    EXPECT_TRUE (editor.getStatusCardTexts().first.isEmpty());

    // Legacy: the inline readout of the dragged start marker at a quarter of the sample.
    const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);
    OrluneReadouts::modeStorage() = OrluneReadouts::legacy;
    const juce::Point<float> press (xOf (0.0f), 100.0f);
    editor.mouseDown (orlune::test::ui::syntheticMouseEvent (editor, press, press, {}));
    editor.mouseDrag (orlune::test::ui::syntheticMouseEvent (editor, {xOf (0.25f), 100.0f}, press, alt));
    // A quarter of 47999 is 11999.75, shown as frame 12000, which is 0.250 s at 48 kHz.
    EXPECT_EQ (editor.makeInlineReadoutText(), "S  0.250s  #12000");
    EXPECT_EQ (editor.getReadoutOverlay(), nullptr);
    editor.cancelActiveGesture();

    // Off: no floating readout; native: the overlay shows the marker.
    OrluneReadouts::modeStorage() = OrluneReadouts::off;
    editor.mouseDown (orlune::test::ui::syntheticMouseEvent (editor, press, press, {}));
    EXPECT_EQ (editor.getReadoutOverlay(), nullptr);
    editor.cancelActiveGesture();
    OrluneReadouts::modeStorage() = OrluneReadouts::native;
    // Puts the start back to 0 after the drag above and moves the loop start away, so that the
    // press at 0 can only take the start.
    setMarkers (0.0f, 1.0f, 0.5f, 1.0f);
    editor.mouseDown (orlune::test::ui::syntheticMouseEvent (editor, press, press, {}));
    ASSERT_NE (editor.getReadoutOverlay(), nullptr);
    EXPECT_EQ (editor.getReadoutOverlay()->getPayload().badge, juce::String ("S"));
    EXPECT_EQ (editor.getReadoutOverlay()->getPayload().value, juce::String ("0.00 s"));
    editor.cancelActiveGesture();
}

TEST (SampleOverviewStrip, DragsTheWindowWithinTheSampleAndFitsOnDoubleClick)
{
    // Built without a cache: moving the window needs no peaks.
    SampleOverviewStrip strip (nullptr);
    strip.setSize (300, 40);
    std::vector<std::pair<float, float>> reported;
    int fits = 0;
    strip.onViewRangeChanged = [&] (float s, float e) { reported.emplace_back (s, e); };
    strip.onFitRequested = [&] { ++fits; };
    const auto event = [&] (float x, float pressedX)
    { return orlune::test::ui::syntheticMouseEvent (strip, {x, 20.0f}, {pressedX, 20.0f}, {}); };

    strip.setViewRange (0.2f, 0.4f);
    // Setting the range from code does not call back; only the mouse does. An owner can therefore
    // pass a range on without an echo.
    EXPECT_TRUE (reported.empty());
    strip.mouseDown (event (0.0f, 0.0f));
    // 300 px is the strip's whole width, so the window would move by a full sample length. It
    // stops at the end and keeps its width of 0.2 instead of being cut.
    strip.mouseDrag (event (300.0f, 0.0f));
    EXPECT_NEAR (strip.getViewStart(), 0.8f, 1.0e-6f);
    EXPECT_NEAR (strip.getViewEnd(), 1.0f, 1.0e-6f);
    strip.mouseDown (event (300.0f, 300.0f));
    strip.mouseDrag (event (0.0f, 300.0f));
    EXPECT_NEAR (strip.getViewStart(), 0.0f, 1.0e-6f);
    EXPECT_NEAR (strip.getViewEnd(), 0.2f, 1.0e-6f);
    // One report for each drag event; the presses alone add none.
    ASSERT_EQ (reported.size(), 2u);

    strip.mouseDoubleClick (event (10.0f, 10.0f));
    EXPECT_EQ (reported.size(), 3u);
    EXPECT_EQ (fits, 1);
    strip.mouseDoubleClick (event (10.0f, 10.0f));
    EXPECT_EQ (reported.size(), 3u); // already whole: only the fit request
    EXPECT_EQ (fits, 2);
}

// The sample editor sits in a wider window: a marker dragged at either end of the waveform
// keeps its readout inside the sample editor, not beside it in the window, where it was cut.
TEST_F (SampleWaveformEditorTest, MarkerReadoutsStayInsideTheSampleEditor)
{
    juce::Component window, sampleEditor;
    window.setSize (1200, 400);
    sampleEditor.setBounds (100, 50, 440, 260);
    window.addAndMakeVisible (sampleEditor);
    // The editor spans x 10 to 430 of the 440 px parent, which leaves 10 px on either side, so a
    // readout centred on an end marker could easily stick out.
    editor.setTopLeftPosition (10, 30);
    sampleEditor.addAndMakeVisible (editor);
    editor.readoutHost = &sampleEditor;

    using orlune::test::ui::syntheticMouseEvent;
    for (const auto& [marker, at] : {std::pair{"start", 0.0f}, std::pair{"end", 1.0f}})
    {
        SCOPED_TRACE (marker);
        const juce::Point<float> press (xOf (at), 100.0f);
        editor.mouseDown (syntheticMouseEvent (editor, press, press, {}));
        // A drag to the place of the press shows the readout without moving the marker.
        editor.mouseDrag (syntheticMouseEvent (editor, press, press, {}));
        const auto* readout = editor.getReadoutOverlay();
        ASSERT_NE (readout, nullptr);
        // As a child of the host, the readout has its bounds in the host's coordinates, and the
        // comparison with the local bounds below relies on that.
        EXPECT_EQ (readout->getParentComponent(), &sampleEditor);
        EXPECT_TRUE (readout->isVisible());
        EXPECT_TRUE (sampleEditor.getLocalBounds().contains (readout->getBounds())) << readout->getBounds().toString();
        editor.mouseUp (syntheticMouseEvent (editor, press, press, {}));
    }
    window.removeAllChildren();
}
// Each time of the ruler shows whole inside the well (x 10 .. 410) and clear of the marker tabs,
// wherever the markers stand: at the well's ends, on a tick, or two beside the same tick.
TEST_F (SampleWaveformEditorTest, EveryRulerTimeShowsWholeInsideTheWellClearOfTheMarkerTabs)
{
    struct Case
    {
        const char* name;
        float s, e, ls, le;
    };
    const Case cases[] = {
        {"every marker at an end", 0.0f, 1.0f, 0.0f, 1.0f},
        {"markers on the inner ticks", 0.25f, 0.75f, 0.5f, 0.75f},
        {"the range in the middle, the loop across it", 0.4f, 0.6f, 0.2f, 0.8f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setMarkers (c.s, c.e, c.ls, c.le);
        juce::StringArray times;
        std::vector<juce::Rectangle<int>> timeAreas, tabs;
        // The shading outside the range lies over the times there: they count too.
        auto census = orlune::test::ui::takeCensus (editor);
        auto texts = census.shown;
        texts.insert (texts.end(), census.hidden.begin(), census.hidden.end());
        // Sorted from left to right, since the census does not have to list the texts in that
        // order and the joined string below depends on it.
        std::sort (texts.begin(), texts.end(),
                   [] (const auto& a, const auto& b) { return a.area.getX() < b.area.getX(); });
        for (const auto& text : texts)
        {
            // The single letters are sorted out first and the times are then known by their final
            // "s". The census gives only the letter's area, so the tab is rebuilt as 18 x 16 px
            // around its centre.
            if (text.text.length() == 1 && juce::String ("SELR").contains (text.text)) // a tab's letter, centred on it
                tabs.push_back (text.area.withSizeKeepingCentre (18, 16));
            else if (text.text.endsWith ("s"))
            {
                times.add (text.text);
                timeAreas.push_back (text.area);
            }
        }
        EXPECT_GE (tabs.size(), 4u);
        // 48000 frames at 48 kHz last one second, so the ticks at each quarter read as these
        // times, and a time left out would show here.
        EXPECT_EQ (times.joinIntoString (" "), "0.00s 0.25s 0.50s 0.75s 1.00s");
        for (size_t i = 0; i < timeAreas.size(); ++i)
        {
            SCOPED_TRACE (times[(int)i] + " @ " + timeAreas[i].toString());
            // The same well edges as in xOf: a time centred on the first or last tick would stick
            // out by half its width.
            EXPECT_GE (timeAreas[i].getX(), 10);
            EXPECT_LE (timeAreas[i].getRight(), 410);
            // Areas that merely touch do not intersect, so a time may stand directly beside a tab.
            for (const auto& tab : tabs)
                EXPECT_FALSE (timeAreas[i].intersects (tab)) << "under the tab at " << tab.toString();
        }
    }
}
} // namespace sample_waveform_editor_test
