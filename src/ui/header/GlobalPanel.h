#pragma once

#include "ui/foundation/PanelBase.h"
#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;

// The global page (page 4): logo, oversampling and the LFO hub. For now the editor's placeholder of the page. Message
// thread.
class GlobalPanel : public juce::Component
{
public:
    GlobalPanel (MirewhelpAudioProcessor&, MirewhelpAudioProcessorEditor&, juce::AudioProcessorValueTreeState&,
                 PanelBase::SliderAttachments&, PanelBase::ComboBoxAttachments&, PanelBase::ButtonAttachments&)
    {
    }

    void paint (juce::Graphics&) override;
};
