/*
 * Checks how the processor's table choice reaches the voices, from a slot number held in a
 * parameter to audible output. Slot values are first resolved against a small published set; then
 * a real processor hands its tables to a separate voice rig, whose rendered peak tells silence
 * from sound. Last, a note is held on an audio thread while the test's own thread keeps changing
 * tables.
 */
#include <gtest/gtest.h>

#include "core/ParamIDs.h"
#include "dsp/voice/VoiceRig.h"
#include "processor/PluginProcessor.h"
#include "processor/assets/VoiceWavetableAssignment.h"
#include "processor/assets/WavetableFixtures.h"

#include <atomic>
#include <thread>

namespace
{
using orlune::test::namedSet;
using orlune::test::VoiceRig;

float renderHeldNote (VoiceRig& rig, int note = 57)
{
    // A non-finite sample fails the test here, so a returned peak of exactly 0.0f can be read as
    // silence.
    const auto out = rig.render (24000, VoiceRig::noteOn (note));
    EXPECT_TRUE (orlune::test::allFinite (out));
    return orlune::test::peakOf (out, 4800);
}
} // namespace

TEST (VoiceWavetableAssignment, SlotParameterResolvesToTheRealtimeTable)
{
    // Only slots 1 and 35 hold a table, so getting basic for another slot shows the fallback to
    // slot 1.
    ORLUNE::RealtimeWavetableSlots slots;
    const auto basic = namedSet ("basic");
    const auto slot35 = namedSet ("35");
    slots.publish (1, basic, true);
    slots.publish (35, slot35, true);

    const std::pair<float, std::shared_ptr<const WavetableSet>> cases[] = {
        {1.0f, basic}, {35.0f, slot35}, {34.6f, slot35}, {35.5f, basic}, // 35.5 rounds to even: 36, empty
        {36.0f, basic}, {0.0f, basic}, {-7.0f, basic}, {1.0e9f, basic}, {std::nanf (""), basic},
    };
    for (const auto& [value, expected] : cases)
    {
        std::atomic<float> parameter{value};
        EXPECT_EQ (ORLUNE::resolveSlotTable (slots, &parameter), expected) << value;
    }
    EXPECT_EQ (ORLUNE::resolveSlotTable (slots, nullptr), basic);
}

// The default engine is Wavetable: silent until the voices get a table from the catalog.
TEST (VoiceWavetableAssignment, BuiltInTablesMakeTheWavetableEngineSound)
{
    MirewhelpAudioProcessor processor;
    VoiceRig rig;
    EXPECT_EQ (renderHeldNote (rig), 0.0f);

    processor.selectWavetableForOscFromUI (1, 27);
    processor.assignWavetablesToVoices (rig.synth);
    EXPECT_GT (renderHeldNote (rig, 60), 0.05f);

    // In Dedav mode, without a Dedav table, the Dedav engine plays slot 1's table.
    processor.getValueTreeState().getParameter (ParamIDs::OSC1_FORGE_MODE)->setValueNotifyingHost (1.0f);
    // The rig has its own parameters, so the mode has to be set here as well as on the processor.
    VoiceRig forgeRig;
    forgeRig.set (ParamIDs::OSC1_FORGE_MODE, 1.0f);
    EXPECT_EQ (renderHeldNote (forgeRig), 0.0f);
    processor.assignWavetablesToVoices (forgeRig.synth);
    EXPECT_GT (renderHeldNote (forgeRig, 62), 0.05f);
}

// The message thread switches tables, through the oscillator panel's choice and through the
// table parameter, while the audio thread renders a held note; run under ThreadSanitizer by
// make test-tsan.
TEST (VoiceWavetableAssignment, SwitchingTablesDuringANoteIsSafe)
{
    MirewhelpAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer noteOn;
    noteOn.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8)100), 0);
    processor.processBlock (block, noteOn);

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    // A plain float: written by the audio thread and read after join(), which orders the two
    // accesses.
    float peak = 0.0f;
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer none;
            while (!stop.load())
            {
                processor.processBlock (buffer, none);
                peak = std::max (peak, orlune::test::peakOf (buffer));
                blocks.fetch_add (1);
            }
        });

    auto* osc2Table = processor.getValueTreeState().getParameter (ParamIDs::OSC2_WT_TABLE);
    // At least 60 switches, and on until 20 blocks were rendered, so a slowly starting audio
    // thread still overlaps with the switching.
    for (int k = 0; k < 60 || blocks.load() < 20; ++k)
    {
        processor.selectWavetableForOscFromUI (1, 1 + k % 34);
        // 7 and 34 share no factor, so this reaches all 34 slots in another order than oscillator
        // 1: k = 0, 1, 5 give slots 1, 8, 2.
        osc2Table->setValueNotifyingHost (osc2Table->convertTo0to1 ((float)(1 + (k * 7) % 34)));
    }
    stop = true;
    audio.join();
    EXPECT_GT (peak, 0.01f);
    const auto slot = juce::roundToInt (processor.getValueTreeState().getRawParameterValue (ParamIDs::OSC1_WT_TABLE)->load());
    EXPECT_EQ (processor.getWavetableStableIdForOsc (1), processor.getWavetableStableIdForSlot (slot));
}
