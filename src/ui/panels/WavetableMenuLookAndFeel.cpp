// The oscillator panel's menu look: the closed boxes it draws (its popup menus are the accent look's).

#include "ui/panels/OscillatorPanel.h"


namespace
{
const juce::Identifier menuLookCleanText ("cleanText");

// A combo box's text: the box's "cleanText" property while it is set, else the label's own.
class CleanTextComboBoxLabel : public juce::Label
{
public:
    void paint (juce::Graphics& g) override
    {
        auto* box = getParentComponent();
        auto* look = dynamic_cast<CustomLookAndFeel*> (&getLookAndFeel());
        if (box == nullptr || look == nullptr || ! box->getProperties().contains (menuLookCleanText))
            return juce::Label::paint (g);
        look->drawLabelShowing (g, *this, box->getProperties()[menuLookCleanText].toString());
    }
};
} // namespace

OscillatorPanel::WavetableMenuLookAndFeel::~WavetableMenuLookAndFeel() = default;

juce::Label* OscillatorPanel::WavetableMenuLookAndFeel::createComboBoxTextBox (juce::ComboBox&)
{
    return new CleanTextComboBoxLabel();
}

void OscillatorPanel::WavetableMenuLookAndFeel::drawComboBoxTextWhenNothingSelected (juce::Graphics& g,
                                                                                    juce::ComboBox& box,
                                                                                    juce::Label& label)
{
    const auto font = label.getFont();
    const auto area = getLabelBorderSize (label).subtractedFrom (label.getBounds());
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (font);
    g.drawFittedText (box.getTextWhenNothingSelected(), area, label.getJustificationType(),
                      juce::jmax (1, (int)((float)area.getHeight() / font.getHeight())),
                      label.getMinimumHorizontalScale());
}
