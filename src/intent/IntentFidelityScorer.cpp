/*
 * Estimates how far a candidate's parameters stray from what the prompt asked for. The state is
 * flattened into one parameter map, four weighted formulas predict brightness, motion, wetness and
 * aggression from it, and the average distance to the intended figures becomes the drift. The
 * formulas look only at parameter values, with fallbacks for missing ones; no audio is rendered.
 * The family name is stored beside the score without influencing it.
 */
#include "intent/IntentFidelityScorer.h"

#include "core/StateParams.h"
#include "intent/compiler/PromptPredicates.h"

#include <algorithm>
#include <cmath>

namespace orlune::intent
{
namespace
{
template <typename T>
T clamp01 (T x)
{
    return x < T (0) ? T (0) : std::min (x, T (1));
}

double valueOr (const StateParamMap& params, const char* id, double fallback = 0.0)
{
    const auto found = params.find (id);
    return found != params.end() ? found->second : fallback;
}

// The deepest route among slots first..last, by absolute depth; a missing slot counts as 0.
double deepestRoute (const StateParamMap& params, int first, int last)
{
    double deepest = 0.0;
    // The absolute value makes a route of -0.6 count as deeper than one of 0.5.
    for (int slot = first; slot <= last; ++slot)
        deepest = std::max (deepest, std::abs (valueOr (params, ("MOD" + juce::String (slot) + "_DEPTH").toRawUTF8())));
    return deepest;
}

// Recorded with the score; it selects no weights.
const char* calibrationFamily (const OrluneIntentSpec& spec)
{
    // The first match wins, so the order matters: a pad that is both "soft" and very wet is filed
    // under the soft family, and the wetness test sees only the remaining pads.
    const auto type = spec.soundType;
    if (type == SoundType::pad && hasDescriptor (spec, "soft"))
        return "soft_sustained_pad_family";
    if (type == SoundType::stab && hasDescriptor (spec, "dub"))
        return "dark_dub_stab_family";
    if (type == SoundType::lead && (hasDescriptor (spec, "psy") || hasDescriptor (spec, "psytrance")))
        return "moving_psy_lead_family";
    if (type == SoundType::texture && hasDescriptor (spec, "granular"))
        return "evolving_granular_texture_family";
    if ((type == SoundType::pluck || type == SoundType::keys) && hasDescriptor (spec, "dry"))
        return "dry_minimal_pluck_family";
    if (type == SoundType::bass && (hasDescriptor (spec, "neuro") || spec.aggression > 0.58f))
        return "aggressive_neuro_bass_family";
    if (type == SoundType::pad && spec.wetness > 0.55f)
        return "cinematic_wet_pad_family";
    return "generic_generated_family";
}

double predictBrightness (const StateParamMap& p)
{
    const double cutoff = valueOr (p, "FILTER1_CUTOFF", 1800.0);
    // Maps 20 Hz to 20 kHz, three decades, onto 0..1 logarithmically. The fallback of 1800 Hz
    // gives log10(90) / 3, about 0.65, and so adds about 0.47 to the brightness. The low branch
    // keeps zero and negative cutoffs away from the logarithm.
    const double cutoffTerm = cutoff < 20.0 ? 0.0 : std::log10 (std::min (cutoff, 20000.0) / 20.0) / 3.0;
    return clamp01 (0.72 * cutoffTerm + 0.16 * clamp01 (valueOr (p, "NOISE_LEVEL"))
                    + 0.12 * std::abs (valueOr (p, "OSC1_WARP_AMOUNT")));
}

double predictMotion (const StateParamMap& p)
{
    // Slots 9 to 29 are left out. The single deepest route counts, not the sum: depths of 0.5 and
    // 0.4 add 0.34 * 0.5 = 0.17.
    const double routeDepth = std::max (deepestRoute (p, 1, 8), deepestRoute (p, 30, 32));
    return clamp01 (0.30 * clamp01 (valueOr (p, "OSC1_MUTATE_AMOUNT")) + 0.18 * clamp01 (valueOr (p, "OSC2_MUTATE_AMOUNT"))
                    + 0.18 * clamp01 (valueOr (p, "CHORUS_DEPTH")) + 0.34 * routeDepth);
}

double predictWetness (const StateParamMap& p)
{
    // The weights add up to 1, so full mixes give exactly the top of the range. A reverb mix of
    // 0.5 and a delay mix of 0.25 without chorus give 0.24 + 0.085 = 0.325.
    return clamp01 (0.48 * clamp01 (valueOr (p, "REVERB_MIX")) + 0.34 * clamp01 (valueOr (p, "DELAY_MIX"))
                    + 0.18 * clamp01 (valueOr (p, "CHORUS_MIX")));
}

double predictAggression (const StateParamMap& p)
{
    // Dividing by 36 and multiplying by 0.25 bring both values to 0..1, so drive counts in full at
    // 36 and FM depth at 4. A drive of 18 with a mix of 0.5 gives 0.12 + 0.13 = 0.25.
    return clamp01 (0.24 * clamp01 (valueOr (p, "DIST_DRIVE") / 36.0) + 0.26 * clamp01 (valueOr (p, "DIST_MIX"))
                    + 0.20 * clamp01 (valueOr (p, "FILTER1_DRIVE")) + 0.14 * clamp01 (valueOr (p, "FILTER1_RESONANCE"))
                    + 0.16 * clamp01 (0.25 * valueOr (p, "FM_DEPTH_A_B")));
}
} // namespace

VelmiraIntentFidelityReport scoreIntentFidelity (const OrluneIntentSpec& spec, const juce::ValueTree& candidateState)
{
    StateParamMap params;
    collectStateParams (candidateState, params);

    VelmiraIntentFidelityReport report;
    report.intendedBrightness = clamp01 (spec.brightness);
    report.intendedMotion = clamp01 (spec.movement);
    report.intendedWetness = clamp01 (spec.wetness);
    report.intendedAggression = clamp01 (spec.aggression);
    report.calibrationFixtureMatched = calibrationFamily (spec);
    // With no parameters the predictions rest on fallbacks alone, about 0.47 for brightness and 0
    // for the others; this flag marks such a score.
    report.fidelityProxyUncertain = params.empty();

    report.predictedBrightness = static_cast<float> (predictBrightness (params));
    report.predictedMotion = static_cast<float> (predictMotion (params));
    report.predictedWetness = static_cast<float> (predictWetness (params));
    report.predictedAggression = static_cast<float> (predictAggression (params));

    // The drift is taken in single precision from the stored figures.
    report.promptDriftScore = clamp01 (0.25f * std::abs (report.intendedBrightness - report.predictedBrightness)
                                       + 0.25f * std::abs (report.intendedMotion - report.predictedMotion)
                                       + 0.25f * std::abs (report.intendedWetness - report.predictedWetness)
                                       + 0.25f * std::abs (report.intendedAggression - report.predictedAggression));
    // With brightness off by 0.4 and the rest exact, the drift is 0.1 and the score 0.9.
    report.intentFidelityScore = 1.0f - report.promptDriftScore;
    // Set whatever the score is, in line with the "warning" mode below: a low score is reported
    // but does not fail the candidate here.
    report.passedIntentFidelity = true;
    report.fidelityProxyVersion = "r3_2_calibrated_v0";
    report.fidelityProxyMode = "warning";
    return report;
}
} // namespace orlune::intent
