#pragma once

#include "intent/VelmiraCandidatePlan.h"

#include <juce_data_structures/juce_data_structures.h>

#include <initializer_list>
#include <utility>

namespace orlune::test
{
// Sets a parameter of a sound-state tree the way stored states hold it: a PARAM child with
// "id" and "value", added when missing.
inline void setParam (juce::ValueTree& state, const juce::String& id, float value)
{
    for (auto child : state)
        if (child.getProperty ("id").toString() == id)
        {
            child.setProperty ("value", static_cast<double> (value), nullptr);
            return;
        }
    juce::ValueTree child ("PARAM");
    child.setProperty ("id", id, nullptr);
    child.setProperty ("value", static_cast<double> (value), nullptr);
    state.appendChild (child, nullptr);
}

inline juce::ValueTree paramState (std::initializer_list<std::pair<const char*, float>> values)
{
    juce::ValueTree state ("PARAMS_V2");
    for (const auto& [id, value] : values)
        setParam (state, id, value);
    return state;
}

inline void setRoute (juce::ValueTree& state, int slot, int source, int destination, float depth)
{
    const auto prefix = "MOD" + juce::String (slot) + "_";
    setParam (state, prefix + "SRC", static_cast<float> (source));
    setParam (state, prefix + "DST", static_cast<float> (destination));
    setParam (state, prefix + "DEPTH", depth);
}

// An enabled serial dual filter: an "lp12" A and a "bp12" B in the role "tone".
inline intent::VelmiraFilterCorePlan dualFilterPlan()
{
    intent::VelmiraFilterCorePlan plan;
    plan.enabled = true;
    plan.filterA.active = true;
    plan.filterA.role = "body";
    plan.filterA.model = "lp12";
    plan.filterB.active = true;
    plan.filterB.role = "tone";
    plan.filterB.model = "bp12";
    plan.balance = 0.55f;
    return plan;
}
} // namespace orlune::test
