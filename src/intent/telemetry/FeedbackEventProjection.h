#pragma once

#include "intent/telemetry/ProjectionState.h"

// The upload events of a saved preset's outcome and of the user's feedback. Pure functions of
// the line and the pass's state; any thread.
namespace orlune::intent::telemetry
{
// The "save_outcome" event: the logged outcome, the accepted candidate id only when it has the
// candidate-id form, and the saved state's hash when logged. Always an object.
juce::var projectSaveOutcome (const juce::var& line, const ProjectionState& state);

// The "feedback" event, or a void value when the line is refused whole: a candidate id not of
// the candidate-id form, no positive generation seq, a sentiment or stage outside its three
// values, free text over 2048 characters, or free text with a word that could identify
// someone (an "@", a web address, four or more digits).
juce::var projectFeedback (const juce::var& line, const ProjectionState& state);
} // namespace orlune::intent::telemetry
