#include "intent/compiler/PromptPredicates.h"

#include "intent/IntentLexicon.h"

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
    for (const auto* token : tokens)
        if (hasCanonicalIntent (spec, token))
            return true;
    return false;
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

bool promptNegates (const OrluneIntentSpec& spec, const juce::String& term)
{
    const auto needle = normalisedTerm (term);
    if (needle.isEmpty())
        return false;
    const auto prompt = normalizedPromptWithPadding (spec);
    for (const auto* before : {" no ", " without ", " remove ", " not ", " not too "})
        if (prompt.contains (before + needle + " "))
            return true;
    return false;
}

bool promptReduces (const OrluneIntentSpec& spec, const juce::String& term)
{
    const auto needle = normalisedTerm (term);
    if (needle.isEmpty())
        return false;
    const auto prompt = normalizedPromptWithPadding (spec);
    static constexpr std::pair<const char*, const char*> kFrames[]{
        {" less ", " "},      {" no ", " "},    {" without ", " "},    {" reduce ", " "},     {" decrease ", " "},
        {" remove ", " "},    {" drop ", " "},  {" cut ", " "},        {" lower ", " "},      {" fewer ", " "},
        {" minus ", " "},     {" shorter ", " "}, {" shorter ", "s "}, {" ", " shorter "},    {" make the ", " shorter "},
        {" make ", " shorter "}, {" not ", " "}, {" not too ", " "}};
    for (const auto& [before, after] : kFrames)
        if (prompt.contains (before + needle + after))
            return true;
    return false;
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
    flags.suppressDelay = hasDescriptor (spec, "no-delay") || dry || dryLeaning ||
                          hasAnyIntent (spec, {"suppress.delay", "suppress.fx", "suppress.wet"}) ||
                          containsAny (text, {" remove delay ", " turn off delay ", " disable delay ", " delete delay ",
                                              " take out delay ", " kill delay ", " cut delay ", " strip delay "});
    flags.suppressReverb = hasDescriptor (spec, "no-reverb") || dry || dryLeaning ||
                           hasAnyIntent (spec, {"suppress.reverb", "suppress.fx", "suppress.wet"}) ||
                           containsAny (text, {" remove reverb ", " turn off reverb ", " disable reverb ", " delete reverb ",
                                               " take out reverb ", " kill reverb ", " cut reverb ", " strip reverb "});
    flags.suppressChorus = hasDescriptor (spec, "no-chorus") || dry || dryLeaning ||
                           hasAnyIntent (spec, {"suppress.chorus", "suppress.ensemble", "suppress.fx"}) ||
                           containsAny (text, {" no chorus ", " without chorus ", " no ensemble ", " without ensemble ",
                                               " remove chorus ", " remove ensemble ", " turn off chorus ", " disable chorus ",
                                               " turn off ensemble ", " disable ensemble "});
    flags.suppressPhaser = flags.suppressChorus || hasDescriptor (spec, "no-phaser") ||
                           hasCanonicalIntent (spec, "suppress.phaser") ||
                           containsAny (text, {" no phaser ", " without phaser ", " remove phaser ", " turn off phaser ",
                                               " disable phaser "});
    flags.removeArp = hasCanonicalIntent (spec, "remove.arp") || spec.performanceDescriptors.contains ("remove-arp", false) ||
                      containsAny (text, {" no arp ", " without arp ", " remove arp ", " turn off arp ", " disable arp ",
                                          " delete arp ", " take out arp ", " kill arp ", " cut arp ", " strip arp "});
    return flags;
}
} // namespace orlune::intent
