#pragma once

#include "ui/editor/ParameterAttachmentLists.h"
#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessorEditor;

// The synth page (page 0): oscillators, filters and envelopes. For now the editor's placeholder of the page. Message
// thread.
class SynthPanel : public juce::Component
{
public:
    SynthPanel (MirewhelpAudioProcessorEditor&, juce::AudioProcessorValueTreeState&, SliderAttachmentList&,
                ButtonAttachmentList&, ComboBoxAttachmentList&)
    {
    }

    void paint (juce::Graphics&) override;
};
