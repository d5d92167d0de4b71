#include "ui/arp/HeliosMiniPanel.h"

namespace
{
const juce::Colour stripText (0xFFDBE9FF);

// The choice names of a choice parameter, or nothing for any other kind.
juce::StringArray choiceNames (juce::AudioProcessorValueTreeState& parameters, const char* parameterId)
{
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameters.getParameter (parameterId)))
        return choice->choices;
    return {};
}
} // namespace

HeliosMiniPanel::HeliosMiniPanel (juce::AudioProcessorValueTreeState& parameters)
{
    arpToggle.setClickingTogglesState (true);
    arpToggle.setColour (juce::ToggleButton::textColourId, stripText);
    arpToggle.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xFF2B6FFF));
    arpToggle.setColour (juce::ToggleButton::tickDisabledColourId, juce::Colour (0xFF101827));
    addAndMakeVisible (arpToggle);
    arpAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, "ARP_ON", arpToggle);

    for (auto [box, parameterId] : {std::pair{&modeBox, "ARP_MODE"}, std::pair{&rateBox, "ARP_RATE_SYNC"}})
    {
        box->setJustificationType (juce::Justification::centredLeft);
        box->addItemList (choiceNames (parameters, parameterId), 1);
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xFF0F1724));
        box->setColour (juce::ComboBox::outlineColourId, juce::Colour (0x55C6D6FF));
        box->setColour (juce::ComboBox::textColourId, stripText);
        addAndMakeVisible (*box);
        boxAttachments.push_back (
            std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (parameters, parameterId, *box));
    }

    for (auto [knob, parameterId] :
         {std::pair{&gateKnob, "ARP_GATE"}, std::pair{&swingKnob, "ARP_SWING"}, std::pair{&octavesKnob, "ARP_OCTAVES"}})
    {
        knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        addAndMakeVisible (*knob);
        knobAttachments.push_back (
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, parameterId, *knob));
    }

    octavesLabel.setText ("OCT", juce::dontSendNotification);
    octavesLabel.setJustificationType (juce::Justification::centredLeft);
    octavesLabel.setFont (juce::Font (10.0f, juce::Font::bold));
    octavesLabel.setColour (juce::Label::textColourId, juce::Colour (0xFFD7ECFF));
    addAndMakeVisible (octavesLabel);

    openButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF141E30));
    openButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFF1D2A42));
    openButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFCFE4FF));
    openButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFCFE4FF));
    openButton.onClick = [this]
    {
        if (onOpen)
            onOpen();
    };
    addAndMakeVisible (openButton);
}

HeliosMiniPanel::~HeliosMiniPanel() = default;

void HeliosMiniPanel::resized()
{
    // Three rows: switch and OPEN, the two boxes, the three knobs with the octave caption.
    auto area = getLocalBounds().reduced (4);
    const int rowHeight = juce::jmax (area.getHeight() / 4, 1);

    auto top = area.removeFromTop (rowHeight);
    openButton.setBounds (top.removeFromRight (juce::jmin (52, top.getWidth() / 2)));
    arpToggle.setBounds (top);

    auto boxes = area.removeFromTop (rowHeight).reduced (0, 1);
    modeBox.setBounds (boxes.removeFromLeft (boxes.getWidth() / 2).reduced (1, 0));
    rateBox.setBounds (boxes.reduced (1, 0));

    auto captions = area.removeFromBottom (juce::jmin (12, area.getHeight()));
    const int knobWidth = area.getWidth() / 3;
    gateKnob.setBounds (area.removeFromLeft (knobWidth));
    swingKnob.setBounds (area.removeFromLeft (knobWidth));
    octavesKnob.setBounds (area);
    octavesLabel.setBounds (captions.withTrimmedLeft (2 * knobWidth));
}
