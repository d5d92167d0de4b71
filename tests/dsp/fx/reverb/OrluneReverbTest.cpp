/*
 * Drives OrluneReverb through a harness block by block and checks both the audio that comes back
 * and the state the reverb reports: active and fading engine, fade counters and snapshot ring. The
 * tests write settings into lane 0 of the shared parameter rows, process a block so that they take
 * effect, then look at the result. Processing overwrites the buffer it is given, so tests that
 * compare with the input copy it first. Each test builds its own reverb and harness, and the loops
 * over the algorithms build a new pair per pass, so no tail or fade carries over.
 */
#include <gtest/gtest.h>

#include "dsp/fx/FXModuleHarness.h"
#include "dsp/fx/reverb/OrluneReverb.h"
#include "support/AllocationCounter.h"

using orlune::test::FXModuleHarness;

namespace
{
// Touches slot 0 alone and leaves bypass, freeze, ducking and pre-delay as they were. A test that
// needs another size or width has to set it after this call, or the value is overwritten here.
void setLane (ProcessorParams& params, int algorithm, float mix)
{
    auto& rows = params.fxLanes.reverb;
    rows.algorithm[0] = algorithm;
    rows.mix[0] = mix;
    rows.size[0] = 0.7f;
    rows.tone[0] = 0.5f;
    rows.lowDecay[0] = 0.5f;
    rows.width[0] = 1.0f;
}

// The two channels carry different waveforms, so a swapped or merged channel shows up in a sample
// comparison. The left stays within 0.5 and the right within 0.3.
float left (int i) { return 0.4f * (float) std::sin (0.05 * i) + 0.1f * (float) std::sin (0.71 * i); }
float right (int i) { return 0.3f * (float) std::cos (0.031 * i); }

// The sample index starts again at 0 on each call, so two buffers made one after the other do not
// join into a continuous wave.
juce::AudioBuffer<float> stereo (int numSamples, float scale = 1.0f)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        buffer.setSample (0, i, scale * left (i));
        buffer.setSample (1, i, scale * right (i));
    }
    return buffer;
}

juce::AudioBuffer<float> silence (int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    // A new juce::AudioBuffer holds undefined samples, so the clear is what makes this silence.
    buffer.clear();
    return buffer;
}
} // namespace

TEST (OrluneReverb, AlgorithmValuesAreClamped)
{
    struct Case
    {
        int before, value, expected;
    };
    // Each case starts on an algorithm other than the expected one, so it passes only if the
    // second block really switches. 7 lands on the top algorithm, -1 on the bottom one, and 1 is
    // in range and passes through.
    for (const auto c : { Case { 0, 7, OrluneReverb::singularity }, Case { 2, -1, OrluneReverb::legacy },
                          Case { 0, 1, OrluneReverb::eventHorizon } })
    {
        OrluneReverb reverb;
        FXModuleHarness harness (reverb);
        setLane (harness.params, c.before, 0.5f);
        auto block = stereo (512);
        harness.process (block);

        harness.params.fxLanes.reverb.algorithm[0] = c.value;
        harness.process (block);
        EXPECT_EQ (reverb.getAlgorithm(), c.expected) << c.value;
        // Compares addresses, so the reported number and the engine in use must agree.
        EXPECT_EQ (reverb.getActiveEngine(), &reverb.getEngine (c.expected)) << c.value;
    }
}

TEST (OrluneReverb, SwitchesCrossFadeAndASecondSwitchDropsTheFirstOutgoingEngine)
{
    OrluneReverb reverb;
    FXModuleHarness harness (reverb, 48000.0, 512);
    setLane (harness.params, OrluneReverb::legacy, 0.5f);
    auto block = stereo (512);
    harness.process (block);

    // Legacy to Event Horizon: 80 ms at 48 kHz.
    harness.params.fxLanes.reverb.algorithm[0] = OrluneReverb::eventHorizon;
    harness.process (block);
    EXPECT_EQ (reverb.getFadeSamplesTotal(), 3840);
    // The block that brings the switch already counts towards the fade: 3840 - 512 leaves 3328.
    EXPECT_EQ (reverb.getFadeSamplesRemaining(), 3840 - 512);
    EXPECT_EQ (reverb.getFadingEngine(), &reverb.getEngine (OrluneReverb::legacy));

    // Mid-fade to Prism: Event Horizon fades out, Legacy is dropped.
    harness.params.fxLanes.reverb.algorithm[0] = OrluneReverb::prism;
    harness.process (block);
    EXPECT_EQ (reverb.getActiveEngine(), &reverb.getEngine (OrluneReverb::prism));
    EXPECT_EQ (reverb.getFadingEngine(), &reverb.getEngine (OrluneReverb::eventHorizon));
    // The second switch starts a full new fade. Had the first one simply run on, 3840 - 1024 =
    // 2816 samples would remain.
    EXPECT_EQ (reverb.getFadeSamplesRemaining(), 3840 - 512);

    // The fade ends after its 3840 samples and releases the outgoing engine.
    auto rest = stereo (3840 - 512 - 1);
    // These 3327 samples stop one short of the end, which pins the release of the outgoing engine
    // to the exact last sample.
    harness.process (rest);
    EXPECT_EQ (reverb.getFadeSamplesRemaining(), 1);
    EXPECT_NE (reverb.getFadingEngine(), nullptr);
    auto last = stereo (1);
    harness.process (last);
    EXPECT_EQ (reverb.getFadingEngine(), nullptr);
}

// After a bypass an engine algorithm starts from silence; the Legacy engine's tail goes on.
TEST (OrluneReverb, BypassPassesTheInputAndClearsOnlyTheNetworkEngines)
{
    for (int algorithm = 0; algorithm < OrluneReverb::numAlgorithms; ++algorithm)
    {
        SCOPED_TRACE (algorithm);
        OrluneReverb reverb;
        FXModuleHarness harness (reverb);
        // With mix at 1 the output is the wet signal alone, so the silent input further down
        // cannot hide or add to a tail.
        setLane (harness.params, algorithm, 1.0f);
        harness.params.fxLanes.reverb.size[0] = 1.0f;

        auto sound = stereo (4800);
        harness.process (sound);
        auto tail = silence (4800);
        harness.process (tail);
        // Confirms that there is a tail to lose. Without it, the check for exact silence after the
        // bypass would also pass for an engine that never sounded.
        ASSERT_GT (tail.getMagnitude (0, 4800), 1.0e-3f);

        harness.params.fxLanes.reverb.bypass[0] = true;
        auto bypassed = stereo (2048, 0.5f);
        // A deep copy, needed because the next call writes its result into the same buffer.
        const auto input = bypassed;
        harness.process (bypassed);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (bypassed.getSample (ch, i), input.getSample (ch, i));

        harness.params.fxLanes.reverb.bypass[0] = false;
        auto after = silence (2048);
        harness.process (after);
        if (algorithm == OrluneReverb::legacy)
            EXPECT_GT (after.getMagnitude (0, 2048), 1.0e-3f);
        else
            EXPECT_EQ (after.getMagnitude (0, 2048), 0.0f);
    }
}

TEST (OrluneReverb, MixZeroGivesTheDryInputExactly)
{
    // Samples are compared for equality, not closeness: after the glide the wet share must be
    // exactly 0 and the dry gain exactly 1. A gain that only approaches its target would fail.
    for (int algorithm = 0; algorithm < OrluneReverb::numAlgorithms; ++algorithm)
    {
        OrluneReverb reverb;
        FXModuleHarness harness (reverb);
        setLane (harness.params, algorithm, 0.0f);

        auto buffer = stereo (9600);
        const auto input = buffer;
        harness.process (buffer);
        // From 20 ms on the mix glide has settled.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 960; i < buffer.getNumSamples(); ++i)
                ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << algorithm << ": " << ch << ", " << i;
    }
}

TEST (OrluneReverb, WidthZeroMakesTheWetSignalMono)
{
    for (int algorithm = 0; algorithm < OrluneReverb::numAlgorithms; ++algorithm)
    {
        OrluneReverb reverb;
        FXModuleHarness harness (reverb);
        setLane (harness.params, algorithm, 1.0f);
        harness.params.fxLanes.reverb.width[0] = 0.0f;

        auto buffer = stereo (9600);
        harness.process (buffer);
        // Two silent channels would also be equal, so the second half of the buffer must first be
        // shown to carry a signal.
        EXPECT_GT (buffer.getMagnitude (0, 4800, 4800), 1.0e-3f) << algorithm;
        for (int i = 1440; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i)) << algorithm << ": " << i;
    }
}

TEST (OrluneReverb, FullDuckingSilencesTheWetSignalUnderASteadyFullScaleInput)
{
    for (int algorithm = 0; algorithm < OrluneReverb::numAlgorithms; ++algorithm)
    {
        OrluneReverb reverb;
        FXModuleHarness harness (reverb);
        setLane (harness.params, algorithm, 1.0f);
        harness.params.fxLanes.reverb.ducking[0] = 1.0f;

        // The function gives the input value for each sample index; here it is a constant 1 for
        // 0.1 s, which is 4800 samples at 48 kHz.
        const auto output = harness.render (0.1, [] (int) { return 1.0f; });
        // The envelope passes 0.5 within a few ms and the mix glide ends at 20 ms.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 1440; i < output.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (ch, i), 0.0f) << algorithm << ": " << ch << ", " << i;
    }
}

// The pre-delay sets where the wet signal starts, also after a stretch at 0 ms during
// which the line was fed but not read.
TEST (OrluneReverb, PreDelayHoldsBackTheWetSignal)
{
    OrluneReverb reverb;
    FXModuleHarness harness (reverb);
    setLane (harness.params, OrluneReverb::singularity, 1.0f);

    // Half a second at 48 kHz with the pre-delay not yet set, which is the stretch where the line
    // is fed but not read.
    auto quiet = silence (24000);
    harness.process (quiet);
    // 50 ms at 48 kHz is 2400 samples, the figure used in the checks below.
    harness.params.fxLanes.reverb.preDelay[0] = 50.0f;
    // Silence while the delay moves to its new value, so the impulse that follows meets a settled
    // pre-delay.
    auto glide = silence (2400);
    harness.process (glide);

    const auto output = harness.render (0.1, [] (int i) { return i == 0 ? 1.0f : 0.0f; });
    EXPECT_EQ (output.getMagnitude (0, 0, 2400), 0.0f);
    // The wet signal has to appear within samples 2400 to 2403. Together with the exact silence
    // before them, this bounds the delay from both sides.
    EXPECT_GT (output.getMagnitude (0, 2400, 4), 0.01f);
}

TEST (OrluneReverb, OneSnapshotPer1024Samples)
{
    OrluneReverb reverb;
    // 1024 is not a multiple of 300 (three blocks and 124 samples), so snapshot frames end in the
    // middle of a block.
    FXModuleHarness harness (reverb, 48000.0, 300);
    setLane (harness.params, OrluneReverb::prism, 0.5f);

    // Four frames of 1024 samples: three wait for the panel, the fourth is dropped.
    harness.render (4096 / 48000.0, [] (int i) { return i % 2 == 0 ? 0.5f : -0.5f; });
    int frames = 0;
    // Each successful read takes one snapshot out of the ring, so the loop ends once it is empty
    // and the count is the number that were waiting.
    while (reverb.getSnapshotRing().readOldest ([&] (const Zuzorudiv::ReverbSnapshot& s)
    {
        EXPECT_EQ (s.algorithm, OrluneReverb::prism);
        EXPECT_EQ (s.sampleRate, 48000.0);
        // The input alternates between 0.5 and -0.5, so its magnitude is 0.5 at every sample.
        EXPECT_FLOAT_EQ (s.dryLevel[100], 0.5f);
        EXPECT_FLOAT_EQ (s.decayProfile[2].value, 0.5f);
    }))
        ++frames;
    EXPECT_EQ (frames, 3);

    // The 4096 samples above end on a frame boundary, so 1023 more leave the next frame one sample
    // short and a single extra sample completes it. The dropped fourth frame must not have shifted
    // that count.
    harness.render (1023 / 48000.0, [] (int) { return 0.0f; });
    EXPECT_FALSE (reverb.getSnapshotRing().readOldest ([] (const auto&) {}));
    harness.render (1 / 48000.0, [] (int) { return 0.0f; });
    EXPECT_TRUE (reverb.getSnapshotRing().readOldest ([] (const auto&) {}));
}

// Switches, fade ends and bypass clear engines on the audio thread without allocating.
TEST (OrluneReverb, ProcessingAllocatesNothing)
{
    OrluneReverb reverb;
    FXModuleHarness harness (reverb);
    setLane (harness.params, OrluneReverb::legacy, 0.6f);
    harness.params.fxLanes.reverb.ducking[0] = 0.5f;
    auto buffer = stereo (512);

    // Counting starts here, after the reverb, harness and buffer exist, so their own allocations
    // are left out.
    const orlune::test::ScopedAllocationCount allocations;
    for (int block = 0; block < 60; ++block)
    {
        auto& rows = harness.params.fxLanes.reverb;
        // The periods 5, 13 and 17 share no factor, so the changes meet in varying order. Freeze,
        // for example, begins at block 13, right after the bypass of block 12, and again at block
        // 30 together with a switch.
        rows.algorithm[0] = (block / 5) % OrluneReverb::numAlgorithms;
        rows.bypass[0] = block % 13 == 12;
        rows.freeze[0] = block % 17 > 12;
        // Both modulation values swing between -1 and 1, so size and pre-delay are pushed in both
        // directions while the other settings change.
        harness.targets.reverbSize = std::sin (0.2f * (float) block);
        harness.targets.mxReverbPreDelay[0] = std::cos (0.3f * (float) block);
        // The one buffer is used throughout and takes its own last output as input; making a new
        // one per block would itself be counted as an allocation.
        harness.process (buffer);
    }
    EXPECT_EQ (allocations.count(), 0u);
}
