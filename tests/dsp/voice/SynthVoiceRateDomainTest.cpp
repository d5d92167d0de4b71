#include "dsp/voice/VoiceRig.h"

#include <gtest/gtest.h>

using ORLUNE::Envelopes::OrluneDahdrs;
using orlune::test::allFinite;
using orlune::test::peakOf;
using orlune::test::VoiceRig;

namespace
{
// A DAHDSR amplitude envelope and virtual-analogue oscillators.
void useAnalogueWithDahdsr (VoiceRig& rig)
{
    rig.set ("OSC1_ENGINE_TYPE", 0.0f);
    rig.set ("OSC2_ENGINE_TYPE", 0.0f);
    rig.set ("AMP_MODE_SWITCH", 0.0f);
}

std::shared_ptr<const ORLUNE::Envelopes::PointBuffer> rampShape()
{
    return ORLUNE::Envelopes::PointBuffer::prepare ({{0.0, 0.0, 0.0f}, {1.0, 1.0, 0.0f}},
                                                    {ORLUNE::Envelopes::SegmentShape::Linear});
}
} // namespace

// The oversampling factor sets the render rate of every sounding voice; the filter and the
// chunks stay at the host rate.
TEST (SynthVoiceRateDomain, OversamplingSetsTheRenderRate)
{
    const std::pair<float, double> cases[] = {{0.0f, 48000.0}, {1.0f, 96000.0}, {2.0f, 192000.0}};
    for (const auto& [setting, rate] : cases)
    {
        SCOPED_TRACE (setting);
        VoiceRig rig;
        useAnalogueWithDahdsr (rig);
        rig.set ("OVERSAMPLING", setting);
        const auto out = rig.render (4800, VoiceRig::noteOn (69));
        auto* voice = rig.activeVoice();
        ASSERT_NE (voice, nullptr);
        EXPECT_EQ (voice->getRenderSampleRate(), rate);
        EXPECT_EQ (voice->getHostSampleRate(), 48000.0);
        EXPECT_EQ (voice->getChunkStates().front().length, 16);
        EXPECT_TRUE (allFinite (out));
        EXPECT_GT (out.getRMSLevel (0, 2400, 2400), 0.05f);
        EXPECT_LT (peakOf (out), 1.0f);
    }
}

// Envelopes, glide and smoothers run at the host rate whatever the oversampling: a glide moves
// through the same frequencies chunk for chunk at 1x, 2x and 4x, and the DAHDSRs count host
// samples (the amplitude envelope one ahead of the audio when it is oversampled).
TEST (SynthVoiceRateDomain, ControlsRunAtTheHostRateUnderOversampling)
{
    constexpr int kBlock = 480;
    constexpr int kBlocks = 12;
    std::vector<float> reference;
    for (const float setting : {0.0f, 1.0f, 2.0f})
    {
        SCOPED_TRACE (setting);
        VoiceRig rig (48000.0, kBlock);
        useAnalogueWithDahdsr (rig);
        rig.set ("GLIDE_TIME", 100.0f);
        rig.set ("OVERSAMPLING", setting);
        auto* voice = rig.voices[0];
        voice->setGlideSource (true, 60.0f);

        std::vector<float> frequencies;
        for (int block = 0; block < kBlocks; ++block)
        {
            const auto out = rig.render (kBlock, block == 0 ? VoiceRig::noteOn (72) : juce::MidiBuffer{});
            ASSERT_TRUE (allFinite (out));
            for (const auto& chunk : voice->getChunkStates())
                frequencies.push_back (chunk.frequencyHz);
        }
        ASSERT_TRUE (voice->isVoiceActive());
        EXPECT_EQ (voice->getRenderSampleRate(), 48000.0 * (1 << (int)setting));
        for (int role = 0; role < 4; ++role)
            EXPECT_EQ (voice->getDahdrs (role).getSampleRate(), 48000.0);
        const auto run = voice->getDahdrs (0).getSamplesRun();
        EXPECT_GE (run, kBlock * kBlocks);
        EXPECT_LE (run, kBlock * kBlocks + (setting > 0.0f ? 1 : 0));

        if (reference.empty())
            reference = frequencies;
        else
            EXPECT_EQ (frequencies, reference);
    }
    EXPECT_GT (reference.back(), reference.front() * 1.9f); // the glide went up an octave
}

// Changing the oversampling while a note holds keeps its DAHDSR stage and level (the note
// does not end) and keeps the time already spent in the delay stage.
TEST (SynthVoiceRateDomain, RateChangeKeepsHeldDahdsrNotes)
{
    VoiceRig rig (48000.0, 480);
    useAnalogueWithDahdsr (rig);
    rig.set ("AMP_DELAY", 0.1f);
    rig.render (2400, VoiceRig::noteOn (69)); // 50 ms into the 100 ms delay
    auto* voice = rig.activeVoice();
    ASSERT_NE (voice, nullptr);
    ASSERT_EQ (voice->getDahdrs (0).getStage(), OrluneDahdrs::Delay);

    rig.set ("OVERSAMPLING", 1.0f);
    rig.render (1920); // 90 ms
    EXPECT_EQ (voice->getRenderSampleRate(), 96000.0);
    EXPECT_EQ (voice->getDahdrs (0).getStage(), OrluneDahdrs::Delay);
    rig.render (960); // 110 ms
    EXPECT_NE (voice->getDahdrs (0).getStage(), OrluneDahdrs::Delay);

    rig.render (4800); // sustaining
    ASSERT_EQ (voice->getDahdrs (0).getStage(), OrluneDahdrs::Sustain);
    const float level = voice->getDahdrs (0).getLevel();
    rig.set ("OVERSAMPLING", 2.0f);
    const auto out = rig.render (4800);
    EXPECT_TRUE (voice->isVoiceActive());
    EXPECT_EQ (voice->getDahdrs (0).getStage(), OrluneDahdrs::Sustain);
    EXPECT_EQ (voice->getDahdrs (0).getLevel(), level);
    EXPECT_GT (out.getRMSLevel (0, 0, 4800), 0.05f);
}

// A glide with 30 ms left when the render rate doubles still ends 30 ms later.
TEST (SynthVoiceRateDomain, GlideKeepsItsRemainingTime)
{
    VoiceRig rig (48000.0, 480);
    useAnalogueWithDahdsr (rig);
    rig.set ("GLIDE_TIME", 100.0f);
    auto* voice = rig.voices[0];
    voice->setGlideSource (true, 60.0f);
    rig.render (3360, VoiceRig::noteOn (72)); // 70 ms of 100
    ASSERT_TRUE (voice->isVoiceActive());

    rig.set ("OVERSAMPLING", 1.0f);
    auto note = [voice] { return 69.0 + 12.0 * std::log2 (voice->getCurrentFrequencyHz() / 440.0); };
    rig.render (1430);
    EXPECT_LT (note(), 72.0 - 1.0e-2);
    rig.render (10); // the remaining 2880 steps, give or take one of rounding
    EXPECT_NEAR (note(), 72.0, 1.0e-9);
    EXPECT_NEAR (voice->getGlideRate(), 120.0f, 0.05f); // 12 semitones in 100 ms
}

// Tempo-synced MSEGs follow the host: beats from the ppq position (or from the sample time
// when a playing host reports none), wrapped into the cycle of the sync division and step grid.
TEST (SynthVoiceRateDomain, HostSyncAlignsLfoSyncEnvelopes)
{
    struct Case
    {
        const char* name;
        double ppq;
        juce::int64 timeInSamples;
        bool playing;
        float division; // index into the sync divisions
        int steps;      // 0: no step grid
        double position;
    };
    const Case cases[] = {
        {"1/4 at ppq 5.5", 5.5, 0, true, 6.0f, 0, 0.25},
        {"1/4 with 4 steps", 5.5, 0, true, 6.0f, 4, 0.75},
        {"beats from the sample time", 0.0, 96000, true, 4.0f, 0, 0.5},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VoiceRig rig;
        useAnalogueWithDahdsr (rig);
        rig.msegSets[1] = rampShape();
        rig.set ("FILTER_MODE_SWITCH", 1.0f);
        rig.set ("FILTER_MSEG_PLAY_MODE", 2.0f);
        rig.set ("FILTER_MSEG_RATE_SYNC", c.division);
        rig.render (16); // the voices pick the shape up
        rig.render (16, VoiceRig::noteOn (60));
        auto* voice = rig.activeVoice();
        ASSERT_NE (voice, nullptr);
        ASSERT_TRUE (voice->usesMseg (1));
        voice->setMsegStepGrid (1, c.steps > 0, c.steps);

        juce::AudioPlayHead::CurrentPositionInfo info;
        info.bpm = 120.0;
        info.ppqPosition = c.ppq;
        info.timeInSamples = c.timeInSamples;
        info.isPlaying = c.playing;
        voice->updateMsegHostSync (info);
        EXPECT_NEAR (voice->getMseg (1).getPosition(), c.position, 1.0e-9);

        // A stopped transport leaves the position alone.
        info.isPlaying = false;
        info.ppqPosition = 7.0;
        voice->updateMsegHostSync (info);
        EXPECT_NEAR (voice->getMseg (1).getPosition(), c.position, 1.0e-9);
    }
}
