#pragma once

#include "ui/foundation/widgets/PanelBase.h"
#include "ui/fx/shared/ZuzorudivFXModuleBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class ModulatableKnob;

namespace Zuzorudiv
{
class EQResponseDisplay;

// The three-band EQ module's card: the response display over (compact) or beside (expanded)
// the modulatable knobs of the lane's low, mid and high gains, with the mid frequency and the
// mid Q added in the expanded view. Each knob has its caption below it. The display repaints
// itself; the panel has no timer. Message thread.
class ZuzorudivEQPanel : public ZuzorudivFXModuleBase
{
public:
    enum Knob
    {
        lowGainKnob,
        midFreqKnob,
        midGainKnob,
        highGainKnob,
        midQKnob,
        numKnobs
    };

    // The attachment lists are the card's; the panel keeps its own attachments.
    ZuzorudivEQPanel (MirewhelpAudioProcessorEditor& editor, juce::AudioProcessorValueTreeState& parameters, int lane,
                      PanelBase::SliderAttachments& sliderAttachments,
                      PanelBase::ComboBoxAttachments& comboBoxAttachments,
                      PanelBase::ButtonAttachments& buttonAttachments);
    ~ZuzorudivEQPanel() override;

    void paint (juce::Graphics&) override;
    void layoutControls() override;

    juce::AudioProcessorValueTreeState& parameters;
    std::array<std::unique_ptr<ModulatableKnob>, numKnobs> knobs;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numKnobs> sliderAttachments;
    std::array<juce::Label, numKnobs> captions;
    std::unique_ptr<EQResponseDisplay> display;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuzorudivEQPanel)
};
} // namespace Zuzorudiv
