#pragma once

#include "ui/editor/PlaceholderThemeTarget.h"
#include "ui/foundation/PanelBase.h"
#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessorEditor;

// The FX page (page 3), host of the FX rack panel. For now the editor's placeholder of the
// page, with a stand-in for the rack panel the editor re-themes. Message thread.
class RD_Panel2 : public PanelBase
{
public:
    RD_Panel2 (MirewhelpAudioProcessorEditor&, juce::AudioProcessorValueTreeState& parameters,
               SliderAttachments& sliders, ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons)
        : PanelBase (parameters, sliders, comboBoxes, buttons)
    {
    }

    void paint (juce::Graphics&) override;

    orlune::ui::PlaceholderThemeTarget rackPanel{"rdPanel2.rackPanel"};
};
