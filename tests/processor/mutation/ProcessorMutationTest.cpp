#include "dsp/generators/MutatorEngine.h"
#include "dsp/voice/SynthVoice.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/forge/ForgeTables.h"
#include "processor/mutation/MutationControls.h"
#include "processor/mutation/MutationSeeds.h"
#include "processor/mutation/WavetableMutation.h"

#include <gtest/gtest.h>

#include <cstring>

using orlune::test::setRaw;
using Policy = MirewhelpAudioProcessor::MutationSeedPolicy;

namespace
{
juce::int64 storedSeed (MirewhelpAudioProcessor& processor, const char* property)
{
    return ORLUNE::seedFromVar (processor.getValueTreeState().state.getProperty (property));
}

bool sameFrames (const WavetableSet& a, const WavetableSet& b)
{
    if (a.frames.size() != b.frames.size())
        return false;
    for (size_t f = 0; f < a.frames.size(); ++f)
        if (a.frames[f] != b.frames[f])
            return false;
    return true;
}

// The mutation the processor should make of a slot with a seed, rebuilt by hand.
std::shared_ptr<WavetableSet> expectedMutation (MirewhelpAudioProcessor& processor, int slot, juce::int64 seed)
{
    const auto controls = ORLUNE::loadOfflineMutationControlsForOsc (processor.getValueTreeState(), 1);
    const auto amount = processor.getValueTreeState().getRawParameterValue ("OSC1_MUTATE_AMOUNT")->load();
    juce::Random random (seed);
    return MutatorEngine::generate (*processor.getWavetableSet (slot - 1), MutatorEngine::MutatorMode::Wavefold, amount,
                                    random, controls[0], controls[1], controls[2]);
}
} // namespace

// The default SMF controls give 0.6 / 0.5333 / 0.6667.
TEST (ProcessorMutation, DefaultControls)
{
    MirewhelpAudioProcessor processor;
    const auto controls = ORLUNE::loadOfflineMutationControlsForOsc (processor.getValueTreeState(), 2);
    EXPECT_FLOAT_EQ (controls[0], 0.6f);
    EXPECT_NEAR (controls[1], 0.53333f, 1.0e-5f);
    EXPECT_NEAR (controls[2], 0.66667f, 1.0e-5f);
}

// StableSeed: the first call derives its seed from the slot and stores it; the second mutates
// the same slot with the same seed into the same table, and a stored mutation of slot 5 is
// repeated even while the table parameter names slot 7. FreshRandom draws a new seed.
TEST (ProcessorMutation, StableSeedRepeatsTheStoredMutation)
{
    MirewhelpAudioProcessor processor;
    setRaw (processor, "OSC1_MUTATE_MODE", 2.0f);
    setRaw (processor, "OSC1_MUTATE_AMOUNT", 0.8f);
    setRaw (processor, "OSC1_WT_TABLE", 3.0f);
    auto state = processor.getValueTreeState().state;

    ASSERT_TRUE (processor.applyWavetableMutation (1, Policy::StableSeed));
    const auto seed = storedSeed (processor, "OSC1_MUTATE_SEED");
    EXPECT_EQ (seed, ORLUNE::makeStableAutoMutationSeed (1, false, "table:3"));
    EXPECT_EQ ((int)state.getProperty ("OSC1_MUTATE_SRC_TABLE"), 3);
    EXPECT_TRUE ((bool)state.getProperty ("OSC1_IS_MUTATED"));
    const auto first = processor.wavetableMutation().getMutatedWavetableForOsc (1);
    EXPECT_TRUE (sameFrames (*first, *expectedMutation (processor, 3, seed)));

    ASSERT_TRUE (processor.applyWavetableMutation (1, Policy::StableSeed));
    EXPECT_EQ (storedSeed (processor, "OSC1_MUTATE_SEED"), seed);
    EXPECT_NE (processor.wavetableMutation().getMutatedWavetableForOsc (1), first);
    EXPECT_TRUE (sameFrames (*processor.wavetableMutation().getMutatedWavetableForOsc (1), *first));

    // The voices play the mutated table.
    auto* voice = dynamic_cast<SynthVoice*> (processor.getSynth().getVoice (0));
    EXPECT_EQ (voice->getWavetableOsc (0).getInstalledWavetable(), processor.wavetableMutation().getMutatedWavetableForOsc (1).get());

    // A stored mutation of slot 5 (as a restored sound carries it) beats the table choice.
    state.setProperty ("OSC1_MUTATE_SRC_TABLE", 5, nullptr);
    state.setProperty ("OSC1_MUTATE_SEED", "987654321987", nullptr);
    processor.getValueTreeState().getRawParameterValue ("OSC1_WT_TABLE")->store (7.0f);
    ASSERT_TRUE (processor.applyWavetableMutation (1, Policy::StableSeed));
    EXPECT_EQ ((int)state.getProperty ("OSC1_MUTATE_SRC_TABLE"), 5);
    EXPECT_TRUE (sameFrames (*processor.wavetableMutation().getMutatedWavetableForOsc (1), *expectedMutation (processor, 5, 987654321987LL)));

    ASSERT_TRUE (processor.applyWavetableMutation (1, Policy::FreshRandom));
    EXPECT_EQ ((int)state.getProperty ("OSC1_MUTATE_SRC_TABLE"), 7);
    EXPECT_NE (storedSeed (processor, "OSC1_MUTATE_SEED"), 987654321987LL);
    EXPECT_NE (storedSeed (processor, "OSC1_MUTATE_SEED"), 0);
}

// Failures change nothing: another oscillator, or a table choice of 0 (a missing parameter
// reads so).
TEST (ProcessorMutation, AnOscillatorWithoutASlotCannotBeMutated)
{
    MirewhelpAudioProcessor processor;
    const auto before = processor.wavetableMutation().getMutatedWavetableForOsc (2);
    EXPECT_FALSE (processor.applyWavetableMutation (3, Policy::FreshRandom));
    processor.getValueTreeState().getRawParameterValue ("OSC2_WT_TABLE")->store (0.0f);
    EXPECT_FALSE (processor.applyWavetableMutation (2, Policy::StableSeed));
    EXPECT_FALSE (processor.applyWavetableMutation (2, Policy::FreshRandom));
    EXPECT_EQ (processor.wavetableMutation().getMutatedWavetableForOsc (2), before);
    EXPECT_FALSE (processor.getValueTreeState().state.hasProperty ("OSC2_IS_MUTATED"));
}

// A Dedav mutation renders the oscillator's design (the default one: four saws) and replaces
// its Dedav table; StableSeed derives the seed from the stored design's JSON and repeats it.
TEST (ProcessorMutation, TheDedavTableIsRenderedAndMutated)
{
    MirewhelpAudioProcessor processor;
    setRaw (processor, "OSC2_MUTATE_AMOUNT", 1.0f);
    ASSERT_TRUE (processor.applyForgeWavetableMutation (2, Policy::StableSeed));
    const auto seed = storedSeed (processor, "OSC2_FORGE_MUTATE_SEED");
    EXPECT_EQ (seed, ORLUNE::makeStableAutoMutationSeed (2, true, "forge:0"));

    const auto table = processor.forgeTables().getForgeWavetableForOsc (2);
    EXPECT_EQ (table->name, "Live Dedav 2");
    EXPECT_EQ (table->frames.size(), 256u);
    EXPECT_EQ (processor.forgeTables().getForgeWavetableForOsc (1)->name, "Dedav 1");

    ASSERT_TRUE (processor.applyForgeWavetableMutation (2, Policy::StableSeed));
    EXPECT_TRUE (sameFrames (*processor.forgeTables().getForgeWavetableForOsc (2), *table));
    EXPECT_FALSE (processor.applyForgeWavetableMutation (0, Policy::StableSeed));

    processor.setAutoMutateEnabled (2, true);
    EXPECT_TRUE (processor.isAutoMutateEnabled (2));
    EXPECT_FALSE (processor.isAutoMutateEnabled (1));
    EXPECT_FALSE (processor.isAutoMutateEnabled (3));
}
