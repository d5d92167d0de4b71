#pragma once

#include "ui/editor/ParameterAttachmentLists.h"
#include <juce_gui_basics/juce_gui_basics.h>

// The arpeggiator page (page 2): step matrix and step inspector. For now the editor's placeholder of the page. Message
// thread.
class ArpPanel : public juce::Component
{
public:
    ArpPanel (juce::AudioProcessorValueTreeState&, SliderAttachmentList&, ButtonAttachmentList&,
              ComboBoxAttachmentList&)
    {
    }

    void paint (juce::Graphics&) override;
};
