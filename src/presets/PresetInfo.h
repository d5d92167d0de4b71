#pragma once

#include "presets/AnalysisVector.h"
#include "presets/GeneratedPresetInfo.h"
#include "presets/MacroSnapshot.h"
#include "presets/PresetScanStatus.h"
#include "presets/PresetSourceType.h"
#include "presets/TagSet.h"

#include <optional>
#include <vector>

namespace orlune
{
// One preset entry: a plain value, copied into result lists and moved across threads
// inside scan results. Its persistent part lives in the JSON sidecar; the file
// locations and the scan result are recomputed on every scan.
struct PresetInfo
{
    juce::File stateFile;                   // the ".orlpreset" state file
    juce::File metaFile;                    // its ".orlpreset.meta.json" sidecar
    PresetSourceType source = PresetSourceType::User;
    juce::String packId { "User" };
    juce::String name;
    juce::String author;
    juce::String description;
    TagSet tags;
    AnalysisVector analysis;
    std::vector<MacroSnapshot> macroSnapshot;
    bool favorite = false;
    double rating = 0.0;                    // no bounds applied here
    int usageCount = 0;
    juce::Time createdUtc;
    juce::Time modifiedUtc;
    int scanStatus = PresetScanStatus::NotScanned;
    juce::String scanMessage;
    std::optional<GeneratedPresetInfo> generated;

    // Feature inventory ("orlune.<area>.<feature>" ids). Every runtime id is also a
    // general id; the sidecar stores the first two lists.
    std::vector<juce::String> requiredCapabilities;
    std::vector<juce::String> requiredRuntimeCapabilities;
    std::vector<juce::String> requiredAuthoringCapabilities;
    std::vector<juce::String> requiredPresentationCapabilities;
};
} // namespace orlune
