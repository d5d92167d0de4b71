// Compiled once per instruction set by Highway's foreach_target; see LadderKernel.h.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/voice/filters/LadderKernel.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "dsp/voice/filters/LadderKernel.h"

#include <algorithm>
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
} // namespace

void run (const Job& job) noexcept
{
    kRunBuilds[(size_t)SimdTargets::active()](job);
}
} // namespace ORLUNEFilters::LadderKernel
#endif
