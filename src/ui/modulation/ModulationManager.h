#pragma once

#include "ui/modulation/ModulationInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <map>
#include <string>
#include <vector>

// The editor's cache of the active modulation routes, rebuilt from the 32 route slots: the
// five route parameters of each slot and the route-metadata properties on the root of the
// sound state. Any change of those only schedules a rebuild, so a burst of edits (a preset
// load touches all 160 route parameters) costs one rebuild and one change message.
//
// The routes sit in three maps by what they target, each vector in slot order: plain routes
// under (lane + 1) * 65536 + (destination & 0xFFFF), lane being the slot's lane for an
// FX-rack destination and -1 otherwise; grain routes under their grain selector; dynamic-EQ
// field routes under makeOrluneEQDestinationKey. Readers copy the vector they need (a
// rebuild refills the maps in place) and take emptyRoutes for a key that is absent.
//
// Message thread only, except `parameterChanged`, which may run on any thread.
class ModulationManager : public juce::AudioProcessorValueTreeState::Listener,
                          public juce::ValueTree::Listener,
                          public juce::AsyncUpdater,
                          public juce::ChangeBroadcaster
{
public:
    static constexpr int numRouteSlots = 32;

    // Listens to the state tree and to the 160 route parameters, then rebuilds once, so the
    // cache holds the current sound's routes as soon as it exists.
    explicit ModulationManager (juce::AudioProcessorValueTreeState& parameterTree);
    ~ModulationManager() override;

    // Any thread: only schedules the rebuild.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    // Schedules the rebuild for a route-metadata property of the state root; a property of a
    // child tree or any other root property does nothing.
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    // Rebuilds, then tells the listeners.
    void handleAsyncUpdate() override;

    // True for the per-slot properties a route keeps on the state root: names ending in
    // "_LANE", "_PARAM_ID", "_DISPLAY" or "_OEQ_INSTANCE_ID".
    bool isRouteMetadataProperty (const juce::Identifier& property) const;

    // Rebuilds the maps synchronously; sends no change message.
    void rebuildMap();
    // Drops a pending rebuild, rebuilds and tells the listeners now: for an edit whose result
    // the caller wants to see in the same pass of the message loop.
    void rebuildNowForUi();

    // The key of an EQ field route: the instance id's UTF-8 bytes, "#", the selector.
    static std::string makeOrluneEQDestinationKey (int eqSelector, const juce::String& instanceId);

    // Rebuilds run by every manager of this process so far (message thread).
    static int rebuildsRun() noexcept;

    juce::AudioProcessorValueTreeState& parameters;
    // Route parameter IDs by slot index (slot number - 1): "MOD7_SRC", "MOD32_OEQ_DST", ...
    std::array<juce::String, numRouteSlots> sourceParamIds;
    std::array<juce::String, numRouteSlots> destinationParamIds;
    std::array<juce::String, numRouteSlots> depthParamIds;
    std::array<juce::String, numRouteSlots> grainDestinationParamIds;
    std::array<juce::String, numRouteSlots> eqDestinationParamIds;

    std::map<int, std::vector<ModulationInfo>> routesByDestination;
    std::map<int, std::vector<ModulationInfo>> grainRoutesBySelector;
    std::map<std::string, std::vector<ModulationInfo>> eqRoutesByKey;
    const std::vector<ModulationInfo> emptyRoutes;

private:
    // The five route parameter ID tables, in the order a slot registers them.
    std::array<std::array<juce::String, numRouteSlots>*, 5> routeIdTables() noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationManager)
};
