#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The compact arpeggiator strip of the macro dock: the octaves knob with its "OCT" caption
// and "OPEN" (which asks for the full arpeggiator page) on top; the "ARP" switch, the mode
// and rate boxes and the gate and swing knobs below. It keeps its own parameter attachments
// and paints in fixed colours, whatever the theme. A strip narrower than 324 × 82 squeezes
// the rightmost controls of a row to nothing. Message thread.
class HeliosMiniPanel : public juce::Component
{
public:
    explicit HeliosMiniPanel (juce::AudioProcessorValueTreeState& parameters);
    ~HeliosMiniPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Filled by the editor: opens the arpeggiator page.
    std::function<void()> onOpen;

    // The caption's look: JUCE's, which draws a label in the label's own colours (the themed
    // look would give "OCT" the theme's text colour, dark on the dark slab in a light theme).
    juce::LookAndFeel_V4 captionLook;

    // The members are declared so that they go in the strip's teardown order: the
    // attachments first (octaves, swing, gate, rate, mode, power), then the controls.
    juce::Label octavesLabel;
    juce::ToggleButton arpToggle{"ARP"};
    juce::ComboBox modeBox;
    juce::ComboBox rateBox;
    juce::Slider gateKnob, swingKnob, octavesKnob;
    juce::TextButton openButton{"OPEN"};

private:
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    std::unique_ptr<ButtonAttachment> arpAttachment;
    std::unique_ptr<ComboBoxAttachment> modeAttachment, rateAttachment;
    std::unique_ptr<SliderAttachment> gateAttachment, swingAttachment, octavesAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeliosMiniPanel)
};
