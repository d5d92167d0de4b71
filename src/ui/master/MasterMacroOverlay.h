#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;

// The macro strip of the macro dock (eight macro orbs). For now the editor's placeholder of the strip. Message thread.
class MasterMacroOverlay : public juce::Component
{
public:
    explicit MasterMacroOverlay (MirewhelpAudioProcessor&) {}

    void paint (juce::Graphics&) override;
};
