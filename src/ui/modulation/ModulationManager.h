#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The editor's cache of the active modulation routes, rebuilt from the 32 route slots: the
// five route parameters of each slot and the route-metadata properties on the root of the
// sound state. Any change of those only schedules a rebuild, so a burst of edits (a preset
// load touches all 160 route parameters) costs one rebuild and one change message.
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

    // Rebuilds the cache synchronously; sends no change message. The route maps come with
    // the modulation routing interface; until then a rebuild only counts itself.
    void rebuildMap();

    // Rebuilds run by every manager of this process so far (message thread).
    static int rebuildsRun() noexcept;

    juce::AudioProcessorValueTreeState& parameters;
    // Route parameter IDs by slot index (slot number - 1): "MOD7_SRC", "MOD32_OEQ_DST", ...
    std::array<juce::String, numRouteSlots> sourceParamIds;
    std::array<juce::String, numRouteSlots> destinationParamIds;
    std::array<juce::String, numRouteSlots> depthParamIds;
    std::array<juce::String, numRouteSlots> grainDestinationParamIds;
    std::array<juce::String, numRouteSlots> eqDestinationParamIds;

private:
    // The five route parameter ID tables, in the order a slot registers them.
    std::array<std::array<juce::String, numRouteSlots>*, 5> routeIdTables() noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationManager)
};
