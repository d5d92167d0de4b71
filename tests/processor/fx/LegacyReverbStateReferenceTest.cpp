#include "dsp/fx/ZuzorudivEngine.h"
#include "dsp/voice/SimdTargets.h"
#include "processor/ProcessorTestSupport.h"
#include "support/SeededSystemRandom.h"
#include "support/SoundFingerprint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

// A stored sound whose rack plays a Reverb renders as it always has, on every engine: new
// sounds may choose how they voice a reverb, but a sound that was saved keeps its mix law, its
// tail and every sample. The state is stored as the host stores a session, loaded into a fresh
// processor and played (A3, 1 s held, 1 s released, at 48 kHz); its fingerprint must match its
// file in tests/data/sound_reference (legacy-reverb-state.txt for the Legacy engine), and with
// the SIMD build the file names, its samples' hash too. ORLUNE_REGENERATE_GOLDEN=1 writes the
// files anew from the same code path.
namespace
{
juce::MemoryBlock storedSoundWithAReverb (int engine, float mix)
{
    MirewhelpAudioProcessor processor;
    auto& rack = *processor.getZuzorudivEngine();
    EXPECT_FALSE (rack.insertModuleAtWithLane (rack.getMirrorCount(), "Reverb", 3).isEmpty());
    processor.syncZuzorudivChainTreeToEngine();
    processor.syncZuzorudivModuleStateTreeToEngine();
    for (const auto& [id, value] :
         {std::pair{"AMP_MODE_SWITCH", 0.0f}, std::pair{"ATTACK", 0.02f}, std::pair{"SUSTAIN", 0.8f},
          std::pair{"RELEASE", 0.6f}, std::pair{"zuzorudiv_3_reverb_algorithm", (float)engine},
          std::pair{"zuzorudiv_3_reverb_mix", mix}, std::pair{"zuzorudiv_3_reverb_size", 0.7f},
          std::pair{"zuzorudiv_3_reverb_tone", 0.45f}, std::pair{"zuzorudiv_3_reverb_width", 0.9f}})
        orlune::test::setRaw (processor, id, value);
    return orlune::test::sessionBlob (processor);
}

// FNV-1a over the bits of every sample, both channels.
juce::String sampleHash (const juce::AudioBuffer<float>& audio)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            std::uint32_t bits = 0;
            const float sample = audio.getSample (ch, i);
            std::memcpy (&bits, &sample, sizeof bits);
            for (int b = 0; b < 4; ++b)
                hash = (hash ^ ((bits >> (8 * b)) & 0xffu)) * 1099511628211ull;
        }
    return juce::String::toHexString ((juce::int64)hash);
}

juce::String hashLine (const juce::AudioBuffer<float>& audio)
{
    return juce::String ("# samples ") + SimdTargets::activeName() + " " + sampleHash (audio);
}

juce::AudioBuffer<float> play (const juce::MemoryBlock& stored)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    MirewhelpAudioProcessor processor;
    processor.setStateInformation (stored.getData(), (int)stored.getSize());
    processor.prepareToPlay (rate, block);
    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8)100), 0);
    notes.addEvent (juce::MidiMessage::noteOff (1, 57), (int)rate);
    const orlune::test::SeededSystemRandom seeded (197);
    auto out = orlune::test::render (processor, (int)(2.0 * rate), block, notes);
    processor.releaseResources();
    return out;
}

// Plays the stored sound of `engine` at `mix` and compares it with its file.
void expectRendersAsStored (int engine, float mix, const char* fileName, const char* description)
{
    const juce::File file (juce::String (ORLUNE_TEST_DATA_DIR) + "/sound_reference/" + fileName);
    const auto audio = play (storedSoundWithAReverb (engine, mix));
    // The Reverb is heard: its tail is still there half a second after the note-off.
    ASSERT_GT (audio.getRMSLevel (0, 72000, 4800), 1.0e-4f) << fileName;
    const auto fresh = orlune::test::fingerprintOf (audio);
    if (std::getenv ("ORLUNE_REGENERATE_GOLDEN") != nullptr)
    {
        ASSERT_TRUE (file.replaceWithText (juce::String ("# ") + description +
                                               ", tests/processor/fx/LegacyReverbStateReferenceTest.cpp.\n" +
                                               hashLine (audio) + "\n" + orlune::test::toText (fresh),
                                           false, false, "\n"));
        std::printf ("Wrote %s\n", file.getFullPathName().toRawUTF8());
        return;
    }
    const auto stored = orlune::test::fingerprintFromText (file.loadFileAsString());
    ASSERT_TRUE (stored.has_value()) << "run with ORLUNE_REGENERATE_GOLDEN=1 to write " << file.getFullPathName();
    EXPECT_EQ (orlune::test::differences (*stored, fresh), juce::String()) << fileName;
    const auto prefix = juce::String ("# samples ") + SimdTargets::activeName() + " ";
    for (const auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
    {
        if (line.startsWith (prefix))
        {
            EXPECT_EQ (hashLine (audio), line) << fileName << ": the samples differ";
        }
    }
    // A second render of the same stored sound is the same, sample for sample.
    const auto again = play (storedSoundWithAReverb (engine, mix));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_EQ (audio.getSample (ch, i), again.getSample (ch, i))
                << fileName << ", channel " << ch << ", sample " << i;
}

TEST (LegacyReverbStateReference, AStoredLegacyReverbRendersAsItAlwaysHas)
{
    expectRendersAsStored (0, 0.4f, "legacy-reverb-state.txt",
                           "A stored sound with a Legacy Reverb (lane 3, mix 0.4, size 0.7)");
}

// The mix a new sound gives these engines is not what a stored sound plays them at.
TEST (LegacyReverbStateReference, AStoredReverbOfEveryOtherEngineRendersAsItAlwaysHas)
{
    expectRendersAsStored (1, 0.25f, "event-horizon-reverb-state.txt",
                           "A stored sound with an Event Horizon Reverb (lane 3, mix 0.25, size 0.7)");
    expectRendersAsStored (2, 0.25f, "prism-reverb-state.txt",
                           "A stored sound with a Prism Reverb (lane 3, mix 0.25, size 0.7)");
    expectRendersAsStored (3, 0.25f, "singularity-reverb-state.txt",
                           "A stored sound with a Singularity Reverb (lane 3, mix 0.25, size 0.7)");
}
} // namespace
