/*
 * Runs the AION rebuild up to a chosen stage and checks the arrays it leaves in the workspace.
 * Both tests overwrite a few default parameters, turn them into a Setting and hand that to
 * workspaceThrough. The first stops after the base spectra, where magnitudes must end at the
 * ceiling's limit and phases are still zero. The second goes on through shaping and phase
 * synthesis, then checks finiteness, the anchored low bins and the phase step between frames.
 */
#include <gtest/gtest.h>

#include "AionStages.h"

#include <cmath>
#include <memory>

using namespace orlune::test::aion;

TEST (AionSpectrum, TheCeilingSetsTheSilentTopOfEveryBaseSpectrum)
{
    struct Case
    {
        int world;
        float focus, brightness, ceiling;
        int expectedCeiling, expectedLimit;
    };
    // In each row the limit is twice the ceiling, held to 1024: 2 x 445 = 890, but 2 x 614 = 1228
    // becomes 1024.
    const Case cases[] = {
        {0, 0.0f, 1.0f, 1.0f, 445, 890},
        {0, 1.0f, 0.0f, 0.0f, 96, 192},  // raised to the lowest ceiling
        {1, 0.0f, 1.0f, 1.0f, 495, 990}, // 768 x 0.62 x 1.04
        {6, 0.0f, 1.0f, 1.0f, 614, 1024},
    };
    for (const auto& c : cases)
    {
        auto values = defaultParameters();
        values[kWorldType] = (float)c.world;
        values[kPerceptualFocus] = c.focus;
        values[kBrightness] = c.brightness;
        values[kSpectralCeiling] = c.ceiling;
        const Setting setting = makeSetting (values);
        const CeilingBins bins = ceilingBins (setting);
        EXPECT_EQ (bins.ceiling, c.expectedCeiling) << c.world;
        EXPECT_EQ (bins.limit, c.expectedLimit) << c.world;

        const auto workspace = workspaceThrough (setting, Stage::baseSpectra);
        for (int j = 0; j < kFrames; ++j)
        {
            const float* mag = workspace->magnitude (j);
            EXPECT_EQ (mag[0], 0.0f);
            EXPECT_EQ (mag[kBins - 1], 0.0f);
            for (int h = bins.limit; h < kBins; ++h)
                ASSERT_EQ (mag[h], 0.0f) << "frame " << j << " bin " << h;
            // An all-zero spectrum would pass the checks above, so bins 1 to 39 must hold some
            // magnitude. Even the lowest limit here, 192, lies well above them.
            float low = 0.0f;
            for (int h = 1; h < 40; ++h)
            {
                ASSERT_TRUE (std::isfinite (mag[h]) && mag[h] >= 0.0f);
                low += mag[h];
            }
            EXPECT_GT (low, 0.0f) << "frame " << j;
            for (int h = 0; h < kBins; ++h)
                ASSERT_EQ (workspace->phase (j)[h], 0.0f);
        }
    }
}

TEST (AionSpectrum, ShapedSpectraStayFiniteAndTheAnchoredLowEndHasNoPhase)
{
    for (int world = 0; world < kWorldCount; ++world)
    {
        auto values = defaultParameters();
        values[kWorldType] = (float)world;
        values[kPhaseLaw] = (float)(world % 6);
        values[kLowBandAnchor] = 1.0f;
        values[kHarmonicGravity] = 1.0f;
        const Setting setting = makeSetting (values);
        auto workspace = workspaceThrough (setting, Stage::phases);
        for (int j = 0; j < kFrames; ++j)
        {
            const float* mag = workspace->magnitude (j);
            const float* phase = workspace->phase (j);
            for (int h = 0; h < kBins; ++h)
            {
                ASSERT_TRUE (std::isfinite (mag[h]) && mag[h] >= 0.0f) << world << " " << j << " " << h;
                ASSERT_TRUE (std::isfinite (phase[h])) << world << " " << j << " " << h;
            }
            for (int h = 1; h <= 6; ++h)
                ASSERT_EQ (phase[h], 0.0f) << world << " " << j << " " << h;
            // Phases run on continuously from the previous frame.
            if (j > 0)
            {
                // A wrapped phase could jump by almost 2 pi from one frame to the next. Taking the
                // nearest equivalent angle keeps the step within pi, and 1.0e-4 allows for
                // rounding.
                for (int h = 7; h < kBins - 1; h += 5)
                    ASSERT_LE (std::abs (phase[h] - workspace->phase (j - 1)[h]), 3.1415927f + 1.0e-4f);
            }
        }
    }
}
