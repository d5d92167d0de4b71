#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace orlune::performance
{
// One parameter of the patch genome, as the genome model knows it from the catalogue and the
// live parameter tree.
struct GenomeParameterDescriptor
{
    juce::Identifier handle;
    juce::String id, display, region, controlType, rangeOrChoices, defaultText;
    std::int32_t parameterIndex = -1; // among the processor's ranged parameters; -1 synthetic
    std::int32_t choiceCount = 0;
    float rangeStart = 0.0f, rangeEnd = 1.0f;
    float defaultNormalised = 0.0f, defaultValue = 0.0f;
};

// A run of rungs of one region along the engaged strand.
struct GenomeRegionRun
{
    juce::String region;
    std::int32_t start = 0, count = 0;
    float r = 0.0f, g = 0.0f, b = 0.0f;
    std::int32_t activeCount = 0;
    bool primaryMark = false, secondaryMark = false;
};

// One visible rung of the genome window; the helix renderer reads its kind, value and colour.
struct GenomeWindowEntry
{
    juce::Identifier handle;
    juce::String id, display, region, controlType;
    std::int32_t controlKind = 0; // 0 continuous, 1 bipolar, 2 stepped, 3 toggle
    float value01 = 0.0f;
    float r = 0.0f, g = 0.0f, b = 0.0f; // region colour
};

// The genome model's snapshot: descriptors, the engaged strand with its region runs and the
// visible window. `revision` names the model it was built from; `topologyRevision` changes with
// every strand change. Message thread; the render engine copies the window.
struct StaticPatchGenomeSnapshot
{
    std::int32_t version = 1;
    std::uint64_t revision = 0;
    std::vector<GenomeParameterDescriptor> descriptors;
    std::vector<juce::Identifier> strandOrder;
    std::vector<GenomeRegionRun> regionRuns;
    std::vector<juce::Identifier> visibleHandles;
    std::vector<GenomeWindowEntry> windowEntries;
    std::int32_t windowStart = 0, windowSize = 0;
    std::uint64_t topologyRevision = 0;
};
} // namespace orlune::performance
