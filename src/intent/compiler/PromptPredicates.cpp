#include "intent/compiler/PromptPredicates.h"

#include "intent/IntentLexicon.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace orlune::intent
{
namespace
{
juce::String normalisedTerm (const juce::String& term)
{
    return IntentLexicon::normalizeForMatching (term).trim();
}

bool containsAny (const juce::String& text, std::initializer_list<const char*> patterns)
{
    for (const auto* pattern : patterns)
        if (text.contains (pattern))
            return true;
    return false;
}

bool hasAnyIntent (const OrluneIntentSpec& spec, std::initializer_list<const char*> tokens)
{
    return anyTermHolds (spec, tokens, hasCanonicalIntent);
}

// A microphone close to the source reads as dry, unless "close" qualifies an effect.
bool isCloseMiked (const juce::String& text)
{
    return text.contains (" close ") &&
           !containsAny (text, {"close echo", "close delay", "close space", "close reverb"});
}

bool isDryLeaning (const OrluneIntentSpec& spec, const juce::String& text)
{
    return hasDescriptor (spec, "no-space") || text.contains (" no space ") || text.contains (" without space ") ||
           text.contains ("minimal") || text.contains ("upfront") || hasDescriptor (spec, "minimal") ||
           hasDescriptor (spec, "upfront") || hasDescriptor (spec, "close") || isCloseMiked (text);
}
} // namespace

juce::String normalizedPromptWithPadding (const OrluneIntentSpec& spec)
{
    return " " + IntentLexicon::normalizeForMatching (spec.redactedPrompt) + " ";
}

bool promptContainsWhole (const OrluneIntentSpec& spec, const juce::String& term)
{
    const auto needle = normalisedTerm (term);
    return needle.isNotEmpty() && normalizedPromptWithPadding (spec).contains (" " + needle + " ");
}

bool promptContainsPhrase (const OrluneIntentSpec& spec, const juce::String& phrase)
{
    return promptContainsWhole (spec, phrase);
}

bool promptContainsAnyOf (const OrluneIntentSpec& spec, std::initializer_list<const char*> terms)
{
    return anyTermHolds (spec, terms, promptContainsWhole);
}

bool promptAsksForWobble (const OrluneIntentSpec& spec)
{
    return promptContainsAnyOf (spec, {"wobble", "wobbles", "wobbly", "wobbling", "wub", "wubs", "wubby", "dubstep",
                                       "wah", "wahwah"}) &&
           !promptReduces (spec, "wobble");
}

bool promptNamesDistortion (const OrluneIntentSpec& spec)
{
    return promptContainsAnyOf (spec, {"distortion", "drive", "overdrive", "overdriven", "saturation",
                                       "saturate", "saturated", "grit", "gritty", "grittier", "crunch", "crunchy",
                                       "crunchier", "fuzz", "dirt", "dirty", "dirtier"});
}

bool anyTermHolds (const OrluneIntentSpec& spec, std::initializer_list<const char*> terms,
                   bool (*test) (const OrluneIntentSpec&, const juce::String&))
{
    for (const auto* term : terms)
        if (test (spec, term))
            return true;
    return false;
}

bool promptNegates (const OrluneIntentSpec& spec, const juce::String& term)
{
    const auto needle = normalisedTerm (term);
    if (needle.isEmpty())
        return false;
    const auto prompt = normalizedPromptWithPadding (spec);
    for (const auto* before : {"no", "without", "remove", "not", "not too"})
        if (IntentLexicon::wordGovernsTerm (prompt, before, needle))
            return true;
    return false;
}

bool promptReduces (const OrluneIntentSpec& spec, const juce::String& term)
{
    const auto needle = normalisedTerm (term);
    if (needle.isEmpty())
        return false;
    const auto prompt = normalizedPromptWithPadding (spec);
    for (const auto* before : {"less", "no", "without", "reduce", "decrease", "remove", "drop", "cut", "lower", "fewer",
                               "minus", "shorter", "not", "not too", "not so", "not so much", "not as much", "not too much"})
        if (IntentLexicon::wordGovernsTerm (prompt, before, needle))
            return true;
    static constexpr std::pair<const char*, const char*> kFrames[]{
        {" shorter ", "s "}, {" ", " shorter "}, {" make the ", " shorter "}, {" make ", " shorter "}};
    for (const auto& [before, after] : kFrames)
        if (prompt.contains (before + needle + after))
            return true;
    return false;
}

bool asksToRemove (const juce::String& spacedText, const juce::String& effect, std::span<const char* const> removalWords)
{
    return std::any_of (removalWords.begin(), removalWords.end(),
                        [&] (const char* word) { return IntentLexicon::wordGovernsTerm (spacedText, word, effect); });
}

bool hasCanonicalIntent (const OrluneIntentSpec& spec, const juce::String& name)
{
    return spec.canonicalIntents.contains (name, false);
}

bool hasDescriptor (const OrluneIntentSpec& spec, const juce::String& term)
{
    for (const auto* list : {&spec.descriptors, &spec.performanceDescriptors, &spec.fxDescriptors, &spec.genreContext})
        if (list->contains (term, true))
            return true;
    return false;
}

VelmiraSuppressorFlags detectVelmiraSuppressors (const OrluneIntentSpec& spec)
{
    // Plain substring tests on the prompt as typed: punctuation stays, so "no chorus," is not
    // " no chorus " (the lexicon's "no-chorus" descriptor still catches it).
    const auto text = (" " + spec.redactedPrompt + " ").toLowerCase();
    const bool dry = hasDescriptor (spec, "dry");
    const bool dryLeaning = isDryLeaning (spec, text);

    VelmiraSuppressorFlags flags;
    // "no delay" and "no reverb" reach these two through the lexicon's descriptors and intents.
    const auto verbs = std::span (kRemovalWords).subspan (2);
    // Chorus, ensemble and phaser are removed in the first five ways only.
    const auto firstFive = std::span (kRemovalWords).first (5);
    flags.suppressDelay = hasDescriptor (spec, "no-delay") || dry || dryLeaning ||
                          hasAnyIntent (spec, {"suppress.delay", "suppress.fx", "suppress.wet"}) ||
                          asksToRemove (text, "delay", verbs);
    flags.suppressReverb = hasDescriptor (spec, "no-reverb") || dry || dryLeaning ||
                           hasAnyIntent (spec, {"suppress.reverb", "suppress.fx", "suppress.wet"}) ||
                           asksToRemove (text, "reverb", verbs);
    flags.suppressChorus = hasDescriptor (spec, "no-chorus") || dry || dryLeaning ||
                           hasAnyIntent (spec, {"suppress.chorus", "suppress.ensemble", "suppress.fx"}) ||
                           asksToRemove (text, "chorus", firstFive) || asksToRemove (text, "ensemble", firstFive);
    flags.suppressPhaser = flags.suppressChorus || hasDescriptor (spec, "no-phaser") ||
                           hasCanonicalIntent (spec, "suppress.phaser") || asksToRemove (text, "phaser", firstFive);
    flags.removeArp = hasCanonicalIntent (spec, "remove.arp") || spec.performanceDescriptors.contains ("remove-arp", false) ||
                      asksToRemove (text, "arp", kRemovalWords);
    return flags;
}
} // namespace orlune::intent
