#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace orlune::intent::telemetry
{
// What one projection pass carries from a "generate" line to the lines after it: the
// generation's id and its candidates' indexes and hashes by candidate id. Every projected
// "generate" line empties and refills it; nothing outlives the pass. One thread.
struct ProjectionState
{
    juce::String generationId;
    std::map<juce::String, int> candidateIndexById;
    std::map<juce::String, juce::String> candidatePlanHashById;
    std::map<juce::String, juce::String> finalValueSignatureHashById;
};
} // namespace orlune::intent::telemetry
