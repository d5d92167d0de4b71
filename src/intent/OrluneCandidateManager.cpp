/*
 * Replaces or ends the preview bookkeeping.
 */
#include "intent/OrluneCandidateManager.h"

namespace orlune::intent
{
void OrluneCandidateManager::setCandidates (juce::Array<OrluneCandidate> newCandidates)
{
    candidates = std::move (newCandidates);
    previewedCandidate.reset();
    acceptedCandidate.reset();
    previousState = {};
}

juce::ValueTree OrluneCandidateManager::restorePreviousState()
{
    // The exchange leaves an invalid tree behind, so a second call without a new preview hands
    // back nothing to restore.
    auto saved = std::exchange (previousState, juce::ValueTree());
    previewedCandidate.reset();
    return saved;
}
} // namespace orlune::intent
