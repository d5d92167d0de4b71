/*
 * Drives the finishing stages one by one: rendering with its fallback, alignment, level
 * normalisation, level-jump limiting and the safety clip. Some tests let workspaceThrough prepare
 * the spectra, while others write simple sines straight into the frames, so that the effect of a
 * single stage can be measured. The stages change the frames in place and share per-frame data
 * such as frameRms and levelTargets, so where several run, they run in the order render, align,
 * normalise. Results are judged by peak, RMS and single DFT harmonics.
 */
#include <gtest/gtest.h>

#include "AionStages.h"
#include "dsp/generators/AionFinishing.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace orlune::test::aion;

namespace
{
constexpr double kTwoPiD = 6.283185307179586;

// Returns a copy, so it still holds the old samples after a later stage has rewritten the frame.
std::vector<float> frameOf (Workspace& workspace, int k)
{
    return {workspace.frame (k), workspace.frame (k) + kFrameSize};
}

double rmsOf (const float* x)
{
    double squares = 0.0;
    for (int n = 0; n < kFrameSize; ++n)
        squares += (double)x[n] * x[n];
    return std::sqrt (squares / kFrameSize);
}

float peakOf (const float* x)
{
    float peak = 0.0f;
    for (int n = 0; n < kFrameSize; ++n)
        peak = std::max (peak, std::abs (x[n]));
    return peak;
}

// The magnitude of harmonic h of a frame, by direct DFT.
double harmonicOf (const float* x, int h)
{
    double re = 0.0, im = 0.0;
    for (int n = 0; n < kFrameSize; ++n)
    {
        re += x[n] * std::cos (kTwoPiD * h * n / kFrameSize);
        im += x[n] * std::sin (kTwoPiD * h * n / kFrameSize);
    }
    // The sum is not divided by the frame size: a sine of amplitude 0.5 over 2048 samples reads
    // 512. Callers therefore compare one harmonic with another instead of testing absolute values.
    return std::hypot (re, im);
}

// Fills frame k with amplitude x sin (2 pi h n / 2048 + phase).
void sineInto (float* frame, int h, float amplitude, double phase = 0.0)
{
    for (int n = 0; n < kFrameSize; ++n)
        frame[n] = amplitude * (float)std::sin (kTwoPiD * h * n / kFrameSize + phase);
}
} // namespace

TEST (AionFinishing, TheFallbackFrameFollowsBrightness)
{
    struct Case
    {
        float brightness;
        int harmonics;
        float exponent;
    };
    // The third case is the midpoint of the other two, which pins a linear course: (16 + 40) / 2 =
    // 28 harmonics and (1.53 + 1.18) / 2 = 1.355 for the exponent.
    const Case cases[] = {{0.0f, 16, 1.53f}, {1.0f, 40, 1.18f}, {0.5f, 28, 1.355f}};
    for (const auto& c : cases)
    {
        auto values = defaultParameters();
        values[kBrightness] = c.brightness;
        const Setting setting = makeSetting (values);
        const FallbackShape shape = fallbackShape (setting, 5);
        EXPECT_EQ (shape.harmonics, c.harmonics);
        EXPECT_NEAR (shape.exponent, c.exponent, 1.0e-6f);

        std::vector<float> frame (kFrameSize);
        renderFallbackFrame (setting, frame.data(), 5);
        double sum = 0.0;
        for (const float v : frame)
            sum += v;
        EXPECT_NEAR (sum / kFrameSize, 0.0, 1.0e-7) << c.brightness;
        EXPECT_NEAR (peakOf (frame.data()), 0.7f, 1.0e-5f) << c.brightness;

        // Harmonic h falls as h to the power of minus the exponent, so the log2 of harmonic 1 over
        // harmonic 2 is the exponent itself. At brightness 0 the ratio is 2^1.53, about 2.89.
        const double first = harmonicOf (frame.data(), 1);
        EXPECT_NEAR (std::log2 (first / harmonicOf (frame.data(), 2)), c.exponent, 1.0e-3) << c.brightness;
        // The last harmonic must be present and the next one absent. With 40 harmonics and
        // exponent 1.18, number 40 is still about 0.013 of the first, while number 41 may only be
        // rounding residue.
        EXPECT_GT (harmonicOf (frame.data(), c.harmonics), 1.0e-4 * first) << c.brightness;
        EXPECT_LT (harmonicOf (frame.data(), c.harmonics + 1), 1.0e-5 * first) << c.brightness;
    }
}

TEST (AionFinishing, SilentSpectraBecomeFallbackFrames)
{
    const Setting setting = makeSetting (defaultParameters());
    auto workspace = std::make_unique<Workspace>();
    // Every bin is zero, so no frame has a spectrum of its own to render.
    workspace->magnitudes.fill (0.0f);
    workspace->phases.fill (0.0f);
    renderWithCrestCorrection (setting, *workspace);
    alignFrames (setting, *workspace);
    normaliseLevels (setting, *workspace);

    std::vector<float> fallback (kFrameSize);
    for (int k = 0; k < kFrames; ++k)
    {
        renderFallbackFrame (setting, fallback.data(), k);
        // Equality is exact after all three stages, so neither alignment nor level normalisation
        // may alter a fallback frame.
        ASSERT_EQ (frameOf (*workspace, k), fallback) << k;
    }
}

TEST (AionFinishing, NormModeZeroGivesEveryFrameTheSameLevel)
{
    for (const int world : {0, 3, 5, 8})
    {
        auto values = defaultParameters();
        values[kWorldType] = (float)world;
        values[kNormMode] = 0.0f;
        const Setting setting = makeSetting (values);
        // The shared pipeline stops after the phases, and the finishing stages are then called by
        // hand in their working order.
        auto workspace = workspaceThrough (setting, Stage::phases);
        renderWithCrestCorrection (setting, *workspace);
        alignFrames (setting, *workspace);
        normaliseLevels (setting, *workspace);
        for (int k = 0; k < kFrames; ++k)
            ASSERT_NEAR (rmsOf (workspace->frame (k)), 0.185, 1.0e-4) << world << " frame " << k;
    }
}

TEST (AionFinishing, ProjectionSafetyOneClipsAboveEightyEightPercent)
{
    auto values = defaultParameters();
    values[kProjectionSafety] = 1.0f;
    values[kWorldType] = 1.0f;
    // This Setting is built while the safety is still 1; the clip below uses it, not the later
    // value of 0.
    const Setting setting = makeSetting (values);
    EXPECT_NEAR (finishingLimits (setting).ceiling, 0.88f, 1.0e-6f);
    values[kProjectionSafety] = 0.0f;
    EXPECT_NEAR (finishingLimits (makeSetting (values)).ceiling, 0.972f, 1.0e-6f); // safety counts at least 0.2

    // Symmetric frames far above the ceiling come out just under it (the clip adds no DC).
    auto workspace = std::make_unique<Workspace>();
    // The frames vary in harmonic and phase, so the clip meets different shapes: frame 7 holds
    // harmonic 3 at phase 0.7. With amplitude 2 they all lie far above the ceiling.
    for (int k = 0; k < kFrames; ++k)
        sineInto (workspace->frame (k), 1 + k % 5, 2.0f, 0.1 * k);
    applySafetyStage (setting, *workspace);
    for (int k = 0; k < kFrames; ++k)
    {
        ASSERT_LE (peakOf (workspace->frame (k)), 0.88f) << k;
        // The lower bound makes sure that the clip brings peaks close to the ceiling instead of
        // shrinking the frame much further.
        ASSERT_GT (peakOf (workspace->frame (k)), 0.85f) << k;
    }

    // A frame under the ceiling passes untouched.
    sineInto (workspace->frame (0), 3, 0.5f);
    const auto quiet = frameOf (*workspace, 0);
    applySafetyStage (setting, *workspace);
    for (int n = 0; n < kFrameSize; ++n)
        ASSERT_NEAR (workspace->frame (0)[n], quiet[(size_t)n], 1.0e-6f);
}

TEST (AionFinishing, ZCoherenceZeroOnlyRealignsWithinEightSamples)
{
    auto values = defaultParameters();
    values[kZCoherence] = 0.0f;
    const Setting loose = makeSetting (values);
    EXPECT_EQ (finishingLimits (loose).lagLimit, 8);
    values[kZCoherence] = 1.0f;
    const Setting tight = makeSetting (values);
    EXPECT_EQ (finishingLimits (tight).lagLimit, 72);

    // Frame 1 is frame 0 turned by 6 or 10 samples: lags up to 8 (even ones) bring it back.
    for (const auto& [turn, recovered] : {std::pair{6, true}, std::pair{10, false}})
    {
        auto workspace = std::make_unique<Workspace>();
        workspace->frames.fill (0.0f);
        float* first = workspace->frame (0);
        // Harmonic 1 is among the three partials, so the waveform has no period shorter than the
        // frame and only one lag can match it again.
        for (int n = 0; n < kFrameSize; ++n)
            first[n] = (float)(0.5 * std::sin (kTwoPiD * n / kFrameSize + 0.3) +
                               0.25 * std::sin (kTwoPiD * 5 * n / kFrameSize) +
                               0.1 * std::sin (kTwoPiD * 17 * n / kFrameSize + 1.1));
        for (int n = 0; n < kFrameSize; ++n)
            workspace->frame (1)[n] = first[(n - turn + kFrameSize) % kFrameSize];
        alignFrames (loose, *workspace);
        // This is the largest single-sample difference. After a turn of 10, a lag of at most 8
        // leaves two samples or more, and harmonic 17 alone then differs by up to about 0.01, well
        // above the 1e-3 limit.
        double error = 0.0;
        for (int n = 0; n < kFrameSize; ++n)
            error = std::max (error, (double)std::abs (workspace->frame (1)[n] - first[n]));
        if (recovered)
            EXPECT_LT (error, 1.0e-6) << turn;
        else
            EXPECT_GT (error, 1.0e-3) << turn;
    }

    // Two unrelated frames: a tight field leans the second on the first, a loose one does not.
    for (const Setting* setting : {&loose, &tight})
    {
        auto workspace = std::make_unique<Workspace>();
        workspace->frames.fill (0.0f);
        sineInto (workspace->frame (0), 3, 0.5f);
        sineInto (workspace->frame (1), 7, 0.5f);
        alignFrames (*setting, *workspace);
        // Frame 1 starts with harmonic 7 only, and a circular shift cannot create harmonic 3, so
        // whatever is found there was mixed in from frame 0. Taking the ratio cancels any change
        // of level.
        const double borrowed = harmonicOf (workspace->frame (1), 3) / harmonicOf (workspace->frame (1), 7);
        if (setting == &loose)
            EXPECT_LT (borrowed, 1.0e-4);
        else
            EXPECT_GT (borrowed, 0.02);
    }

    // A threefold level jump stays with a loose field and is cut to 1.38 with a tight one.
    for (const Setting* setting : {&loose, &tight})
    {
        auto workspace = std::make_unique<Workspace>();
        // Frame 10 is the only loud one, at 0.3 against 0.1, which gives the ratio of 3 before
        // limiting.
        for (int k = 0; k < kFrames; ++k)
            sineInto (workspace->frame (k), 2, k == 10 ? 0.3f : 0.1f);
        limitLevelJumps (*setting, *workspace);
        const double ratio = rmsOf (workspace->frame (10)) / rmsOf (workspace->frame (9));
        EXPECT_NEAR (ratio, setting == &loose ? 3.0 : 1.38, 1.0e-4);
    }

    // Level targets: smoothed across neighbours only when the field holds together.
    for (const Setting* base : {&loose, &tight})
    {
        // The values are copied, so switching the norm mode leaves the loose and tight settings as
        // they were.
        auto v = base->values;
        v[kNormMode] = 1.0f;
        const Setting setting = makeSetting (v);
        auto workspace = std::make_unique<Workspace>();
        for (int k = 0; k < kFrames; ++k)
        {
            sineInto (workspace->frame (k), 2, k % 2 == 0 ? 0.1f : 0.2f);
            // No earlier stage has run on this workspace, so the measured levels are filled in by
            // hand before normalisation.
            workspace->frameRms[(size_t)k] = (float)rmsOf (workspace->frame (k));
        }
        normaliseLevels (setting, *workspace);
        // Frames 30 and 31 have an RMS of about 0.071 and 0.141, a swing of 0.071 before
        // smoothing. They lie mid-table, with neighbours on both sides.
        const float swing = workspace->levelTargets[31] - workspace->levelTargets[30];
        if (base == &loose)
            EXPECT_GT (swing, 0.05f);
        else
            EXPECT_LT (swing, 0.03f);
        // Whatever the targets are, each frame must really be scaled to its own.
        for (int k = 0; k < kFrames; ++k)
            ASSERT_NEAR (rmsOf (workspace->frame (k)), workspace->levelTargets[(size_t)k], 1.0e-5) << k;
    }
}
