#pragma once

#include "intent/telemetry/ProjectionState.h"

#include <span>

// The upload event of one logged generation, and the candidate-id test every projection
// shares. Pure functions of the line and the pass's state; any thread.
namespace orlune::intent::telemetry
{
// The "generate" event: the envelope, the prompt's hash and redacted text (the raw text only
// when the line has one), whitelisted copies of request, intent and result, and one flat
// summary per candidate. Restarts the state for this generation: a new generation id and
// fresh candidate maps. Always an object.
juce::var projectGenerate (const juce::var& line, ProjectionState& state);

// A new object holding, in list order, those listed keys of the source object whose values
// are not null; an empty object when the source is none.
juce::var cloneObjectKeeping (const juce::var& source, std::span<const char* const> keys);

// "candidate_" then 16 to 64 of 0-9, a-f, A-F or "-", ignoring surrounding white space.
bool looksLikeCandidateId (const juce::String& text);
} // namespace orlune::intent::telemetry
