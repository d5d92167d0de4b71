/*
 * Checks single samples of the basic waveforms, then how morph, parameters, mutation and snapshots
 * act on them. Most tests construct an oscillator, change it through setters or mutate, and look
 * at the frame from renderFrame or at the stored values. Ratio counts cycles per frame, so the
 * expected samples follow from the phase ratio * index / length. Exact comparisons are used where
 * two frames must come from identical settings.
 */
#include <gtest/gtest.h>

#include "RenderFrame.h"
#include "dsp/generators/Source_Oscillator.h"

#include <cmath>

using ORLUNE::Generators::Source_Oscillator;
using orlune::test::renderFrame;
using Waveform = Source_Oscillator::Waveform;

TEST (Source_Oscillator, RendersBandLimitedCyclesAcrossTheFrame)
{
    struct Case
    {
        Waveform waveform;
        float ratio;
        int index;
        float expected;
        float tolerance;
    };
    // A saw is 2 * phase - 1. At ratio 1.005 sample 2047 has phase 1.0045, which wraps to 0.0045
    // and gives -0.991. The looser tolerances cover the slope beside a step: sample 1 at ratio 1
    // is 2 / 2048 - 1 = -0.99902, and sample 1023 at ratio 2 is 0.99805. The sine of ratio 3 has
    // gone 0.75 turn at sample 512, hence -1.
    const Case cases[] = {
        {Waveform::Saw, 1.0f, 0, 0.0f, 1.0e-6f}, // the step is band-limited to its midpoint
        {Waveform::Saw, 1.0f, 1, -1.0f, 1.0e-3f},
        {Waveform::Saw, 1.0f, 1024, 0.0f, 1.0e-6f},
        {Waveform::Saw, 1.0f, 2047, 1.0f, 1.0e-3f},
        {Waveform::Saw, 2.0f, 1024, 0.0f, 1.0e-6f}, // second cycle starts mid-frame
        {Waveform::Saw, 2.0f, 1023, 1.0f, 2.0e-3f},
        {Waveform::Saw, 1.005f, 2047, -0.991f, 1.0e-3f}, // a non-integer ratio does not close the loop
        {Waveform::Square, 1.0f, 512, 1.0f, 1.0e-6f},
        {Waveform::Square, 1.0f, 1536, -1.0f, 1.0e-6f},
        {Waveform::Square, 1.0f, 1024, 0.0f, 1.0e-6f}, // falling edge at the pulse width
        {Waveform::Sine, 1.0f, 0, 0.0f, 1.0e-6f},
        {Waveform::Sine, 1.0f, 512, 1.0f, 1.0e-6f},
        {Waveform::Sine, 3.0f, 512, -1.0f, 1.0e-5f},
        {Waveform::Triangle, 1.0f, 0, 1.0f, 1.0e-6f},
        {Waveform::Triangle, 1.0f, 1024, -1.0f, 1.0e-6f},
        {Waveform::Triangle, 1.0f, 512, 0.0f, 1.0e-6f},
    };
    for (const auto& c : cases)
    {
        Source_Oscillator oscillator (c.waveform, c.ratio);
        EXPECT_NEAR (renderFrame (oscillator, 0.0f)[(size_t)c.index], c.expected, c.tolerance)
            << oscillator.getRecipeName() << " ratio " << c.ratio << " sample " << c.index;
    }
}

TEST (Source_Oscillator, MorphMovesOnlyTheSquaresPulseWidth)
{
    // The last two arguments are the pulse widths at morph 0 and morph 1. At 0.25 the square falls
    // at sample 512, so 1024 is low; at 0.75 it falls at 1536, so 1024 is high. Morph 0.5 gives
    // width 0.5, which puts sample 768 before the edge.
    Source_Oscillator square (Waveform::Square, 1.0f, 0.25f, 0.75f);
    EXPECT_NEAR (renderFrame (square, 0.0f)[1024], -1.0f, 1.0e-6f);
    EXPECT_NEAR (renderFrame (square, 1.0f)[1024], 1.0f, 1.0e-6f);
    EXPECT_NEAR (renderFrame (square, 0.5f)[768], 1.0f, 1.0e-6f);

    for (const auto waveform : {Waveform::Saw, Waveform::Sine, Waveform::Triangle})
    {
        Source_Oscillator oscillator (waveform, 1.5f, 0.1f, 0.9f);
        EXPECT_EQ (renderFrame (oscillator, 0.0f), renderFrame (oscillator, 1.0f)) << oscillator.getRecipeName();
    }
}

TEST (Source_Oscillator, WritesOnlyChannelZeroOfTheBuffer)
{
    Source_Oscillator saw (Waveform::Saw, 1.0f);
    // A buffer without samples must be accepted; the call only has to return.
    juce::AudioBuffer<float> empty (1, 0);
    saw.generateFrame (0.0f, empty);

    juce::AudioBuffer<float> stereo (2, 64);
    stereo.clear();
    // The marker 7 lies outside the range of a waveform, so a write to channel 1 could not leave
    // it looking unchanged.
    stereo.getWritePointer (1)[10] = 7.0f;
    saw.generateFrame (0.0f, stereo);
    EXPECT_EQ (stereo.getSample (1, 10), 7.0f);
    // Sample 32 of 64 is the middle of the cycle, so the waveform is stretched to the buffer
    // length and not tied to 2048.
    EXPECT_NEAR (stereo.getSample (0, 32), 0.0f, 1.0e-6f);
    EXPECT_EQ (renderFrame (saw, 0.0f, 64), renderFrame (saw, 0.0f, 64)); // scratch-free and repeatable
}

TEST (Source_Oscillator, ParametersClampAndForwardBetweenIdAndKey)
{
    Source_Oscillator saw (Waveform::Saw, 2.0f);
    const auto sawInfo = saw.getParameterInfo();
    ASSERT_EQ (sawInfo.size(), 1u);
    EXPECT_EQ (sawInfo[0].id, 100);
    EXPECT_EQ (sawInfo[0].key, "ratio");
    EXPECT_EQ (sawInfo[0].name, "Ratio");
    EXPECT_EQ (sawInfo[0].defaultValue, 2.0f);

    saw.setParameter ("pulsewidth", 2.0f); // accepted by every waveform, clamped
    EXPECT_EQ (saw.getParameterValue (101), 0.95f);
    // Setting the pulse width does not add it to a saw's parameter list, yet the snapshots below
    // contain it.
    EXPECT_EQ (saw.getParameterInfo().size(), 1u);
    EXPECT_EQ (saw.resolveParameterIdForKey ("pulsewidth"), 101);

    // The ratio is held within 0.1 to 8. Writing by id and reading by key, then the reverse, shows
    // that both reach the same value.
    saw.setParameter (100, 0.0f);
    EXPECT_EQ (saw.getParameterValue ("ratio"), 0.1f);
    saw.setParameter ("ratio", 20.0f);
    EXPECT_EQ (saw.getParameterValue (100), 8.0f);

    // An unknown key or id leaves the stored values alone. Reading one returns 0 and resolving one
    // returns -1, so only the lookup tells an unknown key from a value of 0.
    saw.setParameter ("Ratio", 3.0f); // keys are case-sensitive
    saw.setParameter (7, 3.0f);
    EXPECT_EQ (saw.getParameterValue (100), 8.0f);
    EXPECT_EQ (saw.getParameterValue (7), 0.0f);
    EXPECT_EQ (saw.getParameterValue ("other"), 0.0f);
    EXPECT_EQ (saw.resolveParameterIdForKey ("other"), -1);
    EXPECT_EQ (saw.resolveParameterIdForKey (""), -1);

    const auto snapshots = saw.getParameterSnapshots();
    ASSERT_EQ (snapshots.size(), 2u);
    EXPECT_EQ (snapshots[0].id, 100);
    EXPECT_EQ (snapshots[0].key, "ratio");
    EXPECT_EQ (snapshots[0].value, 8.0f);
    EXPECT_EQ (snapshots[1].id, 101);
    EXPECT_EQ (snapshots[1].key, "pulsewidth");
    EXPECT_EQ (snapshots[1].value, 0.95f);
    EXPECT_EQ (snapshots[1].schemaVersion, 2);

    Source_Oscillator square (Waveform::Square, 1.0f, 0.3f, 0.6f);
    const auto squareInfo = square.getParameterInfo();
    ASSERT_EQ (squareInfo.size(), 2u);
    EXPECT_EQ (squareInfo[1].name, "Shape/PW");
    // The listed default is the pulse width for morph 0, not the one for morph 1.
    EXPECT_EQ (squareInfo[1].defaultValue, 0.3f);
}

TEST (Source_Oscillator, MutationStaysInsideTheSettersRangeAndReproducesFromSnapshots)
{
    // A ratio at the top of the range must not mutate past it: a snapshot of the mutated
    // oscillator has to restore the very same sound.
    Source_Oscillator top (Waveform::Square, 8.0f, 0.9f, 0.9f);
    // Mutation is random, so the limits are checked over many rounds at full amount.
    for (int i = 0; i < 200; ++i)
    {
        top.mutate (1.0f);
        const float ratio = top.getParameterValue ("ratio");
        // The bound stays at 8 - 0.22 = 7.78 in every round because mutations do not add up: each
        // starts from the ratio given at construction.
        ASSERT_GE (ratio, 8.0f - 0.22f);
        ASSERT_LE (ratio, 8.0f);
        ASSERT_LE (top.getParameterValue ("pulsewidth"), 0.95f);

        // Built with a different ratio and no pulse widths, so a match has to come from the
        // snapshots. The frame at morph 0.3 depends on both ends of the pulse width while a
        // snapshot carries one value, so restoring must settle both ends.
        Source_Oscillator restored (Waveform::Square, 1.0f);
        restored.setParametersFromSnapshots (top.getParameterSnapshots());
        ASSERT_EQ (renderFrame (restored, 0.3f), renderFrame (top, 0.3f));
    }

    // Every mutation draws around the construction values again; amount 0 restores them.
    Source_Oscillator square (Waveform::Square, 2.0f, 0.5f, 0.25f);
    // The setters change the current values but not the base: mutating by 0 returns to 2 and 0.5,
    // not to 5 and 0.8.
    square.setParameter ("ratio", 5.0f);
    square.setParameter ("pulsewidth", 0.8f);
    square.mutate (0.0f);
    EXPECT_EQ (square.getParameterValue ("ratio"), 2.0f);
    EXPECT_EQ (square.getParameterValue ("pulsewidth"), 0.5f);
    EXPECT_EQ (renderFrame (square, 0.0f), renderFrame (square, 1.0f)); // both pulse widths are the base now

    // The lower pulse width limit holds for constructor values as well: 0.01 comes out of the
    // mutation as 0.05.
    Source_Oscillator narrow (Waveform::Square, 1.0f, 0.01f, 0.01f);
    narrow.mutate (0.0f);
    EXPECT_EQ (narrow.getParameterValue ("pulsewidth"), 0.05f);
}

TEST (Source_Oscillator, UnknownWaveformIsSilentOscillator)
{
    // 7 matches none of the waveforms used above. Such a value must give the neutral name and a
    // frame of exact zeros.
    Source_Oscillator unknown (static_cast<Waveform> (7), 1.0f);
    EXPECT_EQ (unknown.getRecipeName(), "Oscillator");
    EXPECT_EQ (renderFrame (unknown, 0.5f), std::vector<float> (2048, 0.0f));
}
