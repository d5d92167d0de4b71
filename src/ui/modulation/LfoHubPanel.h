#pragma once

#include "ui/foundation/PanelBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessorEditor;

// The hub of the eight global LFOs. Layout mode 1 is the global page's full-size layout (two
// pages of four LFO modules); the synth page uses mode 0. For now it keeps its layout mode;
// the LFO modules come with the LFO hub. Message thread.
class LfoHubPanel : public PanelBase
{
public:
    enum class LayoutMode
    {
        Compact = 0,
        FullPage = 1,
    };

    LfoHubPanel (juce::AudioProcessor&, MirewhelpAudioProcessorEditor&, juce::AudioProcessorValueTreeState& parameters,
                 SliderAttachments& sliders, ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons,
                 LayoutMode mode)
        : PanelBase (parameters, sliders, comboBoxes, buttons)
        , layoutMode (mode)
    {
    }

    const LayoutMode layoutMode;
};
