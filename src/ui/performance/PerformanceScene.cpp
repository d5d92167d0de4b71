/*
 * Keeps a small grid of energy that telemetry and time both feed, and turns each telemetry frame
 * into the values the page is drawn from. A frame sets the audio state, envelopes, motion and
 * macro targets, makes its deposits and then derives the look values, so the later steps read what
 * the earlier ones stored. Between frames, advance glides the macros, moves the pulses, fades and
 * spreads the grid and adds fresh deposits on top. Both paths write through depositEnergy, which
 * limits position, amount and cell level. Grid size and energyField and scratchField must change
 * together, because the spreading step swaps the two buffers.
 */
#include "ui/performance/PerformanceScene.h"

#include "ui/foundation/drawing/UnitClamp.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float twoPi = 6.283185307179586f;

using orlune::ui::finiteClamp01;

float fraction (float value) noexcept
{
    // Wraps onto the field from either side: 1.2 becomes 0.2 and -0.25 becomes 0.75.
    return value - std::floor (value);
}

// Both tables are indexed by quality tier, so they need one entry for each of the tiers 0 to 3.
constexpr std::array<int, 4> particleCounts{44, 74, 104, 142};
constexpr std::array<int, 4> nodeCounts{14, 24, 34, 44};
} // namespace

PerformanceScene::PerformanceScene()
    : macros (initialMacros), macroTargets (initialMacros)
{
    // Steps of 0.731 radians give each macro its own phase, so the deposits of moving macros don't
    // swing in unison.
    for (size_t k = 0; k < macroPhases.size(); ++k)
        macroPhases[k] = 0.731f * (float)(k + 1);
    // scratchField takes its size from energyField; advance writes it with the same indices.
    energyField.assign ((size_t)(gridWidth * gridHeight), 0.0f);
    scratchField.assign (energyField.size(), 0.0f);
    // Room for the full count up front, so addPulse does not reallocate while the scene runs.
    pulses.reserve (maxPulses);
}

float PerformanceScene::nextRandom() noexcept
{
    // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The sequence depends on
    // rng alone, so equal seeds give equal pulses for the same calls.
    rng = rng * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, and dividing by 2^24 keeps the result at or above 0
    // and below 1.
    return (float)(rng >> 8) * (1.0f / 16777216.0f);
}

void PerformanceScene::addPulse (const Pulse& pulse)
{
    // New pulses go to the back and expiry keeps the order, so the front is the oldest one and
    // makes way when the list is full.
    if ((int)pulses.size() >= maxPulses)
        pulses.erase (pulses.begin());
    pulses.push_back (pulse);
}

void PerformanceScene::depositEnergy (float x, float y, float amount, float radius)
{
    const float cx = (float)(gridWidth - 1) * finiteClamp01 (x);
    const float cy = (float)(gridHeight - 1) * finiteClamp01 (y);
    // The radius is measured in cells of the width and used for rows too. On an 80-wide grid x =
    // 0.5 and radius 0.065 give a centre of 39.5 and r = 5.2, so columns 34 to 45 are visited. The
    // lower limit of one cell also keeps the divisions by r valid.
    const float r = std::max (1.0f, (float)gridWidth * (std::isfinite (radius) ? radius : 0.0f));
    const int firstColumn = std::max (0, (int)std::floor (cx - r));
    const int lastColumn = std::min (gridWidth - 1, (int)std::ceil (cx + r));
    const int firstRow = std::max (0, (int)std::floor (cy - r));
    const int lastRow = std::min (gridHeight - 1, (int)std::ceil (cy + r));
    if (firstColumn > lastColumn || firstRow > lastRow)
        return;

    // A negative or non-finite amount adds nothing; a deposit can only raise a cell, by 1.2 at
    // most.
    const float a = std::isfinite (amount) ? std::clamp (amount, 0.0f, 1.2f) : 0.0f;
    for (int j = firstRow; j <= lastRow; ++j)
    {
        const float dy = ((float)j - cy) / r;
        auto* row = energyField.data() + (size_t)j * (size_t)gridWidth;
        for (int i = firstColumn; i <= lastColumn; ++i)
        {
            const float dx = ((float)i - cx) / r;
            // d is the squared distance with the rim at 1, so no square root is needed. The
            // squared falloff reaches zero smoothly at the rim: halfway out, d is 0.25 and the
            // cell gets 0.5625 of the amount.
            const float d = dx * dx + dy * dy;
            if (d < 1.0f)
                row[i] = std::min (maxCellEnergy, row[i] + (1.0f - d) * (1.0f - d) * a);
        }
    }
}

void PerformanceScene::applyTelemetryFrame (const PerformanceVisualTelemetryFrame& frame)
{
    lastSequence = frame.sequence;
    const auto& o1 = frame.osc1;
    const auto& o2 = frame.osc2;
    // Both oscillators count equally, so a lane active in only one of them reaches half.
    const auto mean = [&o1, &o2] (size_t k) { return 0.5f * (o1[k] + o2[k]); };

    auto& a = audio;
    a.amplitude = finiteClamp01 (0.55f * frame.rmsLevel + 0.45f * finiteClamp01 (mean (0)));
    a.cutoff = finiteClamp01 (mean (3));
    a.resonance = finiteClamp01 (mean (4));
    a.fmActivity = finiteClamp01 (0.25f * (o1[5] + o1[16] + o2[5] + o2[16]));
    a.warp = finiteClamp01 (mean (6));
    a.mutate = finiteClamp01 (mean (7));
    a.unisonSpread = finiteClamp01 (0.25f * (o1[8] + o1[11] + o2[8] + o2[11]));
    a.unisonVoices = finiteClamp01 (mean (9));
    if (frame.hasParallax)
    {
        a.parallaxWidth = finiteClamp01 (frame.parallaxUnipolar[0]);
        a.parallaxDepth = finiteClamp01 (frame.parallaxUnipolar[1]);
        a.parallaxOffsetA = frame.parallaxBipolar[1];
        a.parallaxOffsetB = frame.parallaxBipolar[2];
    }
    else
    {
        a.parallaxWidth = a.unisonSpread;
        a.parallaxDepth = 0.0f;
        a.parallaxOffsetA = a.amplitude;
        a.parallaxOffsetB = a.unisonSpread;
    }
    const auto& rr = frame.rerarera;
    a.rerareraGate = frame.hasRerarera && rr.modeFlags[0] == 1 ? finiteClamp01 (rr.level) : 0.0f;
    a.modWheel = finiteClamp01 (frame.modWheel);
    // The wheel arrives as 0..1 with its rest at 0.5: 0.5 gives 0 and 0.75 gives 0.5. A non-finite
    // value counts as rest.
    a.bend = std::isfinite (frame.pitchBend) ? std::clamp (2.0f * frame.pitchBend - 1.0f, -1.0f, 1.0f) : 0.0f;
    a.transient = finiteClamp01 (0.42f * frame.peakLevel + 0.38f * finiteClamp01 (std::max (o1[20], o2[20])) +
                                 0.2f * finiteClamp01 (std::max (o1[19], o2[19])));
    a.warpActivity = finiteClamp01 (mean (17));
    a.mutateActivity = finiteClamp01 (mean (18));
    // Cleared for each frame, so the event value stands only for a frame that brings a new
    // counter.
    a.rerareraEvent = 0.0f;

    // Any difference counts, not just a higher number, so a counter that wraps or restarts is
    // still noticed. Several events between two frames make one pulse.
    if (frame.hasRerarera && rr.eventCounter != lastRerareraEvent)
    {
        lastRerareraEvent = rr.eventCounter;
        a.rerareraEvent = finiteClamp01 (0.65f * rr.level + 0.35f);
        Pulse pulse;
        pulse.x = fraction (finiteClamp01 (rr.progress));
        pulse.strength = std::min (0.8f, 1.4f + rr.level + 0.45f * rr.xy[0]);
        pulse.speed = std::min (0.65f, 0.55f + 0.45f * rr.xy[0]);
        pulse.life = 1.1f + 0.4f * nextRandom();
        addPulse (pulse);
    }

    // Only a rising amplitude counts. From 0.2 to 0.35 the rise is 0.9, and the envelope then
    // falls by 15 percent per applied frame: 0.9, 0.765, 0.65. previousAmplitude may be stored
    // only after the rise is taken, or the rise would be zero.
    const float rise = std::min (1.0f, 6.0f * std::max (0.0f, a.amplitude - previousAmplitude));
    attackEnvelope = std::max (rise, 0.85f * attackEnvelope);
    previousAmplitude = a.amplitude;
    energyEnvelope = std::max (finiteClamp01 (0.6f * attackEnvelope + 0.5f * a.amplitude), 0.95f * energyEnvelope);

    // The weights of each motion value add up to 1, so inputs in 0..1 use the whole range.
    // motionEnergy reads motionA and has to follow it.
    motionA = finiteClamp01 (0.3f * a.fmActivity + 0.12f * a.warp + 0.24f * a.warpActivity + 0.1f * a.mutate +
                             0.24f * a.mutateActivity);
    motionB = finiteClamp01 (0.38f * a.parallaxWidth + 0.27f * a.parallaxDepth + 0.35f * a.unisonSpread);
    motionEnergy = finiteClamp01 (0.46f * motionA + 0.24f * a.rerareraGate + 0.3f * a.rerareraEvent);

    // Only the targets move here; advance brings the macros to them gradually.
    for (size_t k = 0; k < macroTargets.size(); ++k)
        macroTargets[k] = finiteClamp01 (frame.macros[k]);

    depositEnergy (0.5f + 0.22f * a.bend, 0.5f + 0.3f * (a.cutoff - 0.5f),
                   0.035f + 0.18f * a.amplitude + 0.08f * a.transient + 0.1f * a.modWheel,
                   0.055f + 0.03f * a.parallaxWidth + 0.02f * a.parallaxDepth);
    depositEnergy (0.5f + 0.36f * (a.cutoff - 0.5f), 0.5f, 0.24f * a.resonance + 0.025f * a.transient,
                   0.032f + 0.022f * a.resonance);
    depositEnergy (0.18f + 0.64f * a.mutate, 0.3f + 0.4f * a.warp, 0.28f * motionA + 0.08f * a.fmActivity,
                   0.04f + 0.03f * motionEnergy);
    depositEnergy (0.5f + 0.22f * (a.parallaxOffsetB - a.parallaxOffsetA), 0.64f + 0.16f * a.parallaxDepth,
                   0.42f * a.parallaxWidth + 0.35f * a.parallaxDepth, 0.075f + 0.07f * a.unisonVoices);
    if (a.rerareraGate > 0.001f)
        depositEnergy (rr.progress, 0.74f - 0.22f * rr.xy[0], 0.95f * a.rerareraGate + 0.8f * a.rerareraEvent,
                       0.05f + 0.05f * rr.xy[0]);

    // Comes last because the look values read the audio state and energyEnvelope of this same
    // frame.
    computeVisualFunctions (frame);
}

void PerformanceScene::computeVisualFunctions (const PerformanceVisualTelemetryFrame& frame)
{
    const auto& a = audio;
    // Macros are numbered from 1 here, so macro (2) reads frame.macros[1]. These are the frame's
    // own values, not the gliding ones, so the look follows a macro at once.
    const auto macro = [&frame] (int n) { return finiteClamp01 (frame.macros[(size_t)(n - 1)]); };
    auto& l = look;
    // In this and the similar lines the macro is a floor: with warp at 0.5 the sound gives 0.35,
    // so macro 2 at 0.6 wins and at 0.2 changes nothing.
    l.morph = finiteClamp01 (std::max (0.7f * a.warp, macro (2)));
    l.energy = finiteClamp01 (std::max (1.05f * a.amplitude, macro (3)) + 0.2f * macro (8) + 0.1f * macro (1));
    l.texture = macro (4);
    l.space = finiteClamp01 (
        std::max (0.7f * std::max (a.unisonSpread, a.parallaxWidth) + 0.3f * a.parallaxDepth, macro (5)));
    l.flow = finiteClamp01 (0.4f * energyEnvelope + std::max (0.7f * a.rerareraGate + 0.3f * a.modWheel, macro (6)));
    l.chaos = finiteClamp01 (std::max (0.55f * a.mutate + 0.2f * a.warp, macro (7)));
    // At amplitude 0.5 with the wheel and offset at 0 this is 0.96. The clamp matters once the
    // brightness offset pushes the sum out of range.
    l.exposureTarget = std::clamp (0.82f + 0.28f * a.amplitude + 0.14f * a.modWheel + brightnessOffset, 0.6f, 1.35f);
    l.bloomTarget = std::clamp (0.26f + 0.16f * a.transient + 0.08f * a.modWheel + 0.65f * bloomAmountOffset +
                                    (frame.hasParallax ? 0.13f * finiteClamp01 (frame.parallaxUnipolar[2]) : 0.0f),
                                0.08f, 0.56f);
    l.shimmer =
        finiteClamp01 (0.3f * a.mutateActivity + 0.4f * a.fmActivity + 0.4f * a.warpActivity + 0.12f * macro (1));
    l.glintEnergy = finiteClamp01 (0.6f * a.transient + 0.4f * a.rerareraEvent + 0.1f * macro (1));
    l.pulseEnergy = finiteClamp01 (a.rerareraEvent + 0.5f * a.rerareraGate);
    l.overlaySpread = finiteClamp01 (0.6f * a.parallaxWidth + 0.4f * a.unisonSpread);
    l.overlayDepth = finiteClamp01 (a.parallaxDepth);
    exposure = std::clamp (l.exposureTarget, 0.35f, 2.2f);
    bloomStrength = std::clamp (l.bloomTarget, 0.0f, 2.0f);
}

void PerformanceScene::resetFromFrame (const PerformanceVisualTelemetryFrame& frame)
{
    pulses.clear();
    std::fill (energyField.begin(), energyField.end(), 0.0f);
    std::fill (scratchField.begin(), scratchField.end(), 0.0f);
    pulseClock = 0.0f;
    // Marks the frame's event as seen before the frame is applied; otherwise an old event would
    // send out a pulse on every reset.
    lastRerareraEvent = frame.hasRerarera ? frame.rerarera.eventCounter : 0u;
    lastSequence = frame.sequence;
    // Macros and targets start equal, so there is no glide and no burst of macro deposits after a
    // reset.
    for (size_t k = 0; k < macros.size(); ++k)
        macros[k] = macroTargets[k] = finiteClamp01 (frame.macros[k]);
    macroVelocity.fill (0.0f);
    applyTelemetryFrame (frame);
}

void PerformanceScene::advance (double seconds)
{
    // After a stall the scene moves on by 50 ms at most instead of jumping, and a non-finite step
    // counts as no time.
    const float dt = std::isfinite (seconds) ? (float)std::clamp (seconds, 0.0, 0.05) : 0.0f;
    time += dt;
    const auto t = (float)time;

    // The exponential makes the glide independent of the frame rate: one step of 1/60 s closes
    // about 9 percent of the gap, and two half steps close as much as one whole.
    const float k = finiteClamp01 (1.0f - std::exp (-5.6f * dt));
    for (size_t m = 0; m < macros.size(); ++m)
    {
        const float old = macros[m];
        macros[m] = old + (macroTargets[m] - old) * k;
        // The lower limit avoids a division by zero; with dt at 0 the macro has not moved and its
        // velocity is 0.
        macroVelocity[m] = (macros[m] - old) / std::max (0.0001f, dt);
    }

    for (auto& pulse : pulses)
    {
        pulse.age += dt;
        pulse.x = fraction (pulse.x + pulse.speed * dt);
        const float fade = finiteClamp01 (1.0f - pulse.age / pulse.life);
        depositEnergy (pulse.x, 0.52f + 0.22f * std::sin (twoPi * (1.65f * pulse.x + 0.18f)),
                       pulse.strength * fade * 0.12f, 0.04f + 0.018f * fade);
    }
    // Runs before the heartbeat adds a pulse, so expired ones don't use up places in the list.
    // remove_if keeps the order addPulse depends on.
    pulses.erase (std::remove_if (pulses.begin(), pulses.end(), [] (const Pulse& p) { return p.age >= p.life; }),
                  pulses.end());

    // At this rate energy halves in about half a second.
    const float decay = std::exp (-1.35f * dt);
    for (auto& cell : energyField)
        cell *= decay;
    const int w = gridWidth, h = gridHeight;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
        {
            const auto at = (size_t)(j * w + i);
            // Border cells lack a neighbour, so they skip the spreading and fade a second time,
            // which draws the energy down towards the edges. Inside, the weights 0.82 and four
            // times 0.045 add up to 1: spreading moves energy without adding any.
            if (i == 0 || j == 0 || i == w - 1 || j == h - 1)
                scratchField[at] = energyField[at] * decay;
            else
                scratchField[at] = 0.82f * energyField[at]
                                   + 0.045f * (energyField[at - 1] + energyField[at + 1] + energyField[at - (size_t)w]
                                               + energyField[at + (size_t)w]);
        }
    // The pass reads one buffer and writes the other, so no cell sees a neighbour that is already
    // updated. Swapping makes the result current without a copy.
    energyField.swap (scratchField);

    // A faint, wide deposit that wanders slowly around the middle and keeps the field alive
    // without sound.
    depositEnergy (0.5f + 0.36f * std::sin (0.11f * t), 0.5f + 0.2f * std::sin (0.17f * t + 1.7f), 0.007f, 0.14f);

    pulseClock += dt;
    if (pulseClock >= heartbeatSeconds)
    {
        // Subtracting keeps the overshoot, so the beat does not drift: 0.476 leaves 0.00725. A
        // step is far shorter than a beat, so one check per call is enough.
        pulseClock -= heartbeatSeconds;
        Pulse pulse;
        pulse.x = fraction (0.21f * t + 0.08f * nextRandom());
        pulse.strength = std::min (0.8f, 0.75f + 0.35f * macros[5]);
        pulse.speed = std::min (0.65f, 0.38f + 0.25f * macros[2]);
        pulse.life = 1.1f + 0.4f * nextRandom();
        addPulse (pulse);
        depositEnergy (pulse.x, 0.52f + 0.16f * std::sin (twoPi * pulse.x), 1.2f, 0.065f);
    }

    const auto& a = audio;
    // Below these levels the sound adds nothing, and a silent scene rests on its pulses and the
    // wandering deposit.
    if (a.amplitude > 0.003f || a.modWheel > 0.003f || motionA > 0.003f)
    {
        depositEnergy (0.5f + 0.22f * a.bend, 0.48f + 0.26f * (a.cutoff - 0.5f),
                       0.08f * a.amplitude * (1.0f + 0.8f * a.modWheel), 0.06f + 0.025f * motionB);
        depositEnergy (0.28f + 0.42f * motionEnergy, 0.58f + 0.2f * std::sin (1.2f * t), 0.1f * motionA,
                       0.045f + 0.02f * motionEnergy);
    }

    for (size_t m = 0; m < macros.size(); ++m)
    {
        // Uses the velocity of this step, so a macro lights the field only while it glides. Macros
        // 0 to 3 glow on the left and 4 to 7 on the right, at heights from 0.0625 to 0.9375. The
        // first amount reaches the limit of 1.2 at a velocity of 0.1 per second.
        const float v = std::abs (macroVelocity[m]);
        if (v <= 0.005f)
            continue;
        depositEnergy (m < 4 ? 0.18f : 0.82f, 0.0625f + 0.125f * (float)m, 12.0f * v, 0.075f + 0.04f * macros[m]);
        depositEnergy (0.15f + 0.7f * macros[m], 0.5f + 0.2f * std::sin (t + macroPhases[m]), 7.0f * v, 0.08f);
    }

    refreshCounts();
}

void PerformanceScene::refreshCounts()
{
    // qualityTier is public, so it is clamped again before it indexes the tables.
    const auto tier = (size_t)std::clamp (qualityTier, 0, 3);
    particleCount = particleCounts[tier];
    nodeCount = nodeCounts[tier];
    strandCount = 7;
}

void PerformanceScene::resizeFieldForTier()
{
    const int width = qualityTier >= 2 ? 128 : 80;
    const int height = qualityTier >= 2 ? 72 : 45;
    // A change between tiers 0 and 1, or 2 and 3, keeps the field's energy.
    if (width == gridWidth && height == gridHeight)
        return;
    gridWidth = width;
    gridHeight = height;
    energyField.assign ((size_t)(width * height), 0.0f);
    scratchField.assign (energyField.size(), 0.0f);
}

void PerformanceScene::setQualityTier (int tier)
{
    qualityTier = std::clamp (tier, 0, 3);
    resizeFieldForTier();
    refreshCounts();
}

void PerformanceScene::reseedAndClear()
{
    // Each call steps the seed and restarts the random sequence from it, so the seed in the
    // readout identifies the sequence in use.
    seed = seed * 1664525u + 1013904223u;
    rng = seed;
    std::fill (energyField.begin(), energyField.end(), 0.0f);
    std::fill (scratchField.begin(), scratchField.end(), 0.0f);
    pulses.clear();
    time = 0.0;
    pulseClock = 0.0f;
    audio = {};
    motionA = motionB = motionEnergy = 0.0f;
    lastSequence = 0;
    // With 0 as the last event, the next applied frame with another counter sends a pulse, unless
    // resetFromFrame takes that frame first.
    lastRerareraEvent = 0;
    exposure = 0.92f;
    bloomStrength = 0.45f;
    macros = macroTargets = initialMacros;
    macroVelocity.fill (0.0f);
}

PerformanceSceneReadout PerformanceScene::readout() const
{
    // Returned by value, so the reader holds no reference to the live scene; the field, pulses and
    // macros are not part of it.
    PerformanceSceneReadout r;
    r.audio = audio;
    r.motionA = motionA;
    r.motionB = motionB;
    r.motionEnergy = motionEnergy;
    r.attackEnvelope = attackEnvelope;
    r.look = look;
    r.exposure = exposure;
    r.bloomStrength = bloomStrength;
    r.qualityTier = qualityTier;
    r.gridWidth = gridWidth;
    r.gridHeight = gridHeight;
    r.particleCount = particleCount;
    r.nodeCount = nodeCount;
    r.bloomEnabled = bloomEnabled;
    r.seed = seed;
    r.time = time;
    return r;
}
