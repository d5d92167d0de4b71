#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;

// The mutation page (page 7). For now the editor's placeholder of the page. Message thread.
class RD_Panel : public juce::Component
{
public:
    explicit RD_Panel (MirewhelpAudioProcessor&) {}

    void paint (juce::Graphics&) override;
};
