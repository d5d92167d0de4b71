#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;

// The footer of the matrix page with its clusters of modulation destinations. For now it
// only knows whether its clusters were built; they come with the modulation routing
// interface. Message thread.
class ModulationFooter : public juce::Component
{
public:
    explicit ModulationFooter (MirewhelpAudioProcessor&) {}

    void buildClusters() { clustersBuilt = true; }

    bool clustersBuilt = false;
};
