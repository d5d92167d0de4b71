#include "core/OneLineJson.h"
#include "intent/DataLogTestSupport.h"
#include "intent/IntentTelemetryProjection.h"
#include "intent/OrluneIntentDataLog.h"
#include "intent/OrluneIntentRequest.h"
#include "intent/OrluneIntentResult.h"

#include <gtest/gtest.h>

namespace
{
using namespace orlune::intent;
using orlune::test::keysOf;
using orlune::test::readLogLines;
using orlune::test::ScopedDataSharing;

juce::ValueTree stateWith (double level)
{
    juce::ValueTree state ("Parameters");
    for (const auto& [id, value] : {std::pair ("OSC1_LEVEL", level), std::pair ("CUTOFF", 0.25)})
    {
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", id, nullptr);
        param.setProperty ("value", value, nullptr);
        state.appendChild (param, nullptr);
    }
    return state;
}

OrluneCandidate candidate (const juce::String& id, const juce::String& report, double level)
{
    OrluneCandidate c;
    c.id = id;
    c.reportJson = report;
    c.state = stateWith (level);
    return c;
}

OrlunePatchRecipe recipe (const juce::String& variationName)
{
    OrlunePatchRecipe r;
    r.variationName = variationName;
    return r;
}

// The "generate" line of one logGeneration call, with the file's text.
struct LoggedLine
{
    juce::var line;
    juce::String text;
};

LoggedLine logOnce (const OrluneIntentRequest& request, const OrluneIntentResult& result, bool includeRaw)
{
    OrluneIntentDataLog log;
    log.enabled = true;
    log.includeRawPrompt = includeRaw;
    log.logGeneration (request, result);
    log.waitUntilWritten();
    const auto file = log.getSessionFile();
    LoggedLine logged{readLogLines (file)[0], file.loadFileAsString()};
    file.deleteFile();
    return logged;
}

const juce::StringArray kResultMembers{
    "passed", "resolved", "error", "developerFailureReason", "userMessage", "userOutcomeKind", "transformTaskType",
    "seedMode", "seedSource", "loadedPatchIndependent", "attemptedCandidateCount", "targetCandidateCount",
    "actualCandidateCount", "compileFailureReasonCounts", "validationFailureReasonCounts", "zeroChangeRejectCount",
    "belowMinimumChangeRejectCount", "duplicateFinalSignatureRejectCount", "nearDuplicateRejectCount",
    "planFamilySkipCount", "planFamilySkipByParam", "planFamilySkipByFamily", "repairFillAttempted",
    "repairFillCandidateCount", "firstRejectReasons", "finalFailureReason", "hardValidationErrors",
    "repairValidationIssues", "validationWarnings", "validationDiagnostics", "intentClass",
    "minimumPublicCandidateCount", "partialCandidateSet", "partialCandidateSetReason", "atomicTransformIntent",
    "semanticContractSatisfied", "semanticContractType", "primaryTransformParamIds",
    "primaryTransformParamValuesByCandidate", "atomicCleanupNoUnrelatedSupportEdits", "preTransformSnapshotHash",
    "postFailureSnapshotHash", "restoreAppliedOnFailure", "liveStateMutatedDuringFailedGenerate",
    "candidatePreviewStateCleared", "uiExitedWaitingState", "failureWasSafeNoMutation", "previewApplyAttempted",
    "previewApplyVerified", "previewApplyFailedParamIds", "verifiedLiveParamValues", "zuzorudivProjectionApplied",
    "zuzorudivDelayCleared", "zuzorudivReverbCleared", "velmiraBaseState", "velmiraBaseLabel",
    "activePreviewCandidateId", "activePreviewCandidateIndex", "acceptedCurrentCandidateId",
    "acceptedCurrentCandidateIndex", "manualEditsSinceAccept", "transformBaseInterlockShown",
    "transformBaseInterlockChoice", "transformBaseSnapshotHash", "baseSnapshotHashBeforeGenerate",
    "baseSnapshotHashAfterGenerate", "transformBasePreserved", "identityDriftPrevented", "identityDriftWarnings"};

TEST (OrluneIntentDataLogGenerate, ARecordCarriesThePromptRequestIntentResultAndCandidates)
{
    ScopedDataSharing sharing (true);
    OrluneIntentRequest request;
    request.prompt = "warm pad, call 5551234";
    request.candidateCount = 4;
    request.seedMode = OrluneSeedMode::RetrievalSeed;
    request.refineCurrent = true;
    request.constraints = {false, IntentCpuBudget::High};

    OrluneIntentResult result;
    result.passed = true;
    result.userOutcomeKind = VelmiraUserOutcomeKind::PartialSuccess;
    result.transformTaskType = OrluneTransformTaskType::FxDelta;
    result.seedMode = OrluneSeedMode::VariationOfCurrent;
    result.actualCandidateCount = 4;
    result.firstRejectReasons = {"zero_change", "near_duplicate"};
    result.acceptedCurrentCandidateIndex = 2;
    result.userMessage = "two\nlines";
    result.spec.soundType = SoundType::pad;
    result.spec.polyphony = IntentPolyphony::Chordal;
    result.spec.brightness = 0.7f;
    result.spec.movement = 0.5f;
    result.spec.descriptors = {"warm", "wide"};
    result.spec.constraints = {true, IntentCpuBudget::Eco};
    result.spec.redactedPrompt = "warm pad, call [redacted]";
    result.spec.promptHash = "sha256:" + juce::String::repeatedString ("ab", 32);
    result.recipes = {recipe ("SafeCore"), recipe ("HarmonicBody / wide"), recipe ("MotionMatrix")};
    const juce::String full = R"({"candidateId": "c0", "variationAxis": "SafeCore", "candidatePlan": {"k": 1}, "intentFidelity": 0.5, "diversity": [1, 2]})";
    result.candidates = {candidate ("c0", full, 0.1),
                         candidate ("c1", R"({"variationAxis": "MotionMatrix", "variationName": "Living Motion / slow"})",
                                    0.2),
                         candidate ("c2", "42", 0.3), candidate ("c3", "{not json", 0.4)};

    const auto [line, text] = logOnce (request, result, true);

    auto expectedKeys = juce::StringArray{"schema", "schemaVersion", "event", "tsUtc", "timestampMs", "sessionId", "seq", "build"};
    expectedKeys.addArray ({"prompt", "request", "intent", "result", "candidates"});
    EXPECT_EQ (keysOf (line), expectedKeys);
    EXPECT_EQ (line["event"].toString(), "generate");

    EXPECT_EQ (keysOf (line["prompt"]), juce::StringArray ({"redacted", "hash", "raw"}));
    EXPECT_EQ (line["prompt"]["redacted"].toString(), result.spec.redactedPrompt);
    EXPECT_EQ (line["prompt"]["hash"].toString(), result.spec.promptHash);
    EXPECT_EQ (line["prompt"]["raw"].toString(), request.prompt);

    const auto& req = line["request"];
    EXPECT_EQ (keysOf (req), juce::StringArray ({"candidateCount", "seedMode", "refineCurrent", "manuallySelectedMode", "constraints"}));
    EXPECT_EQ ((int) req["candidateCount"], 4);
    EXPECT_EQ (req["seedMode"].toString(), "RetrievalSeed");
    EXPECT_TRUE ((bool) req["refineCurrent"]);
    EXPECT_EQ (orlune::toOneLineJson (req["constraints"]), R"({"allowSamples": false, "maxCpu": "high"})");

    const auto& intent = line["intent"];
    EXPECT_EQ (keysOf (intent), juce::StringArray ({"soundType", "polyphony", "targets", "descriptors", "performanceDescriptors",
                                                    "fxDescriptors", "genreContext", "fallbackNotes", "canonicalIntents", "constraints"}));
    EXPECT_EQ (intent["soundType"].toString(), "pad");
    EXPECT_EQ (intent["polyphony"].toString(), "chordal");
    EXPECT_EQ (keysOf (intent["targets"]),
               juce::StringArray ({"brightness", "movement", "bassEnergy", "noisiness", "width", "aggression", "warmth",
                                   "wetness", "pluckiness", "sustain", "analog", "digital", "metallic", "formant"}));
    EXPECT_TRUE (text.contains (R"("targets": {"brightness": 0.699999988079071, "movement": 0.5, )")) << text;
    EXPECT_EQ (orlune::toOneLineJson (intent["descriptors"]), R"(["warm", "wide"])");
    EXPECT_EQ (orlune::toOneLineJson (intent["genreContext"]), "[]");
    EXPECT_EQ (orlune::toOneLineJson (intent["constraints"]), R"({"allowSamples": true, "maxCpu": "eco"})");

    const auto& r = line["result"];
    EXPECT_EQ (keysOf (r), kResultMembers);
    EXPECT_EQ (kResultMembers.size(), 69);
    EXPECT_TRUE ((bool) r["passed"]);
    EXPECT_EQ (r["userOutcomeKind"].toString(), "PartialSuccess");
    EXPECT_EQ (r["transformTaskType"].toString(), "FxDelta");
    EXPECT_EQ (r["seedMode"].toString(), "VariationOfCurrent");
    EXPECT_EQ (r["userMessage"].toString(), "two\nlines");
    EXPECT_EQ ((int) r["acceptedCurrentCandidateIndex"], 2);
    EXPECT_EQ ((int) r["activePreviewCandidateIndex"], -1);
    EXPECT_EQ (orlune::toOneLineJson (r["firstRejectReasons"]), R"(["zero_change", "near_duplicate"])");
    EXPECT_EQ (orlune::toOneLineJson (r["identityDriftWarnings"]), "[]");
    EXPECT_EQ (r["finalFailureReason"].toString(), "");
    EXPECT_TRUE (r["finalFailureReason"].isString());

    const auto* candidates = line["candidates"].getArray();
    ASSERT_NE (candidates, nullptr);
    ASSERT_EQ (candidates->size(), 4);
    const juce::StringArray withCopies{"candidateId", "candidateIndex", "presentationOrder", "variationName", "report",
                                       "variationAxis", "candidatePlan", "intentFidelity", "diversity",
                                       "fullParameterSnapshot"};
    EXPECT_EQ (keysOf ((*candidates)[0]), withCopies);
    EXPECT_EQ (orlune::toOneLineJson ((*candidates)[0]["report"]), orlune::toOneLineJson (juce::JSON::parse (full)));
    EXPECT_EQ (orlune::toOneLineJson ((*candidates)[0]["diversity"]), "[1, 2]");
    // The variation is the candidate's own, from its report: the result's recipes are the
    // attempts', and the second of them is not the second candidate's.
    EXPECT_EQ ((*candidates)[1]["variationName"].toString(), "Living Motion / slow");
    EXPECT_EQ ((*candidates)[0]["variationName"].toString(), "") << "a report without a name";
    EXPECT_EQ (keysOf ((*candidates)[1]), withCopies);
    EXPECT_TRUE ((*candidates)[1]["diversity"].isVoid()) << "a missing member is null";
    EXPECT_EQ ((*candidates)[1]["variationAxis"].toString(), "MotionMatrix");
    // A report that is not an object is kept as it parsed, without copied members; one that
    // does not parse is null. Only the first three candidates have a recipe.
    EXPECT_EQ (keysOf ((*candidates)[2]), juce::StringArray ({"candidateId", "candidateIndex", "presentationOrder", "variationName", "report", "fullParameterSnapshot"}));
    EXPECT_EQ ((int) (*candidates)[2]["report"], 42);
    EXPECT_EQ (keysOf ((*candidates)[3]), juce::StringArray ({"candidateId", "candidateIndex", "presentationOrder", "report", "fullParameterSnapshot"}));
    EXPECT_TRUE ((*candidates)[3]["report"].isVoid());
    for (int i = 0; i < 4; ++i)
    {
        const auto& c = (*candidates)[i];
        EXPECT_EQ (c["candidateId"].toString(), "c" + juce::String (i));
        EXPECT_EQ ((int) c["candidateIndex"], i);
        EXPECT_EQ ((int) c["presentationOrder"], i);
        EXPECT_EQ (orlune::toOneLineJson (c["fullParameterSnapshot"]),
                   orlune::toOneLineJson (OrluneIntentDataLog::stateSnapshotToVar (stateWith (0.1 * (i + 1)))));
    }
}

TEST (OrluneIntentDataLogGenerate, ValuesOutsideTheirTablesGetTheFallbackNames)
{
    ScopedDataSharing sharing (true);
    OrluneIntentRequest request;
    request.seedMode = static_cast<OrluneSeedMode> (5);
    request.constraints.maxCpu = static_cast<IntentCpuBudget> (7);
    OrluneIntentResult result;
    result.passed = false;
    result.userOutcomeKind = static_cast<VelmiraUserOutcomeKind> (9);
    result.transformTaskType = OrluneTransformTaskType::None;
    result.spec.soundType = static_cast<SoundType> (11);
    result.spec.polyphony = IntentPolyphony::Mono;

    const auto [line, text] = logOnce (request, result, false);
    EXPECT_EQ (keysOf (line["prompt"]), juce::StringArray ({"redacted", "hash"}));
    EXPECT_EQ (line["request"]["seedMode"].toString(), "CreateFromInit");
    EXPECT_EQ (line["request"]["constraints"]["maxCpu"].toString(), "normal");
    EXPECT_EQ (line["result"]["userOutcomeKind"].toString(), "HardSafetyFailure");
    EXPECT_EQ (line["result"]["transformTaskType"].toString(), "None");
    EXPECT_EQ (line["intent"]["soundType"].toString(), "texture");
    EXPECT_EQ (line["intent"]["polyphony"].toString(), "mono");
    EXPECT_TRUE (text.contains (R"(, "candidates": []})")) << "no candidates: an empty array";
}

TEST (OrluneIntentDataLogGenerate, TheCandidatesAreCopiedWhenLoggedAndNothingIsBuiltWhileDisabled)
{
    ScopedDataSharing sharing (true);
    OrluneIntentDataLog log;
    OrluneIntentRequest request;
    OrluneIntentResult result;
    result.candidates = {candidate ("c0", "{}", 0.5)};

    log.logGeneration (request, result);
    EXPECT_EQ (log.getSeq(), 0);
    EXPECT_EQ (log.getLastGenerateSeq(), 0);

    // Hold the writer on a first line while the candidate changes after the call.
    log.enabled = true;
    juce::WaitableEvent building, release;
    log.queueEvent ("preview", [&]
    {
        building.signal();
        release.wait (60000);
        return juce::DynamicObject::Ptr();
    });
    ASSERT_TRUE (building.wait (60000));
    log.logGeneration (request, result);
    EXPECT_EQ (log.getLastGenerateSeq(), 2);
    result.candidates.getReference (0).state.getChild (0).setProperty ("value", 0.9, nullptr);
    release.signal();
    log.waitUntilWritten();

    const auto lines = readLogLines (log.getSessionFile());
    ASSERT_EQ (lines.size(), 2);
    EXPECT_EQ ((int) lines[1]["seq"], 2);
    EXPECT_EQ ((double) lines[1]["candidates"][0]["fullParameterSnapshot"][1]["value"], 0.5) << "OSC1_LEVEL as logged";
    log.getSessionFile().deleteFile();
}

TEST (OrluneIntentDataLogGenerate, TheUploadProjectionReadsTheSessionFile)
{
    ScopedDataSharing sharing (true);
    OrluneIntentDataLog log;
    log.enabled = true;
    log.includeRawPrompt = true;
    OrluneIntentRequest request;
    request.prompt = "dark bass";
    request.candidateCount = 2;
    OrluneIntentResult result;
    result.passed = true;
    result.spec.promptHash = "sha256:" + juce::String::repeatedString ("cd", 32);
    const juce::String ids[] = {"candidate_0123456789abcdef", "candidate_fedcba9876543210"};
    result.candidates = {candidate (ids[0], "{}", 0.1), candidate (ids[1], "{}", 0.2)};
    log.logGeneration (request, result);
    juce::DynamicObject::Ptr preview (new juce::DynamicObject());
    preview->setProperty ("candidateId", ids[1]);
    log.writeEvent ("preview", preview);
    log.waitUntilWritten();

    juce::StringArray lines;
    lines.addLines (log.getSessionFile().loadFileAsString());
    lines.removeEmptyStrings();
    const auto batch = IntentTelemetryProjection::projectLocalJsonLinesRange (lines, {}, 0, log.getSeq());
    EXPECT_TRUE (batch.ok) << batch.error;
    EXPECT_EQ (batch.eventCount, 2);
    EXPECT_TRUE (batch.ndjson.contains (result.spec.promptHash));
    log.getSessionFile().deleteFile();
}
} // namespace
