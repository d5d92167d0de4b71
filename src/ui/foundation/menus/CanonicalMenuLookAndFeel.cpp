/*
 * Draws popup menus, tooltips and alert boxes from a single shared look-and-feel object. Its menu
 * colours live twice, in a private struct that row painting reads and in JUCE's colour ids that
 * section headers read; takeMenuColours writes both, which keeps them in step. Re-theming replaces
 * the palette and menu colours inside the same object, while the fonts stay as built. Installing
 * the object as JUCE's default also empties the typeface cache, so that later font lookups go
 * through its embedded faces.
 */
#include "ui/foundation/menus/CanonicalMenuLookAndFeel.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/lookandfeel/PopupMenuPainting.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/lookandfeel/TooltipPainting.h"

namespace
{
class CanonicalMenuLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    // The palette comes from `id`, but the menu colours come from the registry's first row, so the
    // two agree only when `id` names that row.
    explicit CanonicalMenuLookAndFeel (ThemeID id)
        : theme (makeTheme (id))
        , rowFont (OrluneFonts::regular (16.0f))
        , headerFont (OrluneFonts::bold (13.0f, 0.08f))
    {
        takeMenuColours (buildMaterialsForDescriptor (registry().front()).menu);
    }

    void retheme (const ThemeDescriptor& descriptor, const OrluneUI::ThemeMaterials& materials)
    {
        theme = descriptor.theme;
        takeMenuColours (materials.menu);
    }

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
    {
        // An embedded face wins over an installed font; a null result falls back to JUCE's own
        // lookup.
        if (auto embedded = OrluneFonts::findEmbeddedTypeface (font))
            return embedded;
        return LookAndFeel_V4::getTypefaceForFont (font);
    }

    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> screenPosition,
                                           juce::Rectangle<int> parentArea) override
    {
        return OrluneUI::tooltipBounds (text, screenPosition, parentArea);
    }

    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override
    {
        // These three ids are not among those takeMenuColours sets, so retheme leaves the
        // tooltip's colours as they are.
        OrluneUI::paintTooltip (g, text, width, height, findColour (juce::TooltipWindow::backgroundColourId),
                                findColour (juce::TooltipWindow::outlineColourId),
                                findColour (juce::TooltipWindow::textColourId));
    }

    // A dialog's title and message may quote what a user wrote (a preset's name): laid out
    // again in fonts that draw them where the window's own fonts cannot.
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& layout) override
    {
        // JUCE keeps the message to itself; the window's description is its title, ". " and
        // the message.
        const auto titleFont = getAlertWindowTitleFont(), messageFont = getAlertWindowMessageFont();
        const auto title = alert.getName();
        // With the title "Delete" and the message "Are you sure?" the description is "Delete. Are
        // you sure?", and what follows the first "Delete. " is the message. If that prefix is
        // absent, the message comes out empty.
        const auto message = alert.getDescription().fromFirstOccurrenceOf (title + ". ", false, false);
        const auto drawnTitleFont = OrluneFonts::forText (titleFont, title);
        const auto drawnMessageFont = OrluneFonts::forText (messageFont, message);
        // When neither typeface had to change, the layout JUCE prepared already fits and is drawn
        // as it is.
        if (drawnTitleFont.getTypefacePtr() == titleFont.getTypefacePtr()
            && drawnMessageFont.getTypefacePtr() == messageFont.getTypefacePtr())
        {
            drawAlertBoxWithIconInItsColumn (g, alert, layout);
            return;
        }
        juce::AttributedString text;
        text.append (title, drawnTitleFont);
        if (message.isNotEmpty())
            text.append ("\n\n" + message, drawnMessageFont);
        // The colour is applied to the whole string, so it has to follow the appends.
        text.setColour (alert.findColour (juce::AlertWindow::textColourId));
        text.setJustification (alert.getAlertType() == juce::MessageBoxIconType::NoIcon ? juce::Justification::centredTop
                                                                                        : juce::Justification::topLeft);
        juce::TextLayout drawable;
        drawable.createLayoutWithBalancedLineLengths (text, (float)textArea.getWidth());
        drawAlertBoxWithIconInItsColumn (g, alert, drawable);
    }

    // The framework's dialog face, its icon drawn inside the column it keeps for it left of the
    // text (the framework's own grows from the corner past the column, under the title).
    void drawAlertBoxWithIconInItsColumn (juce::Graphics& g, juce::AlertWindow& alert, juce::TextLayout& layout)
    {
        constexpr float cornerSize = 4.0f;
        constexpr int iconColumn = 80, iconSize = 52, iconTop = 22;
        g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
        // The 2 px stroke straddles the window's edge, so 1 px of it falls inside. The fill below
        // starts 1 px in and leaves just that as the frame.
        g.drawRoundedRectangle (alert.getLocalBounds().toFloat(), cornerSize, 2.0f);
        const auto bounds = alert.getLocalBounds().reduced (1);
        g.reduceClipRegion (bounds);
        g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
        g.fillRoundedRectangle (bounds.toFloat(), cornerSize);

        int iconSpaceUsed = 0;
        if (const auto type = alert.getAlertType(); type != juce::MessageBoxIconType::NoIcon)
        {
            // The icon is centred in its column: (80 - 52) / 2 is 14, so with bounds starting at x
            // = 1 it spans 15 to 67 and the text area begins at 81.
            const juce::Rectangle<float> icon ((float)(bounds.getX() + (iconColumn - iconSize) / 2), (float)iconTop,
                                               (float)iconSize, (float)iconSize);
            juce::Path shape;
            juce::Colour colour;
            juce::juce_wchar character = '?';
            if (type == juce::MessageBoxIconType::WarningIcon)
            {
                character = '!';
                shape.addTriangle (icon.getCentreX(), icon.getY(), icon.getRight(), icon.getBottom(), icon.getX(),
                                   icon.getBottom());
                shape = shape.createPathWithRoundedCorners (5.0f);
                colour = juce::Colour (0x66ff2a00);
            }
            else
            {
                if (type == juce::MessageBoxIconType::InfoIcon)
                    character = 'i';
                shape.addEllipse (icon);
                colour = juce::Colour (0xff00b0b9).withAlpha (0.4f);
            }
            // The character is cut out of the shape.
            juce::GlyphArrangement glyph;
            // The exclamation mark is lowered by 12% of the icon's height, about 6 px, towards the
            // wide part of the triangle.
            glyph.addFittedText (juce::Font (icon.getHeight() * 0.72f, juce::Font::bold), juce::String::charToString (character),
                                 icon.getX(), icon.getY() + (character == '!' ? icon.getHeight() * 0.12f : 0.0f),
                                 icon.getWidth(), icon.getHeight(), juce::Justification::centred, 1);
            // createPath adds the character's outline to the shape already in the path. With the
            // even-odd winding set next, the area inside both counts as outside, which leaves the
            // character as a hole; non-zero winding could fill it in.
            glyph.createPath (shape);
            shape.setUsingNonZeroWinding (false);
            g.setColour (colour);
            g.fillPath (shape);
            iconSpaceUsed = iconColumn;
        }

        g.setColour (alert.findColour (juce::AlertWindow::textColourId));
        // The text moves right by the icon column, or not at all without an icon, and the height
        // leaves room for the buttons.
        layout.draw (g, juce::Rectangle<int> (bounds.getX() + iconSpaceUsed, 30, bounds.getWidth(),
                                              bounds.getHeight() - getAlertWindowButtonHeight() - 20)
                            .toFloat());
    }

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override
    {
        OrluneUI::paintPopupMenuPanel (g, width, height, colours.background, OrluneUI::whiteWithAlpha (0x1F),
                                       theme.accent);
    }

    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String&, const juce::Drawable*, const juce::Colour* textColour) override
    {
        if (isSeparator)
        {
            OrluneUI::paintPopupMenuSeparator (g, area, colours.separator);
            return;
        }

        const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
        // The highlight sits 2 px inside the row: 200 by 28 gives 196 by 24. A side under 4 px
        // clamps to 0 rather than going negative.
        const juce::Rectangle<int> r (x + 2, y + 2, juce::jmax (0, w - 4), juce::jmax (0, h - 4));

        // Only an active row is highlighted; an inactive one is drawn dimmed.
        juce::Colour ink;
        if (isActive && isHighlighted)
        {
            g.setColour (colours.highlight);
            g.fillRoundedRectangle (r.toFloat(), 3.0f);
            ink = OrluneUI::highlightedRowInk (colours.highlightedText, colours.highlight, colours.background, rowFont);
        }
        else
        {
            // A ticked row's accent reads on the menu's background.
            ink = textColour != nullptr ? *textColour
                  : isTicked ? OrluneUI::inkReaching (theme.accent, colours.background, OrluneUI::inkContrastFor (11.0f, false))
                             : colours.text;
        }
        // Dimming comes after the choice, so it also applies to an item's own colour and to a
        // ticked accent. Both the text and the sub-menu arrow use the result.
        if (!isActive)
            ink = OrluneUI::inactiveRowInk (ink);

        OrluneUI::paintPopupMenuRowText (g, area, text, ink, rowFont);

        // The bar keeps 6 px clear above and below, so a 28 px row gets one 16 px tall, and a row
        // of 12 px or less has no room for it. It stays in the full accent on an inactive row.
        if (isTicked && h > 12)
        {
            g.setColour (theme.accent);
            g.fillRect (x + 2, y + 6, 3, h - 12);
        }

        if (hasSubMenu)
        {
            g.setColour (ink);
            g.fillPath (OrluneUI::makeSubMenuArrow (r));
        }
    }

    void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override
    {
        OrluneUI::paintPopupMenuSectionHeader (g, area, sectionName, theme.accent, headerFont,
                                               findColour (juce::PopupMenu::backgroundColourId));
    }

    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override
    {
        OrluneUI::popupMenuRowSize (rowFont, text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
    }

    juce::Font getPopupMenuFont() override { return rowFont; }

private:
    // Menu fields 5 to 11 of a theme's materials. Header text and accent are kept with the
    // others; headers and tick bars draw in the palette's accent.
    struct MenuColours
    {
        // takeMenuColours fills these by position, and since they share one type, a changed order
        // would swap colours without a compile error.
        juce::Colour background, highlight, text, highlightedText, separator, headerText, accent;
    };

    void takeMenuColours (const OrluneUI::MenuMaterial& menu)
    {
        colours = {menu.popupBackground, menu.popupHighlight, menu.popupText, menu.popupHighlightedText,
                   menu.separator,       menu.accentText,     menu.accent};
        setColour (juce::PopupMenu::backgroundColourId, colours.background);
        setColour (juce::PopupMenu::highlightedBackgroundColourId, colours.highlight);
        setColour (juce::PopupMenu::textColourId, colours.text);
        setColour (juce::PopupMenu::highlightedTextColourId, colours.highlightedText);
        setColour (juce::PopupMenu::headerTextColourId, colours.accent);
    }

    Theme theme;
    MenuColours colours;
    // Built once; the drawing never looks a typeface up.
    const juce::Font rowFont;
    const juce::Font headerFont;
};

CanonicalMenuLookAndFeel& sharedInstance()
{
    // Built at the first call and not at load. Later calls return the same object, so the pointer
    // JUCE holds to it stays valid until static objects are destroyed at exit.
    static CanonicalMenuLookAndFeel instance (ThemeID::emberNight);
    return instance;
}
} // namespace

namespace OrluneUI
{
juce::LookAndFeel_V4& canonicalMenuLnF()
{
    return sharedInstance();
}

void rethemeCanonicalMenuLnF (const ThemeDescriptor& descriptor, const ThemeMaterials& materials)
{
    sharedInstance().retheme (descriptor, materials);
}

void installDefaultLook()
{
    juce::LookAndFeel::setDefaultLookAndFeel (&sharedInstance());
    // Emptied after the switch: in the other order, a face looked up between the two steps would
    // again come from the earlier look.
    juce::Typeface::clearTypefaceCache();
}
} // namespace OrluneUI
