/*
 * Draws a rail entry by hand, from back to front: a background for the on, hovered or pressed
 * state, then the icon, then the label. The toggle state decides the colours, and paintIcon turns
 * iconKind into a shape. The metrics depend on compact, which SourceTreePane sets when it lays out
 * its entries, and the colours are fetched from the active palette on each paint.
 */
#include "ui/presets/SourceRailButton.h"

#include "ui/foundation/drawing/OrluneIconography.h"
#include "ui/presets/BrowserPalette.h"
#include "ui/presets/PresetIdentity.h"

namespace orlune
{
SourceRailButton::SourceRailButton (const juce::String& buttonText, int kind)
    : juce::TextButton (buttonText)
    , iconKind (kind)
{
}

void SourceRailButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto& p = activeBrowserPalette();
    const int w = getWidth();
    const int h = getHeight();
    const bool on = getToggleState();
    // Leaves one pixel free above and below, so that the backgrounds of neighbouring entries,
    // which touch in the rail, stay apart.
    const juce::Rectangle<float> wash (0.0f, 1.0f, (float) juce::jmax (w, 0), (float) juce::jmax (h - 2, 0));

    if (on)
    {
        // The uint8 casts pick the 0 to 255 overload of withAlpha; the float overload takes 0 to
        // 1. Outside a material theme the fill fades from 0x33 (about 20% opaque) at the left to
        // 0x08 (about 3%) at the right.
        const auto start = p.highlight.withAlpha ((juce::uint8) (p.isMaterialTheme ? 0x29 : 0x33));
        g.setGradientFill (juce::ColourGradient (start, 0.0f, 0.0f, p.highlight.withAlpha ((juce::uint8) 0x08),
                                                 (float) w, 0.0f, false));
        g.fillRoundedRectangle (wash, 5.0f);
        g.setColour (p.highlight.withAlpha ((juce::uint8) 0x47));
        // The half-pixel offsets put the one-pixel stroke on pixel centres, so it does not blur
        // over two rows.
        g.drawRoundedRectangle ({ 0.5f, 1.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 3, 0) }, 5.0f, 1.0f);
        g.setColour (p.highlight);
        g.fillRoundedRectangle ({ 0.0f, 5.0f, 3.0f, (float) (h - 10) }, 1.5f);
    }
    else if (isMouseOver || isButtonDown)
    {
        g.setColour (p.textPrimary.withAlpha ((juce::uint8) (isButtonDown ? 0x12 : 0x0a)));
        g.fillRoundedRectangle (wash, 5.0f);
    }

    const int m = compact ? 10 : 14;
    // The icon gets its size first and the label takes what is left. At a width of 180 and not
    // compact, room is 152, the icon is 20 wide at x 14, the gap is 14, and the label is 118 wide
    // from x 48. In a very narrow entry the icon and the gap shrink to zero, so the label width
    // never goes negative.
    const int room = juce::jmax (w - (compact ? 20 : 28), 0);
    const int s = juce::jmin (room, compact ? 16 : 20);
    const auto iconColour = on ? p.highlight : p.accent.withAlpha (isMouseOver ? 1.0f : 0.82f);
    paintIcon (g, juce::Rectangle<int> (m, (h - s) / 2, s, s).toFloat(), iconColour);

    const auto labelColour = on ? p.textPrimary
                                : (isMouseOver ? p.textSecondary.interpolatedWith (p.textPrimary, 0.45f)
                                               : p.textSecondary);
    const int gap = juce::jmin (m, room - s);
    g.setColour (labelColour);
    g.setFont (browserFont (compact ? 14.0f : 15.5f, on, 0.03f));
    g.drawFittedText (displayText.isNotEmpty() ? displayText : getButtonText(),
                      { m + s + gap, 0, room - s - gap, h }, juce::Justification::centredLeft, 1, 0.9f);
}

void SourceRailButton::paintIcon (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour) const
{
    const auto s = box.getWidth();
    if (s <= 0.0f)
        return;
    // Shapes are given as fractions of the box side: in a 20 pixel box at 0, 0 the point (0.50,
    // 0.24) lands on (10, 4.8).
    const auto at = [box, s] (float a, float b) { return juce::Point<float> (box.getX() + a * s, box.getY() + b * s); };
    const auto line = [&at] (juce::Path& path, float a1, float b1, float a2, float b2)
    {
        path.startNewSubPath (at (a1, b1));
        path.lineTo (at (a2, b2));
    };
    const auto reduced = [box, s] (float fraction) { return box.reduced (juce::jmax (0.0f, fraction * s)); };

    juce::Path icon;
    switch (iconKind)
    {
        case 0:
            icon.addRoundedRectangle (at (0.08f, 0.10f).x, at (0.08f, 0.10f).y, 0.84f * s, 0.80f * s, 2.0f);
            line (icon, 0.32f, 0.72f, 0.32f, 0.50f);
            line (icon, 0.50f, 0.72f, 0.50f, 0.32f);
            line (icon, 0.68f, 0.72f, 0.68f, 0.42f);
            break;
        case 1:
            icon.addEllipse (at (0.33f, 0.06f).x, at (0.33f, 0.06f).y, 0.34f * s, 0.34f * s);
            icon.startNewSubPath (at (0.10f, 0.94f));
            icon.cubicTo (at (0.12f, 0.55f), at (0.88f, 0.55f), at (0.90f, 0.94f));
            break;
        case 2:
            icon = makeFavoriteHeartPath (reduced (0.04f));
            break;
        case 3:
            icon.addEllipse (reduced (0.06f));
            icon.startNewSubPath (at (0.50f, 0.24f));
            icon.lineTo (at (0.50f, 0.52f));
            icon.lineTo (at (0.70f, 0.64f));
            break;
        case 4:
            icon.startNewSubPath (at (0.10f, 0.56f));
            icon.lineTo (at (0.10f, 0.90f));
            icon.lineTo (at (0.90f, 0.90f));
            icon.lineTo (at (0.90f, 0.56f));
            line (icon, 0.50f, 0.08f, 0.50f, 0.64f);
            icon.startNewSubPath (at (0.30f, 0.44f));
            icon.lineTo (at (0.50f, 0.64f));
            icon.lineTo (at (0.70f, 0.44f));
            break;
        case 5:
            icon.addEllipse (reduced (0.06f));
            icon.addEllipse (at (0.30f, 0.06f).x, at (0.30f, 0.06f).y, 0.40f * s, 0.88f * s);
            line (icon, 0.08f, 0.50f, 0.92f, 0.50f);
            break;
        case 7:
        case 8:
            // The glyph is drawn straight onto g, so this case returns before the shared stroke
            // below.
            OrluneIconography::drawGlyph (g, box, OrluneIconography::GlyphArchetype::pack, colour, 0.95f, 0.0f);
            return;
        default:
            // paintButton still keeps the icon's space free, so the label stays aligned with the
            // other entries.
            return;
    }
    g.setColour (colour);
    g.strokePath (icon, juce::PathStrokeType (1.35f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace orlune
