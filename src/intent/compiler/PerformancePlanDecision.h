#pragma once

#include "intent/IntentParameterCatalog.h"
#include "intent/OrluneIntentTypes.h"
#include "intent/VelmiraCandidatePlan.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// Which planned performance macros a candidate gets, decided on the candidate state before
// anything is written: each route screened against the prompt's noise, sub and filter-balance
// context, judged for being allowed and heard, held inside the depth policy and the
// destination's impact floor (one bounded raise of a too-shallow route), and placed in a free
// performance route slot (MOD9..MOD16) of a macro that is free or already carries the same
// label and routes. Every refusal is a degradation reason. Pure; message thread.
namespace orlune::intent
{
struct PerformanceParamWrite
{
    IntentApprovedParameter parameter;
    float value = 0.0f;
};

struct MacroLabelWrite
{
    int macro = 0; // 1..8
    juce::String label;
};

struct PerformancePlanDecision
{
    VelmiraPerformancePlan appliedPlan;

    // Report lines in the order they arose.
    juce::StringArray appliedActions;
    juce::StringArray skippedActions;
    juce::StringArray errors;
    juce::StringArray degradationReasons; // each reason once

    // False when a queued parameter lost its catalogue row: then nothing is written at all.
    bool writePhase = false;
    std::vector<PerformanceParamWrite> paramWrites;
    std::vector<MacroLabelWrite> labelWrites;
};

struct PerformancePlanInputs
{
    const juce::ValueTree& state; // the candidate, read only here
    const juce::ValueTree& seedState;
    const juce::String& seedMode;
    const OrluneIntentSpec& spec;
    VelmiraVariationAxis variationAxis = VelmiraVariationAxis::SafeCore;
    bool bodyRecipeApplied = false; // an analog-classics, archetype or instrument recipe ran
    const VelmiraPerformancePlan& plan;
    const VelmiraFilterCorePlan& filterCorePlan; // as applied
    const IntentParameterCatalog& catalog;
};

PerformancePlanDecision decidePerformancePlan (const PerformancePlanInputs& inputs);

// The performance plan's closing report line, added once its writes are made.
inline constexpr const char* kPerformancePlanAppliedLine =
    "Applied atomic native-effectiveness + A1 primary-impact semantic Macro plan using exact 32-destination "
    "authority and MOD9..16 allocation.";
} // namespace orlune::intent
