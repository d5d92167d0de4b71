/*
 * Turns the effects and the arpeggiator a prompt rejects off in the patch state. Flags come from
 * the prompt's own words or, when those set none, from the detector. Each flag then writes fixed
 * values through the approved-parameter catalog and adds a label, and the labels end up in one
 * line of the report.
 */
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PromptPredicates.h"

namespace orlune::intent
{
namespace
{
// Suppressions the prompt states itself: the lexicon's token together with the effect's name.
VelmiraSuppressorFlags explicitSuppressions (const OrluneIntentSpec& spec)
{
    const auto names = [&] (std::initializer_list<const char*> words)
    {
        for (const auto* word : words)
            if (promptContainsPhrase (spec, word))
                return true;
        return false;
    };

    VelmiraSuppressorFlags flags;
    flags.suppressDelay = hasCanonicalIntent (spec, "suppress.delay") && names ({"delay", "echo"});
    flags.suppressReverb = hasCanonicalIntent (spec, "suppress.reverb") && names ({"reverb"});
    // Either token pairs with either word, so suppress.ensemble counts even when the prompt only
    // says "chorus".
    flags.suppressChorus = (hasCanonicalIntent (spec, "suppress.chorus") || hasCanonicalIntent (spec, "suppress.ensemble")) &&
                           names ({"chorus", "ensemble"});
    flags.suppressPhaser = hasCanonicalIntent (spec, "suppress.phaser") && names ({"phaser"});
    flags.removeArp = hasCanonicalIntent (spec, "remove.arp") && names ({"arp"});
    return flags;
}
} // namespace

void OrlunePatchCompiler::applySuppressorPrePass (juce::ValueTree& state, const OrluneIntentSpec& spec,
                                                  const IntentParameterCatalog& catalog, OrluneCompileReport& report) const
{
    // What the prompt states outright wins over what the detector reads into it.
    auto flags = explicitSuppressions (spec);
    // The choice is all or nothing: if the prompt's words set suppressDelay alone, the detector is
    // not asked about reverb or the rest.
    if (flags == VelmiraSuppressorFlags{})
        flags = detectVelmiraSuppressors (spec);

    const auto writePrePass = [&] (const juce::String& id, float value)
    {
        // An ID the catalog lacks is reported and passed over, and the remaining writes still run.
        if (const auto row = catalog.find (id))
            setApprovedParamNative (state, *row, value, report);
        else
            report.skippedActions.add ("Suppressor pre-pass skipped non-approved parameter ID: " + id);
    };

    juce::StringArray labels;
    if (flags.suppressDelay)
    {
        writePrePass ("DELAY_MIX", 0.0f);
        labels.add ("delay_mix=0");
    }
    if (flags.suppressReverb)
    {
        // A reverb at mix 0 plays nothing already: bypassing it too would be a change nobody hears.
        const bool heard = readParam (state, "REVERB_MIX").value_or (0.0f) > 0.0f;
        // The old mix has to be read before this write: 0.3 gives heard = true and the bypass
        // follows, whereas a read afterwards would find the new 0.
        writePrePass ("REVERB_MIX", 0.0f);
        if (heard)
            writePrePass ("REVERB_BYPASS", 1.0f);
        labels.add (heard ? "reverb_mix=0/reverb_bypass=1" : "reverb_mix=0");
    }
    if (flags.suppressChorus)
    {
        writePrePass ("CHORUS_MIX", 0.0f);
        // Suppressing the chorus silences the phaser too, so the phaser's own flag matters only in
        // the else branch.
        writePrePass ("PHASER_MIX", 0.0f);
        labels.add ("chorus_mix=0/phaser_mix=0");
    }
    else if (flags.suppressPhaser)
    {
        writePrePass ("PHASER_MIX", 0.0f);
        labels.add ("phaser_mix=0");
    }
    if (flags.removeArp)
    {
        writePrePass ("ARP_ON", 0.0f);
        labels.add ("arp_on=0");
    }

    if (!labels.isEmpty())
        report.appliedActions.add ("Absolute suppressor pre-pass applied before ordinary Velmira writes: " +
                                   labels.joinIntoString (", ") + ".");
}
} // namespace orlune::intent
