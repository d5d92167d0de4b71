// Compiled once per instruction set by Highway's foreach_target; see VoiceRunKernel.h.
#undef HWY_TARGET_INCLUDE
// foreach_target includes the named file again for each further instruction set, so the path must
// be this file's own and must be defined before that include.
#define HWY_TARGET_INCLUDE "dsp/voice/VoiceRunKernel.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "dsp/voice/VoiceRunKernel.h"

// Code between this and HWY_AFTER_NAMESPACE is compiled for the current target's instruction set,
// so the vector functions have to stay inside the pair.
HWY_BEFORE_NAMESPACE();
namespace VoiceRunKernel::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<D>;
using V = hn::Vec<D>;

// A lane whose exponent bits are all set: an infinity or a NaN.
HWY_INLINE hn::Mask<DI> nonFinite (V x)
{
    // Tests the bits as integers: infinity is 0x7f800000 and masks to itself, a NaN also keeps all
    // exponent bits, while 1.0f (0x3f800000) does not match.
    const DI di;
    const auto exponent = hn::Set (di, 0x7f800000);
    return hn::Eq (hn::And (hn::BitCast (di, x), exponent), exponent);
}

void limitGains (float* gains, size_t count)
{
    const D d;
    const size_t lanes = hn::Lanes (d);
    const V zero = hn::Zero (d), one = hn::Set (d, 1.0f);
    size_t k = 0;
    for (; k + lanes <= count; k += lanes)
    {
        // gainOf: a non-finite value is 0, then std::clamp's tests in its order.
        const V value = hn::LoadU (d, gains + k);
        // Has to come before the comparisons: a NaN fails both of them and would pass through
        // unchanged.
        V x = hn::IfThenZeroElse (hn::RebindMask (d, nonFinite (value)), value);
        x = hn::IfThenElse (hn::Lt (x, zero), zero, x);
        x = hn::IfThenElse (hn::Lt (one, x), one, x);
        hn::StoreU (x, d, gains + k);
    }
    // Fewer than one vector is left. With 10 gains and 4 lanes the loop takes 8 and the plain loop
    // the last 2.
    limitGainsPlainly (gains + k, count - k);
}

void mix (const Mix& m)
{
    const D d;
    const size_t lanes = hn::Lanes (d);
    const V levelA = hn::Set (d, m.levelA), levelB = hn::Set (d, m.levelB);
    const V weightA = hn::Set (d, 1.0f - m.mix), weightB = hn::Set (d, m.mix);
    const V silentSubAndNoise = hn::Zero (d);
    const auto mixed = [&] (const float* a, const float* b, size_t n)
    {
        // Level first, then weight, as in mixPlainly. Float products depend on their order, so
        // folding both into one factor could change the last bit.
        const V fromA = hn::Mul (hn::Mul (hn::LoadU (d, a + n), levelA), weightA);
        const V fromB = hn::Mul (hn::Mul (hn::LoadU (d, b + n), levelB), weightB);
        // Adding +0 looks idle but turns a sum of -0 into +0, as the plain loop does.
        return hn::Mul (hn::Add (hn::Add (fromA, fromB), silentSubAndNoise), hn::LoadU (d, m.gains + n));
    };
    size_t n = 0;
    for (; n + lanes <= m.count; n += lanes)
    {
        hn::StoreU (mixed (m.aLeft, m.bLeft, n), d, m.outLeft + n);
        // The right inputs are read only when there is a right output, so they may be null for one
        // channel.
        if (m.outRight != nullptr)
            hn::StoreU (mixed (m.aRight, m.bRight, n), d, m.outRight + n);
    }
    // Takes the whole Mix and a start index, because the pointers in m have not been moved.
    mixPlainly (m, n);
}

void addScaled (float* destination, const float* source, float gain, size_t count)
{
    const D d;
    const size_t lanes = hn::Lanes (d);
    const V g = hn::Set (d, gain);
    size_t i = 0;
    for (; i + lanes <= count; i += lanes)
        hn::StoreU (hn::Add (hn::LoadU (d, destination + i), hn::Mul (hn::LoadU (d, source + i), g)), d, destination + i);
    addScaledPlainly (destination + i, source + i, gain, count - i);
}

bool allFinite (const float* samples, size_t count)
{
    const D d;
    const DI di;
    const size_t lanes = hn::Lanes (d);
    auto found = hn::Zero (di);
    size_t i = 0;
    // Gathers every vector's result without leaving early; one bad lane keeps its bits set to the
    // end.
    for (; i + lanes <= count; i += lanes)
        found = hn::Or (found, hn::VecFromMask (di, nonFinite (hn::LoadU (d, samples + i))));
    return hn::AllTrue (di, hn::Eq (found, hn::Zero (di))) && allFinitePlainly (samples + i, count - i);
}
} // namespace VoiceRunKernel::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "dsp/voice/SimdKernelBuilds.h"

namespace VoiceRunKernel
{
namespace
{
using LimitFn = void (*) (float*, size_t);
using MixFn = void (*) (const Mix&);
using AddFn = void (*) (float*, const float*, float, size_t);
using FiniteFn = bool (*) (const float*, size_t);
// active() is the index into these four tables, so their order must be the one it counts in.
const LimitFn kLimitBuilds[] = ORLUNE_SIMD_BUILDS (limitGains);
const MixFn kMixBuilds[] = ORLUNE_SIMD_BUILDS (mix);
const AddFn kAddBuilds[] = ORLUNE_SIMD_BUILDS (addScaled);
const FiniteFn kFiniteBuilds[] = ORLUNE_SIMD_BUILDS (allFinite);
} // namespace

void limitGains (float* gains, size_t count) noexcept
{
    // active() is consulted only while vector code is enabled; otherwise the plain loop does the
    // whole run.
    if (SimdTargets::enabled())
        kLimitBuilds[(size_t)SimdTargets::active()](gains, count);
    else
        limitGainsPlainly (gains, count);
}

void mix (const Mix& m) noexcept
{
    if (SimdTargets::enabled())
        kMixBuilds[(size_t)SimdTargets::active()](m);
    else
        mixPlainly (m);
}

void addScaled (float* destination, const float* source, float gain, size_t count) noexcept
{
    if (SimdTargets::enabled())
        kAddBuilds[(size_t)SimdTargets::active()](destination, source, gain, count);
    else
        addScaledPlainly (destination, source, gain, count);
}

bool allFinite (const float* samples, size_t count) noexcept
{
    if (SimdTargets::enabled())
        return kFiniteBuilds[(size_t)SimdTargets::active()](samples, count);
    return allFinitePlainly (samples, count);
}
} // namespace VoiceRunKernel
#endif
