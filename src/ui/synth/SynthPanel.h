#pragma once

#include "ui/foundation/PanelBase.h"
#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessorEditor;

// The synth page (page 0): oscillators, filters and envelopes. For now the editor's placeholder of the page. Message
// thread.
class SynthPanel : public juce::Component
{
public:
    SynthPanel (MirewhelpAudioProcessorEditor&, juce::AudioProcessorValueTreeState&, PanelBase::SliderAttachments&,
                PanelBase::ButtonAttachments&, PanelBase::ComboBoxAttachments&)
    {
    }

    void paint (juce::Graphics&) override;
};
