#pragma once

#include "presets/GeneratedPresetInfo.h"
#include "presets/PresetInfo.h"

#include <juce_data_structures/juce_data_structures.h>

namespace orlune::intent
{
// One generated candidate as the panel and the candidate manager hold it. Copies share the
// state tree. Message thread.
struct OrluneCandidate
{
    juce::String id; // the report's candidateId; candidates are found by it
    juce::ValueTree state;
    orlune::PresetInfo presetInfo;
    orlune::GeneratedPresetInfo generatedInfo; // its candidateReportJson holds reportJson
    juce::String reportJson;                   // the candidate report as one line of JSON
};
} // namespace orlune::intent
