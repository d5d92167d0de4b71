/*
 * Checks how one logged interaction line (preview, accept, refinement delta or save dialog)
 * becomes an upload event: which payload keys it carries, in which order, and when there is no
 * event at all. Each test writes the line's members as JSON, parses the full line and passes it to
 * a projection function with a ProjectionState. That state comes from a generate line projected
 * beforehand and supplies the generation id and the index of each candidate. An empty state is
 * passed where the test wants no index. A void var means that no event is sent.
 */
#include "intent/telemetry/InteractionEventProjection.h"

#include "core/OneLineJson.h"
#include "intent/telemetry/GenerateEventProjection.h"
#include "intent/telemetry/TelemetryTestLines.h"

using namespace orlune::intent::telemetry;
using namespace orlune::test::telemetry;

namespace
{
// Projects one generate line into a fresh state. The first id gets candidate index 0 and the
// second index 1, which is where the 0 and 1 in the tests below come from.
ProjectionState stateAfterGenerate (int seq = 1, const juce::String& first = candidateA,
                                    const juce::String& second = candidateB)
{
    ProjectionState state;
    // Called only for its effect on the state.
    projectGenerate (parseLine (generateLine (seq, first, second)), state);
    return state;
}

// Every line gets seq 7, so it comes after the default generation (seq 1) but before the one built
// with seq 9.
juce::var line (const juce::String& event, const juce::String& members)
{
    return parseLine (interactionLine (event, 7, members));
}
} // namespace

TEST (InteractionEventProjection, PreviewCarriesFlagsAndNullsButNoReport)
{
    const auto state = stateAfterGenerate();
    // The line mixes members that are passed on with some that must not be: the report, the two
    // parameter counts, the first failure and the restore flag are logged here but missing from
    // the expected keys.
    const auto event = projectPreview (line ("preview", R"(
        "candidateId": "candidate_fedcba9876543210", "success": "TRUE", "report": "Preview applied.",
        "previewApplyAttempted": true, "previewApplyPassed": true, "previewApplyTouchedParamCount": 12,
        "previewApplyVerifiedParamCount": 12, "previewApplyFirstFailure": "", "previewApplyFailedParamIds": [],
        "restoreAppliedOnFailure": false, "uiExitedWaitingState": true)"),
                                       state);

    ASSERT_TRUE (event.isObject());
    EXPECT_EQ (event["eventType"].toString(), "preview");
    EXPECT_EQ (event["generationId"].toString(), state.generationId);
    // The list has a fixed shape: keys such as verifiedLiveParamValues appear although the line
    // logs nothing for them. The comparison covers order too, so a new or moved key fails here.
    EXPECT_EQ (payloadKeysOf (event),
               juce::StringArray ({"candidateId", "candidateIndex", "previewSource", "success", "previewApplyAttempted",
                                   "previewApplyPassed", "previewApplyVerified", "previewApplyFailedParamIds",
                                   "verifiedLiveParamValues", "candidateMaterializedLiveValueChecks",
                                   "postPreviewLiveParamValues", "zuzorudivProjectionApplied", "zuzorudivDelayCleared",
                                   "zuzorudivReverbCleared", "postPreviewSnapshotHash", "candidatePreviewStateCleared",
                                   "failureWasSafeNoMutation", "uiExitedWaitingState"}));
    // Candidate B was the second candidate of the generate line, hence 1.
    EXPECT_EQ (static_cast<int> (event["candidateIndex"]), 1);
    EXPECT_EQ (event["previewSource"].toString(), "button");
    // The line logs the text "TRUE". Testing isBool as well shows that the event holds a real
    // boolean and not the copied text.
    EXPECT_TRUE (event["success"].isBool() && static_cast<bool> (event["success"]));
    // Reading a missing property of a var also gives void, so only the key list above proves that
    // this key is present with a null value.
    EXPECT_TRUE (event["previewApplyVerified"].isVoid());
    // A void var also turns into empty text, so isString is needed to tell an empty string from
    // null.
    EXPECT_TRUE (event["postPreviewSnapshotHash"].isString() && event["postPreviewSnapshotHash"].toString().isEmpty());

    // A candidate of an older generation has no index; an id without the candidate form gives
    // no event.
    const auto newer = stateAfterGenerate (9, candidateC, candidateC);
    const auto older = projectPreview (line ("preview", R"("candidateId": "candidate_fedcba9876543210")"), newer);
    ASSERT_TRUE (older.isObject());
    // Asked through hasKey because a missing index would convert to 0, which is a valid index.
    EXPECT_FALSE (hasKey (older, "candidateIndex"));
    EXPECT_FALSE (static_cast<bool> (older["success"]));
    // The three cases are an empty id, an id without the "candidate_" prefix, and no id member at
    // all.
    for (const auto* members : {R"("candidateId": "")", R"("candidateId": "fedcba9876543210fedc")", ""})
        EXPECT_TRUE (projectPreview (line ("preview", members), state).isVoid()) << members;
}

TEST (InteractionEventProjection, AcceptPrefersTheLoggedIndexAndTheAcceptedId)
{
    const auto state = stateAfterGenerate();
    // The sources disagree on purpose: the two ids name A and B, and the logged index 7 differs
    // from B's index 1 in the state. The result therefore shows which source wins.
    const auto logged = projectAccept (line ("accept", R"(
        "candidateId": "candidate_0123456789abcdef", "acceptedCandidateId": "candidate_fedcba9876543210",
        "acceptedCandidateIndex": 7, "success": true, "report": "Accepted.", "acceptedBaseStateHash": "sha256:ab",
        "acceptedBaseParameters": [{"id": "CUTOFF", "value": 0.5}])"),
                                       state);
    ASSERT_TRUE (logged.isObject());
    EXPECT_EQ (payloadKeysOf (logged),
               juce::StringArray ({"candidateId", "acceptedCandidateId", "acceptedCandidateIndex", "success",
                                   "acceptedBaseParameters", "acceptedBaseStateHash"}));
    // The accepted id also replaces the logged candidate id, so both keys name B.
    EXPECT_EQ (logged["candidateId"].toString(), candidateB);
    EXPECT_EQ (logged["acceptedCandidateId"].toString(), candidateB);
    EXPECT_EQ (static_cast<int> (logged["acceptedCandidateIndex"]), 7);

    // An empty accepted id falls back to the candidate id; a null index to the map's.
    const auto fallback =
        projectAccept (line ("accept", R"("candidateId": "candidate_fedcba9876543210", "acceptedCandidateId": "",
                           "acceptedCandidateIndex": null, "success": false)"),
                       state);
    ASSERT_TRUE (fallback.isObject());
    // The base parameters and base hash are copied only when logged, unlike the preview's keys,
    // which stay as nulls.
    EXPECT_EQ (payloadKeysOf (fallback),
               juce::StringArray ({"candidateId", "acceptedCandidateId", "acceptedCandidateIndex", "success"}));
    EXPECT_EQ (fallback["acceptedCandidateId"].toString(), candidateB);
    EXPECT_EQ (static_cast<int> (fallback["acceptedCandidateIndex"]), 1);

    // Unknown to the latest generation: no index at all.
    const auto unknown = projectAccept (line ("accept", R"("candidateId": "candidate_00000000000000000000")"), state);
    EXPECT_FALSE (hasKey (unknown, "acceptedCandidateIndex"));

    // A failed accept logs no accepted id; an invalid candidate id then gives no event.
    EXPECT_TRUE (projectAccept (line ("accept", R"("candidateId": "candidate_x", "success": false)"), state).isVoid());
}

TEST (InteractionEventProjection, RefinementDeltaReadsEitherEditSpelling)
{
    const auto state = stateAfterGenerate();
    // Of the six entries three are usable: one with id/from/to, one with paramId/before/after, and
    // one with a text as its start value. The others lack an end value, lack an id, or are no
    // object, and are dropped one by one without losing the rest.
    const auto event = projectRefinementDelta (line ("refinement_delta", R"(
        "candidateId": "candidate_0123456789abcdef", "acceptedCandidateId": "candidate_0123456789abcdef",
        "prompt": {"redacted": "warm pad", "hash": "sha256:aa", "raw": "warm pad"}, "editCount": 5,
        "edits": [{"id": "CUTOFF", "from": 0.25, "to": 0.75, "delta": 99},
                  {"paramId": "RES", "before": 0.25, "after": 0.75},
                  {"id": "DRIVE", "from": "soft", "to": 2},
                  {"id": "GAIN", "from": 0.1},
                  {"from": 0.1, "to": 0.2},
                  "not an edit"],
        "acceptedBaseStateHash": "sha256:01", "finalStateHash": "sha256:02",
        "finalSavedParameters": [], "dedupeKey": "sha256:03")"),
                                               state);

    ASSERT_TRUE (event.isObject());
    EXPECT_EQ (payloadKeysOf (event),
               juce::StringArray ({"acceptedCandidateId", "acceptedCandidateIndex", "rawPrompt", "promptHash",
                                   "promptRedacted", "editCount", "deltas", "acceptedBaseStateHash", "finalStateHash",
                                   "finalSavedParameters", "dedupeKey"}));
    EXPECT_EQ (static_cast<int> (event["acceptedCandidateIndex"]), 0);
    // Counts the edits that were kept; the logged editCount of 5 is ignored.
    EXPECT_EQ (static_cast<int> (event["editCount"]), 3);
    // The delta is computed from the two values: CUTOFF gives 0.75 - 0.25 = 0.5 although 99 was
    // logged. For DRIVE the text "soft" counts as 0, so the delta is 2.0, while before and after
    // keep their logged types.
    EXPECT_EQ (orlune::toOneLineJson (event["deltas"]),
               R"([{"paramId": "CUTOFF", "before": 0.25, "after": 0.75, "delta": 0.5}, )"
               R"({"paramId": "RES", "before": 0.25, "after": 0.75, "delta": 0.5}, )"
               R"({"paramId": "DRIVE", "before": "soft", "after": 2, "delta": 2.0}])");

    // Without a prompt: empty texts, no raw prompt, and no optional copies.
    const auto plain = projectRefinementDelta (
        line ("refinement_delta",
              R"("candidateId": "candidate_0123456789abcdef", "edits": [{"id": "A", "from": 1, "to": 2}])"),
        {});
    // The empty state leaves out the index. The accepted id is still there, taken from candidateId
    // because no accepted id was logged.
    EXPECT_EQ (payloadKeysOf (plain),
               juce::StringArray ({"acceptedCandidateId", "promptHash", "promptRedacted", "editCount", "deltas"}));

    // No usable edit, or no valid id: no event.
    for (
        const auto* members :
        {R"("candidateId": "candidate_0123456789abcdef", "edits": [{"id": "A", "from": 1}, {"paramId": "B", "before": 1}])",
         R"("candidateId": "candidate_0123456789abcdef", "edits": "A: 1 -> 2")",
         R"("candidateId": "candidate_0123456789abcdef")",
         R"("candidateId": "cand", "edits": [{"id": "A", "from": 1, "to": 2}])"})
        EXPECT_TRUE (projectRefinementDelta (line ("refinement_delta", members), state).isVoid()) << members;
}

TEST (InteractionEventProjection, SaveDialogDefaultsToOpened)
{
    // A numeric 1 counts as success, and the report is again left out. No earlier generation is
    // needed for this event.
    const auto bare = projectSaveDialog (line ("save_dialog", R"("success": 1, "report": "Opened.")"), {});
    EXPECT_EQ (payloadKeysOf (bare), juce::StringArray ({"outcome", "success"}));
    EXPECT_EQ (bare["outcome"].toString(), "opened");
    EXPECT_TRUE (static_cast<bool> (bare["success"]));

    const auto logged = projectSaveDialog (
        line ("save_dialog",
              R"("candidateId": "candidate_0123456789abcdef", "outcome": "cancelled", "success": false)"),
        {});
    // The keys follow the event's own order, not the order in which the line logged them.
    EXPECT_EQ (payloadKeysOf (logged), juce::StringArray ({"outcome", "candidateId", "success"}));
    EXPECT_EQ (logged["outcome"].toString(), "cancelled");

    // A malformed id costs only the candidateId key here, whereas the other projections drop the
    // whole event. An empty outcome is treated like a missing one.
    const auto badId = projectSaveDialog (line ("save_dialog", R"("candidateId": "nope", "outcome": "")"), {});
    EXPECT_EQ (payloadKeysOf (badId), juce::StringArray ({"outcome", "success"}));
    EXPECT_EQ (badId["outcome"].toString(), "opened");
}
