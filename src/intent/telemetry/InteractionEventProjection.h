#pragma once

#include "intent/telemetry/ProjectionState.h"

// The upload events of what the user did with a generation's candidates: previewing,
// accepting, saving an edited accepted sound, opening the save dialog. Each gives a new event
// object or a void value (no event for the line). Report texts never leave. Pure functions
// of the line and the pass's state; any thread.
namespace orlune::intent::telemetry
{
// The "preview" event; void unless the line's "candidateId" has the candidate-id form.
juce::var projectPreview (const juce::var& line, const ProjectionState& state);

// The "accept" event; void unless the accepted id (the line's "acceptedCandidateId", else its
// "candidateId") has the candidate-id form.
juce::var projectAccept (const juce::var& line, const ProjectionState& state);

// The "refinement_delta" event with one numeric delta per usable edit; void unless the
// accepted id has the candidate-id form and at least one edit is usable.
juce::var projectRefinementDelta (const juce::var& line, const ProjectionState& state);

// The "save_dialog" event; always an object.
juce::var projectSaveDialog (const juce::var& line, const ProjectionState& state);
} // namespace orlune::intent::telemetry
