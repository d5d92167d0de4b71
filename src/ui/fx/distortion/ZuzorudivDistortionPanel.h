#pragma once

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/widgets/PanelBase.h"
#include "ui/fx/shared/ZuzorudivFXModuleBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include "ui/foundation/timing/ShowingTimer.h"

class ModulatableKnob;

namespace Zuzorudiv
{
class DistortionScope;

// The distortion module's card: under the shared header an algorithm box, the transfer-curve
// scope, the modulatable drive, tone and mix knobs and, in the expanded view only, the bits
// and downsample knobs of BitCrush or the rate and downsample knobs of RateReduce. Every
// control binds to the lane's distortion parameters. A 33 ms timer copies the knobs, the
// algorithm and the bypass state into the scope. The panel draws nothing itself. Message thread.
class ZuzorudivDistortionPanel : public ZuzorudivFXModuleBase,
                                 public OrluneUI::ShowingTimer,
                                 public juce::ComboBox::Listener
{
public:
    // The algorithm box's look: the themed look as it is, loaded with the panel's theme.
    class DistortionMenuLNF : public CustomLookAndFeel
    {
    };

    static constexpr int timerIntervalMs = 33;

    // The attachment lists are the card's; the panel keeps its own attachments.
    ZuzorudivDistortionPanel (MirewhelpAudioProcessorEditor& editor, juce::AudioProcessorValueTreeState& parameters,
                              int lane, PanelBase::SliderAttachments& sliderAttachments,
                              PanelBase::ComboBoxAttachments& comboBoxAttachments,
                              PanelBase::ButtonAttachments& buttonAttachments);
    ~ZuzorudivDistortionPanel() override;

    void applyThemeDescriptor (const ThemeDescriptor& descriptor) override;
    void layoutControls() override;
    void comboBoxChanged (juce::ComboBox* box) override;
    // Idles while the panel is not showing.
    void timerCallback() override;

    // The theme of a key, or the registry's first one for a key it does not hold.
    static const ThemeDescriptor& themeForKey (const juce::String& key);

    DistortionMenuLNF menuLookAndFeel;
    std::unique_ptr<DistortionScope> scope;
    juce::ComboBox algorithmBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> algorithmAttachment;
    std::unique_ptr<ModulatableKnob> driveKnob, toneKnob, mixKnob;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> driveAttachment, toneAttachment,
        mixAttachment;
    juce::Label driveLabel, toneLabel, mixLabel;
    std::unique_ptr<juce::Slider> bitsKnob, rateKnob, downsampleKnob;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> bitsAttachment, rateAttachment,
        downsampleAttachment;
    juce::Label bitsLabel, rateLabel, downsampleLabel;

private:
    void updateControlVisibility();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuzorudivDistortionPanel)
};
} // namespace Zuzorudiv
