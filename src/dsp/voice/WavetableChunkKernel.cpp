// Compiled once per instruction set by Highway's foreach_target; see WavetableChunkKernel.h.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/voice/WavetableChunkKernel.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "dsp/voice/WavetableChunkKernel.h"
#include "dsp/voice/WavetableOscillator.h"

#include <algorithm>
#include <array>
#include <cmath>

HWY_BEFORE_NAMESPACE();
namespace WavetableChunkKernel::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// Read phases of one run, sample by sample: row i holds every voice's phase of sample i.
constexpr size_t kRow = (size_t)kMaxVoices;
constexpr size_t kRows = (size_t)(kMaxSamples + kPadding);

using D = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<D>;
using V = hn::Vec<D>;
using VI = hn::Vec<DI>;

// x - floor (x): FastMath::fractionalPart for every lane.
HWY_INLINE V fractionalPart (V x)
{
    return hn::Sub (x, hn::Floor (x));
}

// WavetableSet::Reader::wrapPhase for every lane.
HWY_INLINE V wrapPhase (D d, V p)
{
    const auto fractional = hn::Lt (hn::Abs (p), hn::Set (d, 8388608.0f));
    const V x = hn::IfThenElseZero (fractional, p);
    const V wrapped = hn::Sub (x, hn::Floor (x));
    return hn::IfThenElseZero (hn::And (fractional, hn::Lt (wrapped, hn::Set (d, 1.0f))), wrapped);
}

// One level's two frames read at the phases p, faded by the level's frame fraction:
// WavetableSet::Reader::readFramePair without its non-finite clean-up.
HWY_INLINE V readLevel (D d, const LevelFrames& frames, V p, bool cubic)
{
    const DI di;
    const V scaled = hn::Mul (p, hn::Set (d, (float)frames.size));
    const VI m = hn::ConvertTo (di, scaled);
    const V t = hn::Sub (scaled, hn::ConvertTo (d, m));
    const VI mask = hn::Set (di, frames.size - 1);
    const VI one = hn::Set (di, 1);

    V va, vb;
    if (cubic)
    {
        const VI im1 = hn::And (hn::Sub (m, one), mask);
        const VI i0 = hn::And (m, mask);
        const VI i1 = hn::And (hn::Add (m, one), mask);
        const VI i2 = hn::And (hn::Add (m, hn::Set (di, 2)), mask);
        const V tt = hn::Mul (t, t);
        const V ttt = hn::Mul (tt, t);
        const V two = hn::Set (d, 2.0f);
        const V three = hn::Set (d, 3.0f);
        const auto cycle = [&] (const float* frame)
        {
            const V ym1 = hn::GatherIndex (d, frame, im1);
            const V y0 = hn::GatherIndex (d, frame, i0);
            const V y1 = hn::GatherIndex (d, frame, i1);
            const V y2 = hn::GatherIndex (d, frame, i2);
            // 0.5 (2 y0 + t (y1 - ym1) + t^2 (2 ym1 - 5 y0 + 4 y1 - y2) + t^3 (-ym1 + 3 y0 - 3 y1 + y2)),
            // term by term in the scalar read's order.
            const V first = hn::Add (hn::Mul (two, y0), hn::Mul (t, hn::Sub (y1, ym1)));
            const V second = hn::Sub (
                hn::Add (hn::Sub (hn::Mul (two, ym1), hn::Mul (hn::Set (d, 5.0f), y0)), hn::Mul (hn::Set (d, 4.0f), y1)),
                y2);
            const V third = hn::Add (hn::Sub (hn::Sub (hn::Mul (three, y0), ym1), hn::Mul (three, y1)), y2);
            return hn::Mul (hn::Set (d, 0.5f), hn::Add (hn::Add (first, hn::Mul (tt, second)), hn::Mul (ttt, third)));
        };
        va = cycle (frames.first);
        vb = cycle (frames.second);
    }
    else
    {
        const VI i0 = hn::And (m, mask);
        const VI i1 = hn::And (hn::Add (m, one), mask);
        const auto cycle = [&] (const float* frame)
        {
            const V y0 = hn::GatherIndex (d, frame, i0);
            const V y1 = hn::GatherIndex (d, frame, i1);
            return hn::Add (y0, hn::Mul (t, hn::Sub (y1, y0)));
        };
        va = cycle (frames.first);
        vb = cycle (frames.second);
    }
    return hn::Add (va, hn::Mul (hn::Set (d, frames.fraction), hn::Sub (vb, va)));
}

// WavetableSet::Reader::read without its non-finite clean-up.
HWY_INLINE V readTable (D d, const TableRead& read, V p, bool cubic)
{
    switch (read.kind)
    {
    case TableRead::oneLevel:
        return readLevel (d, read.richer, p, cubic);
    case TableRead::twoLevels:
    {
        const V b = readLevel (d, read.richer, p, cubic);
        const V a = readLevel (d, read.poorer, p, cubic);
        return hn::Add (a, hn::Mul (hn::Sub (b, a), hn::Set (d, read.richerWeight)));
    }
    case TableRead::silent:
        break;
    }
    return hn::Zero (d);
}

// The warped read phases of the rows' first numVoices columns.
void warpRows (const Job& job, float* rows)
{
    for (size_t i = 0; i < (size_t)job.numSamples; ++i)
        for (size_t v = 0; v < (size_t)job.numVoices; ++v)
        {
            float& p = rows[i * kRow + v];
            p = WavetableSet::Reader::wrapPhase (WavetableOscillator::warpedPhase (p, job.warpMode, job.warpAmount));
        }
}

// advancePhases for a single voice whose phase and increment lie in [0, 1) with a phase offset
// of 0: the plain steps below, one lane wide (lanes of other voices would only carry phase 0).
// False, having done nothing, for any other run.
bool advanceSinglePlainVoice (Job& job, float* rows, bool warped)
{
    if (job.numVoices != 1 || !(job.phaseOffset == 0.0f))
        return false;
    float ph = job.phases[0];
    const float inc = job.voices[0].increment;
    if (!(ph >= 0.0f && ph < 1.0f && inc >= 0.0f && inc < 1.0f))
        return false;

    // A wrap comes at most once every few samples: a branch, not a select and a mask update
    // in every sample.
    const float offset = job.phaseOffset;
    uint64_t wraps = 0;
    const auto step = [&] (float* row, size_t i)
    {
        *row = ph + offset;
        ph += inc;
        if (ph >= 1.0f) [[unlikely]]
        {
            ph -= 1.0f;
            wraps |= uint64_t{1} << i;
        }
    };
    const auto n = (size_t)job.numSamples;
    size_t i = 0;
    if (!std::signbit (ph))
    {
        // ph + 0 is ph while ph is not -0, and it never becomes -0: its steps add an increment
        // of at least 0 and take 1 off a phase of at least 1. Four samples a pass.
        for (; i + 4 <= n; i += 4)
        {
            float* row = rows + i * kRow;
            for (size_t k = 0; k < 4; ++k, row += kRow)
            {
                *row = ph;
                ph += inc;
                if (ph >= 1.0f) [[unlikely]]
                {
                    ph -= 1.0f;
                    wraps |= uint64_t{1} << (i + k);
                }
            }
        }
    }
    for (; i < n; ++i)
        step (rows + i * kRow, i);
    job.phases[0] = ph;
    job.wrapsOfVoice0 = wraps;
    if (warped)
        warpRows (job, rows);
    return true;
}

// The read phases of every sample and the phase advance, all voices side by side
// (WavetableOscillator::offsetPhase, warpedPhase, Reader::wrapPhase, FastMath::advancePhase).
void advancePhases (Job& job, float* rows)
{
    const bool warped = job.warpMode >= WavetableOscillator::Bend && job.warpMode <= WavetableOscillator::SoftSync;
    if (advanceSinglePlainVoice (job, rows, warped))
        return;

    const D d;
    const DI di;
    const size_t lanes = hn::Lanes (d);
    const size_t voices = ((size_t)job.numVoices + lanes - 1) / lanes * lanes;

    alignas (64) std::array<float, kMaxVoices + kPadding> phase{};
    alignas (64) std::array<float, kMaxVoices + kPadding> increment{};
    for (size_t v = 0; v < (size_t)job.numVoices; ++v)
    {
        phase[v] = job.phases[v];
        increment[v] = job.voices[v].increment;
    }

    const V offset = hn::Set (d, job.phaseOffset);
    const V one = hn::Set (d, 1.0f);
    const V zero = hn::Zero (d);
    uint64_t wraps = 0;

    // While every phase lies in [0, 1), every increment in [0, 1) and the phase offset is 0,
    // the read phase is the phase itself (its fractional part and wrap change nothing) and a
    // step only ever takes 1 off: the same values with a fraction of the work.
    bool plain = job.phaseOffset == 0.0f;
    for (size_t v = 0; v < (size_t)job.numVoices && plain; ++v)
        plain = phase[v] >= 0.0f && phase[v] < 1.0f && increment[v] >= 0.0f && increment[v] < 1.0f;

    for (size_t g = 0; g < voices; g += lanes)
    {
        V ph = hn::Load (d, phase.data() + g);
        const V inc = hn::Load (d, increment.data() + g);
        if (plain)
        {
            // Only the first group holds voice 0, whose wraps are reported.
            float* row = rows + g;
            for (size_t i = 0; i < (size_t)job.numSamples; ++i, row += kRow)
            {
                hn::StoreU (hn::Add (ph, offset), d, row);
                const V p = hn::Add (ph, inc);
                const auto wrapped = hn::Ge (p, one);
                ph = hn::IfThenElse (wrapped, hn::Sub (p, one), p);
                if (g == 0 && hn::GetLane (hn::BitCast (di, hn::VecFromMask (d, wrapped))) != 0) [[unlikely]]
                    wraps |= uint64_t{1} << i;
            }
            hn::Store (ph, d, phase.data() + g);
            continue;
        }
        for (size_t i = 0; i < (size_t)job.numSamples; ++i)
        {
            V read = fractionalPart (hn::Add (ph, offset));
            if (!warped)
                read = wrapPhase (d, read);
            hn::StoreU (read, d, rows + i * kRow + g);

            const V p = hn::Add (ph, inc);
            const auto wrapped = hn::Ge (p, one);
            const V reduced = fractionalPart (p);
            const V q = hn::IfThenElse (hn::Or (wrapped, hn::Lt (p, zero)), reduced, p);
            ph = hn::IfThenElseZero (hn::And (hn::Ge (q, zero), hn::Lt (q, one)), q);
            if (g == 0 && hn::GetLane (hn::BitCast (di, hn::VecFromMask (d, wrapped))) != 0)
                wraps |= uint64_t{1} << i;
        }
        hn::Store (ph, d, phase.data() + g);
    }

    for (size_t v = 0; v < (size_t)job.numVoices; ++v)
        job.phases[v] = phase[v];
    job.wrapsOfVoice0 = wraps;

    if (warped)
        warpRows (job, rows);
}

void render (Job& job)
{
    const D d;
    const DI di;
    const size_t lanes = hn::Lanes (d);
    const size_t samples = ((size_t)job.numSamples + lanes - 1) / lanes * lanes;

    // Rows past the run read phase 0, so every lane of the last vector reads inside the frames.
    alignas (64) std::array<float, kRows * kRow> rows;
    advancePhases (job, rows.data());
    for (size_t i = (size_t)job.numSamples; i < samples; ++i)
        std::fill_n (rows.data() + i * kRow, kRow, 0.0f);

    for (size_t i = 0; i < samples; i += lanes)
    {
        hn::StoreU (hn::Zero (d), d, job.outL + i);
        hn::StoreU (hn::Zero (d), d, job.outR + i);
    }

    const bool cubic = job.interpolation == 1;
    const VI rowStep = hn::Mul (hn::Iota (di, 0), hn::Set (di, (int32_t)kRow));
    const V fluxBlend = hn::Set (d, job.fluxBlend);
    for (size_t v = 0; v < (size_t)job.numVoices; ++v)
    {
        const VoiceJob& voice = job.voices[v];
        const V gainL = hn::Set (d, voice.gainL);
        const V gainR = hn::Set (d, voice.gainR);
        for (size_t i = 0; i < samples; i += lanes)
        {
            const V p = hn::GatherIndex (d, rows.data() + i * kRow + v, rowStep);
            V y = readTable (d, voice.table, p, cubic);
            if (job.fluxBlending)
                y = hn::Add (y, hn::Mul (hn::Sub (readTable (d, voice.flux, p, cubic), y), fluxBlend));
            hn::StoreU (hn::Add (hn::LoadU (d, job.outL + i), hn::Mul (gainL, y)), d, job.outL + i);
            hn::StoreU (hn::Add (hn::LoadU (d, job.outR + i), hn::Mul (gainR, y)), d, job.outR + i);
        }
    }

    // A sample of the run is not finite when its exponent bits are all set.
    const VI exponent = hn::Set (di, 0x7f800000);
    VI nonFinite = hn::Zero (di);
    for (size_t i = 0; i < samples; i += lanes)
    {
        const auto inRun = hn::FirstN (di, (size_t)job.numSamples - i);
        for (const float* out : {job.outL, job.outR})
        {
            const VI bits = hn::And (hn::BitCast (di, hn::LoadU (d, out + i)), exponent);
            nonFinite = hn::Or (nonFinite, hn::IfThenElseZero (inRun, hn::VecFromMask (di, hn::Eq (bits, exponent))));
        }
    }
    job.finite = hn::AllTrue (di, hn::Eq (nonFinite, hn::Zero (di)));
}
} // namespace WavetableChunkKernel::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "dsp/voice/SimdKernelBuilds.h"

namespace WavetableChunkKernel
{
namespace
{
using RenderFn = void (*) (Job&);
const RenderFn kRenderBuilds[] = ORLUNE_SIMD_BUILDS (render);
} // namespace

void render (Job& job) noexcept
{
    kRenderBuilds[(size_t)SimdTargets::active()](job);
}
} // namespace WavetableChunkKernel
#endif
