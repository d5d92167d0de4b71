#pragma once

#include "intent/OrluneCandidateReport.h"

#include <juce_data_structures/juce_data_structures.h>

namespace orlune::intent
{
// Predicts a compiled candidate's brightness, motion, wetness and aggression from its
// parameter values with fixed weights ("r3_2_calibrated_v0") and compares them with the
// prompt's four targets. Warning mode: the verdict always passes; the drift only warns and
// weighs in the pool score. A state without any parameter value is scored on defaults and
// marked uncertain. Pure; message thread.
VelmiraIntentFidelityReport scoreIntentFidelity (const OrluneIntentSpec& spec, const juce::ValueTree& candidateState);
} // namespace orlune::intent
