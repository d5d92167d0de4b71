/*
 * Checks how a logged generate line becomes an upload event and what it leaves behind for later
 * lines. projectGenerate derives a generation id from session and sequence number, copies prompt,
 * request, intent and result members through whitelists, and flattens the nested report of each
 * candidate into one summary. At the same time it refills the maps in ProjectionState that
 * feedback projection reads. The two key lists at the top serve as the expected order, because
 * keys are compared as ordered lists.
 */
#include "intent/telemetry/GenerateEventProjection.h"

#include "core/OneLineJson.h"
#include "core/Sha256Text.h"
#include "intent/telemetry/TelemetryTestLines.h"

using namespace orlune::intent::telemetry;
using namespace orlune::test::telemetry;

namespace
{
// The order here is the order expected in the event, so a key added to the projection has to be
// put at the same place in this list. There are 52 names; the result test drops one of them and
// checks for 51, a number that has to move along with the list.
const juce::StringArray resultWhitelist{"passed",
                                        "resolved",
                                        "error",
                                        "developerFailureReason",
                                        "userMessage",
                                        "userOutcomeKind",
                                        "transformTaskType",
                                        "seedMode",
                                        "seedSource",
                                        "seedStateHash",
                                        "loadedPatchIndependent",
                                        "attemptedCandidateCount",
                                        "targetCandidateCount",
                                        "actualCandidateCount",
                                        "compileFailureReasonCounts",
                                        "validationFailureReasonCounts",
                                        "zeroChangeRejectCount",
                                        "belowMinimumChangeRejectCount",
                                        "duplicateFinalSignatureRejectCount",
                                        "nearDuplicateRejectCount",
                                        "planFamilySkipCount",
                                        "planFamilySkipByParam",
                                        "planFamilySkipByFamily",
                                        "repairFillAttempted",
                                        "repairFillCandidateCount",
                                        "firstRejectReasons",
                                        "finalFailureReason",
                                        "hardValidationErrors",
                                        "repairValidationIssues",
                                        "validationWarnings",
                                        "validationDiagnostics",
                                        "intentClass",
                                        "minimumPublicCandidateCount",
                                        "partialCandidateSet",
                                        "partialCandidateSetReason",
                                        "atomicTransformIntent",
                                        "semanticContractSatisfied",
                                        "semanticContractType",
                                        "preTransformSnapshotHash",
                                        "postFailureSnapshotHash",
                                        "restoreAppliedOnFailure",
                                        "liveStateMutatedDuringFailedGenerate",
                                        "candidatePreviewStateCleared",
                                        "uiExitedWaitingState",
                                        "failureWasSafeNoMutation",
                                        "previewApplyAttempted",
                                        "previewApplyVerified",
                                        "previewApplyFailedParamIds",
                                        "verifiedLiveParamValues",
                                        "zuzorudivProjectionApplied",
                                        "zuzorudivDelayCleared",
                                        "zuzorudivReverbCleared"};

// These 62 keys are expected in a candidate summary even when the report lacks them, with void, an
// empty text or an empty array as the value. fullParameterSnapshot is not listed, since it appears
// only for a candidate that logged one.
const juce::StringArray summaryKeys{"candidateId",
                                    "candidateIndex",
                                    "presentationOrder",
                                    "variationName",
                                    "capabilities",
                                    "missingCapabilities",
                                    "requestedCapabilities",
                                    "appliedCapabilities",
                                    "degradationReasons",
                                    "substitutePlans",
                                    "degradationCount",
                                    "changedParameterCount",
                                    "transformTaskType",
                                    "userOutcomeKind",
                                    "developerFailureReason",
                                    "userMessage",
                                    "intentClass",
                                    "minimumPublicCandidateCount",
                                    "partialCandidateSet",
                                    "partialCandidateSetReason",
                                    "atomicTransformIntent",
                                    "semanticContractSatisfied",
                                    "semanticContractType",
                                    "previewApplyAttempted",
                                    "previewApplyVerified",
                                    "previewApplyFailedParamIds",
                                    "verifiedLiveParamValues",
                                    "zuzorudivProjectionApplied",
                                    "zuzorudivDelayCleared",
                                    "zuzorudivReverbCleared",
                                    "fallbackReason",
                                    "validationErrors",
                                    "hardValidationErrors",
                                    "repairValidationIssues",
                                    "validationWarnings",
                                    "validationDiagnostics",
                                    "parameters",
                                    "variationAxis",
                                    "candidatePlan",
                                    "promptSpecificity01",
                                    "adaptiveDiversityTarget",
                                    "bodyOverlays",
                                    "fxPlan",
                                    "modPlan",
                                    "textureFamily",
                                    "primaryParamFamilies",
                                    "suppressedFamilies",
                                    "intentFidelity",
                                    "intentFidelityScore",
                                    "promptDriftScore",
                                    "passedIntentFidelity",
                                    "diversity",
                                    "candidatePlanHash",
                                    "paramSetHash",
                                    "finalValueSignatureHash",
                                    "familyDistance",
                                    "planDistance",
                                    "finalValueDistance",
                                    "duplicateSignatureCount",
                                    "mutationPasses",
                                    "diversityTargetMet",
                                    "bestEffortAccepted"};

juce::var project (const juce::String& json, ProjectionState& state)
{
    return projectGenerate (parseLine (json), state);
}

// For tests that look at the event alone: the state is thrown away, so nothing carries over from
// one call to the next.
juce::var project (const juce::String& json)
{
    ProjectionState state;
    return project (json, state);
}

// A generate line of session s1 at seq 1 with the given members after the envelope.
juce::String generateWith (const juce::String& members)
{
    return interactionLine ("generate", 1, members);
}
} // namespace

TEST (GenerateEventProjection, GenerationIdIsTheSessionAndSeqHashPrefix)
{
    // Builds a line of just these members, without an event name, to show that the id depends on
    // session and sequence number and on nothing else in the line.
    const auto idOf = [] (const juce::String& sessionAndSeq)
    { return project ("{" + sessionAndSeq + "}")["generationId"].toString(); };

    const auto id = idOf (R"("sessionId": "abc", "seq": 7)");
    // The prefix "generation_" has 11 characters and substring (7, 31) takes 24 from the hash
    // text, skipping its first seven, which makes 35.
    EXPECT_EQ (id.length(), 35);
    EXPECT_EQ (id, "generation_" + orlune::sha256String ("abc:7").substring (7, 31));
    EXPECT_EQ (idOf (R"("sessionId": "abc", "seq": 7)"), id);
    EXPECT_NE (idOf (R"("sessionId": "abc", "seq": 8)"), id);
    EXPECT_EQ (idOf (R"("sessionId": "abc", "seq": -3)"),
               "generation_" + orlune::sha256String ("abc:-3").substring (7, 31));
    // A missing session leaves its part empty, so the hashed text is ":7", and a sequence number
    // logged as text gives the same digits as a number would.
    EXPECT_EQ (idOf ("\"seq\": \"7\""), "generation_" + orlune::sha256String (":7").substring (7, 31));

    // The envelope carries the new id, and so does the state for the lines after it.
    ProjectionState state;
    // Here the state is kept, because the id has to be the same in the event and in the state.
    // Feedback and save outcomes take their generation id from there.
    const auto event = project (generateLine (3), state);
    EXPECT_EQ (event["eventType"].toString(), "generate");
    EXPECT_EQ (event["generationId"].toString(), state.generationId);
    EXPECT_EQ (state.generationId, "generation_" + orlune::sha256String ("s1:3").substring (7, 31));
}

TEST (GenerateEventProjection, PromptAndWhitelistedCopiesKeepListOrderAndDropNulls)
{
    const auto event = project (generateWith (R"(
        "prompt": {"redacted": "warm [redacted] pad", "hash": "sha256:ff", "raw": "warm 1999 pad", "extra": 1},
        "request": {"constraints": {"allowSamples": false, "maxCpu": "eco", "inner": 1}, "seedMode": "CreateFromInit",
                    "candidateCount": 4, "refineCurrent": null, "secret": "x"},
        "intent": {"canonicalIntents": [], "soundType": "pad", "redacted": "leak", "targets": {"brightness": 0.5}},
        "result": "not an object",
        "unlisted": "never sent")"));

    // The top-level keys are fixed: "unlisted" is gone, and candidates is there although the line
    // has none.
    EXPECT_EQ (payloadKeysOf (event), juce::StringArray ({"rawPrompt", "promptHash", "promptRedacted", "request",
                                                          "intent", "result", "candidates"}));
    EXPECT_EQ (event["rawPrompt"].toString(), "warm 1999 pad");
    EXPECT_EQ (event["promptHash"].toString(), "sha256:ff");
    EXPECT_EQ (event["promptRedacted"].toString(), "warm [redacted] pad");
    // Logged as constraints, seedMode, candidateCount and returned in whitelist order.
    // refineCurrent is dropped for being null and "secret" for not being listed.
    EXPECT_EQ (keysOf (event["request"]), juce::StringArray ({"candidateCount", "seedMode", "constraints"}));
    // The filter does not reach into nested values: constraints is copied whole, with "inner" and
    // in its logged order.
    EXPECT_EQ (keysOf (event["request"]["constraints"]), juce::StringArray ({"allowSamples", "maxCpu", "inner"}));
    // The empty canonicalIntents array stays, as null is what drops a listed key, not emptiness.
    // "redacted" is no listed intent key and does not get through.
    EXPECT_EQ (keysOf (event["intent"]), juce::StringArray ({"soundType", "targets", "canonicalIntents"}));
    // A result that is a text instead of an object gives no keys, but the "result" member itself
    // remains in the event.
    EXPECT_TRUE (keysOf (event["result"]).isEmpty());
    EXPECT_TRUE (event["candidates"].isArray());
    EXPECT_EQ (event["candidates"].size(), 0);

    // Without a prompt, or with an empty raw text: empty texts and no raw prompt.
    const auto noPrompt = project (generateWith (R"("prompt": {"raw": ""})"));
    EXPECT_FALSE (hasKey (noPrompt, "rawPrompt"));
    EXPECT_EQ (noPrompt["promptHash"].toString(), "");
    EXPECT_EQ (noPrompt["promptRedacted"].toString(), "");
    EXPECT_EQ (keysOf (noPrompt["request"]).size(), 0);
}

TEST (GenerateEventProjection, ResultWhitelistCopiesEveryLoggedKeyInListOrder)
{
    // The data log writes every listed key but the seed state hash, in its own order, plus keys
    // the upload never takes.
    auto* logged = new juce::DynamicObject();
    // The var takes shared ownership of the object, so the raw pointer stays usable for the calls
    // below while result is alive. Storing result in the line later shares the same object rather
    // than duplicating it.
    juce::var result (logged);
    // This key is not on the whitelist, so its absence from the copy shows that unlisted keys are
    // held back.
    logged->setProperty ("primaryTransformParamIds", juce::Array<juce::var>());
    // Writes the keys from last to first, so a copy that followed the logged order would fail the
    // comparison. The value is the key's index in the list, which lets the end of the test check
    // that a value still belongs to its key.
    for (int i = resultWhitelist.size(); --i >= 0;)
        if (resultWhitelist[i] != "seedStateHash")
            logged->setProperty (juce::Identifier (resultWhitelist[i]), i);
    auto* line = new juce::DynamicObject();
    juce::var lineVar (line);
    line->setProperty ("event", "generate");
    line->setProperty ("result", result);

    ProjectionState state;
    // The line is built as an object and passed straight in, without going through JSON text.
    // Taking the member by value keeps the copied result alive after the temporary event is gone.
    const auto copied = projectGenerate (lineVar, state)["result"];
    auto expected = resultWhitelist;
    // A listed key that the log does not have leaves no entry at all, so it has to be taken out of
    // the expected list as well.
    expected.removeString ("seedStateHash");
    EXPECT_EQ (keysOf (copied), expected);
    EXPECT_EQ (expected.size(), 51);
    // The last name in the list was written first, with its index 51, and has to come back with
    // that same number.
    EXPECT_EQ (static_cast<int> (copied["zuzorudivReverbCleared"]), resultWhitelist.size() - 1);
}

TEST (GenerateEventProjection, CandidateSummaryFlattensTheReport)
{
    const auto event = project (generateWith (R"("candidates": [
        {"candidateId": "candidate_0123456789abcdef", "candidateIndex": 0, "presentationOrder": 0, "variationName": "",
         "report": {"variationName": "Bright", "capabilities": ["a"], "degradationCount": 2, "userMessage": "ok",
                    "semanticContractType": null, "fallbackReason": "none", "validationErrors": [],
                    "variationAxis": "brightness", "secretKey": "never",
                    "compile": {"parameterChanges": ["CUTOFF: 0.5 -> 0.75", "RES: (absent in seed) -> 0.2",
                                                     ": 0.1 -> 0.2", "A -> B: 1", "GAIN: 0.1 ->", "nothing here",
                                                     "DRIVE: warm -> hot", 7]},
                    "candidatePlan": {"textureFamily": "glass", "fxPlan": {"reverb": 1}, "promptSpecificity01": 0.4},
                    "intentFidelity": {"intentFidelityScore": 0.9, "passedIntentFidelity": true},
                    "diversity": {"candidatePlanHash": "planA", "paramSetHash": "setA", "mutationPasses": 3}},
         "fullParameterSnapshot": [{"id": "CUTOFF", "value": 0.75}]},
        "not an object"])"));

    const auto candidates = event["candidates"];
    // The element that is no object still yields a summary. Dropping it would shift the positions
    // that serve as index for candidates without one of their own.
    ASSERT_EQ (candidates.size(), 2);
    const auto full = candidates[0];
    auto withSnapshot = summaryKeys;
    // The snapshot is expected last, after the fixed keys, because this candidate logged one.
    withSnapshot.add ("fullParameterSnapshot");
    EXPECT_EQ (summaryKeys.size(), 62);
    EXPECT_EQ (keysOf (full), withSnapshot);
    // The candidate's own variationName is empty, so the name from the report takes its place.
    EXPECT_EQ (full["variationName"].toString(), "Bright");
    EXPECT_EQ (full["capabilities"].size(), 1);
    EXPECT_EQ (static_cast<int> (full["degradationCount"]), 2);
    // A plain copied key that the report lacks is present with a void value. The result whitelist
    // differs here: it leaves such a key out.
    EXPECT_TRUE (full["missingCapabilities"].isVoid());
    EXPECT_EQ (full["semanticContractType"].toString(), ""); // a text read of null
    // toString would give an empty text for a void value too, so the type has to be checked
    // separately.
    EXPECT_TRUE (full["semanticContractType"].isString());
    // From here on the values come from nested blocks of the report: textureFamily and fxPlan from
    // candidatePlan, the scores from intentFidelity, the hash and mutationPasses from diversity.
    // They end up side by side in the summary.
    EXPECT_EQ (full["textureFamily"].toString(), "glass");
    EXPECT_EQ (static_cast<int> (full["fxPlan"]["reverb"]), 1);
    EXPECT_EQ (static_cast<double> (full["intentFidelityScore"]), 0.9);
    // The intentFidelity block exists but has no such score, and the key then holds void rather
    // than 0.
    EXPECT_TRUE (full["promptDriftScore"].isVoid());
    EXPECT_EQ (full["candidatePlanHash"].toString(), "planA");
    EXPECT_EQ (static_cast<int> (full["mutationPasses"]), 3);
    EXPECT_EQ (full["fullParameterSnapshot"].size(), 1);

    // The parameter changes that parse; the malformed ones are skipped one by one.
    const auto parameters = full["parameters"];
    // Three of eight entries survive. "CUTOFF: 0.5 -> 0.75" gives both values, and "RES: (absent
    // in seed) -> 0.2" only the new one. ": 0.1 -> 0.2" has no id, "A -> B: 1" has its arrow
    // before the colon, "GAIN: 0.1 ->" has nothing after the arrow, and "nothing here" and 7 have
    // neither separator. "DRIVE: warm -> hot" has the right shape, so it is kept, and its words
    // read as 0.0.
    ASSERT_EQ (parameters.size(), 3);
    EXPECT_EQ (
        orlune::toOneLineJson (parameters),
        R"([{"id": "CUTOFF", "from": 0.5, "to": 0.75}, {"id": "RES", "to": 0.2}, {"id": "DRIVE", "from": 0.0, "to": 0.0}])");

    // An element that is no object: positions, empty texts, null copies, no snapshot.
    const auto bare = candidates[1];
    EXPECT_EQ (keysOf (bare), summaryKeys);
    EXPECT_EQ (bare["candidateId"].toString(), "");
    // With no logged index, both numbers fall back to the position in the array, which is 1 for
    // the second element.
    EXPECT_EQ (static_cast<int> (bare["candidateIndex"]), 1);
    EXPECT_EQ (static_cast<int> (bare["presentationOrder"]), 1);
    EXPECT_TRUE (bare["capabilities"].isVoid());
    EXPECT_EQ (bare["parameters"].size(), 0);
    // Parameters are built rather than copied, so without a report they are an empty array, while
    // capabilities above is void.
    EXPECT_TRUE (bare["parameters"].isArray());
}

TEST (GenerateEventProjection, StateMapsHoldOnlyTheLatestGeneration)
{
    // The four candidates cover the lookup order of the hashes. The first "a" has an empty plan
    // hash in its report and takes divPlanA from the diversity block, while "b" has one of its own
    // and ownPlanB wins over divPlanB. The candidate with an empty id leaves no entry in the maps,
    // so its hash "lost" is not found under any key.
    ProjectionState state;
    project (generateWith (R"("candidates": [
        {"candidateId": "a", "report": {"candidatePlanHash": "", "diversity": {"candidatePlanHash": "divPlanA",
                                                                              "finalValueSignatureHash": "divSigA"}}},
        {"candidateId": "b", "candidateIndex": "5", "report": {"candidatePlanHash": "ownPlanB",
                                                               "diversity": {"candidatePlanHash": "divPlanB"}}},
        {"candidateId": "", "report": {"candidatePlanHash": "lost"}},
        {"candidateId": "a", "candidateIndex": 9, "report": {"finalValueSignatureHash": ""}}])"),
             state);

    // Position when no index is logged, a text index read as a number; the later of two
    // candidates with one id wins the index and, only where it has one, the hashes.
    EXPECT_EQ (state.candidateIndexById, (std::map<juce::String, int>{{"a", 9}, {"b", 5}}));
    // The second "a" has no plan hash, so it changes the index of "a" from 0 to 9 but leaves
    // divPlanA in place.
    EXPECT_EQ (state.candidatePlanHashById,
               (std::map<juce::String, juce::String>{{"a", "divPlanA"}, {"b", "ownPlanB"}}));
    // An empty signature does not overwrite divSigA, and "b" has no entry because it logged no
    // signature.
    EXPECT_EQ (state.finalValueSignatureHashById, (std::map<juce::String, juce::String>{{"a", "divSigA"}}));

    // A generate line without candidates empties all three maps.
    const auto event = project (interactionLine ("generate", 2, {}), state);
    // The same state is passed again to show that the maps are replaced, not added to. Feedback
    // that then names a candidate of the earlier generation finds no index or hashes.
    EXPECT_EQ (event["candidates"].size(), 0);
    EXPECT_TRUE (state.candidateIndexById.empty());
    EXPECT_TRUE (state.candidatePlanHashById.empty());
    EXPECT_TRUE (state.finalValueSignatureHashById.empty());
}

TEST (GenerateEventProjection, LooksLikeCandidateIdTable)
{
    // Gives a run of hex digits of the wanted length, to try the limits from both sides: 16 and 64
    // pass, 15 and 65 do not.
    const auto hex = [] (int count) { return juce::String::repeatedString ("a", count); };
    // Hex digits may be upper case and may have hyphens between them, but the prefix has to be
    // lower case and end in an underscore. Blanks and tabs around the id are ignored, whereas one
    // inside it fails, and so does a letter beyond f. The feedback projection relies on the same
    // shape: there an id with 15 digits refuses the line.
    const struct
    {
        juce::String text;
        bool expected;
    } cases[] = {
        {"candidate_" + hex (16), true},           {"candidate_" + hex (64), true},
        {"candidate_" + hex (15), false},          {"candidate_" + hex (65), false},
        {"candidate_0123456789ABCDEF", true},      {"candidate_01234567-89ab-cdef", true},
        {"  candidate_0123456789abcdef \t", true}, {"Candidate_0123456789abcdef", false},
        {"candidate_0123456789abcdeg", false},     {"candidate_0123456789abcde f", false},
        {"candidate-0123456789abcdef", false},     {"", false},
    };
    // The text is streamed into the message because a failure inside the loop would otherwise not
    // tell which row it belongs to.
    for (const auto& c : cases)
        EXPECT_EQ (looksLikeCandidateId (c.text), c.expected) << c.text;
}
