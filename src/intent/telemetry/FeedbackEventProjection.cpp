/*
 * Turns logged save-outcome and feedback lines into upload events, picking named fields instead of
 * passing the line on. Both take the generation id from the pass's state, and feedback also looks
 * up the candidate's index and hashes there, so projectGenerate must have handled the matching
 * generate line first. A feedback line is checked in full before its event is built.
 */
#include "intent/telemetry/FeedbackEventProjection.h"

#include "intent/FeedbackText.h"
#include "intent/StringListMatch.h"
#include "intent/TextRedaction.h"
#include "intent/telemetry/GenerateEventProjection.h"
#include "intent/telemetry/TelemetryEvent.h"

namespace orlune::intent::telemetry
{
namespace
{
constexpr int maxFreeTextLength = 2048;
constexpr int maxTags = 6;

// Tags are trimmed and lower-cased before the test. Only accepted tags count towards the limit,
// repeats included; a value that is not an array gives an empty list.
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
    // A missing number reads as 0 and is refused below.
    const auto generationSeq = intProp (line, "referencedGenerationSeq", 0);

    if (!looksLikeCandidateId (candidateId) || generationSeq <= 0)
        return {};
    if (!isOneOf (sentiment, {"positive", "negative", "mixed"}) ||
        !isOneOf (stage, {"after_accept", "after_save", "on_candidate"}))
        return {};
    // Trimming comes first, so outer spaces count neither towards the length nor as text. Exactly
    // 2048 characters still pass.
    const auto text = stringProp (line, "text").trim();
    if (text.length() > maxFreeTextLength || holdsSensitiveWord (text))
        return {};

    TelemetryEvent e (line, "feedback", state.generationId);
    e.set ("referencedGenerationSeq", generationSeq);
    e.set ("generationSeq", generationSeq);
    e.set ("candidateId", candidateId);
    e.set ("acceptedCandidateId", candidateId);
    // These three lookups use maps that projectGenerate empties and refills, so they describe the
    // latest generate line only.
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
