// Compiled once per instruction set by Highway's foreach_target; see LadderKernel.h.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/voice/filters/LadderKernel.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "dsp/voice/filters/LadderKernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace ORLUNEFilters::LadderKernel::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// Samples per stretch, and the padding that rounds a stretch up to whole vectors.
constexpr size_t kStretch = 64;
constexpr size_t kPadding = 16;

// The table's saturation in every lane, with the one-channel loop's clamp (a NaN passes the
// clamp as it does there), index and interpolation. The clamped index is never negative, so
// its floor is the loop's truncation; adding 2^23 puts that whole number in the low bits, and
// masking them keeps a NaN's read inside the table (a finite input's index is already
// inside). Its constants are set up once for a loop.
template <class D>
struct Saturate
{
    using DI = hn::RebindToSigned<D>;
    hn::Vec<D> lo, hi, scaler, offset, integerBits;
    hn::Vec<DI> mask;
    const float* values;

    Saturate (D d, const Saturation& s)
        : lo (hn::Set (d, s.min))
        , hi (hn::Set (d, s.max))
        , scaler (hn::Set (d, s.scaler))
        , offset (hn::Set (d, s.offset))
        , integerBits (hn::Set (d, 8388608.0f))
        , mask (hn::Set (DI(), s.points - 1))
        , values (s.values)
    {
    }

    HWY_INLINE hn::Vec<D> operator() (D d, hn::Vec<D> x) const
    {
        x = hn::IfThenElse (hn::Lt (x, lo), lo, x);
        x = hn::IfThenElse (hn::Lt (hi, x), hi, x);
        const auto index = hn::Add (hn::Mul (scaler, x), offset);
        const auto whole = hn::Floor (index);
        const auto i = hn::And (hn::BitCast (DI(), hn::Add (whole, integerBits)), mask);
        const auto f = hn::Sub (index, whole);
        const auto x0 = hn::GatherIndex (d, values, i);
        const auto x1 = hn::GatherIndex (d, values + 1, i);
        return hn::Add (x0, hn::Mul (f, hn::Sub (x1, x0)));
    }
};

// Both channels' stages side by side: lane 0 the left channel, lane 1 the right. A build with
// one-lane vectors (the portable one) runs the two channels one after the other instead.
using PairTag = hn::CappedTag<float, 2>;
using Pair = hn::Vec<PairTag>;
constexpr size_t kChannels = 2;

// The stages over one stretch for the channels from `channel` on, as many as a pair vector
// holds. `drivenInput` holds the saturated input of both channels interleaved; the output is
// written the same way.
template <bool kGliding>
HWY_INLINE void runStretch (const Job& job, const Coefficients* coefficients, size_t count, size_t channel,
                            const float* drivenInput, float* output, Pair* stages)
{
    const PairTag d;
    const auto fbDrive = hn::Set (d, job.feedbackDrive);
    const auto fbGain = hn::Set (d, job.feedbackGain);
    const auto feedthrough = hn::Set (d, job.inputFeedthrough);
    const auto outGain = hn::Set (d, job.outputGain);
    const Saturate<PairTag> saturate (d, *job.saturation);
    auto s0 = stages[0], s1 = stages[1], s2 = stages[2], s3 = stages[3], s4 = stages[4];
    auto a1 = hn::Set (d, coefficients->a1), b0 = hn::Set (d, coefficients->b0);
    auto b1 = hn::Set (d, coefficients->b1), feedback = hn::Set (d, coefficients->feedback);
    for (size_t n = 0; n < count; ++n)
    {
        if constexpr (kGliding)
        {
            const Coefficients& c = coefficients[n];
            a1 = hn::Set (d, c.a1);
            b0 = hn::Set (d, c.b0);
            b1 = hn::Set (d, c.b1);
            feedback = hn::Set (d, c.feedback);
        }
        const auto dx = hn::LoadU (d, drivenInput + kChannels * n + channel);
        const auto fed = hn::Mul (fbGain, saturate (d, hn::Mul (fbDrive, s4)));
        const auto a = hn::Add (dx, hn::Mul (feedback, hn::Sub (fed, hn::Mul (dx, feedthrough))));
        const auto b = hn::Add (hn::Add (hn::Mul (b1, s0), hn::Mul (a1, s1)), hn::Mul (b0, a));
        const auto c = hn::Add (hn::Add (hn::Mul (b1, s1), hn::Mul (a1, s2)), hn::Mul (b0, b));
        const auto e3 = hn::Add (hn::Add (hn::Mul (b1, s2), hn::Mul (a1, s3)), hn::Mul (b0, c));
        const auto e4 = hn::Add (hn::Add (hn::Mul (b1, s3), hn::Mul (a1, s4)), hn::Mul (b0, e3));
        s0 = a;
        s1 = b;
        s2 = c;
        s3 = e3;
        s4 = e4;
        hn::StoreU (hn::Mul (e4, outGain), d, output + kChannels * n + channel);
    }
    stages[0] = s0;
    stages[1] = s1;
    stages[2] = s2;
    stages[3] = s3;
    stages[4] = s4;
}

void run (const Job& job)
{
    const hn::ScalableTag<float> d;
    const PairTag d2;
    const size_t lanes = hn::Lanes (d);
    const size_t pairLanes = hn::Lanes (d2);
    const Saturate<decltype (d)> saturate (d, *job.saturation);
    const auto inputGain = hn::Set (d, job.inputGain);
    const auto inDrive = hn::Set (d, job.inDrive);
    const auto inGain = hn::Set (d, job.inGain);

    // stages[channel / pairLanes][k]: stage k of the channels a pair vector holds.
    Pair stages[kChannels][5];
    for (size_t k = 0; k < 5; ++k)
    {
        const float pair[kChannels] = {job.stagesLeft[k], job.stagesRight[k]};
        for (size_t ch = 0; ch < kChannels; ch += pairLanes)
            stages[ch / pairLanes][k] = hn::LoadU (d2, pair + ch);
    }

    HWY_ALIGN float left[kStretch + kPadding];
    HWY_ALIGN float right[kStretch + kPadding];
    HWY_ALIGN float pairs[kChannels * (kStretch + kPadding)];
    HWY_ALIGN float output[kChannels * (kStretch + kPadding)];
    for (size_t start = 0; start < job.numSamples; start += kStretch)
    {
        const size_t count = std::min (kStretch, job.numSamples - start);
        const size_t padded = (count + lanes - 1) / lanes * lanes;
        // Whole vectors are read from and written to the channels in place; a stretch that
        // ends inside a vector goes through padded copies.
        const bool whole = padded == count;
        float* const inL = whole ? job.left + start : left;
        float* const inR = whole ? job.right + start : right;
        if (!whole)
        {
            std::memcpy (left, job.left + start, count * sizeof (float));
            std::memcpy (right, job.right + start, count * sizeof (float));
            for (size_t i = count; i < padded; ++i)
                left[i] = right[i] = 0.0f;
        }

        // The input's saturation does not depend on the stages: a vector of samples at a time.
        for (size_t i = 0; i < padded; i += lanes)
        {
            const auto l = hn::Mul (inGain, saturate (d, hn::Mul (inDrive, hn::Mul (inputGain, hn::LoadU (d, inL + i)))));
            const auto r = hn::Mul (inGain, saturate (d, hn::Mul (inDrive, hn::Mul (inputGain, hn::LoadU (d, inR + i)))));
            hn::StoreInterleaved2 (l, r, d, pairs + kChannels * i);
        }

        const Coefficients* coefficients = job.coefficients + start * job.coefficientStride; // stride 0 or 1
        for (size_t ch = 0; ch < kChannels; ch += pairLanes)
        {
            if (job.coefficientStride != 0)
                runStretch<true> (job, coefficients, count, ch, pairs, output, stages[ch / pairLanes]);
            else
                runStretch<false> (job, coefficients, count, ch, pairs, output, stages[ch / pairLanes]);
        }

        for (size_t i = 0; i < count; i += lanes)
        {
            hn::Vec<decltype (d)> l, r;
            hn::LoadInterleaved2 (d, output + kChannels * i, l, r);
            hn::StoreU (l, d, inL + i);
            hn::StoreU (r, d, inR + i);
        }
        if (!whole)
        {
            std::memcpy (job.left + start, left, count * sizeof (float));
            std::memcpy (job.right + start, right, count * sizeof (float));
        }
    }

    for (size_t k = 0; k < 5; ++k)
    {
        float pair[kChannels];
        for (size_t ch = 0; ch < kChannels; ch += pairLanes)
            hn::StoreU (stages[ch / pairLanes][k], d2, pair + ch);
        job.stagesLeft[k] = pair[0];
        job.stagesRight[k] = pair[1];
    }
}

// One sample of the second ladder's output as the job writes it.
HWY_INLINE float mixed (const SerialJob& job, float second, float first)
{
    return job.mixes ? second * job.secondGain + first * job.firstGain : second;
}

bool allFinite (const float* samples, size_t count)
{
    bool finite = true;
    for (size_t i = 0; i < count; ++i)
        finite &= std::isfinite (samples[i]);
    return finite;
}

// The first ladder over the input, then the second over its output: what builds whose vectors
// hold fewer than four lanes run.
SerialOutputs runSerialInTurn (const SerialJob& job)
{
    const size_t bytes = job.numSamples * sizeof (float);
    std::memcpy (job.firstLeft, job.left, bytes);
    std::memcpy (job.firstRight, job.right, bytes);
    const auto jobFor = [&job] (const SerialJob::Ladder& ladder, float* left, float* right)
    {
        Job single{};
        single.left = left;
        single.right = right;
        single.stagesLeft = ladder.stagesLeft;
        single.stagesRight = ladder.stagesRight;
        single.numSamples = job.numSamples;
        single.coefficients = ladder.coefficients;
        single.coefficientStride = ladder.coefficientStride;
        single.saturation = job.saturation;
        single.inputGain = ladder.inputGain;
        single.inDrive = job.inDrive;
        single.inGain = job.inGain;
        single.feedbackDrive = job.feedbackDrive;
        single.feedbackGain = job.feedbackGain;
        single.inputFeedthrough = job.inputFeedthrough;
        single.outputGain = job.outputGain;
        return single;
    };
    HWY_NAMESPACE::run (jobFor (job.first, job.firstLeft, job.firstRight));
    std::memcpy (job.left, job.firstLeft, bytes);
    std::memcpy (job.right, job.firstRight, bytes);
    HWY_NAMESPACE::run (jobFor (job.second, job.left, job.right));

    const size_t n = job.numSamples;
    const SerialOutputs outputs{allFinite (job.firstLeft, n) && allFinite (job.firstRight, n),
                                allFinite (job.left, n) && allFinite (job.right, n)};
    for (size_t i = 0; i < n; ++i)
    {
        job.left[i] = mixed (job, job.left[i], job.firstLeft[i]);
        job.right[i] = mixed (job, job.right[i], job.firstRight[i]);
    }
    return outputs;
}

#if HWY_TARGET == HWY_SCALAR
SerialOutputs runSerial (const SerialJob& job)
{
    return runSerialInTurn (job);
}
#else
// The serial pair's vectors: lanes 0 and 1 the first ladder's left and right channel, lanes 2
// and 3 the second's, which is one sample behind.
using QuadTag = hn::CappedTag<float, 4>;
using Quad = hn::Vec<QuadTag>;

// A value per ladder: the first's in lanes 0 and 1, the second's in lanes 2 and 3.
HWY_INLINE Quad perLadder (QuadTag d, float first, float second)
{
    return hn::ConcatLowerLower (d, hn::Set (d, second), hn::Set (d, first));
}

// One sample's coefficients of both ladders, each spread over its lanes.
struct QuadCoefficients
{
    Quad a1, b0, b1, feedback;

    HWY_INLINE QuadCoefficients (QuadTag d, const Coefficients& first, const Coefficients& second)
    {
        const auto f = hn::LoadU (d, &first.a1), s = hn::LoadU (d, &second.a1);
        const auto fLow = hn::InterleaveLower (d, f, f), fHigh = hn::InterleaveUpper (d, f, f);
        const auto sLow = hn::InterleaveLower (d, s, s), sHigh = hn::InterleaveUpper (d, s, s);
        a1 = hn::ConcatLowerLower (d, sLow, fLow);
        b0 = hn::ConcatUpperUpper (d, sLow, fLow);
        b1 = hn::ConcatLowerLower (d, sHigh, fHigh);
        feedback = hn::ConcatUpperUpper (d, sHigh, fHigh);
    }
};

// The stages of both ladders and what every step shares.
struct SerialLadders
{
    Quad s0, s1, s2, s3, s4;
    Quad inputGain, inDrive, inGain, fbDrive, fbGain, feedthrough, outGain;
    Saturate<QuadTag> saturate;

    SerialLadders (QuadTag d, const SerialJob& job)
        : inputGain (perLadder (d, job.first.inputGain, job.second.inputGain))
        , inDrive (hn::Set (d, job.inDrive))
        , inGain (hn::Set (d, job.inGain))
        , fbDrive (hn::Set (d, job.feedbackDrive))
        , fbGain (hn::Set (d, job.feedbackGain))
        , feedthrough (hn::Set (d, job.inputFeedthrough))
        , outGain (hn::Set (d, job.outputGain))
        , saturate (d, *job.saturation)
    {
        HWY_ALIGN float lanes[5][4];
        for (size_t k = 0; k < 5; ++k)
        {
            lanes[k][0] = job.first.stagesLeft[k];
            lanes[k][1] = job.first.stagesRight[k];
            lanes[k][2] = job.second.stagesLeft[k];
            lanes[k][3] = job.second.stagesRight[k];
        }
        s0 = hn::Load (d, lanes[0]);
        s1 = hn::Load (d, lanes[1]);
        s2 = hn::Load (d, lanes[2]);
        s3 = hn::Load (d, lanes[3]);
        s4 = hn::Load (d, lanes[4]);
    }

    void storeStages (QuadTag d, const SerialJob& job) const
    {
        HWY_ALIGN float lanes[5][4];
        hn::Store (s0, d, lanes[0]);
        hn::Store (s1, d, lanes[1]);
        hn::Store (s2, d, lanes[2]);
        hn::Store (s3, d, lanes[3]);
        hn::Store (s4, d, lanes[4]);
        for (size_t k = 0; k < 5; ++k)
        {
            job.first.stagesLeft[k] = lanes[k][0];
            job.first.stagesRight[k] = lanes[k][1];
            job.second.stagesLeft[k] = lanes[k][2];
            job.second.stagesRight[k] = lanes[k][3];
        }
    }

    // One step, the one-channel loop's arithmetic in every lane: `in` holds the first ladder's
    // input samples and the second's (the first's previous outputs); returns the outputs.
    HWY_INLINE Quad step (QuadTag d, Quad in, const QuadCoefficients& c)
    {
        const auto dx = hn::Mul (inGain, saturate (d, hn::Mul (inDrive, hn::Mul (inputGain, in))));
        const auto fed = hn::Mul (fbGain, saturate (d, hn::Mul (fbDrive, s4)));
        const auto a = hn::Add (dx, hn::Mul (c.feedback, hn::Sub (fed, hn::Mul (dx, feedthrough))));
        const auto b = hn::Add (hn::Add (hn::Mul (c.b1, s0), hn::Mul (c.a1, s1)), hn::Mul (c.b0, a));
        const auto cc = hn::Add (hn::Add (hn::Mul (c.b1, s1), hn::Mul (c.a1, s2)), hn::Mul (c.b0, b));
        const auto e3 = hn::Add (hn::Add (hn::Mul (c.b1, s2), hn::Mul (c.a1, s3)), hn::Mul (c.b0, cc));
        const auto e4 = hn::Add (hn::Add (hn::Mul (c.b1, s3), hn::Mul (c.a1, s4)), hn::Mul (c.b0, e3));
        s0 = a;
        s1 = b;
        s2 = cc;
        s3 = e3;
        s4 = e4;
        return hn::Mul (e4, outGain);
    }

    // A step in which only the lanes `kept` leaves out move (the first step has no input for
    // the second ladder yet, the last none for the first).
    HWY_INLINE Quad partialStep (QuadTag d, Quad in, const QuadCoefficients& c, hn::Mask<QuadTag> kept)
    {
        const Quad old[5] = {s0, s1, s2, s3, s4};
        const auto out = step (d, in, c);
        s0 = hn::IfThenElse (kept, old[0], s0);
        s1 = hn::IfThenElse (kept, old[1], s1);
        s2 = hn::IfThenElse (kept, old[2], s2);
        s3 = hn::IfThenElse (kept, old[3], s3);
        s4 = hn::IfThenElse (kept, old[4], s4);
        return out;
    }
};

// The steps between the first and the last: at step n the first ladder takes sample n and
// the second sample n - 1. `previous` is the output of the step before; returns the last.
template <bool kGliding>
HWY_INLINE Quad runSerialSteps (const SerialJob& job, SerialLadders& ladders, Quad previous, Quad& nonFinite)
{
    const QuadTag d;
    const hn::ScalableTag<float> df;
    const size_t lanes = hn::Lanes (df);
    const size_t numSamples = job.numSamples;
    const Coefficients* const first = job.first.coefficients;
    const Coefficients* const second = job.second.coefficients;
    const QuadCoefficients steady (d, *first, *second);

    const auto secondGain = hn::Set (df, job.secondGain), firstGain = hn::Set (df, job.firstGain);

    // The interleaved inputs of a stretch, with room for the last step's four-lane load.
    HWY_ALIGN float inputs[2 * kStretch + 4];
    HWY_ALIGN float outputs[4 * kStretch];
    for (size_t begin = 1; begin < numSamples; begin += kStretch)
    {
        const size_t count = std::min (kStretch, numSamples - begin);
        size_t i = 0;
        for (; i + lanes <= count; i += lanes)
            hn::StoreInterleaved2 (hn::LoadU (df, job.left + begin + i), hn::LoadU (df, job.right + begin + i), df,
                                   inputs + 2 * i);
        for (; i < count; ++i)
        {
            inputs[2 * i] = job.left[begin + i];
            inputs[2 * i + 1] = job.right[begin + i];
        }
        inputs[2 * count] = inputs[2 * count + 1] = 0.0f;

        for (size_t k = 0; k < count; ++k)
        {
            const auto in = hn::ConcatLowerLower (d, previous, hn::LoadU (d, inputs + 2 * k));
            if constexpr (kGliding)
            {
                const size_t n = begin + k;
                const QuadCoefficients c (d, first[n * job.first.coefficientStride],
                                          second[(n - 1) * job.second.coefficientStride]);
                previous = ladders.step (d, in, c);
            }
            else
                previous = ladders.step (d, in, steady);
            hn::Store (previous, d, outputs + 4 * k);
            // Zero for a finite output, NaN for any other, and NaN stays.
            nonFinite = hn::Add (nonFinite, hn::Mul (previous, hn::Zero (d)));
        }

        // The first ladder's outputs are those of samples begin.., the second's of begin - 1..;
        // every sample the second writes has been read already.
        i = 0;
        for (; i + lanes <= count; i += lanes)
        {
            hn::Vec<decltype (df)> fl, fr, sl, sr;
            hn::LoadInterleaved4 (df, outputs + 4 * i, fl, fr, sl, sr);
            hn::StoreU (fl, df, job.firstLeft + begin + i);
            hn::StoreU (fr, df, job.firstRight + begin + i);
            if (job.mixes)
            {
                // The first's output of the same samples, written already.
                const size_t n = begin - 1 + i;
                sl = hn::Add (hn::Mul (sl, secondGain), hn::Mul (hn::LoadU (df, job.firstLeft + n), firstGain));
                sr = hn::Add (hn::Mul (sr, secondGain), hn::Mul (hn::LoadU (df, job.firstRight + n), firstGain));
            }
            hn::StoreU (sl, df, job.left + begin - 1 + i);
            hn::StoreU (sr, df, job.right + begin - 1 + i);
        }
        for (; i < count; ++i)
        {
            const size_t n = begin - 1 + i;
            job.firstLeft[n + 1] = outputs[4 * i];
            job.firstRight[n + 1] = outputs[4 * i + 1];
            job.left[n] = mixed (job, outputs[4 * i + 2], job.firstLeft[n]);
            job.right[n] = mixed (job, outputs[4 * i + 3], job.firstRight[n]);
        }
    }
    return previous;
}

SerialOutputs runSerial (const SerialJob& job)
{
    const QuadTag d;
    const size_t numSamples = job.numSamples;
    if (numSamples == 0)
        return {true, true};
    if (hn::Lanes (d) < 4)
        return runSerialInTurn (job);

    SerialLadders ladders (d, job);
    const auto firstLanes = hn::FirstN (d, 2);
    const size_t lastSample = numSamples - 1;
    const Coefficients& firstAtStart = job.first.coefficients[0];
    const Coefficients& secondAtEnd = job.second.coefficients[lastSample * job.second.coefficientStride];

    // The first step: the first ladder's sample 0 alone.
    HWY_ALIGN float start[4] = {job.left[0], job.right[0], 0.0f, 0.0f};
    auto previous = ladders.partialStep (d, hn::Load (d, start),
                                         QuadCoefficients (d, firstAtStart, job.second.coefficients[0]),
                                         hn::Not (firstLanes));
    hn::Store (previous, d, start);
    job.firstLeft[0] = start[0];
    job.firstRight[0] = start[1];

    auto nonFinite = hn::Zero (d);
    if (job.first.coefficientStride != 0 || job.second.coefficientStride != 0)
        previous = runSerialSteps<true> (job, ladders, previous, nonFinite);
    else
        previous = runSerialSteps<false> (job, ladders, previous, nonFinite);

    // The last step: the second ladder's last sample alone.
    const Coefficients& firstAtEnd = job.first.coefficients[lastSample * job.first.coefficientStride];
    const auto in = hn::ConcatLowerLower (d, previous, hn::Zero (d));
    const auto out = ladders.partialStep (d, in, QuadCoefficients (d, firstAtEnd, secondAtEnd), firstLanes);
    HWY_ALIGN float end[4];
    hn::Store (out, d, end);
    job.left[lastSample] = mixed (job, end[2], job.firstLeft[lastSample]);
    job.right[lastSample] = mixed (job, end[3], job.firstRight[lastSample]);

    ladders.storeStages (d, job);

    // The steps between, and the first and the last step's outputs.
    HWY_ALIGN float lanes[4];
    hn::Store (nonFinite, d, lanes);
    return {allFinite (lanes, 2) && allFinite (job.firstLeft, 1) && allFinite (job.firstRight, 1),
            allFinite (lanes + 2, 2) && allFinite (end + 2, 2)};
}
#endif
} // namespace ORLUNEFilters::LadderKernel::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "dsp/voice/SimdKernelBuilds.h"

namespace ORLUNEFilters::LadderKernel
{
namespace
{
using RunFn = void (*) (const Job&);
const RunFn kRunBuilds[] = ORLUNE_SIMD_BUILDS (run);
using RunSerialFn = SerialOutputs (*) (const SerialJob&);
const RunSerialFn kRunSerialBuilds[] = ORLUNE_SIMD_BUILDS (runSerial);
} // namespace

void run (const Job& job) noexcept
{
    kRunBuilds[(size_t)SimdTargets::active()](job);
}

SerialOutputs runSerial (const SerialJob& job) noexcept
{
    return kRunSerialBuilds[(size_t)SimdTargets::active()](job);
}
} // namespace ORLUNEFilters::LadderKernel
#endif
