#include "processor/audio/LevelMeters.h"

#include <gtest/gtest.h>

namespace
{
constexpr double kRate = 48000.0;

// Runs `seconds` of a signal through the meters in 480-sample blocks.
template <typename Signal>
void feed (LevelMeters& meters, double seconds, Signal signal, int channels = 2)
{
    juce::AudioBuffer<float> block (channels, 480);
    int64_t t = 0;
    for (int done = 0; done < (int)(seconds * kRate); done += 480)
    {
        for (int i = 0; i < 480; ++i, ++t)
            for (int ch = 0; ch < channels; ++ch)
                block.setSample (ch, i, signal (t));
        meters.measure (block, 480, kRate);
    }
}
} // namespace

// A steady full-scale sine reads about -3 dB RMS after a second and a peak of 0 dB; after it
// stops the peak holds for 2 s and then falls by 1.0 per second.
TEST (LevelMeters, SineRmsPeakHoldAndFall)
{
    LevelMeters meters;
    meters.reset();
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (meters.getRmsDb (ch), LevelMeters::kFloorDb) << "reset reads as silence";
        EXPECT_EQ (meters.getPeakDb (ch), LevelMeters::kFloorDb);
    }
    feed (meters, 1.5, [] (int64_t t) { return (float)std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * t / kRate); });
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_NEAR (meters.getRmsDb (ch), -3.01f, 0.05f);
        EXPECT_NEAR (meters.getPeakDb (ch), 0.0f, 0.01f);
    }
    EXPECT_FALSE (meters.hasClipped());

    auto silence = [] (int64_t) { return 0.0f; };
    feed (meters, 1.99, silence);
    EXPECT_NEAR (meters.getPeakDb (0), 0.0f, 0.01f); // still held
    feed (meters, 0.51, silence);                    // 0.5 s after the hold: peak 1 - 0.5
    EXPECT_NEAR (meters.getPeakDb (0), 20.0f * std::log10 (0.5f), 0.1f);
    feed (meters, 1.0, silence);
    EXPECT_EQ (meters.getPeakDb (1), LevelMeters::kFloorDb);
    EXPECT_LT (meters.getRmsDb (0), -50.0f); // 3.5 s of a 300 ms decay
}

// A sample of exactly 1.0 does not light the clip indicator, 1.0001 does, on either side, and
// it stays lit until cleared; a mono buffer counts for both sides.
TEST (LevelMeters, ClipIndicator)
{
    struct Case
    {
        float sample;
        int channels;
        int channel;
        bool clips;
    };
    const Case cases[] = {{1.0f, 2, 0, false}, {-1.0f, 2, 1, false}, {1.0001f, 2, 1, true},
                          {-1.0001f, 2, 0, true}, {1.0001f, 1, 0, true}};
    for (const auto& c : cases)
    {
        LevelMeters meters;
        juce::AudioBuffer<float> block (c.channels, 64);
        block.clear();
        block.setSample (c.channel, 10, c.sample);
        meters.measure (block, 64, kRate);
        EXPECT_EQ (meters.hasClipped(), c.clips) << c.sample;
        block.clear();
        meters.measure (block, 64, kRate);
        EXPECT_EQ (meters.clearClip(), c.clips);
        EXPECT_FALSE (meters.hasClipped());
        EXPECT_NEAR (meters.getPeakDb (c.channels == 1 ? 1 : c.channel), 20.0f * std::log10 (std::abs (c.sample)), 0.01f);
    }
}

// Before the first block, and after a reset that follows loud ones, the meters read silence.
TEST (LevelMeters, ReadSilenceBeforeTheFirstBlockAndAfterAReset)
{
    LevelMeters meters;
    const auto silent = [&meters]
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (meters.getRmsDb (ch), LevelMeters::kFloorDb) << ch;
            EXPECT_EQ (meters.getPeakDb (ch), LevelMeters::kFloorDb) << ch;
        }
        EXPECT_FALSE (meters.hasClipped());
    };
    silent();

    feed (meters, 0.5, [] (int64_t) { return 1.5f; });
    ASSERT_GT (meters.getRmsDb (0), 0.0f);
    meters.reset();
    silent();
}
