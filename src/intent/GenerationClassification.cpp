/*
 * Sorts a request by testing the parsed prompt against a ladder of word lists, most specific
 * first. The removal or release token is found before the ladder runs, because the removal rung
 * depends on it. Creates leave early with the full target count as their minimum, while Transforms
 * walk down until one rung matches. The functions keep no state, so the order of the tests alone
 * decides the result.
 */
#include "intent/GenerationClassification.h"

#include "intent/IntentLexicon.h"
#include "intent/ReverbWords.h"
#include "intent/compiler/PromptPredicates.h"
#include "intent/compiler/RefinementRules.h"

#include <algorithm>
#include <initializer_list>

namespace orlune::intent
{
namespace
{
constexpr int kMaxCandidates = 4;
constexpr int kMaxAttempts = 12;
constexpr int kSmallSetAttempts = 8;

bool isRemovalToken (const juce::String& token)
{
    // Must list the same tokens as the removal table in semanticContractTypeFor. A token missing
    // here would still be returned as the contract type but would not be classified as an atomic
    // clean-up.
    for (const auto* removal : {"remove_delay", "remove_reverb", "remove_chorus", "remove_ensemble", "remove_phaser", "remove_arp"})
        if (token == removal)
            return true;
    return false;
}
} // namespace

int targetCandidateCountFor (int requestedCount) noexcept
{
    return std::clamp (requestedCount, 1, kMaxCandidates);
}

int attemptBudgetFor (int targetCount) noexcept
{
    // Targets of 1 and 2 give 8 attempts, 3 gives 9 and 4 gives 12. The upper limit only cuts
    // targets above 4.
    return targetCount < 3 ? kSmallSetAttempts : std::min (3 * targetCount, kMaxAttempts);
}

juce::String semanticContractTypeFor (const OrluneIntentSpec& spec)
{
    struct Removal
    {
        const char* token;
        const char* canonicalIntent;
        const char* effect;
    };
    // Row order is priority, since the first match returns: a prompt that removes both the arp and
    // the reverb yields "remove_arp" alone.
    static constexpr Removal kRemovals[]{{"remove_arp", "remove.arp", "arp"},
                                         {"remove_phaser", "suppress.phaser", "phaser"},
                                         {"remove_ensemble", "suppress.ensemble", "ensemble"},
                                         {"remove_chorus", "suppress.chorus", "chorus"},
                                         {"remove_reverb", "suppress.reverb", "reverb"},
                                         {"remove_delay", "suppress.delay", "delay"}};

    for (const auto& removal : kRemovals)
    {
        // The parsed intent and the wording must agree; the phrase on its own does not select a
        // row.
        if (!hasCanonicalIntent (spec, removal.canonicalIntent))
            continue;
        // Echo is the delay's other name, with the first five removal words only.
        const auto prompt = normalizedPromptWithPadding (spec);
        const bool echo = juce::String (removal.token) == "remove_delay" &&
                          asksToRemove (prompt, "echo", std::span (kRemovalWords).first (5));
        // The effect's own name is tried with the whole removal list, the echo alternative with
        // the shortened one.
        if (asksToRemove (prompt, removal.effect, kRemovalWords) || echo)
            return removal.token;
    }

    // Reached only when no removal row matched, so a prompt that removes an effect and also
    // shortens the release reports the removal.
    if (promptContainsAnyOf (spec, {"make release shorter", "release shorter", "shorter release"}))
        return "release_shorter";
    if (promptContainsAnyOf (spec, {"make release longer", "release longer", "longer release"}))
        return "release_longer";
    return {};
}

GenerationClassification classifyRequest (bool transform, int targetCount, const juce::String& prompt,
                                          const OrluneIntentSpec& spec)
{
    GenerationClassification c;
    c.transform = transform;
    c.semanticContractType = semanticContractTypeFor (spec);

    if (!transform)
    {
        c.minimumPublicCandidateCount = targetCount;
        c.intentClass = "create";
        return c;
    }

    c.intentClass = "transform";
    // A prompt read as a new sound skips the ladder, even if a removal token was found. The
    // minimum candidate count stays at its default of 0.
    if (IntentLexicon::suggestSeedMode (prompt) == 0)
    {
        c.transformTaskType = OrluneTransformTaskType::NewSoundInTransform;
        return c;
    }

    // Every rung below keeps this minimum except the last, which takes it back to 0.
    c.minimumPublicCandidateCount = 1;
    // Must come before the effect names: "no reverb" also names the reverb and would otherwise end
    // as an FxDelta. Release tokens are not removals, so "shorter release" goes on to match
    // "release" and becomes a ParameterDelta.
    if (isRemovalToken (c.semanticContractType))
    {
        c.transformTaskType = OrluneTransformTaskType::AtomicCleanup;
        c.atomicTransformIntent = true;
        c.intentClass = "atomic_transform";
    }
    else if (promptNamesTheReverb (spec) ||
             promptContainsAnyOf (spec, {"delay", "echo", "chorus", "ensemble", "phaser", "ambient", "wet", "dry", "wide",
                                         "wider", "narrow", "narrower"}))
    {
        c.transformTaskType = OrluneTransformTaskType::FxDelta;
    }
    else if (promptContainsAnyOf (spec, {"attack", "release", "tail", "decay", "sustain", "resonance", "reso", "cutoff",
                                         "filter", "glide", "portamento", "pitch", "detune", "unison", "mono", "poly",
                                         "brighter", "swell", "ringing", "ring"}))
    {
        c.transformTaskType = OrluneTransformTaskType::ParameterDelta;
    }
    else if (hasDescriptiveContent (spec))
    {
        c.transformTaskType = OrluneTransformTaskType::CreativeBroad;
    }
    // Words the refinement rules act on that are no descriptor ("more treble", "add some grit",
    // "faster release"): without this they would end as unmapped.
    else if (refinementRulesRecognise (spec))
    {
        c.transformTaskType = OrluneTransformTaskType::ParameterDelta;
    }
    else
    {
        c.transformTaskType = OrluneTransformTaskType::UnknownNoMutation;
        c.minimumPublicCandidateCount = 0;
    }
    return c;
}

bool hasDescriptiveContent (const OrluneIntentSpec& spec)
{
    // The filler must not count, or a spec holding nothing else would pass as CreativeBroad and
    // never reach the refinement rules.
    const bool descriptorBeyondGenerated = std::any_of (spec.descriptors.begin(), spec.descriptors.end(),
                                                        [] (const juce::String& d) { return !d.equalsIgnoreCase ("generated"); });
    return descriptorBeyondGenerated || !spec.performanceDescriptors.isEmpty() || !spec.fxDescriptors.isEmpty() ||
           !spec.canonicalIntents.isEmpty() || !spec.genreContext.isEmpty();
}

bool explicitlyRequestsArpOrSequence (const OrluneIntentSpec& spec)
{
    // An arp sound type is enough, even when the prompt uses none of these words.
    return spec.soundType == SoundType::arp ||
           promptContainsAnyOf (spec, {"arp", "arpeggiator", "arpeggio", "sequence", "sequencer", "sequenced", "seq"});
}
} // namespace orlune::intent
