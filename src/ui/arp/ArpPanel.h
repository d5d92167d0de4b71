#pragma once

#include "ui/foundation/PanelBase.h"
#include <juce_gui_basics/juce_gui_basics.h>

// The arpeggiator page (page 2): step matrix and step inspector. For now the editor's placeholder of the page. Message
// thread.
class ArpPanel : public juce::Component
{
public:
    ArpPanel (juce::AudioProcessorValueTreeState&, PanelBase::SliderAttachments&, PanelBase::ButtonAttachments&,
              PanelBase::ComboBoxAttachments&)
    {
    }

    void paint (juce::Graphics&) override;
};
