/*
 * Pins the recipe that the planner derives from an intent spec and a candidate index. Most tests
 * take a ready-made spec for a sound type, move a few targets or descriptors to just around a
 * decision point and check the resulting fields; two start from a parsed prompt instead. The last
 * tests compare whole recipes, to show that planning is repeatable and that negative indices and
 * non-finite targets fall back to ordinary plans.
 */
#include <gtest/gtest.h>

#include "intent/IntentSpecFixtures.h"
#include "intent/OrluneRecipePlanner.h"
#include "intent/PromptToIntentLocal.h"

#include <climits>
#include <cmath>
#include <limits>

using namespace orlune::intent;
using orlune::test::specFor;
using Axis = VelmiraVariationAxis;

namespace
{
// Makes a new planner and new catalogs on every call, so the difference between two results can
// come only from the spec or the index.
OrlunePatchRecipe plan (const OrluneIntentSpec& spec, int index)
{
    return OrluneRecipePlanner{}.plan (spec, makeIntentCatalogs(), index);
}

// Builds the vector type the tag fields are compared with. Order counts in those comparisons.
std::vector<juce::String> list (std::initializer_list<const char*> words)
{
    return {words.begin(), words.end()};
}
} // namespace

TEST (OrluneRecipePlanner, IndexChoosesTheVariationAxis)
{
    constexpr auto S = Axis::SafeCore, H = Axis::HarmonicBody, M = Axis::MotionMatrix, F = Axis::FXDepth,
                   P = Axis::PerformanceShape, E = Axis::ExperimentalEdge;
    const struct
    {
        SoundType type;
        const char* descriptor; // a cue for index 3
        // Expected axes for indices 0 to 3, in that order. In this table a descriptor changes only
        // the last one, and whether it does depends on the type: "evolving" turns index 3 of a
        // bass to E but leaves a texture at F.
        Axis axes[4];
    } cases[] = {
        {SoundType::bass, nullptr, {S, H, M, P}},      {SoundType::bass, "evolving", {S, H, M, E}},
        {SoundType::bass, "neuro", {S, H, M, E}},      {SoundType::lead, nullptr, {S, H, P, F}},
        {SoundType::lead, "dry", {S, H, P, M}},        {SoundType::lead, "wobble", {S, H, P, M}},
        {SoundType::pad, nullptr, {S, H, M, F}},       {SoundType::drone, "neuro", {S, H, M, F}},
        {SoundType::pluck, nullptr, {S, P, H, F}},     {SoundType::keys, nullptr, {S, P, H, F}},
        {SoundType::arp, nullptr, {S, P, M, F}},       {SoundType::fx, nullptr, {S, F, M, E}},
        {SoundType::riser, nullptr, {S, F, M, E}},     {SoundType::texture, nullptr, {S, H, M, F}},
        {SoundType::texture, "glitch", {S, H, M, E}},  {SoundType::texture, "evolving", {S, H, M, F}},
        {SoundType::stab, nullptr, {S, H, P, F}},
    };
    for (const auto& c : cases)
    {
        auto spec = specFor (c.type, "sound");
        // Replaces the descriptors from specFor instead of adding to them, so the cue is the only
        // one present.
        if (c.descriptor != nullptr)
            spec.descriptors = {c.descriptor};
        SCOPED_TRACE (juce::String (soundTypeName (c.type)) + " " + (c.descriptor ? c.descriptor : ""));
        for (int index = 0; index < 4; ++index)
            EXPECT_EQ (plan (spec, index).variationAxis, c.axes[index]) << index;
        // From index 4 the axis cycles through all six.
        EXPECT_EQ (plan (spec, 4).variationAxis, P);
        // The cycle follows the order in which the axes are declared above, at index modulo 6: 6
        // gives 0 and S, 7 gives 1 and H, 11 gives 5 and E. Each row expects the same here, so
        // type and descriptor no longer matter.
        EXPECT_EQ (plan (spec, 6).variationAxis, S);
        EXPECT_EQ (plan (spec, 7).variationAxis, H);
        EXPECT_EQ (plan (spec, 11).variationAxis, E);
    }

    EXPECT_TRUE (plan (specFor (SoundType::keys), 0).variationName.startsWith ("Safe Core"));
    auto aggressive = specFor (SoundType::bass);
    // High aggression works like a descriptor cue: index 3 of a bass becomes E, where the plain
    // bass row has P.
    aggressive.aggression = 0.6f;
    const auto edge = plan (aggressive, 3);
    EXPECT_EQ (edge.variationAxis, E);
    EXPECT_TRUE (edge.name.endsWith (" Neuro Bass Intent Candidate"));
    EXPECT_FLOAT_EQ (edge.glideTime, 20.0f);
}

TEST (OrluneRecipePlanner, RiserIsPlannedAsFx)
{
    // Index 1 gives FXDepth, as in the fx row of the axis table. The recipe's type and type tag
    // also say fx, so the routing note is what still mentions the riser.
    const auto riser = plan (specFor (SoundType::riser, "cinematic riser"), 1);
    EXPECT_EQ (riser.soundType, "fx");
    EXPECT_EQ (riser.variationAxis, Axis::FXDepth);
    EXPECT_TRUE (riser.name.endsWith (" FX Intent Candidate"));
    EXPECT_EQ (riser.tags.type, list ({"fx"}));
    EXPECT_EQ (riser.routingNote, "Riser routed to FX because Phase 2C only writes the approved APVTS parameter slice.");
    EXPECT_EQ (riser.candidatePlan.textureFamily, "fx");

    // A texture keeps its own type and still gets a note, so a note does not imply that the type
    // was changed. The pad below shows that other types can have none.
    const auto texture = plan (specFor (SoundType::texture), 0);
    EXPECT_EQ (texture.soundType, "texture");
    EXPECT_EQ (texture.routingNote,
               "Texture routed to Texture/Drone-safe APVTS mapping; no sample or Zuzorudiv generation is used.");
    EXPECT_TRUE (plan (specFor (SoundType::pad), 0).routingNote.isEmpty());
}

TEST (OrluneRecipePlanner, UnisonByTypeAndWidth)
{
    // Of the halves here only 8.5 separates the rounding rules: to even gives 8, upwards would
    // give 9. 5.5 and 3.5 become 6 and 4 either way.
    const struct
    {
        SoundType type;
        float width;
        int voices;
        float detune;
        // In every row this is true exactly when there is more than one voice. Single-voice rows
        // also have zero detune, and a bass stays at one voice even at full width.
        bool advancedUnison;
    } cases[] = {
        {SoundType::pad, 0.25f, 6, 0.12f, true},   // 5.5 rounds to even
        {SoundType::pad, 0.75f, 8, 0.2f, true},    // 8.5 rounds to even
        {SoundType::lead, 0.7f, 3, 0.09f, true},   {SoundType::lead, 0.5f, 1, 0.0f, false},
        {SoundType::pluck, 0.66f, 3, 0.06f, true}, {SoundType::keys, 0.6f, 1, 0.0f, false},
        {SoundType::arp, 0.59f, 3, 0.06f, true},   {SoundType::drone, 0.1f, 4, 0.05f, true}, // 3.5
        {SoundType::texture, 0.9f, 6, 0.158f, true}, {SoundType::stab, 0.2f, 2, 0.03f, true},
        {SoundType::stab, 0.9f, 4, 0.08f, true},   {SoundType::fx, 0.61f, 3, 0.12f, true},
        {SoundType::bass, 1.0f, 1, 0.0f, false},
    };
    for (const auto& c : cases)
    {
        auto spec = specFor (c.type);
        spec.width = c.width;
        SCOPED_TRACE (juce::String (soundTypeName (c.type)) + " " + juce::String (c.width));
        const auto recipe = plan (spec, 0);
        EXPECT_EQ (recipe.unisonVoices, c.voices);
        EXPECT_NEAR (recipe.unisonDetune, c.detune, 1e-6);
        EXPECT_EQ (recipe.capabilityIds.contains ("advanced_unison"), c.advancedUnison);
    }
}

TEST (OrluneRecipePlanner, NameWordsAndStylesByType)
{
    // Neutral targets (width and movement 0.5, wetness 0.2), then a moved spec: movement 0.2,
    // wetness 0.5 and the descriptors that change a type's words.
    auto moved = [] (SoundType type)
    {
        // The same three descriptors go to every type, though a type may ignore them: the moved
        // keys row is still named "Keys". Targets and descriptors change together, so a moved row
        // shows their joint effect, not which of them caused it.
        auto spec = specFor (type, "sound", {"cinematic", "acid", "impact"});
        spec.movement = 0.2f;
        spec.wetness = 0.5f;
        return spec;
    };
    const struct
    {
        SoundType type;
        bool moved;
        const char* words;
        bool mono;
        const char* amp;
        const char* filter;
        const char* space;
    } cases[] = {
        {SoundType::bass, false, "Neuro Bass", true, "bass_punch", "bass_snap", "dry_weight"},
        {SoundType::lead, false, "Lead", true, "lead_short", "lead_bite", "lead_dry"},
        {SoundType::lead, true, "Lead", true, "lead_short", "lead_bite", "lead_space"},
        {SoundType::pad, false, "Pad", false, "pad_slow", "slow_sweep", "wide_soft_spatial"},
        {SoundType::pad, true, "Cinematic Pad", false, "pad_slow", "gentle_swell", "wide_soft_spatial"},
        {SoundType::pluck, false, "Pluck", true, "short_pluck", "snappy_decay", "tight_pluck"},
        {SoundType::pluck, true, "Acid Pluck", true, "short_pluck", "snappy_decay", "delay_pluck"},
        {SoundType::keys, false, "Keys", false, "soft_keys", "keys_soft", "keys_dry"},
        {SoundType::keys, true, "Keys", false, "soft_keys", "keys_soft", "keys_room"},
        {SoundType::arp, false, "Arp", false, "arp_tick", "arp_snap", "tempo_delay"},
        {SoundType::drone, false, "Drone", false, "drone_long", "slow_sweep", "deep_space"},
        {SoundType::drone, true, "Drone", false, "drone_long", "none", "deep_space"},
        {SoundType::texture, false, "Texture", false, "texture_slow", "slow_sweep", "textural_space"},
        {SoundType::texture, true, "Texture", false, "texture_slow", "soft_static", "textural_space"},
        {SoundType::stab, false, "Stab", false, "chord_stab", "stab_snap", "tight_stab"},
        {SoundType::stab, true, "Stab", false, "chord_stab", "stab_snap", "stab_space"},
        {SoundType::fx, false, "FX", true, "fx_sweep", "fx_motion", "fx_space"},
        {SoundType::riser, true, "FX", true, "fx_hit", "fx_motion", "fx_space"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (soundTypeName (c.type)) + (c.moved ? " moved" : ""));
        const auto recipe = plan (c.moved ? moved (c.type) : specFor (c.type, "sound"), 0);
        // Takes the variation name from the recipe itself, so this test depends on how the name is
        // put together and not on the wording of the axis label.
        EXPECT_EQ (recipe.name, recipe.variationName + " " + c.words + " Intent Candidate");
        EXPECT_EQ (recipe.mono, c.mono);
        EXPECT_EQ (recipe.ampEnvelopeStyle, c.amp);
        EXPECT_EQ (recipe.filterEnvelopeStyle, c.filter);
        EXPECT_EQ (recipe.spaceStyle, c.space);
    }
}

TEST (OrluneRecipePlanner, GlobalValuesFromTargets)
{
    auto spec = specFor (SoundType::pad);
    // Both targets sit at the highest values tested that leave their feature off. A step of 0.01
    // further down switches on the LFO with its two routes, and the filter drive.
    spec.movement = 0.55f;
    spec.aggression = 0.25f;
    auto recipe = plan (spec, 0);
    EXPECT_FALSE (recipe.capabilityIds.contains ("lfo_basic"));
    EXPECT_FALSE (recipe.capabilityIds.contains ("filter_drive"));
    EXPECT_TRUE (recipe.modulationRouteAliases.isEmpty());

    spec.movement = 0.56f;
    spec.aggression = 0.26f;
    recipe = plan (spec, 0);
    // An exact list, order included. The third entry comes from the pad's several unison voices
    // and not from the two targets raised here.
    EXPECT_EQ (recipe.capabilityIds, juce::StringArray ({"lfo_basic", "filter_drive", "advanced_unison"}));
    EXPECT_EQ (recipe.modulationRouteAliases,
               juce::StringArray ({"motion_to_wavetable_position", "motion_to_filter_cutoff"}));
    // The drive is 0.55 times the aggression, here 0.143.
    EXPECT_FLOAT_EQ (recipe.driveAmount, 0.55f * 0.26f);

    spec = specFor (SoundType::pad, "pad", {"no-reverb"});
    // Full wetness makes the descriptor's effect plain: the reverb is forced to 0 while the delay
    // still gets its full 0.42.
    spec.wetness = 1.0f;
    recipe = plan (spec, 0);
    EXPECT_FLOAT_EQ (recipe.reverbMix, 0.0f);
    EXPECT_FLOAT_EQ (recipe.delayMix, 0.42f);

    // Out-of-range targets are clamped before use.
    spec = specFor (SoundType::lead, "lead", {"glide"});
    spec.width = 3.0f;
    spec.movement = -1.0f;
    spec.aggression = 9.0f;
    recipe = plan (spec, 0);
    EXPECT_FLOAT_EQ (recipe.stereoWidth, 1.0f);
    EXPECT_FLOAT_EQ (recipe.motionAmount, 0.0f);
    // An aggression of 9 counts as 1, giving 0.55 * 1; without the clamp it would be 4.95.
    EXPECT_FLOAT_EQ (recipe.driveAmount, 0.55f);
    EXPECT_FLOAT_EQ (recipe.glideTime, 110.0f);
}

TEST (OrluneRecipePlanner, OscillatorAndTypeLabels)
{
    auto spec = specFor (SoundType::bass);
    spec.digital = 0.4f;
    spec.analog = 0.3f;
    spec.formant = 0.31f;
    auto recipe = plan (spec, 0);
    // Must be an ASSERT, because the lines below index the first oscillator.
    ASSERT_EQ (recipe.oscillators.size(), 1);
    EXPECT_EQ (recipe.oscillators[0].engine, "wavetable");
    EXPECT_FLOAT_EQ (recipe.oscillators[0].level, 0.92f);
    EXPECT_EQ (recipe.oscillators[0].timbre, "digital_bright");
    EXPECT_EQ (recipe.oscillators[0].formantMode, "formant_shift");
    EXPECT_EQ (recipe.oscillators[0].spectralMode, "spectral_character");
    EXPECT_TRUE (recipe.mono);
    EXPECT_EQ (recipe.ampEnvelopeStyle, "bass_punch");
    EXPECT_EQ (recipe.spaceStyle, "dry_weight");

    // The two descriptors act separately: "poly" turns off the mono a lead otherwise has, and
    // "legato" still sets the glide time.
    spec = specFor (SoundType::lead, "lead", {"legato", "poly"});
    spec.brightness = 0.41f;
    spec.sustain = 0.63f;
    // Slightly above the neutral 0.2, at which the style table expects lead_dry; this much is
    // enough for lead_space.
    spec.wetness = 0.25f; // reverb mix 0.145
    recipe = plan (spec, 0);
    EXPECT_EQ (recipe.oscillators[0].timbre, "analog_dark");
    EXPECT_FLOAT_EQ (recipe.oscillators[0].level, 0.78f);
    EXPECT_TRUE (recipe.oscillators[0].spectralMode.isEmpty());
    EXPECT_FALSE (recipe.mono);
    EXPECT_FLOAT_EQ (recipe.glideTime, 65.0f);
    EXPECT_EQ (recipe.ampEnvelopeStyle, "lead_sustain");
    EXPECT_EQ (recipe.spaceStyle, "lead_space");

    recipe = plan (specFor (SoundType::arp), 0);
    EXPECT_TRUE (recipe.capabilityIds.contains ("arp_basic"));
    EXPECT_FALSE (recipe.mono);
}

TEST (OrluneRecipePlanner, TagsAreLowerCasedAndUnique)
{
    // The three descriptor lists merge into one character list. Names are trimmed and lower-cased
    // before duplicates are dropped, the first occurrence fixes the position, and the empty entry
    // disappears. So "WARM" and "legato" add nothing new, and warm, bright, legato remain.
    auto spec = specFor (SoundType::keys, "keys", {"Warm", "warm", " Bright "});
    spec.performanceDescriptors = {"WARM", "Legato"};
    spec.fxDescriptors = {"legato", ""};
    spec.genreContext = {"House", "house"};
    const auto tags = plan (spec, 0).tags;
    EXPECT_EQ (tags.type, list ({"keys"}));
    EXPECT_EQ (tags.genre, list ({"house"}));
    EXPECT_EQ (tags.character, list ({"warm", "bright", "legato"}));
    EXPECT_EQ (tags.engine, list ({"wavetable"}));
    // These two do not come from the spec; the end-to-end test below expects the same pair for a
    // different sound.
    EXPECT_EQ (tags.freeform, list ({"generated", "phase2c"}));
}

TEST (OrluneRecipePlanner, WarmEvolvingPadEndToEnd)
{
    // Here the spec comes from the real prompt parser, so a change in parsing can break the
    // numbers below without any change in the planner.
    const auto spec = PromptToIntentLocal{}.parse ("warm evolving pad", {});
    ASSERT_EQ (spec.soundType, SoundType::pad);

    const auto safe = plan (spec, 0);
    EXPECT_EQ (safe.name, "Safe Core / pad Pad Intent Candidate");
    EXPECT_EQ (safe.variationName, "Safe Core / pad");
    EXPECT_EQ (safe.unisonVoices, 7);
    // Both mixes correspond to a wetness of 0.24: 0.24 * 0.42 = 0.1008 for the delay and 0.24 *
    // 0.58 = 0.1392 for the reverb.
    EXPECT_NEAR (safe.delayMix, 0.1008, 1e-5);
    EXPECT_NEAR (safe.reverbMix, 0.1392, 1e-5);
    EXPECT_FALSE (safe.mono);
    EXPECT_EQ (safe.redactedPrompt, "warm evolving pad");
    EXPECT_EQ (safe.descriptors, spec.descriptors);
    EXPECT_EQ (safe.macroLabels, spec.macroLabels);
    const auto& core = safe.candidatePlan.filterCorePlan;
    EXPECT_EQ (core.filterA.model, "lp24_ladder");
    EXPECT_NEAR (core.filterA.cutoffHz, 5720.13, 1e-2);
    EXPECT_EQ (core.strategyId, "single_stage_safe");
    EXPECT_NEAR (safe.candidatePlan.promptSpecificity01, 0.41, 1e-6);
    EXPECT_NEAR (safe.candidatePlan.adaptiveDiversityTarget, 0.7964, 1e-6);
    EXPECT_EQ (safe.candidatePlan.performancePlan.strategyId, "performance_safecore");

    EXPECT_EQ (safe.tags.type, list ({"pad"}));
    EXPECT_TRUE (safe.tags.genre.empty());
    // Checks only the first two entries, so further character tags may follow. The at() call
    // throws on a short list, which gtest reports as a failure, where operator[] would be
    // undefined.
    EXPECT_EQ (safe.tags.character.at (0), "warm");
    EXPECT_EQ (safe.tags.character.at (1), "evolving");
    EXPECT_EQ (safe.tags.engine, list ({"wavetable"}));
    EXPECT_EQ (safe.tags.freeform, list ({"generated", "phase2c"}));

    // Same spec, other index: the motion axis brings in a second filter stage, where index 0 used
    // the single-stage strategy.
    const auto motion = plan (spec, 2);
    EXPECT_EQ (motion.variationName, "Living Motion / evolving motion");
    const auto& b = motion.candidatePlan.filterCorePlan.filterB;
    EXPECT_TRUE (b.active);
    EXPECT_EQ (b.model, "peak");
    EXPECT_NEAR (b.cutoffHz, 4550.0, 1e-2);
    EXPECT_EQ (motion.candidatePlan.filterCorePlan.strategyId, "parallel_dual_color");
    EXPECT_EQ (motion.candidatePlan.modPlan.routeFamily, "evolving");
}

TEST (OrluneRecipePlanner, SameSpecAndIndexGiveEqualRecipes)
{
    // This planner is reused for every type and index, while the second recipe comes from a new
    // one each time. State left over from earlier calls would show up as a difference.
    const OrluneRecipePlanner planner;
    const auto catalogs = makeIntentCatalogs();
    for (int type = 0; type < kNumSoundTypes; ++type)
    {
        auto spec = specFor (static_cast<SoundType> (type), "growl ping pong delay with a plate, remove rumble", {"warm"});
        spec.metallic = 0.5f;
        // Covers the four type-dependent indices and then more than one full round of the six-axis
        // cycle.
        for (int index = 0; index < 12; ++index)
        {
            const auto first = planner.plan (spec, catalogs, index);
            const auto second = OrluneRecipePlanner{}.plan (spec, catalogs, index);
            EXPECT_EQ (first, second) << type << " " << index;
            EXPECT_EQ (first.candidateIndex, index);
        }
    }
}

TEST (OrluneRecipePlanner, NegativeIndexIsPlannedAsIndexZero)
{
    const auto spec = PromptToIntentLocal{}.parse ("dark growl bass", {});
    const auto zero = plan (spec, 0);
    // A plain remainder would not do for these: in C++ -1 % 6 is -1, and INT_MIN has no positive
    // counterpart in int.
    for (const int index : {-1, -3, INT_MIN})
    {
        auto negative = plan (spec, index);
        EXPECT_EQ (negative.candidateIndex, index);
        // The recipe reports the index as it was asked for, so this one field has to be levelled
        // before the whole recipes can be compared.
        negative.candidateIndex = 0;
        EXPECT_EQ (negative, zero) << index;
    }
}

TEST (OrluneRecipePlanner, NonFiniteTargetsAreReadAsTheirDefaults)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    for (int type = 0; type < kNumSoundTypes; ++type)
    {
        const auto neutral = specFor (static_cast<SoundType> (type), "evolving pad with a plate", {"warm"});
        auto broken = neutral;
        // Width and sustain get minus infinity and the others NaN. Clamping alone would turn minus
        // infinity into the lower limit, not the default, so equality with the neutral recipe
        // needs a finiteness check before the clamp.
        for (auto* target : {&broken.brightness, &broken.movement, &broken.bassEnergy, &broken.noisiness, &broken.width,
                             &broken.aggression, &broken.warmth, &broken.wetness, &broken.pluckiness, &broken.sustain,
                             &broken.analog, &broken.digital, &broken.metallic, &broken.formant})
            *target = (target == &broken.width || target == &broken.sustain) ? -inf : nan;
        // Replaces the NaN set in the loop, so that positive infinity is covered too.
        broken.wetness = inf;

        for (int index = 0; index < 6; ++index)
        {
            const auto recipe = plan (broken, index);
            // Equal to the neutral recipe, which also shows every float is finite (NaN never compares equal).
            EXPECT_EQ (recipe, plan (neutral, index)) << type << " " << index;
            EXPECT_TRUE (std::isfinite (recipe.delayMix) && std::isfinite (recipe.candidatePlan.filterCorePlan.filterA.cutoffHz));
        }
    }
}
