#include "dsp/generators/IdParameterTable.h"

#include "dsp/generators/BoundedConversions.h"

namespace ORLUNE::Generators
{
std::vector<ParameterInfo> describeIdParameters (std::span<const IdParameter> table)
{
    std::vector<ParameterInfo> infos;
    infos.reserve (table.size());
    for (size_t id = 0; id < table.size(); ++id)
    {
        const auto& p = table[id];
        infos.push_back ({(int)id, {}, p.name, p.minValue, p.maxValue, p.defaultValue});
    }
    return infos;
}

std::vector<ParameterSnapshot> snapshotIdParameters (std::span<const float> values)
{
    std::vector<ParameterSnapshot> snapshots;
    snapshots.reserve (values.size());
    for (size_t id = 0; id < values.size(); ++id)
        snapshots.emplace_back ((int)id, juce::String(), values[id]);
    return snapshots;
}

float clampToParameter (const IdParameter& parameter, float value) noexcept
{
    return Bounded::clamp (value, parameter.minValue, parameter.maxValue);
}
} // namespace ORLUNE::Generators
