#include "dsp/voice/VoiceRig.h"
#include "dsp/voice/sampling/SampleFixtures.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using ORLUNE::Sampling::SampleAssetPublication;
using orlune::test::VoiceRig;

namespace
{
constexpr double kRate = 48000.0;

// A rig whose oscillator 1 (and 2) play samples from their publications, slot A alone, with a
// DAHDSR amplitude envelope that sustains fully and releases in 5 ms.
struct SampleRig
{
    explicit SampleRig (int block = 512)
        : rig (kRate, block)
    {
        for (auto* voice : rig.voices)
            voice->setSamplePublications (&publications[0], &publications[1]);
        rig.set ("OSC1_ENGINE_TYPE", 2.0f);
        rig.set ("AMP_MODE_SWITCH", 0.0f);
        rig.set ("ATTACK", 0.0005f);
        rig.set ("SUSTAIN", 1.0f);
        rig.set ("RELEASE", 0.005f);
        rig.set ("MIX", 0.0f);
    }

    VoiceRig rig;
    std::array<SampleAssetPublication, 2> publications;
};

juce::MidiBuffer noteOff (int note, int at = 0)
{
    juce::MidiBuffer m;
    m.addEvent (juce::MidiMessage::noteOff (1, note), at);
    return m;
}

float rms (const juce::AudioBuffer<float>& b, int start, int length)
{
    return b.getRMSLevel (0, start, length);
}
} // namespace

// Engine type 2 plays oscillator 1's published sample through its sample player, or, with the
// grainfield on, through its granular engine; without a published sample it is silent.
TEST (SynthVoiceSample, TypeTwoPlaysThePublishedSample)
{
    const auto sine = orlune::test::sineAsset (220.0, 48000, kRate);
    {
        SampleRig s;
        s.rig.render (1, VoiceRig::noteOn (60));
        const auto out = s.rig.render (4800);
        EXPECT_LT (orlune::test::peakOf (out), 1.0e-6f) << "nothing published";
    }
    {
        SampleRig s;
        ASSERT_TRUE (s.publications[0].publish (sine));
        const auto out = s.rig.render (4800, VoiceRig::noteOn (60));
        auto* voice = s.rig.activeVoice();
        ASSERT_NE (voice, nullptr);
        EXPECT_EQ (voice->getHeldSampleAsset (0), sine.get());
        EXPECT_TRUE (voice->getSampleOsc (0).isPlaying());
        EXPECT_GT (rms (out, 2400, 2400), 0.5f) << "the full-scale sine, through the open filters";
        EXPECT_EQ (voice->getGranularEngine (0).getSpawnedCount(), 0u);
    }
    {
        SampleRig s;
        ASSERT_TRUE (s.publications[0].publish (sine));
        s.rig.set ("OSC1_GRAINFIELD_ENABLE", 1.0f);
        const auto out = s.rig.render (4800, VoiceRig::noteOn (60));
        auto* voice = s.rig.activeVoice();
        ASSERT_NE (voice, nullptr);
        EXPECT_GT (voice->getGranularEngine (0).getSpawnedCount(), 0u);
        EXPECT_TRUE (voice->getSampleOsc (0).getPlayhead (0).isPending()) << "the player never ran";
        EXPECT_GT (rms (out, 2400, 2400), 0.01f);
    }
}

// "Hard" sync restarts slot B's sample player at every wrap of a 100 Hz analogue slot A, and
// never follows a granular slot A.
TEST (SynthVoiceSample, HardSyncRestartsSlotBsSamplePlayer)
{
    const auto ramp = orlune::test::rampAsset (96000, kRate);
    for (const bool granularA : {false, true})
    {
        SCOPED_TRACE (granularA ? "granular slot A" : "analogue slot A");
        SampleRig s (16);
        ASSERT_TRUE (s.publications[0].publish (ramp));
        ASSERT_TRUE (s.publications[1].publish (ramp));
        s.rig.set ("OSC1_ENGINE_TYPE", granularA ? 2.0f : 0.0f);
        s.rig.set ("OSC1_GRAINFIELD_ENABLE", granularA ? 1.0f : 0.0f);
        s.rig.set ("OSC1_SEMITONE", 12.0f * std::log2 (100.0f / 440.0f));
        s.rig.set ("OSC2_ENGINE_TYPE", 2.0f);
        s.rig.set ("SYNC_MODE", 2.0f);
        s.rig.render (1, VoiceRig::noteOn (69));
        auto* voice = s.rig.activeVoice();
        ASSERT_NE (voice, nullptr);

        int wraps = 0;
        int restarts = 0;
        double previous = voice->getSampleOsc (1).getPlayhead (0).getPosition();
        for (int i = 0; i < 24000; ++i)
        {
            s.rig.render (1);
            const double position = voice->getSampleOsc (1).getPlayhead (0).getPosition();
            const bool aWrapped = !granularA && voice->getUnisonOsc (0).wrapped;
            wraps += aWrapped ? 1 : 0;
            restarts += position < previous ? 1 : 0;
            if (aWrapped)
            {
                EXPECT_EQ (position, 0.0) << i;
            }
            previous = position;
        }
        EXPECT_EQ (restarts, wraps);
        if (!granularA)
        {
            EXPECT_NEAR (wraps, 50, 1);
        }
    }
}

// A note-off before a One-Shot sample has played its region waits for the region's end; a
// Gate sample releases at the note-off.
TEST (SynthVoiceSample, OneShotPlaysItsRegionOutAndGateReleases)
{
    const auto sine = orlune::test::sineAsset (220.0, 24000, kRate); // half a second
    for (const int mode : {0, 1})
    {
        SCOPED_TRACE (mode == 0 ? "One-Shot" : "Gate");
        SampleRig s;
        ASSERT_TRUE (s.publications[0].publish (sine));
        s.rig.set ("OSC1_SAMPLE_MODE", (float)mode);
        s.rig.render (4800, VoiceRig::noteOn (60)); // 100 ms
        const auto tail = s.rig.render (28800, noteOff (60));

        const float during = rms (tail, 9600, 4800); // 300..400 ms after the note-on
        if (mode == 0)
        {
            EXPECT_GT (during, 0.5f);
            EXPECT_LT (rms (tail, 20160, 4800), 1.0e-4f) << "silent after the region";
        }
        else
        {
            EXPECT_LT (during, 1.0e-4f);
        }
        EXPECT_EQ (s.rig.activeVoiceCount(), 0);
    }
}

// Note-ons that take assets, grain saturation and sample playback allocate nothing; a note
// holds its asset through a newer publication, and the asset is freed only by a collection on
// the writer's thread after the note has ended.
TEST (SynthVoiceSample, VoicesHoldAssetsWithoutAllocatingOrFreeing)
{
    SampleRig s;
    std::weak_ptr<const ORLUNE::Sampling::SampleAsset> first;
    {
        auto asset = orlune::test::sineAsset (110.0, 48000, kRate);
        first = asset;
        ASSERT_TRUE (s.publications[0].publish (std::move (asset)));
        ASSERT_TRUE (s.publications[1].publish (orlune::test::rampAsset (48000, kRate)));
    }
    s.rig.set ("OSC2_ENGINE_TYPE", 2.0f);
    s.rig.set ("OSC2_GRAINFIELD_ENABLE", 1.0f);
    s.rig.set ("OSC2_GRAIN_DENSITY", 120.0f);
    s.rig.set ("OSC2_GRAIN_SIZE_MS", 500.0f);
    s.rig.set ("OSC1_UNISON_VOICES", 16.0f);
    s.rig.set ("MIX", 0.5f);

    juce::MidiBuffer chord;
    for (int n = 0; n < 8; ++n)
        chord.addEvent (juce::MidiMessage::noteOn (1, 48 + n, (juce::uint8)100), n);
    const juce::MidiBuffer none;
    {
        orlune::test::ScopedAllocationCount allocations;
        s.rig.renderBlock (chord, 512);
        for (int b = 0; b < 100; ++b)
            s.rig.renderBlock (none, 512);
        EXPECT_EQ (allocations.count(), 0u);
    }
    EXPECT_EQ (s.rig.activeVoiceCount(), 8);
    EXPECT_EQ (s.rig.activeVoice()->getGranularEngine (1).getActiveCount(), 48);

    ASSERT_TRUE (s.publications[0].publish (orlune::test::rampAsset (4800, kRate)));
    s.publications[0].collectRetired();
    EXPECT_FALSE (first.expired()) << "eight notes still hold it";

    juce::MidiBuffer offs;
    for (int n = 0; n < 8; ++n)
        offs.addEvent (juce::MidiMessage::noteOff (1, 48 + n), 0);
    s.rig.render (4800, offs);
    EXPECT_EQ (s.rig.activeVoiceCount(), 0);
    EXPECT_FALSE (first.expired()) << "the voices released it without freeing it";
    s.publications[0].collectRetired();
    EXPECT_TRUE (first.expired());
}
