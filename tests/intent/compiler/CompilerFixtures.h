#pragma once

#include "intent/IntentParameterCatalog.h"
#include "intent/VelmiraCandidatePlan.h"
#include "intent/compiler/OrluneCompileReport.h"
#include "intent/compiler/ParamTreeLookup.h"

#include <juce_data_structures/juce_data_structures.h>

#include <initializer_list>
#include <limits>
#include <utility>

// Small sound states and catalogue rows for the patch compiler's tests.
namespace orlune::test
{
// A "PARAMS_V2" tree with one PARAM child {id, value} per pair, in order.
inline juce::ValueTree makeSeedState (std::initializer_list<std::pair<const char*, double>> params)
{
    juce::ValueTree state ("PARAMS_V2");
    for (const auto& [id, value] : params)
    {
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", id, nullptr);
        child.setProperty ("value", value, nullptr);
        state.appendChild (child, nullptr);
    }
    return state;
}

// The approved catalogue's row for the id (the test fails loudly on a miss).
inline intent::IntentApprovedParameter approvedRow (const juce::String& id)
{
    static const intent::IntentParameterCatalog catalog;
    const auto row = catalog.find (id);
    jassert (row.has_value());
    return row.value_or (intent::IntentApprovedParameter{});
}

// Sets a parameter of a sound-state tree where the compiler reads it, adding a PARAM child
// when the tree has none.
inline void setParam (juce::ValueTree& state, const juce::String& id, float value)
{
    if (auto child = intent::findParamChild (state, id); child.isValid())
        intent::writeParamChildValue (child, value);
    else
        state.appendChild (intent::makeParamChild (id, value), nullptr);
}

inline void setRoute (juce::ValueTree& state, int slot, int source, int destination, float depth)
{
    const auto prefix = "MOD" + juce::String (slot) + "_";
    setParam (state, prefix + "SRC", static_cast<float> (source));
    setParam (state, prefix + "DST", static_cast<float> (destination));
    setParam (state, prefix + "DEPTH", depth);
}

// A candidate on which every one of the 32 destinations can move audibly: both oscillators
// sound through wavetable engines with unison and warp, LFO 1..4 drive routes, and the
// classic rack (no chain tree) has its distortion, delay and reverb open.
inline juce::ValueTree readyState()
{
    auto state = makeSeedState ({{"FILTER1_CUTOFF", 1000.0f},   {"FILTER1_RESONANCE", 0.2f},  {"FILTER1_DRIVE", 0.2f},
                              {"FILTER2_CUTOFF", 2000.0f},   {"FILTER2_RESONANCE", 0.2f},  {"FILTER2_DRIVE", 0.2f},
                              {"FILTER_BALANCE", 0.5f},      {"MIX", 0.5f},                {"SUB_LEVEL", 0.2f},
                              {"NOISE_LEVEL", 0.1f},         {"OSC1_LEVEL", 0.8f},         {"OSC2_LEVEL", 0.8f},
                              {"OSC1_FINE", 0.0f},           {"OSC2_FINE", 0.0f},          {"OSC1_UNISON_VOICES", 4.0f},
                              {"OSC2_UNISON_VOICES", 4.0f},  {"OSC1_UNISON_DETUNE", 0.2f}, {"OSC1_UNISON_SPREAD", 0.2f},
                              {"OSC2_UNISON_DETUNE", 0.2f},  {"OSC2_UNISON_SPREAD", 0.2f}, {"OSC1_ENGINE_TYPE", 1.0f},
                              {"OSC2_ENGINE_TYPE", 1.0f},    {"OSC1_WT_POSITION", 0.2f},   {"OSC2_WT_POSITION", 0.2f},
                              {"OSC1_WARP_MODE", 1.0f},      {"OSC2_WARP_MODE", 1.0f},     {"OSC1_WARP_AMOUNT", 0.1f},
                              {"OSC2_WARP_AMOUNT", 0.1f},    {"DIST_DRIVE", 2.0f},         {"DIST_MIX", 0.3f},
                              {"DELAY_FEEDBACK", 0.4f},      {"DELAY_MIX", 0.3f},          {"REVERB_MIX", 0.3f},
                              {"REVERB_WIDTH", 0.5f},        {"REVERB_BYPASS", 0.0f},      {"LFO1_RATE", 2.0f},
                              {"LFO2_RATE", 2.0f},           {"LFO3_RATE", 2.0f},          {"LFO4_RATE", 2.0f}});
    for (int lfo = 1; lfo <= 4; ++lfo)
        setRoute (state, lfo, lfo, 8, 0.2f);
    return state;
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

// The parameter's stored value, NaN when the state does not hold it.
inline float paramValue (const juce::ValueTree& state, const juce::String& id)
{
    return intent::readNativeParamValue (state, id).value_or (std::numeric_limits<float>::quiet_NaN());
}
} // namespace orlune::test
