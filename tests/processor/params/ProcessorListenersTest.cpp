#include "dsp/voice/SynthVoice.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/state/undo/UndoHistory.h"
#include "support/ManualCommitClock.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

using orlune::test::render;
using orlune::test::setRaw;

namespace
{
// A processor whose deferred undo commit runs on a hand-stepped clock.
struct GestureRig
{
    MirewhelpAudioProcessor processor;
    orlune::test::ManualCommitClock* clock = nullptr;

    GestureRig()
    {
        auto owned = std::make_unique<orlune::test::ManualCommitClock>();
        clock = owned.get();
        processor.soundState().undoHistory().setDeferredCommitScheduler(std::move (owned));
    }

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.getValueTreeState().getParameter (id); }

    void move (const char* id, float normalised)
    {
        parameter (id).setValueNotifyingHost (normalised);
    }

    size_t steps() const { return processor.soundState().undoHistory().getUndoStack().size(); }
};
} // namespace

// Route-slot parameter changes go to the route mirror as they arrive, rounded halves to even,
// one version step each; the next block's push hands them to the voices.
TEST (ProcessorListeners, RouteSlotsReachTheMirrorAndTheVoices)
{
    MirewhelpAudioProcessor processor;
    auto& routing = processor.getOrluneEQModRouting();

    const auto version = routing.getVersion (2);
    processor.parameterChanged ("MOD3_DEPTH", 0.37f);
    EXPECT_EQ (routing.peekCell (2).depth, 0.37f);
    EXPECT_EQ (routing.getVersion (2), version + 1);
    processor.parameterChanged ("MOD3_DST", 12.5f);
    EXPECT_EQ (routing.peekCell (2).destination, 12);
    processor.parameterChanged ("MOD3_DST", 13.5f);
    EXPECT_EQ (routing.peekCell (2).destination, 14);
    EXPECT_EQ (routing.getVersion (2), version + 3);

    setRaw (processor, "MOD32_SRC", 5.0f);
    setRaw (processor, "MOD32_GRAIN_DST", 3.0f);
    setRaw (processor, "MOD32_DEPTH", 0.25f);
    processor.prepareToPlay (48000.0, 64);
    render (processor, 64, 64);
    const auto* voice = dynamic_cast<SynthVoice*> (processor.getSynth().getVoice (0));
    ASSERT_NE (voice, nullptr);
    const auto& route = voice->getParams()->modRoutes[31];
    EXPECT_EQ (route.source, 5);
    EXPECT_EQ (route.grainDestination, 3);
    EXPECT_EQ (route.depth, 0.25f);
    EXPECT_EQ (voice->getParams()->modRoutes[2].destination, 14);
}

// A route's lane lives in the sound state: changing slot 7's lane property re-binds slot 7
// only, and the voices' per-lane destinations then use that lane.
TEST (ProcessorListeners, LanePropertyRebindsItsSlot)
{
    MirewhelpAudioProcessor processor;
    auto& routing = processor.getOrluneEQModRouting();
    std::array<uint64_t, 32> versions{};
    for (int slot = 0; slot < 32; ++slot)
        versions[(size_t)slot] = routing.getVersion (slot);

    processor.getValueTreeState().state.setProperty ("MOD7_LANE", 5, nullptr);
    for (int slot = 0; slot < 32; ++slot)
        EXPECT_EQ (routing.getVersion (slot), versions[(size_t)slot] + (slot == 6 ? 1u : 0u)) << slot;
    EXPECT_EQ (routing.peekCell (6).lane, 5);

    processor.prepareToPlay (48000.0, 64);
    render (processor, 64, 64);
    const auto* voice = dynamic_cast<SynthVoice*> (processor.getSynth().getVoice (0));
    EXPECT_EQ (voice->getParams()->modRoutes[6].lane, 5);

    processor.getValueTreeState().state.removeProperty ("MOD7_LANE", nullptr);
    EXPECT_EQ (routing.peekCell (6).lane, -1);
}

// The first table change after start is only remembered (the voices still take the table);
// a later change to another table ends the oscillator's Dedav mode and its mutated copy;
// choosing the same table again changes neither.
TEST (ProcessorListeners, WavetableChoiceMemory)
{
    MirewhelpAudioProcessor processor;
    auto& state = processor.getValueTreeState().state;
    auto forgeMode = [&] { return processor.getValueTreeState().getRawParameterValue ("osc1_forge_mode")->load(); };

    setRaw (processor, "osc1_forge_mode", 1.0f);
    state.setProperty ("OSC1_IS_MUTATED", true, nullptr);
    setRaw (processor, "OSC1_WT_TABLE", 5.0f);
    EXPECT_EQ (forgeMode(), 1.0f);
    EXPECT_TRUE ((bool)state["OSC1_IS_MUTATED"]);

    setRaw (processor, "OSC1_WT_TABLE", 5.0f); // no change, no notification
    setRaw (processor, "OSC1_WT_TABLE", 7.0f);
    EXPECT_EQ (forgeMode(), 0.0f);
    EXPECT_FALSE ((bool)state["OSC1_IS_MUTATED"]);

    setRaw (processor, "osc1_forge_mode", 1.0f);
    processor.parameterChanged ("OSC1_WT_TABLE", 7.0f); // the same table again
    EXPECT_EQ (forgeMode(), 1.0f);

    // Oscillator 2 has its own memory: its first change is absorbed too.
    setRaw (processor, "osc2_forge_mode", 1.0f);
    setRaw (processor, "OSC2_WT_TABLE", 3.0f);
    EXPECT_EQ (processor.getValueTreeState().getRawParameterValue ("osc2_forge_mode")->load(), 1.0f);
}

// A restored sound keeps its Dedav mode and mutated flag although its table differs; its
// routes and their lanes are rebuilt, and its tables become the remembered choices, so only a
// later change to another table counts as the user's.
TEST (ProcessorListeners, RestoreKeepsTheLoadedOscillatorState)
{
    MirewhelpAudioProcessor source;
    setRaw (source, "OSC2_WT_TABLE", 9.0f);
    setRaw (source, "osc2_forge_mode", 1.0f);
    setRaw (source, "MOD4_SRC", 2.0f);
    setRaw (source, "MOD4_DST", 150.0f);
    source.getValueTreeState().state.setProperty ("OSC2_IS_MUTATED", true, nullptr);
    source.getValueTreeState().state.setProperty ("MOD4_LANE", 3, nullptr);
    juce::MemoryBlock blob;
    source.getStateInformation (blob);

    MirewhelpAudioProcessor processor;
    setRaw (processor, "OSC2_WT_TABLE", 3.0f); // the first change, absorbed
    const auto generation = processor.getOrluneEQModRouting().getCurrentGeneration();
    processor.setStateInformation (blob.getData(), (int)blob.getSize());
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !processor.isStateLoadInProgress(); }));

    auto& tree = processor.getValueTreeState();
    auto forgeMode = [&] { return tree.getRawParameterValue ("osc2_forge_mode")->load(); };
    EXPECT_EQ (tree.getRawParameterValue ("OSC2_WT_TABLE")->load(), 9.0f);
    EXPECT_EQ (forgeMode(), 1.0f);
    EXPECT_TRUE ((bool)tree.state["OSC2_IS_MUTATED"]);

    const auto& routing = processor.getOrluneEQModRouting();
    EXPECT_GT (routing.getCurrentGeneration(), generation);
    EXPECT_EQ (routing.peekCell (3).source, 2);
    EXPECT_EQ (routing.peekCell (3).destination, 150);
    EXPECT_EQ (routing.peekCell (3).lane, 3);

    processor.parameterChanged ("OSC2_WT_TABLE", 9.0f); // the restored table itself
    EXPECT_EQ (forgeMode(), 1.0f);
    setRaw (processor, "OSC2_WT_TABLE", 10.0f);
    EXPECT_EQ (forgeMode(), 0.0f);
}

// Two gestures that overlap in time (on two parameters) make one undo step, committed 150 ms
// after the first of them ends, and one undo takes both edits back; gestures one after the
// other make two steps, the first committed when the second starts.
TEST (ProcessorListeners, GesturesBecomeUndoSteps)
{
    GestureRig rig;
    auto& cutoff = rig.parameter ("FILTER1_CUTOFF");
    auto& resonance = rig.parameter ("FILTER1_RESONANCE");
    const float cutoffBefore = cutoff.getValue();
    const float resonanceBefore = resonance.getValue();
    const auto soundBefore = rig.processor.captureUndoSnapshot().key;

    cutoff.beginChangeGesture(); // t = 0
    rig.move ("FILTER1_CUTOFF", 0.3f);
    rig.clock->advanceTo (50.0);
    resonance.beginChangeGesture();
    rig.move ("FILTER1_RESONANCE", 0.6f);
    rig.clock->advanceTo (100.0);
    cutoff.endChangeGesture(); // the first end: the commit is due at 250
    rig.clock->advanceTo (200.0);
    resonance.endChangeGesture();
    rig.clock->advanceTo (249.0);
    EXPECT_EQ (rig.steps(), 0u);
    rig.clock->advanceTo (250.0);
    ASSERT_EQ (rig.steps(), 1u);
    EXPECT_EQ (rig.processor.soundState().undoHistory().getUndoStack().back().key, soundBefore);
    rig.clock->advanceTo (1000.0);
    EXPECT_EQ (rig.steps(), 1u);

    rig.processor.soundState().undoHistory().undo();
    EXPECT_EQ (cutoff.getValue(), cutoffBefore);
    EXPECT_EQ (resonance.getValue(), resonanceBefore);
    EXPECT_EQ (rig.steps(), 0u);
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !rig.processor.isStateLoadInProgress(); }));

    cutoff.beginChangeGesture();
    rig.move ("FILTER1_CUTOFF", 0.1f);
    cutoff.endChangeGesture(); // due at 1150
    rig.clock->advanceTo (1100.0);
    resonance.beginChangeGesture(); // commits the pending step at once
    EXPECT_EQ (rig.steps(), 1u);
    rig.move ("FILTER1_RESONANCE", 0.2f);
    resonance.endChangeGesture();
    rig.clock->advanceTo (1249.0);
    EXPECT_EQ (rig.steps(), 1u);
    rig.clock->advanceTo (1250.0);
    EXPECT_EQ (rig.steps(), 2u);
}

// Gesture calls from other threads (the host's automation thread) are ignored.
TEST (ProcessorListeners, GesturesOffTheMessageThreadAreIgnored)
{
    GestureRig rig;
    std::thread host (
        [&]
        {
            rig.parameter ("FILTER1_CUTOFF").beginChangeGesture();
            rig.move ("FILTER1_CUTOFF", 0.3f);
            rig.parameter ("FILTER1_CUTOFF").endChangeGesture();
        });
    host.join();
    EXPECT_LT (rig.clock->dueAt, 0.0);
    rig.clock->advanceTo (1000.0);
    EXPECT_EQ (rig.steps(), 0u);
}

// A table change made on the audio thread between blocks (host automation) is only noted
// there: the voices keep their table and the Dedav mode stays until the message thread has
// run the processor's timer, which follows the choice and hands the new table over.
TEST (ProcessorListeners, TableChangesOffTheMessageThreadAreFollowedThere)
{
    MirewhelpAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    setRaw (processor, "OSC1_WT_TABLE", 2.0f); // the first change after start: only remembered
    setRaw (processor, "osc1_forge_mode", 1.0f);
    auto* voice = dynamic_cast<SynthVoice*> (processor.getSynth().getVoice (0));
    ASSERT_NE (voice, nullptr);
    const auto* before = voice->getWavetableOsc (0).getInstalledWavetable();
    const auto after = processor.getWavetableSet (6);
    ASSERT_NE (after, nullptr);
    ASSERT_NE (before, after.get());
    auto forgeMode = [&] { return processor.getValueTreeState().getRawParameterValue ("osc1_forge_mode")->load(); };

    const WavetableSet* seenAfterChange = nullptr;
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 0);
            processor.processBlock (buffer, midi);
            setRaw (processor, "OSC1_WT_TABLE", 7.0f);
            seenAfterChange = voice->getWavetableOsc (0).getInstalledWavetable();
            midi.clear();
            for (int i = 0; i < 4; ++i)
                processor.processBlock (buffer, midi);
        });
    audio.join();

    EXPECT_EQ (seenAfterChange, before);
    EXPECT_EQ (voice->getWavetableOsc (0).getInstalledWavetable(), before);
    EXPECT_EQ (forgeMode(), 1.0f);

    ASSERT_TRUE (orlune::test::pumpMessagesUntil (
        [&] { return voice->getWavetableOsc (0).getInstalledWavetable() == after.get(); }));
    EXPECT_EQ (forgeMode(), 0.0f); // another table ends the Dedav mode
}

// A table change from another thread (host automation) that arrives while a state load applies
// its values belongs to the loaded sound, even when the load is over by the time the timer
// follows the note: the loaded Dedav mode stays.
TEST (ProcessorListeners, TableChangesOffTheMessageThreadDuringALoadKeepTheLoadedState)
{
    MirewhelpAudioProcessor source;
    setRaw (source, "OSC1_WT_TABLE", 9.0f);
    setRaw (source, "osc1_forge_mode", 1.0f);
    juce::MemoryBlock blob;
    source.getStateInformation (blob);

    MirewhelpAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    setRaw (processor, "OSC1_WT_TABLE", 2.0f); // the first change after start: only remembered
    processor.setStateInformation (blob.getData(), (int)blob.getSize());
    ASSERT_TRUE (processor.isStateLoadInProgress());

    std::thread host ([&] { setRaw (processor, "OSC1_WT_TABLE", 12.0f); });
    host.join();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !processor.isStateLoadInProgress(); }));
    ASSERT_TRUE (orlune::test::settle (processor)) << "the timer follows the note";

    auto& tree = processor.getValueTreeState();
    EXPECT_EQ (tree.getRawParameterValue ("OSC1_WT_TABLE")->load(), 12.0f);
    EXPECT_EQ (tree.getRawParameterValue ("osc1_forge_mode")->load(), 1.0f);

    // Once the load is over, a change from another thread counts as the user's again.
    std::thread later ([&] { setRaw (processor, "OSC1_WT_TABLE", 14.0f); });
    later.join();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil (
        [&] { return tree.getRawParameterValue ("osc1_forge_mode")->load() == 0.0f; }));
}
