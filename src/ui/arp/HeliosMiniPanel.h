#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The compact arpeggiator strip of the macro dock: the "ARP" switch, the mode and rate boxes,
// gate, swing and octave knobs, and "OPEN", which asks for the full arpeggiator page. The
// strip keeps its own parameter attachments. Message thread.
class HeliosMiniPanel : public juce::Component
{
public:
    explicit HeliosMiniPanel (juce::AudioProcessorValueTreeState& parameters);
    ~HeliosMiniPanel() override;

    void resized() override;

    // Filled by the editor: opens the arpeggiator page.
    std::function<void()> onOpen;

    juce::ToggleButton arpToggle{"ARP"};
    juce::ComboBox modeBox;
    juce::ComboBox rateBox;
    juce::Slider gateKnob, swingKnob, octavesKnob;
    juce::Label octavesLabel;
    juce::TextButton openButton{"OPEN"};

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> arpAttachment;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> boxAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> knobAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeliosMiniPanel)
};
