// The oscillator panel's menu look: its popup menus and the closed boxes it draws.

#include "ui/panels/OscillatorPanel.h"

#include "ui/foundation/ColourAlpha.h"
#include "ui/foundation/PopupMenuPainting.h"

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

void OscillatorPanel::WavetableMenuLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    OrluneUI::paintPopupMenuPanel (g, width, height, findColour (juce::PopupMenu::backgroundColourId),
                                   OrluneUI::whiteWithAlpha (0x1F), materials.menu.accentText);
}

void OscillatorPanel::WavetableMenuLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                                   bool isSeparator, bool isActive, bool isHighlighted,
                                                                   bool isTicked, bool hasSubMenu,
                                                                   const juce::String& text, const juce::String&,
                                                                   const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
    {
        OrluneUI::paintPopupMenuSeparator (g, area, OrluneUI::whiteWithAlpha (0x1A));
        return;
    }

    // An inactive row ("Clear Sample" on an empty slot) is never highlighted and is dimmed.
    const bool highlighted = isActive && isHighlighted;
    auto ink = findColour (highlighted ? juce::PopupMenu::highlightedTextColourId : juce::PopupMenu::textColourId);
    if (!isActive)
        ink = OrluneUI::inactiveRowInk (ink);
    OrluneUI::paintAccentMenuRow (g, area, highlighted, isTicked, hasSubMenu, text,
                                  {findColour (juce::PopupMenu::highlightedBackgroundColourId), ink,
                                   materials.menu.accent, getPopupMenuFont(), false});
}

void OscillatorPanel::WavetableMenuLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                                           int standardMenuItemHeight, int& idealWidth,
                                                                           int& idealHeight)
{
    OrluneUI::accentMenuRowSize (getPopupMenuFont(), text, isSeparator, standardMenuItemHeight, idealWidth,
                                 idealHeight);
}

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
