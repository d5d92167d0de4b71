/*
 * Answers the planner's cue questions from two sources that can disagree: the parsed spec's word
 * lists and targets, where a word must equal a whole entry, and the lower-cased prompt, which is
 * searched for substrings. Narrow tests on one source feed wider ones such as hasDrySuppressor,
 * which reads both.
 */
#include "intent/planner/PlannerCues.h"

#include "intent/DrierByDegree.h"
#include "intent/lexicon/LexiconWordLists.h"

#include <algorithm>
#include <string_view>

namespace orlune::intent::planner
{
namespace
{
bool listHas (const juce::StringArray& list, const char* word)
{
    return list.contains (word, true);
}

// Tells whether a word can be searched for as it stands. The cast matters where char is signed:
// without it a UTF-8 byte of 0x80 or more would be negative and pass as ASCII.
bool isPlainLowerAscii (std::string_view word)
{
    return std::none_of (word.begin(), word.end(),
                         [] (char c) { return (c >= 'A' && c <= 'Z') || static_cast<unsigned char> (c) >= 0x80; });
}
} // namespace

CueSubject::CueSubject (const OrluneIntentSpec& parsed)
    : spec (parsed), lowerPrompt (parsed.redactedPrompt.toLowerCase().toStdString())
{
}

bool descriptorPresent (const OrluneIntentSpec& spec, const char* word)
{
    return listHas (spec.descriptors, word) || listHas (spec.fxDescriptors, word)
           || listHas (spec.performanceDescriptors, word) || listHas (spec.genreContext, word);
}

bool descriptorPresentAny (const OrluneIntentSpec& spec, Words words)
{
    return std::any_of (words.begin(), words.end(), [&] (const char* word) { return descriptorPresent (spec, word); });
}

bool promptTurnsDownAny (const OrluneIntentSpec& spec, Words terms)
{
    return std::any_of (terms.begin(), terms.end(),
                        [&] (const char* term)
                        { return spec.canonicalIntents.contains ("reduce." + juce::String (term)); });
}

bool promptContainsAny (const CueSubject& subject, Words words)
{
    const std::string_view text (subject.lowerPrompt);
    for (const auto* word : words)
    {
        const std::string_view plain (word);
        // Plain words skip the conversion. Others are decoded as UTF-8 and lower-cased by the same
        // JUCE call as the prompt, so both sides can be compared byte by byte.
        const auto found = isPlainLowerAscii (plain)
                               ? text.find (plain)
                               : text.find (juce::String::fromUTF8 (word).toLowerCase().toStdString());
        if (found != std::string_view::npos)
            return true;
    }
    return false;
}

bool hasEdgeCue (const OrluneIntentSpec& spec)
{
    return descriptorPresentAny (spec, {"neuro", "glitch", "stutter", "industrial", "aggressive", "distorted"})
           || spec.aggression > 0.58f || spec.metallic > 0.46f;
}

bool hasPsyMovementCue (const OrluneIntentSpec& spec)
{
    return descriptorPresentAny (spec, {"psy", "psychedelic", "psytrance", "hitech", "moving", "movement", "evolving",
                                        "wobble", "wobbling", "modulated"});
}

bool promptAsksForDry (const CueSubject& subject)
{
    // These words decide before "close" is looked at, so "minimal, close reverb" is dry whatever
    // the exceptions below say.
    if (promptContainsAny (subject, {"minimal", "upfront", "no space", "without space"}))
        return true;
    // "Close" that qualifies an effect or the filter, or "closer to mono", says nothing of the
    // room.
    if (!promptContainsAny (subject, {"close"}) || promptContainsAny (subject, {"closer to mono"}))
        return false;
    const std::string_view text (subject.lowerPrompt);
    // One exempt phrase anywhere in the prompt cancels the dry reading, even when another "close"
    // stands alone.
    return std::none_of (lexicon::kCloseNotDry.begin(), lexicon::kCloseNotDry.end(),
                         [text] (std::string_view qualified) { return text.find (qualified) != std::string_view::npos; });
}

bool hasDrySuppressor (const CueSubject& subject)
{
    // "A bit drier" turns the space down; "no reverb" with it still takes the reverb out.
    if (descriptorPresentAny (subject.spec, {"no-delay", "no-reverb", "no-space"}))
        return true;
    // A request by degree overrules both the softer descriptors and the prompt's wording.
    return (descriptorPresentAny (subject.spec, {"dry", "less-wet", "minimal", "upfront", "close"})
            || promptAsksForDry (subject))
           && !promptDriesByDegree (subject.spec.redactedPrompt);
}
} // namespace orlune::intent::planner
