/*
 * Provides a minimal generator for tests that need the interface but no real sound. Parameter
 * infos given at construction fix the ids and defaults, and later writes go to a map that
 * rendering and snapshots read. The using declarations keep the by-key overloads visible, which
 * the by-id overrides would otherwise hide.
 */
#pragma once

#include "dsp/generators/IGenerator.h"

#include <map>

namespace orlune::test
{
// A recipe that only stores parameter values, using the interface's default by-key
// operations and restore. Renders a constant equal to the value of its first parameter.
class StubRecipe : public ORLUNE::Generators::IGenerator
{
public:
    explicit StubRecipe (std::vector<ORLUNE::Generators::ParameterInfo> parameterList)
        : infos (std::move (parameterList))
    {
        // Reads infos because parameterList has been moved from by now.
        for (const auto& info : infos)
            values[info.id] = info.defaultValue;
    }

    using IGenerator::getParameterValue;
    using IGenerator::setParameter;

    void generateFrame (float, juce::AudioBuffer<float>& buffer) override
    {
        if (buffer.getNumSamples() > 0)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (0), infos.empty() ? 0.0f : values[infos[0].id],
                                               buffer.getNumSamples());
    }
    juce::String getRecipeName() const override { return "Stub"; }
    void mutate (float) override {}
    std::vector<ORLUNE::Generators::ParameterInfo> getParameterInfo() const override { return infos; }
    void setParameter (int id, float value) override
    {
        // Logged before the id is checked, so writes to unknown ids appear here although they
        // store nothing.
        writes.push_back ({id, value});
        if (values.count (id) != 0)
            values[id] = value;
    }
    // Looks before indexing: operator[] would add an unknown id to the map.
    float getParameterValue (int id) override { return values.count (id) != 0 ? values[id] : 0.0f; }
    std::vector<ORLUNE::ParameterSnapshot> getParameterSnapshots() override
    {
        std::vector<ORLUNE::ParameterSnapshot> snapshots;
        for (const auto& info : infos)
            snapshots.emplace_back (info.id, info.key, values[info.id]);
        return snapshots;
    }

    std::vector<ORLUNE::Generators::ParameterInfo> infos;
    std::map<int, float> values;
    std::vector<std::pair<int, float>> writes; // every by-id write, in order
};
} // namespace orlune::test
