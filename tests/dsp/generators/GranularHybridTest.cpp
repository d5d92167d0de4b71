/*
 * Renders frames from GranularHybrid and checks properties that hold for random output instead of
 * exact samples. The first case compares two frames from one object and then reads rounded
 * parameters back. The others push the grain size past both ends of its usable range and pass
 * buffers with no samples or no channels.
 */
#include <gtest/gtest.h>

#include "FrameMeasures.h"
#include "RenderFrame.h"
#include "dsp/generators/GranularHybrid.h"

using namespace ORLUNE::Generators;
using orlune::test::peakOf;
using orlune::test::renderFrame;

TEST (GranularHybrid, EveryFrameIsAFreshScatter)
{
    GranularHybrid granular;
    const auto first = renderFrame (granular, 0.4f);
    const auto second = renderFrame (granular, 0.4f);
    EXPECT_NE (first, second);
    EXPECT_GT (peakOf (first), 0.0f);
    // The small margin above 0.8 absorbs float rounding in the summed grains.
    EXPECT_LE (peakOf (first), 0.8f + 1.0e-6f);

    // Rounded parameters are stored rounded; the seed wave selects nothing.
    granular.setParameter (GranularHybrid::kSeedWave, 2.5f);
    EXPECT_EQ (granular.getParameterValue (GranularHybrid::kSeedWave), 3.0f);
    // Both rounded cases sit on a half, so they fix the direction as well: 2.5 becomes 3 and 99.5
    // becomes 100.
    granular.setParameter (GranularHybrid::kGrainSize, 99.5f);
    EXPECT_EQ (granular.getParameterValue (GranularHybrid::kGrainSize), 100.0f);
    granular.setParameter (GranularHybrid::kTexture, 0.61f);
    EXPECT_EQ (granular.getParameterValue (GranularHybrid::kTexture), 0.61f);
}

TEST (GranularHybrid, GrainSizesOutsideTheSourceGiveSilence)
{
    for (const float size : {2048.0f, 5000.0f, 1.0e30f, 0.0f, -3.0f, -1.0e30f})
    {
        GranularHybrid granular;
        granular.setParameter (GranularHybrid::kGrainSize, size);
        const auto frame = renderFrame (granular, 1.0f);
        EXPECT_EQ (peakOf (frame), 0.0f) << size;
    }

    // The longest grain that fits still sounds, reading the source up to its last sample.
    GranularHybrid longest;
    longest.setParameter (GranularHybrid::kGrainSize, 2047.0f);
    EXPECT_GT (peakOf (renderFrame (longest, 1.0f)), 0.0f);
}

TEST (GranularHybrid, BuffersWithoutSamplesOrChannelsAreOnlyCleared)
{
    GranularHybrid granular;
    granular.setParameter (GranularHybrid::kDensity, 1.0f);
    juce::AudioBuffer<float> empty (1, 0);
    granular.generateFrame (0.5f, empty);
    juce::AudioBuffer<float> noChannels (0, 256);
    granular.generateFrame (0.5f, noChannels);

    // A short buffer gets every grain sample too, and every channel the same level change.
    juce::AudioBuffer<float> stereo (2, 3);
    // JUCE leaves a newly sized buffer uninitialised, so clearing it gives both channels a defined
    // start.
    stereo.clear();
    granular.generateFrame (0.5f, stereo);
    EXPECT_GT (stereo.getMagnitude (0, 0, 3), 0.0f);
    EXPECT_EQ (stereo.getMagnitude (1, 0, 3), 0.0f);
}
