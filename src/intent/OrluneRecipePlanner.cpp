/*
 * Builds one recipe in stages: it replaces non-finite targets, settles the sound type, picks a
 * variation axis from type and index, and names the variation from the candidate plan made for
 * that axis. The global values come next, then the oscillator, the per-type settings and last the
 * tags. The stages share the recipe and are order dependent: the per-type step reads the width,
 * motion, mixes and glide the global step wrote, and the tags read the oscillator already added.
 * Nothing is kept between calls.
 */
#include "intent/OrluneRecipePlanner.h"

#include "intent/planner/CandidatePlanConstruction.h"
#include "intent/planner/PlannerCues.h"
#include "intent/planner/PlannerMath.h"
#include "presets/TagNormalization.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace orlune::intent
{
namespace
{
using namespace planner;
using Axis = VelmiraVariationAxis;

// Member pointers let one loop test and repair the targets. A float target left out of this list
// skips the finite check, and a count larger than the list would leave null member pointers for
// the loops to dereference.
constexpr std::array<float OrluneIntentSpec::*, 14> kTargets{
    &OrluneIntentSpec::brightness, &OrluneIntentSpec::movement,   &OrluneIntentSpec::bassEnergy,
    &OrluneIntentSpec::noisiness,  &OrluneIntentSpec::width,      &OrluneIntentSpec::aggression,
    &OrluneIntentSpec::warmth,     &OrluneIntentSpec::wetness,    &OrluneIntentSpec::pluckiness,
    &OrluneIntentSpec::sustain,    &OrluneIntentSpec::analog,     &OrluneIntentSpec::digital,
    &OrluneIntentSpec::metallic,   &OrluneIntentSpec::formant};

// A copy of the spec with every non-finite target at its default; none when all are finite.
std::optional<OrluneIntentSpec> withFiniteTargets (const OrluneIntentSpec& spec)
{
    // With finite targets no copy is made, and the caller plans from its own spec.
    if (std::all_of (kTargets.begin(), kTargets.end(), [&] (auto target) { return std::isfinite (spec.*target); }))
        return std::nullopt;

    // Replacements come from a default-constructed spec, field by field. Finite values outside 0
    // to 1 are left alone here; planGlobals clamps the ones it reads.
    const OrluneIntentSpec defaults;
    auto copy = spec;
    for (auto target : kTargets)
        if (! std::isfinite (copy.*target))
            copy.*target = defaults.*target;
    return copy;
}

// Axes of indices 1 to 3 by sound type (a riser plans as fx); a cue may turn index 3 to another axis.
enum class Index3Cue
{
    // Index 3 keeps its plain axis; rows with this cue repeat that axis in the last column, which
    // is then not read.
    none,
    edgeOrPsyMovement,
    psyMovementOrDry,
    edge
};

// One sound type's axes for indices 1 to 3. The last field replaces index3 only while the cue
// holds for the spec.
struct AxisRow
{
    Axis index1, index2, index3;
    Index3Cue cue;
    Axis cuedIndex3;
};

constexpr Axis S = Axis::SafeCore, H = Axis::HarmonicBody, M = Axis::MotionMatrix, F = Axis::FXDepth,
               P = Axis::PerformanceShape, E = Axis::ExperimentalEdge;

// Indexed by SoundType value.
constexpr std::array<AxisRow, kNumSoundTypes> kAxisRows{{
    {H, M, P, Index3Cue::edgeOrPsyMovement, E}, // bass
    {H, P, F, Index3Cue::psyMovementOrDry, M},  // lead
    {H, M, F, Index3Cue::none, F},              // pad
    {P, H, F, Index3Cue::none, F},              // pluck
    {P, H, F, Index3Cue::none, F},              // keys
    {P, M, F, Index3Cue::none, F},              // arp
    {H, M, F, Index3Cue::none, F},              // drone
    {F, M, E, Index3Cue::none, E},              // fx
    {F, M, E, Index3Cue::none, E},              // riser
    {H, M, F, Index3Cue::edge, E},              // texture
    {H, P, F, Index3Cue::none, F},              // stab
}};

bool cueHolds (Index3Cue cue, const OrluneIntentSpec& spec)
{
    switch (cue)
    {
        case Index3Cue::edgeOrPsyMovement: return hasEdgeCue (spec) || hasPsyMovementCue (spec);
        case Index3Cue::psyMovementOrDry: return hasPsyMovementCue (spec) || hasDrySuppressor (CueSubject (spec));
        case Index3Cue::edge: return hasEdgeCue (spec);
        case Index3Cue::none: return false;
    }
    return false;
}

// Index 0 is the safe core; from index 4 the six axes repeat in order.
Axis axisFor (const OrluneIntentSpec& spec, SoundType type, int index)
{
    // From here neither type nor cues matter. The cast relies on the enum's own numbering, so
    // reordering Axis changes these results: index 4 gives value 4, index 5 value 5, index 6 value
    // 0.
    if (index >= 4)
        return static_cast<Axis> (index % 6);
    if (index <= 0)
        return S;

    // The type is used as an index unchecked, so it must already lie inside the enum; planFinite
    // ensures that. Rows must stay in SoundType order.
    const auto& row = kAxisRows[static_cast<size_t> (type)];
    if (index == 1)
        return row.index1;
    if (index == 2)
        return row.index2;
    // A lead at index 3 normally gets FXDepth, but with a dry or psy movement cue it gets
    // MotionMatrix.
    return cueHolds (row.cue, spec) ? row.cuedIndex3 : row.index3;
}

const char* axisLabel (Axis axis)
{
    switch (axis)
    {
        case Axis::HarmonicBody: return "Richer Body";
        case Axis::MotionMatrix: return "Living Motion";
        case Axis::FXDepth: return "Polished Space";
        case Axis::PerformanceShape: return "Playable Shape";
        case Axis::ExperimentalEdge: return "Character Edge";
        case Axis::SafeCore:
        default: return "Safe Core";
    }
}

// Picks the first thing the plan really uses, in the order motion, delay, reverb, modulation,
// texture, parameter family. A plan with both a route family and a delay is therefore named by its
// motion. The result is empty when none applies, and the caller then leaves out the separator.
juce::String variationDetail (const VelmiraCandidatePlan& plan)
{
    if (plan.modPlan.routeFamily != "none")
        return plan.modPlan.routeFamily + " motion";
    if (plan.fxPlan.delayStyle != "none")
        return plan.fxPlan.delayStyle + " delay";
    if (plan.fxPlan.reverbStyle != "none")
        return plan.fxPlan.reverbStyle + " reverb";
    if (plan.fxPlan.modulationStyle != "none")
        return plan.fxPlan.modulationStyle;
    if (plan.textureFamily != "general" && plan.textureFamily != "Texture")
        return plan.textureFamily;
    return plan.primaryParamFamilies.isEmpty() ? juce::String() : plan.primaryParamFamilies[0];
}

// Must run before planForType, whose thresholds read the width, motion and mixes set here.
void planGlobals (OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec)
{
    const auto wet = clamped01 (spec.wetness);
    const auto aggression = clamped01 (spec.aggression);
    recipe.stereoWidth = clamped01 (spec.width);
    // Full wetness gives 0.42 delay and 0.58 reverb; wetness 0.5 gives 0.21 and 0.29. A "no-delay"
    // or "no-reverb" descriptor forces its mix to zero however wet the spec is, which also steers
    // the space style of types that test that mix.
    recipe.delayMix = descriptorPresent (spec, "no-delay") ? 0.0f : clamped01 (0.42f * wet);
    recipe.reverbMix = descriptorPresent (spec, "no-reverb") ? 0.0f : clamped01 (0.58f * wet);
    recipe.motionAmount = clamped01 (spec.movement);
    recipe.driveAmount = 0.55f * aggression;
    // This is a floor for bass and lead, which later raise it with std::max; the other types keep
    // it as it is.
    recipe.glideTime = descriptorPresentAny (spec, {"glide", "sliding"}) ? 110.0f : 0.0f;
    recipe.macroLabels = spec.macroLabels;

    // The capability and its two routes are added together, so a recipe that names the routes also
    // lists the LFO. Motion of exactly 0.55 adds neither.
    if (recipe.motionAmount > 0.55f)
    {
        recipe.capabilityIds.addIfNotAlreadyThere ("lfo_basic");
        recipe.modulationRouteAliases.add ("motion_to_wavetable_position");
        recipe.modulationRouteAliases.add ("motion_to_filter_cutoff");
    }
    if (aggression > 0.25f)
        recipe.capabilityIds.addIfNotAlreadyThere ("filter_drive");
}

OrluneOscillatorRecipe oscillatorFor (const OrluneIntentSpec& spec, SoundType type, float motion)
{
    OrluneOscillatorRecipe osc;
    osc.engine = "wavetable";
    osc.level = type == SoundType::bass ? 0.92f : 0.78f;
    // A tie counts as analog, and only then does brightness choose between dark and warm.
    if (spec.digital > spec.analog)
        osc.timbre = "digital_bright";
    else
        osc.timbre = spec.brightness < 0.42f ? "analog_dark" : "analog_warm";
    if (spec.formant > 0.3f)
        osc.formantMode = "formant_shift";
    // Any one of the three is enough. The motion passed in is the clamped movement from
    // planGlobals, not the raw target.
    if (spec.metallic > 0.25f || spec.digital > 0.3f || motion > 0.6f)
        osc.spectralMode = "spectral_character";
    return osc;
}

// Voice count and detune for types with one wide and one narrow setting.
void setUnison (OrlunePatchRecipe& recipe, bool wide, int wideVoices, float wideDetune, int narrowVoices = 1,
                float narrowDetune = 0.0f)
{
    recipe.unisonVoices = wide ? wideVoices : narrowVoices;
    recipe.unisonDetune = wide ? wideDetune : narrowDetune;
}

// Name words, voice mode, unison and the style labels of the planned type.
void planForType (OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec, SoundType type)
{
    const auto w = recipe.stereoWidth;
    const auto m = recipe.motionAmount;
    juce::String words;
    // Polyphonic unless a case below says otherwise, so a new type that needs mono has to set it.
    recipe.mono = false;

    switch (type)
    {
        case SoundType::bass:
            words = spec.aggression > 0.45f ? "Neuro Bass" : "Bass";
            recipe.mono = true;
            recipe.ampEnvelopeStyle = "bass_punch";
            recipe.filterEnvelopeStyle = "bass_snap";
            recipe.spaceStyle = "dry_weight";
            // The larger glide wins: "glide" keeps the 110 from planGlobals, "neuro" alone gives
            // 85, and a bass with neither gets 20, unless "sliding" has already set 110.
            recipe.glideTime = std::max (recipe.glideTime, descriptorPresentAny (spec, {"neuro", "glide"}) ? 85.0f : 20.0f);
            break;
        case SoundType::lead:
            words = "Lead";
            recipe.mono = ! descriptorPresent (spec, "poly");
            setUnison (recipe, w > 0.55f, 3, 0.09f);
            recipe.ampEnvelopeStyle = clamped01 (spec.sustain) > 0.62f ? "lead_sustain" : "lead_short";
            recipe.filterEnvelopeStyle = "lead_bite";
            recipe.spaceStyle = recipe.reverbMix > 0.12f ? "lead_space" : "lead_dry";
            recipe.glideTime = std::max (recipe.glideTime, descriptorPresent (spec, "legato") ? 65.0f : 20.0f);
            break;
        case SoundType::pad:
            words = descriptorPresent (spec, "cinematic") ? "Cinematic Pad" : "Pad";
            // Width scales the voices from 4 to 10 and the detune from 0.08 to 0.24; a width of
            // 0.5 gives 7 voices and 0.16.
            recipe.unisonVoices = nearest (6.0f * w + 4.0f);
            recipe.unisonDetune = 0.16f * w + 0.08f;
            recipe.ampEnvelopeStyle = "pad_slow";
            recipe.filterEnvelopeStyle = m > 0.4f ? "slow_sweep" : "gentle_swell";
            recipe.spaceStyle = "wide_soft_spatial";
            break;
        case SoundType::pluck:
            words = descriptorPresent (spec, "acid") ? "Acid Pluck" : "Pluck";
            recipe.mono = true;
            setUnison (recipe, w > 0.65f, 3, 0.06f);
            recipe.ampEnvelopeStyle = "short_pluck";
            recipe.filterEnvelopeStyle = "snappy_decay";
            recipe.spaceStyle = recipe.delayMix > 0.12f ? "delay_pluck" : "tight_pluck";
            break;
        case SoundType::keys:
            words = "Keys";
            setUnison (recipe, w > 0.6f, 3, 0.06f);
            recipe.ampEnvelopeStyle = "soft_keys";
            recipe.filterEnvelopeStyle = "keys_soft";
            recipe.spaceStyle = recipe.reverbMix > 0.14f ? "keys_room" : "keys_dry";
            break;
        case SoundType::arp:
            words = "Arp";
            setUnison (recipe, w > 0.58f, 3, 0.06f);
            recipe.ampEnvelopeStyle = "arp_tick";
            recipe.filterEnvelopeStyle = "arp_snap";
            recipe.spaceStyle = "tempo_delay";
            recipe.capabilityIds.addIfNotAlreadyThere ("arp_basic");
            break;
        case SoundType::drone:
            words = "Drone";
            // Width 0 gives 3 voices and width 1 gives 8, with detune running from 0.04 to 0.14.
            recipe.unisonVoices = nearest (5.0f * w + 3.0f);
            recipe.unisonDetune = 0.1f * w + 0.04f;
            recipe.ampEnvelopeStyle = "drone_long";
            recipe.filterEnvelopeStyle = m > 0.25f ? "slow_sweep" : "none";
            recipe.spaceStyle = "deep_space";
            break;
        case SoundType::stab:
            words = "Stab";
            // Even a narrow stab keeps 2 slightly detuned voices, where the other two-setting
            // types drop to a single voice.
            setUnison (recipe, w > 0.55f, 4, 0.08f, 2, 0.03f);
            recipe.ampEnvelopeStyle = "chord_stab";
            recipe.filterEnvelopeStyle = "stab_snap";
            recipe.spaceStyle = recipe.reverbMix > 0.16f ? "stab_space" : "tight_stab";
            break;
        case SoundType::fx:
        case SoundType::riser:
            words = "FX";
            recipe.mono = true;
            setUnison (recipe, w > 0.6f, 3, 0.12f);
            recipe.ampEnvelopeStyle = descriptorPresent (spec, "impact") ? "fx_hit" : "fx_sweep";
            recipe.filterEnvelopeStyle = "fx_motion";
            recipe.spaceStyle = "fx_space";
            break;
        case SoundType::texture:
        default:
            words = "Texture";
            recipe.unisonVoices = nearest (5.0f * w + 2.0f);
            recipe.unisonDetune = 0.12f * w + 0.05f;
            recipe.ampEnvelopeStyle = "texture_slow";
            recipe.filterEnvelopeStyle = m > 0.3f ? "slow_sweep" : "soft_static";
            recipe.spaceStyle = "textural_space";
            break;
    }
    // Reads variationName, so that must be set before this function runs. A pad without a detail
    // becomes "Safe Core Pad Intent Candidate" on the safe core axis.
    recipe.name = recipe.variationName + " " + words + " Intent Candidate";

    // These types list the unison capability whatever their width. Others need at least 2 voices,
    // so a narrow lead goes without, and bass is left out altogether.
    const bool alwaysWide = type == SoundType::pad || type == SoundType::drone || type == SoundType::texture
                            || type == SoundType::stab;
    if (alwaysWide || (type != SoundType::bass && recipe.unisonVoices >= 2))
        recipe.capabilityIds.addIfNotAlreadyThere ("advanced_unison");
}

std::vector<juce::String> lowerCased (std::initializer_list<const juce::StringArray*> lists)
{
    std::vector<juce::String> tags;
    for (const auto* list : lists)
        for (const auto& entry : *list)
            tags.push_back (entry.toLowerCase());
    normalizeTags (tags);
    return tags;
}

// The five groups fill TagSet by position, so their order must match its fields. Needs at least
// one oscillator in the recipe, since the engine tag is read from the first.
TagSet tagsFor (const OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec)
{
    const juce::StringArray type{recipe.soundType};
    const juce::StringArray engine{recipe.oscillators.getReference (0).engine};
    const juce::StringArray freeform{"generated", "Phase2C"};
    return {lowerCased ({&type}), lowerCased ({&spec.genreContext}),
            lowerCased ({&spec.descriptors, &spec.performanceDescriptors, &spec.fxDescriptors}), lowerCased ({&engine}),
            lowerCased ({&freeform})};
}

// Expects finite targets; plan() sees to that before calling.
OrlunePatchRecipe planFinite (const OrluneIntentSpec& spec, int candidateIndex)
{
    OrlunePatchRecipe recipe;
    recipe.seedMode = "CreateFromInit";
    recipe.seedSourceName = "unset";
    recipe.loadedPatchIndependent = true;
    recipe.candidateIndex = candidateIndex;
    recipe.redactedPrompt = spec.redactedPrompt;
    recipe.descriptors = spec.descriptors;
    recipe.canonicalIntents = spec.canonicalIntents;

    // A value outside the enum is planned as texture, the type its name falls back to.
    const auto typeValue = static_cast<int> (spec.soundType);
    // The range check has to come before the axis lookup, which indexes a table by this value. An
    // out-of-range type also gets the texture routing note below.
    auto type = typeValue >= 0 && typeValue < kNumSoundTypes ? spec.soundType : SoundType::texture;
    // The type is replaced before anything is derived from it, so the recipe's sound type, axis
    // and plan are those of fx and only the note still mentions the riser.
    if (type == SoundType::riser)
    {
        type = SoundType::fx;
        recipe.routingNote = "Riser routed to FX because Phase 2C only writes the approved APVTS parameter slice.";
    }
    else if (type == SoundType::texture)
    {
        recipe.routingNote = "Texture routed to Texture/Drone-safe APVTS mapping; no sample or Zuzorudiv generation is used.";
    }
    recipe.soundType = soundTypeName (type);

    recipe.variationAxis = axisFor (spec, type, std::max (candidateIndex, 0));
    recipe.candidatePlan = makeCandidatePlan (spec, type, recipe.variationAxis);

    const auto detail = variationDetail (recipe.candidatePlan);
    recipe.variationName = axisLabel (recipe.variationAxis);
    if (detail.isNotEmpty())
        recipe.variationName << " / " << detail;

    // Running this after planForType would make that step read the recipe's initial width, motion
    // and mixes, and would overwrite the glide it had raised.
    planGlobals (recipe, spec);
    const auto oscillator = oscillatorFor (spec, type, recipe.motionAmount);
    planForType (recipe, spec, type);
    // Bass sets no voice count of its own, so this also bounds the value the recipe started with.
    // The width formulas above stay within 2 to 10.
    recipe.unisonVoices = std::clamp (recipe.unisonVoices, 1, 16);
    recipe.oscillators.add (oscillator);
    recipe.tags = tagsFor (recipe, spec);
    return recipe;
}
} // namespace

OrlunePatchRecipe OrluneRecipePlanner::plan (const OrluneIntentSpec& spec, const IntentCatalogs&, int candidateIndex) const
{
    // The repaired copy lives until the return completes, and the recipe is returned by value, so
    // it does not depend on that copy.
    if (const auto finite = withFiniteTargets (spec))
        return planFinite (*finite, candidateIndex);
    return planFinite (spec, candidateIndex);
}
} // namespace orlune::intent
