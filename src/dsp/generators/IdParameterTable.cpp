/*
 * Turns a constant parameter table and its matching array of values into the records recipes hand
 * out. Position is the only link between the two, so reordering a table renumbers its parameters.
 */
#include "dsp/generators/IdParameterTable.h"

#include "dsp/generators/BoundedConversions.h"

namespace ORLUNE::Generators
{
std::vector<ParameterInfo> describeIdParameters (std::span<const IdParameter> table, int firstId)
{
    std::vector<ParameterInfo> infos;
    infos.reserve (table.size());
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& p = table[i];
        // With firstId 1, entry 0 becomes id 1. The empty braces leave the key empty, so lookup by
        // key never finds these parameters.
        infos.push_back ({firstId + (int)i, {}, p.name, p.minValue, p.maxValue, p.defaultValue});
    }
    return infos;
}

std::vector<ParameterSnapshot> snapshotIdParameters (std::span<const float> values, int firstId)
{
    std::vector<ParameterSnapshot> snapshots;
    snapshots.reserve (values.size());
    for (size_t i = 0; i < values.size(); ++i)
        snapshots.emplace_back (firstId + (int)i, juce::String(), values[i]);
    return snapshots;
}

float clampToParameter (const IdParameter& parameter, float value) noexcept
{
    return Bounded::clamp (value, parameter.minValue, parameter.maxValue);
}
} // namespace ORLUNE::Generators
