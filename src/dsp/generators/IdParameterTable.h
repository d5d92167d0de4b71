#pragma once

#include "dsp/generators/ParameterInfo.h"
#include "dsp/generators/ParameterSnapshot.h"

#include <span>
#include <vector>

// The parameter list of a recipe addressed by id only: parameter i of the table has id
// firstId + i and an empty key. Shared by the recipes whose parameters are a plain array of
// values.
namespace ORLUNE::Generators
{
struct IdParameter
{
    const char* name;
    float minValue;
    float maxValue;
    float defaultValue;
};

// The table as ParameterInfo records, ids firstId .. firstId + n - 1 in order.
std::vector<ParameterInfo> describeIdParameters (std::span<const IdParameter> table, int firstId = 0);

// Snapshots {firstId + i, empty key, values[i]} in id order.
std::vector<ParameterSnapshot> snapshotIdParameters (std::span<const float> values, int firstId = 0);

// A value limited to the parameter's range; NaN gives the minimum.
float clampToParameter (const IdParameter& parameter, float value) noexcept;
} // namespace ORLUNE::Generators
