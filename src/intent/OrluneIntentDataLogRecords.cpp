/*
 * Turns user actions into JSON payloads and hands them to writeEvent, leaving at once when
 * isLogging is false. An interaction is written as given, while a refinement is written only when
 * the two parameter sets differ and the same difference is not among the recent keys. Feedback has
 * to pass checks on its stage, its sentiment and an existing generation before its text is
 * redacted and written. The log object's sessionId, includeRawPrompt flag and recentDeltaKeys list
 * shape the refinement records, and that list is read and changed under the lock.
 */
#include "intent/OrluneIntentDataLog.h"

#include "core/OneLineJson.h"
#include "core/Sha256Text.h"
#include "core/StateParams.h"
#include "intent/FeedbackText.h"

#include <cmath>

// The log's records of what the user does with generated candidates: previews, accepts,
// restores, the interlock, the save dialog, the edits made between an accept and a preset
// save, and feedback. Each ends in writeEvent.

namespace orlune::intent
{
namespace
{
constexpr int kMaxRecentDeltaKeys = 512;
// Smaller moves are rounding left by a preset round trip, not edits.
constexpr double kEditThreshold = 1.0e-6;

// Walks the final map and looks each id up in the accepted one, so a parameter present on just one
// side gives no edit.
juce::var editsBetween (const StateParamMap& acceptedParams, const StateParamMap& finalParams)
{
    juce::Array<juce::var> edits;
    for (const auto& [id, to] : finalParams)
    {
        const auto found = acceptedParams.find (id);
        // The greater-than is negated so that a NaN difference is skipped as well. A move from 0.5
        // to 0.5000005 differs by 5e-7 and is dropped, while 0.5 to 0.75 is kept with a delta of
        // 0.25.
        if (found == acceptedParams.end() || ! (std::abs (to - found->second) > kEditThreshold))
            continue;
        auto* edit = new juce::DynamicObject();
        edit->setProperty ("id", id);
        edit->setProperty ("from", found->second);
        edit->setProperty ("to", to);
        edit->setProperty ("delta", to - found->second);
        edits.add (juce::var (edit));
    }
    return edits;
}

// The match is exact, case included. logFeedback trims and lowercases the sentiment before its
// test but passes the stage as it came.
bool isFeedbackStage (const juce::String& stage)
{
    return stage == "on_candidate" || stage == "after_accept" || stage == "after_save";
}

bool isFeedbackSentiment (const juce::String& sentiment)
{
    return sentiment == "positive" || sentiment == "negative" || sentiment == "mixed";
}
} // namespace

void OrluneIntentDataLog::logInteraction (const juce::String& eventName, const juce::String& candidateId, bool success,
                                          const juce::String& report, const juce::NamedValueSet* extra)
{
    if (! isLogging())
        return;

    juce::DynamicObject::Ptr payload (new juce::DynamicObject());
    if (candidateId.isNotEmpty())
        payload->setProperty ("candidateId", candidateId);
    if (eventName == "save_dialog")
        payload->setProperty ("outcome", "opened");
    payload->setProperty ("success", success);
    payload->setProperty ("report", report);
    // Extras go in last, so one that shares a name with a property set above replaces its value.
    if (extra != nullptr)
        for (const auto& value : *extra)
            payload->setProperty (value.name, value.value);
    writeEvent (eventName, payload);
}

void OrluneIntentDataLog::logRefinementDelta (const juce::ValueTree& acceptedState, const juce::ValueTree& finalState,
                                              const juce::String& candidateId, const juce::String& rawPrompt,
                                              const juce::String& redactedPrompt, const juce::String& promptHash)
{
    if (! isLogging())
        return;

    StateParamMap acceptedParams, finalParams;
    collectStateParams (acceptedState, acceptedParams);
    collectStateParams (finalState, finalParams);
    if (acceptedParams.empty() || finalParams.empty())
        return;

    const auto edits = editsBetween (acceptedParams, finalParams);
    const int editCount = edits.size();
    if (editCount == 0)
        return;

    const auto finalParameters = snapshotToVar (finalParams);
    const auto acceptedBaseStateHash = sha256String (toOneLineJson (snapshotToVar (acceptedParams)));
    const auto finalStateHash = sha256String (toOneLineJson (finalParameters));
    const auto editsHash = sha256String (toOneLineJson (edits));
    // The edits hash is part of the key because the same final state can be reached from two
    // accepted states, and those are different records.
    const auto dedupeKey = sha256String (sessionId + ":" + candidateId + ":" + finalStateHash + ":" + editsHash);

    {
        // The key is kept before the line is written, so a save whose line was lost is not retried.
        const juce::ScopedLock sl (lock);
        // Lookup and insertion share one lock, so two threads with the same key cannot both get
        // past this point.
        if (recentDeltaKeys.contains (dedupeKey))
            return;
        recentDeltaKeys.add (dedupeKey);
        // Adding a 513th key pushes out the oldest at index 0, after which a save with that key
        // would be logged again.
        while (recentDeltaKeys.size() > kMaxRecentDeltaKeys)
            recentDeltaKeys.remove (0);
    }

    juce::DynamicObject::Ptr prompt (new juce::DynamicObject());
    prompt->setProperty ("redacted", redactedPrompt);
    prompt->setProperty ("hash", promptHash);
    if (includeRawPrompt)
        prompt->setProperty ("raw", rawPrompt);

    juce::DynamicObject::Ptr payload (new juce::DynamicObject());
    payload->setProperty ("candidateId", candidateId);
    payload->setProperty ("acceptedCandidateId", candidateId);
    payload->setProperty ("prompt", juce::var (prompt.get()));
    payload->setProperty ("editCount", editCount);
    payload->setProperty ("edits", edits);
    payload->setProperty ("acceptedBaseStateHash", acceptedBaseStateHash);
    payload->setProperty ("finalStateHash", finalStateHash);
    payload->setProperty ("finalSavedParameters", finalParameters);
    payload->setProperty ("dedupeKey", dedupeKey);
    writeEvent ("refinement_delta", payload);
}

bool OrluneIntentDataLog::logFeedback (const Feedback& feedback)
{
    if (! isLogging())
        return false;

    const auto sentiment = feedback.sentiment.trim().toLowerCase();
    if (! isFeedbackStage (feedback.stage) || ! isFeedbackSentiment (sentiment))
        return false;

    // Feedback has to refer to a generation, so a sequence of zero or less refuses it.
    const int generationSeq = getLastGenerateSeq();
    if (generationSeq <= 0)
        return false;

    juce::Array<juce::var> tags;
    for (const auto& tag : takeFeedbackTags (feedback.tags))
        tags.add (tag);
    const auto text = redactFeedbackText (feedback.text);

    juce::DynamicObject::Ptr payload (new juce::DynamicObject());
    payload->setProperty ("referencedGenerationSeq", generationSeq);
    payload->setProperty ("generationSeq", generationSeq);
    if (feedback.candidateId.isNotEmpty())
    {
        payload->setProperty ("candidateId", feedback.candidateId);
        payload->setProperty ("acceptedCandidateId", feedback.candidateId);
    }
    payload->setProperty ("stage", feedback.stage);
    payload->setProperty ("sentiment", sentiment);
    payload->setProperty ("tags", tags);
    // Judged on the redacted text, so a comment that redaction empties counts as absent and gets
    // no text property.
    payload->setProperty ("freeTextPresent", text.isNotEmpty());
    if (text.isNotEmpty())
        payload->setProperty ("text", text);
    if (feedback.currentState.isValid())
        payload->setProperty ("currentStateHash", stateHash (feedback.currentState));
    writeEvent ("feedback", payload);
    // True means the payload was handed to writeEvent; whether the line was stored is not checked
    // here.
    return true;
}
} // namespace orlune::intent
