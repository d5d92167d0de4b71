// Compiled once per instruction set by Highway's foreach_target; see HalfBandKernel.h.
#undef HWY_TARGET_INCLUDE
// Highway includes the file named here again for each instruction set, so the path must lead back
// to this file and be set before foreach_target.h.
#define HWY_TARGET_INCLUDE "dsp/voice/HalfBandKernel.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "dsp/voice/HalfBandKernel.h"

#include <algorithm>
#include <utility>

// Code up to HWY_AFTER_NAMESPACE is compiled for the current instruction set, so functions using
// vector operations must stay between the two.
HWY_BEFORE_NAMESPACE();
namespace HalfBandKernel::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// One output sample's vector: lanes 0 and 1 the left and right channel's direct path, lanes
// 2 and 3 their delayed path. A build with narrower vectors runs the one-channel loop.
using QuadTag = hn::CappedTag<float, 4>;
using Quad = hn::Vec<QuadTag>;

// Output samples per stretch.
constexpr size_t kStretch = 64;

#if HWY_TARGET == HWY_SCALAR
// The scalar target has one-lane vectors, too narrow for a Quad, so the channels run one after the
// other, each with its own state and delay.
void run (const Job& job)
{
    runChannel (job.inputLeft, job.outputLeft, job.numSamples, job.coefficients, job.numSections, job.stateLeft,
                *job.delayLeft);
    runChannel (job.inputRight, job.outputRight, job.numSamples, job.coefficients, job.numSections, job.stateRight,
                *job.delayRight);
}
#else
// Step j runs the direct path's section j and the delayed path's section j; with an odd
// count the last step has no delayed section, and the delayed lanes pass it unchanged.
template <size_t kSections>
void runSections (const Job& job)
{
    // Coefficients and states list the direct sections first, then the delayed ones. Five sections
    // give 3 steps: direct 0 to 2 beside delayed 3 and 4, with nothing delayed in the last step.
    constexpr size_t kSteps = (kSections + 1) / 2;
    constexpr bool kLastDirectOnly = kSections % 2 != 0;
    const QuadTag d;
    const hn::ScalableTag<float> df;
    const size_t lanes = hn::Lanes (df);
    const size_t direct = kSteps;
    const auto directLanes = hn::FirstN (d, 2);

    Quad alpha[kSteps], state[kSteps];
    for (size_t j = 0; j < kSteps; ++j)
    {
        const size_t delayed = direct + j;
        const float delayedAlpha = delayed < kSections ? job.coefficients[delayed] : 0.0f;
        HWY_ALIGN const float a[4] = {job.coefficients[j], job.coefficients[j], delayedAlpha, delayedAlpha};
        HWY_ALIGN const float s[4] = {job.stateLeft[j], job.stateRight[j],
                                      delayed < kSections ? job.stateLeft[delayed] : 0.0f,
                                      delayed < kSections ? job.stateRight[delayed] : 0.0f};
        alpha[j] = hn::Load (d, a);
        state[j] = hn::Load (d, s);
    }
    // Only lanes 2 and 3 of the previous vector are ever read, so the direct lanes can start at 0.
    HWY_ALIGN float start[4] = {0.0f, 0.0f, *job.delayLeft, *job.delayRight};
    auto previous = hn::Load (d, start);
    const auto half = hn::Set (d, 0.5f);

    HWY_ALIGN float inputs[4 * kStretch];
    // Each output sample stores four lanes but advances by two, so the last of 64 writes indices
    // 126 to 129 and needs the two spare floats.
    HWY_ALIGN float outputs[2 * kStretch + 2];
    for (size_t begin = 0; begin < job.numSamples; begin += kStretch)
    {
        const size_t count = std::min (kStretch, job.numSamples - begin);
        const size_t renderCount = 2 * count;
        const float* const inL = job.inputLeft + 2 * begin;
        const float* const inR = job.inputRight + 2 * begin;
        size_t i = 0;
        // Interleaving places two input samples of both channels in each group of four: L0, R0,
        // L1, R1. The direct path thus gets the even input samples and the delayed path the odd
        // ones. Whole vectors run only while they fit, and the scalar loop finishes the rest
        // without reading past the input.
        for (; i + lanes <= renderCount; i += lanes)
            hn::StoreInterleaved2 (hn::LoadU (df, inL + i), hn::LoadU (df, inR + i), df, inputs + 2 * i);
        for (; i < renderCount; ++i)
        {
            inputs[2 * i] = inL[i];
            inputs[2 * i + 1] = inR[i];
        }

        for (size_t k = 0; k < count; ++k)
        {
            auto x = hn::LoadU (d, inputs + 4 * k);
            for (size_t j = 0; j < kSteps; ++j)
            {
                // A first-order all-pass section: the output needs the old state, and the new
                // state needs this section's input, so x is replaced last. With alpha 0.5, state 0
                // and input 1, the output is 0.5 and the new state 0.75.
                const auto out = hn::Add (hn::Mul (alpha[j], x), state[j]);
                state[j] = hn::Sub (x, hn::Mul (alpha[j], out));
                // Where the delayed path has no section left, its lanes keep x, since even a
                // section with alpha 0 would delay them by a sample.
                x = (j + 1 == kSteps && kLastDirectOnly) ? hn::IfThenElse (directLanes, out, x) : out;
            }
            // Lanes 0 and 1: the delayed outputs of the sample before plus the direct ones.
            hn::StoreU (hn::Mul (hn::Add (hn::ConcatLowerUpper (d, x, previous), x), half), d, outputs + 2 * k);
            // Kept whole because the next output sample adds this one's delayed lanes to its own
            // direct lanes. It also carries over from one stretch to the next.
            previous = x;
        }

        i = 0;
        for (; i + lanes <= count; i += lanes)
        {
            hn::Vec<decltype (df)> l, r;
            hn::LoadInterleaved2 (df, outputs + 2 * i, l, r);
            hn::StoreU (l, df, job.outputLeft + begin + i);
            hn::StoreU (r, df, job.outputRight + begin + i);
        }
        for (; i < count; ++i)
        {
            job.outputLeft[begin + i] = outputs[2 * i];
            job.outputRight[begin + i] = outputs[2 * i + 1];
        }
    }

    // The states lived in local vectors during the run, so they go back to the job here for the
    // next call to continue without a jump.
    HWY_ALIGN float lanesOut[4];
    for (size_t j = 0; j < kSteps; ++j)
    {
        hn::Store (state[j], d, lanesOut);
        job.stateLeft[j] = lanesOut[0];
        job.stateRight[j] = lanesOut[1];
        const size_t delayed = direct + j;
        // The padding lanes of an odd count have no place in the job's state arrays.
        if (delayed < kSections)
        {
            job.stateLeft[delayed] = lanesOut[2];
            job.stateRight[delayed] = lanesOut[3];
        }
    }
    hn::Store (previous, d, lanesOut);
    *job.delayLeft = lanesOut[2];
    *job.delayRight = lanesOut[3];
}

// Turns the runtime section count into a template argument, so the step loops have fixed lengths.
// The indices start at 0, hence the + 1. At most one instance matches, and a count of 0 or above 2
// * kMaxPathSections runs none.
template <size_t... kCounts>
void runWithSections (const Job& job, std::index_sequence<kCounts...>)
{
    ((job.numSections == kCounts + 1 ? runSections<kCounts + 1> (job) : void()), ...);
}

void run (const Job& job)
{
    if (job.numSamples != 0)
        runWithSections (job, std::make_index_sequence<2 * kMaxPathSections>());
}
#endif
} // namespace HalfBandKernel::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "dsp/voice/SimdKernelBuilds.h"

namespace HalfBandKernel
{
namespace
{
using RunFn = void (*) (const Job&);
// One entry per compiled instruction set. The order has to agree with the values of
// SimdTargets::active(), which run uses as the index.
const RunFn kRunBuilds[] = ORLUNE_SIMD_BUILDS (run);
} // namespace

void run (const Job& job) noexcept
{
    kRunBuilds[(size_t)SimdTargets::active()](job);
}
} // namespace HalfBandKernel
#endif
