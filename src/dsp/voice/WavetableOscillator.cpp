/*
 * Bends a wavetable read phase by one of seven shapes and renders single samples from one table or
 * from a cross-fade of two. The shapes are pure functions of phase and amount, picked by mode, and
 * an amount of 0 leaves the phase alone. Rendering runs in a fixed order: beginRead settles phase,
 * frequency and increment, the tables are read with those values, and endRead closes the sample.
 */
#include "dsp/voice/WavetableOscillator.h"

#include "dsp/generators/WavetableSet.h"
#include "dsp/voice/FastMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float smoothstep (float x) noexcept
{
    return x * x * (3.0f - 2.0f * x);
}

// sin(2 pi p) as a rational function of y = (p - 0.5) 2 pi; within about 1e-5.
float sinOfCycle (float p) noexcept
{
    // Centring y on half a cycle keeps it within -pi..pi for p in 0..1, where the fit holds. sin
    // (2 pi p) equals -sin (y), hence the negative leading term of s.
    const float y = (p - 0.5f) * kTwoPi;
    const float y2 = y * y;
    const float s = y * (((479249.0f * y2 - 52785430.0f) * y2 + 1.6406359e9f) * y2 - 1.151134e10f);
    const float t = ((18361.0f * y2 + 3177720.0f) * y2 + 2.779207e8f) * y2 + 1.151134e10f;
    return s / t;
}

// The soft-sync shaping curve: a rise to a peak, a soft fall near the restart point, then a
// rise to 1. Stronger amounts (s) restart earlier and fall deeper.
float softSyncCurve (float x, float s) noexcept
{
    // At s = 0 the fall spans 0.70..0.86, from 0.86 down to 0.16; at s = 1 it spans 0.22..0.30,
    // from 0.98 down to 0.03.
    const float centre = 0.78f - 0.52f * s;
    const float width = 0.16f - 0.08f * s;
    const float kneeStart = std::max (centre - width / 2.0f, 0.02f);
    const float kneeEnd = std::min (centre + width / 2.0f, 0.98f);
    const float peak = 0.86f + 0.12f * s;
    const float floorLevel = 0.16f - 0.13f * s;

    // The three pieces meet at the knees, so the curve has no jump: it passes through 0 at x = 0
    // and reaches 1 at x = 1.
    if (x <= kneeStart)
        return peak / std::max (kneeStart, 1.0e-6f) * x;
    if (x < kneeEnd)
        return peak + (floorLevel - peak) * smoothstep ((x - kneeStart) / std::max (kneeEnd - kneeStart, 1.0e-6f));
    return floorLevel + (1.0f - floorLevel) / std::max (1.0f - kneeEnd, 1.0e-6f) * (x - kneeEnd);
}

} // namespace

// Results can leave 0..1, so they need wrapping before a table read, as the kernel's warpRows
// does. An unknown mode acts like Off.
float WavetableOscillator::warp (int mode, float p, float amount) noexcept
{
    switch (mode)
    {
    case Bend:
        return warpBend (p, amount);
    case Sync:
        return warpSync (p, amount);
    case Mirror:
        return warpMirror (p, amount);
    case FM:
        return warpFM (p, amount);
    case Quantize:
        return warpQuantize (p, amount);
    case FormantShift:
        return warpFormantShift (p, amount);
    case SoftSync:
        return warpSoftSync (p, amount);
    default:
        return p;
    }
}

float WavetableOscillator::warpBend (float p, float a) noexcept
{
    // The exponent runs from 1 to 4. At p = 0.5, amount 1 gives 0.0625 and amount -1 gives 0.9375.
    const float k = 1.0f + 3.0f * std::abs (a);
    if (a > 0.0f)
        return std::pow (std::max (p, 1.0e-9f), k);
    if (a < 0.0f)
        return 1.0f - std::pow (std::max (1.0f - p, 1.0e-9f), k);
    return p;
}

float WavetableOscillator::warpSync (float p, float a) noexcept
{
    const float k = 1.0f + 8.0f * std::abs (a);
    // Left unwrapped: p = 0.3 at amount 0.5 gives k = 5 and 1.5, which wraps to 0.5.
    if (a > 0.0f)
        return p * k;
    if (a < 0.0f)
        return 1.0f - FastMath::fractionalPart ((1.0f - p) * k);
    return p;
}

float WavetableOscillator::warpMirror (float p, float a) noexcept
{
    if (a > 0.0f)
    {
        // Past m the read runs backwards: amount 0.25 turns 0.9 into 0.6. At amount 1 the result
        // is -p, which wraps to a fully reversed cycle.
        const float m = 1.0f - a;
        return p <= m ? p : 2.0f * m - p;
    }
    if (a < 0.0f)
    {
        const float m = std::abs (a);
        return m <= p ? p : 2.0f * m - p;
    }
    return p;
}

float WavetableOscillator::warpFM (float p, float a) noexcept
{
    return a == 0.0f ? p : p + 0.25f * a * sinOfCycle (p);
}

float WavetableOscillator::warpQuantize (float p, float a) noexcept
{
    if (a == 0.0f)
        return p;
    const float strength = std::abs (a);
    // The amount sets both step count and blend: 0.5 gives 34 steps applied halfway, 1 gives 4
    // steps in full. Positive amounts step down (0.6 to 0.5), negative ones step up (0.6 to 0.75).
    const float levels = std::clamp (std::floor (64.0f - 60.0f * strength + 0.5f), 4.0f, 64.0f);
    const float stepped =
        a > 0.0f ? std::floor (levels * p) / levels : 1.0f - std::floor ((1.0f - p) * levels) / levels;
    return p + strength * (stepped - p);
}

float WavetableOscillator::warpFormantShift (float p, float a) noexcept
{
    return a == 0.0f ? p : p + 0.12f * a * std::sin (2.0f * kTwoPi * p);
}

float WavetableOscillator::warpSoftSync (float p, float a) noexcept
{
    if (a > 0.0f)
    {
        // s both shapes the curve and fades it in, so small amounts stay close to the plain phase.
        const float s = smoothstep (std::min (a, 1.0f));
        return p + s * (softSyncCurve (p, s) - p);
    }
    if (a < 0.0f)
    {
        const float s = smoothstep (std::min (-a, 1.0f));
        // Negative amounts apply the same curve to the cycle mirrored in time.
        const float t = 1.0f - p;
        return 1.0f - (t + s * (softSyncCurve (t, s) - t));
    }
    return p;
}

void WavetableOscillator::reset (float startPhase) noexcept
{
    phase = FastMath::fractionalPart (startPhase);
    hasLastPhaseOffset = false;
    lastPhaseOffset = 0.0f;
}

void WavetableOscillator::process (const WavetableSet* table, float frequency, float position, float phaseOffset,
                                   int warpMode, float warpAmount, int interpolation, float& out,
                                   double sampleRate) noexcept
{
    processBlended (table, nullptr, 0.0f, frequency, position, phaseOffset, warpMode, warpAmount, interpolation, out,
                    sampleRate);
}

void WavetableOscillator::processBlended (const WavetableSet* tableA, const WavetableSet* tableB, float blend,
                                          float frequency, float position, float phaseOffset, int warpMode,
                                          float warpAmount, int interpolation, float& out, double sampleRate) noexcept
{
    // Both tables share one Read, so they stay phase-aligned and the phase state is stepped once
    // per sample, even when both pointers are null.
    const SampleSettings settings (phaseOffset, warpMode, warpAmount, sampleRate);
    const Read r = beginRead (frequency, settings);
    const float amount = std::clamp (blend, 0.0f, 1.0f);
    const auto readFrom = [&] (const WavetableSet& table)
    {
        return WavetableSet::Reader (table).sample (r.phase, position, r.frequency, settings.sampleRate, interpolation);
    };
    // A missing first table counts as silence, so the second still fades in from 0.
    const float a = tableA != nullptr ? readFrom (*tableA) : 0.0f;
    out = a;
    if (amount > 1.0e-5f && tableB != nullptr)
        out = a + (readFrom (*tableB) - a) * amount;
    endRead (r.increment);
}
