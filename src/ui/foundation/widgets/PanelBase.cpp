/*
 * Configures controls that a subclass owns and binds them to parameters. Each setup call makes the
 * control visible in this panel, sets its look or items, and then appends an attachment to the
 * list passed to the constructor. The panel keeps only references to the tree and the lists, so
 * they must outlive it.
 */
#include "ui/foundation/widgets/PanelBase.h"

#include "ui/panels/ModulatableKnob.h"

PanelBase::PanelBase (juce::AudioProcessorValueTreeState& tree, SliderAttachments& sliders,
                      ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons)
    : valueTreeState (tree)
    , sliderAttachments (sliders)
    , comboBoxAttachments (comboBoxes)
    , buttonAttachments (buttons)
{
}

// Owns nothing: the attachments belong to the editor's lists.
PanelBase::~PanelBase() = default;

juce::StringArray PanelBase::choiceNames (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId)
{
    // The cast yields null both for an id the tree does not know and for a parameter of another
    // type, so both end in the empty list.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameters.getParameter (parameterId)))
        return choice->choices;
    return {};
}

void PanelBase::setupRotarySlider (juce::Slider& slider, juce::Label& label, const juce::String& labelText,
                                   bool hasTextBox, const char* parameterId)
{
    addAndMakeVisible (slider);
    addAndMakeVisible (label);

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    if (hasTextBox)
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, 20);
    else
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);

    setupLabel (label, labelText);

    const auto id = juce::String::fromUTF8 (parameterId != nullptr ? parameterId : "");
    // The list grows by one entry even when the id matches no parameter.
    sliderAttachments.push_back (
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (valueTreeState, id, slider));

    // Other sliders fail this cast and are left as they are.
    if (auto* knob = dynamic_cast<ModulatableKnob*> (&slider))
        knob->setParameterTarget (id, labelText);
}

void PanelBase::setupLabel (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setFont (juce::Font (12.0f, juce::Font::plain));
}

void PanelBase::setupComboBox (juce::ComboBox& comboBox, const juce::StringArray& items, int, const char* parameterId)
{
    addAndMakeVisible (comboBox);
    // Ids start at 1 because a combo box reserves 0 for "nothing selected". The items must be in
    // place before the attachment is made: it selects the current choice at once, and it maps the
    // parameter's 0..1 range over the number of items, so with four items 1.0 selects the last.
    comboBox.addItemList (items, 1);

    const auto id = juce::String::fromUTF8 (parameterId != nullptr ? parameterId : "");
    comboBoxAttachments.push_back (
        std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (valueTreeState, id, comboBox));
}

void PanelBase::setupComboBox (juce::ComboBox& comboBox, const juce::StringArray& items, const char* parameterId)
{
    setupComboBox (comboBox, items, 0, parameterId);
}
