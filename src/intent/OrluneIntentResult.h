#pragma once

#include "intent/OrluneCandidate.h"
#include "intent/OrluneIntentTypes.h"
#include "intent/OrlunePatchRecipe.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace orlune::intent
{
// The outcome of one generation. The engine fills everything up to
// atomicCleanupNoUnrelatedSupportEdits; the panel fills the fields after it for the data log.
// Every failure is a result with passed false, a developer reason and a plain user message.
// Plain value record; candidate state trees are shared on copy. Message thread.
struct OrluneIntentResult
{
    bool passed = false;
    bool resolved = false; // the generation reached a final outcome, successful or not
    juce::String error;
    juce::String developerFailureReason;
    juce::String userMessage;
    VelmiraUserOutcomeKind userOutcomeKind = VelmiraUserOutcomeKind::Success;
    OrluneTransformTaskType transformTaskType = OrluneTransformTaskType::None;
    OrluneSeedMode seedMode = OrluneSeedMode::CreateFromInit;
    juce::String seedSource;
    bool loadedPatchIndependent = true;
    OrluneIntentSpec spec;
    juce::Array<OrlunePatchRecipe> recipes; // one per attempt, rejected attempts included
    juce::Array<OrluneCandidate> candidates; // in presentation order
    std::int32_t attemptedCandidateCount = 0;
    std::int32_t targetCandidateCount = 0;
    std::int32_t actualCandidateCount = 0;
    juce::StringArray compileFailureReasonCounts;    // "reason=count"
    juce::StringArray validationFailureReasonCounts; // "reason=count"
    std::int32_t zeroChangeRejectCount = 0;
    std::int32_t belowMinimumChangeRejectCount = 0;
    std::int32_t duplicateFinalSignatureRejectCount = 0;
    std::int32_t nearDuplicateRejectCount = 0;
    std::int32_t planFamilySkipCount = 0;
    juce::StringArray planFamilySkipByParam;
    juce::StringArray planFamilySkipByFamily;
    bool repairFillAttempted = false;
    std::int32_t repairFillCandidateCount = 0;
    juce::StringArray firstRejectReasons;
    juce::String finalFailureReason;
    juce::StringArray hardValidationErrors;
    juce::StringArray repairValidationIssues;
    juce::StringArray validationWarnings;
    juce::StringArray validationDiagnostics;
    juce::String intentClass;
    std::int32_t minimumPublicCandidateCount = 0;
    bool partialCandidateSet = false;
    juce::String partialCandidateSetReason;
    bool atomicTransformIntent = false;
    bool semanticContractSatisfied = false;
    juce::String semanticContractType;
    juce::StringArray primaryTransformParamIds;
    juce::StringArray primaryTransformParamValuesByCandidate;
    bool atomicCleanupNoUnrelatedSupportEdits = false;

    // Filled by the panel after the generation.
    juce::String preTransformSnapshotHash;
    juce::String postFailureSnapshotHash;
    bool restoreAppliedOnFailure = false;
    bool liveStateMutatedDuringFailedGenerate = false;
    bool candidatePreviewStateCleared = false;
    bool uiExitedWaitingState = false;
    bool failureWasSafeNoMutation = false;
    bool previewApplyAttempted = false;
    bool previewApplyVerified = false;
    juce::StringArray previewApplyFailedParamIds;
    juce::StringArray verifiedLiveParamValues;
    bool zuzorudivProjectionApplied = false;
    bool zuzorudivDelayCleared = false;
    bool zuzorudivReverbCleared = false;
    juce::String velmiraBaseState;
    juce::String velmiraBaseLabel;
    juce::String activePreviewCandidateId;
    std::int32_t activePreviewCandidateIndex = -1;
    juce::String acceptedCurrentCandidateId;
    std::int32_t acceptedCurrentCandidateIndex = -1;
    bool manualEditsSinceAccept = false;
    bool transformBaseInterlockShown = false;
    juce::String transformBaseInterlockChoice;
    juce::String transformBaseSnapshotHash;
    juce::String baseSnapshotHashBeforeGenerate;
    juce::String baseSnapshotHashAfterGenerate;
    bool transformBasePreserved = false;
    bool identityDriftPrevented = false;
    juce::StringArray identityDriftWarnings;
};
} // namespace orlune::intent
