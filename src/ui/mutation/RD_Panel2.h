#pragma once

#include "ui/foundation/widgets/PanelBase.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MirewhelpAudioProcessorEditor;
namespace Zuzorudiv
{
class ZuzorudivPanel;
}

// The FX page (page 3): a black host that gives the FX rack panel its whole bounds. Message
// thread.
class RD_Panel2 : public PanelBase
{
public:
    RD_Panel2 (MirewhelpAudioProcessorEditor&, juce::AudioProcessorValueTreeState& parameters,
               SliderAttachments& sliders, ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons);
    ~RD_Panel2() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Takes the rack panel and shows it.
    void setRackPanel (std::unique_ptr<Zuzorudiv::ZuzorudivPanel> panel);

    MirewhelpAudioProcessorEditor& editor;
    std::unique_ptr<Zuzorudiv::ZuzorudivPanel> rackPanel;
};
