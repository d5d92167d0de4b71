#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// Provenance of a patch made by the prompt-to-patch feature. All text, stored and
// written back unchanged.
struct GeneratedPresetInfo
{
    juce::String system { "OrluneIntentEngine" };
    juce::String generatorVersion;
    juce::String intentSchemaVersion;
    juce::String recipeSchemaVersion;
    juce::String compilerVersion;
    juce::String sourcePromptHash;
    juce::String sourcePromptRedacted;
    juce::StringArray sourcePresetIds;  // library presets the patch was derived from
    juce::String candidateReportJson;   // the candidate report, kept as text
    juce::String createdUtc;            // ISO-8601 text, not parsed
};
} // namespace orlune
