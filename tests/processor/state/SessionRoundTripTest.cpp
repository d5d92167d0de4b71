#include "processor/forge/ForgeTables.h"
#include "processor/state/WholeSessionFixture.h"
#include "processor/wavetables/GeneratedWavetableRegistry.h"
#include "support/SeededSystemRandom.h"

#include <gtest/gtest.h>

using namespace orlune::test;
using Stage = MirewhelpAudioProcessor::CanonicalRestoreStage;

namespace
{
// Whether two trees hold the same types, properties (name, value and order) and children,
// with the path of the first difference.
::testing::AssertionResult sameTree (const juce::ValueTree& a, const juce::ValueTree& b, const juce::String& path)
{
    const auto here = path + "/" + a.getType().toString();
    if (a.getType() != b.getType())
        return ::testing::AssertionFailure() << here << " is " << b.getType().toString() << " after the round trip";
    if (a.getNumProperties() != b.getNumProperties())
        return ::testing::AssertionFailure() << here << " has " << a.getNumProperties() << " properties, then "
                                             << b.getNumProperties();
    for (int i = 0; i < a.getNumProperties(); ++i)
    {
        const auto name = a.getPropertyName (i);
        if (b.getPropertyName (i) != name || a[name] != b[name])
            return ::testing::AssertionFailure() << here << "@" << name.toString() << " = " << a[name].toString()
                                                 << ", then " << b.getPropertyName (i).toString() << " = "
                                                 << b[b.getPropertyName (i)].toString();
    }
    if (a.getNumChildren() != b.getNumChildren())
        return ::testing::AssertionFailure() << here << " has " << a.getNumChildren() << " children, then "
                                             << b.getNumChildren();
    for (int i = 0; i < a.getNumChildren(); ++i)
    {
        const auto child = a.getChild (i);
        const auto id = child["id"].toString();
        if (auto result = sameTree (child, b.getChild (i), here + "[" + juce::String (i) + (id.isNotEmpty() ? " " + id : "") + "]");
            !result)
            return result;
    }
    return ::testing::AssertionSuccess();
}

// One second of middle C held, at 48 kHz. The voices draw their note seeds from the system
// generator, seeded the same for each render.
juce::AudioBuffer<float> playNote (MirewhelpAudioProcessor& processor)
{
    const orlune::test::SeededSystemRandom seeded (0x0121e);
    processor.prepareToPlay (48000.0, 256);
    juce::MidiBuffer events;
    events.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 0);
    auto out = render (processor, 48000, 256, events);
    processor.releaseResources();
    return out;
}
} // namespace

// A session saved by the host and opened in a new processor comes back as it was: the same
// canonical sound state attribute by attribute, the same FX chain, the same MIDI-learn binding,
// and the same second of a played note, sample for sample.
TEST (SessionRoundTrip, AWholeSessionReopensExactly)
{
    TempFolder folder;
    MirewhelpAudioProcessor original;
    WholeSession session;
    buildWholeSession (original, folder, session);
    ASSERT_FALSE (HasFatalFailure());
    ASSERT_EQ (session.chain, (std::vector<RackEntry>{{"Delay", 0, false}, {"Reverb", 1, true}, {"OrluneEQ", 2, false}}));
    // What the comparison below must carry: a stereo sample, the table made from it playing on
    // oscillator 1, and the dynamic EQ's owner in the saved chain.
    const auto saved = original.createCanonicalFullSoundState();
    ASSERT_EQ ((int)saved.getChildWithName ("SampleAssets").getChildWithProperty ("osc", 1)["numChannels"], 2);
    const auto generatedId = original.getGeneratedWavetableIdForOsc (1);
    ASSERT_TRUE (generatedId.isNotEmpty());
    ASSERT_EQ (juce::roundToInt (nativeValue (original, "OSC1_WT_TABLE")),
               original.generatedWavetables().slotOf (generatedId));
    ASSERT_EQ (saved.getChildWithName ("ZuzorudivChain").getChild (2)["oeqInstanceId"].toString(), session.eqOwner);

    juce::MemoryBlock blob;
    original.getStateInformation (blob);

    MirewhelpAudioProcessor reopened;
    hostRestore (reopened, blob);
    ASSERT_EQ (reopened.getLastCanonicalRestoreDiagnostics().stage, Stage::SUCCESS)
        << reopened.describeLastCanonicalRestoreFailure();
    // The restore installs oscillator 2's Dedav table itself: no render is left to the worker.
    awaitSessionWorkers (reopened, 0);
    ASSERT_FALSE (HasFatalFailure());

    EXPECT_TRUE (sameTree (original.createCanonicalFullSoundState(), reopened.createCanonicalFullSoundState(), {}));
    EXPECT_EQ (mirrorOf (*reopened.getZuzorudivEngine()), session.chain);
    EXPECT_EQ (slotsOf (reopened.createCanonicalFullSoundState()), session.chain);

    const auto binding = reopened.getMidiLearnBindingInfo (WholeSession::learnedParameter);
    EXPECT_TRUE (binding.bound);
    EXPECT_EQ (binding.channel, WholeSession::learnedChannel);
    EXPECT_EQ (binding.cc, WholeSession::learnedCc);

    EXPECT_EQ (reopened.getGeneratedWavetableIdForOsc (1), generatedId);
    EXPECT_EQ (juce::roundToInt (nativeValue (reopened, "OSC1_WT_TABLE")),
               reopened.generatedWavetables().slotOf (generatedId));
    ASSERT_NE (reopened.forgeTables().getForgeWavetableForOsc (2), nullptr);
    EXPECT_EQ (reopened.forgeTables().getForgeWavetableForOsc (2)->frames, original.forgeTables().getForgeWavetableForOsc (2)->frames);

    const auto expected = playNote (original);
    const auto played = playNote (reopened);
    ASSERT_GT (expected.getMagnitude (0, expected.getNumSamples()), 0.01f) << "the note sounds";
    int differing = 0, first = -1;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            if (expected.getSample (channel, i) != played.getSample (channel, i))
            {
                ++differing;
                if (first < 0)
                    first = i;
            }
    EXPECT_EQ (differing, 0) << "first at sample " << first;
}
