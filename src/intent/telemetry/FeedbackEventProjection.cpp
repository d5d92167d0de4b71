#include "intent/telemetry/FeedbackEventProjection.h"

#include "intent/telemetry/GenerateEventProjection.h"
#include "intent/telemetry/TelemetryEvent.h"

namespace orlune::intent::telemetry
{
namespace
{
constexpr int maxFreeTextLength = 2048;
constexpr int maxTags = 6;

bool isOneOf (const juce::String& text, std::initializer_list<const char*> values)
{
    for (const auto* value : values)
        if (text == value)
            return true;
    return false;
}

// A word that could name a person or a place to reach them: an e-mail address, a web
// address, or a number of four digits or more (a phone number, a year).
bool isIdentifyingWord (juce::String::CharPointerType begin, juce::String::CharPointerType end)
{
    const juce::String word (begin, end);
    if (word.containsChar ('@'))
        return true;
    const auto lower = word.toLowerCase();
    if (lower.startsWith ("http://") || lower.startsWith ("https://") || lower.startsWith ("www."))
        return true;
    int digits = 0;
    for (auto p = begin; p != end; ++p)
        if (*p >= '0' && *p <= '9')
            ++digits;
    return digits > 3;
}

bool holdsIdentifyingWord (const juce::String& text)
{
    const auto isBreak = [] (juce::juce_wchar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto wordStart = text.getCharPointer();
    for (auto p = text.getCharPointer();; ++p)
    {
        const auto atEnd = p.isEmpty();
        if (atEnd || isBreak (*p))
        {
            if (wordStart != p && isIdentifyingWord (wordStart, p))
                return true;
            if (atEnd)
                return false;
            wordStart = p + 1;
        }
    }
}

juce::var allowedTagsOf (const juce::var& logged)
{
    juce::Array<juce::var> tags;
    if (const auto* elements = logged.getArray())
    {
        for (const auto& element : *elements)
        {
            const auto tag = element.toString().trim().toLowerCase();
            if (isAllowedFeedbackTag (tag))
                tags.add (tag);
            if (tags.size() >= maxTags)
                break;
        }
    }
    return tags;
}

} // namespace

bool isAllowedFeedbackTag (const juce::String& tag)
{
    static const juce::StringArray allowed{"nailed_it",
                                           "great_tone",
                                           "useful_as_is",
                                           "great_start",
                                           "needs_more_movement",
                                           "more_variety",
                                           "missed_request",
                                           "too_static",
                                           "wrong_sound",
                                           "other",
                                           "exactly_what_i_wanted",
                                           "great_starting_point",
                                           "creative_surprising",
                                           "sounds_polished",
                                           "didnt_match_request",
                                           "generic_uninspiring",
                                           "not_usable_as_is",
                                           "wrong_kind_of_sound",
                                           "wanted_more_variety"};
    return allowed.contains (tag);
}

juce::var projectSaveOutcome (const juce::var& line, const ProjectionState& state)
{
    TelemetryEvent e (line, "save_outcome", state.generationId);
    e.set ("outcome", stringProp (line, "outcome"));
    if (const auto candidateId = stringProp (line, "acceptedCandidateId"); looksLikeCandidateId (candidateId))
        e.set ("acceptedCandidateId", candidateId);
    e.copyPresent (line, {"presetStateHash"});
    return e.event;
}

juce::var projectFeedback (const juce::var& line, const ProjectionState& state)
{
    const auto candidateId = stringProp (line, "acceptedCandidateId");
    const auto sentiment = stringProp (line, "sentiment").toLowerCase();
    const auto stage = stringProp (line, "stage").toLowerCase();
    const auto generationSeq = intProp (line, "referencedGenerationSeq", 0);

    if (!looksLikeCandidateId (candidateId) || generationSeq <= 0)
        return {};
    if (!isOneOf (sentiment, {"positive", "negative", "mixed"}) ||
        !isOneOf (stage, {"after_accept", "after_save", "on_candidate"}))
        return {};
    const auto text = stringProp (line, "text").trim();
    if (text.length() > maxFreeTextLength || holdsIdentifyingWord (text))
        return {};

    TelemetryEvent e (line, "feedback", state.generationId);
    e.set ("referencedGenerationSeq", generationSeq);
    e.set ("generationSeq", generationSeq);
    e.set ("candidateId", candidateId);
    e.set ("acceptedCandidateId", candidateId);
    e.setEntry ("candidateIndex", state.candidateIndexById, candidateId);
    e.setEntry ("candidatePlanHash", state.candidatePlanHashById, candidateId);
    e.setEntry ("finalValueSignatureHash", state.finalValueSignatureHashById, candidateId);
    e.set ("sentiment", sentiment);
    e.set ("stage", stage);
    e.set ("tags", allowedTagsOf (propertyOf (line, "tags")));
    e.set ("freeTextPresent", text.isNotEmpty());
    if (text.isNotEmpty())
        e.set ("text", text);
    if (const auto hash = stringProp (line, "currentStateHash"); hash.isNotEmpty())
        e.set ("currentStateHash", hash);
    return e.event;
}
} // namespace orlune::intent::telemetry
