#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;
class PresetManager;

// The full-window performance page. For now the editor's placeholder of the page: it keeps
// the genome view's start-up camera, read from the UI settings when it is built. Message
// thread.
class PerformancePagePanel : public juce::Component
{
public:
    PerformancePagePanel (MirewhelpAudioProcessor&, PresetManager&);

    void paint (juce::Graphics&) override;

    int startupCameraMode = 0; // 1 free camera, 0 overview
};
