#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;

// The on-screen keyboard band under the pages. For now the editor's placeholder of the
// keyboard; it runs no timer until its key lights give one work. Message thread.
class OrluneKeyboard : public juce::Component
{
public:
    explicit OrluneKeyboard (MirewhelpAudioProcessor&) {}

    void paint (juce::Graphics&) override;
};
