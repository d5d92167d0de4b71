/*
 * Pins the JSON text that a candidate report is written as: its key names and order, its number
 * format, its enum names and its escaping. Most checks write a report, parse the text back through
 * JUCE and look at the resulting tree; checks on number format, escapes and line breaks search the
 * raw text, because parsing would hide them. A change to the report's keys has to be matched in
 * the tables and counts here.
 */
#include <gtest/gtest.h>

#include "intent/CandidateReportJson.h"
#include "intent/OrluneCandidateReport.h"

#include <limits>

using namespace orlune::intent;

namespace
{
// JUCE keeps an object's properties in the order they were added, so the list shows the order in
// the text. A value that is not an object gives an empty list, so a missing section fails the size
// checks instead of crashing.
juce::StringArray keysOf (const juce::var& object)
{
    juce::StringArray keys;
    if (auto* dynamic = object.getDynamicObject())
        for (const auto& property : dynamic->getProperties())
            keys.add (property.name.toString());
    return keys;
}

juce::var parsed (const OrluneCandidateReport& report)
{
    const auto json = candidateReportToJson (report);
    juce::var document;
    // A fatal ASSERT cannot be used in a function that returns a value, so after a failed parse
    // the caller still gets a document and its own checks fail as well.
    EXPECT_TRUE (juce::JSON::parse (json, document).wasOk()) << json;
    return document;
}

// Walks the tree from the given value down through nested objects. An array is checked but not
// entered, since it has to be empty, and plain values are passed over. The path grows with each
// level, so a failure names the key, for example report.compile.
void expectEveryListEmpty (const juce::var& value, const juce::String& path)
{
    if (auto* list = value.getArray())
        EXPECT_TRUE (list->isEmpty()) << path;
    else if (auto* object = value.getDynamicObject())
        for (const auto& property : object->getProperties())
            expectEveryListEmpty (property.value, path + "." + property.name.toString());
}
} // namespace

TEST (CandidateReportJson, DefaultReportWritesEveryKeyInTableOrderOnOneLine)
{
    const OrluneCandidateReport report;
    const auto json = candidateReportToJson (report);
    // The raw prefix fixes the spacing too: one space after each colon and each comma.
    EXPECT_TRUE (json.startsWith ("{\"schemaVersion\": \"1.5.0\", \"passed\": false,")) << json;
    EXPECT_FALSE (json.containsAnyOf ("\r\n"));

    const auto document = parsed (report);
    const auto root = keysOf (document);
    // This has to stop the test on a mismatch, because the loop below reads 80 entries of both
    // lists by index.
    ASSERT_EQ (root.size(), 80);
    // Position matters as well as spelling: entry i must be the key written at place i. A new key
    // needs its line here and a higher count in both the size check and the loop.
    const char* const expectedRoot[] = {
        "schemaVersion", "passed", "candidateId", "promptSummary", "detectedSoundType", "detectedDescriptors",
        "variationName", "fallbackReason", "changedParameterCount", "generatedMetadataStatus", "renderValidationStatus",
        "seedMode", "seedSourceName", "loadedPatchIndependent", "variationAxis", "candidatePlanHash", "paramSetHash",
        "finalValueSignatureHash", "primaryParamFamilies", "suppressedFamilies", "mutationStatus", "candidatePlan",
        "intentFidelity", "diversity", "compile", "capabilities", "missingCapabilities", "requestedCapabilities",
        "appliedCapabilities", "degradationReasons", "substitutePlans", "degradationCount", "validationWarnings",
        "validationErrors", "hardValidationErrors", "repairValidationIssues", "validationDiagnostics",
        "transformTaskType", "userOutcomeKind", "developerFailureReason", "userMessage", "mode",
        "attemptedCandidateCount", "targetCandidateCount", "actualCandidateCount", "candidateRejectReasons",
        "firstRejectReasons", "compileFailureReasonCounts", "validationFailureReasonCounts", "zeroChangeRejectCount",
        "belowMinimumChangeRejectCount", "duplicateFinalSignatureRejectCount", "nearDuplicateRejectCount",
        "nearInitRejectCount", "planFamilySkipCount", "planFamilySkipByParam", "planFamilySkipByFamily",
        "suppressorPrePassApplied", "repairFillAttempted", "repairFillCandidateCount", "finalResultPassed",
        "failureReason", "finalFailureReason", "intentClass", "minimumPublicCandidateCount", "partialCandidateSet",
        "partialCandidateSetReason", "atomicTransformIntent", "semanticContractSatisfied", "semanticContractType",
        "primaryTransformParamIds", "primaryTransformParamValues", "atomicCleanupNoUnrelatedSupportEdits",
        "previewApplyAttempted", "previewApplyVerified", "previewApplyFailedParamIds", "verifiedLiveParamValues",
        "zuzorudivProjectionApplied", "zuzorudivDelayCleared", "zuzorudivReverbCleared"};
    for (int i = 0; i < 80; ++i)
        EXPECT_EQ (root[i], expectedRoot[i]) << "root key " << i + 1;

    EXPECT_EQ (keysOf (document["intentFidelity"]).size(), 15);
    EXPECT_EQ (keysOf (document["diversity"]).size(), 16);
    EXPECT_EQ (keysOf (document["compile"]).size(), 11);
    const auto plan = document["candidatePlan"];
    // Joining the names checks spelling, order and number of keys in one comparison.
    EXPECT_EQ (keysOf (plan).joinIntoString (","),
               "promptSpecificity01,adaptiveDiversityTarget,bodyOverlays,fxPlan,modPlan,filterCorePlan,performancePlan,"
               "textureFamily,primaryParamFamilies,suppressedFamilies,maxMutationPasses");
    EXPECT_FALSE ((bool) plan["filterCorePlan"]["enabled"]);
    EXPECT_EQ (keysOf (plan["filterCorePlan"]["filterA"]).size(), 11);
    EXPECT_EQ (keysOf (plan["filterCorePlan"]["filterB"]).size(), 11);

    // With nothing set, the enums are written by name, not by number.
    EXPECT_EQ (document["variationAxis"].toString(), "SafeCore");
    EXPECT_EQ (document["transformTaskType"].toString(), "None");
    EXPECT_EQ (document["userOutcomeKind"].toString(), "Success");
    EXPECT_EQ (document["mutationStatus"].toString(), "clean");
    // A missing property also reads as an empty string, so its presence is checked before its
    // value.
    ASSERT_TRUE (document["diversity"].hasProperty ("mutationReason"));
    EXPECT_EQ (document["diversity"]["mutationReason"].toString(), "");
    // The mode key repeats the seed mode rather than holding a value of its own.
    EXPECT_EQ (document["mode"].toString(), document["seedMode"].toString());
    expectEveryListEmpty (document, "report");
}

TEST (CandidateReportJson, RoutesAndMacrosAreWrittenInTheirOwnKeyOrder)
{
    OrluneCandidateReport report;
    VelmiraModRoutePlan route;
    route.role = "evolving_wavetable_morph";
    route.depth = 0.25f;
    report.candidatePlan.modPlan.routes.add (route);
    VelmiraMacroPlan macro;
    // The values are given by position: destination, depth, applied, reusedExisting, appliedSlot.
    // That is also the order in which the keys are expected below.
    macro.routes.add (VelmiraMacroRoutePlan{"Cutoff1", 0.3f, true, false, 9});
    report.candidatePlan.performancePlan.macros.add (macro);
    // A second macro without routes shows that an empty list is still written as an array and its
    // key is not left out.
    report.candidatePlan.performancePlan.macros.add (VelmiraMacroPlan{});

    const auto plan = parsed (report)["candidatePlan"];
    EXPECT_EQ (keysOf (plan["modPlan"]["routes"][0]).joinIntoString (","),
               "role,source,destination,depth,clocking,polarity,rateHz,syncDivision,preferredSlot,shape");
    EXPECT_EQ (keysOf (plan["performancePlan"]["macros"][0]["routes"][0]).joinIntoString (","),
               "destination,depth,applied,reusedExisting,appliedSlot");
    EXPECT_EQ ((int) plan["performancePlan"]["macros"][0]["routes"][0]["appliedSlot"], 9);
    // getArray() gives null for anything but an array, so this line depends on the key being
    // written.
    EXPECT_TRUE (plan["performancePlan"]["macros"][1]["routes"].getArray()->isEmpty());
}

TEST (CandidateReportJson, EncodesNumbersNamesCountsAndText)
{
    OrluneCandidateReport floats;
    // Whole numbers keep a decimal point and large ones are written out without an exponent. JSON
    // has no literal for NaN or infinity, so both become null. The comma in each searched text
    // makes sure the number ends there, so 2.00 would not match 2.0.
    floats.intentFidelity.intendedBrightness = 2.0f;
    floats.intentFidelity.predictedBrightness = 250000.0f;
    floats.intentFidelity.intendedMotion = std::numeric_limits<float>::quiet_NaN();
    floats.intentFidelity.predictedMotion = std::numeric_limits<float>::infinity();
    const auto json = candidateReportToJson (floats);
    EXPECT_TRUE (json.contains ("\"intendedBrightness\": 2.0,")) << json;
    EXPECT_TRUE (json.contains ("\"predictedBrightness\": 250000.0,"));
    EXPECT_TRUE (json.contains ("\"intendedMotion\": null,"));
    EXPECT_TRUE (json.contains ("\"predictedMotion\": null,"));

    struct NameCase
    {
        int axis, task, outcome;
        const char *axisName, *taskName, *outcomeName;
    };
    // Numbers outside an enum fall back to a fixed name. Axis 6 and -1 give SafeCore, while 5
    // still has a name of its own; task 7 gives None, while 6 is still named. An unknown outcome
    // is written as HardSafetyFailure and not as Success, the name of value 0.
    const NameCase names[] = {
        {6, 7, 7, "SafeCore", "None", "HardSafetyFailure"},
        {-1, 0, -1, "SafeCore", "None", "HardSafetyFailure"},
        {5, 6, 6, "ExperimentalEdge", "NewSoundInTransform", "HardSafetyFailure"},
        {1, 1, 0, "HarmonicBody", "AtomicCleanup", "Success"},
    };
    for (const auto& c : names)
    {
        OrluneCandidateReport report;
        // The cast lets a case hold a number that has no enumerator, as a damaged or newer report
        // might.
        report.variationAxis = static_cast<VelmiraVariationAxis> (c.axis);
        report.transformTaskType = static_cast<OrluneTransformTaskType> (c.task);
        report.userOutcomeKind = static_cast<VelmiraUserOutcomeKind> (c.outcome);
        const auto document = parsed (report);
        EXPECT_EQ (document["variationAxis"].toString(), c.axisName) << c.axis;
        EXPECT_EQ (document["transformTaskType"].toString(), c.taskName) << c.task;
        EXPECT_EQ (document["userOutcomeKind"].toString(), c.outcomeName) << c.outcome;
    }

    const ReasonCountMap counts{{"b", 2}, {"A", 1}, {"a", -3}};
    // The entries come out sorted by key with case taken into account, so A stands before a and a
    // before b, whatever order they were given in. The two cases of one letter stay separate, and
    // a negative count is written as it is.
    EXPECT_EQ (countMapToStringArray (counts), juce::StringArray ("A=1", "a=-3", "b=2"));
    EXPECT_TRUE (countMapToStringArray ({}).isEmpty());

    OrluneCandidateReport text;
    text.promptSummary = juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")) + juce::String::charToString (7);
    text.userMessage = "two\nlines";
    const auto textJson = candidateReportToJson (text);
    EXPECT_TRUE (textJson.contains (juce::CharPointer_UTF8 ("\"promptSummary\": \"\xc3\xa9\\u0007\""))) << textJson;
    // The escaped line break also keeps the whole report on one line when a message has several.
    EXPECT_TRUE (textJson.contains ("\"userMessage\": \"two\\nlines\""));
    // Reading the text back must give the same string, so the escaping loses nothing.
    EXPECT_EQ (parsed (text)["promptSummary"].toString(), text.promptSummary);
}
