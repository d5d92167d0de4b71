#pragma once

#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Route slots and dynamic-EQ owners set up by hand in a processor's sound state, for tests of
// the modulation interface. Message thread.
namespace orlune::test::ui
{
// "MOD" + (slot + 1) + suffix, e.g. routeId (0, "_SRC") is "MOD1_SRC".
inline juce::String routeId (int slot, const char* suffix)
{
    return "MOD" + juce::String (slot + 1) + suffix;
}

// A route parameter's index or value in its own units (a depth -1..1).
inline float routeValue (MirewhelpAudioProcessor& processor, int slot, const char* suffix)
{
    auto* parameter = processor.getValueTreeState().getParameter (routeId (slot, suffix));
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : -99.0f;
}

inline void setRouteValue (MirewhelpAudioProcessor& processor, int slot, const char* suffix, float value)
{
    if (auto* parameter = processor.getValueTreeState().getParameter (routeId (slot, suffix)))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// A root property of the slot ("_LANE", "_PARAM_ID", ...); void when absent.
inline juce::var routeProperty (MirewhelpAudioProcessor& processor, int slot, const char* suffix)
{
    return processor.getValueTreeState().state.getProperty (routeId (slot, suffix));
}

inline void setRouteProperty (MirewhelpAudioProcessor& processor, int slot, const char* suffix, const juce::var& v)
{
    processor.getValueTreeState().state.setProperty (routeId (slot, suffix), v, nullptr);
}

// Sets every route parameter of slot 0..31 to the values given (depth in its own units).
inline void setRoute (MirewhelpAudioProcessor& processor, int slot, int source, int destination, int grain = 0,
                      int eq = 0, float depth = 0.0f)
{
    setRouteValue (processor, slot, "_DEPTH", depth);
    setRouteValue (processor, slot, "_DST", (float)destination);
    setRouteValue (processor, slot, "_GRAIN_DST", (float)grain);
    setRouteValue (processor, slot, "_OEQ_DST", (float)eq);
    setRouteValue (processor, slot, "_SRC", (float)source);
}

// A dynamic-EQ owner written straight into the sound state: its chain "Slot" on `slotLane`
// and its "ModuleState" on `moduleLane`. The processor's route bank does not know it, so a
// route can be classified against it but the processor refuses to bind one to it.
inline void addStateOnlyEqOwner (juce::ValueTree state, const juce::String& instanceId, int slotLane,
                                 int moduleLane, const juce::String& type = "OrluneEQ")
{
    auto chain = state.getOrCreateChildWithName ("ZuzorudivChain", nullptr);
    auto moduleStates = state.getOrCreateChildWithName ("ZuzorudivModuleStates", nullptr);
    juce::ValueTree slot ("Slot");
    slot.setProperty ("type", type, nullptr);
    slot.setProperty ("namespaceLane", slotLane, nullptr);
    slot.setProperty ("oeqInstanceId", instanceId, nullptr);
    chain.appendChild (slot, nullptr);
    juce::ValueTree moduleState ("ModuleState");
    moduleState.setProperty ("type", type, nullptr);
    moduleState.setProperty ("namespaceLane", moduleLane, nullptr);
    moduleState.setProperty ("oeqInstanceId", instanceId, nullptr);
    moduleStates.appendChild (moduleState, nullptr);
}
} // namespace orlune::test::ui

namespace orlune::test::ui
{
// Every route parameter's value and every route property of the root, as one text: equal
// texts mean no route slot was written.
inline juce::String describeRouteSlots (MirewhelpAudioProcessor& processor)
{
    juce::StringArray lines;
    for (int slot = 0; slot < 32; ++slot)
        for (const char* suffix : {"_SRC", "_DST", "_DEPTH", "_GRAIN_DST", "_OEQ_DST"})
            lines.add (routeId (slot, suffix) + "=" + juce::String (routeValue (processor, slot, suffix)));
    const auto& state = processor.getValueTreeState().state;
    for (int i = 0; i < state.getNumProperties(); ++i)
        if (const auto name = state.getPropertyName (i).toString(); name.startsWith ("MOD"))
            lines.add (name + ":" + state.getProperty (name).toString());
    lines.sort (false);
    return lines.joinIntoString ("\n");
}
} // namespace orlune::test::ui
