/*
 * Builds a strip of parameter-bound controls, lays it out and paints its backing. The constructor
 * sends each box and knob through a helper that styles it, adds it to the strip and hands back an
 * attachment, which the panel stores because the link lasts only as long as that object. After
 * that, values pass between control and parameter through the attachments. Layout and painting
 * read the component's size, not any parameter's value.
 */
#include "ui/arp/HeliosMiniPanel.h"

#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/widgets/PanelBase.h"

namespace
{
const juce::Colour stripText (0xFFDBE9FFu);

// The list is filled before the attachment is made, because the attachment selects the current
// choice at once and scales by the item count. With four items, the third (index 2) stands for the
// normalised value 2 / 3. The box must outlive the returned attachment.
std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>
    setUpChoiceBox (juce::Component& strip, juce::ComboBox& box, juce::AudioProcessorValueTreeState& parameters,
                    const char* parameterId)
{
    strip.addAndMakeVisible (box);
    // Ids start at 1 because a ComboBox keeps 0 for "nothing selected".
    box.addItemList (PanelBase::choiceNames (parameters, parameterId), 1);
    box.setJustificationType (juce::Justification::centredLeft);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xFF0F1724u));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0x55C6D6FFu));
    box.setColour (juce::ComboBox::textColourId, stripText);
    return std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (parameters, parameterId, box);
}

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
    setUpKnob (juce::Component& strip, juce::Slider& knob, juce::AudioProcessorValueTreeState& parameters,
               const char* parameterId)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // Provisional: the attachment imposes the parameter's own range.
    knob.setRange (0.0, 1.0);
    // Angles run clockwise from the top: 207 degrees to 513, a sweep of 306 that leaves a
    // 54-degree gap centred on the bottom. The final true stops a drag at either end instead of
    // letting it wrap round.
    knob.setRotaryParameters (1.15f * juce::MathConstants<float>::pi, 2.85f * juce::MathConstants<float>::pi, true);
    strip.addAndMakeVisible (knob);
    return std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, parameterId, knob);
}
} // namespace

HeliosMiniPanel::HeliosMiniPanel (juce::AudioProcessorValueTreeState& parameters)
{
    addAndMakeVisible (arpToggle);
    arpToggle.setClickingTogglesState (true);
    arpToggle.setColour (juce::ToggleButton::textColourId, stripText);
    arpToggle.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFF2B6FFFu));
    arpToggle.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF101827u));
    arpAttachment = std::make_unique<ButtonAttachment> (parameters, "ARP_ON", arpToggle);

    modeAttachment = setUpChoiceBox (*this, modeBox, parameters, "ARP_MODE");
    rateAttachment = setUpChoiceBox (*this, rateBox, parameters, "ARP_RATE_SYNC");

    gateAttachment = setUpKnob (*this, gateKnob, parameters, "ARP_GATE");
    swingAttachment = setUpKnob (*this, swingKnob, parameters, "ARP_SWING");
    octavesAttachment = setUpKnob (*this, octavesKnob, parameters, "ARP_OCTAVES");

    octavesLabel.setText ("OCT", juce::dontSendNotification);
    octavesLabel.setJustificationType (juce::Justification::centredLeft);
    octavesLabel.setFont (OrluneFonts::bold (11.0f));
    octavesLabel.setColour (juce::Label::textColourId, juce::Colour (0xFFD7ECFFu));
    octavesLabel.setLookAndFeel (&captionLook);
    addAndMakeVisible (octavesLabel);

    addAndMakeVisible (openButton);
    openButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF141E30u));
    openButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFF1D2A42u));
    openButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFCFE4FFu));
    openButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFCFE4FFu));
    // onOpen is tested at each click, so it may be set or replaced after construction, and a click
    // while it is empty does nothing.
    openButton.onClick = [this]
    {
        if (onOpen)
            onOpen();
    };
}

// The label refers to captionLook without owning it, so the link is cleared while both still
// exist.
HeliosMiniPanel::~HeliosMiniPanel() { octavesLabel.setLookAndFeel (nullptr); }

void HeliosMiniPanel::resized()
{
    // Every piece takes what it asks for of what is left, so a short or narrow strip gives
    // the rightmost pieces of a row no room rather than overlapping them.
    auto content = getLocalBounds().reduced (8, 6);

    auto top = content.removeFromTop (23);
    octavesKnob.setBounds (top.removeFromLeft (34).reduced (1));
    // 78 is the knob's 34 plus the caption's 44, so the button gets only what those two leave, up
    // to 60: a content width of 100 gives it 22, and 78 or less gives it none.
    openButton.setBounds (top.removeFromRight (juce::jlimit (0, 60, content.getWidth() - 78)).reduced (2, 1));
    octavesLabel.setBounds (top.removeFromLeft (44).reduced (2));

    content.removeFromTop (4);
    // A strip 324 wide leaves 308 here, exactly the sum of the widths and gaps below, so widening
    // one piece raises the width at which the swing knob starts to shrink.
    auto row = content.removeFromTop (43);
    arpToggle.setBounds (row.removeFromLeft (48).reduced (0, 1));
    row.removeFromLeft (6);
    modeBox.setBounds (row.removeFromLeft (82).reduced (1));
    row.removeFromLeft (6);
    rateBox.setBounds (row.removeFromLeft (82).reduced (1));
    row.removeFromLeft (7);
    gateKnob.setBounds (row.removeFromLeft (36).reduced (1));
    row.removeFromLeft (5);
    swingKnob.setBounds (row.removeFromLeft (36).reduced (1));
}

void HeliosMiniPanel::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // The half-pixel inset puts the 1 px outline on whole pixels; the clamps keep a tiny component
    // from producing negative sizes.
    const juce::Rectangle<float> slab (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f));
    const juce::Rectangle<float> inner (4.0f, 4.0f, juce::jmax (0.0f, w - 8.0f), juce::jmax (0.0f, h - 8.0f));

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF090C12u), 0.0f, 0.0f, juce::Colour (0xFF05070Bu), w, h,
                                             false));
    g.fillRoundedRectangle (slab, 9.0f);
    g.setColour (juce::Colour (0xF70D121Bu));
    g.fillRoundedRectangle (inner, 7.0f);

    g.setColour (juce::Colour (0x14D6E5FFu));
    // Faint rules every 14 px, stopping short of the bottom edge: a height of 82 gives y = 8, 22,
    // 36, 50 and 64.
    for (auto y = 8.0f; y < h - 6.0f; y += 14.0f)
        g.drawLine (10.0f, y, w - 10.0f, y, 0.5f);

    g.setColour (juce::Colour (0x33A6B6D8u));
    g.drawRoundedRectangle (slab, 9.0f, 1.0f);
    g.setColour (juce::Colour (0x66FF8A2Bu));
    g.drawRoundedRectangle (inner.reduced (0.5f), 7.0f, 1.0f);
}
