#pragma once

#include "intent/OrluneIntentTypes.h"
#include "intent/VelmiraCandidatePlan.h"
#include "intent/compiler/OrluneCompileReport.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// The full diagnostic record of one prompt-to-patch candidate: the validator creates it, the
// attempt loop, the fidelity scorer and the diversity pass complete it, and the generation
// writes its generation-level block before the report is turned into JSON. Plain value
// records with deep copies. Message thread.
namespace orlune::intent
{
// How well one candidate is predicted to match its prompt; the eight figures are 0..1.
struct VelmiraIntentFidelityReport
{
    float intendedBrightness = 0.5f;
    float predictedBrightness = 0.5f;
    float intendedMotion = 0.5f;
    float predictedMotion = 0.5f;
    float intendedWetness = 0.2f;
    float predictedWetness = 0.2f;
    float intendedAggression = 0.5f;
    float predictedAggression = 0.5f;
    float intentFidelityScore = 1.0f;
    float promptDriftScore = 0.0f;
    bool passedIntentFidelity = true;
    juce::String fidelityProxyVersion = "r3_2_calibrated_v0";
    juce::String fidelityProxyMode = "warning";
    bool fidelityProxyUncertain = false;
    juce::String calibrationFixtureMatched; // the calibration case the prompt matched; empty for none

    bool operator== (const VelmiraIntentFidelityReport&) const = default;
};

// Where one candidate stands within its candidate set.
struct VelmiraDiversityReport
{
    juce::String candidatePlanHash;       // digest of the candidate plan
    juce::String paramSetHash;            // digest of the changed parameter ids
    juce::String finalValueSignatureHash; // digest of the final parameter values
    float avgPairwiseParamJaccard = 0.0f;
    float maxPairwiseParamJaccard = 0.0f;
    float familyDistance = 0.0f;
    float planDistance = 0.0f;
    float finalValueDistance = 0.0f;
    bool diversityTargetMet = true;
    // Mutation passes booked for a candidate accepted on a best-effort basis; no pass changes
    // the candidate.
    std::int32_t mutationPasses = 0;
    juce::String mutationReason; // why the candidate was accepted on a best-effort basis
    bool bestEffortAccepted = false;
    std::int32_t deduplicatedWriteCount = 0;
    std::int32_t repeatedWriteCount = 0;
    std::int32_t signatureDuplicateCount = 0;
    std::int32_t duplicateSignatureCount = 0;

    bool operator== (const VelmiraDiversityReport&) const = default;
};

struct OrluneCandidateReport
{
    bool passed = false; // the compile succeeded and no hard validation error was recorded
    juce::String candidateId; // "candidate_" and 32 lower-case hex digits
    juce::String promptSummary;
    juce::String detectedSoundType;
    juce::StringArray detectedDescriptors;
    juce::String variationName;
    juce::String fallbackReason;
    std::int32_t changedParameterCount = 0;
    juce::String generatedMetadataStatus;
    juce::String renderValidationStatus;
    juce::String seedMode; // an OrluneSeedMode name
    juce::String seedSourceName;
    bool loadedPatchIndependent = true;
    VelmiraVariationAxis variationAxis = VelmiraVariationAxis::SafeCore;
    // The planner's plan with the compiler's applied filter-core and performance plans.
    VelmiraCandidatePlan candidatePlan;
    VelmiraIntentFidelityReport intentFidelity;
    VelmiraDiversityReport diversity;
    OrluneCompileReport compile;
    juce::StringArray capabilities;        // runtime features found in the candidate state
    juce::StringArray missingCapabilities; // requested capabilities the catalog does not know
    juce::StringArray requestedCapabilities;
    juce::StringArray appliedCapabilities;
    juce::StringArray degradationReasons;
    juce::StringArray substitutePlans;
    std::int32_t degradationCount = 0;
    juce::StringArray validationWarnings;     // "[AcceptWithWarning] " + message
    juce::StringArray validationErrors;       // plain hard-reject messages
    juce::StringArray hardValidationErrors;   // "[HardReject] " + message
    juce::StringArray repairValidationIssues; // "[RepairAndRevalidate] " + message
    juce::StringArray validationDiagnostics;  // "[DiagnosticOnly] " + message

    // From here to the end, except suppressorPrePassApplied, the generation-level block: the
    // generation overwrites it in each final report, so all reports of one generation agree.
    OrluneTransformTaskType transformTaskType = OrluneTransformTaskType::None;
    VelmiraUserOutcomeKind userOutcomeKind = VelmiraUserOutcomeKind::Success;
    juce::String developerFailureReason;
    juce::String userMessage;
    std::int32_t attemptedCandidateCount = 0;
    std::int32_t targetCandidateCount = 0;
    std::int32_t actualCandidateCount = 0;
    juce::StringArray candidateRejectReasons;
    juce::StringArray firstRejectReasons;
    juce::StringArray compileFailureReasonCounts;    // "reason=count"
    juce::StringArray validationFailureReasonCounts; // "reason=count"
    std::int32_t zeroChangeRejectCount = 0;
    std::int32_t belowMinimumChangeRejectCount = 0;
    std::int32_t duplicateFinalSignatureRejectCount = 0;
    std::int32_t nearDuplicateRejectCount = 0;
    std::int32_t nearInitRejectCount = 0;
    std::int32_t planFamilySkipCount = 0;
    juce::StringArray planFamilySkipByParam;  // "param=count"
    juce::StringArray planFamilySkipByFamily; // "family=count"
    bool suppressorPrePassApplied = false;    // per candidate, not generation-level
    bool repairFillAttempted = false;
    std::int32_t repairFillCandidateCount = 0;
    bool finalResultPassed = false;
    juce::String failureReason;
    juce::String finalFailureReason;
    juce::String intentClass;
    std::int32_t minimumPublicCandidateCount = 0;
    bool partialCandidateSet = false;
    juce::String partialCandidateSetReason;
    bool atomicTransformIntent = false;
    bool semanticContractSatisfied = false;
    juce::String semanticContractType;
    juce::StringArray primaryTransformParamIds;
    juce::StringArray primaryTransformParamValues;
    bool atomicCleanupNoUnrelatedSupportEdits = false;
    bool previewApplyAttempted = false;
    bool previewApplyVerified = false;
    juce::StringArray previewApplyFailedParamIds;
    juce::StringArray verifiedLiveParamValues;
    bool zuzorudivProjectionApplied = false;
    bool zuzorudivDelayCleared = false;
    bool zuzorudivReverbCleared = false;

    bool operator== (const OrluneCandidateReport&) const = default;
};
} // namespace orlune::intent
