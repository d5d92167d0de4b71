/*
 * Tests the scorer that predicts brightness, motion, wetness and aggression from a parameter state
 * and compares them with the targets of a spec. The tests follow that path: defaults for an empty
 * state, the weight and clamp of each parameter read, how the tree is searched, and the
 * calibration family, which is chosen from the spec. The expected numbers are worked out from the
 * weights, so changing a weight means changing them too.
 */
#include <gtest/gtest.h>

#include "intent/IntentFidelityScorer.h"
#include "intent/compiler/CompilerFixtures.h"

#include <cmath>

using namespace orlune::intent;
using orlune::test::makeSeedState;

namespace
{
// Sets the four scored targets to one value and leaves the rest of the spec at its defaults.
OrluneIntentSpec targetsAt (float value)
{
    OrluneIntentSpec spec;
    spec.brightness = spec.movement = spec.wetness = spec.aggression = value;
    return spec;
}
} // namespace

TEST (IntentFidelityScorer, EmptyStateIsScoredOnDefaultsAndMarkedUncertain)
{
    // An invalid tree and a valid one without children must score alike.
    for (const auto& state : {juce::ValueTree(), juce::ValueTree ("PARAMS_V2")})
    {
        const auto fidelity = scoreIntentFidelity (targetsAt (0.5f), state);
        // Brightness is the cutoff's place on a logarithmic scale over the three decades from 20
        // Hz to 20 kHz, times 0.72. The factor 90 stands for a default cutoff of 1800 Hz (1800 /
        // 20), giving 0.72 x 1.9542 / 3 = 0.4690.
        EXPECT_NEAR (fidelity.predictedBrightness, 0.72 * std::log10 (90.0) / 3.0, 1e-6);
        EXPECT_NEAR (fidelity.predictedBrightness, 0.4690, 1e-4);
        EXPECT_EQ (fidelity.predictedMotion, 0.0f);
        EXPECT_EQ (fidelity.predictedWetness, 0.0f);
        EXPECT_EQ (fidelity.predictedAggression, 0.0f);
        EXPECT_TRUE (fidelity.fidelityProxyUncertain);
        // The mean gap between targets and predictions: (0.031 + 0.5 + 0.5 + 0.5) / 4 = 0.3827.
        EXPECT_NEAR (fidelity.promptDriftScore, 0.3827, 1e-4);
        EXPECT_NEAR (fidelity.intentFidelityScore, 1.0f - fidelity.promptDriftScore, 1e-7);
        EXPECT_TRUE (fidelity.passedIntentFidelity);
        EXPECT_EQ (fidelity.fidelityProxyVersion, "r3_2_calibrated_v0");
        EXPECT_EQ (fidelity.fidelityProxyMode, "warning");
        EXPECT_EQ (fidelity.calibrationFixtureMatched, "generic_generated_family");
    }
}

TEST (IntentFidelityScorer, PredictionsReadTheirParametersWithClampsAndRouteSlots)
{
    struct Case
    {
        const char* name;
        juce::ValueTree state;
        float brightness, motion, wetness, aggression;
    };
    // A state without a cutoff keeps the default brightness 0.4690. Depths weigh 0.34 by absolute
    // value, so -0.8 gives 0.272. Mixes are clamped to 1 before weighting: a delay mix of 2.0 adds
    // 0.34, not 0.68.
    const Case cases[] = {
        {"cutoff below 20 Hz", makeSeedState ({{"FILTER1_CUTOFF", 19.9}}), 0.0f, 0.0f, 0.0f, 0.0f},
        {"cutoff at 20 Hz", makeSeedState ({{"FILTER1_CUTOFF", 20.0}}), 0.0f, 0.0f, 0.0f, 0.0f},
        {"cutoff above 20 kHz", makeSeedState ({{"FILTER1_CUTOFF", 30000.0}}), 0.72f, 0.0f, 0.0f, 0.0f},
        {"negative depth counts by size", makeSeedState ({{"MOD5_DEPTH", -0.8}}), 0.4690f, 0.34f * 0.8f, 0.0f, 0.0f},
        {"slots 9..29 never count", makeSeedState ({{"MOD9_DEPTH", 1.0}, {"MOD29_DEPTH", 1.0}}), 0.4690f, 0.0f, 0.0f, 0.0f},
        {"slot 32 counts", makeSeedState ({{"MOD32_DEPTH", 0.5}}), 0.4690f, 0.17f, 0.0f, 0.0f},
        {"wet mixes", makeSeedState ({{"REVERB_MIX", 1.0}, {"DELAY_MIX", 2.0}, {"CHORUS_MIX", 0.5}}), 0.4690f, 0.0f,
         0.48f + 0.34f + 0.09f, 0.0f},
        {"drive and FM saturate", makeSeedState ({{"DIST_DRIVE", 72.0}, {"FM_DEPTH_A_B", 8.0}}), 0.4690f, 0.0f, 0.0f,
         0.24f + 0.16f},
    };
    for (const auto& c : cases)
    {
        const auto fidelity = scoreIntentFidelity (targetsAt (0.5f), c.state);
        // Looser than the other tolerances because the table holds 0.4690 as a rounded value.
        EXPECT_NEAR (fidelity.predictedBrightness, c.brightness, 1e-4) << c.name;
        EXPECT_NEAR (fidelity.predictedMotion, c.motion, 1e-6) << c.name;
        EXPECT_NEAR (fidelity.predictedWetness, c.wetness, 1e-6) << c.name;
        EXPECT_NEAR (fidelity.predictedAggression, c.aggression, 1e-6) << c.name;
        // One stored parameter is enough to clear the flag, even one from a slot that adds nothing
        // to the motion.
        EXPECT_FALSE (fidelity.fidelityProxyUncertain) << c.name;
    }
}

TEST (IntentFidelityScorer, ReadsCapitalisedNodesNestedNodesAndTheLastDuplicate)
{
    juce::ValueTree state ("PARAMS_V2");
    juce::ValueTree group ("GROUP");
    group.setProperty ("id", "NOT_A_PARAM", nullptr); // an id without a value stores nothing
    juce::ValueTree upper ("PARAM");
    upper.setProperty ("ID", "REVERB_MIX", nullptr);
    upper.setProperty ("Value", 0.25, nullptr);
    group.appendChild (upper, nullptr);
    state.appendChild (group, nullptr);
    // The second REVERB_MIX comes later in the tree and replaces the nested 0.25, so wetness is
    // 0.48 x 0.5 = 0.24 and not 0.12.
    state.appendChild (orlune::intent::makeParamChild ("REVERB_MIX", 0.5), nullptr);

    const auto fidelity = scoreIntentFidelity (targetsAt (0.5f), state);
    EXPECT_NEAR (fidelity.predictedWetness, 0.48 * 0.5, 1e-6);
}

TEST (IntentFidelityScorer, CalibrationFamilyFollowsTheFirstMatchingRule)
{
    struct Case
    {
        SoundType type;
        const char* descriptor;
        float aggression, wetness;
        const char* family;
    };
    // The aggression limit is strict: 0.581 passes, 0.58 does not unless the descriptor says
    // neuro, in any case. Order matters for the soft pad, whose wetness of 0.9 would otherwise
    // suit the cinematic family. The keys row shows that "dry" can lead to the pluck family
    // without the pluck type.
    const Case cases[] = {
        {SoundType::bass, "", 0.581f, 0.2f, "aggressive_neuro_bass_family"},
        {SoundType::bass, "", 0.58f, 0.2f, "generic_generated_family"},
        {SoundType::bass, "Neuro", 0.58f, 0.2f, "aggressive_neuro_bass_family"},
        {SoundType::pad, "soft", 0.5f, 0.9f, "soft_sustained_pad_family"},
        {SoundType::pad, "", 0.5f, 0.56f, "cinematic_wet_pad_family"},
        {SoundType::keys, "dry", 0.5f, 0.2f, "dry_minimal_pluck_family"},
        {SoundType::lead, "psytrance", 0.5f, 0.2f, "moving_psy_lead_family"},
    };
    for (const auto& c : cases)
    {
        OrluneIntentSpec spec;
        spec.soundType = c.type;
        spec.aggression = c.aggression;
        spec.wetness = c.wetness;
        // An empty descriptor means no genre entry, not an entry holding an empty string.
        if (*c.descriptor != 0)
            spec.genreContext.add (c.descriptor);
        EXPECT_EQ (scoreIntentFidelity (spec, {}).calibrationFixtureMatched, c.family)
            << soundTypeName (c.type) << " " << c.descriptor << " " << c.aggression;
    }
}
