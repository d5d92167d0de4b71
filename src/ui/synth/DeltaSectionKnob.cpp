/*
 * Builds and wires one Delta section knob, attaching it to its parameter last because creating the
 * attachment sets the knob's range and value from the parameter.
 */
#include "ui/synth/DeltaSectionKnob.h"

#include "ui/editor/PluginEditor.h"
#include "ui/panels/ModulatableKnob.h"

void addDeltaSectionKnob (juce::Component& section, std::unique_ptr<ModulatableKnob>& slot,
                          MirewhelpAudioProcessorEditor& editor, juce::AudioProcessorValueTreeState& parameters,
                          PanelBase::SliderAttachments& attachments, const juce::String& parameterId, int destination,
                          const juce::String& tooltip, const juce::String& targetName)
{
    // Filling a slot that already holds a knob destroys that knob, so an attachment to it has to
    // be gone before this call.
    slot = std::make_unique<ModulatableKnob> (editor, destination, -1, juce::String(), juce::String(), 0);
    auto& knob = *slot;
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setTooltip (tooltip);
    knob.setParameterTarget (parameterId, targetName);
    knob.setLookAndFeel (&editor.getLookAndFeel());
    section.addAndMakeVisible (knob);
    // The attachment refers to the knob without owning it, so it must be destroyed before the knob
    // in the slot.
    attachments.push_back (
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, parameterId, knob));
}
