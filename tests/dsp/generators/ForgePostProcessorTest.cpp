/*
 * Checks the two in-place stages of ForgePostProcessor: processFrame for a single layer and
 * processFinalBlendedFrame for the finished blend. The inputs are sine frames of known RMS,
 * sometimes with an added offset, so the expected gain, mean and peak can be worked out by hand.
 * The layer stage removes DC, raises quiet frames and soft-clips; the finish stage applies a gain
 * smoothed through a state the caller keeps between frames, then holds a peak ceiling.
 */
#include <gtest/gtest.h>

#include "dsp/generators/ForgePostProcessor.h"

#include <cmath>
#include <vector>

using ORLUNE::DSP::ForgeFinalFinishConfig;
using ORLUNE::DSP::ForgePostConfig;
using ORLUNE::DSP::ForgePostProcessor;

namespace
{
constexpr int N = 2048;

// A DC-free sine frame with the given RMS (peak = rms x sqrt 2).
std::vector<float> sineWithRms (double rms)
{
    std::vector<float> frame (N);
    // Exactly one cycle fills the frame, so the samples sum to zero up to rounding and the first
    // sample is 0.
    for (int i = 0; i < N; ++i)
        frame[(size_t)i] = (float)(rms * std::sqrt (2.0) * std::sin (2.0 * M_PI * i / N));
    return frame;
}

double rmsOf (const std::vector<float>& frame)
{
    double sum = 0.0;
    for (const auto v : frame)
        sum += (double)v * v;
    return std::sqrt (sum / (double)frame.size());
}

double meanOf (const std::vector<float>& frame)
{
    double sum = 0.0;
    for (const auto v : frame)
        sum += v;
    return sum / (double)frame.size();
}
} // namespace

TEST (ForgePostProcessor, LayerQualityZeroLeavesTheFrameAsRendered)
{
    // An offset of 0.3 and an RMS of 0.01 would give both DC removal and levelling something to
    // change, so an untouched frame shows that quality 0 skips them.
    auto frame = sineWithRms (0.01);
    for (auto& v : frame)
        v += 0.3f;
    const auto rendered = frame;
    ForgePostConfig config;
    config.quality = 0;
    ForgePostProcessor::processFrame (frame.data(), N, config);
    EXPECT_EQ (frame, rendered);
    ForgePostProcessor::processFrame (nullptr, N, {}); // ignored
}

TEST (ForgePostProcessor, LayerRemovesDcAndRaisesQuietLayersByAtMostEight)
{
    auto frame = sineWithRms (0.01);
    for (auto& v : frame)
        v += 0.25f;
    ForgePostProcessor::processFrame (frame.data(), N, ForgePostConfig{});
    EXPECT_NEAR (meanOf (frame), 0.0, 1.0e-7);
    // The level has to be measured after the offset is gone. With the offset included the RMS
    // would be about 0.25, above the target, and the quiet sine would not be raised.
    EXPECT_NEAR (rmsOf (frame), 0.08, 1.0e-5); // 8 x 0.01, not the 0.18 target

    auto loud = sineWithRms (0.05);
    ForgePostProcessor::processFrame (loud.data(), N, ForgePostConfig{});
    // This layer needs 0.18 / 0.05 = 3.6, which is below the limit of 8, so it reaches the target.
    EXPECT_NEAR (rmsOf (loud), 0.18, 1.0e-5);

    // Below an RMS of 0.001 nothing is raised.
    auto silent = sineWithRms (0.0005);
    const auto before = silent;
    ForgePostProcessor::processFrame (silent.data(), N, ForgePostConfig{});
    EXPECT_EQ (silent, before);
}

TEST (ForgePostProcessor, LayerSoftClipBendsOnlyAboveTheThreshold)
{
    std::vector<float> frame (N, 0.0f);
    frame[0] = 1.5f;
    frame[1] = -1.5f;
    frame[2] = 0.97f;
    frame[3] = -0.98f;
    ForgePostConfig config;
    // Both steps are off so that the clip sees the samples as written. Levelling would otherwise
    // raise this nearly empty frame, whose RMS is about 0.056.
    config.removeDC = false;
    config.normalizeRMS = false;
    ForgePostProcessor::processFrame (frame.data(), N, config);

    // The excess is measured in units of the room above the threshold: (1.5 - 0.98) / 0.02 = 26.
    // The tanh of that is practically 1, so the result lands at about 1.0.
    const float clipped = 0.98f + 0.02f * std::tanh (26.0f);
    EXPECT_NEAR (frame[0], clipped, 1.0e-6f);
    EXPECT_LE (frame[0], 1.0f);
    EXPECT_NEAR (frame[1], -clipped, 1.0e-6f);
    EXPECT_EQ (frame[2], 0.97f);
    // A sample exactly at the threshold is not bent, and negative samples mirror positive ones.
    EXPECT_EQ (frame[3], -0.98f);

    // The clip acts only for thresholds strictly between 0 and 1.
    for (const float threshold : {0.0f, 1.0f})
    {
        std::vector<float> hot (N, 0.0f);
        hot[0] = 1.5f;
        config.softClipThreshold = threshold;
        ForgePostProcessor::processFrame (hot.data(), N, config);
        EXPECT_EQ (hot[0], 1.5f);
    }
}

TEST (ForgePostProcessor, FinishModesSmoothTheirGainFromOne)
{
    struct Case
    {
        int mode;
        double inputRms;
        // The state moves 15 % of the way from 1 to the clamped target, and the moved value is
        // what scales the frame. For the first case that is 1 + 1.5 x 0.15 = 1.225.
        float expectedGain; // applied with a fresh state of 1
    };
    const Case cases[] = {
        {2, 0.05, 1.0f + (2.5f - 1.0f) * 0.15f}, // wants 4.4, clamped to 2.5
        {1, 0.05, 1.0f + (1.6f - 1.0f) * 0.15f}, // gentle ceiling 1.6
        {2, 0.5, 1.0f + (0.44f - 1.0f) * 0.15f}, // loud: 0.22 / 0.5
        {1, 0.5, 1.0f + (0.6f - 1.0f) * 0.15f},  // gentle floor 0.6
        {0, 0.05, 1.0f},                         // raw never gains
        {2, 0.0005, 1.0f},                       // below minRMS: no auto-gain
        {7, 0.05, 1.0f + (2.5f - 1.0f) * 0.15f}, // unknown modes finish as standard
    };
    for (const auto& c : cases)
    {
        auto frame = sineWithRms (c.inputRms);
        float state = 1.0f;
        ForgePostProcessor::processFinalBlendedFrame (frame.data(), N, ForgeFinalFinishConfig::forFinishMode (c.mode),
                                                      &state);
        EXPECT_NEAR (state, c.expectedGain, 1.0e-5f) << "mode " << c.mode << " rms " << c.inputRms;
        // This holds because no case reaches the peak ceiling: the loudest frame, RMS 0.5 in raw
        // mode's absence, peaks at about 0.5 x 1.414 x 0.94 = 0.66.
        EXPECT_NEAR (rmsOf (frame), c.inputRms * c.expectedGain, 1.0e-5) << "mode " << c.mode;
    }

    // A silent frame keeps gain 1 but still pulls the state 15 % towards 1.
    auto silent = sineWithRms (0.0005);
    float state = 2.0f;
    ForgePostProcessor::processFinalBlendedFrame (silent.data(), N, ForgeFinalFinishConfig::forFinishMode (2), &state);
    EXPECT_NEAR (state, 2.0f - 0.15f, 1.0e-6f);
    // The frame is scaled by the smoothed state of 1.85, not by the target of 1, so a silent frame
    // still follows the gain of the frames before it.
    EXPECT_NEAR (rmsOf (silent), 0.0005 * 1.85, 1.0e-7);
}

TEST (ForgePostProcessor, FinishRemovesDcAndHoldsThePeakCeiling)
{
    auto frame = sineWithRms (1.0); // peak 1.41
    for (auto& v : frame)
        v += 0.5f;
    auto raw = frame;

    float state = 1.0f;
    // One step of smoothing from 1 cannot bring the gain below 0.85, which leaves a peak of at
    // least 1.2, so the ceiling has to do the rest.
    ForgePostProcessor::processFinalBlendedFrame (frame.data(), N, ForgeFinalFinishConfig::forFinishMode (2), &state);
    float peak = 0.0f;
    for (const auto v : frame)
        peak = std::max (peak, std::abs (v));
    EXPECT_NEAR (peak, 0.98f, 1.0e-6f);
    EXPECT_NEAR (meanOf (frame), 0.0, 1.0e-6);

    // "raw" only applies the ceiling: the offset stays, the shape is scaled.
    ForgePostProcessor::processFinalBlendedFrame (raw.data(), N, ForgeFinalFinishConfig::forFinishMode (0), nullptr);
    // The sine starts at 0, so the first sample is the bare offset. The peak of 0.5 + 1.414 =
    // 1.914 is scaled to 0.98, which takes 0.5 to about 0.256.
    EXPECT_NEAR (raw[0], 0.5f * 0.98f / (0.5f + (float)std::sqrt (2.0)), 1.0e-3f);
    float rawPeak = 0.0f;
    for (const auto v : raw)
        rawPeak = std::max (rawPeak, std::abs (v));
    EXPECT_NEAR (rawPeak, 0.98f, 1.0e-6f);

    // A null frame and a length of 0 must both return without touching memory; the test passes if
    // neither call crashes.
    ForgePostProcessor::processFinalBlendedFrame (nullptr, N, {}, &state);
    ForgePostProcessor::processFinalBlendedFrame (frame.data(), 0, {}, &state);
}
