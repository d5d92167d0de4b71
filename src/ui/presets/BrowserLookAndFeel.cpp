/*
 * Paints the browser's scrollbars, buttons and combo boxes and picks their fonts. applyMaterials
 * drives the colours: it keeps the materials, makes the palette derived from them active, then
 * copies that palette into the toolkit's colour ids. The paint methods take some colours from
 * those ids and the rest straight from the active palette, so while two looks are alive both paint
 * the latter from whichever was themed last. Buttons are steered by the role string in their
 * properties, and one without a role falls through to the toolkit.
 */
#include "ui/presets/BrowserLookAndFeel.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/presets/BrowserButtonRole.h"
#include "ui/presets/BrowserPalette.h"

namespace orlune
{
namespace
{
// Walks from the component up to its top-level parent, so an enabled button inside a disabled
// panel counts as disabled.
bool isDisabledWithAncestors (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
            return true;
    return false;
}
} // namespace

BrowserLookAndFeel::BrowserLookAndFeel()
{
    // The paletteScope member has by now registered itself with the legacy palette; this replaces
    // it and gives the colour ids their first values.
    applyMaterials (browserFallbackThemeMaterials());
}

BrowserLookAndFeel::~BrowserLookAndFeel() = default;

void BrowserLookAndFeel::applyMaterials (const OrluneUI::ThemeMaterials& newMaterials)
{
    materials = newMaterials;
    // Must come before syncColourIds, which takes no palette but reads the active one; in the
    // other order the ids would keep the previous theme's colours.
    paletteScope.activate (makeBrowserPalette (materials));
    syncColourIds();
}

// Called on a look that was not the last one themed, this copies the other browser's colours into
// its ids. The numbers given to withAlpha replace a colour's alpha, they do not scale it.
void BrowserLookAndFeel::syncColourIds()
{
    const auto& p = activeBrowserPalette();
    const bool themed = p.isMaterialTheme;
    const auto clear = juce::Colours::transparentBlack;
    setColour (juce::ListBox::backgroundColourId, p.panelFill);
    // drawScrollbar below does not read this id; it takes the accent and its own alphas.
    setColour (juce::ScrollBar::thumbColourId, p.accent.withAlpha ((juce::uint8) (themed ? 0x5c : 0x66)));
    setColour (juce::TextEditor::highlightColourId, p.accentSoft);
    setColour (juce::TextEditor::textColourId, p.textPrimary);
    setColour (juce::TextEditor::backgroundColourId, themed ? p.panelFill.brighter (0.16f) : p.panelFill.darker (0.3f));
    setColour (juce::TextEditor::outlineColourId, themed ? p.panelOutline.withAlpha ((juce::uint8) 0x73) : clear);
    setColour (juce::TextEditor::focusedOutlineColourId, themed ? p.accent.withAlpha ((juce::uint8) 0x8f) : clear);
    setColour (juce::ComboBox::textColourId, p.textSecondary);
    setColour (juce::ComboBox::backgroundColourId, themed ? p.panelFill.brighter (0.1f) : p.panelFill.darker (0.18f));
    setColour (juce::ComboBox::outlineColourId, themed ? p.panelOutline.withAlpha ((juce::uint8) 0x6b) : clear);
    setColour (juce::ComboBox::arrowColourId, p.accent);
}

void BrowserLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                        bool vertical, int thumbStart, int thumbSize, bool isMouseOver,
                                        bool isMouseDown)
{
    // A press wins over a hover: about 75% opaque pressed, 60% hovered and 38% at rest.
    const auto alpha = (juce::uint8) (isMouseDown ? 0xbf : isMouseOver ? 0x99 : 0x61);
    g.setColour (activeBrowserPalette().accent.withAlpha (alpha));
    // A vertical thumb is a 3-pixel strip centred in the bar and one pixel short at each end: in a
    // bar 8 wide at x 0, a thumb of 20 at 10 covers x 2.5 to 5.5 and y 11 to 29. A horizontal one
    // is a one-pixel line of full length. jmax keeps a tiny thumb from getting a negative length.
    const auto thumb = vertical ? juce::Rectangle<float> ((float) x + (float) width / 2.0f - 1.5f,
                                                          (float) thumbStart + 1.0f, 3.0f,
                                                          (float) juce::jmax (0, thumbSize - 2))
                                : juce::Rectangle<float> ((float) thumbStart, (float) y + (float) height / 2.0f - 0.5f,
                                                          (float) juce::jmax (0, thumbSize), 1.0f);
    g.fillRoundedRectangle (thumb, 1.5f);
}

int BrowserLookAndFeel::getDefaultScrollbarWidth()
{
    return 8;
}

// Close and ghost leave early, so what follows each return applies to the remaining roles only. A
// string outside the four roles is drawn like solid: the given background plus an outline.
void BrowserLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                               const juce::Colour& background, bool highlighted, bool down)
{
    const auto role = buttonrole::of (button);
    if (role.isEmpty())
    {
        LookAndFeel_V4::drawButtonBackground (g, button, background, highlighted, down);
        return;
    }

    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    if (role == buttonrole::close)
    {
        // At rest the close button has no background at all; its cross comes from drawButtonText.
        if (highlighted || down)
        {
            g.setColour (activeBrowserPalette().textPrimary.withAlpha ((juce::uint8) (down ? 0x1f : 0x12)));
            g.fillRoundedRectangle ({ 1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f) }, 6.0f);
        }
        return;
    }

    // The half-pixel inset puts the one-pixel outline on whole pixels inside the button. The
    // corner is held to half the height: a button 8 high gives 7 here and a corner of 3.5.
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f));
    const auto corner = juce::jmin (5.0f, r.getHeight() / 2.0f);
    const bool disabled = isDisabledWithAncestors (button);
    const auto offText = button.findColour (juce::TextButton::textColourOffId);

    auto fill = background;
    // Ghost drops the caller's background; outline keeps it unless it is fully transparent, when
    // the input fill at about 70% stands in.
    if (role == buttonrole::ghost)
        fill = juce::Colours::transparentBlack;
    else if (role == buttonrole::outline && background.isTransparent())
        fill = activeBrowserPalette().inputFill.withAlpha ((juce::uint8) 0xb2);

    if (! disabled && (highlighted || down))
    {
        // A visible fill changes in brightness and keeps its translucency. A clear one has nothing
        // to brighten, so it gets a wash of the text colour, 7% hovered or 12% pressed.
        if (fill.getAlpha() != 0)
            fill = (down ? fill.darker (0.1f) : fill.brighter (0.1f)).withAlpha (fill.getAlpha());
        else
            fill = offText.withAlpha ((juce::uint8) (down ? 0x1f : 0x12));
    }
    if (fill.getAlpha() != 0)
    {
        g.setColour (fill);
        g.fillRoundedRectangle (r, corner);
    }

    // An outline stored on a ghost button is therefore ignored.
    if (role == buttonrole::ghost)
        return;

    const auto& properties = button.getProperties();
    // An opaque ARGB value such as 0xff3fc6f2 does not fit a signed 32-bit int, so it is read as
    // an int64 and then narrowed to its 32 bits. Without a stored outline the text colour at 38%
    // is used.
    auto outline = properties.contains (buttonrole::outlineKey())
                       ? juce::Colour ((juce::uint32) (juce::int64) properties[buttonrole::outlineKey()])
                       : offText.withAlpha ((juce::uint8) 0x61);
    // Disabled is tested first, so hovering cannot strengthen a disabled button's outline.
    if (disabled)
        outline = OrluneUI::withScaledAlpha (outline, 0.45f);
    else if (highlighted)
        outline = OrluneUI::withScaledAlpha (outline, 1.35f);
    g.setColour (outline);
    g.drawRoundedRectangle (r, corner, 1.0f);
}

juce::Font BrowserLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // The key's presence is enough here, whatever its string. A role button 24 high gets size 12,
    // one 18 high is raised to 11 and one 40 high is held at 14.5; other buttons get 70% of their
    // height, up to 15.
    if (button.getProperties().contains (buttonrole::key()))
        return OrluneFonts::make (juce::jlimit (11.0f, 14.5f, (float) buttonHeight / 2.0f), true, 0.08f);
    return OrluneFonts::make (juce::jmin (0.7f * (float) buttonHeight, 15.0f), true);
}

void BrowserLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    // The toolkit's routine draws the caption in the font getTextButtonFont returns. A close
    // button's caption is not drawn; the two lines below replace it.
    if (buttonrole::of (button) != buttonrole::close)
    {
        LookAndFeel_V2::drawButtonText (g, button, highlighted, down);
        return;
    }

    const auto& p = activeBrowserPalette();
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    // Half the cross's extent: a 24 by 24 button gives 5.28, so the cross runs from 6.72 to 17.28,
    // well within the hover wash.
    const auto a = 0.22f * juce::jmin (w, h);
    const auto cx = w / 2.0f;
    const auto cy = h / 2.0f;
    g.setColour (highlighted || down ? p.textPrimary : p.textSecondary);
    g.drawLine (cx - a, cy - a, cx + a, cy + a, 1.6f);
    g.drawLine (cx - a, cy + a, cx + a, cy - a, 1.6f);
}

void BrowserLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                       juce::ComboBox& box)
{
    const juce::Rectangle<float> r (0.5f, 0.5f, (float) juce::jmax (0, width - 1), (float) juce::jmax (0, height - 1));
    const auto corner = juce::jmin (7.0f, r.getHeight() / 2.0f);
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (r, corner);

    // Passing true counts child components too, so pointing at the text label or focusing it
    // lights the outline. The outline colour comes from the palette, not from the box's
    // outlineColourId.
    const bool active = box.isMouseOver (true) || box.hasKeyboardFocus (true);
    g.setColour (active ? activeBrowserPalette().accent.withAlpha ((juce::uint8) 0x73)
                        : activeBrowserPalette().cardOutline.brighter (0.25f));
    g.drawRoundedRectangle (r, corner, 1.0f);

    // The chevron spans 20 to 12 pixels from the right edge, clear of the label that
    // positionComboBoxText ends 26 pixels from it.
    const auto fw = (float) width;
    const auto mid = (float) height / 2.0f;
    juce::Path chevron;
    chevron.startNewSubPath (fw - 20.0f, mid - 2.0f);
    chevron.lineTo (fw - 16.0f, mid + 2.0f);
    chevron.lineTo (fw - 12.0f, mid - 2.0f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId)
                     .withAlpha ((juce::uint8) (isDisabledWithAncestors (box) ? 0x4c : 0xe6)));
    g.strokePath (chevron, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Font BrowserLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return OrluneFonts::make (juce::jlimit (12.0f, 15.0f, (float) box.getHeight() * 0.48f), false, 0.02f);
}

void BrowserLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // In a box 120 wide the label runs from 8 to 94 and the chevron starts at 100. Below a width
    // of 34 the label gets width 0, not a negative one.
    label.setBounds (8, 1, juce::jmax (34, box.getWidth()) - 34, box.getHeight() - 2);
    const auto font = getComboBoxFont (box);
    if (label.getFont() != font)
        label.setFont (font);
}

// The label is not consulted: a font set on it with setFont has no say in what is returned here.
juce::Font BrowserLookAndFeel::getLabelFont (juce::Label&)
{
    return OrluneFonts::make (14.0f, false);
}
} // namespace orlune
