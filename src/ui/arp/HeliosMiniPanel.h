#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The compact arpeggiator strip of the macro dock. For now the editor's placeholder of the
// strip with its "OPEN" slot, which asks for the full arpeggiator page. Message thread.
class HeliosMiniPanel : public juce::Component
{
public:
    explicit HeliosMiniPanel (juce::AudioProcessorValueTreeState&) {}

    void paint (juce::Graphics&) override;

    std::function<void()> onOpen;
};
