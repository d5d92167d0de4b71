#pragma once

#include "ui/envelopes/AdvancedEnvelopePanel.h"
#include "ui/foundation/widgets/PanelBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;

// The four-envelope page (page 8): amplitude, filter and the two modulation envelopes in a
// 2 x 2 grid, each full envelope panel inside a titled frame. Every shape edit goes to the
// processor under the envelope's index. Message thread.
class WavetableTestPanel : public PanelBase
{
public:
    WavetableTestPanel (MirewhelpAudioProcessor& processor, MirewhelpAudioProcessorEditor& editor,
                        juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                        ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons);
    ~WavetableTestPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    MirewhelpAudioProcessor& processor;
    // Amplitude, filter, modulation 1, modulation 2.
    std::array<std::unique_ptr<AdvancedEnvelopePanel>, 4> envelopePanels;
    std::array<juce::GroupComponent, 4> groups;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableTestPanel)
};
