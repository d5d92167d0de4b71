#include "dsp/voice/SynthVoice.h"
#include "processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

using orlune::test::render;
using orlune::test::setRaw;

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
