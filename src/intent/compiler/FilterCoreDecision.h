#pragma once

#include "intent/VelmiraCandidatePlan.h"

#include <vector>

// What applying a dual-filter plan to a candidate means, decided before anything is written:
// the plan checked and brought into canonical form, an architecture strategy with its fixed
// balance, linked cutoffs fitted into the audible range, and the ordered parameter writes.
// Pure; message thread.
namespace orlune::intent
{
struct FilterCoreParamWrite
{
    juce::String id;
    float value = 0.0f;
};

struct FilterCoreDecision
{
    // The plan as applied: the plain copy after a token failure, else the canonical form with
    // the strategy and fitted cutoffs.
    VelmiraFilterCorePlan appliedPlan;
    // Why the plan is refused (the text after "FILTER CORE plan rejected: "); empty otherwise.
    juce::String rejection;
    // True for an enabled plan that passed every check: its writes are made and reported.
    bool applies = false;
    std::vector<FilterCoreParamWrite> writes;
};

FilterCoreDecision decideFilterCorePlan (const VelmiraFilterCorePlan& plan);
} // namespace orlune::intent
