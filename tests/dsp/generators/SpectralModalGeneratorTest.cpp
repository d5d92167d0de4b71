/*
 * Checks the modal generator through its mode list, its table of 64 frames and the frames it hands
 * out. buildModes turns the parameters into modes, rendering brings the table up to date, and the
 * morph picks or blends frames from it. Tests that look at getFrames therefore render first.
 */
#include <gtest/gtest.h>

#include "FrameMeasures.h"
#include "RenderFrame.h"
#include "dsp/generators/SpectralModalGenerator.h"

#include <limits>

using namespace ORLUNE::Generators;
using orlune::test::peakOf;
using orlune::test::renderFrame;

namespace
{
float tablePeak (const SpectralModalGenerator& modal)
{
    float peak = 0.0f;
    for (const auto& frame : modal.getFrames())
        peak = std::max (peak, peakOf (frame));
    return peak;
}
} // namespace

TEST (SpectralModal, GeometrySetsTheModeCount)
{
    // The counts follow 4 + 60 x geometry: 0.6 gives 4 + 36 = 40. Below zero the list is empty, as
    // for -1 with 4 - 60 = -56, and a huge value stops at 1280.
    const std::pair<float, size_t> cases[] = {
        {0.0f, 4}, {1.0f, 64}, {0.6f, 40}, {-1.0f, 0}, {1.0e30f, 1280}, {-1.0e30f, 0},
    };
    for (const auto& [geometry, count] : cases)
        EXPECT_EQ (SpectralModalGenerator::buildModes (0.0f, 0.0f, 0.5f, geometry).size(), count) << geometry;

    // Classes 0 and 1 draw only phases: material 4 has the ratios of material 0, not its phases.
    const auto zero = SpectralModalGenerator::buildModes (0.0f, 0.3f, 0.5f, 0.5f);
    const auto four = SpectralModalGenerator::buildModes (4.0f, 0.3f, 0.5f, 0.5f);
    ASSERT_EQ (zero.size(), four.size());
    EXPECT_EQ (zero[5].ratio, four[5].ratio);
    EXPECT_NE (zero[5].phase, four[5].phase);
    // Index 2 is the third mode, so n = 3 and n x n = 9: 3 x sqrt (1.27) = 3.38 in place of the
    // plain harmonic 3.
    EXPECT_EQ (zero[2].ratio, 3.0f * std::sqrt (0.1f * 0.3f * 9.0f + 1.0f));
    // A negative remainder is the clustered class: ratios near 1.
    EXPECT_LT (SpectralModalGenerator::buildModes (-1.0f, 0.0f, 0.5f, 0.0f)[3].ratio, 2.0f);
}

TEST (SpectralModal, FramesComeFromTheTableAtTheMorph)
{
    SpectralModalGenerator modal;
    modal.setParameter (SpectralModalGenerator::kGeometry, 0.3f);
    const auto last = renderFrame (modal, 1.0f);
    // Taken after the render above, which rebuilds the table for the new geometry.
    const auto& frames = modal.getFrames();
    EXPECT_EQ (last, frames[63]);
    EXPECT_EQ (renderFrame (modal, 0.0f), frames[0]);
    const auto between = renderFrame (modal, 0.5f); // 31.5
    EXPECT_NEAR (between[300], 0.5f * (frames[31][300] + frames[32][300]), 1.0e-6f);

    // Positions outside 0 .. 1 are clamped; NaN reads frame 0.
    EXPECT_EQ (renderFrame (modal, 7.0f), frames[63]);
    EXPECT_EQ (renderFrame (modal, -2.0f), frames[0]);
    EXPECT_EQ (renderFrame (modal, std::numeric_limits<float>::quiet_NaN()), frames[0]);

    // The upper bound is checked without tolerance as well: rounding may leave the peak slightly
    // under 0.95 but not over it.
    EXPECT_NEAR (tablePeak (modal), 0.95f, 1.0e-6f);
    EXPECT_LE (tablePeak (modal), 0.95f);
}

TEST (SpectralModal, ATableWithoutAudibleModesStaysSilent)
{
    // The first case pushes the ratios to about 3e14 and beyond, far above the audible range; the
    // second overwrites the geometry and leaves no modes at all. A peak of 0 cannot be scaled up
    // to 0.95, so the table has to stay at zero.
    for (const auto& [id, value] : {std::pair{SpectralModalGenerator::kStiffness, 1.0e30f},
                                    std::pair{SpectralModalGenerator::kGeometry, -1.0f}})
    {
        SpectralModalGenerator modal;
        modal.setParameter (SpectralModalGenerator::kGeometry, 0.0f); // modes 1 .. 4 only
        modal.setParameter (id, value);
        const auto frame = renderFrame (modal, 0.3f);
        EXPECT_EQ (peakOf (frame), 0.0f) << id;
        EXPECT_EQ (tablePeak (modal), 0.0f) << id;
    }
}

TEST (SpectralModal, TheTableIsRebuiltOnlyAfterARealChange)
{
    SpectralModalGenerator modal;
    const auto before = renderFrame (modal, 0.2f);

    // A change of 0.0001 or less is ignored, the value included.
    modal.setParameter (SpectralModalGenerator::kDamping, 0.50005f);
    EXPECT_EQ (modal.getParameterValue (SpectralModalGenerator::kDamping), 0.5f);
    EXPECT_EQ (renderFrame (modal, 0.2f), before);

    modal.setParameter (SpectralModalGenerator::kDamping, 0.9f);
    EXPECT_NE (renderFrame (modal, 0.2f), before);

    // A second instance with the same values renders the same frame.
    SpectralModalGenerator twin;
    twin.setParameter (SpectralModalGenerator::kDamping, 0.9f);
    EXPECT_EQ (renderFrame (twin, 0.2f), renderFrame (modal, 0.2f));

    // Buffers of any other size become one channel of 2048 samples.
    juce::AudioBuffer<float> stereo (2, 512);
    modal.generateFrame (0.2f, stereo);
    EXPECT_EQ (stereo.getNumChannels(), 1);
    EXPECT_EQ (stereo.getNumSamples(), 2048);
    // The length is already right here, but a buffer without channels must be replaced too.
    juce::AudioBuffer<float> noChannels (0, 2048);
    modal.generateFrame (0.2f, noChannels);
    EXPECT_EQ (noChannels.getNumChannels(), 1);
}
