/*
 * Turns the unison settings into one record per voice: its detune position, pitch ratio, pan
 * gains, start phase and level. The work runs in passes: each voice is placed by mode, the
 * placements become ratios, gains and phases, and the levels are scaled by their summed power.
 * Chaos jitter for the whole stack is drawn before the first start phase, so turning phase
 * randomisation on or off leaves the jitter as it was. The seeded variants rewind the generator
 * before a layout that draws, and otherwise leave it untouched.
 */
#include "dsp/voice/UnisonLayoutEngine.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;

// Layout spread in cents per unit of detuneNorm, by mode.
constexpr std::array<double, 7> kSpreadCents{40.0, 110.0, 70.0, 60.0, 180.0, 25.0, 30.0};

// A draw of the generator mapped to [0, 1).
double unitDraw (std::mt19937& generator) noexcept
{
    // Dividing a 32-bit draw by 2^32 in double keeps the largest one below 1; in float it would
    // round up to 1.
    return (double)generator() * (1.0 / 4294967296.0);
}

struct Placement
{
    double detuneNorm = 0.0, pan = 0.0, level = 1.0, semitones = 0.0;
};

// Needs count of at least 2, since the position divides by count - 1; computeLayoutFixed returns
// early for a single voice. Only Chaos advances the generator.
Placement place (int mode, int i, int count, double blend, std::mt19937& generator) noexcept
{
    const auto lerp = [blend] (double a, double b) { return a + (b - a) * blend; };
    // Spaces the voices evenly from -1 to 1: five voices sit at -1, -0.5, 0, 0.5 and 1.
    const double x = 2.0 * i / (count - 1) - 1.0;
    const double a = std::abs (x);
    const double s = x < 0.0 ? -1.0 : 1.0;

    Placement p;
    switch (mode)
    {
    case 0: // Classic
        // The exponent bends the even spacing while keeping the sign and the outer voices. A voice
        // at 0.5 moves in to about 0.33 at blend 0 and out to about 0.55 at blend 1.
        p.detuneNorm = s * std::pow (a, lerp (1.6, 0.85));
        p.pan = x;
        p.level = (1.0 - a) * lerp (1.1, 0.7) + a * lerp (0.7, 1.1);
        break;

    case 1: // Hyper
        // The outer voices reach 0.9 at blend 0 and 1.7 at blend 1, so this position can exceed 1.
        p.detuneNorm = s * std::pow (a, lerp (2.4, 0.9)) * lerp (0.9, 1.7);
        p.pan = x * lerp (0.55, 1.0);
        p.level = (1.0 - a) * lerp (1.15, 0.65) + a * lerp (0.65, 1.15);
        break;

    case 2: // Diffused
    {
        const double sigma = lerp (0.2, 0.6);
        p.detuneNorm = s * std::sin (a * kPi / 2.0);
        p.pan = std::sin (132.0 * (double)(float)i);
        // A bell curve over the position. At blend 0 the outermost voices get exp(-12.5), nearly
        // silence; at blend 1 they get about 0.25.
        p.level = std::exp (-0.5 * (x / sigma) * (x / sigma));
        break;
    }

    case 3: // Binaural: pairs spread outwards, even voices left, odd voices right
    {
        // Integer division gives both voices of a pair the same width. Pair 0 is the widest and
        // later pairs move inwards: four voices give 1, 1, 0.67, 0.67.
        const double w = std::clamp (1.0 - (double)(i / 2) / (double)(count / 2 + 1), 0.0, 1.0);
        const double side = i % 2 == 0 ? -1.0 : 1.0;
        p.pan = side * std::pow (w, lerp (1.6, 0.8)) * lerp (0.6, 1.0);
        // Detune follows pan, so the left voices are flat and the right ones sharp.
        p.detuneNorm = lerp (0.7, 1.15) * p.pan;
        p.level = (1.0 - std::abs (p.pan)) * lerp (1.1, 0.8) + std::abs (p.pan) * lerp (0.8, 1.2);
        break;
    }

    case 4: // Chaos: three draws per voice jitter detune, pan and level
    {
        // Separate statements fix the order of the draws. All three are taken whatever the blend,
        // so moving it scales the jitter without shifting the draws of later voices.
        const double r1 = unitDraw (generator);
        const double r2 = unitDraw (generator);
        const double r3 = unitDraw (generator);
        p.detuneNorm = std::clamp (x + (2.0 * r1 - 1.0) * lerp (0.15, 0.9), -1.5, 1.5);
        p.pan = std::clamp (x + (2.0 * r2 - 1.0) * lerp (0.2, 1.0), -1.0, 1.0);
        const double even = 1.0 - 0.2 * a;
        p.level = even + ((0.7 + 0.6 * r3) - even) * blend;
        break;
    }

    case 5: // Shadow: octave voices around the unison voices
    {
        p.detuneNorm = x * lerp (0.35, 0.7);
        p.pan = x * lerp (0.35, 0.85);
        // With two voices, voice 0 stays on the root and only an upper octave is added; from three
        // voices on, the first and last become the lower and upper octaves.
        if (count == 2)
            p.semitones = i == 1 ? 12.0 : 0.0;
        else
            p.semitones = i == 0 ? -12.0 : (i == count - 1 ? 12.0 : 0.0);
        p.level = p.semitones != 0.0 ? blend : 1.0;
        break;
    }

    default: // Fifth: root, fifth, octave
    {
        p.detuneNorm = x * lerp (0.25, 0.6);
        p.pan = (i % 2 == 0 ? -1.0 : 1.0) * lerp (0.6, 0.9);
        // The pattern repeats every three voices, so a pair has a root and a fifth but no octave.
        switch (i % 3)
        {
        case 0:
            p.level = lerp (1.15, 0.8);
            break;
        case 1:
            p.level = lerp (0.85, 1.1);
            p.semitones = 7.0;
            break;
        default:
            p.level = lerp (0.7, 0.95);
            p.semitones = 12.0;
            break;
        }
        break;
    }
    }
    p.level = std::max (p.level, 0.0);
    return p;
}
} // namespace

UnisonLayoutEngine::UnisonLayoutEngine()
{
    // Replaces the fixed member seeds, so until the next reseed the drawn layouts start from the
    // clock value.
    reseed (juce::Time::getMillisecondCounter());
}

void UnisonLayoutEngine::computeLayoutFixed (const UnisonCoreParams& params, Layout& layout, int& count,
                                             std::mt19937& generator) noexcept
{
    count = std::clamp (params.voiceCount, 1, kMaxVoices);
    // A single voice takes the default record and draws nothing, which also keeps count - 1 from
    // being zero in place.
    if (params.voiceCount < 2)
    {
        layout[0] = UnisonVoiceDSPState{};
        return;
    }

    const double detune = std::clamp ((double)params.detune, 0.0, 1.0);
    const double spread = std::clamp ((double)params.spread, 0.0, 1.0);
    const double blend = std::clamp ((double)params.blend, 0.0, 1.0);
    const double phaseRandom = std::clamp ((double)params.phaseRandom, 0.0, 1.0);
    const int mode = std::clamp (params.mode, 0, 6);

    std::array<Placement, kMaxVoices> placements;
    for (int i = 0; i < count; ++i)
        placements[(size_t)i] = place (mode, i, count, blend, generator);

    // Classic randomises over half the range; Chaos over one and a half times, capped at 1: 0.4
    // becomes 0.6 and 0.8 becomes 1.
    double phaseAmount = phaseRandom;
    if (mode == 0)
        phaseAmount = 0.5 * phaseRandom;
    else if (mode == UnisonCoreParams::kChaosMode)
        phaseAmount = std::min (1.0, 1.5 * phaseRandom);

    double power = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const Placement& p = placements[(size_t)i];
        UnisonVoiceDSPState& r = layout[(size_t)i];

        const double interval = std::exp2 (p.semitones / 12.0);
        r.detuneNorm = (float)p.detuneNorm;
        r.intervalRatio = (float)interval;
        // In Classic at detune 0.5, a voice at position 1 is 20 cents sharp, a ratio of about
        // 1.0116. UnisonStack does not read this ratio; it works from detuneNorm and intervalRatio
        // with its own spread table.
        r.pitchRatio = (float)(std::exp2 (p.detuneNorm * kSpreadCents[(size_t)mode] * detune / 1200.0) * interval);

        const double q = p.pan * spread;
        // Maps pan -1..1 to an angle of 0..pi/2, so the squared gains sum to 1; a centred voice
        // gets about 0.707 on both sides.
        const double theta = q < -1.0 ? 0.0 : (std::min (q, 1.0) + 1.0) * kPi / 4.0;
        r.gainL = (float)std::cos (theta);
        r.gainR = (float)std::sin (theta);

        r.phaseOffset = phaseAmount > 1.0e-6 ? (float)(unitDraw (generator) * 2.0 * kPi * phaseAmount) : 0.0f;
        r.level = (float)p.level;
        power += p.level * p.level;
    }

    // Scales the levels so that their squares sum to 1; three equal voices get about 0.577 each.
    const double scale = power > 1.0e-8 ? 1.0 / std::sqrt (power) : 0.0;
    for (int i = 0; i < count; ++i)
    {
        UnisonVoiceDSPState& r = layout[(size_t)i];
        // Equal levels replace a stack that would be almost silent: two Diffused voices at blend 0
        // have a summed power near 3e-11 and get 0.707 each.
        r.level = power > 1.0e-8 ? (float)(placements[(size_t)i].level * scale) : (float)(1.0 / std::sqrt (count));
    }
}

void UnisonLayoutEngine::computeLayout (const UnisonCoreParams& params, std::vector<UnisonVoiceDSPState>& layout)
{
    Layout fixed{};
    int count = 1;
    computeLayoutFixed (params, fixed, count, generator);
    layout.resize ((size_t)count);
    std::copy_n (fixed.begin(), count, layout.begin());
}

void UnisonLayoutEngine::computeLayoutFromSeed (const UnisonCoreParams& params,
                                                std::vector<UnisonVoiceDSPState>& layout)
{
    if (layoutDraws (params))
        generator = seeded;
    computeLayout (params, layout);
}

void UnisonLayoutEngine::computeLayoutFixedFromSeed (const UnisonCoreParams& params, Layout& layout, int& count,
                                                     std::mt19937& generator, const std::mt19937& seeded) noexcept
{
    if (layoutDraws (params))
        generator = seeded;
    computeLayoutFixed (params, layout, count, generator);
}

// Must be true whenever computeLayoutFixed would draw, or recomputed layouts would differ. A true
// result without a draw, possible in Classic just above the threshold, only causes a needless
// rewind.
bool UnisonLayoutEngine::layoutDraws (const UnisonCoreParams& params) noexcept
{
    return params.voiceCount >= 2 &&
           (params.phaseRandom > 1.0e-6f || std::clamp (params.mode, 0, 6) == UnisonCoreParams::kChaosMode);
}
