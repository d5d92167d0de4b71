/*
 * Filters the parameter writes of a compile stage before they reach the state. Each public write
 * passes its id through a chain of gates that differs by stage: suppressions first, then, where a
 * plan applies, its parameter families and the FX it reserves. What passes is looked up in the
 * catalogue and handed to the compiler. Two constant tables hold the rules, so a new effect or
 * family is mostly a new row. Refused ids are noted in the report, except those deferred to the FX
 * plan, which are dropped silently.
 */
#include "intent/compiler/GuardedParamWriter.h"

#include "intent/IntentParameterCatalog.h"
#include "intent/StringListMatch.h"
#include "intent/VelmiraCandidatePlan.h"
#include "intent/compiler/OrlunePatchCompiler.h"

#include <initializer_list>

namespace orlune::intent
{
namespace
{
// One suppression rule: the effect's id prefixes, the ids it forces to their off value, and
// the line for every other id of the effect.
struct SuppressionRule
{
    // A pointer to member, so one loop can test a different switch of the flags for each row.
    bool VelmiraSuppressorFlags::*flag;
    std::initializer_list<const char*> prefixes;
    std::initializer_list<std::pair<const char*, float>> forced;
    const char* line;
};

// Order counts, as the first row that matches takes the id. With both the chorus and the phaser
// flag set, PHASER_RATE is reported with the chorus line.
const SuppressionRule kSuppressionRules[]{
    {&VelmiraSuppressorFlags::suppressDelay, {"DELAY_"}, {{"DELAY_MIX", 0.0f}},
     "Suppressed delay parameter by dry/no-delay/no-space intent: "},
    {&VelmiraSuppressorFlags::suppressReverb, {"REVERB_"}, {{"REVERB_MIX", 0.0f}, {"REVERB_BYPASS", 1.0f}},
     "Suppressed reverb parameter by dry/no-reverb/no-space intent: "},
    {&VelmiraSuppressorFlags::suppressChorus, {"CHORUS_", "PHASER_"}, {{"CHORUS_MIX", 0.0f}, {"PHASER_MIX", 0.0f}},
     "Suppressed chorus/phaser parameter by no-chorus/no-ensemble intent: "},
    {&VelmiraSuppressorFlags::suppressPhaser, {"PHASER_"}, {{"PHASER_MIX", 0.0f}},
     "Suppressed phaser parameter by no-phaser intent: "},
    {&VelmiraSuppressorFlags::removeArp, {"ARP_"}, {{"ARP_ON", 0.0f}}, "Suppressed arp parameter by remove/no-arp intent: "},
};

// The categories of the plan-family gate: an id belongs to every category whose test it
// meets and passes when one of them has a family among the plan's primary families.
struct FamilyCategory
{
    // A plain function pointer: the lambdas in the table must not capture anything.
    bool (*contains) (const juce::String& id);
    std::initializer_list<const char*> families;
};

bool isEnvelopeId (const juce::String& id)
{
    return isOneOf (id, {"ATTACK", "DECAY", "SUSTAIN", "RELEASE"});
}

// Categories overlap because several match by a part of the id. DELAY_SPREAD contains "SPREAD", so
// a plan with "osc_body" lets it pass although DELAY_MIX would need "FX_delay".
const FamilyCategory kFamilyCategories[]{
    {isEnvelopeId, {"envelope", "performance"}},
    {[] (const juce::String& id) { return id.startsWith ("FILTER1_"); }, {"filter", "distortion", "experimental"}},
    {[] (const juce::String& id) { return startsWithAny (id, {"OSC1_", "OSC2_"}) || isOneOf (id, {"SUB_LEVEL", "NOISE_LEVEL"}); },
     {"osc_core", "osc_body", "wavetable", "experimental", "warp"}},
    {[] (const juce::String& id)
     { return id.contains ("WT_") || id.contains ("WARP") || id.contains ("MUTATE") || id.startsWith ("FM_"); },
     {"wavetable", "osc_core", "osc_body", "modulation", "experimental", "warp"}},
    {[] (const juce::String& id)
     { return id.contains ("UNISON") || id.contains ("SPREAD") || id.contains ("WIDTH") || id == "VOICES"; },
     {"unison", "width", "osc_body", "osc_core", "performance"}},
    {[] (const juce::String& id) { return id.startsWith ("DELAY_"); }, {"FX_delay"}},
    {[] (const juce::String& id) { return id.startsWith ("REVERB_"); }, {"FX_reverb"}},
    {[] (const juce::String& id) { return startsWithAny (id, {"CHORUS_", "PHASER_"}); }, {"FX_chorus_phaser", "width"}},
    {[] (const juce::String& id) { return startsWithAny (id, {"LFO", "MOD"}); }, {"modulation"}},
    {[] (const juce::String& id) { return id.startsWith ("DIST_") || id == "FILTER1_DRIVE"; }, {"distortion", "experimental"}},
    {[] (const juce::String& id)
     { return isOneOf (id, {"GLIDE_TIME", "VOICES"}) || id.startsWith ("ARP_") || isEnvelopeId (id); },
     {"performance"}},
};
} // namespace

// The flags are copied, so a change the stage makes to its own flags afterwards has no effect
// here. The other arguments, apart from the rejection choice, are kept by reference or pointer and
// must outlive the writer.
GuardedParamWriter::GuardedParamWriter (const OrlunePatchCompiler& compilerToUse, const IntentParameterCatalog& catalogToUse,
                                        juce::ValueTree& stateToWrite, OrluneCompileReport& reportToFill,
                                        VelmiraSuppressorFlags suppressorFlags, const VelmiraCandidatePlan* candidatePlan,
                                        const OrluneIntentSpec* intentSpec, Rejection rejectionText)
    : compiler (compilerToUse),
      catalog (catalogToUse),
      state (stateToWrite),
      report (reportToFill),
      flags (suppressorFlags),
      plan (candidatePlan),
      spec (intentSpec),
      rejection (rejectionText)
{
}

// The last step of the gated writes. An id without a catalogue row leaves the state untouched and
// adds a skip line, whose wording depends on the stage.
bool GuardedParamWriter::writeApprovedParam (const juce::String& id, float value)
{
    if (const auto row = catalog.find (id))
        return compiler.setApprovedParamNative (state, *row, value, report);
    report.skippedActions.add ((rejection == Rejection::analogClassics ? "R2-l rejected non-approved Analog Classics parameter ID: "
                                                                       : "Rejected non-approved parameter ID: ") +
                               id);
    return false;
}

// Passes no gate at all, so suppressions and the plan have no say in these values.
void GuardedParamWriter::writeDirectBodyParam (const juce::String& id, float value)
{
    if (const auto row = catalog.find (id))
        compiler.setApprovedParamNative (state, *row, value, report);
    else
        addError (report, "A2 direct-body correction lost approved parameter authority for " + id + ".");
}

// Decides whether the caller's value may still be written. With suppressDelay set, DELAY_MIX at
// 0.3 is written as 0, while DELAY_TIME is only reported. The gate acts on ids that a stage tries
// to write, so an effect is switched off here only when its mix id comes through.
GuardedParamWriter::Gate GuardedParamWriter::applySuppressionGate (const juce::String& id)
{
    for (const auto& rule : kSuppressionRules)
    {
        if (!(flags.*rule.flag) || !startsWithAny (id, rule.prefixes))
            continue;
        for (const auto& [forcedId, forcedValue] : rule.forced)
            if (id == forcedId)
                // A forced write the state cannot take leaves the id to the stage's own value.
                return writeApprovedParam (id, forcedValue) ? Gate::handled : Gate::passed;
        report.skippedActions.add (rule.line + id);
        return Gate::handled;
    }
    // Reached when no active flag covers the id's prefix.
    return Gate::passed;
}

// True when the plan names a style for the id's effect, which overlays then write as a whole;
// values from a recipe would mix with that style. A chorus id is deferred for "ensemble" only and
// a phaser id for "phaser" only.
bool GuardedParamWriter::isDeferredToFxPlan (const juce::String& id) const
{
    if (plan == nullptr)
        return false;
    const auto& fx = plan->fxPlan;
    return (fx.delayStyle != "none" && id.startsWith ("DELAY_")) || (fx.reverbStyle != "none" && id.startsWith ("REVERB_")) ||
           (fx.modulationStyle == "ensemble" && id.startsWith ("CHORUS_")) ||
           (fx.modulationStyle == "phaser" && id.startsWith ("PHASER_"));
}

bool GuardedParamWriter::passesPlanFamilies (const juce::String& id)
{
    // Without a plan or with an empty family list there is nothing to judge by, so the id passes.
    if (plan == nullptr || plan->primaryParamFamilies.isEmpty() || id == "VISUALIZATION_MODE")
        return true;
    // An arp sound needs these five to play as one, so they pass even when the plan lacks
    // "performance".
    if (spec != nullptr && spec->soundType == SoundType::arp &&
        isOneOf (id, {"ARP_ON", "ARP_MODE", "ARP_OCTAVES", "ARP_RATE_SYNC", "ARP_GATE"}))
        return true;

    const auto& families = plan->primaryParamFamilies;
    // One match in any category is enough, and family names are compared with their case. An id
    // that belongs to no category ends in the skip line.
    for (const auto& category : kFamilyCategories)
        if (category.contains (id))
            for (const auto* family : category.families)
                if (families.contains (family, false))
                    return true;

    report.skippedActions.add ("Plan-authoritative skip: " + id + " is outside primary families [" +
                               families.joinIntoString (", ") + "].");
    return false;
}

// Uses the FX-plan deferral but not the family gate, so a recipe may write ids outside the plan's
// primary families.
void GuardedParamWriter::writeRecipeParam (const juce::String& id, float value)
{
    if (applySuppressionGate (id) == Gate::passed && !isDeferredToFxPlan (id))
        writeApprovedParam (id, value);
}

// The short circuit matters: once the gate has handled the id, a second write would put the
// caller's value over the forced one.
bool GuardedParamWriter::writeRefinementParam (const juce::String& id, float value)
{
    return applySuppressionGate (id) == Gate::handled || writeApprovedParam (id, value);
}

void GuardedParamWriter::writeAnalogParam (const juce::String& id, float value)
{
    if (applySuppressionGate (id) == Gate::passed)
        writeApprovedParam (id, value);
}

// False means only that the approved write failed. A skipped, deferred or suppressed id returns
// true, so a caller must not read true as proof that its value is in the state.
bool GuardedParamWriter::writeAudibleParam (const juce::String& id, float value)
{
    if (applySuppressionGate (id) == Gate::handled)
        return true;
    // The envelope of the sound type is what makes the type heard: every axis keeps it.
    if (!planGateBypass && ((!isEnvelopeId (id) && !passesPlanFamilies (id)) || isDeferredToFxPlan (id)))
        return true;
    return writeApprovedParam (id, value);
}
} // namespace orlune::intent
