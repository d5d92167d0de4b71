#pragma once

#include "ui/editor/ParameterAttachmentLists.h"
#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;

// The four-envelope page (page 8). For now the editor's placeholder of the page. Message thread.
class WavetableTestPanel : public juce::Component
{
public:
    WavetableTestPanel (MirewhelpAudioProcessor&, MirewhelpAudioProcessorEditor&, juce::AudioProcessorValueTreeState&,
                        SliderAttachmentList&, ComboBoxAttachmentList&, ButtonAttachmentList&)
    {
    }

    void paint (juce::Graphics&) override;
};
