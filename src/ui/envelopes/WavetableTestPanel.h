#pragma once

#include "ui/editor/PlaceholderThemeTarget.h"
#include "ui/foundation/PanelBase.h"
#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;

// The four-envelope page (page 8). For now the editor's placeholder of the page, with
// stand-ins for its four envelope panels, which the editor re-themes. Message thread.
class WavetableTestPanel : public juce::Component
{
public:
    WavetableTestPanel (MirewhelpAudioProcessor&, MirewhelpAudioProcessorEditor&, juce::AudioProcessorValueTreeState&,
                        PanelBase::SliderAttachments&, PanelBase::ComboBoxAttachments&, PanelBase::ButtonAttachments&)
    {
    }

    void paint (juce::Graphics&) override;

    orlune::ui::PlaceholderThemeTarget envelopePanels[4]{{"envelopePage.envelopePanel1"},
                                                         {"envelopePage.envelopePanel2"},
                                                         {"envelopePage.envelopePanel3"},
                                                         {"envelopePage.envelopePanel4"}};
};
