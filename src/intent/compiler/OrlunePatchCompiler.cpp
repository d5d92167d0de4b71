/*
 * Drives one compile from recipe to candidate, and holds the envelope-word and change-gate stages.
 * The recipe and seed are checked first; then the seed is copied and the stages change the copy in
 * turn, so a later stage sees what the earlier ones wrote. The report steers the run as well as
 * logging it: its errors decide success, and its parameterChanges lines are what the change gate
 * counts. The guard state and the candidate index are mutable members shared by the stages, so
 * they must be set up after the copy is made and before the first write.
 */
#include "intent/compiler/OrlunePatchCompiler.h"

#include "intent/IntentCatalogs.h"
#include "intent/WavetableBehaviorAccess.h"
#include "intent/compiler/PromptPredicates.h"
#include "intent/lexicon/LexiconRoleWords.h"

#include <algorithm>
#include <cmath>

namespace orlune::intent
{
namespace
{
const juce::String kCreateFromInit{"CreateFromInit"};

bool containsAnyWhole (const OrluneIntentSpec& spec, std::initializer_list<juce::String> words)
{
    for (const auto& word : words)
        if (promptContainsWhole (spec, word))
            return true;
    return false;
}

orlune::GeneratedPresetInfo provenanceFor (const OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec)
{
    orlune::GeneratedPresetInfo info;
    info.system = "OrluneIntentEngine";
    info.generatorVersion = "intent-engine-0.5.0";
    info.intentSchemaVersion = "1.0.0";
    info.recipeSchemaVersion = "1.0.0";
    info.compilerVersion = "patch-compiler-0.5.0";
    info.sourcePromptHash = spec.promptHash;
    info.sourcePromptRedacted = spec.redactedPrompt;
    // An empty reference or "current_state" names no preset, so the list of source ids stays empty
    // for it.
    if (recipe.seedReference.isNotEmpty() && recipe.seedReference != "current_state")
        info.sourcePresetIds.add (recipe.seedReference);
    info.createdUtc = juce::Time (juce::Time::currentTimeMillis()).toISO8601 (true);
    return info;
}

// The approved parameters the seed holds without a finite value, in catalogue order. Every
// stage reads its values; a candidate built on them would only look valid.
juce::StringArray unreadableSeedParameters (const juce::ValueTree& seed, const IntentParameterCatalog& catalog)
{
    // Validation runs before beginCompileContext, so the compiler's own index does not cover this
    // seed yet and a local one is built.
    const ParamTreeIndex index (seed);
    juce::StringArray ids;
    // A parameter the seed lacks is not reported; only one that is present and reads as NaN or
    // infinite refuses the seed.
    for (const auto& row : catalog.rows())
        if (const auto value = index.read (row.id); value.has_value() && !std::isfinite (*value))
            ids.add (row.id);
    return ids;
}

// Recipe checks; every failing check adds its line and the next still runs.
void validateRecipe (const OrlunePatchRecipe& recipe, const juce::ValueTree& seed, const IntentCatalogs& catalogs,
                     const IntentParameterCatalog& catalog, OrluneCompileReport& report)
{
    if (recipe.schemaVersion != "1.0.0")
        addError (report, "Unsupported recipe schema version: " + recipe.schemaVersion);
    if (!seed.isValid())
        addError (report, "Seed state is required for the Phase 2 APVTS compiler slice.");
    else if (const auto unreadable = unreadableSeedParameters (seed, catalog); !unreadable.isEmpty())
    {
        // Keeps the error line short on a badly damaged seed: with 11 unreadable ids the first 8
        // are named and the line ends with "and 3 more." With 8 or fewer, removeRange has nothing
        // to remove and the line ends with a full stop.
        constexpr int kNamed = 8;
        auto named = unreadable;
        named.removeRange (kNamed, named.size());
        const int more = unreadable.size() - named.size();
        addError (report, "Seed state is unreadable; approved parameters without a finite value: " +
                              named.joinIntoString (", ") +
                              (more > 0 ? " and " + juce::String (more) + " more." : "."));
    }

    // Remembered across the loop so that the summary line is added once, after the lines for the
    // single capabilities.
    bool unknownCapability = false;
    for (const auto& capability : recipe.capabilityIds)
        if (!catalogs.isKnownCapability (capability))
        {
            addError (report, "Unknown generated capability: " + capability);
            unknownCapability = true;
        }
    if (unknownCapability)
        addError (report, "Capability resolution failed.");

    // The alias is looked up only for the "forge" engine; other oscillators may carry any text
    // there.
    for (const auto& oscillator : recipe.oscillators)
        if (oscillator.engine == "forge" && !catalogs.findForgeAlias (oscillator.forgeAlias).has_value())
            addError (report, "Unknown Dedav alias: " + oscillator.forgeAlias);

    for (const auto& alias : recipe.modulationRouteAliases)
        if (!catalogs.findModulationRouteAlias (alias).has_value())
            addError (report, "Unknown modulation route alias: " + alias);
}

const char* kDonorBodyLine = "A2 oscillator body classifier=DONOR_OWNED; donor oscillator asymmetry preserved.";
} // namespace

OrlunePatchCompiler::OrlunePatchCompiler (const WavetableBehaviorAccess* behaviorAccess)
{
    // Held as a plain pointer for every later compile, so the object behind it must outlive this
    // compiler.
    guard.behaviorAccess = behaviorAccess;
}

float OrlunePatchCompiler::harshnessToleranceFor (const OrluneIntentSpec& spec)
{
    float tolerance = 0.0f;
    if (containsAnyWhole (spec, {"harsh", "screaming", "aggressive", "distorted", "brutal"}))
        tolerance = 1.0f;
    else
    {
        // The targets alone give at most 0.72, short of the 0.95 that switches the guards off; of
        // the cases here only the words of the first list reach that. A prompt with digital 0.5
        // and lower other targets gets 0.36, and the word "glitch" lifts it to 0.88.
        tolerance = std::clamp (std::max ({spec.digital, spec.metallic, spec.aggression}), 0.0f, 1.0f) * 0.72f;
        if (containsAnyWhole (spec, {"neuro", "glitch", "stutter", "industrial", "hitech"}))
            tolerance = std::max (tolerance, 0.88f);
    }
    // From here on values are floors: they raise a low tolerance and leave a higher one alone, so
    // "fm" turns 0.36 into 0.68 but keeps 0.88.
    if (containsAnyWhole (spec, {"fm", "operator", juce::String (lexicon::roles::kFmPrefixTerm.data(), lexicon::roles::kFmPrefixTerm.size()),
                                 juce::String (lexicon::roles::kFmModelTerm.data(), lexicon::roles::kFmModelTerm.size())}))
        tolerance = std::max (tolerance, 0.68f);
    if (spec.soundType == SoundType::fx || spec.soundType == SoundType::riser)
        tolerance = std::max (tolerance, 0.58f);
    // NaN targets read as no tolerance.
    return tolerance > 0.0f ? std::min (tolerance, 1.0f) : 0.0f;
}

void OrlunePatchCompiler::beginCompileContext (const juce::ValueTree& candidate, const OrluneIntentSpec& spec) const
{
    // Comes first, because the read helper below goes straight to the index and would otherwise
    // see the previous compile's tree or an empty one.
    candidateIndex = ParamTreeIndex (candidate);
    const auto read = [&] (const char* id, float absent) { return candidateIndex.read (id).value_or (absent); };

    guard.intentSpec = &spec;
    // Cleared for each compile because the change gate reads it; a flag left over from an earlier
    // attempt could make a Transform without changes move its cutoff.
    guard.perceptionGuardAdjusted = false;
    const float tables[] = {read ("OSC1_WT_TABLE", 1.0f), read ("OSC2_WT_TABLE", 1.0f)};
    for (size_t osc = 0; osc < 2; ++osc)
    {
        // The clamp keeps the conversion to int in range, since converting a float that does not
        // fit is undefined. A non-finite value falls back to slot 1, as an absent one does; 3.6
        // becomes slot 4.
        guard.oscTableSlots[osc] = std::isfinite (tables[osc]) ? (int)std::nearbyint (std::clamp (tables[osc], -1.0e9f, 1.0e9f)) : 1;
        guard.oscBehaviorModels[osc] = modelForSlot (guard.oscTableSlots[osc]);
    }
    guard.oscTablePositions = {read ("OSC1_WT_POSITION", 0.5f), read ("OSC2_WT_POSITION", 0.5f)};
    guard.oscLevels = {read ("OSC1_LEVEL", 1.0f), read ("OSC2_LEVEL", 1.0f)};
    guard.fmDepth = read ("FM_DEPTH_A_B", 0.0f);
    guard.harshnessTolerance = harshnessToleranceFor (spec);
}

OrluneCompileResult OrlunePatchCompiler::compile (const OrlunePatchRecipe& recipe, const juce::ValueTree& seed,
                                                  const IntentCatalogs& catalogs, const OrluneIntentSpec& spec) const
{
    OrluneCompileResult result;
    auto& report = result.report;
    result.generatedInfo = provenanceFor (recipe, spec);

    const IntentParameterCatalog catalog;
    validateRecipe (recipe, seed, catalogs, catalog, report);
    // All recipe errors have been collected by now. Leaving here keeps result.state invalid and
    // the guard state and index untouched, so there is nothing to reset.
    if (!report.errors.isEmpty())
        return result;

    // A ValueTree is a handle to shared data, so plain assignment would let the stages write into
    // the caller's seed.
    result.state = seed.createCopy();
    auto& state = result.state;
    beginCompileContext (state, spec);

    report.appliedActions.add ("Cloned intent seed APVTS state. Seed mode=" + recipe.seedMode + "; seed source=" +
                               recipe.seedSourceName + "; loadedPatchIndependent=" +
                               (recipe.loadedPatchIndependent ? "true" : "false") + ".");
    if (recipe.seedMode == kCreateFromInit)
        report.appliedActions.add ("CreateFromInit uses the generated init template and does not fall back to the loaded patch.");
    else if (recipe.seedMode == "VariationOfCurrent")
        report.appliedActions.add ("VariationOfCurrent explicitly uses the current loaded patch as seed.");

    applySuppressorPrePass (state, spec, catalog, report);

    const bool createFromInitBody = recipe.seedMode.equalsIgnoreCase (kCreateFromInit);
    bool bodyRecipeApplied = false;
    // Exactly one body path runs. When the classics recipe applies, the mappings and the
    // oscillator body correction are all skipped, so its voiced levels are not rebalanced.
    if (applyAnalogClassicsRecipe (state, recipe, spec, catalog, report))
    {
        bodyRecipeApplied = true;
        report.appliedActions.add (createFromInitBody
                                       ? "A2 oscillator body classifier=NAMED_OSCILLATOR_AUTHORITY; Analog Classics oscillator levels preserved."
                                       : kDonorBodyLine);
    }
    else
    {
        if (recipe.transformMode)
            applyRefinementMapping (state, recipe, spec, catalog, report);
        else
        {
            applyAudibleMapping (state, recipe, spec, catalog, report);
            // The || stops at the first success: the instrument recipe runs only when no archetype
            // row was applied. The outcome is passed on to the performance plan below.
            bodyRecipeApplied = applyArchetypeRecipe (state, recipe, spec, catalog, report) ||
                                applyInstrumentRecipe (state, recipe, spec, catalog, report);
        }
        if (createFromInitBody)
            applyCreateFromInitBodyCorrection (state, catalog, report);
        else
            report.appliedActions.add (kDonorBodyLine);
    }

    // A Transform keeps the seed's filter and macros; its result reports the neutral plans.
    if (!recipe.transformMode)
    {
        applyReverbTailRoom (state, recipe, catalog, report);
        applyEnvelopeWords (state, spec, catalog, report);
        // A copy, because the recipe is read-only and the headroom correction may lower the cutoff
        // in the plan before it is applied.
        auto filterCorePlan = recipe.candidatePlan.filterCorePlan;
        if (recipe.seedMode == kCreateFromInit && filterCorePlan.enabled)
            applyBrightnessHeadroomCorrection (filterCorePlan, state, seed, recipe, spec, catalog, report);
        // Must run before the performance plan, which reads the filter plan as applied from
        // result.filterCorePlan.
        applyFilterCorePlan (state, filterCorePlan, catalog, report, result.filterCorePlan);
        applySoundWords (state, recipe, spec, catalog, report);
        applySoundClassVoicing (state, recipe, spec, catalog, report);
        applyWidthWords (state, recipe, spec, catalog, report);
        applySteadyHold (state, recipe, spec, catalog, report);
        applyPerformancePlan (state, seed, recipe.seedMode, spec, recipe.variationAxis, bodyRecipeApplied,
                              recipe.candidatePlan.performancePlan, result.filterCorePlan, catalog, report,
                              result.performancePlan);
        applyRhythmicGate (state, recipe, spec, catalog, report);
        applyVibratoWords (state, recipe, spec, catalog, report);
        applyFilterSweepWords (state, recipe, spec, catalog, report);
    }

    if (recipe.transformMode)
        applyTransformOnsetHold (state, seed, catalog, report);
    applyUnisonStartPhases (state, seed, recipe.transformMode, catalog, report);
    // Counts the changes reported so far, so a stage whose writes should count towards the minimum
    // has to run before it. The lane projection comes after, and its copies cannot help a
    // candidate through.
    applyChangeGate (state, recipe, spec, catalog, report);
    applyFxLaneProjection (state, seed, recipe.transformMode || recipe.seedMode == "VariationOfCurrent", report);

    // Both flags start false and are set only here, so a failed candidate still carries its state
    // and report but is never marked as passed.
    if (report.errors.isEmpty())
    {
        report.skippedActions.add ("Generated traceability remains in PresetInfo::generated metadata; no arbitrary APVTS root "
                                   "markers were written.");
        report.passed = true;
        result.success = true;
    }

    // The index and the spec pointer belong to this compile only.
    candidateIndex = {};
    guard.intentSpec = nullptr;
    return result;
}

// Settles the attack first, then the release. For each, the more specific wording wins and ends
// the search, so contradicting words cannot pull the same time both ways.
void OrlunePatchCompiler::applyEnvelopeWords (juce::ValueTree& state, const OrluneIntentSpec& spec,
                                              const IntentParameterCatalog& catalog, OrluneCompileReport& report) const
{
    // Moves the time to at least (or at most) the bound, when it is not there yet.
    const auto bound = [&] (const char* id, float limit, bool floor, const char* words)
    {
        // Without a catalogue row nothing is written, while a parameter the state lacks is set to
        // the limit. With a floor of 0.45, an attack of 0.6 stays and one of 0.2 is raised.
        const auto row = catalog.find (id);
        const auto current = readParam (state, id);
        if (!row || (current && (floor ? *current >= limit : *current <= limit)))
            return;
        if (setApprovedParamNative (state, *row, limit, report))
            report.appliedActions.add (juce::String ("Envelope words \"") + words + "\": " + id +
                                       (floor ? " at least " : " at most ") + juce::String (limit, 3) + " s.");
    };
    const auto* swellWords = promptAsksForSwell (spec);
    // The returned text does double duty: non-null means a swell was asked for, and the text
    // itself is quoted in the report line.
    const bool swell = swellWords != nullptr;
    if (swell)
        bound ("ATTACK", 0.45f, true, swellWords);
    // The time words around "attack", "release" or "tail": "a slower attack", "with a fast
    // release", "a longer tail".
    if (!swell)
    {
        const auto attack = promptMovesTime (spec, "attack");
        if (attack == TimeDirection::longer)
            bound ("ATTACK", 0.45f, true, "slower attack");
        else if (attack == TimeDirection::shorter)
            bound ("ATTACK", 0.005f, false, "faster attack");
        // "A pad that comes in right away" speaks as a fast attack does, whatever its kind:
        // its sustain and width stay, and the steady hold keeps a stack's beat from building
        // a swell over the onset.
        else if (const auto* atOnce = promptAsksToSpeakAtOnce (spec))
            bound ("ATTACK", 0.005f, false, atOnce);
    }
    // Set by the fixed phrases even when the release was already long enough, so that a prompt
    // with both "long tail" and "short release" is not cut to 0.12 afterwards.
    bool ring = false;
    for (const auto* words : {"long tail", "long release"})
        if (promptContainsPhrase (spec, words))
        {
            bound ("RELEASE", 2.4f, true, words);
            ring = true;
            break;
        }
    if (ring)
        return;
    // "release" is asked before "tail", and the first of them with a direction decides alone.
    for (const auto* subject : {"release", "tail"})
        if (const auto moved = promptMovesTime (spec, subject); moved != TimeDirection::unsaid)
        {
            if (moved == TimeDirection::longer)
                bound ("RELEASE", 2.4f, true, "longer release");
            else
                bound ("RELEASE", 0.12f, false, "shorter release");
            break;
        }
}

void OrlunePatchCompiler::applyChangeGate (juce::ValueTree& state, const OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec,
                                           const IntentParameterCatalog& catalog, OrluneCompileReport& report) const
{
    // A Transform needs one change. For a new sound the larger demand wins: a texture needs 12,
    // also on the SafeCore axis, where another create-from-init sound needs 9 instead of 8.
    int minimum = 1;
    if (!recipe.transformMode)
    {
        const bool createFromInit = recipe.seedMode == kCreateFromInit;
        minimum = spec.soundType == SoundType::texture ? 12 : (createFromInit ? 8 : 5);
        if (recipe.variationAxis == VelmiraVariationAxis::SafeCore)
            minimum = std::max (minimum, createFromInit ? 9 : 5);
    }

    // A Transform whose only effect was softened away by the guard still moves the cutoff a little.
    if (recipe.transformMode && report.parameterChanges.isEmpty() && guard.perceptionGuardAdjusted)
        if (const auto row = catalog.find ("FILTER1_CUTOFF"))
            if (const auto cutoff = readParam (state, "FILTER1_CUTOFF"))
            {
                // The step is 2.5 % of the cutoff but at least 35, so 1000 moves by 35 and 4000 by
                // 100.
                const float delta = std::max (0.025f * *cutoff, 35.0f);
                // Goes down when the step up would pass the row's maximum; clamping there could
                // leave a cutoff already at the top unmoved.
                const float moved = *cutoff + delta <= row->maxValue ? *cutoff + delta : *cutoff - delta;
                if (setApprovedParamNative (state, *row, moved, report))
                    report.appliedActions.add ("Perception no-op guard emitted an aligned bounded filter-contour delta.");
            }

    // Read after the cutoff move above, so that a successful move counts and spares the Transform
    // the zero-change error.
    const int changes = report.parameterChanges.size();
    if (changes == 0)
    {
        // Lets a reader of the report tell a Transform that changed nothing from other failures
        // without matching the error text.
        report.zeroChangeTransform = recipe.transformMode;
        addError (report, recipe.transformMode
                              ? "Rejected zero-change Transform candidate: no approved APVTS parameter changed."
                              : "Rejected no-op Velmira candidate: final write count is zero.");
    }
    else if (changes < minimum)
        addError (report, "Candidate changed fewer than " + juce::String (minimum) +
                              " approved APVTS parameters for seed mode " + recipe.seedMode + ".");
}
} // namespace orlune::intent
