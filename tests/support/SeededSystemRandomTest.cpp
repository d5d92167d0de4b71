#include "processor/ProcessorTestSupport.h"
#include "support/SeededSystemRandom.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// A quarter of a second of A3 from a processor whose oscillator 1 plays eight unison voices
// with fully random start phases, so the note's seed is heard. The note is the second on its
// voice: a voice's stacks take the unison settings with its first rendered chunk, after the
// note that started it laid out its phases.
juce::AudioBuffer<float> noteStartedUnder (juce::int64 seed)
{
    MirewhelpAudioProcessor processor;
    orlune::test::setRaw (processor, "OSC1_UNISON_VOICES", 8.0f);
    orlune::test::setRaw (processor, "OSC1_UNISON_DETUNE", 0.4f);
    orlune::test::setRaw (processor, "OSC1_UNISON_PHASE_RAND", 1.0f);
    processor.prepareToPlay (48000.0, 512);
    juce::MidiBuffer warmUp;
    warmUp.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8)100), 0);
    warmUp.addEvent (juce::MidiMessage::noteOff (1, 57), 512);
    orlune::test::render (processor, 24000, 512, warmUp);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8)100), 0);
    const orlune::test::SeededSystemRandom seeded (seed);
    auto out = orlune::test::render (processor, 12000, 512, midi);
    processor.releaseResources();
    return out;
}

bool sampleIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < 2; ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t)a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace

TEST (SeededSystemRandom, NotesStartedUnderOneSeedRepeatSampleForSample)
{
    const auto first = noteStartedUnder (179);
    ASSERT_GT (first.getMagnitude (0, first.getNumSamples()), 0.01f);
    EXPECT_TRUE (sampleIdentical (first, noteStartedUnder (179)));
    EXPECT_FALSE (sampleIdentical (first, noteStartedUnder (180))) << "the sound does not hear the note's seed";
}

// Inside the scope the process-wide generator runs from the seed; after it, it goes on from
// where it was, as if nothing had drawn from it meanwhile.
TEST (SeededSystemRandom, TheProcessGeneratorGoesOnFromWhereItWas)
{
    auto& system = juce::Random::getSystemRandom();
    auto untouched = system;
    {
        const orlune::test::SeededSystemRandom seeded (86);
        juce::Random fromSeed (86);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (system.nextInt(), fromSeed.nextInt());
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (system.nextInt64(), untouched.nextInt64());
}
