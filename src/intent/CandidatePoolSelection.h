#pragma once

#include "intent/CandidateAttempts.h"

// Picks the published candidates from the pool of accepted attempts: the best pool score
// first, then in each round the candidate that adds the most over those already chosen
// (plan, family and value distance) while not repeating their changed parameters; a near
// repeat is taken only when nothing else is left, and is marked as a best-effort choice.
// Pure; message thread.
namespace orlune::intent
{
struct CandidateSelection
{
    juce::Array<OrluneCandidate> candidates; // in selection order
    juce::Array<OrluneCandidateReport> reports; // copies, parallel to candidates
};

CandidateSelection selectFromPool (const std::vector<PoolCandidate>& pool, int targetCount);
} // namespace orlune::intent
