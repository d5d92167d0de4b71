#pragma once

#include "intent/VelmiraCandidatePlan.h"
#include "intent/compiler/OrluneCompileReport.h"
#include "presets/GeneratedPresetInfo.h"

#include <juce_data_structures/juce_data_structures.h>

namespace orlune::intent
{
// The compiler's output for one recipe: the candidate state (a changed deep copy of the seed,
// invalid when the recipe or seed was refused), its provenance, the report and the filter-core
// and performance plans as they were applied. The state tree is shared on copy. Message thread.
struct OrluneCompileResult
{
    bool success = false; // the compile ended without errors
    juce::ValueTree state;
    orlune::GeneratedPresetInfo generatedInfo;
    OrluneCompileReport report;
    VelmiraFilterCorePlan filterCorePlan;
    VelmiraPerformancePlan performancePlan;
};
} // namespace orlune::intent
