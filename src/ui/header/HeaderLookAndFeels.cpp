/*
 * Gives the header's buttons and popup menus their fonts and draws the menu rows. The painting is
 * largely handed to shared OrluneUI helpers, while the code here picks the fonts, colours and row
 * layout for them. Menu colours are looked up with findColour at draw time, so a new set put on
 * the look and feel shows at the next paint. A row is measured and drawn with the same member
 * font, which keeps its ideal width in step with its text.
 */
#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/lookandfeel/PopupMenuPainting.h"
#include "ui/header/HeaderPanel.h"

namespace
{
// The caption font of every header button: plain Rajdhani, at most 16 px.
juce::Font captionFont (int buttonHeight)
{
    // The size follows the button until the cap: a height of 20 px gives 12 px, and from 27 px on
    // it stays at 16.
    return OrluneFonts::regular (juce::jmin (16.0f, (float)buttonHeight * 0.6f));
}
} // namespace

juce::Font HeaderPanel::NavButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return captionFont (buttonHeight);
}

HeaderPanel::OrluneMenuLookAndFeel::OrluneMenuLookAndFeel()
    : rowFont (OrluneFonts::regular (16.0f))
    , headerFont (OrluneFonts::bold (13.0f, 0.08f))
{
}

juce::Font HeaderPanel::OrluneMenuLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return captionFont (buttonHeight);
}

juce::Font HeaderPanel::OrluneMenuLookAndFeel::getPopupMenuFont()
{
    return rowFont;
}

void HeaderPanel::OrluneMenuLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                                    int standardMenuItemHeight, int& idealWidth,
                                                                    int& idealHeight)
{
    OrluneUI::popupMenuRowSize (rowFont, text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}

void HeaderPanel::OrluneMenuLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    OrluneUI::paintPopupMenuPanel (g, width, height, findColour (juce::PopupMenu::backgroundColourId),
                                   OrluneUI::whiteWithAlpha (0x1F), findColour (juce::PopupMenu::headerTextColourId));
}

void HeaderPanel::OrluneMenuLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                            bool isSeparator, bool isActive, bool isHighlighted,
                                                            bool isTicked, bool hasSubMenu, const juce::String& text,
                                                            const juce::String&, const juce::Drawable*,
                                                            const juce::Colour* textColour)
{
    if (isSeparator)
    {
        // A separator has no text, highlight or tick, so the row drawing below is skipped for it.
        OrluneUI::paintPopupMenuSeparator (g, area, OrluneUI::whiteWithAlpha (0x1A));
        return;
    }

    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // The highlight is inset by 2 px on each side; the clamps keep a row under 4 px from giving a
    // negative size.
    const juce::Rectangle<int> inner (x + 2, y + 2, juce::jmax (0, w - 4), juce::jmax (0, h - 4));

    // An inactive row is never highlighted and draws at 60 %.
    const bool highlighted = isActive && isHighlighted;
    if (highlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRoundedRectangle (inner.toFloat(), 3.0f);
    }
    // The highlight's ink wins over the item's own colour, which in turn wins over the menu's text
    // colour.
    auto ink = highlighted ? OrluneUI::highlightedRowInk (findColour (juce::PopupMenu::highlightedTextColourId),
                                                          findColour (juce::PopupMenu::highlightedBackgroundColourId),
                                                          findColour (juce::PopupMenu::backgroundColourId), rowFont)
               : textColour != nullptr ? *textColour
                                       : findColour (juce::PopupMenu::textColourId);
    // Dimming comes last, so that it also reaches an item that brings its own colour.
    if (!isActive)
        ink = OrluneUI::inactiveRowInk (ink);

    OrluneUI::paintPopupMenuRowText (g, area, text, ink, rowFont);

    if (hasSubMenu)
        g.fillPath (OrluneUI::makeSubMenuArrow (inner));

    // A tick is an accent bar at the row's left edge; a row too low for it shows none.
    const int tickHeight = inner.getHeight() - 8;
    // A 24 px row has an inner height of 20 and a tick of 12, from 6 to 18 px below its top; a row
    // of 12 px or less shows none.
    if (isTicked && tickHeight > 0)
    {
        g.setColour (findColour (juce::PopupMenu::headerTextColourId));
        g.fillRect (x + 2, y + 6, 3, tickHeight);
    }
}

void HeaderPanel::OrluneMenuLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g,
                                                                     const juce::Rectangle<int>& area,
                                                                     const juce::String& sectionName)
{
    OrluneUI::paintPopupMenuSectionHeader (g, area, sectionName, findColour (juce::PopupMenu::headerTextColourId),
                                           headerFont, findColour (juce::PopupMenu::backgroundColourId));
}
