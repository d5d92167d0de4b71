#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

class ZuzorudivEngine;

namespace orlune::state
{
// One FX-lane destination the running rack offers to modulation.
struct RuntimeModDestinationDescriptor
{
    int32_t destination = 0;    // lane destination id; 0 when empty
    int32_t lane = -1;          // the module's lane 0..7; -1 when empty
    juce::String paramId;       // lane parameter ID of the module's parameter
    juce::String displayName;   // moduleLabel + " · " + parameterLabel
    juce::String moduleLabel;   // module type + " " + (lane + 1)
    juce::String parameterLabel;
};

// A lane destination: the module type owning it, the global FX parameter whose lane
// counterpart it drives, and its short label.
struct RuntimeZuzorudivTarget
{
    int32_t destination;
    const char* moduleType;
    const char* globalId;
    const char* label;
};

inline constexpr int kNumRuntimeZuzorudivTargets = 73;

// Every lane destination, grouped by module type in menu order. Any thread.
const std::array<RuntimeZuzorudivTarget, kNumRuntimeZuzorudivTargets>& getRuntimeZuzorudivTargets() noexcept;

// The lane destinations the rack offers now: for each module in chain order (a lane 0..7 and
// a type name), its type's destinations in table order; one entry per module and destination.
// Empty without a rack. Built anew on each call. Message thread (it reads the rack's module list).
std::vector<RuntimeModDestinationDescriptor> buildRuntimeZuzorudivDestinationCatalog (const ZuzorudivEngine* rack);
} // namespace orlune::state
