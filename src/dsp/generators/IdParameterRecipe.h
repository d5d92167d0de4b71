#pragma once

#include "dsp/generators/IGenerator.h"
#include "dsp/generators/IdParameterTable.h"

#include <array>
#include <cmath>
#include <span>

namespace ORLUNE::Generators
{
// A recipe whose Count parameters are a plain array of values addressed by id only: ids firstId
// .. firstId + Count - 1 in table order, empty keys, one snapshot per parameter, snapshots
// restored by id with their keys ignored. Every value starts at its table default. A finite write
// to a known id goes to store, which keeps it as given unless the recipe rounds or watches its
// values; writes that are not finite and unknown ids are ignored, and unknown ids read 0.
template <size_t Count>
class IdParameterRecipe : public IGenerator
{
public:
    std::vector<ParameterInfo> getParameterInfo() const override { return describeIdParameters (table, firstId); }

    void setParameter (int id, float newValue) override
    {
        if (holds (id) && std::isfinite (newValue))
            store (id, newValue);
    }

    float getParameterValue (int id) override { return holds (id) ? value (id) : 0.0f; }

    std::vector<ParameterSnapshot> getParameterSnapshots() override { return snapshotIdParameters (values, firstId); }

    void setParametersFromSnapshots (const std::vector<ParameterSnapshot>& snapshots) override
    {
        for (const auto& snapshot : snapshots)
            setParameter (snapshot.id, snapshot.value);
    }

    using IGenerator::getParameterValue;
    using IGenerator::setParameter;

protected:
    IdParameterRecipe (std::span<const IdParameter, Count> parameterTable, int firstParameterId) noexcept
        : table (parameterTable)
        , firstId (firstParameterId)
    {
        for (size_t i = 0; i < Count; ++i)
            values[i] = table[i].defaultValue;
    }

    // Keeps a finite write to a known id.
    virtual void store (int id, float newValue) { value (id) = newValue; }

    float value (int id) const noexcept { return values[(size_t)(id - firstId)]; }
    // The stored value limited to the parameter's range, for the values that set a level: the
    // recipes store writes as given, and a value past its range's end can be an unbounded gain.
    float valueInRange (int id) const noexcept { return clampToParameter (table[(size_t)(id - firstId)], value (id)); }
    float& value (int id) noexcept { return values[(size_t)(id - firstId)]; }

private:
    bool holds (int id) const noexcept { return id >= firstId && id < firstId + (int)Count; }

    std::span<const IdParameter, Count> table;
    int firstId;
    std::array<float, Count> values{};
};
} // namespace ORLUNE::Generators
