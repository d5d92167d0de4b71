#include <gtest/gtest.h>

#include "dsp/fx/FXModuleHarness.h"
#include "dsp/fx/SpectralPrism.h"
#include "support/AllocationCounter.h"

using orlune::test::FXModuleHarness;

namespace
{
struct Lane
{
    float focus = 2600.0f, span = 2.0f, warp = 0.1f, diffuse = 0.25f, memory = 0.2f, tilt = 1.5f, split = 0.25f, mix = 1.0f;
};

void setLane (ProcessorParams& params, const Lane& lane)
{
    auto& rows = params.fxLanes.prism;
    rows.focus[0] = lane.focus;
    rows.span[0] = lane.span;
    rows.warp[0] = lane.warp;
    rows.diffuse[0] = lane.diffuse;
    rows.memory[0] = lane.memory;
    rows.tilt[0] = lane.tilt;
    rows.split[0] = lane.split;
    rows.mix[0] = lane.mix;
}

float sine (int i, double frequency, float amplitude, double rate = 48000.0)
{
    return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate);
}

int drain (SpectralPrism& prism, SpectralPrismSnapshot* last = nullptr)
{
    int count = 0;
    while (prism.getSnapshots().readOldest ([&] (const SpectralPrismSnapshot& s) { if (last != nullptr) *last = s; }))
        ++count;
    return count;
}
} // namespace

TEST (SpectralPrism, MixZeroIsTheInputDelayedBy192Samples)
{
    struct Case
    {
        int channels, blockSize;
    };
    for (const auto c : { Case { 2, 512 }, Case { 1, 512 }, Case { 2, 37 } })
    {
        SCOPED_TRACE (juce::String (c.channels) + " channels, blocks of " + juce::String (c.blockSize));
        SpectralPrism prism;
        FXModuleHarness harness (prism, 48000.0, c.blockSize, c.channels);
        Lane lane;
        lane.mix = 0.0f;
        setLane (harness.params, lane);

        juce::AudioBuffer<float> buffer (c.channels, 6000);
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, sine (i, 440.0 + 300.0 * ch, 0.7f) + 0.01f * (float) (i % 7));
        const auto input = buffer;
        harness.process (buffer);

        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_EQ (buffer.getSample (ch, i), i < 192 ? 0.0f : input.getSample (ch, i - 192)) << ch << ", " << i;
    }
}

TEST (SpectralPrism, AFrameEvery64SamplesFromTheFirstSample)
{
    SpectralPrism prism;
    FXModuleHarness harness (prism, 48000.0, 1, 2);
    setLane (harness.params, Lane {});

    std::vector<int> frames;
    juce::AudioBuffer<float> one (2, 1);
    for (int i = 0; i < 640; ++i)
    {
        one.setSample (0, 0, sine (i, 1000.0, 0.5f));
        one.setSample (1, 0, sine (i, 700.0, 0.5f));
        harness.process (one);
        if (drain (prism) > 0)
            frames.push_back (i);
    }
    EXPECT_EQ (frames, (std::vector<int> { 0, 64, 128, 192, 256, 320, 384, 448, 512, 576 }));

    // A ring nobody drains keeps three frames and drops the rest; processing goes on.
    juce::AudioBuffer<float> block (2, 640);
    block.clear();
    harness.process (block);
    EXPECT_EQ (drain (prism), 3);
}

// Far below the focus every bin passes unchanged (no blend, no energy to restore), so the
// wet signal is the overlap-added input, 0.34 x 2 of it, soft-clipped, 447 samples late.
TEST (SpectralPrism, UntouchedBinsResynthesiseTheInput447SamplesLate)
{
    for (const auto channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        SpectralPrism prism;
        FXModuleHarness harness (prism, 48000.0, 256, channels);
        Lane lane;
        lane.focus = 12000.0f;
        lane.span = 0.5f;
        lane.warp = lane.diffuse = lane.memory = lane.tilt = lane.split = 0.0f;
        setLane (harness.params, lane);

        const auto input = [] (int i) { return sine (i, 3000.0, 0.1f) + sine (i, 1687.5, 0.05f); };
        const auto output = harness.render (0.25, input);
        for (int i = 4000; i < output.getNumSamples(); ++i)
            ASSERT_NEAR (output.getSample (0, i), std::tanh (0.92f * 0.68f * input (i - 447)), 2.0e-4f) << i;
        EXPECT_FLOAT_EQ (prism.getRestorationGain(), 1.0f);
    }
}

// With no phase rotation and no split both channels of a stereo pair with equal inputs
// take the path of a one-channel block, which therefore carries the full left wet signal.
TEST (SpectralPrism, MonoBlockCarriesTheFullLeftWetSignal)
{
    Lane lane;
    lane.diffuse = 0.0f;
    lane.split = 0.0f;
    lane.warp = 0.8f;
    lane.memory = 0.6f;
    lane.tilt = -6.0f;
    lane.focus = 900.0f;
    const auto input = [] (int i) { return sine (i, 620.0, 0.4f) + sine (i, 2400.0, 0.2f); };

    SpectralPrism stereo;
    FXModuleHarness stereoHarness (stereo, 48000.0, 512, 2);
    setLane (stereoHarness.params, lane);
    const auto stereoOut = stereoHarness.render (0.3, input);

    SpectralPrism mono;
    FXModuleHarness monoHarness (mono, 48000.0, 512, 1);
    setLane (monoHarness.params, lane);
    const auto monoOut = monoHarness.render (0.3, input);

    // From the time the 35 ms glides (split and diffuse start at their defaults) have long
    // left the frames and the memory.
    for (int i = 4800; i < monoOut.getNumSamples(); ++i)
        ASSERT_NEAR (monoOut.getSample (0, i), stereoOut.getSample (0, i), 1.0e-5f) << i;
    EXPECT_GT (monoOut.getRMSLevel (0, 4800, 9600), 0.05f);
}

TEST (SpectralPrism, SilenceKeepsTheRestorationGainAtOne)
{
    SpectralPrism prism;
    FXModuleHarness harness (prism, 48000.0, 512, 2);
    Lane lane;
    lane.focus = 1000.0f;
    lane.memory = 1.0f;
    setLane (harness.params, lane);

    harness.render (0.2, [] (int) { return 0.0f; });
    EXPECT_EQ (prism.getRestorationGain(), 1.0f);

    // Memory averages a tone's rotating bins away, so the restoration lifts the output...
    harness.render (0.2, [] (int i) { return sine (i, 1000.0, 0.5f); });
    const auto lifted = prism.getRestorationGain();
    EXPECT_GT (lifted, 1.05f);

    // ...and relaxes back to 1 once the input falls silent (0.12 per frame).
    harness.render (0.1, [] (int) { return 0.0f; });
    EXPECT_LT (prism.getRestorationGain(), 1.0f + (lifted - 1.0f) * 0.01f);
    EXPECT_GE (prism.getRestorationGain(), 1.0f);
}

// Focus values and modulation past the ends of the range stay inside 120..12000 Hz, and
// at any rate the frame stays well-formed (the focus bin inside 1..127).
TEST (SpectralPrism, FocusIsHeldInsideItsRangeAtEveryRate)
{
    struct Case
    {
        double rate;
        float focus, offset, warp;
        float expected;
    };
    const Case cases[] = {
        { 8000.0, 12000.0f, 0.0f, 1.0f, 12000.0f },  // focus bin 384 before clamping
        { 8000.0, 20000.0f, 0.0f, -1.0f, 12000.0f },
        { 192000.0, 50.0f, 0.0f, 1.0f, 120.0f },     // focus bin 0.16 before clamping
        { 192000.0, 2600.0f, -1.0f, -1.0f, 120.0f },
        { 48000.0, 2600.0f, 1.0f, 1.0f, 12000.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, focus " + juce::String (c.focus));
        SpectralPrism prism;
        FXModuleHarness harness (prism, c.rate, 512, 2);
        Lane lane;
        lane.focus = c.focus;
        lane.warp = c.warp;
        lane.diffuse = 1.0f;
        lane.memory = 1.0f;
        lane.tilt = 12.0f;
        lane.split = 1.0f;
        setLane (harness.params, lane);
        harness.targets.mxPrismFocus[0] = c.offset;

        const auto input = [&] (int i) { return sine (i, 0.03 * c.rate, 0.8f, c.rate) + sine (i, 0.41 * c.rate, 0.3f, c.rate); };
        const auto output = harness.render (0.2, input);
        drain (prism);
        harness.render (64.0 / c.rate, input); // one frame on the settled glides
        SpectralPrismSnapshot snapshot;
        ASSERT_EQ (drain (prism, &snapshot), 1);
        EXPECT_FLOAT_EQ (snapshot.focus, c.expected);

        // Once the mix has glided to 1 the output is the soft-clipped wet signal.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = (int) (0.05 * c.rate); i < output.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (output.getSample (ch, i)) && std::abs (output.getSample (ch, i)) <= 1.0f + 1.0e-6f) << i;
        EXPECT_GT (output.getRMSLevel (0, output.getNumSamples() / 2, output.getNumSamples() / 2), 0.05f);
    }
}

TEST (SpectralPrism, SnapshotDescribesTheFrame)
{
    SpectralPrism prism;
    FXModuleHarness harness (prism, 48000.0, 2048, 2);
    Lane lane;
    lane.focus = 5000.0f;
    lane.span = 3.0f;
    lane.warp = -0.4f;
    lane.memory = 0.5f;
    lane.diffuse = 0.7f;
    lane.split = 0.9f;
    setLane (harness.params, lane);
    // A tone at band 10's centre (bins 20 and 21); the frame after a drain sees only the
    // tone and the settled glides.
    const auto tone = [] (int i) { return sine (i, 20.5 * 187.5, 0.5f); };
    juce::AudioBuffer<float> buffer (2, 2048 + 64);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, tone (i));
    juce::AudioBuffer<float> head (buffer.getArrayOfWritePointers(), 2, 0, 2048);
    juce::AudioBuffer<float> tail (buffer.getArrayOfWritePointers(), 2, 2048, 64);
    harness.process (head);
    drain (prism);
    harness.process (tail);

    SpectralPrismSnapshot snapshot;
    ASSERT_EQ (drain (prism, &snapshot), 1);
    EXPECT_FLOAT_EQ (snapshot.focus, 5000.0f);
    EXPECT_FLOAT_EQ (snapshot.span, 3.0f);
    EXPECT_FLOAT_EQ (snapshot.warp, -0.4f);
    EXPECT_FLOAT_EQ (snapshot.memory, 0.5f);
    EXPECT_FLOAT_EQ (snapshot.diffuse, 0.7f);
    EXPECT_FLOAT_EQ (snapshot.split, 0.9f);

    const auto loudest = std::max_element (snapshot.inputBands.begin(), snapshot.inputBands.end()) - snapshot.inputBands.begin();
    EXPECT_EQ (loudest, 10);
    EXPECT_GT (snapshot.inputBands[10], 0.2f);
    EXPECT_LT (snapshot.inputBands[40], 0.1f);
    EXPECT_GE (snapshot.energyShift, -1.0f);
    EXPECT_LE (snapshot.energyShift, 1.0f);
}

TEST (SpectralPrism, ProcessingAllocatesNothing)
{
    SpectralPrism prism;
    FXModuleHarness harness (prism, 48000.0, 512, 2);
    setLane (harness.params, Lane {});
    harness.render (0.1, [] (int i) { return sine (i, 500.0, 0.5f); });

    juce::AudioBuffer<float> buffer (2, 24000);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, sine (i, 500.0, 0.5f)), buffer.setSample (1, i, sine (i, 900.0, 0.5f));

    const orlune::test::ScopedAllocationCount allocations;
    harness.process (buffer);
    drain (prism);
    harness.process (buffer);
    EXPECT_EQ (allocations.count(), 0u);
}
