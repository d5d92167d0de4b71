/*
 * Judges one compiled candidate against its recipe and plan and gathers the findings in a report.
 * validate copies the compile data into the report, builds one indexed reader for the candidate
 * state and one for the seed, and runs the checks in turn; findings go through addValidationIssue,
 * where the severity picks the list. Many checks read the text of the compile log, so the wording
 * of change lines and action lines is a contract with whatever writes them. The filter check must
 * run before the macro check, which evaluates its routes against the canonical filter plan. A
 * single hard rejection or an unsuccessful compile makes the report fail.
 */
#include "intent/OrlunePatchValidator.h"

#include "intent/FilterCorePlan.h"
#include "intent/IntentCatalogs.h"
#include "intent/IntentParameterCatalog.h"
#include "intent/OrluneIntentRequest.h"
#include "intent/OrlunePatchRecipe.h"
#include "intent/StringListMatch.h"
#include "intent/compiler/OrluneCompileResult.h"
#include "intent/compiler/ParamTreeLookup.h"
#include "intent/compiler/ParameterChangeLine.h"
#include "intent/compiler/PerformanceRouteEvaluation.h"
#include "presets/PresetCompatibilityAnalyzer.h"

#include <cmath>
#include <initializer_list>
#include <set>
#include <vector>

namespace orlune::intent
{
namespace
{
using Severity = VelmiraValidationSeverity;

// Slack for values read back from the state: with a maximum of 1, a reading of 1.000005 passes and
// 1.0001 fails.
constexpr float kRangeTolerance = 1e-5f;
// Tighter slack for comparing plan values with fixed constants and a route's depth with its slot.
constexpr float kPlanTolerance = 1e-6f;

// The candidate state's parameter reads, indexed once per validation.
using StateReader = velmiraperf::IndexedState;

// A parameter missing from the state counts as not finite. Callers put this test first in an ||
// chain, so the value is dereferenced only when it exists.
bool isFinite (std::optional<float> value)
{
    return value.has_value() && std::isfinite (*value);
}

bool anyContains (const juce::StringArray& lines, const juce::String& part)
{
    for (const auto& line : lines)
        if (line.contains (part))
            return true;
    return false;
}

bool anyStartsWith (const juce::StringArray& lines, const juce::String& prefix)
{
    for (const auto& line : lines)
        if (line.startsWith (prefix))
            return true;
    return false;
}

bool isLineOf (const juce::String& line, std::initializer_list<const char*> ids)
{
    for (const auto* id : ids)
        if (changeStartsWithParam (line, id))
            return true;
    return false;
}

// In a Transform, "zero-change" and "fewer than" errors are only noted as diagnostics; in any
// other request they reject the candidate. The downgrade does not make the report pass by itself,
// because validate also requires the compile's own success flag.
void checkCompileErrors (OrluneCandidateReport& report, const OrluneCompileReport& compile, bool transform)
{
    for (const auto& error : compile.errors)
    {
        const bool tolerated = transform && (error.containsIgnoreCase ("zero-change") || error.containsIgnoreCase ("fewer than"));
        addValidationIssue (report, tolerated ? Severity::DiagnosticOnly : Severity::HardReject, error);
    }
}

// Checks the recipe's capability names against the catalogs. The runtime capabilities found by the
// compatibility analysis are only recorded and cannot reject the candidate.
void checkCapabilities (OrluneCandidateReport& report, const OrlunePatchRecipe& recipe, const IntentCatalogs& catalogs,
                        const orlune::PresetCompatibilityAnalysis& compatibility)
{
    for (const auto& capability : recipe.capabilityIds)
    {
        report.requestedCapabilities.addIfNotAlreadyThere (capability);
        if (!catalogs.isKnownCapability (capability))
            report.missingCapabilities.addIfNotAlreadyThere (capability);
    }
    for (const auto& capability : compatibility.requiredRuntimeCapabilities)
        report.capabilities.addIfNotAlreadyThere (capability);
    // One finding covers all unknown names; the names themselves stand in missingCapabilities.
    if (!report.missingCapabilities.isEmpty())
        addValidationIssue (report, Severity::HardReject, "Unknown generated capability present.");
}

// Takes the parameter ids from the change lines but the values from the finished state, so a
// parameter written twice is judged by its final value. The repeated message for such a parameter
// is stored once.
void checkParameterWrites (OrluneCandidateReport& report, const OrluneCompileReport& compile, const StateReader& state)
{
    const IntentParameterCatalog catalog;
    for (const auto& line : compile.parameterChanges)
    {
        const auto id = changeLineParamId (line);
        const auto row = catalog.find (id);
        if (!row.has_value())
        {
            addValidationIssue (report, Severity::HardReject, "Candidate contains an unsupported parameter write: " + id);
            // Without a catalog row there is no range to test against.
            continue;
        }
        const auto value = state.read (id);
        // The finite test is needed besides the two bounds: comparisons with NaN are false, so NaN
        // would pass both.
        if (!isFinite (value) || *value < row->minValue - kRangeTolerance || *value > row->maxValue + kRangeTolerance)
            addValidationIssue (report, Severity::HardReject,
                                "Candidate parameter is missing, non-finite, or outside its approved range: " + id);
    }
}

// A route slot's source, destination and depth must come from one complete route action.
void checkWholeRoutes (OrluneCandidateReport& report, const OrluneCompileReport& compile)
{
    // One flag for the whole compile; each written slot must in addition be named in an applied
    // action of its own.
    const bool anyCompleteRoute = anyContains (compile.appliedActions, "Applied complete Velmira mod route");
    for (int slot = 1; slot <= 32; ++slot)
    {
        // The counter jumps from 9 to 30 within the same pass, so the slots visited are 1 to 8 and
        // 30 to 32. Slots 9 to 16 are the performance macros' domain, and checkPerformanceMacros
        // compares their routes with the state.
        if (slot == 9)
            slot = 30;
        // "MOD3" is also the start of "MOD30", so the searches add "_SRC:" or " (" after the
        // number to keep the two slots apart.
        const juce::String prefix = "MOD" + juce::String (slot);
        const bool written = anyStartsWith (compile.parameterChanges, prefix + "_SRC:")
                             || anyStartsWith (compile.parameterChanges, prefix + "_DST:")
                             || anyStartsWith (compile.parameterChanges, prefix + "_DEPTH:");
        if (written && !(anyCompleteRoute && anyContains (compile.appliedActions, prefix + " (")))
            addValidationIssue (report, Severity::HardReject,
                                "Incomplete Velmira modulation route write rejected for " + prefix
                                    + "; SRC/DST/DEPTH must be owned by the same route action.");
    }
}

// Rejects writes to an effect the plan has ruled out, unless the write is one that silences it.
// "space" and the "wet_fx" family each rule out both delay and reverb; "chorus" and the "mod_fx"
// family also cover the phaser.
void checkSuppressions (OrluneCandidateReport& report, const OrluneCompileReport& compile, const VelmiraCandidatePlan& plan)
{
    const auto& suppressed = plan.fxPlan.suppressed;
    const auto& families = plan.suppressedFamilies;
    const bool space = suppressed.contains ("space");
    const bool noDelay = suppressed.contains ("delay") || space || families.contains ("wet_fx");
    const bool noReverb = suppressed.contains ("reverb") || space || families.contains ("wet_fx");
    const bool noChorus = suppressed.contains ("chorus") || families.contains ("mod_fx");

    for (const auto& line : compile.parameterChanges)
    {
        // The new value is matched as text with six decimals, so "-> 0.000100" does not count as
        // zero.
        const bool wroteZero = line.contains ("-> 0.000000");
        const bool wroteOne = line.contains ("-> 1.000000");
        // Being zero is not enough: the parameter must also be one of the three listed, so a
        // DELAY_TIME line is rejected whatever its value.
        if (noDelay && line.startsWith ("DELAY_")
            && !(isLineOf (line, {"DELAY_MIX", "DELAY_FEEDBACK", "DELAY_SPREAD"}) && wroteZero))
            addValidationIssue (report, Severity::HardReject,
                                "Dry/no-delay semantic contract remained violated after repair: " + line);
        // For the reverb there are two ways to comply: mix or freeze written to 0, or bypass
        // written to 1.
        if (noReverb && line.startsWith ("REVERB_")
            && !((isLineOf (line, {"REVERB_MIX", "REVERB_FREEZE"}) && wroteZero)
                 || (isLineOf (line, {"REVERB_BYPASS"}) && wroteOne)))
            addValidationIssue (report, Severity::HardReject,
                                "Dry/no-reverb/no-space semantic contract remained violated after repair: " + line);
        if (noChorus && (line.startsWith ("CHORUS_") || line.startsWith ("PHASER_"))
            && !(isLineOf (line, {"CHORUS_MIX", "PHASER_MIX"}) && wroteZero))
            addValidationIssue (report, Severity::HardReject, "No-chorus semantic contract remained violated after repair: " + line);
    }
}

void checkArpeggiator (OrluneCandidateReport& report, const OrluneCompileReport& compile, const OrlunePatchRecipe& recipe,
                       const StateReader& state)
{
    // The type is compared without regard to case because soundTypeName spells it "arp". A
    // Transform whose intents include "remove.arp" is exempt, since there the arpeggiator is meant
    // to be off.
    if (!recipe.soundType.equalsIgnoreCase ("Arp") || (recipe.transformMode && recipe.canonicalIntents.contains ("remove.arp")))
        return;
    // The finished state decides, not the change log, so an arpeggiator already on in the seed
    // satisfies this without any write.
    const auto arpOn = state.read ("ARP_ON");
    if (!arpOn.has_value() || *arpOn < 0.5f)
        addValidationIssue (report, Severity::HardReject, "Arp semantic contract rejected after repair: ARP_ON was not materialized to 1.");
    for (const auto& skipped : compile.skippedActions)
        if (skipped.startsWith ("Plan-authoritative skip: ARP_"))
            addValidationIssue (report, Severity::HardReject, "Arp semantic contract rejected plan-family skip: " + skipped);
}

// An explicit delay or reverb style must move more than the effect's mix.
void checkExplicitFxPlan (OrluneCandidateReport& report, const OrluneCompileReport& compile, const juce::String& style,
                          const char* prefix, std::initializer_list<const char*> secondaryPrefixes, const char* name,
                          bool transform)
{
    // Nothing to check when no style was planned or when no parameter of the effect was written at
    // all.
    if (style == "none" || !anyStartsWith (compile.parameterChanges, prefix))
        return;
    // A single secondary control among the changes is enough to satisfy the plan.
    for (const auto& line : compile.parameterChanges)
        if (startsWithAny (line, secondaryPrefixes))
            return;

    const juce::String effect (name);
    // Recorded for both kinds of request; the severity that follows decides whether the candidate
    // survives. A Transform keeps it with a warning, while a new sound is rejected.
    addValidationIssue (report, Severity::RepairAndRevalidate,
                        "Explicit " + effect + " plan remained mix-only after secondary-control repair.");
    if (transform)
        addValidationIssue (report, Severity::AcceptWithWarning,
                            "Audible aligned " + effect + " Transform accepted with mix-only quality warning.");
    else
        addValidationIssue (report, Severity::HardReject,
                            "Explicit " + effect + " plan rejected as mix-only after repair; secondary " + effect
                                + " control was not changed.");
}

void checkAnalogClassics (OrluneCandidateReport& report, const OrluneCompileReport& compile, const StateReader& state)
{
    // The contract binds only when the adapter has logged that it ran; other candidates may use
    // any engine, wave or warp.
    if (!anyContains (compile.appliedActions, "R2-l Analog Classics adapter applied:"))
        return;

    // Each entry pairs a parameter that must read 0 with the reason quoted in the message. A
    // missing parameter fails like a non-zero one.
    const std::pair<const char*, const char*> mustBeZero[]{
        {"OSC1_ENGINE_TYPE", "OSC1 must use the Virtual Analog engine"},
        {"OSC2_ENGINE_TYPE", "OSC2 must use the Virtual Analog engine"},
        {"OSC1_WARP_AMOUNT", "static OSC1 WARP must remain off"},
        {"OSC2_WARP_AMOUNT", "static OSC2 WARP must remain off"}};
    for (const auto& [id, reason] : mustBeZero)
    {
        const auto value = state.read (id);
        if (!isFinite (value) || std::abs (*value) > kRangeTolerance)
            addValidationIssue (report, Severity::HardReject,
                                juce::String ("R2-l Analog Classics contract rejected: ") + reason + " (" + id
                                    + " expected 0.0).");
    }
    for (const auto* id : {"OSC1_WAVE", "OSC2_WAVE"})
    {
        const auto value = state.read (id);
        // The selector must be a whole number from 0 to 3: 2.0 passes, 2.5 fails on the rounding
        // test and 4.0 on the range. The tolerance applies to the rounding only, not to the two
        // ends.
        if (!isFinite (value) || *value < 0.0f || *value > 3.0f || std::abs (*value - std::round (*value)) > kRangeTolerance)
            addValidationIssue (report, Severity::HardReject,
                                juce::String ("R2-l Analog Classics wave selector is missing or invalid: ") + id);
    }
    for (const auto* id : {"OSC1_PW", "OSC2_PW"})
    {
        const auto value = state.read (id);
        if (!isFinite (value) || *value < 0.05f || *value > 0.95f)
            addValidationIssue (report, Severity::HardReject,
                                juce::String ("R2-l Analog Classics pulse width is missing or outside 0.05..0.95: ") + id);
    }
}

// Checks the applied plan and leaves it in canonical form, as the report keeps it.
void checkFilterCore (OrluneCandidateReport& report, VelmiraFilterCorePlan& plan)
{
    const auto fail = [&report] (const char* message) { addValidationIssue (report, Severity::HardReject, message); };
    // A disabled plan skips the rules but is still canonicalised, because the report keeps it.
    if (!plan.enabled)
    {
        canonicalizeFilterCorePlan (plan);
        return;
    }
    {
        // Tokens, roles and finiteness are tested before canonicalisation, so that anything this
        // step rewrites is still judged as it was delivered.
        const auto& a = plan.filterA;
        const auto& b = plan.filterB;
        if (!a.active)
            fail ("FILTER CORE enabled without active Filter-A.");
        if (a.active && filterModelIndexForToken (a.model) < 0)
            fail ("FILTER CORE Filter-A model token/index mapping is invalid.");
        if (b.active && filterModelIndexForToken (b.model) < 0)
            fail ("FILTER CORE Filter-B model token/index mapping is invalid.");
        if (b.active && (b.role.trim().isEmpty() || b.role.equalsIgnoreCase ("none")))
            fail ("FILTER CORE active Filter-B lacks a meaningful role.");
        if (!std::isfinite (plan.balance) || !std::isfinite (plan.keytrack))
            fail ("FILTER CORE contains a non-finite topology control.");
    }

    // The rules from here on are stated for canonical values, so this call has to come before
    // them. fail only records a message, so one plan can collect several findings.
    canonicalizeFilterCorePlan (plan);
    const auto& a = plan.filterA;
    const auto& b = plan.filterB;
    if (a.model == "morph" && a.character != 0)
        fail ("Morph Filter-A Character must canonicalize to zero.");
    if (b.model == "morph" && b.character != 0)
        fail ("Morph Filter-B Character must canonicalize to zero.");
    if (plan.link && std::abs (b.envAmount) > kPlanTolerance)
        fail ("Linked Filter-B envAmount must be plan-canonical zero.");
    if (isLinkedBandWindowTopology (plan) && std::abs (b.resonance) > kPlanTolerance)
        fail ("Linked LP24/LP12 + HP12 Filter-B resonance must be plan-canonical zero.");
    // With Filter-B off, only serial routing, no link and a balance of 0 are accepted.
    if (!b.active && (plan.routing != "serial" || plan.link || std::abs (plan.balance) > kPlanTolerance))
        fail ("Inactive Filter-B contradicts FILTER CORE topology state.");
    // This role fixes five settings together, and one finding covers a breach of any of them. A
    // balance of 0.45 passes, 0.5 does not.
    if (b.active && b.role == "highpass_cleanup"
        && (b.model != "hp12" || plan.link || plan.routing != "serial" || b.cutoffSemantic != "absolute_hz"
            || std::abs (plan.balance - 0.45f) > kPlanTolerance))
        fail ("highpass_cleanup violates the R1.2 HP12/unlinked/serial/absolute_hz/Balance=0.45 contract.");
    if (b.active && plan.routing == "serial" && plan.balance >= 1.0f - kPlanTolerance)
        fail ("Active two-stage Serial FILTER CORE may not use Balance=1.0.");
    // The allowed range is 0.12 to either side of 0.5, so 0.38 and 0.62 themselves still pass.
    if (b.active && b.model == "comb" && (b.drive < 0.38f - kPlanTolerance || b.drive > 0.62f + kPlanTolerance))
        fail ("Comb Filter-B Drive escaped the 0.5-centred polarity/diffusion domain.");
}

// The slot's source, destination and depth must hold what the plan says was written there.
bool routeMatchesSlot (const StateReader& state, const VelmiraMacroRoutePlan& route, int macroSource, int destination)
{
    // The caller tests the slot number for 1 to 32 before coming here, so the ids built from it
    // name a slot in that range.
    const juce::String prefix = "MOD" + juce::String (route.appliedSlot);
    const auto source = state.read (prefix + "_SRC");
    const auto target = state.read (prefix + "_DST");
    const auto depth = state.read (prefix + "_DEPTH");
    // All three readings must exist before they are dereferenced. Source and destination are
    // stored as floats and rounded to the nearest integer; the depth is compared within
    // kPlanTolerance.
    return source.has_value() && target.has_value() && depth.has_value()
           && static_cast<int> (std::nearbyint (*source)) == macroSource
           && static_cast<int> (std::nearbyint (*target)) == destination && std::abs (*depth - route.depth) <= kPlanTolerance;
}

// Checks the applied macros one by one, first their identity and uniqueness, then each applied
// route against the depth limit, the shared route evaluation and the slot contents in the
// candidate. The two collections of seen roles and destination sets live across the loop, so each
// macro is compared with those before it.
void checkPerformanceMacros (OrluneCandidateReport& report, const StateReader& candidate, const StateReader& seed,
                             const juce::String& seedMode)
{
    const auto fail = [&report] (const juce::String& message) { addValidationIssue (report, Severity::HardReject, message); };
    const auto& plan = report.candidatePlan;
    std::set<juce::String> seenRoles;
    std::vector<std::set<int>> seenDestinationSets;

    for (const auto& macro : plan.performancePlan.macros)
    {
        // Has to come first: the modulation source number is derived from this index, so the
        // remaining checks make no sense without a valid one.
        if (macro.appliedMacroIndex < 1 || macro.appliedMacroIndex > 8)
        {
            fail ("Materialized performance Macro has no valid applied identity.");
            continue;
        }
        // The remap flag is worked out again and must agree with the stored one: requested 2 and
        // applied 5 demands macroRemapped true.
        const bool remapped = macro.requestedMacroIndex != macro.appliedMacroIndex;
        if (macro.requestedMacroIndex != macro.macroIndex || macro.macroRemapped != remapped
            || (macro.ownershipStatus != "free" && macro.ownershipStatus != "compatible_reuse"))
            fail ("Performance Macro ownership observability is inconsistent.");

        // The whole bundle is gathered before any route is judged, because the depth limit depends
        // on its size and the evaluation takes all of it. Unapplied routes and unknown destination
        // names stay out.
        velmiraperf::RouteBundle inputs;
        std::set<int> destinations;
        for (const auto& route : macro.routes)
            if (route.applied)
                if (const auto id = velmiraperf::destinationForName (route.destination))
                {
                    inputs.push_back ({route.destination, *id, route.depth});
                    destinations.insert (*id);
                }
        // A macro whose applied routes all have unknown destinations also ends here, without a
        // finding for each route.
        if (inputs.empty())
        {
            fail ("Materialized performance Macro is route-empty.");
            continue;
        }

        // Roles are compared trimmed and in lower case, so "Tone " and "tone" clash. Empty roles
        // are never treated as duplicates.
        if (const auto role = macro.role.trim().toLowerCase(); role.isNotEmpty())
            if (!seenRoles.insert (role).second)
                fail ("Materialized performance plan contains duplicate Macro roles.");
        // Sets ignore order and depth, so routes to destinations 3 and 7 equal routes to 7 and 3.
        // The break limits this to one finding per macro.
        for (const auto& earlier : seenDestinationSets)
            if (earlier == destinations)
            {
                fail ("Materialized performance plan contains duplicate canonical destination sets.");
                break;
            }
        // Added only after the comparison, or the macro would match itself.
        seenDestinationSets.push_back (destinations);

        // Macros 1 to 8 appear as modulation sources 16 to 23.
        const int macroSource = macro.appliedMacroIndex + 15;
        bool primaryImpact = false;
        for (const auto& route : macro.routes)
        {
            if (!route.applied)
                continue;
            const auto destination = velmiraperf::destinationForName (route.destination);
            if (!destination.has_value())
            {
                fail ("Applied performance route has a destination outside the exact 32-destination semantic allowlist.");
                continue;
            }
            // The limit counts the resolved applied routes of this macro, not all the routes it
            // lists.
            const float limit = velmiraperf::routeDepthLimit (*destination, inputs.size());
            if (!std::isfinite (route.depth) || std::abs (route.depth) > limit + kPlanTolerance)
                fail ("Applied performance route violates the R1.2 depth policy.");

            const auto evaluation = velmiraperf::evaluateRoute ({route.destination, *destination, route.depth}, inputs,
                                                                candidate, seed, seedMode, plan.filterCorePlan);
            // Each applied route must be accepted, but only one has to reach the impact floor.
            // Once one has, the short circuit skips the test for the others.
            if (evaluation.accepted)
                primaryImpact = primaryImpact
                                || velmiraperf::meetsImpactFloor (*destination, evaluation.baseValue, evaluation.endpointValue);
            else
                fail ("Applied performance route fails shared semantic effectiveness: "
                      + (evaluation.reason.isNotEmpty() ? evaluation.reason : juce::String ("destination_ineffective")) + ".");

            // A new route belongs in slots 9 to 16, and one outside them must be marked as reused:
            // slot 12 passes, slot 5 needs reusedExisting, and 0 or 33 fails either way. The state
            // is compared only when the slot is acceptable.
            const bool dedicatedSlot = route.appliedSlot >= 9 && route.appliedSlot <= 16;
            if (route.appliedSlot < 1 || route.appliedSlot > 32 || (!dedicatedSlot && !route.reusedExisting))
                fail ("Performance route escaped the dedicated MOD9..16 allocation domain.");
            else if (!routeMatchesSlot (candidate, route, macroSource, *destination))
                fail ("Applied performance route does not match post-compile SRC/DST/DEPTH state.");
        }
        if (!primaryImpact)
            fail ("Materialized performance Macro has no A1 primary-impact route.");
    }
}
} // namespace

// Files the message, tagged with its severity, in the list of that severity; a repeated message is
// kept once per list. A hard rejection is also stored untagged in validationErrors.
void addValidationIssue (OrluneCandidateReport& report, VelmiraValidationSeverity severity, const juce::String& message)
{
    const auto tagged = "[" + juce::String (validationSeverityName (severity)) + "] " + message;
    switch (severity)
    {
        case Severity::RepairAndRevalidate:
            report.repairValidationIssues.addIfNotAlreadyThere (tagged);
            break;
        case Severity::AcceptWithWarning:
            report.validationWarnings.addIfNotAlreadyThere (tagged);
            break;
        case Severity::DiagnosticOnly:
            report.validationDiagnostics.addIfNotAlreadyThere (tagged);
            break;
        case Severity::HardReject:
        // A value outside the enum is treated as a hard rejection, so it cannot slip by unnoticed.
        default:
            report.hardValidationErrors.addIfNotAlreadyThere (tagged);
            report.validationErrors.addIfNotAlreadyThere (message);
            break;
    }
}

OrluneCandidateReport OrlunePatchValidator::validate (const OrluneCompileResult& compiled, const OrlunePatchRecipe& recipe,
                                                      const juce::ValueTree& seedState, const IntentCatalogs& catalogs,
                                                      const orlune::PresetCompatibilityAnalysis& compatibility,
                                                      const IntentFeatureFlags& flags) const
{
    OrluneCandidateReport report;
    // The id is random, so validating the same candidate again gives it a new one.
    report.candidateId = "candidate_" + juce::Uuid().toString();

    const auto& compile = compiled.report;
    report.compile = compile;
    report.requestedCapabilities = compile.requestedCapabilities;
    report.appliedCapabilities = compile.appliedCapabilities;
    report.degradationReasons = compile.degradationReasons;
    report.substitutePlans = compile.substitutePlans;
    report.degradationCount = compile.degradationCount;
    // The report starts from the planned values, then takes over the filter and performance parts
    // the compiler returned. The checks of those two parts therefore judge what was applied, not
    // what was planned.
    report.candidatePlan = recipe.candidatePlan;
    report.candidatePlan.filterCorePlan = compiled.filterCorePlan;
    report.candidatePlan.performancePlan = compiled.performancePlan;

    const StateReader candidate (compiled.state);
    const StateReader seed (seedState);
    // The remaining checks still run on an invalid state, so one failed compile can bring further
    // findings about missing parameters.
    if (!compiled.state.isValid())
        addValidationIssue (report, Severity::HardReject, "Compile failed or candidate state is invalid.");

    checkCompileErrors (report, compile, recipe.transformMode);
    checkCapabilities (report, recipe, catalogs, compatibility);
    checkParameterWrites (report, compile, candidate);
    checkWholeRoutes (report, compile);
    checkSuppressions (report, compile, recipe.candidatePlan);
    checkArpeggiator (report, compile, recipe, candidate);
    // The colon ends the parameter name in a change line. "DELAY_TIME" is given without it and so
    // also covers longer names that begin that way.
    checkExplicitFxPlan (report, compile, recipe.candidatePlan.fxPlan.delayStyle, "DELAY_",
                         {"DELAY_FEEDBACK:", "DELAY_TIME", "DELAY_RATE_SYNC:", "DELAY_SPREAD:", "DELAY_SYNC:",
                          "DELAY_PING_PONG:", "DELAY_TONE:", "DELAY_CHARACTER:"},
                         "delay", recipe.transformMode);
    checkExplicitFxPlan (report, compile, recipe.candidatePlan.fxPlan.reverbStyle, "REVERB_",
                         {"REVERB_SIZE:", "REVERB_LOW_DECAY:", "REVERB_WIDTH:", "REVERB_TONE:", "REVERB_PRE_DELAY:",
                          "REVERB_CHARACTER:", "REVERB_ALGORITHM:", "REVERB_DUCKING:"},
                         "reverb", recipe.transformMode);
    checkAnalogClassics (report, compile, candidate);
    // Works on the report's own copy and leaves it canonical for the macro check on the next line,
    // which passes it to the route evaluation.
    checkFilterCore (report, report.candidatePlan.filterCorePlan);
    checkPerformanceMacros (report, candidate, seed, recipe.seedMode);

    // Exactly one of these notes is added to each report. As a diagnostic it has no effect on
    // passed.
    addValidationIssue (report, Severity::DiagnosticOnly,
                        flags.renderValidationWarnings ? "Developer prototype: render validation is not implemented yet."
                                                       : "Render validation not enabled for this developer prototype.");
    // Both conditions are needed: an unsuccessful compile may have left no hard error, for
    // instance when a Transform's zero-change error was downgraded.
    report.passed = report.hardValidationErrors.isEmpty() && compiled.success;
    return report;
}
} // namespace orlune::intent
