/*
 * Renders 64 frames of 2048 samples from the workspace's magnitudes and phases and brings them to
 * usable shape and level in place. Each frame is rendered with its peaks tamed, turned to match
 * its predecessor, scaled to a level target, limited, and finally held to a bounded step in
 * loudness. The order matters: the first stage records the RMS values from which the level targets
 * come, and the later stages work on finished samples. Silent or unusable frames are replaced by a
 * plain harmonic tone.
 */
#include "dsp/generators/AionFinishing.h"

#include "dsp/generators/AionMath.h"
#include "dsp/generators/FrameInverseFFT.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <limits>

namespace ORLUNE::Generators::Aion
{
namespace
{
// Indexed by world. A larger value lowers both the correlation floor and the blend scale, so
// alignFrames mixes less of the previous frame in.
constexpr float kWorldJitter[kWorldCount] = {0.008f, 0.035f, 0.015f, 0.035f, 0.025f, 0.04f, 0.018f, 0.018f, 0.04f};

// Non-finite samples become 0, then the mean is removed.
void sanitizeAndCentre (float* x) noexcept
{
    double sum = 0.0;
    for (int n = 0; n < kFrameSize; ++n)
    {
        // Written as a negated comparison so that NaN, which fails every comparison, is caught
        // along with infinity. It has to happen before the sum, or one bad sample would spoil the
        // mean and with it the whole frame.
        if (!(std::abs (x[n]) <= std::numeric_limits<float>::max()))
            x[n] = 0.0f;
        sum += (double)x[n];
    }
    const auto mean = (float)(sum * (1.0 / 2048.0));
    for (int n = 0; n < kFrameSize; ++n)
        x[n] -= mean;
}

struct Level
{
    float rms, peak;
};

// The maximum skips a NaN sample, but the squares carry it into the RMS, which is why unusable
// tests both.
Level levelOf (const float* x) noexcept
{
    double squares = 0.0;
    float peak = 0.0f;
    for (int n = 0; n < kFrameSize; ++n)
    {
        squares += (double)x[n] * (double)x[n];
        peak = std::max (peak, std::abs (x[n]));
    }
    return {(float)std::sqrt (squares * (1.0 / 2048.0)), peak};
}

void scaleFrame (float* x, float gain) noexcept
{
    for (int n = 0; n < kFrameSize; ++n)
        x[n] *= gain;
}

// An RMS below 1e-5 counts as silence, since scaling it up would mostly raise rounding noise.
bool unusable (Level level) noexcept
{
    return !std::isfinite (level.rms) || !std::isfinite (level.peak) || level.rms < 1.0e-5f;
}
} // namespace

FinishingLimits finishingLimits (const Setting& s) noexcept
{
    const float z = s[kZCoherence];
    const float jitter = kWorldJitter[s.world];
    const float safety = s[kProjectionSafety];
    // Edge Intensity permits sharper peaks; Projection Safety and Phase Topology ask for flatter
    // ones. The target stays within 4.3 to 7.8.
    const float crest = std::clamp (
        s.profile.crestBase + 0.18f * s[kEdgeIntensity] - 0.22f * safety - 0.08f * s[kPhaseTopology], 4.3f, 7.8f);
    // The ceiling runs from 0.972 (safety 0.2 or less) to 0.88 (safety 1). The lag limit is 8
    // samples at coherence 0, 40 at 0.5 and 72 at 1.
    return {crest, 0.995f - 0.115f * std::max (safety, 0.2f), std::clamp ((int)std::round (64.0f * z + 8.0f), 4, 96),
            0.22f - jitter, std::max (0.02f, 0.34f * z + 0.02f - 1.8f * jitter)};
}

// Brightness 0 gives 16 harmonics falling with exponent 1.53, brightness 1 gives 40 with exponent
// 1.18.
FallbackShape fallbackShape (const Setting& s, int frame) noexcept
{
    const float b = s[kBrightness];
    const float g = s[kHarmonicGravity];
    return {std::clamp ((int)std::round (24.0f * b + 16.0f), 8, 48), 1.18f + 0.35f * (1.0f - b),
            (0.9f + 0.1f * sin2pi ((float)frame / 63.0f)) * (0.55f + 0.45f * g)};
}

// Leaves magnitudes and phases untouched, so a frame can be rendered again after its phases were
// edited.
void renderFrameIFFT (const Workspace& w, int frame, float* out) noexcept
{
    FrameInverseFFT::fromPolar (&w.magnitudes[(size_t)frame * kBins], &w.phases[(size_t)frame * kBins], out);
}

void renderFallbackFrame (const Setting& s, float* out, int frame) noexcept
{
    const FallbackShape shape = fallbackShape (s, frame);
    // The scratch is shared by the calls on this thread, so it is cleared first; otherwise old
    // bins would sound along.
    auto& scratch = FrameInverseFFT::ofThisThread();
    std::fill (scratch.work.begin(), scratch.work.end(), 0.0f);
    for (int h = 1; h <= shape.harmonics; ++h)
        scratch.work[2 * (size_t)h] = shape.amplitude / std::pow ((float)h, shape.exponent);
    FrameInverseFFT::inverseInto (scratch, out);

    sanitizeAndCentre (out);
    const float peak = levelOf (out).peak;
    // Also true for NaN; the frame is then left as it is instead of being divided by its peak.
    if (!(peak > 0.0f))
        return;
    scaleFrame (out, 0.7f / peak);
    sanitizeAndCentre (out);
}

// Lowers the ratio of peak to RMS by moving phases alone, so the magnitude spectrum is kept. The
// edited phases stay in the workspace.
void renderWithCrestCorrection (const Setting& s, Workspace& w) noexcept
{
    const Genome& g = s.genome;
    const FinishingLimits limits = finishingLimits (s);
    const float T = limits.crestTarget;
    // At least 0.2, so some correction remains with Projection Safety at 0.
    const float P = std::max (s[kProjectionSafety], 0.2f);
    const float A = s[kLowBandAnchor];
    const bool bendTowardsSlope = s.phaseLaw == 0 || s.phaseLaw == 3;

    for (int k = 0; k < kFrames; ++k)
    {
        float* frame = w.frame (k);
        float* phase = w.phase (k);
        const float position = (float)k / 63.0f;
        renderFrameIFFT (w, k, frame);
        sanitizeAndCentre (frame);

        // At most two corrections; a frame already at or under the target leaves at once with its
        // phases unchanged.
        for (int pass = 0; pass < 2; ++pass)
        {
            const Level level = levelOf (frame);
            const float crest = level.peak / std::max (level.rms, 1.0e-8f);
            if (!std::isfinite (crest) || crest <= T)
                break;
            // The relative excess: a crest of 9 against a target of 6 gives 0.5.
            const float amount = clamp01 ((crest - T) / std::max (T, 1.0f));
            // The first and last bins are left out, since in a real signal they have no free
            // phase.
            for (int h = 1; h < kBins - 1; ++h)
            {
                const auto hf = (float)h;
                const float protection = 1.0f - ss ((hf - 8.0f) / 34.0f);
                if (A * protection > 0.92f)
                    continue;
                const float weight = ss ((hf - 18.0f) / 238.0f);
                // A fixed angle from bin to bin scatters the phases, so the partials no longer
                // peak at the same moment. The position term moves the goal gradually over the
                // frames.
                float goal = wrapPi (0.73f * g.phaseDrift + 2.3999631f * hf + 1.618034f * position);
                if (bendTowardsSlope)
                    goal += 0.35f * wrapPi (-kTwoPi * 0.0075f * hf * (position - 0.5f) - goal);
                const float d = wrapPi (goal - phase[h]);
                // A bin covers at most 42 % of the shortest way to its goal per pass, which limits
                // how far one correction can change the waveform.
                const float step =
                    std::clamp ((1.0f - 0.45f * (1.0f - protection) * s.imprint.aux1 * g.envelope[(size_t)h] * weight) *
                                    (1.0f - 0.75f * A * protection) * weight * amount * P,
                                0.0f, 0.42f);
                phase[h] += step * d;
                if (bendTowardsSlope)
                    phase[h] *= 1.0f - 0.18f * step;
            }
            renderFrameIFFT (w, k, frame);
            sanitizeAndCentre (frame);
        }
        // Measured before alignment; normaliseLevels takes its median and targets from these
        // values.
        w.frameRms[(size_t)k] = levelOf (frame).rms;
    }
}

// Works forwards, each frame against its already aligned predecessor, so frame 0 sets the
// reference and the order of k cannot be changed.
void alignFrames (const Setting& s, Workspace& w) noexcept
{
    const FinishingLimits limits = finishingLimits (s);
    const float z = s[kZCoherence];
    std::array<float, kFrameSize> rotated;

    const auto correlation = [] (const float* prev, const float* cur, int lag, double norm)
    {
        double sum = 0.0;
        // Needs a lag from 0 to one less than the frame size. Two plain loops replace a modulo per
        // sample; at lag 0 the second is empty.
        const int split = kFrameSize - lag; // i + lag wraps round from here
        for (int i = 0; i < split; ++i)
            sum += (double)prev[i] * (double)cur[i + lag];
        for (int i = split; i < kFrameSize; ++i)
            sum += (double)prev[i] * (double)cur[i + lag - kFrameSize];
        return sum / norm;
    };

    for (int k = 1; k < kFrames; ++k)
    {
        const float* prev = w.frame (k - 1);
        float* cur = w.frame (k);
        double prevEnergy = 0.0, curEnergy = 0.0;
        for (int i = 0; i < kFrameSize; ++i)
        {
            prevEnergy += (double)prev[i] * (double)prev[i];
            curEnergy += (double)cur[i] * (double)cur[i];
        }
        const double norm = std::max (1.0e-8, std::sqrt (prevEnergy * curEnergy));

        int bestLag = 0;
        // Starting from lag 0 with a strict comparison leaves the frame unturned on a tie. It also
        // covers an odd limit, where the steps of 2 skip 0.
        double best = correlation (prev, cur, 0, norm);
        for (int lag = -limits.lagLimit; lag <= limits.lagLimit; lag += 2)
        {
            // Brings negative lags into range: -40 becomes 2008.
            const int shift = ((lag % kFrameSize) + kFrameSize) % kFrameSize;
            const double rho = correlation (prev, cur, shift, norm);
            if (rho > best)
            {
                best = rho;
                bestLag = shift;
            }
        }
        if (bestLag != 0)
        {
            for (int i = 0; i < kFrameSize; ++i)
                rotated[(size_t)i] = cur[(i + bestLag) % kFrameSize];
            std::copy (rotated.begin(), rotated.end(), cur);
        }

        if (z > 0.65f)
        {
            const auto rho = (float)correlation (prev, cur, 0, norm);
            if (rho < limits.correlationFloor)
            {
                // At most 14 % of the previous frame is mixed in, and more the further the
                // correlation lies below its floor.
                const float m = std::clamp ((limits.correlationFloor - rho) * limits.blendScale * z, 0.0f, 0.14f);
                for (int i = 0; i < kFrameSize; ++i)
                    cur[i] += (prev[i] - cur[i]) * m;
            }
        }
        sanitizeAndCentre (cur);
    }
}

void normaliseLevels (const Setting& s, Workspace& w) noexcept
{
    const float z = s[kZCoherence];
    const float n = s[kNormMode];
    auto& rms = w.frameRms;
    // Invalid or tiny values are raised to a floor so that the sort and the median work on
    // ordinary numbers.
    for (auto& value : rms)
        if (!std::isfinite (value) || value < 1.0e-7f)
            value = 1.0e-7f;

    std::array<float, kFrames> sorted = rms;
    std::sort (sorted.begin(), sorted.end());
    // Middle of 64 sorted values. A few very loud or faint frames hardly move it, so they do not
    // set the gain for the rest.
    const float median = (sorted[31] + sorted[32]) * 0.5f;
    const float G = 0.185f / std::max (median, 1.0e-8f);

    std::array<float, kFrames> raw;
    for (int k = 0; k < kFrames; ++k)
    {
        const float r = std::clamp (rms[(size_t)k] * G, 0.075f, 0.26f);
        const float b =
            0.185f * (0.93f + 0.1f * sin2pi (0.72f * (float)k / 63.0f + 0.13f) + 0.04f * s.genome.levelSway);
        // Norm Mode 0 gives every frame 0.185. At 1, 65 % of the frame's deviation from the gentle
        // curve b survives: r = 0.26 with b = 0.185 gives about 0.234.
        raw[(size_t)k] = 0.185f + n * ((r - b) * 0.65f + b - 0.185f);
    }
    const auto at = [&raw] (int k) { return raw[(size_t)std::clamp (k, 0, kFrames - 1)]; };
    for (int k = 0; k < kFrames; ++k)
    {
        // The weights add up to 5.9. Reading from raw and writing to levelTargets keeps smoothed
        // values out of their neighbours' averages.
        const float smoothed =
            (0.45f * at (k - 2) + at (k - 1) + 3.0f * at (k) + at (k + 1) + 0.45f * at (k + 2)) / 5.9f;
        w.levelTargets[(size_t)k] = at (k) + z * (smoothed - at (k));
    }

    for (int k = 0; k < kFrames; ++k)
    {
        float* frame = w.frame (k);
        // Measured afresh, because the blending in alignFrames may have changed the level since
        // frameRms was stored.
        const float level = levelOf (frame).rms;
        if (!std::isfinite (level) || level < 1.0e-7f)
            renderFallbackFrame (s, frame, k);
        else
        {
            scaleFrame (frame, w.levelTargets[(size_t)k] / level);
            sanitizeAndCentre (frame);
        }
    }
}

// Every step that changes samples centres them and measures again, so the next test sees the
// current frame.
void applySafetyStage (const Setting& s, Workspace& w) noexcept
{
    const FinishingLimits limits = finishingLimits (s);
    const float Q = limits.ceiling;
    const float T = limits.crestTarget;

    for (int k = 0; k < kFrames; ++k)
    {
        float* x = w.frame (k);
        sanitizeAndCentre (x);
        Level level = levelOf (x);
        if (unusable (level) || !(level.peak > 0.0f))
        {
            renderFallbackFrame (s, x, k);
            level = levelOf (x);
        }
        if (level.peak > Q)
        {
            // The curve stays below Q before centring: a sample at 2Q becomes 0.964Q. Frames
            // within the ceiling skip it and keep their shape.
            for (int n = 0; n < kFrameSize; ++n)
                x[n] = Q * std::tanh (x[n] / Q);
            sanitizeAndCentre (x);
            level = levelOf (x);
        }
        const float crest = level.peak / std::max (level.rms, 1.0e-8f);
        if (std::isfinite (crest) && crest > 1.28f * T)
        {
            // Crests that get here exceed 1.28 T, so T / crest is below 0.79 and m comes out at
            // its lower bound: 82 % of the sample plus 18 % of its saturated copy.
            const float m = std::clamp (T / std::max (crest, 1.0f), 0.82f, 1.0f);
            for (int n = 0; n < kFrameSize; ++n)
                x[n] = m * x[n] + (1.0f - m) * std::tanh (0.85f * x[n]);
            sanitizeAndCentre (x);
            level = levelOf (x);
        }
        if (unusable (level) || level.peak > 1.25f)
            renderFallbackFrame (s, x, k);
    }
}

void limitLevelJumps (const Setting& s, Workspace& w) noexcept
{
    if (!(s.values[kZCoherence] > 0.65f))
        return;
    for (int k = 1; k < kFrames; ++k)
    {
        // Read after frame k - 1 was adjusted, so a correction carries on to the frames that
        // follow.
        const float before = levelOf (w.frame (k - 1)).rms;
        const float now = levelOf (w.frame (k)).rms;
        // Next to silence the ratio says nothing, so such pairs are left alone; NaN ends here too.
        if (!(before > 1.0e-5f && now > 1.0e-5f))
            continue;
        const float r = now / before;
        // A frame may have 0.72 to 1.38 times the RMS of its predecessor. A ratio of 2 gives a
        // factor of 0.69, a ratio of 0.5 gives 1.44.
        const float allowed = r < 0.72f ? 0.72f : std::min (r, 1.38f);
        const float factor = allowed / std::max (r, 1.0e-6f);
        if (std::abs (factor - 1.0f) > 0.001f)
        {
            scaleFrame (w.frame (k), factor);
            sanitizeAndCentre (w.frame (k));
        }
    }
}

void renderAndFinishFrames (const Setting& s, Workspace& w) noexcept
{
    renderWithCrestCorrection (s, w);
    alignFrames (s, w);
    normaliseLevels (s, w);
    applySafetyStage (s, w);
    limitLevelJumps (s, w);
}
} // namespace ORLUNE::Generators::Aion
