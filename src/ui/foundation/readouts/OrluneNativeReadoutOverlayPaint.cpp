/*
 * Paints the box from the payload and the layout that setTexts has prepared, from back to front:
 * shadow, body, outline, then the contents. The contents share out one inset rectangle, from which
 * each part removes its space before the next is drawn. The order of these steps therefore decides
 * positions as well as overlap.
 */
#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"

// Drawing of the readout box: an octagon with 7 px corner cuts on a dark gradient, outlined
// in the accent, with the marker, the title, an optional badge, the value and the note. The
// box takes no colours from the theme.
namespace
{
// The leading byte is the alpha: 0xee is about 93 %, so a little of the host shows through the
// body.
const juce::Colour bodyTop (0xee081017);
const juce::Colour bodyMiddle (0xf00c1219);
const juce::Colour bodyBottom (0xf313171d);
const juce::Colour titleColour (0xffffb05c);
const juce::Colour noteColour (0xff70e8ff);

// Runs 1 px inside the component, which leaves room for the outer half of the 1.15 px outline. At
// 164 x 44 the top edge goes from x 8 to 156 and the right edge lies at 163.
juce::Path octagon (float w, float h)
{
    juce::Path path;
    path.startNewSubPath (8.0f, 1.0f);
    path.lineTo (w - 8.0f, 1.0f);
    path.lineTo (w - 1.0f, 8.0f);
    path.lineTo (w - 1.0f, h - 8.0f);
    path.lineTo (w - 8.0f, h - 1.0f);
    path.lineTo (8.0f, h - 1.0f);
    path.lineTo (1.0f, h - 8.0f);
    path.lineTo (1.0f, 8.0f);
    path.closeSubPath();
    return path;
}

// A hexagon with its tips at mid-height: for x 100 and width 50 the top edge runs from 104 to 146
// and the tips are at 100 and 150.
juce::Path badgeShape (float x, float top, float width, float height)
{
    const auto bottom = top + height;
    const auto middle = top + height / 2.0f;
    juce::Path path;
    path.startNewSubPath (x + 4.0f, top);
    path.lineTo (x + width - 4.0f, top);
    path.lineTo (x + width, middle);
    path.lineTo (x + width - 4.0f, bottom);
    path.lineTo (x + 4.0f, bottom);
    path.lineTo (x, middle);
    path.closeSubPath();
    return path;
}
} // namespace

void OrluneNativeReadoutOverlay::paint (juce::Graphics& g)
{
    // The box is either fully shown or not at all; its component alpha follows `alpha`.
    if (alpha <= 0.001f)
        return;

    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    // The outline loses 1 px on each side, so a box of 2 px or less has no inside to fill.
    if (w - 2.0f <= 0.0f || h - 2.0f <= 0.0f)
        return;

    const auto accent = payload.accentColour;
    const auto outline = octagon (w, h);

    // The casts are needed: withAlpha also takes a float from 0 to 1, and a plain int would be
    // ambiguous between the two.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x57));
    g.fillPath (outline, juce::AffineTransform::translation (0.0f, 2.0f));

    // Both ends share one x, so the gradient runs straight down. In a box 44 high the middle
    // colour sits at about y 20.
    juce::ColourGradient body (bodyTop, 1.0f, 1.0f, bodyBottom, 1.0f, h - 1.0f, false);
    body.addColour (0.46, bodyMiddle);
    g.setGradientFill (body);
    g.fillPath (outline);

    g.setColour (accent.withAlpha ((juce::uint8)(payload.underlined ? 0x75 : 0xc7)));
    g.strokePath (outline, juce::PathStrokeType (1.15f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x0b));
    g.drawLine (8.0f, 7.0f, w - 8.0f, 7.0f, 1.0f);

    juce::Rectangle<float> text (11.0f, 9.0f, juce::jmax (0.0f, w - 22.0f), juce::jmax (0.0f, h - 18.0f));
    const auto rowHeight = juce::jmin (15.0f, text.getHeight());
    // A copy: what the badge and marker take from the row leaves `text` whole for the lines below.
    auto row = text.withHeight (rowHeight);

    if (payload.badge.isNotEmpty())
    {
        // A text 10 wide gives 22 and is raised to 32; one 80 wide gives 92 and is held at 76. A
        // narrow row limits it further.
        const auto badgeWidth =
            juce::jmin (juce::jlimit (32.0f, 76.0f, layout.badgeTextWidth + 12.0f), row.getWidth());
        const auto x = row.getRight() - badgeWidth;
        const auto badgeHeight = juce::jmax (0.0f, rowHeight - 3.0f);
        const auto shape = badgeShape (x, 10.5f, badgeWidth, badgeHeight);
        g.setColour (accent.withAlpha ((juce::uint8)0x26));
        g.fillPath (shape);
        g.setColour (accent.withAlpha ((juce::uint8)0x99));
        g.strokePath (shape, juce::PathStrokeType (0.85f));
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0xd1));
        g.setFont (badgeFont);
        g.drawText (layout.badge,
                    juce::Rectangle<int> (juce::roundToInt (x), 10, juce::roundToInt (badgeWidth),
                                          juce::roundToInt (badgeHeight)),
                    juce::Justification::centred, false);
        // Takes the badge and a 5 px gap off the row, so the title's rectangle ends before the
        // badge.
        row.removeFromRight (badgeWidth);
        row.removeFromRight (juce::jmin (5.0f, row.getWidth()));
    }

    // The marker is a 5 x 8 bar centred in a 7 px slot. With the gap after it the title starts at
    // x 23 (11 + 7 + 5).
    const auto markerArea = row.removeFromLeft (juce::jmin (7.0f, row.getWidth()));
    g.setColour (accent.withAlpha ((juce::uint8)0xe0));
    g.fillRoundedRectangle (juce::Rectangle<float> (5.0f, 8.0f).withCentre (markerArea.getCentre()), 1.4f);
    row.removeFromLeft (juce::jmin (5.0f, row.getWidth()));

    g.setColour (titleColour.withAlpha ((juce::uint8)0xeb));
    g.setFont (layout.drawnTitleFont);
    g.drawText (layout.upperTitle,
                juce::Rectangle<int> (juce::roundToInt (row.getX()), 9, juce::roundToInt (row.getWidth()),
                                      juce::roundToInt (rowHeight)),
                juce::Justification::centredLeft, false);
    // The title row must be removed here by hand, or the value would be drawn over it.
    text.removeFromTop (rowHeight);

    if (payload.value.isNotEmpty())
    {
        const auto valueRow = text.removeFromTop (juce::jmin (18.0f, text.getHeight()));
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0xf0));
        g.setFont (layout.drawnValueFont);
        // One line only; a long value is squeezed to no less than 92 % of its width before it is
        // cut short.
        g.drawFittedText (layout.value, valueRow.toNearestInt(), juce::Justification::centredLeft, 1, 0.92f);
    }

    // The note takes the next free row: it starts at y 42 below a value, and at 24 when the value
    // is empty.
    if (payload.note.isNotEmpty())
    {
        const auto noteRow = text.removeFromTop (juce::jmin (15.0f, text.getHeight()));
        g.setColour (noteColour.withAlpha ((juce::uint8)(payload.underlined ? 0xad : 0xcc)));
        g.setFont (layout.drawnNoteFont);
        g.drawFittedText (layout.note, noteRow.toNearestInt(), juce::Justification::centredLeft, 1, 0.9f);
    }

    if (payload.underlined)
    {
        g.setColour (accent.withAlpha ((juce::uint8)0x47));
        g.drawLine (11.0f, h - 5.0f, w - 11.0f, h - 5.0f, 1.0f);
    }
}
