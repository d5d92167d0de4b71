#include "intent/compiler/AmpGateEnvelope.h"
#include "intent/compiler/GuardedParamWriter.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PromptPredicates.h"
#include "intent/compiler/RefinementRules.h"
#include "intent/compiler/RefinementWriter.h"

#include <algorithm>
#include <iterator>

// The Transform body stage: it moves the current sound along the prompt (relative moves,
// caps, raises and alternations) instead of replacing it, each of the four candidates on its
// own lane.
namespace orlune::intent
{
namespace
{
// A prompt that names an effect it removes switches that effect off and changes nothing
// else. True when it did.
bool applyAtomicCleanup (GuardedParamWriter& writer, const RefinementWriter& out, const OrluneIntentSpec& spec,
                         const VelmiraSuppressorFlags& suppressed, RefinementIntents intents,
                         OrluneCompileReport& report)
{
    const bool delayNow = suppressed.suppressDelay && promptContainsAnyOf (spec, {"delay", "echo"});
    const bool reverbNow = suppressed.suppressReverb && promptContainsWhole (spec, "reverb");
    const bool chorusNow = intents.has (noChorusIntent) && promptContainsAnyOf (spec, {"chorus", "ensemble"});
    const bool phaserNow = intents.has (noPhaserIntent) && promptContainsWhole (spec, "phaser");
    const bool arpNow = intents.has (removeArpIntent);
    if (!(delayNow || reverbNow || chorusNow || phaserNow || arpNow))
        return false;

    // An effect that played nothing already (mix 0, and not just turned off by the pre-pass) is
    // left as it is.
    const auto heard = [&out] (const char* mix)
    { return out.currentValue (mix).value_or (0.0f) > 0.0f || out.paramAlreadyChanged (mix); };
    if (delayNow && heard ("DELAY_MIX"))
    {
        writer.writeApprovedParam ("DELAY_MIX", 0.0f);
        writer.writeApprovedParam ("DELAY_FEEDBACK", 0.0f);
        writer.writeApprovedParam ("DELAY_SPREAD", 0.0f);
    }
    if (reverbNow && heard ("REVERB_MIX"))
    {
        writer.writeApprovedParam ("REVERB_MIX", 0.0f);
        writer.writeApprovedParam ("REVERB_BYPASS", 1.0f);
        writer.writeApprovedParam ("REVERB_FREEZE", 0.0f);
    }
    if (chorusNow)
        writer.writeApprovedParam ("CHORUS_MIX", 0.0f);
    if (phaserNow)
        writer.writeApprovedParam ("PHASER_MIX", 0.0f);
    if (arpNow)
        writer.writeApprovedParam ("ARP_ON", 0.0f);
    report.appliedActions.add (
        "R2-f atomic cleanup emitted only semantic-contract parameters; no unrelated support edits were added.");
    return true;
}

constexpr const char* kAmpStages[]{"ATTACK", "DECAY", "SUSTAIN", "RELEASE"};

// Whether the sound plays an effect mixed in, or had one the suppressor pre-pass just turned
// off, or spreads a unison of several voices.
bool playsSomethingWet (const RefinementWriter& out)
{
    for (const auto* mix : {"REVERB_MIX", "DELAY_MIX", "CHORUS_MIX", "PHASER_MIX"})
        if (out.currentValue (mix).value_or (0.0f) > 0.0005f || out.paramAlreadyChanged (mix))
            return true;
    for (const auto* osc : {"OSC1_UNISON_", "OSC2_UNISON_"})
        if (out.currentValue (juce::String (osc) + "VOICES").value_or (1.0f) >= 1.5f &&
            out.currentValue (juce::String (osc) + "SPREAD").value_or (0.0f) > 0.1f)
            return true;
    return false;
}

// Whether the prompt asked for something the two-write floor must make audible.
bool needsTwoWriteFloor (const OrluneIntentSpec& spec, RefinementIntents intents)
{
    return intents.has (sharpIntent | alienIntent | distortionIntent | pitchLfoIntent | wavetableMotionIntent |
                        dryIntent | wantFx | noChorusIntent) ||
           promptContainsAnyOf (spec, {"release", "tail", "attack", "decay", "sustain", "resonance", "reso", "detune",
                                       "glide", "portamento"});
}
} // namespace

void OrlunePatchCompiler::applyRefinementMapping (juce::ValueTree& state, const OrlunePatchRecipe& recipe,
                                                  const OrluneIntentSpec& spec, const IntentParameterCatalog& catalog,
                                                  OrluneCompileReport& report) const
{
    const auto lane = RefinementLane::forCandidate (recipe.candidateIndex);
    const auto suppressed = detectVelmiraSuppressors (spec);
    GuardedParamWriter writer (*this, catalog, state, report, suppressed);
    RefinementWriter out (*this, writer, state, report, lane);

    report.appliedActions.add ("R2-c Transform lane " + juce::String (lane.lane + 1) +
                               "/4 refinement of current sound: " + spec.redactedPrompt);
    const auto& fxPlan = recipe.candidatePlan.fxPlan;
    auto intents = detectRefinementIntents (spec, suppressed, fxPlan);
    // Drier is nothing to do on a sound that plays no effect to dry, nor spreads its voices.
    if (intents.has (dryIntent) && !playsSomethingWet (out))
        intents.bits &= ~(unsigned)dryIntent;
    if (applyAtomicCleanup (writer, out, spec, suppressed, intents, report))
        return;

    const RefinementContext context{spec, suppressed, intents, out};
    const float seedReverbMix = out.currentValue ("REVERB_MIX").value_or (0.0f);
    using Group = RefinementRuleGroup;
    for (const auto group :
         {Group::reverbAmount, Group::delayAmount, Group::modulationAmount, Group::sharpness, Group::alienCharacter})
        applyRefinementRules (group, context);
    if (intents.has (wantFx) && !intents.has (dryIntent))
        applyPositiveFxContract (context, fxPlan);
    for (const auto group : {Group::descriptors, Group::wordsAndIntents, Group::targetFallbacks})
        applyRefinementRules (group, context);

    // Broad wording that no row recognised still moves one bounded lane.
    if (out.changeCount() < 2)
    {
        if (intents.has (psychedelicCue))
        {
            applyRefinementRules (Group::psychedelicFallback, context);
            report.appliedActions.add (
                "R2-f recognized broad psychedelic/hypnotic descriptor fallback materialized a bounded musical lane.");
        }
        else if (intents.has (powerfulCue))
        {
            applyRefinementRules (Group::powerfulFallback, context);
            report.appliedActions.add ("R2-f recognized broad powerful/strong/intense/massive descriptor fallback "
                                       "materialized controlled body and drive.");
        }
    }

    // A recognised request that changed one parameter changes a second. One that found
    // nothing to change on this sound stays unchanged and says so: support writes alone
    // would pass for the change asked for.
    if (needsTwoWriteFloor (spec, intents) && out.changeCount() == 1)
    {
        const int base = out.changeCount();
        applyRefinementRules (intents.has (wantFx) && !intents.has (dryIntent) ? Group::fxRepair : Group::repair,
                              context);
        if (out.changeCount() > base)
            report.appliedActions.add ("R2-d Transform repair/fill added support deltas to satisfy the unchanged "
                                       "two-write floor without weakening the gate.");
    }

    voiceInsertedReverb (context, fxPlan, seedReverbMix);

    // The amplitude envelope the words moved must be the one that plays: over the start-up
    // gate MSEG (the first-run sound's) the amplitude takes its DAHDSR, which plays that gate
    // alike at its own values.
    if (std::any_of (std::begin (kAmpStages), std::end (kAmpStages),
                     [&out] (const char* id) { return out.paramAlreadyChanged (id); }) &&
        ampFollowsStartupGate (state))
    {
        out.setParam ("AMP_MODE_SWITCH", 0.0f);
        report.appliedActions.add ("The amplitude plays its DAHDSR, whose stages the words moved, instead of the "
                                   "start-up gate MSEG.");
    }

    if (report.parameterChanges.isEmpty())
    {
        report.zeroChangeTransform = true;
        report.warnings.add (
            "I understood \"" + spec.redactedPrompt.trim() +
            "\" but found nothing to change on the current sound. Try a direction, e.g. brighter / darker, "
            "wider, drier, less reverb, more / less movement, less FM, longer.");
    }
}
} // namespace orlune::intent
