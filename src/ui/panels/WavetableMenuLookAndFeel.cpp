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

    const int x = area.getX(), y = area.getY();
    const juce::Rectangle<int> inner (x + 2, y + 2, juce::jmax (0, area.getWidth() - 4),
                                      juce::jmax (0, area.getHeight() - 4));
    const int iw = inner.getWidth(), ih = inner.getHeight();

    if (isActive && isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRoundedRectangle (inner.toFloat(), 3.0f);
    }

    const auto textColour =
        findColour (isHighlighted ? juce::PopupMenu::highlightedTextColourId : juce::PopupMenu::textColourId);
    g.setColour (textColour);
    g.setFont (getPopupMenuFont());

    const int arrowWidth = hasSubMenu ? juce::jmin (24, iw) : 0;
    const int textRoom = iw - arrowWidth;
    const int textRight = juce::jmax (x + 10, x + textRoom - 2);
    g.drawFittedText (text, x + 10, y + 2, textRight - (x + 10), ih, juce::Justification::centredLeft, 1);

    if (isTicked)
    {
        g.setColour (materials.menu.accent);
        if (ih - 8 > 0)
            g.fillRect (x + 2, y + 6, 3, ih - 8);
    }

    if (hasSubMenu && arrowWidth > 0 && ih > 0)
    {
        const auto column = juce::Rectangle<int> (x + 2 + iw - arrowWidth, y + 2, arrowWidth, ih).toFloat();
        const auto centre = column.getCentre();
        juce::Path arrow;
        arrow.addTriangle (centre.x - 3.0f, centre.y - 4.0f, centre.x - 3.0f, centre.y + 4.0f, centre.x + 4.0f, centre.y);
        g.setColour (textColour);
        g.fillPath (arrow);
    }
}

void OscillatorPanel::WavetableMenuLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                                           int standardMenuItemHeight, int& idealWidth,
                                                                           int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = juce::jmax (4, standardMenuItemHeight / 2);
        return;
    }
    idealWidth = juce::jlimit (88, 360, juce::roundToInt (getPopupMenuFont().getStringWidthFloat (text)) + 54);
    idealHeight = juce::jmax (20, standardMenuItemHeight);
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
