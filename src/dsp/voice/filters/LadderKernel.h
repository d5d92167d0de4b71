#pragma once

#include <cstddef>

// The transistor ladder's sample loop for a stereo pair of channels: both channels' stages
// run side by side in the lanes of one vector, and the saturated input of a whole stretch is
// worked out a vector of samples at a time beforehand. The arithmetic is that of
// LadderFilterModel's one-channel loop step for step, so both give the same samples. Compiled
// for several instruction sets; runs the one SimdTargets picks (callers keep to the
// one-channel loop while SimdTargets is off).
//
// Audio thread only; allocates nothing.
namespace ORLUNEFilters::LadderKernel
{
// One sample's coefficients: a1 is each stage's pole, b0/b1 the zero split of its input.
struct Coefficients
{
    float a1, b0, b1, feedback;
};

// The saturation: a table of tanh over min..max at `points` points (a power of two, with
// one more value repeating the last), read by linear interpolation after clamping.
struct Saturation
{
    const float* values;
    int points;
    float min, max, scaler, offset;
};

struct Job
{
    float* left;        // filtered in place
    float* right;
    float* stagesLeft;  // five each: the feedback-summed input and the four pole outputs
    float* stagesRight;
    size_t numSamples;
    const Coefficients* coefficients; // one set per sample (coefficientStride 1) or one for all (0)
    size_t coefficientStride;
    const Saturation* saturation;
    float inputGain; // the samples' gain before the input drive (1 for none)
    float inDrive, inGain, feedbackDrive, feedbackGain, inputFeedthrough, outputGain;
};

void run (const Job& job) noexcept;

// Two ladders in series over a stereo pair: the second filters the first's output. The
// samples are those of running the first over the input and then the second over its output;
// the second runs one sample behind the first in the lanes of the same vectors.
struct SerialJob
{
    struct Ladder
    {
        float* stagesLeft; // five each, as in Job
        float* stagesRight;
        const Coefficients* coefficients; // one set per sample (stride 1) or one for all (0)
        size_t coefficientStride;
        float inputGain;
    };

    float* left;       // the input, replaced by the second ladder's output (mixed, see below)
    float* right;
    float* firstLeft;  // the first ladder's output
    float* firstRight;
    size_t numSamples;
    Ladder first, second;
    const Saturation* saturation;
    float inDrive, inGain, feedbackDrive, feedbackGain, inputFeedthrough, outputGain; // both ladders'
    // With mixes set, left/right receive second * secondGain + first * firstGain instead of
    // the second's output alone (the finite checks below look at the outputs before the mix).
    bool mixes;
    float secondGain, firstGain;
};

// Whether each ladder's output samples are all finite.
struct SerialOutputs
{
    bool firstFinite, secondFinite;
};

SerialOutputs runSerial (const SerialJob& job) noexcept;
} // namespace ORLUNEFilters::LadderKernel
