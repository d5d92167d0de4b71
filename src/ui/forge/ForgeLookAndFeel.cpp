/*
 * Colours the stock JUCE widgets from one material and adjusts their drawing where a caption, menu
 * row or group title needs it. applyForgeMaterial stores the material and fills the colour ids,
 * which JUCE's drawing and the overrides here look up later; the light-only settings read the
 * stored material instead, guarded by isLight. positionComboBoxText and createSliderTextBox let
 * JUCE do its work first and then change the result, so their settings win.
 */
#include "ui/forge/ForgeLookAndFeel.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/lookandfeel/PopupMenuPainting.h"
#include "ui/foundation/theme/LegacyDarkForgeMaterial.h"
#include "ui/foundation/text/OrluneFonts.h"

// Initialising the material alone would leave the colour ids at JUCE's defaults; the call in the
// body is what fills them.
ForgeLookAndFeel::ForgeLookAndFeel()
    : material (OrluneUI::makeLegacyDarkForgeMaterial())
    , labelFont (OrluneFonts::regular (14.0f))
    , groupTitleFont (OrluneFonts::bold (16.0f))
    , lightSliderPopupFont (OrluneFonts::bold (13.0f))
{
    applyForgeMaterial (OrluneUI::makeLegacyDarkForgeMaterial());
}

void ForgeLookAndFeel::applyForgeMaterial (const OrluneUI::ForgeMaterial& newMaterial)
{
    // Stored first, as the ids below are read from the member.
    material = newMaterial;
    const auto& m = material;

    setColour (juce::ResizableWindow::backgroundColourId, m.shell.background);
    setColour (juce::GroupComponent::outlineColourId, m.groupOutline);
    setColour (juce::GroupComponent::textColourId, m.groupText);
    setColour (juce::ComboBox::backgroundColourId, m.comboBackground);
    setColour (juce::ComboBox::outlineColourId, m.comboOutline);
    setColour (juce::ComboBox::arrowColourId, m.comboArrow);
    setColour (juce::ComboBox::textColourId, m.comboText);
    setColour (juce::TextButton::buttonColourId, m.buttonBackground);
    setColour (juce::TextButton::buttonOnColourId, m.buttonOn);
    setColour (juce::TextButton::textColourOffId, m.buttonTextOff);
    setColour (juce::TextButton::textColourOnId, m.buttonTextOn);
    setColour (juce::Slider::thumbColourId, m.sliderThumb);
    setColour (juce::Slider::trackColourId, m.sliderTrack);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Label::textColourId, m.labelText);
    setColour (juce::PopupMenu::backgroundColourId, m.popupBackground);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, m.popupHighlight);
    setColour (juce::PopupMenu::textColourId, m.popupText);
    setColour (juce::PopupMenu::highlightedTextColourId, m.popupHighlightedText);
}

void ForgeLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                          bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                          const juce::String& text, const juce::String& shortcutKeyText,
                                          const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Only an active, highlighted row is drawn specially, so the code below can pass fixed values
    // for the separator and active flags.
    if (isSeparator || !isActive || !isHighlighted)
    {
        LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                           shortcutKeyText, icon, textColour);
        return;
    }
    // The framework's highlight, then the row as a plain one in the ink that reads on it.
    const auto highlight = findColour (juce::PopupMenu::highlightedBackgroundColourId);
    // The highlight has to be painted before the row, whose text goes on top of it. With the
    // one-pixel inset, a row of 200 by 22 gets a fill of 198 by 20.
    g.setColour (highlight);
    g.fillRect (area.reduced (1));
    const auto ink = OrluneUI::highlightedRowInk (findColour (juce::PopupMenu::highlightedTextColourId), highlight,
                                                  findColour (juce::PopupMenu::backgroundColourId), getPopupMenuFont());
    // Passed as not highlighted, so JUCE neither fills its own highlight over this one nor picks
    // its own highlighted text colour; the row's text takes the ink.
    LookAndFeel_V4::drawPopupMenuItem (g, area, false, true, false, isTicked, hasSubMenu, text, shortcutKeyText, icon,
                                       &ink);
}

void ForgeLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    // A button 16 px high gets a font of 12 and a tick box of 13.2, centred vertically; from 20 px
    // up the font stays at 15.
    const auto fontSize = juce::jmin (15.0f, (float)button.getHeight() * 0.75f);
    const auto tickWidth = fontSize * 1.1f;
    drawTickBox (g, button, 4.0f, ((float)button.getHeight() - tickWidth) * 0.5f, tickWidth, tickWidth,
                 button.getToggleState(), button.isEnabled(), highlighted, down);

    // The caption starts ten pixels after the rounded tick width: at 16 px height, 13 + 10 = 23
    // from the left.
    const auto area = button.getLocalBounds().withTrimmedLeft (juce::roundToInt (tickWidth) + 10).withTrimmedRight (2);
    const auto& text = button.getButtonText();
    juce::Font font (fontSize);
    int lines = 1;
    // Without a space there is nowhere to break, so a single long word stays on one line.
    if (font.getStringWidthFloat (text) > (float)area.getWidth() && text.containsChar (' '))
    {
        // At 24 px height the two lines get a font of 12. At 16 px half the height would be 8,
        // which is raised to the minimum of 9.5.
        font.setHeight (juce::jmax (minimumCaptionHeight, juce::jmin (fontSize, (float)area.getHeight() * 0.5f)));
        lines = 2;
    }
    // The colour has to be set before the opacity, because setColour would replace the halved
    // alpha of a disabled button.
    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (font);
    if (!button.isEnabled())
        g.setOpacity (0.5f);
    // Text that still does not fit may be squeezed to 80 % of its width before it is cut off with
    // an ellipsis.
    g.drawFittedText (text, area, juce::Justification::centredLeft, lines, 0.8f);
}

juce::Font ForgeLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // A button 20 px high gets 14; from 23 px on the cap of 16 applies.
    return labelFont.withHeight (juce::jmin ((float)buttonHeight * 0.7f, 16.0f));
}

void ForgeLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Called first because it sets the label's bounds and font, and the font is replaced below for
    // a light material.
    LookAndFeel_V4::positionComboBoxText (box, label);

    if (!isLight())
    {
        // Undoes what an earlier light material set on this label; the label then takes its
        // colours from the look again.
        label.removeColour (juce::Label::textColourId);
        label.removeColour (juce::Label::backgroundColourId);
        label.removeColour (juce::Label::outlineColourId);
        return;
    }

    label.setFont (labelFont.withHeight (juce::jmin ((float)box.getHeight() * 0.7f, 15.0f)));
    // isEnabled is false for the box of a disabled parent too.
    label.setColour (juce::Label::textColourId,
                     OrluneUI::withScaledAlpha (material.comboText, box.isEnabled() ? 1.0f : 0.66f));
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
}

juce::Font ForgeLookAndFeel::getLabelFont (juce::Label& label)
{
    // A label may show a recipe's name as the user wrote it.
    return OrluneFonts::forText (labelFont, label.getText());
}

juce::PopupMenu::Options ForgeLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    return LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label).withStandardItemHeight (22);
}

// The light colours are put on the box when it is made, so a box from before a change of material
// keeps its old ones until the slider creates another.
juce::Label* ForgeLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* box = LookAndFeel_V4::createSliderTextBox (slider);
    if (isLight())
    {
        // An opaque component must fill its whole area, so the material's value box colour has to
        // be fully opaque.
        box->setOpaque (true);
        box->setColour (juce::Label::backgroundColourId, material.control.valueBox);
        box->setColour (juce::Label::textColourId, material.control.valueText);
        box->setColour (juce::Label::outlineColourId, material.control.valueBoxOutline);
    }
    return box;
}

juce::Font ForgeLookAndFeel::getSliderPopupFont (juce::Slider& slider)
{
    return isLight() ? lightSliderPopupFont : LookAndFeel_V2::getSliderPopupFont (slider);
}

void ForgeLookAndFeel::drawGroupComponentOutline (juce::Graphics& g, int width, int height, const juce::String& text,
                                                  const juce::Justification&, juce::GroupComponent&)
{
    // In a group 120 px high the rule fills row 25 and the title band is rows 0 to 24; a group
    // lower than 25 px uses its whole height as the band.
    const int ruleY = juce::jmin (height, 25);

    // The group lies under the page's pictures, which repaint below its title band many times
    // a second: the rule is filled as whole pixels, and the title only set where it shows.
    g.setColour (findColour (juce::GroupComponent::outlineColourId).brighter (0.1f));
    g.fillRect (juce::Rectangle<int> (0, ruleY, width, 1));

    const juce::Rectangle<int> band (0, 0, width, ruleY);
    // A repaint that lies wholly below the band ends here, before any text is laid out.
    if (!g.clipRegionIntersects (band))
        return;
    g.setColour (findColour (juce::GroupComponent::textColourId));
    g.setFont (groupTitleFont);
    g.drawText (text.toUpperCase(), band, juce::Justification::centred, true);
}
