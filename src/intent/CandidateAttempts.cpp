/*
 * Runs a series of attempts at generating a patch and collects the distinct ones that pass into a
 * pool with a score. Each attempt is planned, compiled and validated, then put through further
 * guards that can still fail it, and finally rejected, dropped as a duplicate or kept. Counters,
 * reasons and messages from all attempts gather in shared totals, so a generation that keeps
 * nothing can still be explained. Several decisions read the text of the compiler's change and
 * action lines, so the wording and number format of those lines act as an interface.
 */
#include "intent/CandidateAttempts.h"

#include "intent/CandidateSetDiversity.h"
#include "intent/IntentFidelityScorer.h"
#include "intent/OrluneRecipePlanner.h"
#include "intent/OrlunePatchValidator.h"
#include "intent/StringListMatch.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/ParameterChangeLine.h"
#include "intent/compiler/ParamTreeLookup.h"
#include "intent/compiler/PromptPredicates.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace orlune::intent
{
namespace
{
// The write path leaves a value that is within this of the target unchanged.
constexpr float kUnchangedTolerance = 0.000001f;
// ARP_ON is read as a number; a value of 0.5 or more counts as on, both for the seed and for a
// candidate.
constexpr float kArpOnThreshold = 0.5f;
// Drift above this adds a warning to the candidate but does not fail it.
constexpr float kDriftWarningAbove = 0.36f;

const juce::String kDuplicateReason = "duplicate_final_value_signature";
const juce::String kRepairFillReason = "r2c_transform_repair_fill_attempted";
const juce::String kEquivalentTransformWarning =
    "[AcceptWithWarning] Equivalent Transform attempts converged on one exact result; presentation kept one representative.";
const juce::String kArpDriftWarning = "2-i identity drift guard rejected Transform candidate: ARP_ON would be newly enabled "
                                      "by a non-ARP FX/parameter edit.";

float clamp01 (float x) noexcept
{
    return x < 0.0f ? 0.0f : std::min (x, 1.0f);
}

void addAllUnique (juce::StringArray& target, const juce::StringArray& source)
{
    // Entries keep the order in which they first appear, and repeats are left out.
    for (const auto& entry : source)
        target.addIfNotAlreadyThere (entry);
}

bool anyLineContains (const juce::StringArray& lines, const juce::String& text, bool ignoreCase = false)
{
    return std::any_of (lines.begin(), lines.end(), [&] (const juce::String& line) {
        return ignoreCase ? line.containsIgnoreCase (text) : line.contains (text);
    });
}

int countLinesContaining (const juce::StringArray& lines, const juce::String& text)
{
    return (int)std::count_if (lines.begin(), lines.end(), [&] (const juce::String& line) { return line.contains (text); });
}

bool changeIsZeroWrite (const juce::String& line, const juce::String& paramId)
{
    // The test is on text and needs the value written with six decimals. With another number
    // format, the removal contracts built on it would no longer be met.
    return changeStartsWithParam (line, paramId) && line.contains ("-> 0.000000");
}

bool mixIsAtZero (const juce::ValueTree& seed, const char* paramId)
{
    // A mix that cannot be read does not count as zero, so a missing parameter is not taken for a
    // removed effect.
    const auto value = readNativeParamValue (seed, paramId);
    return value.has_value() && std::abs (*value) <= kUnchangedTolerance;
}

// Route slots 1..8: how many route writes were applied or skipped, and the mod plan's account
// of them.
void accountForRouteSlots (VelmiraModPlan& modPlan, const OrluneCompileReport& compile, bool transform)
{
    // Routes are counted by the text of the action lines, one per matching line; without a match
    // the plan's own account stays untouched.
    const int applied = countLinesContaining (compile.appliedActions, "P0 MOD1-8");
    const int skipped = countLinesContaining (compile.skippedActions, "P0 MOD1-8") +
                        countLinesContaining (compile.skippedActions, "NoEmptyP0Slot");
    if (applied == 0 && skipped == 0)
        return;

    modPlan.routesApplied = applied;
    modPlan.routesSkipped = skipped;
    // A requested count set by the plan is kept; only a zero is replaced. With 3 applied and 1
    // skipped it becomes 4.
    if (modPlan.routesRequested == 0)
        modPlan.routesRequested = applied + skipped;
    if (modPlan.routeFamily == "none")
        modPlan.routeFamily = "opportunistic_motion_p0";
    modPlan.allocationMode = transform ? "transform_mod1_8_empty_first" : "create_mod1_8_variation_empty_first";
    if (skipped > 0)
        modPlan.skippedReasons.addIfNotAlreadyThere ("variation_current_no_empty_p0_mod_slot");
}

juce::StringArray detectedDescriptorsOf (const OrluneIntentSpec& spec)
{
    // Starts from a copy, so the spec's own descriptor list is not changed by the merge.
    auto descriptors = spec.descriptors;
    for (const auto* list : {&spec.performanceDescriptors, &spec.fxDescriptors, &spec.fallbackNotes, &spec.canonicalIntents})
        addAllUnique (descriptors, *list);
    return descriptors;
}

// Whether a removal's change lines do what it promises.
bool semanticContractHolds (const juce::String& token, const OrluneCompileReport& compile, bool suppressorPrePassApplied)
{
    bool delayZero = false, reverbZero = false, reverbBypassOn = false, chorusZero = false, phaserZero = false,
         arpOff = false;
    for (const auto& line : compile.parameterChanges)
    {
        // Each flag stays set once a line matches, so the order of the change lines does not
        // matter.
        delayZero = delayZero || changeIsZeroWrite (line, "DELAY_MIX");
        reverbZero = reverbZero || changeIsZeroWrite (line, "REVERB_MIX");
        reverbBypassOn = reverbBypassOn || (changeStartsWithParam (line, "REVERB_BYPASS") && line.contains ("-> 1.000000"));
        chorusZero = chorusZero || changeIsZeroWrite (line, "CHORUS_MIX");
        phaserZero = phaserZero || changeIsZeroWrite (line, "PHASER_MIX");
        arpOff = arpOff || changeIsZeroWrite (line, "ARP_ON");
    }

    if (token == "remove_delay")
        return delayZero;
    // A zero mix alone is not enough: the reverb must also be bypassed, unless the suppressor
    // pre-pass was applied.
    if (token == "remove_reverb")
        return reverbZero && (reverbBypassOn || suppressorPrePassApplied);
    if (token == "remove_chorus")
        return chorusZero;
    // An ensemble removal covers chorus and phaser, while remove_chorus above asks for the chorus
    // alone.
    if (token == "remove_ensemble")
        return chorusZero && (phaserZero || suppressorPrePassApplied);
    if (token == "remove_phaser")
        return phaserZero;
    if (token == "remove_arp")
        return arpOff;
    // An unknown token counts as not fulfilled, which makes runAttempt refuse an atomic Transform
    // that carries one.
    return false;
}

// The parameters a removal is allowed to touch.
juce::StringArray removalSetOf (const juce::String& token)
{
    if (token == "remove_delay")
        return {"DELAY_MIX", "DELAY_FEEDBACK", "DELAY_SPREAD"};
    if (token == "remove_reverb")
        return {"REVERB_MIX", "REVERB_BYPASS", "REVERB_FREEZE"};
    // The phaser may be touched by a chorus removal too, although the contract for remove_chorus
    // does not ask for it.
    if (token == "remove_chorus" || token == "remove_ensemble")
        return {"CHORUS_MIX", "PHASER_MIX"};
    if (token == "remove_phaser")
        return {"PHASER_MIX"};
    if (token == "remove_arp")
        return {"ARP_ON"};
    // With an empty set no parameter counts as part of the removal.
    return {};
}

// Which parameters of a Transform's changes the prompt is about, by the first prompt test
// that holds; null when none holds.
std::function<bool (const juce::String&)> primaryKeyTestFor (const OrluneIntentSpec& spec)
{
    const auto mentions = [&] (std::initializer_list<const char*> phrases) {
        return std::any_of (phrases.begin(), phrases.end(), [&] (const char* p) { return promptContainsPhrase (spec, p); });
    };
    // Order decides when several groups match: a prompt with both "delay" and "huge" is judged by
    // the delay parameters alone.
    if (mentions ({"delay", "echo"}))
        return [] (const juce::String& key) { return key.startsWith ("DELAY_"); };
    if (mentions ({"reverb", "room ambience"}))
        return [] (const juce::String& key) { return key.startsWith ("REVERB_"); };
    if (mentions ({"psychedelic", "trippy", "dmt", "hypnotic"}))
        return [] (const juce::String& key) {
            // The returned tests capture nothing, so they remain valid after the spec and the
            // phrase lookup are gone.
            return isOneOf (key, {"OSC1_MUTATE_AMOUNT", "OSC1_WARP_AMOUNT", "OSC1_WT_POSITION", "CHORUS_DEPTH", "CHORUS_MIX",
                                  "OSC1_UNISON_SPREAD", "FILTER1_RESONANCE"}) ||
                   key.startsWith ("DELAY_") || key.startsWith ("REVERB_");
        };
    if (mentions ({"powerful", "strong", "intense", "massive", "bigger", "larger", "huge"}))
        return [] (const juce::String& key) {
            return isOneOf (key, {"SUB_LEVEL", "OSC2_LEVEL", "OSC1_UNISON_VOICES", "OSC1_UNISON_DETUNE", "FILTER1_DRIVE",
                                  "FILTER1_RESONANCE", "FILTER1_CUTOFF"}) ||
                   key.startsWith ("DIST_");
        };
    // An empty function converts to false, which the caller checks before calling it.
    return {};
}

void collectPrimaryTransformParams (OrluneCandidateReport& report, const OrluneIntentSpec& spec)
{
    const auto& token = report.semanticContractType;
    const bool removal = token.startsWith ("remove_");
    const auto removalSet = removalSetOf (token);
    // The removal test captures removalSet by reference and is used only inside this function,
    // while the set is alive.
    const auto isPrimary = removal ? std::function<bool (const juce::String&)> ([&] (const juce::String& key) {
                                         return removalSet.contains (key);
                                     })
                                   : primaryKeyTestFor (spec);

    bool onlyRemovalSet = true;
    const auto collect = [&] (bool everyKeyIsPrimary) {
        for (const auto& line : report.compile.parameterChanges)
        {
            const auto key = changeLineParamId (line);
            // Lines without a parameter id are passed over and do not count against the removal
            // set.
            if (key.isEmpty())
                continue;
            if (removal && !removalSet.contains (key))
                onlyRemovalSet = false;
            if (everyKeyIsPrimary || (isPrimary && isPrimary (key)))
            {
                // Ids and values stay in step because dedupeFinalWrites has already left one line
                // for each parameter when runAttempt gets here.
                report.primaryTransformParamIds.addIfNotAlreadyThere (key);
                report.primaryTransformParamValues.add (key + "=" + finalValueFromChange (line));
            }
        }
    };

    // The first pass takes only the parameters that the prompt or the removal is about. If that
    // finds none, the second takes every changed parameter, so the lists are empty only when no
    // line has an id.
    collect (false);
    if (report.primaryTransformParamIds.isEmpty())
        collect (true);

    // The fallback pass cannot make this true for a removal: it runs when no changed parameter was
    // in the set, so each id it collects clears onlyRemovalSet.
    report.atomicCleanupNoUnrelatedSupportEdits =
        !report.primaryTransformParamIds.isEmpty() && removal && onlyRemovalSet && report.atomicTransformIntent;
}

// The write that a plan's family rule refused, counted by parameter and by family.
void countPlanFamilySkips (GenerationAccumulators& totals, const OrluneCompileReport& compile)
{
    static const juce::String prefix = "Plan-authoritative skip: ";
    static const juce::String outside = " is outside primary families";
    for (const auto& line : compile.skippedActions)
    {
        if (!line.startsWith (prefix))
            continue;
        const auto rest = line.substring (prefix.length());
        // A line without this phrase, or with nothing before it, yields an empty name and is not
        // counted.
        const int at = rest.indexOf (outside);
        const auto param = at > 0 ? rest.substring (0, at).trim() : juce::String();
        if (param.isEmpty())
            continue;

        // The family is the text from the first opening to the last closing bracket. A line ending
        // in "DELAY_MIX is outside primary families [fx]" counts DELAY_MIX once and fx once;
        // without brackets the family is "unknown".
        const int open = line.indexOfChar ('[');
        const int close = line.lastIndexOfChar (']');
        const auto family = open >= 0 && close >= 0 && open < close ? line.substring (open + 1, close).trim() : juce::String();

        ++totals.planFamilySkipCount;
        addCount (totals.planFamilySkipByParam, param);
        addCount (totals.planFamilySkipByFamily, family.isEmpty() ? juce::String ("unknown") : family);
    }
}
} // namespace

void addCount (ReasonCountMap& counts, const juce::String& key)
{
    // Blank keys are counted together under "unknown", so a reason without text still shows in the
    // totals.
    auto trimmed = key.trim();
    ++counts[trimmed.isEmpty() ? juce::String ("unknown") : trimmed];
}

// Keeps one change line per parameter, with the last value at the place of the first write, and
// returns how many lines were dropped. Writes to A, B and A again leave the second A line followed
// by B, and the result is 1.
int dedupeFinalWrites (OrluneCompileReport& compile)
{
    juce::StringArray kept;
    juce::StringArray keptKeys; // parallel to `kept`; empty for a line without a key
    int repeated = 0;
    for (const auto& line : compile.parameterChanges)
    {
        const auto key = changeLineParamId (line);
        // A line without a key must not be looked up, as it would match the empty entry of another
        // such line and overwrite it.
        const int place = key.isEmpty() ? -1 : keptKeys.indexOf (key);
        if (place >= 0)
        {
            kept.set (place, line);
            ++repeated;
            continue;
        }
        kept.add (line);
        keptKeys.add (key);
    }

    // Without repeats the report is left as it is, with no note added.
    if (repeated > 0)
    {
        compile.parameterChanges = kept;
        compile.appliedActions.add ("R3 write dedupe kept the final write for each ParamID; repeated writes=" +
                                    juce::String (repeated) + ".");
    }
    return repeated;
}

// Low drift weighs most, then prompt specificity and the number of changes, which stops counting
// at 24. With specificity 0.8, drift 0.2, 12 changes, 2 degradations and 4 warnings the score is
// 0.12 + 0.44 + 0.075 - 0.1 - 0.1 = 0.435. The deductions are capped at 0.3 and 0.2, so the score
// can fall below zero.
float poolScoreOf (const OrluneCandidateReport& report)
{
    return 0.15f * clamp01 (report.candidatePlan.promptSpecificity01) +
           0.55f * clamp01 (1.0f - report.intentFidelity.promptDriftScore) +
           0.15f * clamp01 ((float)report.changedParameterCount / 24.0f) -
           std::clamp (0.05f * (float)report.degradationCount, 0.0f, 0.3f) -
           std::clamp (0.025f * (float)report.validationWarnings.size(), 0.0f, 0.2f);
}

// Tells whether the seed already lacks the effect that the token would remove. It reads the seed's
// values, while semanticContractHolds reads the candidate's change lines; the two have to know the
// same tokens. Unknown tokens give false.
bool seedHoldsCleanupTarget (const juce::String& token, const juce::ValueTree& seed)
{
    if (token == "remove_delay")
        return mixIsAtZero (seed, "DELAY_MIX");
    if (token == "remove_reverb")
        return mixIsAtZero (seed, "REVERB_MIX");
    if (token == "remove_chorus")
        return mixIsAtZero (seed, "CHORUS_MIX");
    if (token == "remove_ensemble")
        return mixIsAtZero (seed, "CHORUS_MIX") && mixIsAtZero (seed, "PHASER_MIX");
    if (token == "remove_phaser")
        return mixIsAtZero (seed, "PHASER_MIX");
    if (token == "remove_arp")
    {
        const auto arp = readNativeParamValue (seed, "ARP_ON");
        // A seed without ARP_ON counts as off, unlike a missing mix, which does not count as zero.
        return !arp.has_value() || *arp < kArpOnThreshold;
    }
    return false;
}

CandidateAttempts::CandidateAttempts (const AttemptContext& contextToUse, const OrluneGenerationStages& stagesToUse,
                                      const OrlunePatchCompiler& compilerToUse, OrluneIntentResult& resultToFill)
    : context (contextToUse), stages (stagesToUse), compiler (compilerToUse), result (resultToFill)
{
    poolEntries.reserve (12);
}

// A Transform first makes as many attempts as candidates are wanted and makes further ones only
// while the pool is short. Other requests spend the whole budget, however many candidates are
// kept. With a target of 4 and a budget of 10, a Transform runs attempts 0 to 3; if one of them
// fails, it goes on from attempt 4 until the pool holds 4 or attempt 9 is done.
void CandidateAttempts::runSchedule (int attemptBudget)
{
    const bool transform = context.classification.transform;
    const int firstPass = transform ? context.targetCount : attemptBudget;
    for (int index = 0; index < firstPass; ++index)
        runAttempt (index, false);

    if (!transform || (int)poolEntries.size() >= context.targetCount)
        return;

    // Recorded before the loop, so the totals show the repair fill even when the budget leaves no
    // attempt for it.
    totals.candidateRejectReasons.addIfNotAlreadyThere (kRepairFillReason);
    totals.repairFillAttempted = true;
    // Indices continue after the first pass because the planner receives the index; starting again
    // at 0 would ask it for the same attempts.
    for (int index = context.targetCount; index < attemptBudget && (int)poolEntries.size() < context.targetCount; ++index)
        runAttempt (index, true);
}

// Carries one attempt from plan to outcome. The steps build on each other through the report: the
// contract check needs the suppressor flag and the token, the parameter collection needs the
// deduplicated lines, and classifyOutcome needs the final passed flag and the signature. A guard
// that can fail a candidate therefore belongs before the totals are merged.
void CandidateAttempts::runAttempt (int attemptIndex, bool repairFill)
{
    const auto& spec = result.spec;
    const auto& seed = context.seed;
    const auto& classification = context.classification;
    const bool transform = classification.transform;

    // 1. Plan, and tell the recipe where its seed comes from.
    ++totals.attemptedCandidateCount;
    // A stage function takes the place of the built-in planner when one is set; the compile step
    // below follows the same rule.
    auto recipe = stages.plan ? stages.plan (spec, context.catalogs, attemptIndex)
                              : OrluneRecipePlanner().plan (spec, context.catalogs, attemptIndex);
    // These fields are filled in after planning, so they replace whatever the planner put there,
    // and before compiling, so the compiler sees them.
    recipe.transformMode = transform;
    recipe.seedMode = seedModeName (context.request.seedMode);
    recipe.seedSourceName = seed.sourceName;
    recipe.loadedPatchIndependent = seed.loadedPatchIndependent;
    recipe.seedReference = context.request.seedMode == OrluneSeedMode::RetrievalSeed        ? seed.sourceName
                           : context.request.seedMode == OrluneSeedMode::VariationOfCurrent ? juce::String ("current_state")
                                                                                            : juce::String();
    // Recorded before the outcome is known, so rejected attempts and duplicates leave their recipe
    // in the result too.
    result.recipes.add (recipe);

    // 2-4. Compile, analyse what the candidate needs, validate.
    const auto compiled = stages.compile ? stages.compile (recipe, seed.state, context.catalogs, spec)
                                         : compiler.compile (recipe, seed.state, context.catalogs, spec);
    // With an invalid state the analysis keeps its default value, and that is what the validator
    // receives.
    orlune::PresetCompatibilityAnalysis analysis;
    if (compiled.state.isValid())
        analysis = orlune::PresetCompatibilityAnalyzer::analyze (compiled.state, context.resolver);
    auto report = OrlunePatchValidator().validate (compiled, recipe, seed.state, context.catalogs, analysis, context.flags);
    report.variationAxis = recipe.variationAxis;

    // 5-6. Route accounting and the descriptive header.
    accountForRouteSlots (report.candidatePlan.modPlan, report.compile, transform);
    report.promptSummary = spec.redactedPrompt;
    report.detectedSoundType = soundTypeName (spec.soundType);
    report.detectedDescriptors = detectedDescriptorsOf (spec);
    report.variationName = recipe.variationName;
    report.generatedMetadataStatus = compiled.generatedInfo.sourcePromptHash.isNotEmpty()
                                         ? "generated metadata attached to candidate info"
                                         : "generated metadata incomplete";
    report.renderValidationStatus = context.flags.renderValidationWarnings ? "not implemented; warning emitted"
                                                                           : "not implemented";
    report.seedMode = recipe.seedMode;
    report.seedSourceName = seed.sourceName;
    report.loadedPatchIndependent = seed.loadedPatchIndependent;

    // 7-9. Final writes only, fidelity, fingerprints.
    report.diversity.repeatedWriteCount = dedupeFinalWrites (report.compile);
    // Counted after the dedupe, so a parameter written twice is one change. The count feeds the
    // pool score.
    report.changedParameterCount = report.compile.parameterChanges.size();
    report.intentFidelity = scoreIntentFidelity (spec, compiled.state);
    fingerprintCandidate (report);

    // 10. The generation's context.
    report.targetCandidateCount = context.targetCount;
    report.repairFillAttempted = repairFill;
    // Set before the contract check, which accepts the pre-pass in place of the bypass write for a
    // reverb and of the phaser write for an ensemble.
    report.suppressorPrePassApplied = anyLineContains (report.compile.appliedActions, "Absolute suppressor pre-pass applied", true);
    report.intentClass = classification.intentClass;
    report.transformTaskType = classification.transformTaskType;
    report.minimumPublicCandidateCount = classification.minimumPublicCandidateCount;
    report.atomicTransformIntent = classification.atomicTransformIntent;
    // The contract check and the collection of primary parameters below both read the token from
    // the report, so it is copied first.
    report.semanticContractType = classification.semanticContractType;

    // 11-12. The clean-up contract and the parameters a Transform is about.
    report.semanticContractSatisfied =
        !report.atomicTransformIntent ||
        semanticContractHolds (report.semanticContractType, report.compile, report.suppressorPrePassApplied);
    // Runs for each Transform, atomic or not; other requests leave the lists of primary parameters
    // as they were.
    if (transform)
        collectPrimaryTransformParams (report, spec);

    // 13. A non-arpeggio edit must not switch the seed's arpeggiator on.
    if (context.arpGuard && context.seedArpOff)
    {
        const auto arp = readNativeParamValue (compiled.state, "ARP_ON");
        // A candidate whose ARP_ON cannot be read passes this guard.
        if (arp.has_value() && *arp >= kArpOnThreshold)
        {
            report.validationWarnings.addIfNotAlreadyThere (kArpDriftWarning);
            report.validationDiagnostics.addIfNotAlreadyThere ("identity_drift_prevented:ARP_ON:newly_enabled");
            report.validationErrors.addIfNotAlreadyThere ("identity drift guard rejected ARP_ON enable");
            // The guard fails the candidate without adding a hard error.
            report.passed = false;
            // The result itself remembers that the guard acted, since the rejected report does not
            // enter the pool.
            result.identityDriftPrevented = true;
            result.identityDriftWarnings.addIfNotAlreadyThere (kArpDriftWarning);
        }
    }

    // 14. A clean-up that did not happen is refused. When the seed already had the effect
    // removed there was nothing to do: the attempt is refused without a hard error, so the
    // generation can end as "nothing to change" instead of a safety failure.
    if (report.atomicTransformIntent && !report.semanticContractSatisfied)
    {
        // The hard error is limited to seeds that still had something to remove; the ordinary
        // error below is added in both cases, so the rejection has a reason.
        if (!context.seedAlreadyClean)
            report.hardValidationErrors.addIfNotAlreadyThere (
                "[HardReject] Atomic Transform semantic contract not satisfied after repair: " + report.semanticContractType);
        report.validationErrors.addIfNotAlreadyThere ("Atomic Transform semantic contract not satisfied: " +
                                                      report.semanticContractType);
        // Both guards overrule a pass given by the validator; neither can turn a failure into a
        // pass.
        report.passed = false;
    }

    // 15-17. Generation-wide lists, plan-family skips, drift.
    addAllUnique (totals.hardValidationErrors, report.hardValidationErrors);
    addAllUnique (totals.repairValidationIssues, report.repairValidationIssues);
    addAllUnique (totals.validationWarnings, report.validationWarnings);
    addAllUnique (totals.validationDiagnostics, report.validationDiagnostics);
    countPlanFamilySkips (totals, report.compile);
    // Added after the merge, so this warning stays with the candidate and does not enter the
    // totals. It still costs the candidate 0.025 in the pool score, as long as the deduction for
    // warnings is below its cap.
    if (report.intentFidelity.promptDriftScore > kDriftWarningAbove)
        report.validationWarnings.add (
            "R3 intent-fidelity proxy drift warning; proxy mode is warning, so the candidate is not rejected.");

    // 18. Reject, drop as a duplicate, or keep.
    classifyOutcome (report, recipe, compiled, analysis, repairFill);
}

// Takes the finished report and either records why it failed, notes that it repeats a kept
// candidate, or moves it into the pool. The report is emptied by that move, so the caller must not
// use it afterwards.
void CandidateAttempts::classifyOutcome (OrluneCandidateReport& report, const OrlunePatchRecipe& recipe,
                                         const OrluneCompileResult& compiled,
                                         const orlune::PresetCompatibilityAnalysis& analysis, bool repairFill)
{
    const auto& compile = report.compile;
    if (!report.passed)
    {
        // One reason stands for the attempt: the first compile error, else the first validation
        // error, else the first compile warning.
        juce::String reason = "unknown_transform_reject";
        if (!compile.errors.isEmpty())
            reason = compile.errors[0];
        else if (!report.validationErrors.isEmpty())
            reason = report.validationErrors[0];
        else if (!compile.warnings.isEmpty())
            reason = compile.warnings[0];
        totals.candidateRejectReasons.addIfNotAlreadyThere (reason);
        totals.firstRejectReasons.addIfNotAlreadyThere (reason);

        // Unlike the single reason above, each error is counted here, so one attempt can raise
        // several counters.
        for (const auto& error : compile.errors)
            addCount (totals.compileFailureReasonCounts, error);
        for (const auto& error : report.validationErrors)
            addCount (totals.validationFailureReasonCounts, error);

        // The classes below are found by searching the error texts without regard to case, so
        // rewording an error can move a rejection to another class.
        const auto anyError = [&] (const char* text) {
            return anyLineContains (compile.errors, text, true) || anyLineContains (report.validationErrors, text, true);
        };
        // A clean-up of an effect the seed does not play (its mix already at 0) had nothing
        // to change, whatever else the attempt wrote.
        const bool nothingToRemove =
            context.seedAlreadyClean && report.atomicTransformIntent && !report.semanticContractSatisfied;
        if (anyError ("zero") || nothingToRemove)
            ++totals.zeroChangeRejectCount;
        if (anyError ("fewer than"))
            ++totals.belowMinimumChangeRejectCount;
        // An error with "fewer than" raises this counter as well as the one above, so the reject
        // counters overlap and do not add up to the number of rejected attempts.
        if (anyError ("near-init") || anyError ("fewer than"))
            ++totals.nearInitRejectCount;
        return;
    }

    const auto& signature = report.diversity.finalValueSignatureHash;
    // Only kept candidates leave a signature here, so a rejected attempt does not block a later
    // one with the same values.
    if (seenSignatures.contains (signature))
    {
        totals.candidateRejectReasons.addIfNotAlreadyThere (kDuplicateReason);
        totals.firstRejectReasons.addIfNotAlreadyThere (kDuplicateReason);
        ++totals.nearDuplicateRejectCount;
        // An exact repeat raises both the near-duplicate and the exact-duplicate counter.
        ++totals.duplicateFinalSignatureRejectCount;
        if (context.classification.transform)
        {
            totals.validationWarnings.addIfNotAlreadyThere (kEquivalentTransformWarning);
            for (auto& entry : poolEntries)
            {
                // Signatures in the pool are unique, so the first match is the one candidate that
                // stands for this result, and the search ends there.
                if (entry.report.diversity.finalValueSignatureHash != signature)
                    continue;
                // The score was fixed when the entry was added, so this later warning does not
                // lower it.
                entry.report.validationWarnings.addIfNotAlreadyThere (kEquivalentTransformWarning);
                ++entry.report.diversity.signatureDuplicateCount;
                ++entry.report.diversity.duplicateSignatureCount;
                break;
            }
        }
        return;
    }

    // The signature is a reference into the report and has to be stored before the report is moved
    // below.
    seenSignatures.add (signature);

    PoolCandidate entry;
    entry.candidate.id = report.candidateId;
    entry.candidate.state = compiled.state;
    auto& info = entry.candidate.presetInfo;
    // An unnamed recipe gets a fixed name, so the preset is not left without one.
    info.name = recipe.name.isNotEmpty() ? recipe.name : juce::String ("Generated Orlune Preset");
    info.author = "Orlune Intent Engine";
    info.description = context.classification.transform ? "Generated from local deterministic Transform refinement."
                                                        : "Generated from local deterministic intent.";
    info.packId = "Generated";
    info.tags = recipe.tags;
    info.requiredCapabilities = analysis.requiredCapabilities;
    info.requiredRuntimeCapabilities = analysis.requiredRuntimeCapabilities;
    info.requiredAuthoringCapabilities = analysis.requiredAuthoringCapabilities;
    info.requiredPresentationCapabilities = analysis.requiredPresentationCapabilities;
    entry.candidate.generatedInfo = compiled.generatedInfo;
    // Scored before the move, while the report still holds its plan, fidelity and warnings.
    entry.score = poolScoreOf (report);
    entry.report = std::move (report);
    poolEntries.push_back (std::move (entry));

    // Counts the candidates kept by the repair fill; attempts that were rejected or repeated have
    // already returned.
    if (repairFill)
        ++totals.repairFillCandidateCount;
}
} // namespace orlune::intent
