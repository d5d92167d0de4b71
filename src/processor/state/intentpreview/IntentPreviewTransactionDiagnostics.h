#pragma once

#include <juce_core/juce_core.h>

namespace orlune::state
{
// What one prompt-to-patch preview or preview restore did, for the panel's log (each field
// under its own name). The caller owns it; every call resets it first.
struct IntentPreviewTransactionDiagnostics
{
    bool previewApplyAttempted = false;        // at least one parameter write was attempted
    bool previewApplyPassed = false;           // every write verified
    bool previewApplyVerified = false;         // the same as previewApplyPassed
    int previewApplyTouchedParamCount = 0;     // distinct parameters whose value changed
    int previewApplyVerifiedParamCount = 0;    // writes that read back within tolerance
    juce::String previewApplyFirstFailure;     // the first failure text
    juce::StringArray previewApplyFailedParamIds; // IDs, or "Zuzorudiv:" + module type
    juce::String postPreviewSnapshotHash;      // hash of the state after the preview or rollback
    bool restoreAppliedOnFailure = false;      // the rollback passed its hash proof
    bool candidatePreviewStateCleared = false; // the preview record was cleared
    juce::StringArray candidateMaterializedLiveValueChecks; // inserted modules and lane projections
    juce::StringArray postPreviewLiveParamValues;           // one line per verified write
    juce::StringArray verifiedLiveParamValues;              // the same lines
    bool zuzorudivProjectionApplied = false;   // a lane projection was written and read back
    bool zuzorudivDelayCleared = false;        // a projection silenced a delay lane
    bool zuzorudivReverbCleared = false;       // a projection silenced a reverb lane
};
} // namespace orlune::state
