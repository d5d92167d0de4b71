/*
 * Fires the waveform component's callbacks by hand in a live editor and checks what the oscillator
 * panel does with them. The panel first asks the recording adapter to begin a gesture. Its answer
 * decides whether values go to the parameter, to the adapter as a note lock, or nowhere, so a test
 * must set beginAnswer before the callback that starts the gesture. The grain tests call the
 * panel's timer callback themselves and read the view it feeds, and the last test paints the panel
 * under two themes and checks pixels.
 */
#include "dsp/voice/SynthVoice.h"
#include "dsp/voice/sampling/SampleFixtures.h"
#include "processor/PluginProcessor.h"
#include "processor/samples/OscillatorSampleSlots.h"
#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/widgets/OrluneDropdown.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/panels/GrainTelemetry.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/sample/SampleHexWaveformComponent.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RecordingGestureAdapter.h"
#include "ui/support/SmallParameterTree.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

namespace
{
using Marker = SampleHexWaveformComponent::MarkerKind;

// Counts a parameter's gesture starts and ends and its value changes.
struct SampleControlsParamWatch : juce::AudioProcessorParameter::Listener
{
    // Registers for as long as the watch lives, so the parameter has to outlive it. The tests keep
    // watches as locals, which are gone before the fixture is taken down.
    explicit SampleControlsParamWatch (juce::AudioProcessorParameter& p)
        : watched (p)
    {
        watched.addListener (this);
    }
    ~SampleControlsParamWatch() override { watched.removeListener (this); }
    // Counts notifications of any origin, a test's own setParameter included. Tests that set a
    // value after creating the watch therefore compare against a saved count.
    void parameterValueChanged (int, float) override { ++changes; }
    // The flag picks the counter, so a properly closed gesture leaves starts equal to ends.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? starts : ends); }

    juce::AudioProcessorParameter& watched;
    int changes = 0, starts = 0, ends = 0;
};

// Both oscillator panels of an editor shown in a window, every sample and grain control at
// its default, the engines on VA, and a recording Key Seal adapter answering "not armed".
class OscillatorSampleControlsTest : public OpenEditorTestFixture
{
protected:
    void SetUp() override
    {
        // These values are written before the base SetUp runs, while the editor is first touched
        // after it.
        for (const char* osc : {"OSC1_", "OSC2_"})
        {
            const juce::String prefix (osc);
            // Only the first entry spells out the pair type. The list's element type is deduced
            // from it, and the other braced entries convert to it.
            for (auto [name, value] :
                 {std::pair<const char*, float>{"ENGINE_TYPE", 0.0f}, {"GRAINFIELD_ENABLE", 0.0f}, {"SAMPLE_START", 0.0f},
                  {"SAMPLE_END", 1.0f}, {"SAMPLE_LOOP_START", 0.0f}, {"SAMPLE_LOOP_END", 1.0f}, {"SAMPLE_MODE", 1.0f},
                  {"SAMPLE_REVERSE", 0.0f}, {"GRAIN_POSITION", 0.5f}, {"GRAIN_DIRECTION", 0.0f},
                  {"GRAIN_FREEZE", 0.0f}, {"GRAIN_SIZE_MS", 90.0f}})
                setParameter ((prefix + name).toRawUTF8(), value);
        }
        OpenEditorTestFixture::SetUp();
        // JUCE's isShowing() needs every component up to a desktop window to be visible. The grain
        // feed test asserts this for the panel, so adding the editor to the window is not enough:
        // the window must also go on the desktop and be shown.
        window.setBounds (0, 0, 1800, 1100);
        window.addAndMakeVisible (*editor);
        window.addToDesktop (0);
        window.setVisible (true);
        for (auto* p : {&panel (0), &panel (1)})
            p->setSize (230, 380);
        // Delivers what was posted while the window opened, so those handlers have run before a
        // test's first callback.
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
        // Only a raw pointer is kept here, without ownership. The adapter is new for each test,
        // which is why some tests can check its counters against absolute numbers.
        adapter =
            &orlune::test::ui::RecordingGestureAdapter::installOn (*PluginEditorTestAccess::keysealService (*editor));
    }

    void TearDown() override
    {
        // The window only refers to the editor as a child and the fixture owns it. A JUCE
        // component detaches itself from its parent when destroyed, so the editor can go while the
        // window still stands.
        editor.reset();
        window.removeFromDesktop();
    }

    OscillatorPanel& panel (int index)
    {
        // Panels count from 0, but parameter prefixes and the processor's oscillator numbers count
        // from 1: panel (0) goes with "OSC1_" and with oscillator 1 in the processor and telemetry
        // calls.
        return *PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels[(size_t)index];
    }
    SampleHexWaveformComponent& waveform (int index)
    {
        return *OscillatorPanelTestAccess::sampleWaveform (panel (index));
    }
    // Any index other than 0 yields the "OSC2_" prefix.
    static juce::String idOf (int index, const char* name) { return juce::String (index == 0 ? "OSC1_" : "OSC2_") + name; }
    static float value (const juce::String& id) { return valueOf (id.toRawUTF8()); }
    static juce::RangedAudioParameter& param (const juce::String& id) { return parameter (id.toRawUTF8()); }
    // Returns an empty string when nothing has begun, because back() on an empty vector is
    // undefined. An entry reads as the parameter id, " / ", then the gesture's name.
    std::string lastBegun() const { return adapter->begun.empty() ? std::string() : adapter->begun.back(); }

    orlune::test::ui::HeadlessWindow window;
    orlune::test::ui::RecordingGestureAdapter* adapter = nullptr;
};
} // namespace

// Takes a marker through each of the adapter's three answers, on both panels. The panel's gesture
// mode reads 0 for a plain drag and also once a lock is released, 1 during a lock and 2 when
// refused.
TEST_F (OscillatorSampleControlsTest, MarkerDragsWriteOneGestureALockOrNothing)
{
    for (int index : {0, 1})
    {
        SCOPED_TRACE (index);
        auto& w = waveform (index);
        const auto loopEnd = idOf (index, "SAMPLE_LOOP_END");

        // Plain: one gesture; every move refreshes the front panel; moves are clamped.
        adapter->beginAnswer = KeysealGestureAdapter::NotHandled;
        // Created inside the loop, so its counts start from zero for each panel.
        SampleControlsParamWatch watch (param (loopEnd));
        w.onMarkerDragStarted (Marker::loopEnd);
        EXPECT_EQ (OscillatorPanelTestAccess::sampleMarkerGestureMode (panel (index)), 0);
        EXPECT_EQ (lastBegun(), (loopEnd + " / Key Seal Sample Marker").toStdString());
        // 1.2 is written as 1.0 and -0.1 as 0.0. The last move leaves the loop end at 0.0, which
        // the small-move check below starts from.
        for (auto [moved, written] : {std::pair<float, float>{0.6f, 0.6f}, {1.2f, 1.0f}, {-0.1f, 0.0f}})
        {
            w.onMarkerChanged (Marker::loopEnd, moved);
            EXPECT_NEAR (value (loopEnd), written, 1.0e-6f);
            EXPECT_NEAR (w.getSlotState().loopEnd, written, 1.0e-6f) << "refreshed after the move";
        }
        // A move under 5e-5 writes nothing but still refreshes (the end moved meanwhile).
        const int changes = watch.changes;
        // Changes the end behind the waveform's back, so the next refresh has something to pick
        // up. The loop end then moves from 0.0 to 0.00002, too little to be written, yet the slot
        // state must show 0.8.
        setParameter (idOf (index, "SAMPLE_END").toRawUTF8(), 0.8f);
        w.onMarkerChanged (Marker::loopEnd, 2.0e-5f);
        EXPECT_EQ (watch.changes, changes);
        EXPECT_NEAR (w.getSlotState().end, 0.8f, 1.0e-6f);
        w.onMarkerDragEnded (Marker::loopEnd);
        // Four moves, one of them too small to write, still make a single gesture.
        EXPECT_EQ (watch.starts, 1);
        EXPECT_EQ (watch.ends, 1);

        // Key Seal began: values go to the lock, the release ends the gesture.
        const auto start = idOf (index, "SAMPLE_START");
        SampleControlsParamWatch startWatch (param (start));
        adapter->beginAnswer = KeysealGestureAdapter::Began;
        // The adapter is shared by both passes of the loop. Without this the second panel's list
        // would still hold the OSC1 entries. The adapter's end count is not reset, so it is
        // compared with a saved value instead.
        adapter->updates.clear();
        w.onMarkerDragStarted (Marker::start);
        EXPECT_EQ (OscillatorPanelTestAccess::sampleMarkerGestureMode (panel (index)), 1);
        w.onMarkerChanged (Marker::start, 0.3f);
        w.onMarkerChanged (Marker::start, 1.4f);
        const int ends = adapter->ends;
        w.onMarkerDragEnded (Marker::start);
        EXPECT_EQ (adapter->ends, ends + 1);
        EXPECT_EQ (OscillatorPanelTestAccess::sampleMarkerGestureMode (panel (index)), 0);
        // An exact comparison: 0.3 passes through unchanged and 1.4 arrives as 1.0, so clamping
        // applies to locks as well as to parameter writes.
        EXPECT_EQ (adapter->updates, (std::vector<std::pair<std::string, float>>{{start.toStdString(), 0.3f},
                                                                                 {start.toStdString(), 1.0f}}));

        // Key Seal refused: the drag does nothing.
        adapter->beginAnswer = KeysealGestureAdapter::Blocked;
        w.onMarkerDragStarted (Marker::start);
        EXPECT_EQ (OscillatorPanelTestAccess::sampleMarkerGestureMode (panel (index)), 2);
        w.onMarkerChanged (Marker::start, 0.7f);
        w.onMarkerDragEnded (Marker::start);
        // The list still holds only the two values of the previous drag, so the move to 0.7 went
        // nowhere.
        EXPECT_EQ (adapter->updates.size(), 2u);
        EXPECT_EQ (adapter->ends, ends + 1);
        // The watch was made before both the locked and the refused drag. None of the three counts
        // can go below zero, so a zero sum proves that neither drag touched the parameter.
        EXPECT_EQ (startWatch.changes + startWatch.starts + startWatch.ends, 0);

        // No marker: nothing at all.
        const auto begun = adapter->begun.size();
        w.onMarkerDragStarted (Marker::none);
        w.onMarkerChanged (Marker::none, 0.5f);
        EXPECT_EQ (adapter->begun.size(), begun);
    }
}

// A click is a whole gesture of its own: it begins, writes the next step and ends. With a lock the
// next step is worked out from the note's current index instead of the parameter.
TEST_F (OscillatorSampleControlsTest, ModeAndReverseClicksCycleOrLockTheSelectedNote)
{
    auto& w = waveform (0);
    SampleControlsParamWatch mode (param ("OSC1_SAMPLE_MODE")), reverse (param ("OSC1_SAMPLE_REVERSE"));
    // SetUp left the mode at 1. This write is itself counted by the watch, so the baseline is
    // taken after it.
    setParameter ("OSC1_SAMPLE_MODE", 0.0f);
    const int modeChanges = mode.changes;
    for (float next : {1.0f, 2.0f, 0.0f})
    {
        w.onCycleSampleMode();
        EXPECT_EQ (value ("OSC1_SAMPLE_MODE"), next);
    }
    EXPECT_EQ (mode.changes - modeChanges, 3);
    EXPECT_EQ (mode.starts, 3);
    EXPECT_EQ (w.getSlotState().mode, 0) << "each click refreshes the front panel";
    w.onToggleReverse();
    EXPECT_EQ (value ("OSC1_SAMPLE_REVERSE"), 1.0f);
    w.onToggleReverse();
    EXPECT_EQ (value ("OSC1_SAMPLE_REVERSE"), 0.0f);
    EXPECT_EQ (reverse.starts, 2);
    EXPECT_EQ (reverse.ends, 2);

    // Key Seal: the note's index moves on, the parameters never do.
    const int before = mode.changes + reverse.changes;
    adapter->beginAnswer = KeysealGestureAdapter::Began;
    // The parameter stands at 0 here, so stepping from it would give 1. The note's index 2 wraps
    // to 0 instead, which tells the two sources apart.
    adapter->currentIndex = 2;
    w.onCycleSampleMode();
    EXPECT_EQ (lastBegun(), "OSC1_SAMPLE_MODE / Key Seal Sample Mode");
    adapter->currentIndex = 0;
    w.onCycleSampleMode();
    // Again the opposite of the parameter: reverse is 0 there, but the note's 1 must toggle to 0.
    adapter->currentIndex = 1;
    w.onToggleReverse();
    EXPECT_EQ (lastBegun(), "OSC1_SAMPLE_REVERSE / Key Seal Sample Reverse");
    EXPECT_EQ (adapter->discreteWrites, (std::vector<std::pair<std::string, int>>{
                                            {"OSC1_SAMPLE_MODE", 0}, {"OSC1_SAMPLE_MODE", 1}, {"OSC1_SAMPLE_REVERSE", 0}}));
    // One end for each locked click. The five plain clicks before them add none, as those gestures
    // run on the parameters.
    EXPECT_EQ (adapter->ends, 3);
    EXPECT_EQ (adapter->cancels, 0);

    // A refused lock write cancels the bridge's gesture; a refused gesture writes nothing.
    adapter->discreteAnswer = false;
    w.onCycleSampleMode();
    EXPECT_EQ (adapter->cancels, 1);
    EXPECT_EQ (adapter->ends, 3);
    adapter->beginAnswer = KeysealGestureAdapter::Blocked;
    w.onToggleReverse();
    // Three accepted writes plus the refused one, which the adapter still records. The blocked
    // click adds nothing.
    EXPECT_EQ (adapter->discreteWrites.size(), 4u);
    EXPECT_EQ (mode.changes + reverse.changes, before);
    EXPECT_EQ (value ("OSC1_SAMPLE_MODE"), 0.0f);
}

// Needs no editor: the snapshot reader and the two step functions are called directly.
TEST (OscillatorGrainSteps, SnapshotDefaultsAndButtonSteps)
{
    orlune::test::ui::SmallParameterTree tree;
    GrainFieldView view;
    // Presets values that differ from every expected result, so a field the snapshot skipped would
    // show up as -7, 2 or true.
    view.position = view.spray = view.sizeMs = view.scanRate = view.coherence = view.anchor = -7.0f;
    view.direction = 2;
    view.freeze = true;
    OscillatorPanelTestAccess::readGrainSnapshot (tree.parameters, 1, view);
    EXPECT_EQ (std::vector<float> ({view.position, view.spray, view.sizeMs, view.scanRate, view.coherence, view.anchor}),
               std::vector<float> ({0.5f, 0.08f, 90.0f, 0.0f, 0.72f, 0.0f}));
    EXPECT_EQ (view.direction, 0);
    EXPECT_FALSE (view.freeze);

    // The results match rounding to the nearest step, limiting to 0..3, then advancing with wrap.
    // 1.4 counts as 1 and gives 2, 2.5 counts as 3 and gives 0, -1 counts as 0 and gives 1, and 9
    // counts as 3 and gives 0.
    for (auto [raw, next] : {std::pair<float, int>{0.0f, 1}, {1.4f, 2}, {2.0f, 3}, {3.0f, 0}, {2.5f, 0}, {-1.0f, 1}, {9.0f, 0}})
        EXPECT_EQ (OscillatorPanelTestAccess::nextGrainDirection (raw), next) << raw;
    // Only values above 0.5 count as frozen: exactly 0.5 still switches freeze on, while 0.51
    // switches it off.
    for (auto [raw, next] : {std::pair<float, float>{0.0f, 1.0f}, {0.5f, 1.0f}, {0.51f, 0.0f}, {1.0f, 0.0f}})
        EXPECT_EQ (OscillatorPanelTestAccess::nextGrainFreeze (raw), next) << raw;
}

// Follows the panel's interest in grain telemetry, which is what turns capture on in the voices.
// Each step changes parameters or visibility, then runs the timer callback once, because that is
// where the panel reacts.
TEST_F (OscillatorSampleControlsTest, GrainFeedFollowsTheEngineTheScreenAndTheVoices)
{
    auto& p = panel (0);
    auto& view = waveform (0).grainView;
    // Interest is registered per processor, oscillator number and panel pointer, so this asks
    // about this panel alone.
    const auto interested = [&] { return ORLUNE::UI::GrainTelemetry::isInterested (*processor, 1, &p); };
    ASSERT_TRUE (p.isShowing());

    struct Case
    {
        float engine, enable;
        bool grain;
    };
    // Engine 2 and enable 1 are needed together. That case comes last so the steps below start
    // from an active feed.
    for (const auto& c : {Case{2.0f, 0.0f, false}, Case{1.0f, 1.0f, false}, Case{0.0f, 1.0f, false}, Case{2.0f, 1.0f, true}})
    {
        SCOPED_TRACE (juce::String (c.engine) + " " + juce::String (c.enable));
        setParameter ("OSC1_ENGINE_TYPE", c.engine);
        setParameter ("OSC1_GRAINFIELD_ENABLE", c.enable);
        OscillatorPanelTestAccess::timerCallback (p);
        EXPECT_EQ (interested(), c.grain);
        EXPECT_EQ (view.live, c.grain) << "only the grain field feeds the view";
    }
    // Leaving the grain field withdraws; the view keeps what it had.
    setParameter ("OSC1_ENGINE_TYPE", 1.0f);
    // Changed after leaving the grain field: the view's direction must stay 0, as the timer no
    // longer copies the parameters.
    setParameter ("OSC1_GRAIN_DIRECTION", 1.0f);
    OscillatorPanelTestAccess::timerCallback (p);
    EXPECT_FALSE (interested());
    EXPECT_EQ (view.direction, 0);

    // Nothing published yet: the idle frame, marked invalid. The grain parameters and the
    // oscillator's sample arrive with it.
    setParameter ("OSC1_ENGINE_TYPE", 2.0f);
    setParameter ("OSC1_GRAINFIELD_ENABLE", 1.0f);
    setParameter ("OSC1_GRAIN_DIRECTION", 2.0f);
    setParameter ("OSC1_GRAIN_FREEZE", 1.0f);
    setParameter ("OSC1_GRAIN_SIZE_MS", 200.0f);
    auto asset = orlune::test::sineAsset (110.0, 4800, 48000.0);
    asset->contentHash = asset->assetId = "0b0b";
    processor->setSampleAssetForOsc (1, asset, nullptr);
    // Set to true beforehand, so the false checked below can only come from the callback.
    view.telemetryValid = true;
    OscillatorPanelTestAccess::timerCallback (p);
    EXPECT_TRUE (view.live);
    EXPECT_FALSE (view.telemetryValid);
    EXPECT_EQ (view.telemetry.scanPosition, 0.5f);
    EXPECT_EQ (view.telemetry.grainCount, 0);
    // Compares pointers: the view must share the very asset the slot was given, not an equal one.
    EXPECT_EQ (view.asset.get(), asset.get());
    EXPECT_EQ (view.assetRevision, processor->getSampleSlotUIState (1).revision);
    EXPECT_EQ (view.direction, 2);
    // The direction and freeze state are held twice, in the grain view and in the waveform
    // component, and both must follow.
    EXPECT_EQ (waveform (0).grainDirection, 2);
    EXPECT_TRUE (view.freeze && waveform (0).grainFrozen);
    EXPECT_EQ (view.sizeMs, 200.0f);
    EXPECT_TRUE (view.isEnabled());

    // Under a hidden parent the interest goes, but the view still takes what the voices
    // published; a hidden panel only withdraws.
    ORLUNE::Granular::GrainTelemetryFrame frame;
    frame.grainCount = frame.activeCount = 6;
    frame.sampleCounter = 1280;
    frame.scanPosition = 0.25f;
    // Voice 0 must really be a SynthVoice, since the cast's result is dereferenced unchecked.
    // Granular engine 0 is the one behind oscillator 1.
    auto& engine = dynamic_cast<SynthVoice*> (processor->getSynth().getVoice (0))->getGranularEngine (0);
    ASSERT_TRUE (engine.isTelemetryEnabled()) << "the panel's interest switched capture on";
    engine.publishFrame (frame);
    // Hiding the parent leaves the panel itself visible but no longer showing. The frame was
    // published while capture was still on, so the callback can deliver it and withdraw in the
    // same run.
    PluginEditorTestAccess::synthPanel (*editor)->setVisible (false);
    OscillatorPanelTestAccess::timerCallback (p);
    EXPECT_FALSE (interested());
    EXPECT_FALSE (engine.isTelemetryEnabled());
    EXPECT_TRUE (view.telemetryValid);
    EXPECT_EQ (view.telemetry.grainCount, 6);
    EXPECT_EQ (view.telemetry.scanPosition, 0.25f);
    PluginEditorTestAccess::synthPanel (*editor)->setVisible (true);
    OscillatorPanelTestAccess::timerCallback (p);
    EXPECT_TRUE (interested());
    // With the panel itself hidden, the callback withdraws without refreshing: direction 3 is set,
    // yet the view stays at 2.
    p.setVisible (false);
    setParameter ("OSC1_GRAIN_DIRECTION", 3.0f);
    OscillatorPanelTestAccess::timerCallback (p);
    EXPECT_FALSE (interested());
    EXPECT_EQ (view.direction, 2);
    p.setVisible (true);
}

// The grain field request writes two parameters, engine and enable. The classic request only has
// to clear enable when the engine is already 2.
TEST_F (OscillatorSampleControlsTest, SubmodeButtonsSwitchTheEngineOrLockOnlyTheNote)
{
    auto& w = waveform (0);
    w.onGrainFieldRequested();
    EXPECT_EQ (value ("OSC1_ENGINE_TYPE"), 2.0f);
    EXPECT_EQ (value ("OSC1_GRAINFIELD_ENABLE"), 1.0f);
    EXPECT_TRUE (OscillatorPanelTestAccess::smpToggle (panel (0)).getToggleState());
    EXPECT_TRUE (OscillatorPanelTestAccess::grainPositionKnob (panel (0))->isVisible());
    // The interest is already there without the test having run the timer callback.
    EXPECT_TRUE (ORLUNE::UI::GrainTelemetry::isInterested (*processor, 1, &panel (0)));
    w.onClassicSampleRequested();
    EXPECT_EQ (value ("OSC1_ENGINE_TYPE"), 2.0f);
    EXPECT_EQ (value ("OSC1_GRAINFIELD_ENABLE"), 0.0f);
    EXPECT_TRUE (OscillatorPanelTestAccess::sampleStartKnob (panel (0))->isVisible());

    // Key Seal: only the note's submode is locked; engine and enable stay.
    setParameter ("OSC1_ENGINE_TYPE", 0.0f);
    adapter->beginAnswer = KeysealGestureAdapter::Began;
    w.onClassicSampleRequested();
    EXPECT_EQ (lastBegun(), "OSC1_GRAINFIELD_ENABLE / Key Seal Grainfield Enable");
    // Enable is already 0, so the classic click could not reveal a stray write. This one would
    // leave 1 behind.
    w.onGrainFieldRequested();
    EXPECT_EQ (adapter->discreteWrites, (std::vector<std::pair<std::string, int>>{{"OSC1_GRAINFIELD_ENABLE", 0},
                                                                                 {"OSC1_GRAINFIELD_ENABLE", 1}}));
    EXPECT_EQ (adapter->ends, 2);
    EXPECT_EQ (value ("OSC1_ENGINE_TYPE"), 0.0f);
    EXPECT_EQ (value ("OSC1_GRAINFIELD_ENABLE"), 0.0f);
}

// Uses the second panel, so the ids written and locked must carry the OSC2_ prefix.
TEST_F (OscillatorSampleControlsTest, DirectionAndFreezeCycleOrLock)
{
    auto& w = waveform (1);
    SampleControlsParamWatch direction (param ("OSC2_GRAIN_DIRECTION"));
    for (float next : {1.0f, 2.0f, 3.0f, 0.0f})
    {
        w.onCycleGrainDirection();
        EXPECT_EQ (value ("OSC2_GRAIN_DIRECTION"), next);
    }
    EXPECT_EQ (direction.starts, 4);
    w.onToggleGrainFreeze();
    EXPECT_EQ (value ("OSC2_GRAIN_FREEZE"), 1.0f);
    w.onToggleGrainFreeze();
    EXPECT_EQ (value ("OSC2_GRAIN_FREEZE"), 0.0f);

    adapter->beginAnswer = KeysealGestureAdapter::Began;
    // The note's 3 wraps to 0, whereas the parameter, back at 0 after four clicks, would step to
    // 1. Freeze below is told apart in the same way: 1 goes to 0.
    adapter->currentIndex = 3;
    w.onCycleGrainDirection();
    EXPECT_EQ (lastBegun(), "OSC2_GRAIN_DIRECTION / Key Seal Grain Direction");
    adapter->currentIndex = 1;
    w.onToggleGrainFreeze();
    EXPECT_EQ (lastBegun(), "OSC2_GRAIN_FREEZE / Key Seal Grain Freeze");
    EXPECT_EQ (adapter->discreteWrites, (std::vector<std::pair<std::string, int>>{{"OSC2_GRAIN_DIRECTION", 0},
                                                                                 {"OSC2_GRAIN_FREEZE", 0}}));
    EXPECT_EQ (value ("OSC2_GRAIN_DIRECTION"), 0.0f);
    EXPECT_EQ (direction.starts, 4);
}

// The position drag keeps a gesture mode of its own, separate from the marker's, with 1 again
// meaning a lock.
TEST_F (OscillatorSampleControlsTest, GrainPositionDragWritesOneGestureALockOrNothing)
{
    auto& w = waveform (0);
    SampleControlsParamWatch position (param ("OSC1_GRAIN_POSITION"));
    w.onGrainPositionGestureStart();
    w.onGrainPositionChanged (0.25f);
    w.onGrainPositionChanged (0.3f);
    w.onGrainPositionGestureEnd();
    EXPECT_NEAR (value ("OSC1_GRAIN_POSITION"), 0.3f, 1.0e-6f);
    EXPECT_EQ (position.starts, 1);
    EXPECT_EQ (position.ends, 1);
    EXPECT_EQ (lastBegun(), "OSC1_GRAIN_POSITION / Key Seal Grain Position");

    adapter->beginAnswer = KeysealGestureAdapter::Began;
    w.onGrainPositionGestureStart();
    EXPECT_EQ (OscillatorPanelTestAccess::grainGestureMode (panel (0)), 1);
    w.onGrainPositionChanged (0.6f);
    w.onGrainPositionGestureEnd();
    EXPECT_EQ (adapter->updates, (std::vector<std::pair<std::string, float>>{{"OSC1_GRAIN_POSITION", 0.6f}}));
    EXPECT_EQ (adapter->ends, 1);
    EXPECT_EQ (OscillatorPanelTestAccess::grainGestureMode (panel (0)), 0);

    // Refused: nothing is written, and the view keeps the dragged position until the next
    // refresh puts the parameter's back.
    const int changes = position.changes;
    adapter->beginAnswer = KeysealGestureAdapter::Blocked;
    w.onGrainPositionGestureStart();
    w.grainView.position = 0.8f; // as the view stores a press itself
    w.onGrainPositionChanged (0.8f);
    w.onGrainPositionGestureEnd();
    EXPECT_EQ (position.changes, changes);
    EXPECT_EQ (adapter->updates.size(), 1u);
    EXPECT_EQ (w.grainView.position, 0.8f);
    // Selects the grain field before refreshing by hand. The view then drops the dragged 0.8 for
    // 0.3, the plain drag's last value, as the lock at 0.6 did not change the parameter.
    setParameter ("OSC1_ENGINE_TYPE", 2.0f);
    setParameter ("OSC1_GRAINFIELD_ENABLE", 1.0f);
    OscillatorPanelTestAccess::refreshGrainFrontPanelState (panel (0));
    EXPECT_NEAR (w.grainView.position, 0.3f, 1.0e-6f);
    EXPECT_EQ (position.starts, 1);
}

// Destroys a panel in the middle of a drag. A lock still open has to be cancelled by the panel's
// destruction, while a plain drag must not cause a cancel on the adapter.
TEST_F (OscillatorSampleControlsTest, DestroyingThePanelCancelsOnlyAKeysealLockOfTheWaveform)
{
    struct Case
    {
        const char* name;
        int answer;
        // True starts a drag of the end marker, false one of the grain position.
        bool markerDrag;
        int cancels;
    };
    for (const auto& c : {Case{"marker lock", KeysealGestureAdapter::Began, true, 1},
                          Case{"position lock", KeysealGestureAdapter::Began, false, 1},
                          Case{"plain marker drag", KeysealGestureAdapter::NotHandled, true, 0},
                          Case{"plain position drag", KeysealGestureAdapter::NotHandled, false, 0}})
    {
        SCOPED_TRACE (c.name);
        PanelBase::SliderAttachments sliders;
        PanelBase::ComboBoxAttachments boxes;
        PanelBase::ButtonAttachments buttons;
        // A third panel built on the same parameter ids as panel (0), so it can be destroyed while
        // the editor keeps its own two.
        auto own = std::make_unique<OscillatorPanel> (*editor, processor->getValueTreeState(), sliders, boxes, buttons,
                                                      OscillatorPanelTestAccess::parameterIds (panel (0)));
        adapter->beginAnswer = c.answer;
        // The adapter lives through all four cases, so its count starts again for each.
        adapter->cancels = 0;
        if (c.markerDrag)
            OscillatorPanelTestAccess::sampleWaveform (*own)->onMarkerDragStarted (Marker::end);
        else
            OscillatorPanelTestAccess::sampleWaveform (*own)->onGrainPositionGestureStart();
        // JUCE attachments unhook from their controls when destroyed, so those held here must go
        // while the panel's controls still exist.
        sliders.clear();
        boxes.clear();
        own.reset();
        EXPECT_EQ (adapter->cancels, c.cancels);
        adapter->owner = nullptr;
        // A plain drag cut short leaves its gesture open: close it for the next case.
        for (const char* id : {"OSC1_SAMPLE_END", "OSC1_GRAIN_POSITION"})
            if (c.answer == KeysealGestureAdapter::NotHandled)
                parameter (id).endChangeGesture();
    }
}

namespace
{
// Panel 1 playing the grain field over "kick.wav" with a voice publishing twelve grains.
class OscillatorGrainGalleryTest : public OpenEditorTestFixture
{
};
} // namespace

// Paints the panel once per theme, side by side on one sheet, and checks the layout and a few
// pixels of each picture.
TEST_F (OscillatorGrainGalleryTest, GrainFieldFrontPanelInTheFirstAndNinthThemes)
{
    auto asset = orlune::test::sineAsset (110.0, 48000, 48000.0);
    asset->displayName = "kick.wav";
    asset->contentHash = asset->assetId = "0c0c";
    processor->setSampleAssetForOsc (1, asset, nullptr);
    setParameter ("OSC1_ENGINE_TYPE", 2.0f);
    setParameter ("OSC1_GRAINFIELD_ENABLE", 1.0f);
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    auto& p = *PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels[0];
    p.setSize (230, 380);

    ORLUNE::Granular::GrainTelemetryFrame frame;
    // Both counts match the twelve entries filled below, whose first value runs from 0.30 to 0.52
    // in steps of 0.02.
    frame.grainCount = frame.activeCount = 12;
    frame.fill = 0.25f;
    frame.scanPosition = 0.4f;
    for (int i = 0; i < 12; ++i)
        frame.grains[(size_t)i] = {0.3f + 0.02f * (float)i, 0.5f, 0.2f, 0.0f};
    auto& engine = dynamic_cast<SynthVoice*> (processor->getSynth().getVoice (0))->getGranularEngine (0);
    // Capture is switched on directly, before the frame is published, instead of through the
    // panel's interest.
    engine.setTelemetryEnabled (true);
    engine.publishFrame (frame);

    const auto& rows = registry();
    // Guards the access to rows[8] below.
    ASSERT_GE (rows.size(), 9u);
    // Two columns of 250 pixels. The panel is 230 wide, which leaves a 20 pixel gap after each.
    juce::Image sheet (juce::Image::ARGB, 500, 380, true);
    int x = 0;
    for (size_t row : {size_t (0), size_t (8)})
    {
        SCOPED_TRACE (rows[row].key);
        // The theme goes in first, then the panel state is refreshed, then the image is taken, so
        // the picture shows the new theme with current data.
        editor->applyThemeByKey (rows[row].key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        p.updateSampleFrontPanelState();
        OscillatorPanelTestAccess::refreshGrainFrontPanelState (p);
        // Has to hold on the second pass too, although the frame was published only once.
        ASSERT_TRUE (OscillatorPanelTestAccess::sampleWaveform (p)->grainView.telemetryValid);
        EXPECT_EQ (OscillatorPanelTestAccess::sampleWaveform (p)->grainView.telemetry.grainCount, 12);

        const auto image = orlune::test::ui::paintToImage (p);
        {
            juce::Graphics g (sheet);
            g.setColour (
                PluginEditorTestAccess::lookAndFeel (*editor)->findColour (juce::ResizableWindow::backgroundColourId));
            // Fills the whole column, so the gap and any see-through parts of the panel show the
            // theme's background.
            g.fillRect (x, 0, 250, 380);
            g.drawImageAt (image, x, 0);
        }

        EXPECT_TRUE (OscillatorPanelTestAccess::smpToggle (p).getToggleState());
        // getBounds() is relative to the parent. Using it as image coordinates relies on the
        // control being a direct child of the painted panel, as do the caption and dropdown checks
        // below.
        const auto smp = OscillatorPanelTestAccess::smpToggle (p).getBounds();
        // The wanted colour comes from the current look and feel, so the check follows the theme.
        // The nearest pixel need only come within 60, not match exactly.
        EXPECT_LT (orlune::test::ui::nearestDistance (image, smp,
                                                      OscillatorPanelTestAccess::engineBayLookAndFeel (p)->engines.smp),
                   60)
            << "SMP lit";
        ASSERT_TRUE (OscillatorPanelTestAccess::grainPositionKnob (p)->isVisible());
        EXPECT_FALSE (OscillatorPanelTestAccess::sampleStartKnob (p)->isVisible());
        // Both knobs occupy the same cell, so exactly one of them may be visible at a time.
        EXPECT_EQ (OscillatorPanelTestAccess::grainPositionKnob (p)->getBounds(),
                   OscillatorPanelTestAccess::sampleStartKnob (p)->getBounds());
        EXPECT_EQ (OscillatorPanelTestAccess::grainPositionLabel (p).getText(), "Position");
        const auto caption = OscillatorPanelTestAccess::grainPositionLabel (p).getBounds();
        // Takes the caption's top left pixel as background and looks for any pixel clearly
        // different from it. This fails if the text is missing or blends into the background.
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, caption, image.getPixelAt (caption.getX(), caption.getY()), 40),
                   0)
            << "the caption is drawn";
        EXPECT_EQ (OscillatorPanelTestAccess::sampleSlotDropdown (p)->getTextWhenNothingSelected(), "kick.wav");
        const auto face = OscillatorPanelTestAccess::sampleSlotDropdown (p)->getBounds();
        // The area is shrunk by 4 and 2 pixels to keep the edges out of the count, and the
        // reference colour is read just inside the left edge at mid height.
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, face.reduced (4, 2), image.getPixelAt (face.getX() + 2, face.getCentreY()), 60),
                   0)
            << "the dropdown's face shows the name";
        x += 250;
    }
    orlune::test::ui::writeToGallery (sheet, "osc-grain.png");
    // Withdraws by hand while the panel still exists, since its pointer is the key of the
    // registration.
    ORLUNE::UI::GrainTelemetry::setInterested (*processor, 1, &p, false);
}
