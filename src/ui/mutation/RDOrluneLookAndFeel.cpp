/*
 * Draws the mutation page's buttons, combo boxes, popup menus and rotary knobs from a palette that
 * the drawing methods rebuild out of `materials` as they paint. Colour travels by two routes: that
 * palette, and the JUCE colour ids that syncColourIds copies from it for code that looks colours
 * up by id. Whoever assigns `materials` has to call syncColourIds afterwards, or the two routes
 * show different themes. Button fills and captions come by the id route, so colours RD_Panel sets
 * on a button win over the ones stored here.
 */
#include "ui/mutation/RDOrluneLookAndFeel.h"

#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/lookandfeel/PopupMenuPainting.h"
#include "ui/mutation/RDLocalPalette.h"

namespace
{
// The cast picks the overload that takes a byte from 0 to 255; a plain int would be ambiguous
// between that one and the float one from 0 to 1. The byte replaces the colour's own alpha and
// does not scale it: 0x94 is 148 of 255, about 58 % opaque.
juce::Colour withAlphaByte (juce::Colour c, int a) noexcept
{
    return c.withAlpha ((juce::uint8)a);
}
} // namespace

// Fills the ids from the default-constructed materials, so they hold usable colours before a page
// hands over its theme.
RDOrluneLookAndFeel::RDOrluneLookAndFeel()
{
    syncColourIds();
}

// Storing a colour in a look-and-feel repaints nothing, so new ids show up at a component's next
// paint. A colour set on the component itself still takes precedence over these.
void RDOrluneLookAndFeel::syncColourIds()
{
    const auto p = makeRDLocalPalette (materials);
    setColour (juce::Label::textColourId, p.laneTitleText);
    setColour (juce::ComboBox::backgroundColourId, p.comboBackground);
    setColour (juce::ComboBox::textColourId, p.comboText);
    setColour (juce::ComboBox::outlineColourId, p.comboOutline);
    setColour (juce::ComboBox::arrowColourId, p.comboArrow);
    setColour (juce::PopupMenu::backgroundColourId, p.menuBackground);
    setColour (juce::PopupMenu::textColourId, p.menuText);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, p.menuHighlight);
    setColour (juce::PopupMenu::highlightedTextColourId, p.menuHighlightText);
    setColour (juce::TextButton::buttonColourId, p.buttonOff);
    setColour (juce::TextButton::textColourOffId, p.buttonTextOff);
    setColour (juce::Slider::thumbColourId, p.knobValue);
}

void RDOrluneLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                const juce::Colour& backgroundColour, bool highlighted, bool down)
{
    const auto p = makeRDLocalPalette (materials);
    const bool light = isRDLightTheme (materials);
    // A disabled button shows neither hover nor press, and its fill and edges fade to half.
    const bool enabled = button.isEnabled();
    // Fill, outline and bottom line are all scaled by this factor. The dark themes' white outline,
    // for instance, falls from alpha 13 to about 6 on a disabled button.
    const float k = enabled ? 1.0f : 0.5f;
    auto colour = backgroundColour;
    if (enabled && down)
        colour = colour.brighter (light ? 0.035f : 0.10f).withAlpha (backgroundColour.getAlpha());
    else if (enabled && highlighted)
        colour = colour.brighter (light ? 0.025f : 0.04f).withAlpha (backgroundColour.getAlpha());

    // A one-pixel stroke centred on a rectangle inset by half a pixel covers whole pixels. A
    // button 80 wide gives w = 79, an outline from 0.5 to 79.5, and strokes that fill columns 0
    // and 79.
    const float w = juce::jmax ((float)button.getWidth() - 1.0f, 0.0f);
    const float h = juce::jmax ((float)button.getHeight() - 1.0f, 0.0f);
    const juce::Rectangle<float> r (0.5f, 0.5f, w, h);
    g.setColour (colour.withMultipliedAlpha (k));
    g.fillRoundedRectangle (r, 2.0f);
    g.setColour ((light ? withAlphaByte (p.laneOutline, 0x94) : withAlphaByte (juce::Colours::white, 0x0d)).withMultipliedAlpha (k));
    g.drawRoundedRectangle (r, 2.0f, 1.0f);
    // Drawn after the outline, so that the shadow along the bottom edge lies on top of it.
    g.setColour ((light ? withAlphaByte (p.laneShadow, 0x2e) : withAlphaByte (juce::Colours::black, 0x8f)).withMultipliedAlpha (k));
    g.drawLine (0.5f, h, w + 0.5f, h, 1.0f);
}

// What a disabled caption keeps on its fill: dimmed, but seen.
constexpr float disabledCaptionContrast = 2.3f;

void RDOrluneLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // An enabled caption reads on its fill (laid on the control strip). A disabled one is dimmed
    // once: at 40 %, unless its lane already gave it the dormant ink, and never under 2:1 on the
    // fill its button fades to, so it can still be read.
    const auto p = makeRDLocalPalette (materials);
    auto ink = button.findColour (juce::TextButton::textColourOffId);
    // Contrast can be judged only against the colour that is really seen, so a translucent fill is
    // first laid on the strip colour, made opaque.
    auto fill = p.controlStripFill.withAlpha (1.0f).overlaidWith (button.findColour (juce::TextButton::buttonColourId));
    if (button.isEnabled())
        ink = OrluneUI::inkReaching (ink, {fill, fill.darker (0.15f)}, OrluneUI::inkContrastFor (11.0f, false));
    else
    {
        // The 0.5 is the same fade as `k` in drawButtonBackground. Change both together, or the
        // caption is matched to a fill that is not on screen.
        fill = p.controlStripFill.withAlpha (1.0f).overlaidWith (
            button.findColour (juce::TextButton::buttonColourId).withMultipliedAlpha (0.5f));
        if (ink != p.buttonTextDormant)
            ink = ink.withMultipliedAlpha (0.4f);
        // overlaidWith turns the translucent ink into the solid colour it would show on the fill.
        // A channel of 200 at 40 % over a fill of 20 becomes 0.4 * 200 + 0.6 * 20 = 92.
        ink = OrluneUI::inkReaching (fill.overlaidWith (ink), {fill, fill.darker (0.15f)}, disabledCaptionContrast);
    }
    g.setColour (ink);
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    // One line at most, with 4 pixels free on both sides. A long caption is squeezed first and
    // then cut with an ellipsis.
    g.drawFittedText (button.getButtonText(), 4, 1, juce::jmax (button.getWidth() - 8, 0),
                      juce::jmax (button.getHeight() - 2, 0), juce::Justification::centred, 1);
}

void RDOrluneLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto p = makeRDLocalPalette (materials);
    g.fillAll (p.menuBackground);
    g.setColour (isRDLightTheme (materials) ? p.menuOutline : withAlphaByte (juce::Colours::white, 0x1f));
    g.drawRect (0, 0, width, height, 1);
    // The accent stripe comes last because its two columns cover the left side of the outline.
    g.setColour (p.menuAccent);
    g.fillRect (0, 0, 2, height);
}

// Shortcut text, icon and a caller's own text colour are not drawn: those arguments are left
// unnamed. The highlight box goes down first, then the text, the tick bar and the submenu arrow on
// top of it.
void RDOrluneLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                             bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                             const juce::String& text, const juce::String&, const juce::Drawable*,
                                             const juce::Colour*)
{
    const auto p = makeRDLocalPalette (materials);
    if (isSeparator)
    {
        g.setColour (p.menuOutline);
        g.fillRect (area.getX() + 5, area.getY(), juce::jmax (area.getWidth() - 10, 0), 1);
        return;
    }

    const int x = area.getX(), y = area.getY();
    // The highlight box is inset by 2 pixels on each side, so a row of 160 by 24 gets a box of 156
    // by 20. The tick bar and the arrow are placed from the same two sizes.
    const int w4 = juce::jmax (area.getWidth() - 4, 0), h4 = juce::jmax (area.getHeight() - 4, 0);
    if (isActive && isHighlighted)
    {
        g.setColour (p.menuHighlight);
        g.fillRoundedRectangle (juce::Rectangle<int> (x + 2, y + 2, w4, h4).toFloat(), 3.0f);
    }

    // An inactive row keeps its inactive ink under the pointer, in step with the highlight box it
    // does not get.
    const auto textColour = !isActive
                                ? p.menuTextInactive
                                : (isHighlighted ? OrluneUI::highlightedRowInk (p.menuHighlightText, p.menuHighlight,
                                                                                p.menuBackground, getPopupMenuFont())
                                                 : p.menuText);
    OrluneUI::paintPopupMenuRowText (g, area, text, textColour, getPopupMenuFont());

    if (isTicked)
    {
        g.setColour (p.menuAccent);
        g.fillRect (x + 2, y + 6, 3, h4 - 8);
    }
    if (hasSubMenu)
    {
        // The arrow is centred in a zone of up to 18 pixels at the right end of the highlight box.
        // For a row at x = 0 and 160 wide, cx = 2 + 156 - 18 + 9 = 149.
        const float aw = (float)juce::jmin (w4, 18);
        const float cx = (float)(x + 2 + w4) - aw + aw / 2.0f;
        const float cy = (float)(y + 2) + (float)h4 / 2.0f;
        juce::Path arrow;
        arrow.addTriangle (cx - 3.0f, cy - 4.0f, cx - 3.0f, cy + 4.0f, cx + 4.0f, cy);
        g.setColour (withAlphaByte (textColour, 0xd9));
        g.fillPath (arrow);
    }
}

void RDOrluneLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                     int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    // Measures with the font that drawPopupMenuItem paints with; with two different fonts the rows
    // would come out too narrow or too wide for their text.
    OrluneUI::popupMenuRowSize (getPopupMenuFont(), text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}

juce::Font RDOrluneLookAndFeel::getPopupMenuFont()
{
    return juce::Font ("Rajdhani", 16.0f, juce::Font::plain);
}

void RDOrluneLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                        juce::ComboBox&)
{
    const auto p = makeRDLocalPalette (materials);
    const float w1 = juce::jmax ((float)width - 1.0f, 0.0f), h1 = juce::jmax ((float)height - 1.0f, 0.0f);
    const juce::Rectangle<float> body (0.5f, 0.5f, w1, h1);
    g.setColour (p.comboBackground);
    g.fillRoundedRectangle (body, 2.0f);
    g.setColour (p.comboOutline);
    g.drawRoundedRectangle (body, 2.0f, 1.0f);

    // The arrow zone is worked out here, not taken from the button rectangle JUCE passes in. A box
    // 120 wide gives w1 = 119, aw = 22 and ax = 97.5.
    const float aw = juce::jmin (w1, 22.0f);
    const float ax = w1 + 0.5f - aw;
    g.setColour (p.comboArrowZone);
    g.fillRect (juce::Rectangle<float> (ax, 0.5f, aw, h1));
    if (h1 > 0.0f)
    {
        g.setColour (p.comboDivider);
        // Cutting ax to a whole number puts the divider on a single pixel column, 97 in that
        // example, so it stays sharp.
        g.fillRect (juce::Rectangle<float> ((float)(int)ax, 0.5f, 1.0f, h1));
    }

    const float cx = ax + aw / 2.0f, cy = h1 / 2.0f + 1.0f;
    juce::Path chevron;
    chevron.startNewSubPath (cx - 4.0f, cy - 2.0f);
    chevron.lineTo (cx, cy + 2.5f);
    chevron.lineTo (cx + 4.0f, cy - 2.0f);
    g.setColour (p.comboArrow);
    g.strokePath (chevron, juce::PathStrokeType (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

juce::Font RDOrluneLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return juce::Font (11.0f, juce::Font::bold);
}

void RDOrluneLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The text ends at width - 31, clear of the arrow zone drawComboBox starts at width - 22.5. In
    // a box 120 wide the label spans 9 to 89 and the zone begins at 97.5.
    label.setBounds (9, 1, juce::jmax (box.getWidth() - 40, 0), juce::jmax (box.getHeight() - 2, 0));
    label.setFont (juce::Font (11.0f, juce::Font::bold));
    label.setJustificationType (juce::Justification::centredLeft);
}

// JUCE asks for this font when it paints a label, so the sizes here are the ones drawn. The choice
// rests on the component name that RD_Panel::configureLane gives the two title labels; other
// labels get the plain font.
juce::Font RDOrluneLookAndFeel::getLabelFont (juce::Label& label)
{
    const auto& name = label.getName();
    if (name.containsIgnoreCase ("LaneTitle"))
        return juce::Font (15.0f, juce::Font::bold);
    if (name.containsIgnoreCase ("SecondaryTitle"))
        return juce::Font (9.5f, juce::Font::bold);
    return juce::Font (10.5f, juce::Font::plain);
}

void RDOrluneLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float pos,
                                            float start, float end, juce::Slider&)
{
    const auto p = makeRDLocalPalette (materials);
    const bool light = isRDLightTheme (materials);
    // The 12 pixels leave room for the arc outside the face. A 60 by 60 box gives d = 48 and r =
    // 24; the track runs at radius 25.4 and, with its 2-pixel stroke, reaches 26.4 of the 30
    // available.
    const float d = (float)juce::jmin (width, height) - 12.0f;
    const float r = d / 2.0f;
    const float kx = (float)x + (float)width / 2.0f - r, ky = (float)y + (float)height / 2.0f - r;
    const float cx = kx + r, cy = ky + r;
    const float trackRadius = r + 1.4f;
    // JUCE angles run clockwise from twelve o'clock. With the 1.18 pi and 2.82 pi set in RD_Panel,
    // a position of 0.5 gives 2 pi, which points straight up.
    const float angle = start + pos * (end - start);

    juce::Path track;
    track.addCentredArc (cx, cy, trackRadius, trackRadius, 0.0f, start, end, true);
    g.setColour (p.knobTrack);
    g.strokePath (track, juce::PathStrokeType (2.0f));
    juce::Path value;
    value.addCentredArc (cx, cy, trackRadius, trackRadius, 0.0f, start, angle, true);
    g.setColour (p.knobValue);
    g.strokePath (value, juce::PathStrokeType (2.0f));

    g.setColour (p.knobHalo);
    g.fillEllipse (kx - 1.0f, ky - 1.0f, juce::jmax (d + 2.0f, 0.0f), juce::jmax (d + 2.0f, 0.0f));
    g.setGradientFill (juce::ColourGradient (p.knobFaceTop, cx, ky, p.knobFaceBottom, cx, ky + d, false));
    g.fillEllipse (kx, ky, d, d);
    g.setColour (p.knobRim);
    g.drawEllipse (kx, ky, d, d, 1.0f);
    g.setColour (p.knobInnerRing);
    g.drawEllipse (kx + 1.0f, ky + 1.0f, juce::jmax (d - 2.0f, 0.0f), juce::jmax (d - 2.0f, 0.0f), 1.0f);

    // The pointer is built upright around the origin, then rotated, then moved to the centre;
    // moved first, it would swing around the component's corner. With r = 24 it is 3.12 wide and
    // runs from 19.8 to 8.76 above the centre.
    const float pw = juce::jmax (0.13f * r, 1.5f);
    juce::Path pointer;
    pointer.addRoundedRectangle (-pw / 2.0f, 4.2f - r, pw, 0.46f * r, 0.75f);
    g.setColour (p.knobPointer);
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (cx, cy));

    g.setColour (withAlphaByte (p.knobInnerRing, light ? 0x52 : 0x73));
    g.drawEllipse (kx - 0.5f, ky - 0.5f, juce::jmax (d + 1.0f, 0.0f), juce::jmax (d + 1.0f, 0.0f), 1.0f);
}
