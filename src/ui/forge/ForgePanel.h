#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;

// The Dedav page (page 5). For now the editor's placeholder of the page. Message thread.
class ForgePanel : public juce::Component
{
public:
    explicit ForgePanel (MirewhelpAudioProcessor&) {}

    void paint (juce::Graphics&) override;
};
