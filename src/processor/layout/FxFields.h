#pragma once

#include "core/ZuzorudivModuleType.h"
#include "processor/layout/ParamSpec.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <span>

namespace orlune::layout
{
// One field of an FX module type. The first nine types also have a global parameter with
// the legacy ID and name; every lane has its own copy, found through the lane bindings and
// named "Zuzorudiv " + name.
struct FxField
{
    const char* legacyId;
    const char* name;
    ParamSpec spec;
};

// An indexed delay-tap field: ID and name end in the tap number 1..8.
struct FxTapField
{
    const char* legacyIdPrefix;
    const char* namePrefix;
    ParamSpec spec;
};

inline constexpr int kNumDelayTaps = 8;

// The plain fields of a lane module type (Distortion … Dynamics) in the order of its
// bindings; empty for any other type. The delay's taps are in delayTapFields().
std::span<const FxField> fieldsOf (Zuzorudiv::ModuleType type);
std::span<const FxTapField> delayTapFields();

// The module types with global parameters, in creation order.
std::span<const Zuzorudiv::ModuleType> legacyModuleTypes();

// Visits one lane's parameters of the first ten module types in creation order, with the
// lane ID, the display name and the spec of each.
using LaneFieldVisitor = std::function<void (const juce::String& id, const juce::String& name, const ParamSpec&)>;
void forEachLaneField (int lane, const LaneFieldVisitor& visit);
} // namespace orlune::layout
