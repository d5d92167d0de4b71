/*
 * Turns envelope times into per-sample coefficients and runs a stage machine on them.
 * setParameters fills the spare record and then switches the active pointer, while getNextSample
 * and advance both move the envelope through step with the active record. Progress lives in stage,
 * level and stageSamples rather than in the record, so parameters can change in the middle of a
 * note.
 */
#include "dsp/voice/OrluneDahdrs.h"

#include <algorithm>
#include <cmath>

namespace ORLUNE::Envelopes
{
namespace
{
// An exponential only approaches its target, so decay and release need a distance at which they
// count as finished.
constexpr float kStageEndThreshold = 1.0e-5f;
} // namespace

DahdsrCoefficients DahdsrCoefficients::make (float delaySec, float attackSec, float holdSec, float decaySec,
                                             float sustain, float releaseSec, float curve, double sampleRate) noexcept
{
    const auto rate = (float)sampleRate;

    DahdsrCoefficients c;
    c.delaySec = delaySec;
    c.attackSec = attackSec;
    c.holdSec = holdSec;
    c.decaySec = decaySec;
    c.sustain = sustain;
    c.releaseSec = releaseSec;
    c.curve = curve;

    c.delaySamples = (int64_t)std::floor (delaySec * rate + 0.5f);
    c.holdSamples = (int64_t)std::floor (holdSec * rate + 0.5f);
    // An attack of 0 s gives an infinite step, which step cuts to level 1 on the first attack
    // sample.
    c.attackStep = 1.0f / (attackSec * rate);
    // Curve 0 gives exponent 1, a straight ramp; curve 1 gives 0.1, a fast early rise.
    c.curveExponent = std::pow (10.0f, -curve);

    if (rate > 0.0f)
    {
        // After decaySec the distance to sustain has shrunk to exp(-5), about 0.7 %, so the stage
        // itself runs on past that time. The minimum of one sample avoids dividing by 0.
        c.decayFactor = std::exp (-5.0f / std::max (decaySec * rate, 1.0f));
        c.releaseFactor = std::exp (-5.0f / std::max (releaseSec * rate, 1.0f));
    }
    return c;
}

OrluneDahdrs::OrluneDahdrs() noexcept
{
    prepare (sampleRate);
}

void OrluneDahdrs::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    const DahdsrCoefficients& r = *active;
    setParameters (r.delaySec, r.attackSec, r.holdSec, r.decaySec, r.sustain, r.releaseSec, r.curve);

    stage = Idle;
    level = 0.0f;
    stageSamples = 0;
    samplesRun.store (0, std::memory_order_relaxed);
    lastOutput.store (0.0f, std::memory_order_relaxed);
}

void OrluneDahdrs::changeSampleRate (double newSampleRate) noexcept
{
    // Written as a negation so that NaN is rejected too.
    if (!(newSampleRate > 0.0))
        return;

    // Needs the old rate, so it comes before the assignment. From 48000 to 96000 the ratio is 2,
    // and 480 delay samples already spent become 960.
    const double ratio = sampleRate > 0.0 ? newSampleRate / sampleRate : 1.0;
    sampleRate = newSampleRate;
    const DahdsrCoefficients& r = *active;
    setParameters (r.delaySec, r.attackSec, r.holdSec, r.decaySec, r.sustain, r.releaseSec, r.curve);

    stageSamples = std::llround ((double)stageSamples * ratio);
    samplesRun.store (std::llround ((double)samplesRun.load (std::memory_order_relaxed) * ratio),
                      std::memory_order_relaxed);
}

void OrluneDahdrs::setParameters (float delaySec, float attackSec, float holdSec, float decaySec, float sustain,
                                  float releaseSec, float curve) noexcept
{
    // The record being read is never the one written, so callers may pass values taken from the
    // active record.
    DahdsrCoefficients& target = active == &records[0] ? records[1] : records[0];
    target = DahdsrCoefficients::make (delaySec, attackSec, holdSec, decaySec, sustain, releaseSec, curve, sampleRate);
    active = &target;
}

void OrluneDahdrs::noteOn() noexcept
{
    stageSamples = 0;
    level = 0.0f;
    samplesRun.store (0, std::memory_order_relaxed);
    stage = Delay;
}

void OrluneDahdrs::noteOff() noexcept
{
    // A release during Delay starts at level 0 and ends on the next sample.
    if (stage != Idle)
        stage = Release;
}

float OrluneDahdrs::step (const DahdsrCoefficients& r, bool evaluate) noexcept
{
    float out = 0.0f;
    switch (stage)
    {
    case Idle:
        break;

    case Delay:
        level = 0.0f;
        // The count rises before the test, so a delay of 0 still takes one silent sample, as a
        // delay of 1 does.
        if (++stageSamples >= r.delaySamples)
        {
            stage = Attack;
            level = 0.0f;
        }
        break;

    case Attack:
        level += r.attackStep;
        if (level >= 1.0f)
        {
            level = 1.0f;
            stage = Hold;
            stageSamples = 0;
        }
        if (evaluate)
            out = std::pow (std::clamp (level, 0.0f, 1.0f), r.curveExponent);
        break;

    case Hold:
        level = 1.0f;
        out = 1.0f;
        if (++stageSamples >= r.holdSamples)
            stage = Decay;
        break;

    case Decay:
        level = (level - r.sustain) * r.decayFactor + r.sustain;
        if (std::abs (level - r.sustain) < kStageEndThreshold)
        {
            level = r.sustain;
            stage = Sustain;
        }
        out = level;
        break;

    case Sustain:
        // Read again on each sample, so a changed sustain level applies at once.
        level = r.sustain;
        out = level;
        break;

    case Release:
        level *= r.releaseFactor;
        if (level < kStageEndThreshold)
        {
            level = 0.0f;
            stage = Idle;
        }
        else
        {
            out = level;
        }
        break;

    default:
        level = 0.0f;
        break;
    }

    return out;
}

float OrluneDahdrs::getNextSample() noexcept
{
    // Only this thread writes the count: a plain increment, no locked read-modify-write.
    samplesRun.store (samplesRun.load (std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    float out = step (*active, true);
    // Clamping alone would let NaN through.
    out = std::isfinite (out) ? std::clamp (out, 0.0f, 1.0f) : 0.0f;
    lastOutput.store (out, std::memory_order_relaxed);
    return out;
}

void OrluneDahdrs::advance (int samples) noexcept
{
    if (samples <= 0)
        return;
    const DahdsrCoefficients& r = *active;
    // Leaves one sample for getNextSample to count: 64 samples add 63 here, and the loop takes at
    // most 63 steps.
    samplesRun.store (samplesRun.load (std::memory_order_relaxed) + samples - 1, std::memory_order_relaxed);
    for (int i = 1; i < samples && stage != Idle; ++i)
    {
        if (stage == Sustain)
        {
            level = r.sustain; // what every sample of the stage sets
            break;
        }
        step (r, false);
    }
    getNextSample();
}

float OrluneDahdrs::getModulationValue() const noexcept
{
    // During the attack level is still the linear ramp, so the curve is applied here as in step.
    if (stage == Attack)
        return std::pow (level, active->curveExponent);
    return std::clamp (level, 0.0f, 1.0f);
}
} // namespace ORLUNE::Envelopes
