#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;
class PresetManager;

// The full-window performance page. For now the editor's placeholder of the page. Message thread.
class PerformancePagePanel : public juce::Component
{
public:
    PerformancePagePanel (MirewhelpAudioProcessor&, PresetManager&) {}

    void paint (juce::Graphics&) override;
};
