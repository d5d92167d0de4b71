#pragma once

#include "intent/OrluneCandidate.h"

#include <optional>

namespace orlune::intent
{
// Keeps the last generation's candidates while the user works with them: the set, the
// candidate being previewed with the sound that was live before that preview, and the
// candidate accepted as the current sound. Pure bookkeeping: it holds copies, looks nothing up
// and never touches the live sound (the processor's preview transactions do that). The panel
// owns one and sets the public fields itself. Message thread only.
class OrluneCandidateManager
{
public:
    juce::ValueTree previousState; // deep copy of the live sound from just before the preview
    juce::Array<OrluneCandidate> candidates;
    std::optional<OrluneCandidate> previewedCandidate;
    std::optional<OrluneCandidate> acceptedCandidate;

    // Makes `newCandidates` the set and drops the preview, the acceptance and the saved sound;
    // an empty array clears the manager. The stored candidates share their state trees with
    // the caller's.
    void setCandidates (juce::Array<OrluneCandidate> newCandidates);

    // Hands back the saved sound (invalid when none was saved) and ends the preview; the set
    // and the accepted candidate stay.
    juce::ValueTree restorePreviousState();
};
} // namespace orlune::intent
