#pragma once

#include "ui/editor/ParameterAttachmentLists.h"
#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessorEditor;

// The FX page (page 3), host of the FX rack panel. For now the editor's placeholder of the page. Message thread.
class RD_Panel2 : public juce::Component
{
public:
    RD_Panel2 (MirewhelpAudioProcessorEditor&, juce::AudioProcessorValueTreeState&, SliderAttachmentList&,
               ComboBoxAttachmentList&, ButtonAttachmentList&)
    {
    }

    void paint (juce::Graphics&) override;
};
