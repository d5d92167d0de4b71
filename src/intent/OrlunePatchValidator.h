#pragma once

#include "intent/OrluneCandidateReport.h"

#include <juce_data_structures/juce_data_structures.h>

namespace orlune
{
struct PresetCompatibilityAnalysis;
}

namespace orlune::intent
{
struct IntentCatalogs;
struct IntentFeatureFlags;
struct OrluneCompileResult;
struct OrlunePatchRecipe;

// The gate between the patch compiler and the attempt loop: turns a compile result into a
// fresh candidate report (new candidate id, the compile outcome copied, the plan as applied)
// and files every contract the candidate breaks as a validation issue by severity. Repairs
// nothing and never changes the candidate state; `passed` means the compile succeeded and no
// issue was a hard reject. No state; message thread.
class OrlunePatchValidator
{
public:
    OrluneCandidateReport validate (const OrluneCompileResult& compiled, const OrlunePatchRecipe& recipe,
                                    const juce::ValueTree& seedState, const IntentCatalogs& catalogs,
                                    const orlune::PresetCompatibilityAnalysis& compatibility,
                                    const IntentFeatureFlags& flags) const;
};

// Files one issue: "[" + severity name + "] " + message into the severity's list (a hard reject
// also adds the plain message to validationErrors), each text once.
void addValidationIssue (OrluneCandidateReport& report, VelmiraValidationSeverity severity, const juce::String& message);
} // namespace orlune::intent
