/*
 * Paints and sizes the parts of popup menus, in a plain style and an accent-strip style with its
 * own row painter and size function. Row painters and size functions both pick the font through
 * OrluneFonts::forText; if only one side did, text could be measured in one face and drawn in
 * another. Nothing is kept between calls, but the painters leave their last colour and font set on
 * the Graphics.
 */
#include "ui/foundation/lookandfeel/PopupMenuPainting.h"

#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/text/OrluneFonts.h"

namespace OrluneUI
{
juce::Colour highlightedRowInk (juce::Colour ink, juce::Colour highlight, juce::Colour background,
                                const juce::Font& font) noexcept
{
    // The highlight may be translucent, so contrast is judged against the colour it makes on the
    // background, which is forced opaque to give a solid plate.
    const auto plate = background.withAlpha (1.0f).overlaidWith (highlight);
    return inkReaching (ink, plate, inkContrastFor (font.getHeight(), font.isBold()));
}

void paintPopupMenuPanel (juce::Graphics& g, int width, int height, juce::Colour background, juce::Colour frame,
                          juce::Colour stripe)
{
    g.fillAll (background);
    g.setColour (frame);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float)width, (float)height), 1.0f);
    // Painted after the frame, so the stripe covers the frame's left edge.
    g.setColour (stripe);
    g.fillRect (0, 0, 2, height);
}

void paintPopupMenuSeparator (juce::Graphics& g, const juce::Rectangle<int>& area, juce::Colour colour)
{
    g.setColour (colour);
    g.fillRect (area.getX() + 5, area.getY(), juce::jmax (0, area.getWidth() - 10), 1);
}

void paintPopupMenuRowText (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& text,
                            juce::Colour ink, const juce::Font& font)
{
    g.setColour (ink);
    g.setFont (OrluneFonts::forText (font, text)); // a row may name a preset
    g.drawFittedText (text, area.getX() + 10, area.getY() + 2, juce::jmax (0, area.getWidth() - 20),
                      juce::jmax (0, area.getHeight() - 4), juce::Justification::centredLeft, 1);
}

void paintPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName,
                                  juce::Colour colour, const juce::Font& font, juce::Colour background)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // Contrast can only be worked out against a solid colour; over a translucent background the
    // colour is used unchanged. The underline keeps the plain colour either way.
    g.setColour (background.isOpaque() ? inkReaching (colour, background, inkContrastFor (font.getHeight(), font.isBold()))
                                       : colour);
    g.setFont (font);
    g.drawFittedText (sectionName.toUpperCase(), x + 8, y, juce::jmax (0, w - 16), juce::jmax (0, h),
                      juce::Justification::centredLeft, 1);
    g.setColour (colour);
    g.fillRect (x + 6, y + h - 1, w - 12, 1);
}

void paintAccentMenuRow (juce::Graphics& g, const juce::Rectangle<int>& area, bool highlighted, bool ticked,
                         bool hasSubMenu, const juce::String& text, const AccentMenuRowStyle& style)
{
    const int x = area.getX(), y = area.getY();
    const juce::Rectangle<int> inner (x + 2, y + 2, juce::jmax (0, area.getWidth() - 4),
                                      juce::jmax (0, area.getHeight() - 4));

    if (highlighted)
    {
        g.setColour (style.highlight);
        g.fillRoundedRectangle (inner.toFloat(), 3.0f);
    }

    const int arrowWidth = hasSubMenu ? juce::jmin (24, inner.getWidth()) : 0;
    // For a row 200 wide, inner is 196: the text ends at x + 194, or at x + 170 with a sub-menu
    // arrow. The jmax keeps the text box from getting a negative width in a narrow row.
    const int textRight = juce::jmax (x + 10, x + inner.getWidth() - arrowWidth - 2);
    const juce::Rectangle<int> textBox (x + 10, y + 2, textRight - (x + 10), inner.getHeight());
    g.setColour (style.text);
    g.setFont (OrluneFonts::forText (style.font, text));
    if (style.ellipsis)
        g.drawText (text, textBox, juce::Justification::centredLeft, true);
    else
        g.drawFittedText (text, textBox, juce::Justification::centredLeft, 1);

    // A row 24 high has an inner height of 20, so the bar is 12 high with 6 px free above and
    // below. At an inner height of 8 or less no bar would be left.
    if (ticked && inner.getHeight() > 8)
    {
        g.setColour (style.tick);
        g.fillRect (x + 2, y + 6, 3, inner.getHeight() - 8);
    }

    if (arrowWidth > 0 && inner.getHeight() > 0)
    {
        // withLeft moves the left edge and keeps the right one, which leaves the strip that the
        // text box made room for.
        const auto centre = inner.withLeft (inner.getRight() - arrowWidth).toFloat().getCentre();
        juce::Path arrow;
        arrow.addTriangle (centre.x - 3.0f, centre.y - 4.0f, centre.x - 3.0f, centre.y + 4.0f, centre.x + 4.0f, centre.y);
        g.setColour (style.text);
        g.fillPath (arrow);
    }
}

void popupMenuRowSize (const juce::Font& font, const juce::String& text, bool isSeparator, int standardHeight,
                       int& width, int& height)
{
    if (isSeparator)
    {
        width = 50;
        height = standardHeight > 0 ? standardHeight / 2 : 10;
        return;
    }
    // The height is settled first because the width depends on it: text 80 wide in a row 22 high
    // gives 124.
    height = standardHeight > 0 ? standardHeight : juce::roundToInt (font.getHeight() * 1.3f);
    width = OrluneFonts::forText (font, text).getStringWidth (text) + height * 2;
}

void accentMenuRowSize (const juce::Font& font, const juce::String& text, bool isSeparator, int standardHeight,
                        int& width, int& height)
{
    if (isSeparator)
    {
        width = 50;
        // A standard height of 10 gives 5; one of 6, or none at all, gives 4.
        height = juce::jmax (4, standardHeight / 2);
        return;
    }
    const auto drawn = OrluneFonts::forText (font, text);
    // Text 20 wide gives 74, raised to 88; 100 gives 154; 400 is cut to 360, and
    // paintAccentMenuRow then squeezes or shortens it.
    width = juce::jlimit (88, 360, juce::roundToInt (drawn.getStringWidthFloat (text)) + 54);
    height = juce::jmax (20, standardHeight);
}

juce::Path makeSubMenuArrow (const juce::Rectangle<int>& innerRow)
{
    // An inner row from x = 2 to 102 has its zone from 84 to 102 and its centre at 93, so the
    // arrow spans 90 to 97. The jmin keeps the zone inside a row narrower than 18.
    const auto zone = innerRow.withLeft (innerRow.getRight() - juce::jmin (18, innerRow.getWidth())).toFloat();
    const auto centre = zone.getCentre();
    juce::Path arrow;
    arrow.addTriangle (centre.x - 3.0f, centre.y - 4.0f, centre.x - 3.0f, centre.y + 4.0f, centre.x + 4.0f, centre.y);
    return arrow;
}
} // namespace OrluneUI
