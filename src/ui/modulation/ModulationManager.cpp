#include "ui/modulation/ModulationManager.h"

namespace
{
int rebuildCounter = 0;
} // namespace

ModulationManager::ModulationManager (juce::AudioProcessorValueTreeState& parameterTree)
    : parameters (parameterTree)
{
    for (int slot = 0; slot < numRouteSlots; ++slot)
    {
        const auto prefix = "MOD" + juce::String (slot + 1);
        sourceParamIds[(size_t)slot] = prefix + "_SRC";
        destinationParamIds[(size_t)slot] = prefix + "_DST";
        depthParamIds[(size_t)slot] = prefix + "_DEPTH";
        grainDestinationParamIds[(size_t)slot] = prefix + "_GRAIN_DST";
        eqDestinationParamIds[(size_t)slot] = prefix + "_OEQ_DST";
    }

    parameters.state.addListener (this);
    for (int slot = 0; slot < numRouteSlots; ++slot)
        for (auto* table : routeIdTables())
            parameters.addParameterListener ((*table)[(size_t)slot], this);

    rebuildMap();
}

ModulationManager::~ModulationManager()
{
    cancelPendingUpdate();
    parameters.state.removeListener (this);
    for (int slot = 0; slot < numRouteSlots; ++slot)
        for (auto* table : routeIdTables())
            parameters.removeParameterListener ((*table)[(size_t)slot], this);
}

std::array<std::array<juce::String, ModulationManager::numRouteSlots>*, 5> ModulationManager::routeIdTables() noexcept
{
    return {&sourceParamIds, &destinationParamIds, &depthParamIds, &grainDestinationParamIds, &eqDestinationParamIds};
}

void ModulationManager::parameterChanged (const juce::String&, float)
{
    triggerAsyncUpdate();
}

void ModulationManager::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree == parameters.state && isRouteMetadataProperty (property))
        triggerAsyncUpdate();
}

void ModulationManager::handleAsyncUpdate()
{
    rebuildMap();
    sendChangeMessage();
}

bool ModulationManager::isRouteMetadataProperty (const juce::Identifier& property) const
{
    const auto& name = property.toString();
    return name.endsWith ("_LANE") || name.endsWith ("_PARAM_ID") || name.endsWith ("_DISPLAY") ||
           name.endsWith ("_OEQ_INSTANCE_ID");
}

void ModulationManager::rebuildMap()
{
    JUCE_ASSERT_MESSAGE_THREAD
    ++rebuildCounter;
}

int ModulationManager::rebuildsRun() noexcept
{
    return rebuildCounter;
}
