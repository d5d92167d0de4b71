/*
 * Turns the display voice's block values into two records, then publishes both. Change fields are
 * absolute differences from values remembered at the last active block, so the remembered values
 * must be updated after they are compared.
 */
#include "processor/feeds/OscillatorTelemetryFeed.h"

#include <cmath>

void OscillatorTelemetryFeed::update (const DisplayVoice& voice, const std::array<Oscillator, 2>& oscillators,
                                      const std::array<float, 4>& lfoPhases) noexcept
{
    if (voice.exists && voice.active)
    {
        const auto& v = voice.visualValues;
        const float level = voice.amplitudeEnvelope;
        // Set to 1 when the level rises through the threshold, for example from 0.005 to 0.02, and
        // back to 0 in the next block.
        const float transient = level > kTransientLevel && previousLevel < kTransientLevel ? 1.0f : 0.0f;
        for (size_t k = 0; k < records.size(); ++k)
        {
            auto& r = records[k];
            r.level = level;
            r.pitchOffset = v[0];
            r.cutoffHz = v[1];
            r.resonance = v[2];
            r.fmAmount = v[3];
            r.warpAmount = v[4];
            r.unisonSpread = oscillators[k].unisonSpread;
            r.unisonVoices = oscillators[k].unisonVoices;
            r.fmMagnitude = std::abs (v[3] - previousFm);
            r.warpMagnitude = std::abs (v[4] - previousWarp);
            r.mutateMagnitude = std::abs (oscillators[k].zozFluxAmount - previousFlux[k]);
            r.cutoffMotion = std::abs (v[1] - previousCutoff) * kCutoffMotionScale;
            r.transient = transient;
            // Flux is remembered per oscillator and can be updated here; the shared values wait
            // until after the loop, or the second record would show no change.
            previousFlux[k] = oscillators[k].zozFluxAmount;
        }
        previousLevel = level;
        previousCutoff = v[1];
        previousFm = v[3];
        previousWarp = v[4];
    }
    else if (voice.exists)
    {
        for (auto& r : records)
        {
            r.level = 0.0f;
            r.pitchOffset = 0.0f;
            r.fmMagnitude = r.warpMagnitude = r.mutateMagnitude = r.cutoffMotion = 0.0f;
            r.transient = 0.0f;
        }
        // Lets the next note raise a transient again; the remembered cutoff, FM and warp stay as
        // they were.
        previousLevel = 0.0f;
    }

    for (size_t k = 0; k < records.size(); ++k)
    {
        auto& r = records[k];
        r.lfoPhase1 = lfoPhases[0];
        r.lfoPhase2 = lfoPhases[1];
        r.lfoPhase3 = lfoPhases[2];
        r.lfoPhase4 = lfoPhases[3];
        published[k].store (r);
    }
}
