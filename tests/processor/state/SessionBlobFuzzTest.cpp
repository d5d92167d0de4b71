#include <gtest/gtest.h>

#include "keyseal/TargetRegistry.h"
#include "processor/state/StateTestSupport.h"
#include "processor/state/WholeSessionFixture.h"
#include "support/WallClockLimits.h"

using namespace orlune::test;
using Stage = MirewhelpAudioProcessor::CanonicalRestoreStage;

namespace
{
// One random damage of a blob: flipped bytes, a cut, inserted noise, a wrong length word,
// or XML-looking fragments written over the text.
juce::MemoryBlock damage (const juce::MemoryBlock& original, juce::Random& random)
{
    juce::MemoryBlock blob (original);
    auto* bytes = static_cast<char*> (blob.getData());
    const auto size = (int)blob.getSize();

    switch (random.nextInt (6))
    {
    case 0:
        for (int i = 1 + random.nextInt (8); --i >= 0;)
            bytes[random.nextInt (size)] ^= (char)(1 << random.nextInt (8));
        break;
    case 1:
        blob.setSize ((size_t)random.nextInt (size));
        break;
    case 2:
    {
        juce::MemoryBlock noise ((size_t)(1 + random.nextInt (32)));
        for (size_t i = 0; i < noise.getSize(); ++i)
            noise[i] = (char)random.nextInt (256);
        blob.insert (noise.getData(), noise.getSize(), (size_t)(8 + random.nextInt (size - 8)));
        break;
    }
    case 3:
        static_cast<std::uint32_t*> (blob.getData())[1] = (std::uint32_t)random.nextInt();
        break;
    default:
    {
        static const char* const fragments[] = {"\"",
                                                "<",
                                                "/>",
                                                "</PARAM>",
                                                "value=\"nan\"",
                                                "value=\"1e40\"",
                                                "id=\"SYNC_MODE\"",
                                                "<MidiLearnMap version=\"7\"/>",
                                                "<PARAM id=\"OSC_SYNC\" value=\"1\"/>",
                                                "&#0;",
                                                "\xff\xfe"};
        const juce::String fragment (fragments[random.nextInt ((int)std::size (fragments))]);
        const auto at = (size_t)(8 + random.nextInt (size - 9));
        blob.copyFrom (fragment.toRawUTF8(), (int)at, juce::jmin (fragment.getNumBytesAsUTF8(), blob.getSize() - at));
        break;
    }
    }
    return blob;
}

// The live sound is whole: its canonical state, restored into another processor, gives
// that processor the same parameter values and the same canonical state.
::testing::AssertionResult roundTrips (MirewhelpAudioProcessor& processor, MirewhelpAudioProcessor& mirror)
{
    const auto canonical = processor.createCanonicalFullSoundBlob();
    hostRestore (mirror, canonical);
    if (mirror.getLastCanonicalRestoreDiagnostics().stage != Stage::SUCCESS)
        return ::testing::AssertionFailure() << "the canonical state does not restore";

    for (auto* parameter : processor.getParameters())
    {
        const auto& id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->paramID;
        const auto live = processor.getValueTreeState().getRawParameterValue (id)->load();
        const auto copied = mirror.getValueTreeState().getRawParameterValue (id)->load();
        if (live != copied)
            return ::testing::AssertionFailure() << id << " holds " << live << " but restores as " << copied;
    }
    if (!withoutRackModuleIds (fromBlob (mirror.createCanonicalFullSoundBlob()))
             .isEquivalentTo (withoutRackModuleIds (fromBlob (canonical))))
        return ::testing::AssertionFailure() << "the canonical state changes on a round trip";
    return ::testing::AssertionSuccess();
}
} // namespace

TEST (SessionBlobFuzz, DamagedBlobsLeaveTheSoundExactlyAsItWasOrRestoreCompletely)
{
    // The seed is a whole session (a sample and the table made from it, a Dedav design, an FX
    // chain with a dynamic-EQ owner and routes, the MIDI-learn map) with a Key Seal lock.
    TempFolder folder;
    MirewhelpAudioProcessor source;
    WholeSession session;
    buildWholeSession (source, folder, session);
    ASSERT_FALSE (HasFatalFailure());
    setParam (source, "FILTER1_CUTOFF", 0.4f);
    setParam (source, "SYNC_MODE", 0.5f);
    source.getValueTreeState().state.setProperty ("uiPresetName", "Fuzz Seed", nullptr);
    const auto* lockTarget = ORLUNE::KeySeal::TargetRegistry::findByPersistentId ("OSC1_FINE");
    ASSERT_TRUE (source.getKeySealController().setLock (60, lockTarget->id, ORLUNE::KeySeal::LockMode::Relative, 0.5f));
    const auto seed = source.createSessionStateBlobWithoutCoordinator();
    const auto seedState = fromBlob (seed);
    for (const auto* part : {"OscSample", "GeneratedWavetable", "OSC2_FORGE_JSON", "OrluneEQ", "MidiLearnMap"})
        ASSERT_TRUE (seedState.toXmlString().contains (part)) << part;
    ASSERT_EQ (slotsOf (seedState), session.chain);
    const auto learned = seedState.getChildWithName ("MidiLearnMap")
                             .getChildWithProperty ("parameterId", WholeSession::learnedParameter);
    ASSERT_TRUE (learned.isValid());

    MirewhelpAudioProcessor processor, mirror;
    juce::Random random (0x5eed1234);
    int restored = 0, untouched = 0;

    const int rounds = roundsForBuild (200, 40);
    for (int iteration = 0; iteration < rounds; ++iteration)
    {
        const auto damaged = damage (seed, random);
        const auto before = processor.createCanonicalFullSoundBlob();
        const auto generation = processor.soundState().getGeneration();

        hostRestore (processor, damaged);

        const auto after = processor.createCanonicalFullSoundBlob();
        const bool attempted = processor.soundState().getGeneration() != generation;
        const bool succeeded = attempted && processor.getLastCanonicalRestoreDiagnostics().stage == Stage::SUCCESS;
        if (succeeded)
        {
            ++restored;
            ASSERT_TRUE (roundTrips (processor, mirror)) << "iteration " << iteration;
        }
        else
        {
            ++untouched;
            ASSERT_EQ (after, before) << "iteration " << iteration << " failed at "
                                      << orlune::state::canonicalRestoreStageToString (
                                             processor.getLastCanonicalRestoreDiagnostics().stage);
        }
    }

    // Both outcomes were exercised.
    EXPECT_GT (restored, rounds / 20);
    EXPECT_GT (untouched, rounds / 20);
    EXPECT_TRUE (waitForStateLoadClear (processor));
}

namespace
{
// The binary state form around any text, as a host would hand it over.
juce::MemoryBlock binaryForm (const juce::String& text)
{
    juce::MemoryBlock blob;
    const juce::uint32 magic = juce::ByteOrder::swapIfBigEndian ((juce::uint32)0x21324356);
    const juce::uint32 length = juce::ByteOrder::swapIfBigEndian ((juce::uint32)text.getNumBytesAsUTF8());
    blob.append (&magic, 4);
    blob.append (&length, 4);
    blob.append (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
    return blob;
}
} // namespace

// A state nested deep enough to overflow the stack of a recursive parser, anywhere in the
// sound or inside its Key Seal locks, or one whose element names an attribute twice, is
// refused as unconvertible and changes nothing.
TEST (SessionBlobFuzz, UnreadableStatesAreRefusedAndChangeNothing)
{
    MirewhelpAudioProcessor processor;
    setParam (processor, "FILTER1_CUTOFF", 0.3f);
    const auto seedXml = processor.createCanonicalFullSoundState().toXmlString ({});
    const auto closing = seedXml.lastIndexOf ("</PARAMS_V2>");
    ASSERT_GT (closing, 0);
    const auto deep = [&] (const juce::String& nested) { return seedXml.substring (0, closing) + nested; };

    const struct
    {
        const char* what;
        juce::String text;
    } cases[] = {
        {"elements below the root", deep (juce::String::repeatedString ("<Extra>", 200000))},
        {"locks of the Key Seal document",
         deep ("<KeySeal version=\"1\"><Note midi=\"60\">"
               + juce::String::repeatedString ("<Lock target=\"OSC1_FINE\" note=\"/>\">", 200000))},
        // Loaded, the first id would take the value; saved again, the last.
        {"a parameter with two ids",
         seedXml.replace ("id=\"FILTER1_CUTOFF\"", "id=\"FILTER1_CUTOFF\" id=\"FILTER2_CUTOFF\"")},
    };

    const auto before = processor.createCanonicalFullSoundBlob();
    for (const auto& c : cases)
    {
        const auto blob = binaryForm (c.text);
        hostRestore (processor, blob);
        EXPECT_EQ (processor.createCanonicalFullSoundBlob(), before) << c.what;

        // The restore itself (as a preset load or an undo reaches it) refuses it too.
        const auto token = processor.beginStateAuthorityTransaction (
            MirewhelpAudioProcessor::StateAuthorityTransactionKind::PresetLoad);
        EXPECT_FALSE (processor.applyCanonicalStateRestoreSubstep (blob.getData(), (int)blob.getSize(), token));
        processor.finishStateAuthorityTransaction (token);
        EXPECT_EQ (processor.getLastCanonicalRestoreDiagnostics().stage, Stage::BINARY_STATE_CONVERSION) << c.what;
        EXPECT_EQ (processor.createCanonicalFullSoundBlob(), before) << c.what;
    }

    // The same path applies a state that is only a little nested.
    hostRestore (processor, binaryForm (deep ("<Extra><Extra/></Extra></PARAMS_V2>")));
    EXPECT_EQ (processor.getLastCanonicalRestoreDiagnostics().stage, Stage::SUCCESS);
}
