/*
 * Selects colours from the light tone's materials or the dark tone's theme and hands much of the
 * geometry, and most of the menu and tooltip painting, to OrluneUI helpers. A combo box is drawn
 * in two steps: its state and colours are gathered into a plain record, and a free function paints
 * from that record and the size alone. This split lets a still box be kept as a picture, keyed by
 * those same values, while an animating one is painted directly. Whatever the painter starts to
 * read must therefore enter both the record and the key.
 */
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/lookandfeel/LookAndFeelGeometry.h"
#include "ui/foundation/widgets/OrluneDropdown.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/lookandfeel/PopupMenuPainting.h"
#include "ui/foundation/lookandfeel/TooltipPainting.h"

#include <cmath>

// Popup menus, combo boxes, bubbles, group outlines and tooltips of the themed look-and-feel.

using juce::Colour;
namespace Colours = juce::Colours;

//==============================================================================
juce::Rectangle<int> CustomLookAndFeel::getTooltipBounds (const juce::String& text, juce::Point<int> screenPosition,
                                                         juce::Rectangle<int> parentArea)
{
    return OrluneUI::tooltipBounds (text, screenPosition, parentArea);
}

void CustomLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // The colours are looked up on the look-and-feel itself, so colours set on a single tooltip
    // window play no part here.
    OrluneUI::paintTooltip (g, text, width, height, findColour (juce::TooltipWindow::backgroundColourId),
                            findColour (juce::TooltipWindow::outlineColourId),
                            findColour (juce::TooltipWindow::textColourId));
}

void CustomLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // Both tones share the popup background; the two colours after it depend on the tone.
    const bool light = isLightTone();
    OrluneUI::paintPopupMenuPanel (g, width, height, materials.menu.popupBackground,
                                   light ? OrluneUI::withScaledAlpha (materials.shell.highlightStrong, 0.86f)
                                         : OrluneUI::whiteWithAlpha (0x1F),
                                   light ? materials.menu.accent : theme.accent);
}

void CustomLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                           const juce::String& text, const juce::String&, const juce::Drawable*,
                                           const Colour*)
{
    const auto& menu = materials.menu;
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    // Separators leave before any row state is read, so ticks, highlights and text have no effect
    // on them.
    if (isSeparator)
    {
        OrluneUI::paintPopupMenuSeparator (g, area, menu.separator);
        return;
    }

    // Inset by 2 on each side, so a row 24 high gives a rectangle 20 high; the limits keep a tiny
    // row from getting a negative size.
    const juce::Rectangle<int> r (x + 2, y + 2, juce::jmax (0, w - 4), juce::jmax (0, h - 4));
    const Colour accent = isLightTone() ? menu.accent : theme.accent;

    // A ticked row's accent reads on the menu's background.
    Colour textColour = isTicked ? OrluneUI::inkReaching (accent, menu.popupBackground, OrluneUI::inkContrastFor (11.0f, false))
                                 : menu.popupText;
    // The row now lies on the highlight colour, so the ink is chosen afresh against it. A ticked
    // row loses its accent text here but keeps its accent bar below. An inactive row never gets
    // the highlight.
    if (isActive && isHighlighted)
    {
        g.setColour (menu.popupHighlight);
        g.fillRoundedRectangle (r.toFloat(), 3.0f);
        textColour = OrluneUI::highlightedRowInk (menu.popupHighlightedText, menu.popupHighlight, menu.popupBackground,
                                                  getPopupMenuFont());
    }
    // Comes last, so it is derived from whichever ink was chosen above, ticked or plain.
    if (!isActive)
        textColour = OrluneUI::inactiveRowInk (textColour);

    g.setColour (textColour);
    g.setFont (OrluneFonts::forText (getPopupMenuFont(), text)); // a row may name a preset
    g.drawFittedText (text, r.reduced (8, 0), juce::Justification::centredLeft, 1);

    if (isTicked)
    {
        // Set before the height check, so a ticked row's arrow takes the accent even when the bar
        // is too short to draw.
        g.setColour (accent);
        // The bar leaves 4 px free at each end of r. A row 24 high gets a bar 12 high starting at
        // y + 6; a row of 12 or less gets none.
        const int barHeight = r.getHeight() - 8;
        if (barHeight > 0)
            g.fillRect (x + 2, y + 6, 3, barHeight);
    }

    if (hasSubMenu) // in the colour last set: the tick bar's accent or the row's text colour
        g.fillPath (OrluneUI::makeSubMenuArrow (r));
}

void CustomLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                    const juce::String& sectionName)
{
    OrluneUI::paintPopupMenuSectionHeader (g, area, sectionName, isLightTone() ? materials.menu.accent : theme.accent,
                                           sectionHeaderFont, findColour (juce::PopupMenu::backgroundColourId));
}

void CustomLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                   int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    OrluneUI::popupMenuRowSize (getPopupMenuFont(), text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}

// Row measuring, the highlighted ink and the row text all ask this method, so a change of font
// reaches them together.
juce::Font CustomLookAndFeel::getPopupMenuFont()
{
    return popupFont;
}

//==============================================================================
namespace
{
// How much of a combo box font's height its capitals and dots take ("Basic S...").
constexpr float inkShareOfComboFont = 0.8f;

// What a combo box's drawing reads besides its size.
struct ComboBoxLook
{
    // Plain values only: the painter must not ask the component for anything, because drawComboBox
    // builds the picture's key from these fields. A field that is added here but not to the key
    // would let an outdated picture be copied.
    bool enabled = true;
    bool buttonDown = false;
    // A plain combo box supplies just 0 or 1 for these; an OrluneDropdown supplies its own
    // amounts.
    float hover = 0.0f, press = 0.0f, focus = 0.0f;
    float mouseX = 0.0f; // the mouse's x in the box; read only while the sheen shows
    Colour base, bodyStart, bodyEnd, wellTop, wellBottom, chamberTop, chamberBottom, boxAccent, chevronBase;
};

// The light band that follows the mouse across the well.
float sheenAmount (const ComboBoxLook& look)
{
    // The painter and drawComboBox both compare this with 0.001, one to draw the band and the
    // other to read the mouse. The two tests must agree, or the band would be placed with mouseX
    // still at 0. Full focus and full hover together give 0.65.
    return 0.3f * look.focus + 0.35f * look.hover;
}

// Paints from back to front: body, text well, chamber and arrow zone, then, for an enabled box,
// the sheen, glow, chevron and rim. Later layers overlap earlier ones, so their order is part of
// the look.
void paintComboBox (juce::Graphics& g, float w, float h, const ComboBoxLook& look)
{
    const bool enabled = look.enabled, isButtonDown = look.buttonDown;
    const float en = enabled ? 1.0f : 0.0f;
    const float hover = look.hover, focus = look.focus;
    // Clamped because it scales how much black is mixed in; hover and focus stay as given, and the
    // glow is clamped after they are summed.
    const float p = juce::jlimit (0.0f, 1.0f, look.press);
    const Colour base = look.base, bodyStart = look.bodyStart, bodyEnd = look.bodyEnd;
    const Colour wellTop = look.wellTop, wellBottom = look.wellBottom;
    const Colour chamberTop = look.chamberTop, chamberBottom = look.chamberBottom;
    const Colour boxAccent = look.boxAccent, chevronBase = look.chevronBase;

    // positionComboBoxText takes the chamber from this same function, so the label's font follows
    // the field painted here.
    const auto geo = OrluneUI::computeComboBoxGeometry (w, h);
    const float i = geo.inset, bh = geo.bodyHeight, R = geo.corner, Ri = geo.innerCorner;
    const auto& A = geo.arrow;
    const auto& T = geo.well;
    const auto& Q = geo.chamber;
    const float ax = A.getX(), aw = A.getWidth(), tw = T.getWidth();

    // White with 8 % of the accent, so that the highlights pick up the theme's hue.
    const Colour nearWhite = Colours::white.interpolatedWith (boxAccent, 0.08f);
    const juce::Rectangle<float> bounds (0.0f, 0.0f, w, h);

    // Body, inner highlight, bezel line.
    g.setGradientFill (juce::ColourGradient (bodyStart, 0.0f, 0.0f, bodyEnd, w, h, false));
    g.fillRoundedRectangle (bounds, R);
    if (enabled)
    {
        g.setColour (Colours::white.withAlpha (0.06f));
        g.drawRoundedRectangle ({0.55f, 0.55f, juce::jmax (0.0f, w - 1.1f), juce::jmax (0.0f, h - 1.1f)}, R, 1.0f);
        g.setColour (Colours::black.withAlpha (0.4f));
        g.drawRoundedRectangle (bounds.reduced (0.9f + 0.55f * i), R - 0.18f * i, 1.0f);
    }

    // Text well, its shadow and lip.
    g.setGradientFill (juce::ColourGradient (wellTop.interpolatedWith (Colours::black, 0.15f * p), 0.0f, T.getY(),
                                             wellBottom.interpolatedWith (Colours::black, 0.05f * p), 0.0f,
                                             T.getBottom(), false));
    g.fillRoundedRectangle (T, Ri);
    if (enabled)
    {
        // Three one-pixel lines, each 1 px further in, at 22 %, about 14.7 % and about 7.3 %
        // black, make a soft inner shadow without a blur. The corner shrinks by 0.3 per step to
        // follow the smaller rectangle.
        g.setColour (Colours::black.withAlpha (0.22f));
        g.drawRoundedRectangle (T.reduced (0.6f), Ri - 0.18f, 1.0f);
        g.setColour (Colours::black.withAlpha (0.22f * 2.0f / 3.0f));
        g.drawRoundedRectangle (T.reduced (1.6f), Ri - 0.48f, 1.0f);
        g.setColour (Colours::black.withAlpha (0.22f / 3.0f));
        g.drawRoundedRectangle (T.reduced (2.6f), Ri - 0.78f, 1.0f);
        g.setColour (nearWhite.withAlpha (0.03f));
        g.drawRoundedRectangle (T.reduced (0.8f), Ri - 0.4f, 1.0f);
    }

    // Chamber, its edge, the focus glow and the scan lines.
    g.setGradientFill (juce::ColourGradient (chamberTop, 0.0f, Q.getY(), chamberBottom, 0.0f, Q.getBottom(), false));
    g.fillRoundedRectangle (Q, geo.chamberCorner);
    // Focus weighs most. The weights add up to 1.2, hence the clamp; hover alone gives 0.4, and a
    // disabled box gives 0.
    const float glow = juce::jlimit (0.0f, 1.0f, 0.6f * focus + 0.4f * hover + 0.2f * p) * en;
    if (enabled)
    {
        g.setColour (Colours::black.withAlpha (0.5f));
        g.drawRoundedRectangle (Q.reduced (0.6f), geo.chamberCorner - 0.25f, 1.0f);
        if (glow > 0.001f)
        {
            g.setColour (boxAccent.withAlpha (0.08f * glow));
            g.fillRoundedRectangle (Q, geo.chamberCorner);
        }
        g.setColour (Colours::white.withAlpha (0.012f));
        for (int line = 1; line <= 4; ++line)
        {
            // The lines sit at fifths of the height: in a chamber 20 high they lie 4, 8, 12 and 16
            // below its top.
            const float yk = Q.getY() + (float)line * Q.getHeight() / 5.0f;
            g.drawLine (Q.getX() + 3.0f, yk, Q.getRight() - 3.0f, yk, 0.5f);
        }
    }

    // Arrow zone and its divider.
    g.setGradientFill (juce::ColourGradient (base.brighter (0.02f).interpolatedWith (Colours::black, 0.1f * p), 0.0f,
                                             A.getY(), base.darker (0.08f).interpolatedWith (Colours::black, 0.1f * p),
                                             0.0f, A.getBottom(), false));
    g.fillRoundedRectangle (A, Ri);
    g.setColour (OrluneUI::blackWithAlpha (0x99));
    // The dark line and the light one below are exactly 1 px apart, 0.45 left and 0.55 right of
    // the arrow zone's edge, which reads as an engraved groove.
    g.drawLine (ax - 0.45f, i + 1.0f, ax - 0.45f, i + bh - 1.0f, 1.0f);
    g.setColour (OrluneUI::whiteWithAlpha (0x0A));
    g.drawLine (ax + 0.55f, i + 1.0f, ax + 0.55f, i + bh - 1.0f, 1.0f);

    // A disabled box therefore ends without a chevron or a rim.
    if (!enabled)
        return; // every layer below is scaled by the enablement

    // Sheen, following the mouse by up to 4 % of the well's width.
    const float sheen = sheenAmount (look);
    if (sheen > 0.001f)
    {
        const float mx = look.mouseX;
        // Runs from -0.5 at the left edge to 0.5 at the right; a mouse beyond the box counts as at
        // its edge.
        const float o = juce::jlimit (0.0f, 1.0f, mx / w) - 0.5f;
        // In a well 100 wide, the band starts at 6 + 4 = 10 with the mouse at the right edge and
        // at 6 - 4 = 2 with it at the left. It is 88 wide, so it ends at 98 or 90 and stays inside
        // the well.
        const juce::Rectangle<float> band (T.getX() + 0.06f * tw + 0.08f * o * tw, i + 0.1f * bh, 0.88f * tw,
                                           0.25f * bh);
        // In a narrow well the side gap falls below 1 px, and the cut keeps the band off the
        // well's edge.
        const auto S = band.getIntersection (T.reduced (1.0f));
        if (S.getWidth() > 0.0f && S.getHeight() > 0.0f)
        {
            juce::ColourGradient gradient (nearWhite.withAlpha (0.16f * sheen), 0.0f, S.getY(),
                                           Colours::transparentBlack, 0.0f, S.getBottom(), false);
            // The middle stop makes the light fall off quickly at first, from 0.16 to 0.05 of the
            // sheen, and then fade out slowly.
            gradient.addColour (0.45, nearWhite.withAlpha (0.05f * sheen));
            g.setGradientFill (gradient);
            g.fillRoundedRectangle (S, 0.65f * Ri);
        }
    }

    if (glow > 0.001f)
    {
        g.setColour (boxAccent.withAlpha (0.06f * glow));
        // A wide faint line under a narrow stronger one gives a lit edge with a soft spread.
        g.drawLine (ax + 2.5f, i + 3.0f, ax + 2.5f, i + bh - 3.0f, 3.0f);
        g.setColour (boxAccent.withAlpha (0.25f * glow));
        g.drawLine (ax + 2.5f, i + 3.0f, ax + 2.5f, i + bh - 3.0f, 0.8f);
    }

    // Chevron: shadow, highlight, ink.
    {
        Colour ink = chevronBase.interpolatedWith (Colours::white, 0.1f);
        // Below this threshold the ink keeps its neutral tint; at full glow it takes 30 % of the
        // accent.
        if (glow > 0.1f)
            ink = ink.interpolatedWith (boxAccent, juce::jmin (1.0f, 0.3f * glow));
        // Idle gives 0.5, hovered 0.7, hovered and fully pressed 1. It scales the shadow, the
        // highlight and the ink alike.
        const float strength = juce::jlimit (0.0f, 1.0f, 0.5f + 0.2f * hover + 0.3f * p);
        // Sized by the shorter side of the zone. With s = 20 the chevron is 13.6 wide and 8 high,
        // with a stroke of 1.6.
        const float s = juce::jmin (aw, bh);
        const float cx = ax + aw * 0.5f, cy = i + bh * 0.5f;
        juce::Path chevron;
        chevron.startNewSubPath (cx - 0.34f * s, cy - 0.2f * s);
        chevron.lineTo (cx, cy + 0.2f * s);
        chevron.lineTo (cx + 0.34f * s, cy - 0.2f * s);
        const juce::PathStrokeType stroke (juce::jmax (1.0f, 0.08f * s), juce::PathStrokeType::curved,
                                           juce::PathStrokeType::rounded);

        // One path is stroked three times: a shadow shifted down, a highlight shifted up, then the
        // ink over both. While the button is down the shadow drops further.
        g.setColour (Colours::black.withAlpha (0.55f * strength));
        g.strokePath (chevron, stroke,
                      isButtonDown ? juce::AffineTransform::translation (0.1f, 0.55f)
                                   : juce::AffineTransform::translation (0.0f, 0.35f));
        g.setColour (Colours::white.withAlpha (0.35f * strength));
        g.strokePath (chevron, stroke, juce::AffineTransform::translation (0.0f, -0.3f));
        g.setColour (ink.withAlpha (0.9f * strength));
        g.strokePath (chevron, stroke);
    }

    // Outer rim and bottom shadow.
    {
        // A default gradient has no usable points or stops, so both points are set by hand. Either
        // branch below adds the stop at 0, and the line after them adds the one at 1.
        juce::ColourGradient rim;
        rim.point1 = {0.0f, 0.0f};
        rim.point2 = {w, h};
        rim.isRadial = false;
        if (glow > 0.01f)
        {
            rim.addColour (0.0, boxAccent.withAlpha (0.5f * glow));
            rim.addColour (0.3, boxAccent.withAlpha (0.1f * glow));
        }
        else
        {
            rim.addColour (0.0, Colours::white.withAlpha (0.08f + 0.12f * hover));
        }
        rim.addColour (1.0, Colours::black.withAlpha (0.4f));
        g.setGradientFill (rim);
        g.drawRoundedRectangle ({0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f)}, R, 1.1f);
    }
    g.setColour (Colours::black.withAlpha (0.2f));
    g.drawLine (2.0f, h - 1.0f, w - 2.0f, h - 1.0f, 1.0f);
}
} // namespace

void CustomLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int,
                                      juce::ComboBox& box)
{
    // This also keeps the width above zero for the painter's division of the mouse position by it.
    if (width < 2 || height < 2)
        return;

    const float w = (float)width, h = (float)height;
    ComboBoxLook look;
    look.enabled = box.isEnabled();
    look.buttonDown = isButtonDown;
    // JUCE passes in whatever combo box is being drawn, so the dropdown's own amounts are used
    // only if the cast succeeds.
    const auto* dropdown = dynamic_cast<const OrluneDropdown*> (&box);
    if (dropdown != nullptr)
    {
        look.hover = dropdown->getHoverAmount();
        look.press = dropdown->getPressAmount();
        look.focus = dropdown->getFocusAmount();
    }
    else
    {
        // Hover counts the box's child components as well, keyboard focus does not.
        look.hover = box.isMouseOver (true) ? 1.0f : 0.0f;
        look.press = isButtonDown ? 1.0f : 0.0f;
        look.focus = box.hasKeyboardFocus (false) ? 1.0f : 0.0f;
    }
    // Otherwise mouseX stays 0, so mouse movement does not change the key while no sheen is
    // visible.
    if (look.enabled && sheenAmount (look) > 0.001f)
        look.mouseX = (float)box.getMouseXYRelative().x;

    // Colours. The well and chamber come from the full-alpha base; a disabled box draws its
    // body and arrow zone at 60 % of their alpha.
    const bool light = isLightTone();
    const auto& shell = materials.shell;
    const auto& control = materials.control;
    const Colour background = theme.background, accent = theme.accent;
    // The dark tone's base is the background taken 38 % towards black, with 2 % of a desaturated
    // accent; the body and the well are then shaded from it.
    look.base = light ? shell.surfaceRaised
                      : background.interpolatedWith (Colours::black, 0.38f)
                            .interpolatedWith (accent.withMultipliedSaturation (0.2f), 0.02f);
    look.bodyStart = light ? shell.surfaceRaised.interpolatedWith (Colours::white, 0.16f) : look.base.brighter (0.1f);
    look.bodyEnd = light ? shell.surface : look.base.darker (0.12f);
    look.wellTop = light ? control.valueBox : look.base.darker (0.05f);
    look.wellBottom = light ? shell.surface : look.base.brighter (0.02f);
    look.chamberTop = light ? control.valueBox : background.darker (0.5f).interpolatedWith (accent, 0.04f);
    look.chamberBottom = light ? shell.surface : background.darker (0.6f).interpolatedWith (accent, 0.02f);
    look.boxAccent = light ? control.accent : accent;
    look.chevronBase = light ? control.accent : theme.text;
    // Has to follow the assignments above. A base dimmed earlier would pass its alpha on to the
    // dark tone's well, and the dark body would be scaled twice, to 36 %.
    if (!look.enabled)
    {
        look.base = OrluneUI::withScaledAlpha (look.base, 0.6f);
        look.bodyStart = OrluneUI::withScaledAlpha (look.bodyStart, 0.6f);
        look.bodyEnd = OrluneUI::withScaledAlpha (look.bodyEnd, 0.6f);
    }

    // Captures this call's locals by reference, so it must not be kept after the call returns.
    const auto paint = [&] (juce::Graphics& target) { paintComboBox (target, w, h, look); };
    if (dropdown != nullptr && dropdown->isAnimating())
    {
        paint (g); // every frame of a fade differs: nothing worth keeping
        return;
    }

    // A box that does not move is drawn once per size, colours and state, then copied.
    OrluneUI::LayerKey key;
    // The key has to hold everything the painter reads. The two flags share one number, enabled as
    // bit 0 and buttonDown as bit 1, so an enabled box with its button down gives 3.
    key.add (std::uint32_t{2}) // a combo box
        .add (w)
        .add (h)
        .add ((std::uint32_t)look.enabled | (std::uint32_t)look.buttonDown << 1)
        .add (look.hover)
        .add (look.press)
        .add (look.focus)
        .add (look.mouseX);
    // All nine colours take part, so a change of theme or tone leads to a different key without
    // any explicit clearing here.
    for (const auto colour : {look.base, look.bodyStart, look.bodyEnd, look.wellTop, look.wellBottom, look.chamberTop,
                              look.chamberBottom, look.boxAccent, look.chevronBase})
        key.add (colour);
    // The rim is 1.1 wide and centred 0.5 px inside the box, so it reaches 0.05 px past the edge;
    // the extra pixel all round keeps that from being cut off.
    layerCache.draw (g, key, juce::Rectangle<float> (w, h).expanded (1.0f), paint);
}

juce::Font CustomLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return comboBoxFont;
}

void CustomLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (OrluneUI::comboBoxTextBounds (box.getWidth(), box.getHeight()));
    auto font = getComboBoxFont (box);
    // In the light tone the text lies on the light inner field: a font taller than the field
    // would run over its darker edges and look cut off at the top and the bottom.
    if (isLightTone())
    {
        const auto field = OrluneUI::computeComboBoxGeometry ((float)box.getWidth(), (float)box.getHeight()).chamber;
        // Rounded down to half a unit: a field 11 high gives 2 * 11 / 0.8 = 27.5, floored to 27,
        // so a font height of 13.5.
        const float fitting = std::floor (2.0f * field.getHeight() / inkShareOfComboFont) / 2.0f;
        // The font is replaced only if it is too tall, and 8 is the lower limit: a field 6 high
        // would fit 7.5 but gets 8.
        if (fitting < font.getHeight())
            font = font.withHeight (juce::jmax (8.0f, fitting));
    }
    if (label.getFont() != font)
        label.setFont (font);
    label.setJustificationType (juce::Justification::centredLeft);
    // Clicks pass through the label to the box, so pressing on the text opens the menu too.
    label.setInterceptsMouseClicks (false, false);

    Colour chosen;
    // A text colour deliberately set to transparent wins in both tones. If the tone were checked
    // first, the light accent would make the hidden text visible.
    if (box.isColourSpecified (juce::ComboBox::textColourId) &&
        box.findColour (juce::ComboBox::textColourId).isTransparent())
        chosen = Colours::transparentBlack;
    else if (isLightTone())
        chosen = materials.control.accent;
    else
        return; // dark tone: the label keeps the colours JUCE gave it from the box

    label.setColour (juce::Label::textColourId, chosen);
    // The label lies over the painted well, so a background or outline of its own would cover it.
    label.setColour (juce::Label::backgroundColourId, Colours::transparentBlack);
    label.setColour (juce::Label::outlineColourId, Colours::transparentBlack);
}

//==============================================================================
void CustomLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                                    const juce::Rectangle<float>& body)
{
    const bool light = isLightTone();
    Colour fill = bubble.findColour (juce::BubbleComponent::backgroundColourId, false);
    // A fully transparent colour is taken as not set, so a bubble cannot be made see-through this
    // way; a partly transparent one is kept. The outline below follows the same rule.
    if (fill.isTransparent())
        fill = light ? materials.control.accent.darker (0.12f) : Colour (0xFF111317);
    Colour outline = bubble.findColour (juce::BubbleComponent::outlineColourId, false);
    if (outline.isTransparent())
        outline = light ? materials.control.accent : theme.accent.withAlpha ((juce::uint8)0xB8);

    const auto shape = OrluneUI::computeBubbleShape (tip, body);
    g.setColour (fill);
    g.fillRoundedRectangle (shape.body, 3.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (shape.body, 3.0f, 1.0f);

    // Comes after the body's outline, because the pointer's fill has to paint over part of it.
    if (shape.hasPointer)
    {
        // The base sits 1 px inside the body, so the pointer covers the outline where they meet.
        juce::Path pointer;
        pointer.addTriangle (tip, shape.base1, shape.base2);
        g.setColour (fill);
        g.fillPath (pointer);

        juce::Path edge;
        // The path stays open, from one base corner over the tip to the other. Closing it would
        // draw a line across the mouth of the pointer.
        edge.startNewSubPath (shape.base1);
        edge.lineTo (tip);
        edge.lineTo (shape.base2);
        g.setColour (outline);
        g.strokePath (edge, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

//==============================================================================
void CustomLookAndFeel::drawGroupComponentOutline (juce::Graphics& g, int width, int height, const juce::String& text,
                                                   const juce::Justification&, juce::GroupComponent&)
{
    const auto& font = groupTitleFont;
    // A group's repaints mostly come from the pictures inside it: the outline (its pixels lie
    // within 3 px of the edges, its rounded corners too) and the title are drawn only where
    // the clip reaches them.
    const auto clip = g.getClipBounds();

    // The outline is skipped when the clip lies wholly inside the interior. With a reach of 3, a
    // group of 200 by 100 has an interior from 3 to 197 across and 3 to 97 down, so a repaint of
    // 50 by 50 at (10, 20) draws no outline.
    if (!juce::Rectangle<int> (width, height).reduced (groupOutlineReach).contains (clip))
    {
        juce::Path outline;
        outline.addRoundedRectangle (1.0f, 1.0f, juce::jmax (0.0f, (float)width - 2.0f),
                                     juce::jmax (0.0f, (float)height - 2.0f), 5.0f);
        g.setColour (findColour (juce::GroupComponent::outlineColourId));
        g.strokePath (outline, juce::PathStrokeType (1.0f));
    }

    // The title is always centred at the top, on a patch of background that hides the line;
    // a clip below or above its rows leaves the title unmeasured.
    const int patchHeight = (int)font.getHeight() + 4;
    // Centres the patch on row 10. A font height of 14 gives a patch 18 high starting at row 1, so
    // a clip that begins at row 19 returns below.
    const int patchTop = 10 - patchHeight / 2;
    if (clip.getBottom() <= patchTop || clip.getY() >= patchTop + patchHeight)
        return;
    // Measuring text is the costly step, which is why the rows are checked first. The 20 extra
    // leave about 10 px of background on each side of the title.
    const int patchWidth = (int)std::ceil (font.getStringWidthFloat (text)) + 20;
    const juce::Rectangle<int> patch (width / 2 - patchWidth / 2, patchTop, patchWidth, patchHeight);
    // The sideways check has to wait until here, since it needs the measured width.
    if (!clip.intersects (patch))
        return;
    // The patch goes over the outline and under the text; drawn any earlier, the line would run
    // through the title.
    g.setColour (theme.background);
    g.fillRect (patch);

    g.setColour (findColour (juce::GroupComponent::textColourId));
    g.setFont (font);
    g.drawText (text, patch, juce::Justification::centred, true);
}
