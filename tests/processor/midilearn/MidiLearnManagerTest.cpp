/*
 * Exercises MIDI learn on a real processor, from controller message to parameter value, gesture,
 * saved state and shutdown. A message enters through processBlock, or directly through
 * processMidi, where it is only recorded in a per-parameter value word; a later timerCallback
 * turns that record into a binding or a parameter change. Most tests therefore alternate a send
 * with a tick at a chosen time, and leave the tick out when they want a value that is recorded but
 * not yet applied. The value word, read through testing accessors, shows what the audio step did
 * without any tick. The last tests run the audio step on a thread of its own while the bindings
 * change.
 */
#include <gtest/gtest.h>

#include "processor/midilearn/MidiLearnManager.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/state/StateTestSupport.h"
#include "support/AllocationCounter.h"

#include <thread>

using namespace orlune::test;
using Kind = MirewhelpAudioProcessor::StateAuthorityTransactionKind;
using Manager = MirewhelpAudioProcessor::MidiLearnManager;

namespace
{
// Counts a parameter's begin and end gestures.
struct GestureCounter final : juce::AudioProcessorParameter::Listener
{
    // Registers with the parameter by reference, so a counter must be declared after the fixture
    // that owns the parameter. It is then destroyed first and unregisters from a parameter that
    // still exists.
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    // The conditional yields one of the two counters as an lvalue and increments it. They are
    // plain ints, so the gestures must be reported on the thread that reads the counts.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
    int begins = 0;
    int ends = 0;
};

// A processor whose MIDI learn runs on a hand-stepped clock and ticks only when asked.
struct LearnFixture
{
    LearnFixture()
    {
        // Arming or binding starts the timer again. Its callbacks are delivered by the message
        // loop, so a test that does not pump messages still sees only the ticks it asks for.
        manager().stopTimer();
        // The clock captures this and reads the member on every call, so the fixture must stay
        // where it was built: a copy or a move would leave the manager reading the old object.
        manager().setClockForTesting ([this] { return now; });
    }

    Manager& manager() { return *processor.getMidiLearnManager(); }

    // One host block carrying controller messages (channel 1..16).
    void send (std::initializer_list<juce::MidiMessage> messages)
    {
        juce::MidiBuffer midi;
        // All messages sit at sample 0. A MidiBuffer keeps events of equal position in the order
        // they were added, so the last one in the list is the latest value of its controller.
        for (const auto& m : messages)
            midi.addEvent (m, 0);
        juce::AudioBuffer<float> buffer (2, 32);
        processor.processBlock (buffer, midi);
    }

    void tickAt (uint32_t ms)
    {
        // The time is set before the callback, because the manager reads it through the clock
        // while ticking. It also stays set, so the next tickAt (now + 8) counts from here.
        now = ms;
        manager().timerCallback();
    }

    // The lookup is dereferenced without a check: the ID must exist in the layout, here and in
    // parameter() below.
    float normalised (const char* id) { return processor.getValueTreeState().getParameter (id)->getValue(); }
    juce::RangedAudioParameter& parameter (const char* id) { return *processor.getValueTreeState().getParameter (id); }

    // Arms `id` and captures channel/cc with `value` at the next tick.
    void learn (const char* id, int channel, int cc, int value = 0)
    {
        // A failing ASSERT returns from this helper only and the calling test carries on, so later
        // failures in a test may only follow from this one.
        ASSERT_TRUE (processor.armMidiLearnForParameter (id)) << id;
        send ({juce::MidiMessage::controllerEvent (channel, cc, value)});
        // Each learn moves the clock on by 8 ms and leaves the gesture of the captured value open.
        // A test that needs it closed ticks again at now + 300, past the 250 ms limit.
        tickAt (now + 8);
        const auto info = processor.getMidiLearnBindingInfo (id);
        ASSERT_TRUE (info.bound) << id;
        ASSERT_EQ (info.channel, channel);
        ASSERT_EQ (info.cc, cc);
    }

    MirewhelpAudioProcessor processor;
    uint32_t now = 1000;
};

juce::MidiMessage cc (int channel, int number, int value)
{
    return juce::MidiMessage::controllerEvent (channel, number, value);
}
} // namespace

// The binding and its first value come from the same tick: value 127 both names the controller and
// moves the parameter to 127 / 127 = 1.
TEST (MidiLearn, ArmedParameterTakesTheNextControllerInsideOneGesture)
{
    LearnFixture f;
    GestureCounter gestures (f.parameter ("FILTER1_CUTOFF"));
    ASSERT_TRUE (f.processor.armMidiLearnForParameter ("FILTER1_CUTOFF"));
    EXPECT_TRUE (f.processor.getMidiLearnBindingInfo ("FILTER1_CUTOFF").armed);

    f.send ({cc (3, 74, 127)});
    EXPECT_FALSE (f.processor.getMidiLearnBindingInfo ("FILTER1_CUTOFF").bound) << "bound only by the tick";

    f.tickAt (1000);
    const auto info = f.processor.getMidiLearnBindingInfo ("FILTER1_CUTOFF");
    EXPECT_TRUE (info.valid && info.bound && !info.armed);
    EXPECT_EQ (info.channel, 3); // key 2 * 120 + 74 = 314
    EXPECT_EQ (info.cc, 74);
    EXPECT_NEAR (f.normalised ("FILTER1_CUTOFF"), 1.0f, 1.0e-5f);
    EXPECT_EQ (gestures.begins, 1);

    // Further values join the open gesture; it ends at the first tick 250 ms after the last.
    f.send ({cc (3, 74, 0), cc (3, 74, 64)});
    // This tick applies the value 64, so the quiet time counts from 1100: the gesture is still
    // open at 1349 (249 ms) and closes at 1350 (250 ms).
    f.tickAt (1100);
    EXPECT_NEAR (f.normalised ("FILTER1_CUTOFF"), 64.0f / 127.0f, 1.0e-5f) << "the latest value of a burst";
    f.tickAt (1349);
    EXPECT_EQ (gestures.ends, 0);
    f.tickAt (1350);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    // Another channel or controller does not drive it.
    f.send ({cc (4, 74, 10), cc (3, 75, 10)});
    f.tickAt (1400);
    EXPECT_NEAR (f.normalised ("FILTER1_CUTOFF"), 64.0f / 127.0f, 1.0e-5f);
}

// A key is (channel - 1) * 120 + cc, so channel 16 with controller 119 gives 15 * 120 + 119 =
// 1919, the highest of the 1920 keys.
TEST (MidiLearn, ChannelModeControllersNeverLearnAndTheLastKeyIsChannel16Cc119)
{
    LearnFixture f;
    ASSERT_TRUE (f.processor.armMidiLearnForParameter ("OSC1_LEVEL"));
    // Numbers from 120 up have no key of their own. Computed like the others, controller 120 on
    // channel 1 would give key 120, which belongs to channel 2 controller 0, so they have to be
    // rejected before a key is formed.
    for (int number = 120; number < 128; ++number)
        f.send ({cc (1, number, 100)});
    f.tickAt (1000);
    auto info = f.processor.getMidiLearnBindingInfo ("OSC1_LEVEL");
    EXPECT_FALSE (info.bound);
    EXPECT_TRUE (info.armed) << "the arm still waits for a learnable controller";

    f.send ({cc (16, 119, 127)});
    f.tickAt (1008);
    info = f.processor.getMidiLearnBindingInfo ("OSC1_LEVEL");
    EXPECT_TRUE (info.bound);
    EXPECT_EQ (info.channel, 16);
    EXPECT_EQ (info.cc, 119);

    // Channel-mode messages on the bound channel change nothing.
    f.send ({cc (16, 123, 0), cc (16, 121, 0)});
    // With the key formula these two would give 1923 and 1921, past the last key. The parameter
    // keeps the 1.0 it learned with.
    f.tickAt (1016);
    EXPECT_NEAR (f.normalised ("OSC1_LEVEL"), 1.0f, 1.0e-5f);
}

TEST (MidiLearn, TwoParametersFollowOneControllerAndSteppedOnesSnap)
{
    LearnFixture f;
    // The learns send value 0, which leaves each parameter at the bottom of its range. The later
    // 64 is thus a visible change for both cutoffs.
    f.learn ("FILTER1_CUTOFF", 1, 20);
    f.learn ("FILTER2_CUTOFF", 1, 20);
    f.learn ("OSC1_SEMITONE", 2, 7);
    EXPECT_TRUE (f.processor.getMidiLearnBindingInfo ("FILTER1_CUTOFF").bound) << "learning one keeps the other";

    f.send ({cc (1, 20, 64)});
    f.tickAt (2000);
    EXPECT_NEAR (f.normalised ("FILTER1_CUTOFF"), 64.0f / 127.0f, 1.0e-5f);
    EXPECT_NEAR (f.normalised ("FILTER2_CUTOFF"), 64.0f / 127.0f, 1.0e-5f);

    auto& semitone = f.parameter ("OSC1_SEMITONE");
    const auto range = semitone.getNormalisableRange();
    // The expected value for 64 is snapped to a step, normalised and converted back, the same trip
    // the parameter's stored value makes. Both sides then carry the same float rounding and can be
    // compared with EXPECT_FLOAT_EQ.
    const struct
    {
        int value;
        float expected;
    } steps[] = {{0, range.start}, {127, range.end}, {64, semitone.convertFrom0to1 (semitone.convertTo0to1 (semitone.convertFrom0to1 (64.0f / 127.0f)))}};
    for (const auto& step : steps)
    {
        f.send ({cc (2, 7, step.value)});
        f.tickAt (f.now + 8);
        const auto native = semitone.convertFrom0to1 (semitone.getValue());
        EXPECT_FLOAT_EQ (native, step.expected) << step.value;
        EXPECT_FLOAT_EQ (native, std::round (native)) << "a legal semitone step";
    }
}

// Learnable by ID is not enough for a grain control: the engine type must be 2 and the grainfield
// enabled, both at once. The first two attempts each break one of these conditions.
TEST (MidiLearn, GrainControlsLearnAndFollowOnlyInGrainMode)
{
    LearnFixture f;
    GestureCounter gestures (f.parameter ("OSC1_GRAIN_SPRAY"));
    setRaw (f.processor, "OSC1_ENGINE_TYPE", 1.0f);
    setRaw (f.processor, "OSC1_GRAINFIELD_ENABLE", 1.0f);
    EXPECT_FALSE (f.processor.armMidiLearnForParameter ("OSC1_GRAIN_SPRAY")) << "wavetable engine";
    EXPECT_FALSE (f.processor.getMidiLearnBindingInfo ("OSC1_GRAIN_SPRAY").valid);

    setRaw (f.processor, "OSC1_ENGINE_TYPE", 2.0f);
    setRaw (f.processor, "OSC1_GRAINFIELD_ENABLE", 0.0f);
    EXPECT_FALSE (f.processor.armMidiLearnForParameter ("OSC1_GRAIN_SPRAY")) << "grainfield off";

    setRaw (f.processor, "OSC1_GRAINFIELD_ENABLE", 1.0f);
    f.learn ("OSC1_GRAIN_SPRAY", 5, 30, 127);
    // One begin and no end means the gesture of the learned value is still open, which the step
    // below depends on.
    ASSERT_EQ (gestures.begins, 1);
    ASSERT_EQ (gestures.ends, 0);
    const auto learned = f.normalised ("OSC1_GRAIN_SPRAY");

    // Leaving grain mode ends the open gesture at the next tick; values sent meanwhile are
    // never applied, not even after grain mode returns.
    setRaw (f.processor, "OSC1_ENGINE_TYPE", 1.0f);
    // Only 8 ms have passed since the learn, far below 250 ms, so the end of the gesture can only
    // come from the change of mode.
    f.tickAt (f.now + 8);
    EXPECT_EQ (gestures.ends, 1);
    // Value 3 arrives while the control is unavailable. Had it been kept, the tick after the
    // return to type 2 would set 3 / 127 = 0.024 instead of leaving the learned 1.0.
    f.send ({cc (5, 30, 3)});
    f.tickAt (f.now + 8);
    setRaw (f.processor, "OSC1_ENGINE_TYPE", 2.0f);
    f.tickAt (f.now + 8);
    EXPECT_NEAR (f.normalised ("OSC1_GRAIN_SPRAY"), learned, 1.0e-5f);
    EXPECT_TRUE (f.processor.getMidiLearnBindingInfo ("OSC1_GRAIN_SPRAY").bound) << "the binding survives";

    // The same value is sent once more, and this time it is applied: what counts is an arrival
    // while the control is available, not a value that differs from the last one.
    f.send ({cc (5, 30, 3)});
    f.tickAt (f.now + 8);
    EXPECT_NEAR (f.normalised ("OSC1_GRAIN_SPRAY"), 3.0f / 127.0f, 1.0e-5f);
}

TEST (MidiLearn, ArmReplaceRemoveAndCancel)
{
    LearnFixture f;
    // Only one learn can be armed at a time. The second call succeeds and takes over, and the
    // controller that follows goes to FILTER2_CUTOFF alone.
    ASSERT_TRUE (f.processor.armMidiLearnForParameter ("FILTER1_CUTOFF"));
    ASSERT_TRUE (f.processor.armMidiLearnForParameter ("FILTER2_CUTOFF"));
    f.send ({cc (1, 1, 10)});
    f.tickAt (1000);
    EXPECT_FALSE (f.processor.getMidiLearnBindingInfo ("FILTER1_CUTOFF").bound) << "the earlier arm was replaced";
    EXPECT_TRUE (f.processor.getMidiLearnBindingInfo ("FILTER2_CUTOFF").bound);

    // The result of a removal tells whether the parameter is learnable, not whether a binding was
    // there: an unbound FILTER1_CUTOFF gives true, OSC1_ENGINE_TYPE gives false.
    EXPECT_TRUE (f.processor.removeMidiLearnForParameter ("FILTER2_CUTOFF"));
    EXPECT_FALSE (f.processor.getMidiLearnBindingInfo ("FILTER2_CUTOFF").bound);
    EXPECT_TRUE (f.processor.removeMidiLearnForParameter ("FILTER1_CUTOFF")) << "unbound but learnable";
    EXPECT_FALSE (f.processor.removeMidiLearnForParameter ("OSC1_ENGINE_TYPE")) << "not learnable";
    EXPECT_FALSE (f.processor.armMidiLearnForParameter ("NO_SUCH_PARAMETER"));

    ASSERT_TRUE (f.processor.armMidiLearnForParameter ("FILTER1_CUTOFF"));
    EXPECT_TRUE (f.processor.removeMidiLearnForParameter ("FILTER1_CUTOFF"));
    EXPECT_FALSE (f.processor.getMidiLearnBindingInfo ("FILTER1_CUTOFF").armed) << "removal cancels the learn";

    // Unlike a removal, cancelMidiLearn names no parameter: it drops whichever learn is armed, and
    // the controller sent next is captured by nobody.
    ASSERT_TRUE (f.processor.armMidiLearnForParameter ("FILTER1_CUTOFF"));
    f.processor.cancelMidiLearn();
    f.send ({cc (1, 1, 10)});
    f.tickAt (1008);
    EXPECT_FALSE (f.processor.getMidiLearnBindingInfo ("FILTER1_CUTOFF").bound);
}

// The old binding's 100 and the new binding's 10 are both waiting when the single tick runs.
// Applying the old one would show 100 / 127 = 0.787 instead of 0.079.
TEST (MidiLearn, AValueFromBeforeARebindingIsNeverApplied)
{
    LearnFixture f;
    f.learn ("FILTER1_CUTOFF", 1, 1, 0);
    f.send ({cc (1, 1, 100)}); // recorded, not yet applied
    ASSERT_TRUE (f.processor.armMidiLearnForParameter ("FILTER1_CUTOFF"));
    f.send ({cc (1, 2, 10)});
    f.tickAt (f.now + 8);
    EXPECT_EQ (f.processor.getMidiLearnBindingInfo ("FILTER1_CUTOFF").cc, 2);
    EXPECT_NEAR (f.normalised ("FILTER1_CUTOFF"), 10.0f / 127.0f, 1.0e-5f) << "the learning value, not the old one";
    // A second tick with no new message would bring out an old value that was merely postponed
    // rather than dropped.
    f.tickAt (f.now + 8);
    EXPECT_NEAR (f.normalised ("FILTER1_CUTOFF"), 10.0f / 127.0f, 1.0e-5f);
}

// The counter has 33 bits, so its maximum is 8589934591. Renewal starts 4096 arrivals below that,
// at 2^33 - 4097: a counter of 2^33 - 4098 keeps its binding, one more renews it. The margin
// leaves room for messages that arrive before the next tick.
TEST (MidiLearn, ArrivalCounterSaturatesAndTheBindingRenewsBeforeItDoes)
{
    constexpr auto max = Manager::kMaxArrivalCounter; // 2^33 - 1
    const struct
    {
        uint64_t counter;
        bool renewed;
    } cases[] = {{(uint64_t{1} << 33) - 4098, false}, {(uint64_t{1} << 33) - 4097, true}, {max, true}};

    for (const auto& c : cases)
    {
        LearnFixture f;
        f.learn ("FILTER1_CUTOFF", 4, 9, 0);
        f.tickAt (f.now + 300); // closes the learn's gesture
        const auto before = f.processor.getMidiLearnBindingInfo ("FILTER1_CUTOFF");
        f.manager().setArrivalCounterForTesting ("FILTER1_CUTOFF", c.counter);

        if (c.counter == max)
        {
            // At the maximum the whole word stays as it is, so not even the value 77 is recorded.
            // Wrapping to 0 instead would make a new arrival look older than those already
            // counted.
            const auto word = f.manager().getValueWordForTesting ("FILTER1_CUTOFF");
            f.send ({cc (4, 9, 77)});
            EXPECT_EQ (f.manager().getValueWordForTesting ("FILTER1_CUTOFF"), word) << "a saturated counter stays";
        }

        // Renewal happens in the tick and needs no message. A changed bindingSequence is its only
        // visible sign, since channel and controller stay the same.
        f.tickAt (f.now + 8);
        const auto after = f.processor.getMidiLearnBindingInfo ("FILTER1_CUTOFF");
        EXPECT_EQ (after.bindingSequence != before.bindingSequence, c.renewed) << c.counter;
        EXPECT_EQ (after.channel, 4);
        EXPECT_EQ (after.cc, 9) << "renewal keeps the controller";

        f.send ({cc (4, 9, 50)});
        f.tickAt (f.now + 8);
        EXPECT_NEAR (f.normalised ("FILTER1_CUTOFF"), 50.0f / 127.0f, 1.0e-5f) << "the binding still follows";
    }
}

// Which of the two parameters comes first is left open: the test asks only that exactly one took
// the value, by requiring the two results to differ.
TEST (MidiLearn, ATickInterruptedByATransactionLeavesTheRestForTheNextTick)
{
    // Two parameters follow one controller; the first to take the value starts a state
    // transition from its listener, which stops the tick before the other one.
    struct SuspendOnFirstValue final : juce::AudioProcessorParameter::Listener
    {
        SuspendOnFirstValue (Manager& m, juce::AudioProcessorParameter& a, juce::AudioProcessorParameter& b)
            : manager (m), first (a), second (b)
        {
            // It listens to both parameters because either may be the first to take the value.
            first.addListener (this);
            second.addListener (this);
        }
        ~SuspendOnFirstValue() override
        {
            first.removeListener (this);
            second.removeListener (this);
        }
        void parameterValueChanged (int, float) override
        {
            // armed keeps the values set during preparation from triggering it, and raised limits
            // it to one suspend, which the single lowerTransitionSuspend call further down
            // matches.
            if (armed && !raised)
            {
                raised = true;
                manager.raiseTransitionSuspend();
            }
        }
        void parameterGestureChanged (int, bool) override {}

        Manager& manager;
        juce::AudioProcessorParameter &first, &second;
        bool armed = false, raised = false;
    };

    LearnFixture f;
    f.learn ("FILTER1_CUTOFF", 1, 20);
    f.learn ("FILTER2_CUTOFF", 1, 20);
    f.tickAt (f.now + 300); // closes the learns' gestures
    // The counters are attached after the closing tick, so they start at 0 and see only gestures
    // caused by the value 100.
    GestureCounter gestures1 (f.parameter ("FILTER1_CUTOFF")), gestures2 (f.parameter ("FILTER2_CUTOFF"));
    SuspendOnFirstValue listener (f.manager(), f.parameter ("FILTER1_CUTOFF"), f.parameter ("FILTER2_CUTOFF"));
    listener.armed = true;

    f.send ({cc (1, 20, 100)});
    f.tickAt (f.now + 8);
    ASSERT_TRUE (listener.raised);
    const float target = 100.0f / 127.0f;
    const bool firstTook = std::abs (f.normalised ("FILTER1_CUTOFF") - target) < 1.0e-5f;
    const bool secondTook = std::abs (f.normalised ("FILTER2_CUTOFF") - target) < 1.0e-5f;
    EXPECT_NE (firstTook, secondTook) << "the tick stopped after the first parameter";

    // One parameter still differs from the target after this tick. A tick during the transition
    // must leave the waiting value alone, neither applying nor discarding it.
    f.tickAt (f.now + 8);
    EXPECT_NE (std::abs (f.normalised ("FILTER1_CUTOFF") - target) < 1.0e-5f,
               std::abs (f.normalised ("FILTER2_CUTOFF") - target) < 1.0e-5f)
        << "nothing is applied while the transition lasts";

    f.manager().lowerTransitionSuspend();
    // No message was sent since the interrupted tick, so the second parameter can reach the target
    // only through the value recorded back then.
    f.tickAt (f.now + 8);
    EXPECT_NEAR (f.normalised ("FILTER1_CUTOFF"), target, 1.0e-5f);
    EXPECT_NEAR (f.normalised ("FILTER2_CUTOFF"), target, 1.0e-5f) << "the value left over is applied after it";

    // No further value: both gestures still close 250 ms after their last value.
    f.tickAt (f.now + 300);
    EXPECT_EQ (gestures1.ends, gestures1.begins);
    EXPECT_EQ (gestures2.ends, gestures2.begins);
    // Without these two checks the comparisons above would also pass for a parameter that never
    // began a gesture, as 0 ends equal 0 begins.
    EXPECT_GE (gestures1.begins, 1);
    EXPECT_GE (gestures2.begins, 1);
}

// The 8 ms timer runs exactly while there is something to follow: a binding (whose controller
// the audio thread may record at any time), a learn armed or captured, or a gesture to close.
TEST (MidiLearn, TheTimerRunsOnlyWhileABindingALearnOrAGestureGivesItWork)
{
    LearnFixture f;
    auto& manager = f.manager();
    // The fixture stopped the timer itself, so this is the starting point: every running state
    // seen below was brought about by the calls in between.
    EXPECT_FALSE (manager.isTimerRunning()) << "nothing bound, nothing armed";

    ASSERT_TRUE (f.processor.armMidiLearnForParameter ("OSC1_LEVEL"));
    EXPECT_TRUE (manager.isTimerRunning()) << "armed";
    f.processor.cancelMidiLearn();
    EXPECT_FALSE (manager.isTimerRunning()) << "cancelled";

    f.learn ("OSC1_LEVEL", 1, 7, 40);
    EXPECT_TRUE (manager.isTimerRunning()) << "bound";
    f.send ({cc (1, 7, 90)});
    f.tickAt (f.now + 8);
    ASSERT_TRUE (f.processor.removeMidiLearnForParameter ("OSC1_LEVEL")); // closes the open gesture
    EXPECT_FALSE (manager.isTimerRunning()) << "unbound, the gesture closed";

    // A restored map brings bindings back, and the timer with them; an empty one stops it.
    f.learn ("OSC2_LEVEL", 2, 9);
    // The blob is taken while OSC2_LEVEL is bound and restored after the binding was removed, so
    // the binding found afterwards can only come from the blob.
    const auto blob = sessionBlob (f.processor);
    ASSERT_TRUE (f.processor.removeMidiLearnForParameter ("OSC2_LEVEL"));
    EXPECT_FALSE (manager.isTimerRunning());
    hostRestore (f.processor, blob);
    EXPECT_TRUE (waitForStateLoadClear (f.processor));
    EXPECT_TRUE (f.processor.getMidiLearnBindingInfo ("OSC2_LEVEL").bound);
    EXPECT_TRUE (manager.isTimerRunning()) << "restored binding";
    // An empty map still counts as a map: it replaces the restored binding with nothing, and the
    // timer stops within the call, without a tick.
    manager.applySessionMapNoCallbacks (juce::ValueTree ("MidiLearnMap"));
    EXPECT_FALSE (manager.isTimerRunning()) << "a map without bindings";
}

TEST (MidiLearn, SessionBlobEndsWithTheMapAndRestoresBindingsAndAPendingLearn)
{
    LearnFixture f;
    f.learn ("FILTER2_CUTOFF", 16, 119, 0);
    f.send ({cc (16, 119, 90)}); // recorded but not applied: saved as a pending value

    juce::MemoryBlock blob;
    f.processor.getStateInformation (blob);
    auto state = fromBlob (blob);
    // A ValueTree is a shared handle, so map refers to the child inside state. The edits below
    // change state itself, and toBlob (state) then saves them.
    auto map = state.getChild (state.getNumChildren() - 1);
    ASSERT_EQ (map.getType().toString(), "MidiLearnMap");
    EXPECT_EQ ((int)map.getProperty ("version"), 1);
    ASSERT_EQ (map.getNumChildren(), 1);
    EXPECT_EQ (map.getChild (0).getProperty ("parameterId").toString(), "FILTER2_CUTOFF");
    EXPECT_EQ ((int)map.getChild (0).getProperty ("channel"), 16);
    EXPECT_EQ ((int)map.getChild (0).getProperty ("cc"), 119);
    EXPECT_EQ ((int)map.getChild (0).getProperty ("pendingValue7"), 90);

    // A saved map with invalid bindings and a learn in progress.
    map.removeAllChildren (nullptr);
    const auto add = [&map] (const char* type, const char* id, int channel, int number)
    {
        juce::ValueTree child (type);
        child.setProperty ("parameterId", id, nullptr);
        child.setProperty ("channel", channel, nullptr);
        child.setProperty ("cc", number, nullptr);
        map.appendChild (child, nullptr);
        // The returned handle refers to the child just appended, which is why the setProperty
        // calls on the result still reach the saved map.
        return child;
    };
    // The first four bindings each step just outside a limit: channels 0 and 17 around 1..16,
    // controllers -1 and 120 around 0..119. They are dropped one by one, without rejecting the
    // rest of the map.
    add ("Binding", "OSC1_LEVEL", 0, 1);
    add ("Binding", "OSC2_LEVEL", 17, 1);
    add ("Binding", "OSC1_FINE", 1, -1);
    add ("Binding", "OSC2_FINE", 1, 120);
    add ("Binding", "OSC1_ENGINE_TYPE", 1, 5); // not learnable
    add ("Binding", "FILTER2_CUTOFF", 2, 3).setProperty ("pendingValue7", 200, nullptr);
    add ("PendingLearn", "FILTER1_CUTOFF", 1, 1).setProperty ("value7", 64, nullptr);

    hostRestore (f.processor, toBlob (state));
    for (const auto* id : {"OSC1_LEVEL", "OSC2_LEVEL", "OSC1_FINE", "OSC2_FINE"})
        EXPECT_FALSE (f.processor.getMidiLearnBindingInfo (id).bound) << id;
    EXPECT_TRUE (f.processor.getMidiLearnBindingInfo ("FILTER1_CUTOFF").armed);

    // Attached after the restore and before the tick, so the one begin it counts belongs to the
    // restored learn being completed.
    GestureCounter gestures (f.parameter ("FILTER1_CUTOFF"));
    f.tickAt (f.now + 8);
    const auto learned = f.processor.getMidiLearnBindingInfo ("FILTER1_CUTOFF");
    EXPECT_TRUE (learned.bound && !learned.armed);
    EXPECT_EQ (learned.channel, 1);
    EXPECT_EQ (learned.cc, 1);
    EXPECT_NEAR (f.normalised ("FILTER1_CUTOFF"), 64.0f / 127.0f, 1.0e-5f);
    EXPECT_EQ (gestures.begins, 1);
    // The session had FILTER2_CUTOFF on channel 16; channel 2 shows that the restored map replaced
    // that binding.
    EXPECT_EQ (f.processor.getMidiLearnBindingInfo ("FILTER2_CUTOFF").channel, 2);
    EXPECT_NEAR (f.normalised ("FILTER2_CUTOFF"), 1.0f, 1.0e-5f) << "the pending value, clamped to 127";
    EXPECT_TRUE (waitForStateLoadClear (f.processor));
}

TEST (MidiLearn, APresetLoadKeepsKeysAndDropsPendingValuesAndTheArmedLearn)
{
    LearnFixture f;
    f.learn ("FILTER1_CUTOFF", 1, 1, 0);
    f.tickAt (f.now + 300);
    const auto before = f.processor.getMidiLearnBindingInfo ("FILTER1_CUTOFF");
    // The preset is built from this same state, so loading it puts the cutoff back to the value it
    // already has. Any difference seen later would come from a controller value that slipped
    // through.
    const auto cutoff = f.normalised ("FILTER1_CUTOFF");

    // The preset carries a map of its own: it must not replace the user's bindings.
    auto preset = f.processor.createCanonicalFullSoundState();
    juce::ValueTree map ("MidiLearnMap");
    map.setProperty ("version", 1, nullptr);
    juce::ValueTree binding ("Binding");
    binding.setProperty ("parameterId", "OSC1_LEVEL", nullptr);
    binding.setProperty ("channel", 1, nullptr);
    binding.setProperty ("cc", 7, nullptr);
    map.appendChild (binding, nullptr);
    preset.appendChild (map, nullptr);
    const auto blob = toBlob (preset);

    // Leaves two things pending for the load to drop: a recorded value of 99, which would move the
    // cutoff to 0.78, and an armed learn.
    f.send ({cc (1, 1, 99)});
    ASSERT_TRUE (f.processor.armMidiLearnForParameter ("OSC2_LEVEL"));

    const auto token = f.processor.beginStateAuthorityTransaction (Kind::PresetLoad);
    ASSERT_NE (token.value, 0u);
    // Nothing is captured, recorded or applied while the load runs.
    EXPECT_FALSE (f.processor.armMidiLearnForParameter ("OSC1_PW"));
    // The first message matches the existing binding, the second would suit the armed learn. Both
    // arrive between the start and the finish of the transaction, and neither may have an effect,
    // then or afterwards.
    f.send ({cc (1, 1, 5), cc (2, 2, 5)});
    f.tickAt (f.now + 8);
    EXPECT_NEAR (f.normalised ("FILTER1_CUTOFF"), cutoff, 1.0e-5f);
    ASSERT_TRUE (f.processor.applyCanonicalStateRestoreSubstep (blob.getData(), (int)blob.getSize(), token));
    f.processor.finishStateAuthorityTransaction (token);

    f.tickAt (f.now + 8);
    const auto after = f.processor.getMidiLearnBindingInfo ("FILTER1_CUTOFF");
    EXPECT_TRUE (after.bound);
    EXPECT_EQ (after.cc, 1);
    EXPECT_NE (after.bindingSequence, before.bindingSequence) << "a new binding generation";
    EXPECT_NEAR (f.normalised ("FILTER1_CUTOFF"), cutoff, 1.0e-5f) << "values recorded before the load are dropped";
    EXPECT_FALSE (f.processor.getMidiLearnBindingInfo ("OSC1_LEVEL").bound) << "the preset's map is ignored";
    EXPECT_FALSE (f.processor.getMidiLearnBindingInfo ("OSC2_LEVEL").armed);
    EXPECT_FALSE (f.processor.getMidiLearnBindingInfo ("OSC2_LEVEL").bound);

    // The kept binding works again without being learned anew, although its sequence has changed.
    f.send ({cc (1, 1, 127)});
    f.tickAt (f.now + 8);
    EXPECT_NEAR (f.normalised ("FILTER1_CUTOFF"), 1.0f, 1.0e-5f);
    EXPECT_TRUE (waitForStateLoadClear (f.processor));
}

TEST (MidiLearn, ShutdownActsOnceEndsGesturesAndStopsEverything)
{
    LearnFixture f;
    GestureCounter gestures (f.parameter ("FILTER1_CUTOFF"));
    f.learn ("FILTER1_CUTOFF", 1, 1, 40);
    ASSERT_EQ (gestures.begins, 1);

    // Shutdown ends the open gesture within the call itself. No tick follows that could do it, and
    // the host would otherwise be left with a begin that has no end.
    f.manager().shutdown();
    EXPECT_EQ (gestures.ends, 1);
    f.manager().shutdown();
    EXPECT_EQ (gestures.ends, 1);

    EXPECT_FALSE (f.processor.armMidiLearnForParameter ("FILTER2_CUTOFF"));
    EXPECT_FALSE (f.processor.removeMidiLearnForParameter ("FILTER1_CUTOFF"));
    f.send ({cc (1, 1, 127)});
    f.tickAt (f.now + 8);
    // The value stays at the learned 40 / 127 although 127 was sent and a tick followed: after
    // shutdown neither step has any effect.
    EXPECT_NEAR (f.normalised ("FILTER1_CUTOFF"), 40.0f / 127.0f, 1.0e-5f);
    EXPECT_EQ (gestures.begins, 1);
}

TEST (MidiLearn, WorkerHostRestoreAndAMessageThreadPresetLoadBothFinish)
{
    MirewhelpAudioProcessor processor;
    const auto blob = toBlob (stateWithParam (processor, "FILTER1_CUTOFF", 2000.0f));
    ASSERT_TRUE (processor.armMidiLearnForParameter ("FILTER1_CUTOFF"));

    std::atomic<bool> started{false}, returned{false};
    std::thread host (
        [&]
        {
            started = true;
            hostRestore (processor, blob);
            returned = true;
        });
    while (!started.load())
        std::this_thread::yield();
    // started is set just before the restore begins, so the short sleep gives the other thread
    // time to get into it. The test does not depend on the exact overlap; both orders must finish.
    juce::Thread::sleep (2);

    const auto token = processor.beginStateAuthorityTransaction (Kind::PresetLoad);
    processor.finishStateAuthorityTransaction (token);
    // Messages are pumped while waiting, and join comes only after the restore has returned.
    // Joining at once would block the message thread and hold up any work the restore hands over
    // to it.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return returned.load(); }));
    host.join();
    EXPECT_FLOAT_EQ (processor.getValueTreeState().getRawParameterValue ("FILTER1_CUTOFF")->load(), 2000.0f);
    EXPECT_TRUE (waitForStateLoadClear (processor));
}

TEST (MidiLearn, TheAudioStepAllocatesNothing)
{
    LearnFixture f;
    f.learn ("FILTER1_CUTOFF", 1, 1);
    f.learn ("FILTER2_CUTOFF", 1, 1);
    ASSERT_TRUE (f.processor.armMidiLearnForParameter ("OSC1_LEVEL"));

    juce::MidiBuffer midi;
    for (int i = 0; i < 128; ++i)
        midi.addEvent (cc (1 + i % 16, i % 128, i), i);

    // Starts counting after the buffer is filled and the learn is armed, since that preparation
    // may allocate. Only processMidi runs inside the counted stretch.
    ScopedAllocationCount allocations;
    f.manager().processMidi (midi);
    EXPECT_EQ (allocations.count(), 0u);
}

namespace
{
// A "MidiLearnMap" binding each {parameter ID, channel, cc}.
struct MapBinding
{
    const char* id;
    int channel;
    int number;
};

// Builds the smallest map the tests need: no version, no pending values and no pending learn.
juce::ValueTree learnMap (std::initializer_list<MapBinding> bindings)
{
    juce::ValueTree map ("MidiLearnMap");
    for (const auto& b : bindings)
    {
        juce::ValueTree binding ("Binding");
        binding.setProperty ("parameterId", b.id, nullptr);
        binding.setProperty ("channel", b.channel, nullptr);
        binding.setProperty ("cc", b.number, nullptr);
        map.appendChild (binding, nullptr);
    }
    return map;
}

// followersOf reports matches in the order of this list, so expected lists with several names must
// follow it too, for example FILTER2_CUTOFF before OSC2_FINE.
constexpr const char* kFollowerIds[] = {"FILTER1_CUTOFF", "FILTER2_CUTOFF", "OSC1_LEVEL",
                                        "OSC2_LEVEL",     "OSC1_FINE",      "OSC2_FINE"};

// The parameters of kFollowerIds that record the value of one message of channel/number.
std::vector<std::string> followersOf (LearnFixture& f, int channel, int number)
{
    // The words are compared instead of parameter values, so no tick is needed and nothing is
    // applied. Every probe sends the same value 33, yet a recorded message still changes the word
    // because its arrival counter goes up.
    std::vector<uint64_t> before;
    for (const auto* id : kFollowerIds)
        before.push_back (f.manager().getValueWordForTesting (id));
    f.send ({cc (channel, number, 33)});
    std::vector<std::string> followers;
    for (size_t i = 0; i < std::size (kFollowerIds); ++i)
        if (f.manager().getValueWordForTesting (kFollowerIds[i]) != before[i])
            followers.emplace_back (kFollowerIds[i]);
    return followers;
}

using Followers = std::vector<std::string>;
// One controller to send and the exact parameters that must record it; an empty list states that
// nobody follows it.
struct Probe
{
    int channel, number;
    Followers expected;
};

void expectFollowers (LearnFixture& f, std::initializer_list<Probe> probes, const char* stage)
{
    for (const auto& probe : probes)
        EXPECT_EQ (followersOf (f, probe.channel, probe.number), probe.expected)
            << stage << ": channel " << probe.channel << " cc " << probe.number;
}
} // namespace

TEST (MidiLearn, EachControllerReachesExactlyItsParametersAcrossLearnsRemovalsAndMaps)
{
    LearnFixture f;
    // Keys 0 (twice), 1, 119, 120 and 1919, and their unbound neighbours.
    f.learn ("FILTER1_CUTOFF", 1, 0);
    f.learn ("FILTER2_CUTOFF", 1, 0);
    f.learn ("OSC1_LEVEL", 1, 1);
    f.learn ("OSC2_LEVEL", 1, 119);
    f.learn ("OSC1_FINE", 2, 0);
    f.learn ("OSC2_FINE", 16, 119);
    expectFollowers (f,
                     {{1, 0, {"FILTER1_CUTOFF", "FILTER2_CUTOFF"}},
                      {1, 1, {"OSC1_LEVEL"}},
                      {1, 2, {}},
                      {1, 119, {"OSC2_LEVEL"}},
                      {2, 0, {"OSC1_FINE"}},
                      {2, 1, {}},
                      {16, 118, {}},
                      {16, 119, {"OSC2_FINE"}}},
                     "learned");

    // Re-learning moves a parameter off its old controller; removal leaves its controller to
    // the others bound to it, or to none.
    f.learn ("FILTER2_CUTOFF", 16, 119);
    ASSERT_TRUE (f.processor.removeMidiLearnForParameter ("OSC1_LEVEL"));
    ASSERT_TRUE (f.processor.removeMidiLearnForParameter ("FILTER1_CUTOFF"));
    expectFollowers (f, {{1, 0, {}}, {1, 1, {}}, {1, 119, {"OSC2_LEVEL"}}, {16, 119, {"FILTER2_CUTOFF", "OSC2_FINE"}}},
                     "re-learned and removed");

    // A new binding generation keeps every controller; a session map replaces them all.
    f.manager().startNewBindingGeneration();
    expectFollowers (f, {{1, 119, {"OSC2_LEVEL"}}, {16, 119, {"FILTER2_CUTOFF", "OSC2_FINE"}}}, "new generation");
    f.manager().applySessionMapNoCallbacks (learnMap ({{"OSC1_LEVEL", 3, 74}, {"OSC1_FINE", 3, 74}}));
    expectFollowers (f, {{3, 74, {"OSC1_LEVEL", "OSC1_FINE"}}, {1, 119, {}}, {16, 119, {}}}, "session map");

    // An unavailable grain control bound to a controller is skipped, its neighbours are not.
    setRaw (f.processor, "OSC1_ENGINE_TYPE", 1.0f);
    f.manager().applySessionMapNoCallbacks (learnMap ({{"OSC1_GRAIN_SPRAY", 3, 74}, {"OSC1_LEVEL", 3, 74}}));
    // OSC1_GRAIN_SPRAY is not among kFollowerIds, so its word is compared separately to show that
    // the message was not recorded for it.
    const auto spray = f.manager().getValueWordForTesting ("OSC1_GRAIN_SPRAY");
    expectFollowers (f, {{3, 74, {"OSC1_LEVEL"}}}, "grain control unavailable");
    EXPECT_EQ (f.manager().getValueWordForTesting ("OSC1_GRAIN_SPRAY"), spray);
}

namespace
{
// Runs the audio step over one block again and again on a thread of its own.
struct AudioStepLoop
{
    // The manager is held by reference and the buffer by copy. A loop must therefore be declared
    // after its fixture, so that its destructor joins the thread while the manager still exists.
    AudioStepLoop (Manager& manager, const juce::MidiBuffer& midi)
        : thread (
              [this, &manager, midi]
              {
                  while (!stop.load())
                  {
                      manager.processMidi (midi);
                      ++steps;
                  }
              })
    {
    }
    ~AudioStepLoop()
    {
        stop = true;
        thread.join();
    }

    // Returns once a whole step ran after the call.
    void waitForAFreshStep() const
    {
        // Two finished steps are needed because one may already be running at the call. If steps
        // is 10 and the eleventh step is under way, reaching 11 proves nothing; the twelfth began
        // after the call.
        const auto start = steps.load();
        while (steps.load() < start + 2)
            std::this_thread::yield();
    }

    // The thread is declared last on purpose: members are initialised in order, so stop and steps
    // are ready before the thread starts to use them.
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> steps{0};
    std::thread thread;
};
} // namespace

TEST (MidiLearn, BindingsChangedWhileTheAudioStepRunsAreFollowedAtTheNextStep)
{
    // The audio step keeps receiving controllers 1 and 2 of channel 1 while the bindings change
    // through every path: session maps, learns captured by the running step, removals.
    LearnFixture f;
    juce::MidiBuffer midi;
    // The numbers alternate between 1 and 2 within each block; controller 3, used further down, is
    // never sent.
    for (int i = 0; i < 32; ++i)
        midi.addEvent (cc (1, 1 + i % 2, i), i);
    AudioStepLoop loop (f.manager(), midi);

    // Whether a parameter recorded a value during a step that began after the change.
    const auto follows = [&] (const char* id)
    {
        // The first wait lets a step that still worked with the old bindings run out before the
        // word is read. The second gives one whole step with the new bindings the chance to change
        // it.
        loop.waitForAFreshStep();
        const auto before = f.manager().getValueWordForTesting (id);
        loop.waitForAFreshStep();
        return f.manager().getValueWordForTesting (id) != before;
    };

    for (int round = 0; round < 20; ++round)
    {
        f.manager().applySessionMapNoCallbacks (learnMap ({{"FILTER1_CUTOFF", 1, 1}}));
        EXPECT_TRUE (follows ("FILTER1_CUTOFF")) << round;

        f.manager().applySessionMapNoCallbacks (learnMap ({{"FILTER1_CUTOFF", 1, 3}, {"FILTER2_CUTOFF", 1, 2}}));
        EXPECT_FALSE (follows ("FILTER1_CUTOFF")) << round << ": moved to a controller nobody sends";
        EXPECT_TRUE (follows ("FILTER2_CUTOFF")) << round;

        ASSERT_TRUE (f.processor.armMidiLearnForParameter ("OSC1_LEVEL"));
        // The running step captures a controller on its own thread, but the binding exists only
        // once this thread accepts it. The tests tick by hand, so the acceptance is called here
        // until it finds a capture.
        while (!f.processor.getMidiLearnBindingInfo ("OSC1_LEVEL").bound)
        {
            f.manager().acceptPendingLearnCapture();
            std::this_thread::yield();
        }
        EXPECT_TRUE (follows ("OSC1_LEVEL")) << round << ": learned while the step runs";
        EXPECT_TRUE (follows ("FILTER2_CUTOFF")) << round;

        ASSERT_TRUE (f.processor.removeMidiLearnForParameter ("FILTER2_CUTOFF"));
        EXPECT_FALSE (follows ("FILTER2_CUTOFF")) << round << ": removed";
        EXPECT_TRUE (follows ("OSC1_LEVEL")) << round;
        ASSERT_TRUE (f.processor.removeMidiLearnForParameter ("OSC1_LEVEL"));
        EXPECT_FALSE (follows ("OSC1_LEVEL")) << round << ": removed";
    }
}

TEST (MidiLearn, AnArrivalOfTheOldControllerNeverLandsInTheNewBinding)
{
    // The audio step keeps receiving the controller the parameter leaves; a message it matched
    // against the old binding while the re-binding happened must not be counted under the new
    // one (which no message reaches).
    LearnFixture f;
    juce::MidiBuffer midi;
    // All 128 messages carry the old controller, which makes each step longer and an overlap with
    // the re-binding more likely.
    for (int i = 0; i < 128; ++i)
        midi.addEvent (cc (1, 1, i), i);
    AudioStepLoop loop (f.manager(), midi);

    int landed = 0;
    for (int round = 0; round < 2000; ++round)
    {
        f.manager().applySessionMapNoCallbacks (learnMap ({{"OSC1_LEVEL", 1, 1}}));
        f.manager().applySessionMapNoCallbacks (learnMap ({{"OSC1_LEVEL", 1, 2}}));
        // A step that matched the old binding may still be writing. Waiting for a fresh one makes
        // sure that such a late write has happened before the word is read.
        loop.waitForAFreshStep();
        const auto sequence = f.processor.getMidiLearnBindingInfo ("OSC1_LEVEL").bindingSequence;
        const auto word = f.manager().getValueWordForTesting ("OSC1_LEVEL");
        // The word holds the value in bits 0 to 6, the 33-bit arrival counter in bits 7 to 39 and
        // the binding sequence from bit 40 up. Nobody sends controller 2, so a counter above 0
        // under the current sequence must stem from the old controller; a word with an older
        // sequence is not counted.
        landed += (word >> 40) == sequence && ((word >> 7) & ((uint64_t{1} << 33) - 1)) != 0 ? 1 : 0;
    }
    EXPECT_EQ (landed, 0);
}
